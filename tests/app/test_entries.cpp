// What the user types is what the court gets: the main window with the shipped form, used through
// the keyboard and the commands, and checked by what the user gets back (the box, the saved file's
// bytes, the review, the info line).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ShippedForm.h"
#include "TestSupport.h"
#include "app/Wizardframe.h"
#include "app/uReviewCommands.h"
#include "app/uReviewWindow.h"
#include "definition/WizardSteps.h"
#include "editor/uFormEditors.h"
#include "editor/uFormularEditorControls.h"
#include "editor/uFormularManager.h"
#include "platform/uColors.h"
#include "rules/uFormReview.h"
#include "rules/uValueRules.h"
#include "storage/uDocuments.h"
#include "storage/uProfileFile.h"
#include "storage/uQVRegistry.h"

namespace {

const QColor kHighlight = ColorFromBGR(0xF0CAA6);
const QColor kWhite = ColorFromBGR(0xFFFFFF);

// A document as another program (or a hand) wrote it.
void WriteDocumentFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class EntriesTest : public TShippedFormUseTest {
 protected:
  void SetUp() override {
    TShippedFormUseTest::SetUp();
    clock.TodayDate = QDate(2026, 12, 13);
  }
  int StepOf(const QString& name) {
    for (std::size_t s = 0; s < frame->FieldLists().size(); ++s)
      if (frame->FieldLists()[s].FieldByName(name)) return int(s);
    return -1;
  }
  // The editor's own line edit (a combo box's edit part).
  QLineEdit* LineOf(const QString& name) {
    QWidget* w = Editor(name);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(w);
  }
  QWidget* Focused() { return QApplication::focusWidget(); }
  QString FocusedField() {
    for (QWidget* w = Focused(); w; w = w->parentWidget())
      if (TFormField* f = EditorField(w)) return f->Name();
    return QString();
  }
  // Goes to the box's step, puts the cursor into it, types `text` over what it holds and presses
  // Tab, as the user leaves a box.
  void TypeAndLeave(const QString& name, const QString& text) {
    if (StepOf(name) != frame->ShownStep()) GoTo(StepOf(name));
    QLineEdit* line = LineOf(name);
    ASSERT_NE(line, nullptr) << name.toStdString();
    Focus(Editor(name));
    line->selectAll();
    QTest::keyClicks(Focused(), text);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QApplication::processEvents();
  }
  void Paste(const QString& name, const QString& text) {
    if (StepOf(name) != frame->ShownStep()) GoTo(StepOf(name));
    Focus(Editor(name));
    LineOf(name)->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(Focused(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
  }
  QStringList Warnings() const {
    QStringList w;
    for (const auto& m : dialogs.Messages)
      if (m.Kind == TDialogKind::Warning) w << m.Text;
    return w;
  }
  QStringList ReviewOf(const QString& name) {
    QStringList out;
    const TFormPlaces places = TFormPlaces::FromDefinition(*WizardDefinition());
    for (const TFinding& f : ReviewApplication(frame->FieldLists(), places, clock.TodayDate))
      if (f.FieldName == name) out << f.Message;
    return out;
  }
  static QString Saved(const QString& path, const QString& name) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<no file>");
    return TProfileFile(f.readAll()).ReadString(QStringLiteral("Mahnbescheid"), name);
  }

  TFakeClock clock;
};

// ---- Dates -----------------------------------------------------------------------------------

// Every date box of the shipped form, with the number of characters it holds.
const char* const kDateBoxes[] = {
    "DatumAntrag",
    "HauptAnspruchDatumVon1", "HauptAnspruchDatumBis1", "HauptAnspruchDatumVon2", "HauptAnspruchDatumBis2",
    "HauptAnspruchDatumVon3", "HauptAnspruchDatumBis3", "SonstigerAnspruchDatumVom", "SonstigerAnspruchDatumBis",
    "ForderungsuebergangLaufendeZinsenAb1", "ForderungsuebergangLaufendeZinsenAb2",
    "ForderungsuebergangLaufendeZinsenAb3", "AusgerechneteZinsenVom", "AusgerechneteZinsenBis",
    "Kreditgeber1Vertragsdatum", "Kreditgeber2Vertragsdatum", "Kreditgeber3Vertragsdatum",
};

struct TDateRow {
  const char* Typed;
  const char* Shown;    // in the box after leaving it, and in the saved file
  const char* Warning;  // null: accepted without a word
  const char* Review;   // null: the review says nothing about the box
};

const char kInvalidReview[] =
    "„31.02.2026“ ist kein gültiges Datum. Bitte geben Sie Tag, Monat und Jahr ein (z. B. 31.01.26).";
const char kInvalidReviewUntil[] =
    "„31.02.2026“ ist kein gültiges Datum. Bitte geben Sie Tag, Monat und Jahr ein (z. B. 31.01.26) oder „Rest“ bzw. "
    "„Teil“.";
// A box of eight characters also says that ten do not fit it.
const char kInvalidReviewInShortBox[] =
    "Das Feld nimmt höchstens 8 Zeichen auf, eingetragen sind 10. Bitte kürzen Sie den Eintrag. | „31.02.2026“ ist "
    "kein gültiges Datum. Bitte geben Sie Tag, Monat und Jahr ein (z. B. 31.01.26).";
const char kCentury[] = "In diesem Feld steht das Jahr zweistellig: 01.03.26 würde als 01.03.2026 gelesen, nicht als "
                        "01.03.1926. Bitte prüfen Sie das Datum.";
const char kLimitation[] =
    "Die Forderung in Zeile %1 (vom 01.03.1926) ist nach der Regel bereits seit dem 31.12.1929 verjährt. Der "
    "Antragsgegner kann deshalb widersprechen; prüfen Sie, ob die Verjährung gehemmt oder neu begonnen hat (z. B. "
    "durch eine Zahlung oder ein Anerkenntnis).";
// The claim line whose own date the box holds; 0 for other date boxes.
int ClaimLineOf(const QString& box) {
  const std::pair<const char*, int> lines[] = {{"HauptAnspruchDatumVon1", 32}, {"HauptAnspruchDatumVon2", 33},
                                               {"HauptAnspruchDatumVon3", 34}, {"SonstigerAnspruchDatumVom", 36}};
  for (const auto& l : lines)
    if (box == QLatin1String(l.first)) return l.second;
  return 0;
}
const char kFromWarning[] = "Bitte geben Sie in dieses Feld ein gültiges Datum ein (TT.MM.JJ, z. B. 14.08.26).";
const char kUntilWarning[] = "Bitte geben Sie in dieses Feld ein gültiges Datum ein (TT.MM.JJ, z. B. 14.08.26), oder "
                             "alternativ den Text \"Rest\" oder \"Teil\".";
const char kLongWarning[] = "Bitte geben Sie in dieses Feld ein gültiges Datum ein (TT.MM.JJJJ, z. B. 14.08.2026).";

// The boxes of eight characters print TT.MM.JJ; line 1 holds ten and prints TT.MM.JJJJ.
const TDateRow kShortBox[] = {
    {"1.3.26", "01.03.26", nullptr, nullptr},
    {"01.03.26", "01.03.26", nullptr, nullptr},
    {"1.3.2026", "01.03.26", nullptr, nullptr},
    {"01.03.2026", "01.03.26", nullptr, nullptr},
    {"31.02.2026", "31.02.2026", kFromWarning, kInvalidReviewInShortBox},
    {"1.3.1926", "1.3.1926", kCentury, kCentury},
};
const TDateRow kLongBox[] = {
    {"1.3.26", "01.03.2026", nullptr, nullptr},
    {"01.03.26", "01.03.2026", nullptr, nullptr},
    {"1.3.2026", "01.03.2026", nullptr, nullptr},
    {"01.03.2026", "01.03.2026", nullptr, nullptr},
    {"31.02.2026", "31.02.2026", kLongWarning, kInvalidReview},
    {"1.3.1926", "01.03.1926", nullptr, nullptr},
};

// Every date box x the six forms: what the box shows after leaving it, what Ctrl+S saves (the
// focus still in a refused box), and what the review says about the box.
TEST_F(EntriesTest, EveryDateBoxTakesEveryFormAndStoresWhatItPrints) {
  TMainFrame& f = Open();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("daten.kln"));
  dialogs.AnswerFile(path);
  for (const char* box : kDateBoxes) {
    const QString name = QLatin1String(box);
    const TFormField* field = FieldByName(f.FieldLists(), name);
    ASSERT_NE(field, nullptr) << box;
    ASSERT_NE(DateFieldRule(name), TDateFieldRule::None) << box;
    const bool longBox = field->MaxLength() == 10;
    const bool until = name.contains(QLatin1String("DatumBis"));
    ASSERT_TRUE(longBox || field->MaxLength() == 8 || until) << box;
    for (const TDateRow& row : longBox ? kLongBox : kShortBox) {
      SCOPED_TRACE(std::string(box) + " <- " + row.Typed);
      dialogs.Messages.clear();
      TypeAndLeave(name, QLatin1String(row.Typed));
      EXPECT_EQ(LineOf(name)->text(), QString::fromUtf8(row.Shown));
      const char* warning = row.Warning == kFromWarning && until ? kUntilWarning : row.Warning;
      if (warning) {
        EXPECT_EQ(Warnings(), QStringList{QString::fromUtf8(warning)});
        EXPECT_EQ(FocusedField(), name);  // a refusal keeps the cursor in the box
      } else {
        EXPECT_TRUE(dialogs.Messages.empty());
        EXPECT_NE(FocusedField(), name);
      }
      f.smSpeichern->trigger();
      QApplication::processEvents();
      EXPECT_EQ(Saved(path, name), QString::fromUtf8(row.Shown));
      EXPECT_FALSE(f.Dirty());
      // The claim-period ends have no length of their own, and take "Rest" or "Teil" too.
      const char* review = row.Review == kInvalidReviewInShortBox && until ? kInvalidReviewUntil : row.Review;
      std::string expected = review ? std::string(review) : std::string();
      // A claim's own date of 1926, as it stands, is also long time-barred.
      if (row.Review == kCentury && ClaimLineOf(name) > 0)
        expected += " | " + QString::fromUtf8(kLimitation).arg(ClaimLineOf(name)).toStdString();
      EXPECT_EQ(ReviewOf(name).join(QStringLiteral(" | ")).toStdString(), expected);
      // Emptied again for the next form; an empty box is always accepted.
      Focus(Editor(name));
      LineOf(name)->selectAll();
      QTest::keyClick(Focused(), Qt::Key_Delete);
      QTest::keyClick(Focused(), Qt::Key_Tab);
      EXPECT_EQ(Value(name), QString());
    }
  }
}

// A four-digit year is typed in full: the box is not cut at its stored length while typing.
TEST_F(EntriesTest, AFourDigitYearIsTypedInFullAndNeverReadAsAnotherYear) {
  Open();
  GoTo(2);
  const QString name = QStringLiteral("HauptAnspruchDatumVon1");
  Focus(Editor(name));
  QTest::keyClicks(Focused(), QStringLiteral("15.09.2026"));
  EXPECT_EQ(LineOf(name)->text(), QStringLiteral("15.09.2026"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Value(name), QStringLiteral("15.09.26"));
  EXPECT_TRUE(dialogs.Messages.empty());
}

// A refused date keeps the step, whatever moves away from it: step button, "Weiter >>" or
// "<< Zurück", each with one warning.
TEST_F(EntriesTest, NavigationRunsTheFocusedFieldsCheckFirst) {
  TMainFrame& f = Open();
  GoTo(2);
  const QString name = QStringLiteral("HauptAnspruchDatumVon1");
  Focus(Editor(name));
  QTest::keyClicks(Focused(), QStringLiteral("31.02.07"));
  struct TMove {
    const char* Name;
    std::function<void()> Run;
  };
  const std::vector<TMove> moves = {
      {"step button 4", [&] { QTest::mouseClick(f.NavButtons()[3], Qt::LeftButton); }},
      {"Weiter", [&] { QTest::mouseClick(f.ButtonForward, Qt::LeftButton); }},
      {"Zurueck", [&] { QTest::mouseClick(f.ButtonBack, Qt::LeftButton); }},
  };
  for (const TMove& m : moves) {
    SCOPED_TRACE(m.Name);
    dialogs.Messages.clear();
    m.Run();
    QApplication::processEvents();
    EXPECT_EQ(Warnings(), QStringList{QString::fromUtf8(kFromWarning)});
    EXPECT_EQ(f.ShownStep(), 2);
    EXPECT_EQ(f.CurrentStep(), 2);
    EXPECT_TRUE(f.NavButtons()[2]->isChecked());
    EXPECT_FALSE(f.NavButtons()[3]->isChecked());
    EXPECT_EQ(FocusedField(), name);
    EXPECT_EQ(Value(name), QStringLiteral("31.02.07"));
  }
  // Mended, the same button moves on, with the date in its printed form.
  LineOf(name)->selectAll();
  QTest::keyClicks(Focused(), QStringLiteral("1.2.07"));
  QTest::mouseClick(f.ButtonForward, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(f.ShownStep(), 3);
  EXPECT_EQ(Value(name), QStringLiteral("01.02.07"));
}

// Only what goes to paper stops at a refused date; saving and the review take it as it stands.
TEST_F(EntriesTest, ARefusedDateStopsPrintingButNeverSaving) {
  TMainFrame& f = Open();
  GoTo(2);
  const QString name = QStringLiteral("HauptAnspruchDatumVon1");
  Focus(Editor(name));
  QTest::keyClicks(Focused(), QStringLiteral("31.02.26"));
  QTemporaryDir dir;
  struct TCommand {
    const char* Name;
    std::function<void()> Run;
    bool Stops;
    QString File;  // the file a save writes
  };
  const std::vector<TCommand> commands = {
      {"Ctrl+P", [&] { QTest::keyClick(Focused(), Qt::Key_P, Qt::ControlModifier); }, true, {}},
      {"preview", [&] { f.btnDruckvorschau->trigger(); }, true, {}},
      {"PDF", [&] { f.smPdfExport->trigger(); }, true, {}},
      {"Ctrl+S", [&] { QTest::keyClick(Focused(), Qt::Key_S, Qt::ControlModifier); }, false, dir.filePath("a.kln")},
      {"save under", [&] { f.smSpeichernUnter->trigger(); }, false, dir.filePath("b.kln")},
      {"template", [&] { f.smSpeichernAlsVorlage->trigger(); }, false, dir.filePath("c.kln")},
      // Last: the review window takes the focus.
      {"F9", [&] { QTest::keyClick(Focused(), Qt::Key_F9); }, false, {}},
  };
  for (const TCommand& c : commands) {
    SCOPED_TRACE(c.Name);
    dialogs.Messages.clear();
    dialogs.Log.clear();
    if (!c.File.isEmpty()) dialogs.AnswerFile(c.File);
    c.Run();
    QApplication::processEvents();
    if (c.Stops) {
      EXPECT_EQ(dialogs.Log, QStringList{QStringLiteral("message")});
      EXPECT_EQ(Warnings(), QStringList{QString::fromUtf8(kFromWarning)});
    } else {
      EXPECT_TRUE(Warnings().isEmpty());
    }
    if (!c.File.isEmpty()) {
      EXPECT_EQ(Saved(c.File, name), QStringLiteral("31.02.26"));
    }
    if (QString(c.Name) != "F9") {
      EXPECT_EQ(FocusedField(), name);
    }
    EXPECT_EQ(Value(name), QStringLiteral("31.02.26"));
  }
  // The review was shown and lists the date.
  auto* review = f.findChild<TReviewWindow*>();
  ASSERT_NE(review, nullptr);
  bool listed = false;
  for (int i = 0; i < review->List->topLevelItemCount(); ++i)
    listed = listed || review->List->topLevelItem(i)->text(review->List->columnCount() - 1).contains("31.02.26") ||
             review->List->topLevelItem(i)->text(0).contains("31.02.26");
  EXPECT_TRUE(listed);
  EXPECT_EQ(dialogs.PrintDialogs, 0);
}

// ---- Documents never mixed -------------------------------------------------------------------

// With the cursor in a box of the old document that its check would rewrite, New, Open and New
// from template give a document that holds only its own values and is unchanged.
TEST_F(EntriesTest, TheFocusedFieldOfOneDocumentNeverWritesIntoTheNext) {
  QTemporaryDir dir;
  const QString old = dir.filePath(QStringLiteral("alt.kln"));
  const QString next = dir.filePath(QStringLiteral("neu.kln"));
  WriteDocumentFile(old, "[Mahnbescheid]\r\nHauptAnspruchDatumVon1=1.3.07\r\n");
  WriteDocumentFile(next, "[Mahnbescheid]\r\nDatumAntrag=01.12.2026\r\n");
  TMainFrame& f = Open({QStringLiteral("mahnbescheid"), old});
  struct TCommand {
    const char* Name;
    std::function<void()> Run;
    bool Typed;
  };
  const std::vector<TCommand> commands = {
      {"New", [&] { f.btnNeu->trigger(); }, false},
      {"Open", [&] { dialogs.AnswerFile(next); f.btnOeffnen->trigger(); }, false},
      {"Template", [&] { dialogs.AnswerFile(next); f.smNeuVonVorlage->trigger(); }, false},
      {"New after typing", [&] { dialogs.AnswerMessage(dbNo); f.btnNeu->trigger(); }, true},
      {"Open after typing", [&] { dialogs.AnswerMessage(dbNo); dialogs.AnswerFile(next); f.btnOeffnen->trigger(); }, true},
  };
  for (const TCommand& c : commands) {
    SCOPED_TRACE(c.Name);
    // The old document, its line 32 date as another program wrote it, the cursor in it.
    f.Document().LoadDocument(old);
    f.SetShownStep(-1);
    f.SetCurrentStep(2);
    f.ShowWizardStep(2);
    f.SetDirty(false);
    Focus(Editor(QStringLiteral("HauptAnspruchDatumVon1")));
    if (c.Typed) {
      QTest::keyClick(Focused(), Qt::Key_End);
      QTest::keyClicks(Focused(), QStringLiteral(" "));
    }
    c.Run();
    QApplication::processEvents();
    EXPECT_EQ(Value(QStringLiteral("HauptAnspruchDatumVon1")), QString());
    EXPECT_FALSE(f.Dirty());
    EXPECT_EQ(f.ShownStep(), 0);
  }
}

// "rest" rewritten to "Rest" when the step is left by a button is a change like any other.
TEST_F(EntriesTest, ARewriteOnLeavingTheStepByAButtonMarksTheDocumentChanged) {
  for (const char* how : {"step button", "Weiter"}) {
    SCOPED_TRACE(how);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rest.kln"));
    WriteDocumentFile(path, "[Mahnbescheid]\r\nHauptAnspruchDatumBis1=rest\r\n");
    TMainFrame& f = Open({QStringLiteral("mahnbescheid"), path});
    GoTo(2);
    f.SetDirty(false);
    Focus(Editor(QStringLiteral("HauptAnspruchDatumBis1")));
    if (QString(how) == "Weiter")
      QTest::mouseClick(f.ButtonForward, Qt::LeftButton);
    else
      QTest::mouseClick(f.NavButtons()[4], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_NE(f.ShownStep(), 2);
    EXPECT_EQ(Value(QStringLiteral("HauptAnspruchDatumBis1")), QStringLiteral("Rest"));
    EXPECT_TRUE(f.Dirty());
    dialogs.AnswerMessage(dbCancel);
    EXPECT_FALSE(f.close());
    ASSERT_FALSE(dialogs.Messages.empty());
    EXPECT_EQ(dialogs.Messages.back().Kind, TDialogKind::Confirmation);
    f.SetDirty(false);
    frame.reset();
    ReleaseWizardDefinition();
    dialogs.Messages.clear();
  }
}

// A picture renamed to ".kln" is refused with the file's name and never written into.
TEST_F(EntriesTest, AFileThatIsNoDocumentIsRefusedAndNeverWritten) {
  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("bild.kln"));
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture, "PNG"));
  QFile file(picture);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();

  TMainFrame& f = Open();
  GoTo(0);
  Focus(Editor(QStringLiteral("AntragstellerNachnameSp1")));
  QTest::keyClicks(Focused(), QStringLiteral("Meier"));
  f.SetDirty(false);
  dialogs.AnswerFile(picture);
  f.btnOeffnen->trigger();
  QApplication::processEvents();
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Dies ist keine korrekte Datei und kann daher nicht geöffnet "
                                                     "werden.\n\n") + QDir::toNativeSeparators(picture));
  EXPECT_EQ(dialogs.Messages[0].Caption, ApplicationTitle());
  // The document stays as it was; a save asks for a name and never goes into the picture.
  EXPECT_TRUE(f.FileName().isEmpty());
  EXPECT_EQ(Value(QStringLiteral("AntragstellerNachnameSp1")), QStringLiteral("Meier"));
  dialogs.Messages.clear();
  dialogs.AnswerFile(picture);
  f.smSpeichernUnter->trigger();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(
      QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(picture))));
}

