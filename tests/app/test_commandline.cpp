/*
 * Tests the check command and the other command-line forms in two ways: by calling CheckCommand
 * inside this process on fixture documents, and by starting the built program as a child process
 * with no display. Each fixture pairs one document with its exact output and status: 0 when
 * nothing is found, 1 when there are only hints, 2 when there is an error. With several documents,
 * each line is prefixed with the document's path and the worst status is returned. An unreadable
 * document gives 3 on stderr, and the remaining documents are still checked. Further tests cover
 * --help, --help-fields, unknown options and how CommandLineAction classifies argument lists.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "TestSupport.h"
#include "app/uCommandLine.h"
#include "definition/WizardSteps.h"
#include "storage/uProgramPaths.h"

namespace {

// Maps a fixture name to a file under the check folder, e.g. "no-such-date" becomes
// FixturePath("check/no-such-date.kln").
QString Fixture(const char* name) { return FixturePath(QStringLiteral("check/%1.kln").arg(QLatin1String(name))); }

// Holds the value CheckCommand returns plus everything it wrote to its out and err streams.
struct TCheckResult {
  int Status;
  QString Out;
  QString Err;
};

// The command inside this process, with the build's runtime folder and the tests' today.
TCheckResult Check(const QStringList& documents) {
  // The trailing slash matters because the runtime folder, and with it the form definition, is
  // found below this folder.
  SetProgramFolderForTesting(QStringLiteral(KALNO_BUILD_DIR "/"));
  TFakeClock clock;
  // A fixed today keeps the limitation cases stable: a claim from 14.08.2023 still expires ahead
  // at the end of 2026, while one from 14.08.2022 has been time-barred since 31.12.2025.
  clock.TodayDate = QDate(2026, 12, 11);
  QString out, err;
  QTextStream o(&out), e(&err);
  const int rc = CheckCommand(documents, o, e);
  // QTextStream buffers its text, so without these flushes the returned strings could miss text
  // that was already written.
  o.flush();
  e.flush();
  // Clears the override so that later tests in the same process do not inherit the build folder.
  SetProgramFolderForTesting(QString());
  return {rc, out, err};
}

// Out is the complete expected stdout, and it is empty for a clean document.
struct TFixtureCase {
  const char* Fixture;
  int Status;
  const char* Out;
};

// Lets gtest name a failing case by its fixture instead of dumping the struct's raw bytes.
void PrintTo(const TFixtureCase& c, std::ostream* os) { *os << c.Fixture; }

// Each rule has one document and one finding; lines starting "Hinweis" go with status 1 and lines
// starting "Fehler" with status 2.
const TFixtureCase kFixtures[] = {
    {"clean", 0, ""},
    {"no-applicant", 2,
     "Fehler: Zeile 4: Nachname: Bitte tragen Sie mindestens einen Antragsteller ein (Nachname in Spalte 1 oder Firma "
     "in Spalte 3).\n"},
    {"too-long", 2,
     "Fehler: Zeile 6: Ort: Das Feld nimmt höchstens 27 Zeichen auf, eingetragen sind 32. Bitte kürzen Sie den "
     "Eintrag.\n"},
    {"too-many-cells", 2,
     "Fehler: Zeile 32: Betrag EUR (mit Komma): Das Feld hat 11 Kästchen, eingetragen sind 12 Zeichen; gedruckt würde "
     "nur „1.234.567,8“. Bitte kürzen Sie den Eintrag.\n"},
    {"postcode", 2,
     "Fehler: Zeile 21: PLZ: Eine deutsche Postleitzahl hat fünf Ziffern. Liegt die Anschrift im Ausland, tragen Sie "
     "das Länderkennzeichen unter „Ausl.-Kz.“ ein.\n"},
    {"no-such-date", 2,
     "Fehler: Zeile 32: Datum / vom: „31.02.26“ ist kein gültiges Datum. Bitte geben Sie Tag, Monat und Jahr ein (z. B. "
     "31.01.26).\n"},
    {"amount", 2,
     "Fehler: Zeile 32: Betrag EUR (mit Komma): Bitte schreiben Sie den Betrag mit Komma und zwei Nachkommastellen, "
     "z. B. 1250,00 (ohne €-Zeichen).\n"},
    {"interest-rate", 1,
     "Hinweis: Zeile 38: Zinssatz %: Der Antragsgegner ist eine natürliche Person: Gegenüber Verbrauchern sind 5 "
     "Prozentpunkte über dem Basiszinssatz der gesetzliche Satz (§ 288 Abs. 1 BGB); 9 Prozentpunkte gelten nur, wenn "
     "kein Verbraucher beteiligt ist (§ 288 Abs. 2 BGB). Einen höheren Satz muss eine Vereinbarung tragen.\n"},
    {"interest-rate-company", 1,
     "Hinweis: Zeile 38: Zinssatz %: Mehr als 9 Prozentpunkte über dem Basiszinssatz: Das Gesetz gibt 5 Prozentpunkte "
     "(§ 288 Abs. 1 BGB), bei Geschäften ohne Verbraucher 9 Prozentpunkte (§ 288 Abs. 2 BGB). Einen höheren Satz muss "
     "eine Vereinbarung tragen.\n"},
    {"interest-empty-line", 2,
     "Fehler: Zeile 38: Zeilen-Nr.: Die Zeile 33 enthält keinen Anspruch. Bitte wählen Sie die Zeile des verzinsten "
     "Anspruchs oder tragen Sie ihn in Zeile 33 ein.\n"},
    {"catalogue-28", 2,
     "Fehler: Zeile 35: Nur bei Kat.-Nr. 28: Vertragsart: Zu Katalog-Nr. 28 in Zeile 32 gehört die Vertragsart in "
     "Zeile 35 (rechte Hälfte).\n"},
    {"iban", 2,
     "Fehler: Zeile 49: IBAN: Die Prüfziffern der IBAN passen nicht zu den übrigen Stellen. Bitte vergleichen Sie die "
     "IBAN Stelle für Stelle mit Ihren Bankunterlagen.\n"},
    {"second-column", 1,
     "Hinweis: Zeile 3: Vorname: Spalte 2 ist gesperrt, solange in Spalte 1 kein Nachname steht; ihre Angaben werden "
     "trotzdem gedruckt. Tragen Sie die Person in Spalte 1 ein oder leeren Sie Spalte 2.\n"},
    {"address", 2, "Fehler: Zeile 21: Ort: Zum Antragsgegner in Spalte 1 fehlt der Ort.\n"},
    {"premises", 2,
     "Fehler: Zeile 35: Nur bei Kat.-Nr. 17, 19, 20, 90: PLZ und Ort der Räume: Zu Katalog-Nr. 19 in Zeile 32 gehören "
     "Postleitzahl und Ort der Räume in Zeile 35 (linke Hälfte).\n"},
    {"consideration", 2,
     "Fehler: Zeile 52: Der Anspruch hängt nicht von einer Gegenleistung ab: Bitte kreuzen Sie eines der beiden "
     "Kästchen an: Zeile 52, wenn der Anspruch nicht von einer Gegenleistung abhängt, oder Zeile 53, wenn er von einer "
     "abhängt und sie erbracht ist.\n"},
    {"place-and-date", 2, "Fehler: Ort, Datum: Bitte tragen Sie Ort und Datum ein, z. B. „Kassel, 01.12.2026“.\n"},
    {"legal-representative", 1,
     "Hinweis: Zeile 24: Firma, Bezeichnung (1. Zeile): Eine Firma oder juristische Person handelt durch ihren "
     "gesetzlichen Vertreter (z. B. Geschäftsführer, Vorstand, bei einer Einzelfirma der Inhaber). Bitte tragen Sie ihn "
     "in den Zeilen 27 bis 31 ein und wählen Sie dort unter „Spalte“ die Spalte 3.\n"},
    {"representative", 2,
     "Fehler: Zeile 46: Name, Vorname bzw. Bezeichnung: Zur Art „4 = Herr, Frau“ fehlt der Name des "
     "Bevollmächtigten.\n"},
    {"claim-line", 2,
     "Fehler: Zeile 32: Datum / vom: Zu dem Betrag in Zeile 32 fehlt das Datum: Bitte tragen Sie das Datum der Rechnung "
     "oder den Beginn des Zeitraums ein.\n"},
    {"limitation", 1,
     "Hinweis: Zeile 32: Datum / vom: Die Forderung in Zeile 32 (Rechnung vom 14.08.2023) verjährt in der Regel mit "
     "Ablauf des 31.12.2026. Der Antrag hemmt die Verjährung nur, wenn er vorher beim Mahngericht eingeht.\n"},
    {"limitation-past", 1,
     "Hinweis: Zeile 32: Datum / vom: Die Forderung in Zeile 32 (Rechnung vom 14.08.2022) ist nach der Regel bereits "
     "seit dem 31.12.2025 verjährt. Der Antragsgegner kann deshalb widersprechen; prüfen Sie, ob die Verjährung gehemmt "
     "oder neu begonnen hat (z. B. durch eine Zahlung oder ein Anerkenntnis).\n"},
    {"abroad", 2,
     "Fehler: PLZ und Ort des zentralen Mahngerichts: Hat der Antragsteller keinen Sitz in Deutschland, ist allein das "
     "Amtsgericht Wedding zuständig: Bitte wählen Sie „Ausland“ (13357 Berlin).\n"},
};

class CheckFixtures : public ::testing::TestWithParam<TFixtureCase> {};

// With a single document, the output line carries no path prefix, unlike the several-document test
// below.
TEST_P(CheckFixtures, LineAndStatus) {
  const TFixtureCase& c = GetParam();
  const TCheckResult r = Check({Fixture(c.Fixture)});
  EXPECT_EQ(r.Out.toStdString(), std::string(c.Out));
  EXPECT_EQ(r.Status, c.Status);
  EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
}

// The name generator strips hyphens because gtest names accept only letters, digits and
// underscores; "too-many-cells" becomes "toomanycells".
INSTANTIATE_TEST_SUITE_P(PerRule, CheckFixtures, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<TFixtureCase>& i) {
                           QString n = QString::fromLatin1(i.param.Fixture);
                           return n.remove(QLatin1Char('-')).toStdString();
                         });

// The statuses are 1, 0 and 2, so the result is 2. The clean document adds no line, so only two
// lines remain, in the order the documents were given.
TEST(CheckCommand, SeveralDocumentsNameTheirFindingsAndTheWorstStatusWins) {
  const TCheckResult r = Check({Fixture("interest-rate"), Fixture("clean"), Fixture("amount")});
  EXPECT_EQ(r.Status, 2);
  // SkipEmptyParts drops the empty piece after the final line break, so the count is exactly the
  // findings.
  const QStringList lines = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(Fixture("interest-rate") + QStringLiteral(": Hinweis: Zeile 38: Zinssatz %: ")));
  EXPECT_TRUE(lines[1].startsWith(Fixture("amount") + QStringLiteral(": Fehler: Zeile 32: Betrag EUR (mit Komma): ")));
}

TEST(CheckCommand, HintsOnlyOverSeveralDocumentsIsOne) {
  // A 0 and a 1 give 1: hints alone never raise the status to the error level.
  EXPECT_EQ(Check({Fixture("clean"), Fixture("second-column")}).Status, 1);
}

TEST(CheckCommand, UnreadableDocumentIsThreeAndTheOthersAreStillChecked) {
  const QString missing = Fixture("gibt-es-nicht");
  // The unreadable document's 3 outranks the error status 2 that the amount document produces.
  const TCheckResult r = Check({missing, Fixture("amount")});
  EXPECT_EQ(r.Status, 3);
  // The read failure goes to stderr with the path in front, while findings stay on stdout.
  EXPECT_TRUE(r.Err.startsWith(missing + QStringLiteral(": Das Dokument kann nicht gelesen werden."))) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.startsWith(Fixture("amount") + QStringLiteral(": Fehler: Zeile 32: ")));
  // A folder is no document either.
  EXPECT_EQ(Check({FixturePath(QStringLiteral("check"))}).Status, 3);
}

TEST(CheckCommand, NoDocumentIsAWrongCall) {
  // An empty document list is treated as a usage mistake: status 2, with the expected form named
  // on stderr.
  const TCheckResult r = Check({});
  EXPECT_EQ(r.Status, 2);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("--check DOKUMENT.kln")));
}

// --- The real program, without a display ------------------------------------------------------

struct TRun {
  // Status is -1 when the child did not exit normally, so a crash cannot pass as 0.
  int Status;
  QByteArray Out;
  QByteArray Err;
};

TRun RunProgram(const QStringList& arguments) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // No display and no platform chosen: the command must not need either.
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  // Nor a desktop session, as in a batch run from cron.
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(KALNO_BUILD_DIR "/mahnbescheid"), arguments);
  // A timeout is recorded as a failure, but the function still returns whatever the process
  // produced.
  EXPECT_TRUE(p.waitForFinished(120000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, ConsoleLines(p.readAllStandardOutput()),
          ConsoleLines(p.readAllStandardError())};
}

// The shipped example document must pass the check with no hint and no error.
TEST(CommandLine, CheckOfTheSampleDocumentSaysNothing) {
  const TRun r = RunProgram({QStringLiteral("--check"),
                             QStringLiteral(KALNO_BUILD_DIR "/Mahnbescheid Runtime/examples/Beispiel.kln")});
  EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
  EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
}

TEST(CommandLine, CheckWithAnErrorWithoutDisplay) {
  // Expects the same finding as the in-process no-such-date case, which shows the built program
  // reaches it without any display.
  const TRun r = RunProgram({QStringLiteral("--check"), Fixture("no-such-date")});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(QString::fromUtf8(r.Out),
            QStringLiteral("Fehler: Zeile 32: Datum / vom: „31.02.26“ ist kein gültiges Datum. Bitte geben Sie Tag, "
                           "Monat und Jahr ein (z. B. 31.01.26).\n"));
}

TEST(CommandLine, HelpListsEveryForm) {
  const TRun r = RunProgram({QStringLiteral("--help")});
  EXPECT_EQ(r.Status, 0);
  const QString help = QString::fromUtf8(r.Out);
  for (const char* form : {"mahnbescheid [DOKUMENT.kln]", "--print-pdf AUSGABE.pdf DOKUMENT.kln",
                           "--preview-pdf AUSGABE.pdf DOKUMENT.kln", "--check DOKUMENT.kln", "--version", "--help"})
    EXPECT_TRUE(help.contains(QLatin1String(form))) << form;
  // Beyond listing each form, stdout must match CommandLineHelp character for character.
  EXPECT_EQ(help, CommandLineHelp());
}

// The whole form's guidance at once: per step its heading, then one line per box with its line,
// caption and hint, as the window shows them.
TEST(CommandLine, HelpFieldsPrintsEveryBoxWithLineCaptionAndHint) {
  const TRun r = RunProgram({QStringLiteral("--help-fields")});
  EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
  // Splitting keeps empty parts, so the blank line after each step and the empty piece after the
  // final newline are compared too.
  const QStringList lines = QString::fromUtf8(r.Out).split(QLatin1Char('\n'));

  // The definition is loaded here the same way the program does, with the folder override set only
  // around Load.
  SetProgramFolderForTesting(QStringLiteral(KALNO_BUILD_DIR "/"));
  const auto definition = TWizardDefinition::Load(DefinitionFileName(RuntimeFolder()));
  SetProgramFolderForTesting(QString());
  TFieldLists lists;
  BuildFieldLists(*definition, lists);
  QStringList expected;
  for (int step = 0; step < definition->StepCount(); ++step) {
    expected << definition->NavigationText(step);
    for (int i = 0; i < lists[std::size_t(step)].Count(); ++i) {
      const TFormField& f = *lists[std::size_t(step)].Fields(i);
      // The expected text is the spoken label, a colon and the hint, e.g. "Zeile 4, Nachname:
      // Nachname, ein Titel ...".
      expected << f.SpokenLabel() + QStringLiteral(": ") + f.Hint();
    }
    expected << QString();
  }
  expected << QString();  // after the last line's line break
  EXPECT_EQ(lines, expected);
  // What a reader of the list finds, as written.
  EXPECT_TRUE(lines.contains(QStringLiteral("Schritt 3: Anspruch (Hauptforderung)")));
  EXPECT_TRUE(lines.contains(QStringLiteral(
      "Zeile 4, Nachname: Nachname, ein Titel oder Namenszusatz davor, z. B. Dr. Schreiner oder von Berg.")));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
    return l.startsWith(QStringLiteral("Ort, Datum: Ort und Datum der Unterschrift"));
  }));
  // Each of seven steps adds a heading and a blank line (14), plus the trailing empty piece (1),
  // which pins the form at 153 boxes.
  EXPECT_EQ(lines.size(), 153 + 7 * 2 + 1);

  // An extra argument makes this a wrong call: status 2 and nothing on stdout.
  const TRun wrong = RunProgram({QStringLiteral("--help-fields"), QStringLiteral("x")});
  EXPECT_EQ(wrong.Status, 2);
  EXPECT_TRUE(wrong.Out.isEmpty());
}

TEST(CommandLine, UnknownOptionGetsTheListAndStatusTwo) {
  // Without a display a started window would fail differently; the list comes before any window.
  const TRun r = RunProgram({QStringLiteral("--pruefen")});
  EXPECT_EQ(r.Status, 2);
  EXPECT_TRUE(r.Out.isEmpty());
  const QString err = QString::fromUtf8(r.Err);
  EXPECT_TRUE(err.contains(QStringLiteral("Unbekannte Option: --pruefen")));
  // The unknown option is named and the full help follows it, both on stderr.
  EXPECT_TRUE(err.contains(CommandLineHelp()));
}

// The cases show that Qt's own options, -platform with its value and -style=fusion, still open the
// window, while misspellings, -platformx and an unknown flag after a document are Unknown. A
// --help anywhere in the list wins, and --preview-pdf shares the PrintPdf action.
TEST(CommandLine, ActionOfEachForm) {
  struct TActionCase {
    std::vector<const char*> Args;
    TCommandLineAction Action;
  };
  const TActionCase cases[] = {
      {{"mahnbescheid"}, TCommandLineAction::Window},
      {{"mahnbescheid", "a.kln"}, TCommandLineAction::Window},
      {{"mahnbescheid", "-platform", "offscreen", "a.kln"}, TCommandLineAction::Window},
      {{"mahnbescheid", "-style=fusion"}, TCommandLineAction::Window},
      {{"mahnbescheid", "--check", "a.kln"}, TCommandLineAction::Check},
      {{"mahnbescheid", "--print-pdf", "o.pdf", "a.kln"}, TCommandLineAction::PrintPdf},
      {{"mahnbescheid", "--preview-pdf", "o.pdf", "a.kln"}, TCommandLineAction::PrintPdf},
      {{"mahnbescheid", "a.kln", "--help"}, TCommandLineAction::Help},
      {{"mahnbescheid", "-h"}, TCommandLineAction::Help},
      {{"mahnbescheid", "--version"}, TCommandLineAction::Version},
      {{"mahnbescheid", "--help-fields"}, TCommandLineAction::HelpFields},
      {{"mahnbescheid", "--chek", "a.kln"}, TCommandLineAction::Unknown},
      {{"mahnbescheid", "a.kln", "-x"}, TCommandLineAction::Unknown},
      {{"mahnbescheid", "-platformx"}, TCommandLineAction::Unknown},
  };
  for (const TActionCase& c : cases) {
    std::vector<char*> argv;
    // CommandLineAction takes a char* array in the same shape main receives its arguments.
    for (const char* a : c.Args) argv.push_back(const_cast<char*>(a));
    // Streaming the last argument identifies which case failed.
    EXPECT_EQ(CommandLineAction(int(argv.size()), argv.data()), c.Action) << c.Args.back();
  }
}

}  // namespace
