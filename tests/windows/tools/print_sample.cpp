// The print command of the Windows program, driven from a Linux test through Wine: prints a
// document to a named Windows printer with the dialogs answered as a user answers them, so that
// the job goes through Wine's spooler to CUPS and the Linux side can measure what came out.
//   print_sample.exe PRINTER DOCUMENT OFFSET_X OFFSET_Y [PAGES]
// PAGES is the range typed into the dialog ("2"); without it the whole form is printed.
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPrinter>
#include <cstdio>

#include "PrintFixtures.h"
#include "TestSupport.h"
#include "definition/WizardSteps.h"
#include "platform/uPrintDevice.h"
#include "print/uPrintJob.h"
#include "render/uDrawContext.h"
#include "storage/uDocuments.h"
#include "storage/uProgramPaths.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QStringList args = app.arguments();
  if (args.size() < 5 || args.size() > 6) {
    std::fprintf(stderr, "usage: print_sample PRINTER DOCUMENT OFFSET_X OFFSET_Y [PAGES]\n");
    return 2;
  }
  const QString printerName = args[1], document = args[2];
  const QString pages = args.size() > 5 ? args[5] : QString();
  StorePrintSettings(args[3].toDouble(), args[4].toDouble(), true);
  QDir runtime(BuildRuntimeFolder());
  runtime.cdUp();
  SetProgramFolderForTesting(runtime.absolutePath() + QLatin1Char('/'));

  auto definition = TWizardDefinition::Load(DefinitionFileName(RuntimeFolder()));
  TFieldLists lists;
  BuildFieldLists(*definition, lists);
  TDocument doc(lists);
  if (!doc.LoadDocument(document)) {
    std::fprintf(stderr, "cannot load %s\n", qPrintable(document));
    return 1;
  }

  TScriptedDialogs dialogs;
  SetDialogs(&dialogs);
  TFakeClock clock;
  clock.StepMs = 50;  // the pause between the pages passes at once
  bool found = false;
  dialogs.AnswerPrintDialogWith([&](QPrinter& printer) {
    printer.setPrinterName(printerName);
    found = printer.printerName() == printerName && printer.isValid();
    if (!pages.isEmpty()) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setPageRanges(QPageRanges::fromString(pages));
    }
    return found;
  });
  for (int i = 0; i < 3; ++i) dialogs.AnswerMessage(dbYes);
  TQPrinterDevice device;
  const TPrintResult result = TPrintCommand(lists, definition->StepCount(), device).Run();
  SetDialogs(nullptr);
  if (!found) {
    std::fprintf(stderr, "no printer named %s\n", qPrintable(printerName));
    return 1;
  }
  if (device.WritesToFile()) {
    std::fprintf(stderr, "%s counts as a printer that writes a file\n", qPrintable(printerName));
    return 1;
  }
  std::printf("%s\n", result == TPrintResult::Printed ? "printed" : "not printed");
  return result == TPrintResult::Printed ? 0 : 1;
}
