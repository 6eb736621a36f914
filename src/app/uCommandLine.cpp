/*
 * Decides from the command line what main() should do and runs the commands that need no window.
 * CommandLineAction picks the action: "--check" and "--help-fields" count only as the first
 * argument, help and version win wherever they stand, and any other dash option that is not Qt's
 * own makes the call unknown. RunWithoutWindow then builds a GUI application on a windowless
 * platform, with a filtering message handler, and hands over to the print, check or field-help
 * command. The check and field-help commands both load the runtime folder's definition through
 * LoadShippedForm, and a wrong call gets CommandLineHelp's text.
 */
#include "app/uCommandLine.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <memory>

#include "definition/WizardSteps.h"
#include "platform/uClock.h"
#include "platform/uErrors.h"
#include "platform/uPlatformTraits.h"
#include "print/uPrintPdfCommand.h"
#include "rules/uFormReview.h"
#include "storage/uDocumentValues.h"
#include "storage/uProgramPaths.h"

namespace {

const char* const kCheckOption = "--check";
const char* const kHelpFieldsOption = "--help-fields";

// Options Qt's application object takes itself; the second group takes a value.
bool IsQtOption(const char* a, bool* takesValue) {
  static const char* const plain[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
  static const char* const valued[] = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                       "-qmljsdebugger", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle",
                                       "-session", "-display", "-geometry", "-style", "-stylesheet", "-title"};
  for (const char* o : plain) {
    if (std::strcmp(a, o) == 0) {
      *takesValue = false;
      return true;
    }
  }
  for (const char* o : valued) {
    const std::size_t n = std::strlen(o);
    if (std::strncmp(a, o, n) != 0) continue;
    if (a[n] == '\0' || a[n] == '=') {
      *takesValue = a[n] == '\0';  // "-style fusion" or "-style=fusion"
      return true;
    }
  }
  return false;
}

}  // namespace

QString CommandLineHelp() {
  return QStringLiteral(
      "Aufruf:\n"
      "  mahnbescheid [DOKUMENT.kln]\n"
      "      startet das Programm und öffnet das Dokument, wenn eines genannt ist\n"
      "  mahnbescheid --print-pdf AUSGABE.pdf DOKUMENT.kln\n"
      "      schreibt, was der Druck auf das Formular bringt, in eine PDF-Datei (ohne Fenster)\n"
      "  mahnbescheid --preview-pdf AUSGABE.pdf DOKUMENT.kln\n"
      "      dasselbe über dem leeren Formular, wie die Druckvorschau es zeigt (ohne Fenster)\n"
      "  mahnbescheid --check DOKUMENT.kln [WEITERES.kln ...]\n"
      "      prüft die Dokumente ohne Fenster: je Befund eine Zeile \"Fehler: Zeile NN: Feld: Meldung\"\n"
      "      oder \"Hinweis: ...\" (Felder ohne Zeilennummer auf dem Formular, wie das Mahngericht und\n"
      "      \"Ort, Datum\", ohne \"Zeile NN: \"); Rückgabewert 0 ohne Befund, 1 nur mit Hinweisen,\n"
      "      2 mit einem Fehler, 3 wenn ein Dokument nicht gelesen werden kann\n"
      "  mahnbescheid --help-fields\n"
      "      zeigt zu jedem Feld des Formulars, was hineingehört: je Schritt eine Zeile pro Feld,\n"
      "      \"Zeile NN, Feld: Hinweis\"\n"
      "  mahnbescheid --version\n"
      "      zeigt die Versionsnummer\n"
      "  mahnbescheid --help\n"
      "      zeigt diese Übersicht\n");
}

// The order of the tests decides ties. With "-x --help", the second loop never runs and the result
// is Help, not Unknown.
TCommandLineAction CommandLineAction(int argc, char** argv, const char** unknown) {
  if (IsPrintPdfCommand(argc, argv)) return TCommandLineAction::PrintPdf;
  if (argc >= 2 && std::strcmp(argv[1], kCheckOption) == 0) return TCommandLineAction::Check;
  if (argc >= 2 && std::strcmp(argv[1], kHelpFieldsOption) == 0) return TCommandLineAction::HelpFields;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0 || std::strcmp(a, "-?") == 0)
      return TCommandLineAction::Help;
    if (std::strcmp(a, "--version") == 0) return TCommandLineAction::Version;
  }
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Anything not starting with '-' is taken for a document.
    if (a[0] != '-' || a[1] == '\0') continue;  // a document, or "-" itself
    bool takesValue = false;
    if (!IsQtOption(a, &takesValue)) {
      if (unknown) *unknown = a;
      return TCommandLineAction::Unknown;
    }
    // Skipping the value keeps a value that begins with '-', as in "-title -x", from being judged
    // as an option.
    if (takesValue) ++i;
  }
  return TCommandLineAction::Window;
}

namespace {
// The handler that was in place before ours. Messages the filter lets through still go there. When
// it is null, there was no earlier handler, and the formatted message is written to stderr
// instead.
QtMessageHandler g_qtMessages = nullptr;

// Outside a desktop session (cron, a batch over a folder) Qt tells stderr that it made its own
// runtime folder. That is no news for the user: a check without findings prints nothing, and a
// PDF command's stderr holds only what concerns the document.
void QuietAboutTheRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (g_qtMessages) {
    g_qtMessages(type, context, message);
  } else {
    QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
  }
}
}  // namespace

