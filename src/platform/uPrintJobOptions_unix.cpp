#include "platform/uPrintJobOptions.h"

#include <QPrintEngine>
#include <QPrinter>

namespace {
// The engine property under which Qt's print dialog and its CUPS engine keep the job options.
const auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QString OptionValue(const QStringList& options, const QString& name) {
  for (int i = 0; i + 1 < options.size(); i += 2)
    if (options[i] == name) return options[i + 1];
  return QString();
}

QStringList WithoutOptions(const QStringList& options, const QStringList& names) {
  QStringList kept;
  for (int i = 0; i + 1 < options.size(); i += 2)
    if (!names.contains(options[i])) kept << options[i] << options[i + 1];
  return kept;
}

bool IsCupsQueue(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && printer.printEngine() != nullptr;
}
}  // namespace

QStringList CupsJobOptions(const QPrinter& printer) {
  if (!IsCupsQueue(printer)) return QStringList();
  return printer.printEngine()->property(kCupsOptionsKey).toStringList();
}

void SetCupsJobOptions(QPrinter& printer, const QStringList& options) {
  if (IsCupsQueue(printer)) printer.printEngine()->setProperty(kCupsOptionsKey, options);
}

TDialogPageChoice DialogPageChoice(const QPrinter& printer) {
  const QStringList options = CupsJobOptions(printer);
  return {OptionValue(options, QStringLiteral("page-set")), OptionValue(options, QStringLiteral("page-ranges"))};
}

void DropDialogPageChoice(QPrinter& printer) {
  const QStringList options = CupsJobOptions(printer);
  const QStringList kept = WithoutOptions(options, {QStringLiteral("page-ranges"), QStringLiteral("page-set")});
  if (kept != options) SetCupsJobOptions(printer, kept);
}

void SetUpPlatformFormSheet(QPrinter& printer) {
  if (!IsCupsQueue(printer)) return;
  // Whatever would move, shrink, turn or filter the page on its way through CUPS goes; what is left
  // (copies, banners, hold, PPD choices such as the tray) stays the user's. Explicit values win over
  // defaults an administrator may have set on the queue.
  QStringList options = WithoutOptions(
      CupsJobOptions(printer),
      {QStringLiteral("page-ranges"), QStringLiteral("page-set"), QStringLiteral("number-up"),
       QStringLiteral("number-up-layout"), QStringLiteral("fit-to-page"), QStringLiteral("fitplot"),
       QStringLiteral("print-scaling"), QStringLiteral("scaling"), QStringLiteral("natural-scaling"),
       QStringLiteral("landscape"), QStringLiteral("orientation-requested"), QStringLiteral("mirror"),
       QStringLiteral("position"), QStringLiteral("media"), QStringLiteral("PageSize"), QStringLiteral("PageRegion")});
  options << QStringLiteral("number-up") << QStringLiteral("1") << QStringLiteral("print-scaling")
          << QStringLiteral("none") << QStringLiteral("fit-to-page") << QStringLiteral("false")
          << QStringLiteral("orientation-requested") << QStringLiteral("3");
  SetCupsJobOptions(printer, options);
}

// A CUPS queue may write a file (cups-pdf), but only its administrator knows; the dialog's own
// "print to file" is the output file name, which the device looks at already.
bool PrinterWritesFile(const QPrinter&) { return false; }