// ---- Names, amounts and bank details ---------------------------------------------------------

// Letters the form's character set lacks become their base letters, and the info line says so;
// anything else is refused with a word, never dropped in silence.
TEST_F(EntriesTest, LettersOutsideTheFormsCharacterSetAreTransliteratedOrRefusedVisibly) {
  TMainFrame& f = Open();
  const QString surname = QStringLiteral("AntragstellerNachnameSp1");
  const QString stepInfo = f.InfoText->text();
  struct TCase {
    const char* Pasted;
    const char* Value;
    const char* Notice;
  };
  const TCase cases[] = {
      {"Łukasiewicz", "Lukasiewicz", "Für das Formular umgeschrieben: Ł → L."},
      {"Ćosić-Đurđević", "Cosic-Durdevic", "Für das Formular umgeschrieben: Ć → C, ć → c, Đ → D, đ → d."},
      {"Țepeș Őry Yıldız", "Tepes Ory Yildiz", "Für das Formular umgeschrieben: Ț → T, ș → s, Ő → O, ı → i."},
      {"Müller 😀 Meier", "", "Nicht übernommen: „😀“ kann auf dem Formular nicht gedruckt werden."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Pasted);
    Paste(surname, QString::fromUtf8(c.Pasted));
    EXPECT_EQ(Value(surname), QString::fromUtf8(c.Value));
    EXPECT_EQ(f.InfoText->text(), stepInfo + QStringLiteral("\r\n") + QString::fromUtf8(c.Notice));
    LineOf(surname)->clear();
  }
  // Typed, too; the word stays while the cursor is in the field, and goes with it.
  Focus(Editor(surname));
  TypeText(Focused(), QString::fromUtf8("ł"));
  QTest::keyClicks(Focused(), QStringLiteral("a"));
  EXPECT_EQ(Value(surname), QStringLiteral("la"));
  EXPECT_EQ(f.InfoText->text(), stepInfo + QStringLiteral("\r\nFür das Formular umgeschrieben: ł → l."));
  QTest::keyClick(Focused(), Qt::Key_Tab);
  EXPECT_EQ(f.InfoText->text(), stepInfo);
}

