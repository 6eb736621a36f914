#include "platform/uPrintJobOptions.h"

#include <QPrinter>
#include <QtPrintSupport/private/qprintengine_win_p.h>
#include <windows.h>
#include <winspool.h>

#include <map>
#include <vector>

namespace {
QWin32PrintEngine* WindowsEngine(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat) return nullptr;
  return dynamic_cast<QWin32PrintEngine*>(printer.printEngine());
}

// The printer's own DEVMODE as a movable block the engine can take, for a printer that no dialog
// has set up; kept for the life of the process, since the engine points into it from then on.
HGLOBAL DefaultDevMode(QWin32PrintEngine* engine, const QString& printerName) {
  static std::map<QWin32PrintEngine*, HGLOBAL> made;
  auto it = made.find(engine);
  if (it != made.end()) return it->second;
  std::wstring name = printerName.toStdWString();
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return nullptr;
  HGLOBAL block = nullptr;
  const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
  if (size > 0 && (block = GlobalAlloc(GHND, SIZE_T(size))) != nullptr) {
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(block));
    const LONG got = DocumentPropertiesW(nullptr, printer, name.data(), mode, nullptr, DM_OUT_BUFFER);
    GlobalUnlock(block);
    if (got != IDOK) {
      GlobalFree(block);
      block = nullptr;
    }
  }
  ClosePrinter(printer);
  if (block) made[engine] = block;
  return block;
}

// PRINTER_INFO_2 of the printer, or an empty buffer.
std::vector<BYTE> PrinterInfo(const QString& printerName) {
  std::wstring name = printerName.toStdWString();
  HANDLE printer = nullptr;
  std::vector<BYTE> info;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return info;
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed > 0) {
    info.resize(needed);
    if (!GetPrinterW(printer, 2, info.data(), needed, &needed)) info.clear();
  }
  ClosePrinter(printer);
  return info;
}
}  // namespace

// The Windows print dialog hands its page range to Qt's own range; it has no page set.
TDialogPageChoice DialogPageChoice(const QPrinter&) { return {}; }
void DropDialogPageChoice(QPrinter&) {}

void SetUpPlatformFormSheet(QPrinter& printer) {
  QWin32PrintEngine* engine = WindowsEngine(printer);
  if (!engine) return;
  HGLOBAL block = engine->globalDevMode();
  if (!block) block = DefaultDevMode(engine, printer.printerName());
  if (!block) return;
  auto* mode = static_cast<DEVMODEW*>(GlobalLock(block));
  if (!mode) return;
  // Qt sets paper and orientation; what else a driver may default to would shrink or move the
  // form's boxes: a zoom other than 100 %, several pages on a sheet.
  mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_SCALE | DM_NUP;
  mode->dmPaperSize = DMPAPER_A4;
  mode->dmOrientation = DMORIENT_PORTRAIT;
  mode->dmScale = 100;
  mode->dmNup = DMNUP_ONEUP;
  GlobalUnlock(block);
  // The engine makes its device context anew from the block; the layout is set again after it.
  engine->setGlobalDevMode(nullptr, block);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
}

bool PrinterWritesFile(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat) return true;
  const std::vector<BYTE> buffer = PrinterInfo(printer.printerName());
  if (buffer.empty()) return false;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  const QString port = info->pPortName ? QString::fromWCharArray(info->pPortName).trimmed() : QString();
  const QString driver = info->pDriverName ? QString::fromWCharArray(info->pDriverName) : QString();
  // Ports that ask for a file name or write one: "FILE:", Microsoft's PDF ("PORTPROMPT:") and XPS
  // ("XPSPort:") printers, OneNote ("nul:"), and a local port that is itself a file path.
  static const char* const kFilePorts[] = {"FILE:", "PORTPROMPT:", "XPSPort:", "nul:", "nul"};
  for (const char* filePort : kFilePorts)
    if (port.compare(QLatin1String(filePort), Qt::CaseInsensitive) == 0) return true;
  if (port.size() > 2 && port.at(1) == QLatin1Char(':') && (port.at(2) == QLatin1Char('\\') || port.at(2) == QLatin1Char('/')))
    return true;
  return driver.contains(QLatin1String("Print To PDF"), Qt::CaseInsensitive) ||
         driver.contains(QLatin1String("XPS Document Writer"), Qt::CaseInsensitive);
}