int RunWithoutWindow(int argc, char** argv, TCommandLineAction action) {
  // No window, so no display: but the print fonts need a GUI application.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", WindowlessPlatformName());
  // Installed before the application object exists, so messages from its start-up pass through the
  // filter as well.
  g_qtMessages = qInstallMessageHandler(QuietAboutTheRuntimeFolder);
  QGuiApplication app(argc, argv);
  // Fixes the default locale to German (Germany), whatever the environment says, for everything
  // formatted afterwards.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  QTextStream out(stdout);
  QTextStream err(stderr);
  // Stays 2, as for a wrong call, when the action is none of the three.
  int rc = 2;
  if (action == TCommandLineAction::PrintPdf) {
    rc = PrintPdfCommand(arguments, err);
  } else if (action == TCommandLineAction::Check) {
    arguments.removeFirst();  // the option itself
    rc = CheckCommand(arguments, out, err);
  } else if (action == TCommandLineAction::HelpFields) {
    // Likewise drops "--help-fields", so any argument left over is one too many.
    arguments.removeFirst();
    rc = HelpFieldsCommand(arguments, out, err);
  }
  out.flush();
  err.flush();
  return rc;
}

namespace {
// The runtime folder's definition and its field lists; false, with the reason on `err`, when it
// cannot be read.
bool LoadShippedForm(std::unique_ptr<TWizardDefinition>& definition, TFieldLists& lists, QTextStream& err) {
  // Only EKalnoError is caught here; any other exception passes on to the caller.
  try {
    definition = TWizardDefinition::Load(DefinitionFileName(RuntimeFolder()));
    BuildFieldLists(*definition, lists);
    return true;
  } catch (const EKalnoError& e) {
    err << e.Message() << '\n';
    return false;
  }
}
}  // namespace

// Status per document is 0, 1 or 2, and the result is the highest. For example, one document with
// hints only (1) followed by one that cannot be read (3) gives 3. An unreadable document writes 3
// directly, and std::max keeps it there afterwards.
int CheckCommand(const QStringList& documents, QTextStream& out, QTextStream& err) {
  if (documents.isEmpty()) {
    err << QStringLiteral("Bitte nennen Sie mindestens ein Dokument.\n\n") << CommandLineHelp();
    return 2;
  }
  std::unique_ptr<TWizardDefinition> definition;
  TFieldLists lists;
  if (!LoadShippedForm(definition, lists, err)) return 3;
  const TFormPlaces places = TFormPlaces::FromDefinition(*definition);
  const QDate today = Clock().Today();
  const bool several = documents.size() > 1;
  int rc = 0;
  for (const QString& document : documents) {
    const QString prefix = several ? document + QStringLiteral(": ") : QString();
    bool exists = false;
    QString why;
    // A missing file would read as an empty document; here it is a document that cannot be read.
    if (!ReadDocumentValues(document, lists, &exists, &why) || !exists || !QFileInfo(document).isFile()) {
      // Used when the reader gave no reason of its own.
      if (why.isEmpty()) why = QStringLiteral("Die Datei wurde nicht gefunden.");
      err << document << QStringLiteral(": Das Dokument kann nicht gelesen werden. ") << why << '\n';
      rc = 3;
      continue;
    }
    // The review works on the values the read has just put into `lists`.
    const std::vector<TFinding> findings = ReviewApplication(lists, places, today);
    for (const TFinding& f : findings) out << prefix << FindingLine(f) << '\n';
    // Flushing after each document keeps these lines ahead of any later error line on stderr.
    out.flush();
    // Errors outrank hints: a mix of both gives 2.
    const int status = findings.empty() ? 0 : HasErrors(findings) ? 2 : 1;
    rc = std::max(rc, status);
  }
  return rc;
}

int HelpFieldsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  // Only the first extra argument is named in the message, but any extra argument at all gives 2.
  if (!arguments.isEmpty()) {
    err << QStringLiteral("Unbekannte Angabe nach --help-fields: %1\n\n").arg(arguments.first()) << CommandLineHelp();
    return 2;
  }
  std::unique_ptr<TWizardDefinition> definition;
  TFieldLists lists;
  if (!LoadShippedForm(definition, lists, err)) return 3;
  for (int step = 0; step < int(lists.size()); ++step) {
    // The step button's text names the step ("Schritt 3: Anspruch (Hauptforderung)").
    QString heading = definition->NavigationText(step).simplified();
    // Steps are counted from 1 in this fallback, so step index 2 becomes "Schritt 3".
    if (heading.isEmpty()) heading = QStringLiteral("Schritt %1").arg(step + 1);
    out << heading << '\n';
    const TFormFieldList& list = lists[std::size_t(step)];
    for (int i = 0; i < list.Count(); ++i) {
      const TFormField& f = *list.Fields(i);
      // simplified() collapses line breaks and runs of spaces in the label, so each field stays on
      // one line.
      out << f.SpokenLabel().simplified();
      if (!f.Hint().isEmpty()) out << QStringLiteral(": ") << f.Hint();
      out << '\n';
    }
    out << '\n';
  }
  return 0;
}