// A keystroke past the limit is refused with a word; amounts take no thousands dots.
TEST_F(EntriesTest, OverLongInputIsRefusedVisiblyAndAmountsDropTheirThousandsDots) {
  TMainFrame& f = Open();
  GoTo(2);
  const QString stepInfo = f.InfoText->text();
  const QString line37 = QStringLiteral("SonstigerAnspruchZeile2");
  Focus(Editor(line37));
  QTest::keyClicks(Focused(), QString(200, QLatin1Char('x')));
  const QString full = Value(line37);
  ASSERT_FALSE(full.isEmpty());
  auto* edit = qobject_cast<TFormularEdit*>(Editor(line37));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(full.size(), edit->MaxLength());
  EXPECT_EQ(f.InfoText->text(),
            stepInfo + QStringLiteral("\r\nDieses Feld fasst höchstens %1 Zeichen.").arg(edit->MaxLength()));

  const QString amount = QStringLiteral("HauptAnspruchBetrag1");
  const QString dots = stepInfo + QStringLiteral("\r\nBeträge stehen ohne Tausenderpunkte im Formular, z. B. 1234567,89.");
  // Typed: each dot is left out, with the word.
  Focus(Editor(amount));
  EXPECT_EQ(f.InfoText->text(), stepInfo);
  QTest::keyClicks(Focused(), QStringLiteral("1."));
  EXPECT_EQ(Value(amount), QStringLiteral("1"));
  EXPECT_EQ(f.InfoText->text(), dots);
  QTest::keyClicks(Focused(), QStringLiteral("234.567,89"));
  EXPECT_EQ(Value(amount), QStringLiteral("1234567,89"));
  EXPECT_EQ(f.InfoText->text(), dots);
  // Pasted: the whole amount, with the word.
  LineOf(amount)->clear();
  Paste(amount, QStringLiteral("1.234.567,89"));
  EXPECT_EQ(Value(amount), QStringLiteral("1234567,89"));
  EXPECT_EQ(f.InfoText->text(), dots);
}

