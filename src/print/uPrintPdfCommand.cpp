/*
 * Prints a document to a PDF file from the command line without any window. It checks the
 * arguments, then installs console dialogs for the rest of the run, so messages go to standard
 * error and questions take their default. It then loads the wizard definition and the document and
 * prints all steps into one PDF job. With --preview-pdf the form background is drawn as well. Exit
 * codes are 2 for bad usage, 1 for any failure and 0 for success.
 */
#include "print/uPrintPdfCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>

#include "definition/WizardSteps.h"
#include "platform/UserDialogs.h"
#include "platform/uPrintDevice.h"
#include "print/uPrintJob.h"
#include "rules/uValueRules.h"
#include "storage/uDocuments.h"
#include "storage/uProgramPaths.h"

namespace {
const char* const kOption = "--print-pdf";
const char* const kPreviewOption = "--preview-pdf";

// Without a window every box becomes a line on standard error; questions take their default.
class TConsoleDialogs : public UserDialogs {
 public:
  explicit TConsoleDialogs(QTextStream& err) : err_(err) {}
  TDialogButton Message(TDialogKind, const QString& text, TDialogButtons buttons, TDialogButton def) override {
    err_ << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    err_.flush();
    // Falls back to Cancel, then No, then OK. Example: buttons Yes|No with a default of Cancel
    // return No.
    if (buttons & def) return def;
    return (buttons & dbCancel) ? dbCancel : (buttons & dbNo) ? dbNo : dbOk;
  }
  // File choosers return no name, PrintDialog returns false and ExecDialog returns 0, so every
  // interactive step acts as cancelled.
  QString OpenFileName(const TFileDialogRequest&) override { return QString(); }
  QString SaveFileName(const TFileDialogRequest&) override { return QString(); }
  bool PrintDialog(QPrinter&, int) override { return false; }
  int ExecDialog(QDialog&) override { return 0; }

 private:
  QTextStream& err_;
};

// Installs the dialogs for one scope and resets them to nullptr on every return from
// PrintPdfCommand.
class TDialogsScope {
 public:
  explicit TDialogsScope(UserDialogs* dialogs) { SetDialogs(dialogs); }
  ~TDialogsScope() { SetDialogs(nullptr); }
};

QString Usage(const QString& option) {
  return QStringLiteral("Aufruf: mahnbescheid %1 AUSGABE.pdf DOKUMENT.kln").arg(option);
}
}  // namespace

bool IsPrintPdfCommand(int argc, char** argv) {
  // Only the option is checked here; the number and content of the other arguments are checked in
  // PrintPdfCommand.
  return argc >= 2 && (std::strcmp(argv[1], kOption) == 0 || std::strcmp(argv[1], kPreviewOption) == 0);
}

int PrintPdfCommand(const QStringList& arguments, QTextStream& err) {
  // The preview flag is worked out before validation, so the usage text names the option that was
  // given.
  const bool preview = !arguments.isEmpty() && arguments[0] == QLatin1String(kPreviewOption);
  if (arguments.size() != 3 || (arguments[0] != QLatin1String(kOption) && !preview) || arguments[1].isEmpty() ||
      arguments[2].isEmpty()) {
    err << Usage(QLatin1String(preview ? kPreviewOption : kOption)) << '\n';
    return 2;
  }
  const QString outName = arguments[1];
  const QString docName = arguments[2];
  // Directories fail this check too, which gives exit code 1.
  if (!QFileInfo(docName).isFile()) {
    err << QStringLiteral("Das Dokument \"%1\" wurde nicht gefunden.").arg(docName) << '\n';
    return 1;
  }

  TConsoleDialogs console(err);
  TDialogsScope scope(&console);

  std::unique_ptr<TWizardDefinition> definition;
  TFieldLists lists;
  // Only EKalnoError is turned into a message; any other exception leaves this function.
  try {
    definition = TWizardDefinition::Load(DefinitionFileName(RuntimeFolder()));
    BuildFieldLists(*definition, lists);
  } catch (const EKalnoError& e) {
    err << e.Message() << '\n';
    return 1;
  }

  TDocument document(lists);
  if (!document.LoadDocument(docName)) return 1;  // its error went to standard error

  QString problems;
  // An incomplete document is still printed; its problems go to standard error as warnings.
  if (!CheckCompleteness(lists, problems)) {
    // The problem lines only; the question that follows them in the box asks nothing here.
    QStringList lines = problems.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Drops the trailing question line, which only makes sense in a dialog.
    if (!lines.isEmpty() && lines.last().endsWith(QLatin1Char('?'))) lines.removeLast();
    for (const QString& line : lines) err << line << '\n';
  }

  std::unique_ptr<TFormBackground> background;
  // Without preview, the background stays null and get() passes nullptr.
  if (preview) background = std::make_unique<TFormBackground>(*definition, RuntimeFolder(), TFormBackground::TUse::PdfOnly);
  TPdfPrintDevice device(outName);
  if (!PrintPagesToOneJob(lists, definition->StepCount(), device, ReadPrintOffset(),
                          QStringLiteral("KALNO-Mahnbescheid"), background.get())) {
    const QString why = device.ErrorText();
    // A generic message naming the file is used when the device gives no reason.
    err << (why.isEmpty() ? QStringLiteral("Die PDF-Datei \"%1\" konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(outName)) : why)
        << '\n';
    return 1;
  }
  return 0;
}
