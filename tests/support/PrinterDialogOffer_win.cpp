#include <windows.h>

#include <dlgs.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QtDebug>
#include <vector>

#include "PrinterDialogOffer.h"
#include "platform/UserDialogs.h"

// The system's printer dialog is no Qt widget: it is found among the thread's windows and looked at
// through its controls (the standard ids of <dlgs.h>). How far the page range goes the dialog does
// not show; it answers a "to" page beyond it with a message box when OK is pressed. So the pages
// are tried from one past the form downwards, and the first one taken is the highest it offers.

namespace {
std::vector<HWND> VisibleDialogsOfThisThread() {
  std::vector<HWND> found;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        wchar_t cls[16] = {};
        GetClassNameW(hwnd, cls, 16);
        if (IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      LPARAM(&found));
  return found;
}

bool Usable(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control && IsWindowVisible(control) && IsWindowEnabled(control);
}

}  // namespace

// A Windows PC always has a printer (at least "Microsoft Print to PDF"), and without one the system
// shows no printer dialog at all; the test's own Wine prefix gets one, with Wine's PostScript
// driver and cups-pdf's description of an A4 printer, printing into a file. Whether one was added.
bool EnsureAPrinter() {
  DWORD needed = 0, count = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  if (needed > 0) return false;
  wchar_t name[] = L"KALNO Testdrucker", driver[] = L"Wine PostScript Driver", dll[] = L"wineps.drv", raw[] = L"RAW",
          environment[] = L"Windows x64", port[] = L"FILE:", processor[] = L"WinPrint",
          ppd[] = L"Z:\\usr\\share\\ppd\\cups-pdf\\CUPS-PDF_opt.ppd";
  DRIVER_INFO_3W info = {};
  info.cVersion = 3;
  info.pName = driver;
  info.pEnvironment = environment;
  info.pDriverPath = dll;
  info.pDataFile = ppd;
  info.pConfigFile = dll;
  info.pDefaultDataType = raw;
  if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&info), APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY))
    qWarning() << "AddPrinterDriverExW failed:" << GetLastError();
  PRINTER_INFO_2W printer = {};
  printer.pPrinterName = name;
  printer.pPortName = port;
  printer.pDriverName = driver;
  printer.pPrintProcessor = processor;
  printer.pDatatype = raw;
  printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  if (HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer)))
    ClosePrinter(h);
  else
    qWarning() << "AddPrinterW failed:" << GetLastError();
  SetDefaultPrinterW(name);
  return true;
}

TDialogOffer OfferOfThePrinterDialog(QPrinter& printer, int pageCount) {
  // The printer was made with the default printer of its time, which may have been none.
  if (EnsureAPrinter()) printer.setPrinterName(QPrinterInfo::defaultPrinterName());
  TDialogOffer offer;
  TQtUserDialogs dialogs;
  HWND dialog = nullptr;
  int tried = 0;          // the "to" page OK was pressed with, 0 before
  bool refused = false;   // the dialog's message box about it is being closed
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const std::vector<HWND> windows = VisibleDialogsOfThisThread();
    if (!dialog) {
      if (windows.empty()) return;
      dialog = windows.front();
      offer.Seen = true;
      offer.RangeOffered = Usable(dialog, rad3);
      offer.SelectionOffered = Usable(dialog, rad2);
      if (!offer.RangeOffered) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        poll.stop();
        return;
      }
      tried = pageCount + 2;
    }
    if (!IsWindow(dialog)) return;
    for (HWND w : windows) {
      if (GetWindow(w, GW_OWNER) != dialog) continue;
      PostMessageW(w, WM_COMMAND, IDOK, 0);  // the message box about a page beyond the range
      refused = true;
      return;
    }
    if (tried > pageCount + 1 || refused) {
      refused = false;
      if (--tried < 1) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        poll.stop();
        return;
      }
      CheckRadioButton(dialog, rad1, rad3, rad3);
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(rad3, BN_CLICKED), LPARAM(GetDlgItem(dialog, rad3)));
      SetDlgItemInt(dialog, edt1, 1, FALSE);
      SetDlgItemInt(dialog, edt2, UINT(tried), FALSE);
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
  });
  poll.start();
  // Accepted only with the highest page the range takes.
  if (dialogs.PrintDialog(printer, pageCount)) {
    if (tried > 0)
      offer.MaxPage = tried;
    else
      offer.Seen = false;  // accepted without the probe: not the dialog looked at
  }
  return offer;
}