// A whole IBAN fills line 49's boxes; Return after a box that moved on by itself skips nothing.
TEST_F(EntriesTest, APastedIbanFillsEveryBoxOfItsLine) {
  Open();
  const QString iban = QStringLiteral("ProzessbevollmaechtigterIBAN"), blz = QStringLiteral("ProzessbevollmaechtigterBLZ"),
                konto = QStringLiteral("ProzessbevollmaechtigterKontoNr"),
                ext = QStringLiteral("ProzessbevollmaechtigterKontoNrExt"), bic = QStringLiteral("ProzessbevollmaechtigterBIC");
  struct TCase {
    const char* Pasted;
    const char* Iban;
    const char* Blz;
    const char* Konto;
    const char* Ext;
    const char* FocusAfter;
  };
  const TCase cases[] = {
      {"DE89 3704 0044 0532 0130 00", "DE89", "37040044", "0532013000", "", "ProzessbevollmaechtigterKontoNrExt"},
      {"DE89370400440532013000", "DE89", "37040044", "0532013000", "", "ProzessbevollmaechtigterKontoNrExt"},
      {"FR14 2004 1010 0505 0001 3M02 606", "FR14", "20041010", "050500013M", "02606", "ProzessbevollmaechtigterKontoNrExt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Pasted);
    GoTo(StepOf(iban));
    for (const QString& n : {iban, blz, konto, ext}) LineOf(n)->clear();
    Paste(iban, QLatin1String(c.Pasted));
    EXPECT_EQ(Value(iban), QLatin1String(c.Iban));
    EXPECT_EQ(Value(blz), QLatin1String(c.Blz));
    EXPECT_EQ(Value(konto), QLatin1String(c.Konto));
    EXPECT_EQ(Value(ext), QLatin1String(c.Ext));
    EXPECT_EQ(FocusedField(), QLatin1String(c.FocusAfter));
  }
  // Typed: the full account number moves on by itself; the Return that follows stays in the
  // continuation, the next goes to the BIC, and the BIC lands in the BIC.
  for (const QString& n : {iban, blz, konto, ext}) LineOf(n)->clear();
  Focus(Editor(konto));
  QTest::keyClicks(Focused(), QStringLiteral("0532013000"));
  EXPECT_EQ(FocusedField(), ext);
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(FocusedField(), ext);
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(FocusedField(), bic);
  QTest::keyClicks(Focused(), QStringLiteral("COBADEFFXXX"));
  EXPECT_EQ(Value(bic), QStringLiteral("COBADEFFXXX"));
  EXPECT_EQ(Value(QStringLiteral("Kreditgeber1RefNr")), QString());
}

// ---- Smaller ---------------------------------------------------------------------------------

// "Gehe zu" in the review puts the focus colour on the box it goes to, and takes it off the box
// the user was in.
TEST_F(EntriesTest, GoToFromTheReviewMovesTheFocusColour) {
  TMainFrame& f = Open();
  GoTo(2);
  // An amount without its comma, for the review to list; then the cursor in another box.
  Focus(Editor(QStringLiteral("HauptAnspruchBetrag1")));
  QTest::keyClicks(Focused(), QStringLiteral("5"));
  QWidget* before = Editor(QStringLiteral("HauptAnspruchNummer1"));
  Focus(before);
  QTest::keyClicks(Focused(), QStringLiteral("R"));
  EXPECT_EQ(EditorColor(before), kHighlight);
  f.smPruefen->trigger();
  QApplication::processEvents();
  auto* review = f.findChild<TReviewWindow*>();
  ASSERT_NE(review, nullptr);
  ASSERT_TRUE(review->isVisible());
  int row = -1;
  for (int i = 0; i < review->List->topLevelItemCount(); ++i)
    if (review->List->topLevelItem(i)->text(review->List->columnCount() - 1).contains(QStringLiteral("Komma"))) row = i;
  ASSERT_GE(row, 0);
  review->List->setCurrentItem(review->List->topLevelItem(row));
  QApplication::processEvents();
  review->ButtonGoTo->click();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  QWidget* target = Editor(QStringLiteral("HauptAnspruchBetrag1"));
  EXPECT_EQ(QApplication::focusWidget(), target);
  EXPECT_EQ(EditorColor(target), kHighlight);
  EXPECT_EQ(EditorColor(before), kWhite);
}

// Closed by its title bar, maximised or not, the window comes back as it was left.
TEST_F(EntriesTest, ClosingByTheTitleBarStoresTheWindowsState) {
  {
    TMainFrame& f = Open();
    f.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(f.close());
    frame.reset();
  }
  EXPECT_EQ(QVRegIniFile().ReadInteger(QStringLiteral("FormPosition"), QStringLiteral("WindowState"), -1), 2);
  {
    // The next start comes up maximised, as the last one ended.
    frame = std::make_unique<TMainFrame>(QStringList{QStringLiteral("mahnbescheid")});
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    frame.reset();
    ReleaseWizardDefinition();
    TMainFrame& f = Open();
    f.setGeometry(130, 90, 700, 520);
    QApplication::processEvents();
    ASSERT_TRUE(f.close());
    frame.reset();
  }
  EXPECT_EQ(QVRegIniFile().ReadInteger(QStringLiteral("FormPosition"), QStringLiteral("WindowState"), -1), 0);
  EXPECT_EQ(QVRegIniFile().ReadInteger(QStringLiteral("FormPosition"), QStringLiteral("Width"), -1), 700);
  EXPECT_EQ(QVRegIniFile().ReadInteger(QStringLiteral("FormPosition"), QStringLiteral("Height"), -1), 520);
}

}  // namespace
