/*
 * Drives the editor rules through real widgets. Each test builds field lists and shows one step
 * through a TFormularManager on a scroll box. It then runs the rules in the main window's order
 * and types, picks or clicks as a user would. Finally it checks both the editor and the stored
 * field value. TShownStep wires the manager's change and drop-down callbacks to the rules, so each
 * simulated keystroke or choice runs EnableSecondColumns and ApplyDerivedFields, and each opened
 * list rebuilds the reference lists. Prepare is called once per step, before values are checked;
 * only the colour and untouched-date tests skip it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include "RulesTestLists.h"
#include "TestSupport.h"
#include "editor/uFormEditors.h"
#include "editor/uFormularEditorControls.h"
#include "editor/uFormularManager.h"
#include "platform/uColors.h"
#include "rules/uEditorRules.h"

namespace {

using K = TFormFieldKind;

// One shown step as the main window builds it: a real editor manager on a scroll box, with the
// rules the main window runs after every change.
class TShownStep {
 public:
  // lists_ is a reference, so the lists must outlive the step; scroll_ is declared before
  // manager_, so its address is already valid when the manager is built on it.
  TShownStep(TFieldLists& lists, int step) : lists_(lists), manager_(&scroll_) {
    scroll_.resize(600, 400);
    // The sender argument is ignored; only the changed field matters to the rules.
    manager_.OnFieldChange = [this](QObject*, TFormField* f) { Changed(*f); };
    // Each opening rebuilds the reference lists from all steps in lists_, so names changed in
    // other steps show up.
    manager_.OnFieldDropDown = [this](QObject*, TFormField* f) { BuildReferenceLists(Editors(), *f, lists_); };
    // An A4 page at 4 px/mm, so every editor gets a real size.
    QPixmap page(840, 1188);
    page.fill(Qt::white);
    // step indexes the lists, which take a std::size_t; 210 and 297 are the page's millimetres,
    // matching 840/4 and 1188/4.
    manager_.ShowStep(page, &lists[std::size_t(step)], 0, 0, 210, 297);
    scroll_.show();
    // Without an active window, setFocus does not make an editor the focusWidget that the
    // bank-chain tests compare against.
    QApplication::setActiveWindow(&scroll_);
  }

  // ShowWizardStep's order: the rules prepare the editors, then the values are loaded.
  void Prepare() {
    // The rules fill the combo boxes' code lists first, so that loading a stored code such as "2"
    // can select its entry "2 = Frau".
    PrepareStepEditors(Editors(), lists_);
    manager_.LoadValues();
  }

  // Returns null when no editor has that name; Combo and Edit also give null when the editor is
  // another widget type.
  QWidget* Editor(const char* name) const { return Editors().EditorByName(QString::fromUtf8(name)); }
  TFormularComboBox* Combo(const char* name) const { return qobject_cast<TFormularComboBox*>(Editor(name)); }
  QLineEdit* Edit(const char* name) const { return qobject_cast<QLineEdit*>(Editor(name)); }
  // Const, yet it returns the editors mutably through the mutable manager_.
  TFormEditorList& Editors() const { return manager_.Editors(); }
  QWidget* Window() { return &scroll_; }

 private:
  // Runs for every field change reported by the manager: the column enabling first, then the
  // derived values.
  void Changed(TFormField& f) {
    EnableSecondColumns(Editors(), f);
    ApplyDerivedFields(Editors(), f);
  }

  TFieldLists& lists_;
  QScrollArea scroll_;
  mutable TFormularManager manager_;  // after the scroll box: destroyed first
};

// Chooses entry `index` as a user does: open the list, move to it, take it with Return.
void Pick(TFormularComboBox* combo, int index) {
  combo->setFocus();
  combo->showPopup();
  // Moves the view's current row without selecting, as arrow keys would; the Return key is what
  // takes it.
  combo->view()->setCurrentIndex(combo->model()->index(index, 0));
  QTest::keyClick(combo->view(), Qt::Key_Return);
  // Lets the popup close and the change callback run before the caller checks field values.
  QApplication::processEvents();
}

// Seven step lists, indexed 0 to 6, of which 4 and 5 are empty; each entry gives a name, an editor
// kind and a start value.
TFieldLists SevenSteps() {
  return MakeLists({
      {{"DatumAntrag", K::Edit, QString()},
       {"AntragstellerGeschlechtSp1", K::Combobox, QStringLiteral("2")},
       {"AntragstellerVornameSp1", K::Edit, QStringLiteral("Anna")},
       {"AntragstellerNachnameSp1", K::Edit, QString()},
       {"AntragstellerGeschlechtSp2", K::Combobox, QString()},
       {"AntragstellerVornameSp2", K::Edit, QStringLiteral("Eva")},
       {"AntragstellerNachnameSp2", K::Edit, QString()},
       {"AntragstellerStrasseHNrSp2", K::Edit, QString()},
       {"AntragstellerPLZSp2", K::Edit, QString()},
       {"AntragstellerOrtSp2", K::Edit, QString()},
       {"AntragstellerKzSp2", K::Edit, QString()},
       {"AntragstellerFirmaBezeichnung1Sp3", K::Edit, QStringLiteral("Kalno \"Druck\" GmbH")},
       {"AntragstellerFirmaTypSp3", K::Edit, QStringLiteral("4")}},
      {{"AntragsGegnerNachnameSp1", K::Edit, QStringLiteral("Schmidt")}},
      {{"HauptAnspruchKatalogNr1", K::Combobox, QStringLiteral("95")},
       {"HauptAnspruchDatumVon1", K::Edit, QString()},
       {"HauptAnspruchDatumBis1", K::ComboEdit, QStringLiteral("Rest")},
       {"HauptAnspruchBezeichnung1", K::Edit, QStringLiteral("Beitrag")}},
      {{"ProzessbevollmaechtigterIBAN", K::EditExt, QString()},
       {"ProzessbevollmaechtigterBLZ", K::EditExt, QString()},
       {"ProzessbevollmaechtigterKontoNr", K::EditExt, QString()},
       {"ProzessbevollmaechtigterKontoNrExt", K::EditExt, QString()},
       {"ProzessbevollmaechtigterBIC", K::Edit, QString()},
       {"Kreditgeber1RefNr", K::Combobox, QString()},
       {"AntragstellerVertreter1RefNr", K::Combobox, QStringLiteral("3")}},
      {},
      {},
      {{"AmtsgerichtPLZOrt", K::Combobox, QString()}, {"AmtsgerichtName", K::Edit, QString()}},
  });
}

TEST(PrepareStepEditors, FixedListsDateDefaultAndStoredCodes) {
  TFieldLists lists = SevenSteps();
  TShownStep step(lists, 0);
  step.Prepare();
  TFormularComboBox* sal = step.Combo("AntragstellerGeschlechtSp1");
  ASSERT_NE(sal, nullptr);
  // The salutation list gets a fixed drop-down width of 50, while the claim catalog below keeps 0.
  EXPECT_EQ(sal->DropDownFixedWidth(), 50);
  EXPECT_EQ(sal->CodeItems(), SalutationList().Codes);
  EXPECT_EQ(sal->DisplayItems(), SalutationList().Texts);
  EXPECT_EQ(sal->currentText(), QStringLiteral("2"));
  // The box shows the bare code as its text, while the list entry pairs code and meaning.
  EXPECT_EQ(sal->DisplayTextAt(sal->currentIndex()), QStringLiteral("2 = Frau"));
  // A field of another kind with a listed name gets no list (it is an edit here).
  EXPECT_EQ(step.Edit("AntragstellerFirmaTypSp3")->text(), QStringLiteral("4"));
  // Today's date goes into the empty application date, the edit shows it after loading.
  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  // The default goes into the field list itself, not only into the editor.
  EXPECT_EQ(lists[0].ValueByName(QStringLiteral("DatumAntrag")), today);
  EXPECT_EQ(step.Edit("DatumAntrag")->text(), today);

  TShownStep claims(lists, 2);
  claims.Prepare();
  TFormularComboBox* cat = claims.Combo("HauptAnspruchKatalogNr1");
  EXPECT_EQ(cat->DropDownFixedWidth(), 0);
  // The stored code "95" selects row 3 of the catalog list.
  EXPECT_EQ(cat->currentIndex(), 3);
  EXPECT_EQ(cat->DisplayTextAt(3), QStringLiteral("95 \u2013 Beiträge zur privaten Pflegeversicherung"));
  TFormularComboBox* bis = claims.Combo("HauptAnspruchDatumBis1");
  // The until-date combo gets an empty first entry before its two words.
  EXPECT_EQ(bis->CodeItems(), (QStringList{QString(), QStringLiteral("Rest"), QStringLiteral("Teil")}));
  EXPECT_EQ(bis->currentText(), QStringLiteral("Rest"));
}

TEST(PrepareStepEditors, EnteredApplicationDateStays) {
  TFieldLists lists = SevenSteps();
  // A date entered beforehand is not replaced, since only an empty application date gets today's
  // date.
  lists[0].FieldByName(QStringLiteral("DatumAntrag"))->SetValue(QStringLiteral("05.03.2007"));
  TShownStep step(lists, 0);
  step.Prepare();
  EXPECT_EQ(step.Edit("DatumAntrag")->text(), QStringLiteral("05.03.2007"));
}

// ---------------------------------------------------------------------------------------------

struct TCourtPick {
  // Index is the list row to pick, Code the value expected in the court field, Name the derived
  // court name.
  int Index;
  const char* Code;
  const char* Name;
};

class CourtPick : public ::testing::TestWithParam<TCourtPick> {};

TEST_P(CourtPick, StoresCodeAndDerivesName) {
  const TCourtPick& r = GetParam();
  TFieldLists lists = SevenSteps();
  // The stale name "Alt" shows whether preparing the step overwrites the derived field.
  lists[6].FieldByName(QStringLiteral("AmtsgerichtName"))->SetValue(QStringLiteral("Alt"));
  lists[6].FieldByName(QStringLiteral("AmtsgerichtPLZOrt"))->SetValue(QStringLiteral("96441 Coburg"));
  TShownStep step(lists, 6);
  step.Prepare();
  // Showing the step does not recompute the name.
  EXPECT_EQ(step.Edit("AmtsgerichtName")->text(), QStringLiteral("Alt"));
  // Picking fires OnFieldChange, which runs ApplyDerivedFields and fills the name.
  Pick(step.Combo("AmtsgerichtPLZOrt"), r.Index);
  EXPECT_EQ(lists[6].ValueByName(QStringLiteral("AmtsgerichtPLZOrt")), QString::fromUtf8(r.Code));
  EXPECT_EQ(step.Edit("AmtsgerichtName")->text(), QString::fromUtf8(r.Name));
  EXPECT_EQ(lists[6].ValueByName(QStringLiteral("AmtsgerichtName")), QString::fromUtf8(r.Name));
  // The derived name editor does not accept typing.
  EXPECT_TRUE(step.Edit("AmtsgerichtName")->isReadOnly());
}

// Rows 4 and 1 store the same code and both derive "Wedding"; row 0, the empty entry, clears both
// the code and the name.
INSTANTIATE_TEST_SUITE_P(Courts, CourtPick,
                         ::testing::Values(TCourtPick{4, "13357 Berlin", "Wedding"},
                                           TCourtPick{1, "13357 Berlin", "Wedding"},
                                           TCourtPick{17, "53878 Euskirchen", "Euskirchen"},
                                           TCourtPick{22, "39418 Staßfurt", "Aschersleben"},
                                           TCourtPick{0, "", ""}));

TEST(CourtPick, StoredBerlinSelectsAuslandAndNameStaysWedding) {
  TFieldLists lists = SevenSteps();
  lists[6].FieldByName(QStringLiteral("AmtsgerichtPLZOrt"))->SetValue(QStringLiteral("13357 Berlin"));
  lists[6].FieldByName(QStringLiteral("AmtsgerichtName"))->SetValue(QStringLiteral("Wedding"));
  TShownStep step(lists, 6);
  step.Prepare();
  TFormularComboBox* court = step.Combo("AmtsgerichtPLZOrt");
  // With two rows sharing "13357 Berlin", the stored value selects row 1, the lower one, which
  // displays "Ausland".
  EXPECT_EQ(court->currentIndex(), 1);
  EXPECT_EQ(court->DisplayTextAt(1), QStringLiteral("Ausland"));
  // Closing the list without a choice applies the rule again: the same name.
  ApplyDerivedFields(step.Editors(), *lists[6].FieldByName(QStringLiteral("AmtsgerichtPLZOrt")));
  EXPECT_EQ(step.Edit("AmtsgerichtName")->text(), QStringLiteral("Wedding"));
}

// ---------------------------------------------------------------------------------------------

TEST(ReferenceEditors, ListsFollowTheSourceStepAndStayPaired) {
  TFieldLists lists = SevenSteps();
  // The surname is set in step 0 before step 3 is shown, so the reference list built during
  // Prepare reads it.
  lists[0].FieldByName(QStringLiteral("AntragstellerNachnameSp1"))->SetValue(QStringLiteral("Berg"));
  TShownStep step(lists, 3);
  step.Prepare();
  TFormularComboBox* ref = step.Combo("AntragstellerVertreter1RefNr");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->DropDownFixedWidth(), 0);
  // One code per applicant column, 1 to 3, after an empty entry.
  EXPECT_EQ(ref->CodeItems(), (QStringList{QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  // Entries join first and last name with a blank, so a missing last name leaves a trailing blank,
  // as in "Eva ".
  EXPECT_EQ(ref->DisplayItems(),
            (QStringList{QString(), QStringLiteral("Antragsteller aus Spalte 1: Anna Berg"),
                         QStringLiteral("Antragsteller aus Spalte 2: Eva "),
                         QStringLiteral("Antragsteller aus Spalte 3: Kalno \"Druck\" GmbH ")}));
  EXPECT_EQ(ref->currentText(), QStringLiteral("3"));
  // A changed name shows when the list is opened again.
  lists[0].FieldByName(QStringLiteral("AntragstellerVornameSp1"))->SetValue(QString());
  lists[0].FieldByName(QStringLiteral("AntragstellerNachnameSp1"))->SetValue(QString());
  // Rebuilds the list as an opening would; the cleared names now show " - leer -" and the
  // selection "3" is kept.
  BuildReferenceLists(step.Editors(), *lists[3].FieldByName(QStringLiteral("AntragstellerVertreter1RefNr")), lists);
  EXPECT_EQ(ref->DisplayTextAt(1), QStringLiteral("Antragsteller aus Spalte 1:  - leer -"));
  EXPECT_EQ(ref->currentText(), QStringLiteral("3"));
  // The claim lines for the credit reference.
  EXPECT_EQ(step.Combo("Kreditgeber1RefNr")->DisplayTextAt(1), QStringLiteral("Anspruch aus ZeilenNr 32: 95 Beitrag"));
}

// A reference list is rebuilt each time it opens; it selects what the field holds now. Opened again
// after a choice and left without one, with Escape or a click outside, it still shows that choice.
TEST(ReferenceEditors, ReopenedListShowsTheChoiceMadeSinceTheStepWasShown) {
  // Field is the reference combo, Row the row picked and Code the value that row stores.
  struct TCase {
    const char* Field;
    int Row;
    const char* Code;
  };
  for (const TCase& c : {TCase{"AntragstellerVertreter1RefNr", 1, "1"}, TCase{"Kreditgeber1RefNr", 2, "33"}}) {
    for (const bool escape : {true, false}) {
      SCOPED_TRACE(std::string(c.Field) + (escape ? ", Escape" : ", click outside"));
      TFieldLists lists = SevenSteps();
      TShownStep step(lists, 3);
      step.Prepare();
      TFormularComboBox* ref = step.Combo(c.Field);
      ASSERT_NE(ref, nullptr);
      const TFormField* field = lists[3].FieldByName(QString::fromUtf8(c.Field));
      Pick(ref, c.Row);
      ASSERT_EQ(field->Value(), QLatin1String(c.Code));
      // Reopening rebuilds the list; the check is that the rebuilt view still points at the row
      // just picked.
      ref->showPopup();
      QApplication::processEvents();
      EXPECT_EQ(ref->view()->currentIndex().row(), c.Row);
      if (escape)
        QTest::keyClick(ref->view(), Qt::Key_Escape);
      else {
        // The open list takes every click; one outside it closes it, as over the window below.
        QWidget* popup = ref->view()->window();
        // Near the bottom-right corner of the 600 by 400 scroll box; the assert makes sure the
        // point really lies outside the popup.
        const QPoint outside = step.Window()->mapToGlobal(QPoint(590, 390));
        ASSERT_FALSE(popup->geometry().contains(outside));
        // The click is sent to the popup at the mapped outside position, because the open popup
        // receives all mouse clicks.
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->mapFromGlobal(outside));
      }
      QApplication::processEvents();
      // Both ways of leaving close the list without changing the combo text or the field value.
      EXPECT_FALSE(ref->view()->isVisible());
      EXPECT_EQ(ref->currentText(), QLatin1String(c.Code));
      EXPECT_EQ(field->Value(), QLatin1String(c.Code));
    }
  }
}

TEST(ReferenceEditors, ShortDefinitionGivesEmptyEntries) {
  // A single step with no applicant, opponent or claim fields, so every reference row has no
  // source.
  TFieldLists lists = MakeLists({{{"AntragsGegnerGesetzlicherVertreter1RefNr", K::Combobox, QString()},
                                  {"Kreditgeber2RefNr", K::Combobox, QString()},
                                  {"AmtsgerichtPLZOrt", K::Combobox, QString()}}});
  TShownStep step(lists, 0);
  step.Prepare();
  EXPECT_EQ(step.Combo("AntragsGegnerGesetzlicherVertreter1RefNr")->DisplayTextAt(2),
            QStringLiteral("Antragsgegner aus Spalte 2:  - leer -"));
  // The credit reference still gets its six entries although no claim line exists.
  EXPECT_EQ(step.Combo("Kreditgeber2RefNr")->DisplayItems().size(), 6);
  // The court rule without a name editor on the step does nothing.
  Pick(step.Combo("AmtsgerichtPLZOrt"), 2);
  // The code is stored even though no name editor exists to derive into.
  EXPECT_EQ(lists[0].ValueByName(QStringLiteral("AmtsgerichtPLZOrt")), QStringLiteral("70154 Stuttgart"));
}

// ---------------------------------------------------------------------------------------------

const char* const kColumn2[] = {"AntragstellerGeschlechtSp2", "AntragstellerVornameSp2", "AntragstellerNachnameSp2",
                                "AntragstellerStrasseHNrSp2", "AntragstellerPLZSp2",     "AntragstellerOrtSp2",
                                "AntragstellerKzSp2"};

// The ASSERT returns from this helper on a missing editor; enabled editors must be white
// (0xFFFFFF) and disabled ones grey (0xC0C0C0), compared as BGR values.
void ExpectColumn2(const TShownStep& step, bool enabled) {
  for (const char* name : kColumn2) {
    QWidget* w = step.Editor(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(w->isEnabled(), enabled) << name;
    EXPECT_EQ(ColorToBGR(EditorColor(w)), enabled ? 0x00FFFFFFu : 0x00C0C0C0u) << name;
  }
}

TEST(SecondColumns, FollowTheColumnOneSurname) {
  TFieldLists lists = SevenSteps();
  TShownStep step(lists, 0);
  step.Prepare();
  // The column-1 surname starts empty, so every column-2 editor starts disabled.
  ExpectColumn2(step, false);
  QLineEdit* surname = step.Edit("AntragstellerNachnameSp1");
  surname->setFocus();
  // Each key goes through OnFieldChange, so the column follows the surname key by key.
  QTest::keyClick(surname, Qt::Key_B);
  ExpectColumn2(step, true);
  QTest::keyClick(surname, Qt::Key_Backspace);
  ExpectColumn2(step, false);
  // Values of the disabled column stay.
  EXPECT_EQ(step.Edit("AntragstellerVornameSp2")->text(), QStringLiteral("Eva"));
  EXPECT_EQ(lists[0].ValueByName(QStringLiteral("AntragstellerVornameSp2")), QStringLiteral("Eva"));
  // A blank is an entry.
  QTest::keyClick(surname, Qt::Key_Space);
  ExpectColumn2(step, true);
}

TEST(SecondColumns, CheckBoxesAndButtonsKeepTheirColour) {
  // No Prepare here; SetEditorEnabled is called directly on the shown editors.
  TFieldLists lists = MakeLists({{{"C", K::Checkbox, QString()}, {"E", K::Edit, QString()}}});
  TShownStep step(lists, 0);
  QWidget* c = step.Editor("C");
  const QColor before = c->palette().color(QPalette::Active, QPalette::Window);
  // Disables the checkbox but leaves its Window colour as it was.
  SetEditorEnabled(step.Editors(), QStringLiteral("C"), K::Checkbox, false);
  EXPECT_FALSE(c->isEnabled());
  EXPECT_EQ(c->palette().color(QPalette::Active, QPalette::Window), before);
  // The kind named by the caller decides, not the field's.
  const QColor editBefore = step.Editor("E")->palette().color(QPalette::Active, QPalette::Base);
  // Passing K::Button for an edit keeps the edit's Base colour, though it is still disabled.
  SetEditorEnabled(step.Editors(), QStringLiteral("E"), K::Button, false);
  EXPECT_FALSE(step.Editor("E")->isEnabled());
  EXPECT_EQ(step.Editor("E")->palette().color(QPalette::Active, QPalette::Base), editBefore);
  SetEditorEnabled(step.Editors(), QStringLiteral("Fehlt"), K::Edit, false);  // no such editor: nothing
}

// ---------------------------------------------------------------------------------------------

struct TBankTyping {
  // Field is the box typed into, Typed the input, Paste chooses one insert over key clicks, Kept
  // the text expected to stay and FocusAfter the editor expected to hold focus.
  const char* Field;
  const char* Typed;
  bool Paste;
  const char* Kept;
  const char* FocusAfter;
};

class BankChain : public ::testing::TestWithParam<TBankTyping> {};

TEST_P(BankChain, FullBoxMovesTheFocus) {
  const TBankTyping& r = GetParam();
  TFieldLists lists = SevenSteps();
  TShownStep step(lists, 3);
  step.Prepare();
  QLineEdit* box = step.Edit(r.Field);
  box->setFocus();
  if (r.Paste)
    box->insert(QString::fromUtf8(r.Typed));
  else
    QTest::keyClicks(box, QString::fromUtf8(r.Typed));
  EXPECT_EQ(box->text(), QString::fromUtf8(r.Kept));
  EXPECT_EQ(lists[3].ValueByName(QString::fromUtf8(r.Field)), QString::fromUtf8(r.Kept));
  EXPECT_EQ(QApplication::focusWidget(), step.Editor(r.FocusAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BankChain,
    ::testing::Values(
        TBankTyping{"ProzessbevollmaechtigterIBAN", "DE1", false, "DE1", "ProzessbevollmaechtigterIBAN"},
        TBankTyping{"ProzessbevollmaechtigterIBAN", "DE12", false, "DE12", "ProzessbevollmaechtigterBLZ"},
        TBankTyping{"ProzessbevollmaechtigterIBAN", "DE1250010517", true, "DE12", "ProzessbevollmaechtigterBLZ"},
        TBankTyping{"ProzessbevollmaechtigterBLZ", "50010517", false, "50010517", "ProzessbevollmaechtigterKontoNr"},
        TBankTyping{"ProzessbevollmaechtigterKontoNr", "01234567890", true, "0123456789",
                    "ProzessbevollmaechtigterKontoNrExt"},
        TBankTyping{"ProzessbevollmaechtigterKontoNrExt", "012345678901", false, "012345678901",
                    "ProzessbevollmaechtigterBIC"},
        TBankTyping{"ProzessbevollmaechtigterBIC", "INGDDEFFXXXY", true, "INGDDEFFXXX", "Kreditgeber1RefNr"}));

TEST(BankChain, TypingOnRunsThroughTheWholeChain) {
  TFieldLists lists = SevenSteps();
  TShownStep step(lists, 3);
  step.Prepare();
  step.Edit("ProzessbevollmaechtigterIBAN")->setFocus();
  // Each full box hands the focus on, so the keys land in the next box.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DE12"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50010517"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0123456789"));
  EXPECT_EQ(lists[3].ValueByName(QStringLiteral("ProzessbevollmaechtigterBLZ")), QStringLiteral("50010517"));
  EXPECT_EQ(lists[3].ValueByName(QStringLiteral("ProzessbevollmaechtigterKontoNr")), QStringLiteral("0123456789"));
  EXPECT_EQ(QApplication::focusWidget(), step.Editor("ProzessbevollmaechtigterKontoNrExt"));
}

// ---------------------------------------------------------------------------------------------

TEST(ValidateDateField, WritesBackIntoEditorAndField) {
  // Dialog messages are recorded in dialogs.Messages, which the checks below read.
  TScriptedDialogs dialogs;
  TFieldLists lists = SevenSteps();
  TShownStep step(lists, 2);
  step.Prepare();
  TFormField* von = lists[2].FieldByName(QStringLiteral("HauptAnspruchDatumVon1"));
  TFormField* bis = lists[2].FieldByName(QStringLiteral("HauptAnspruchDatumBis1"));
  // "1.3.2007" is written back padded, with a two-digit year: "01.03.07", in both editor and
  // field.
  step.Edit("HauptAnspruchDatumVon1")->setText(QStringLiteral("1.3.2007"));
  EXPECT_TRUE(ValidateDateField(step.Editors(), *von, lists));
  EXPECT_EQ(step.Edit("HauptAnspruchDatumVon1")->text(), QStringLiteral("01.03.07"));
  EXPECT_EQ(von->Value(), QStringLiteral("01.03.07"));

  TFormularComboBox* bisBox = step.Combo("HauptAnspruchDatumBis1");
  // The lower-case word is accepted and written back as the list entry "Rest".
  bisBox->setEditText(QStringLiteral("rest"));
  EXPECT_TRUE(ValidateDateField(step.Editors(), *bis, lists));
  EXPECT_EQ(bisBox->currentText(), QStringLiteral("Rest"));
  EXPECT_EQ(bis->Value(), QStringLiteral("Rest"));
  EXPECT_TRUE(dialogs.Messages.empty());

  bisBox->setEditText(QStringLiteral("REST"));
  // All capitals is rejected with the until-date message, and the typed text is left in the box.
  EXPECT_FALSE(ValidateDateField(step.Editors(), *bis, lists));
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, DateMessageUntil());
  EXPECT_EQ(bisBox->currentText(), QStringLiteral("REST"));
}

TEST(ValidateDateField, UntouchedDateEditCountsAsEmpty) {
  TScriptedDialogs dialogs;
  TFieldLists lists = MakeLists({{{"HauptAnspruchDatumVon1", K::DateEdit, QString()}}});
  TShownStep step(lists, 0);
  // No Prepare and no typing: the empty date editor validates without any message.
  EXPECT_TRUE(ValidateDateField(step.Editors(), *lists[0].Fields(0), lists));
  EXPECT_TRUE(dialogs.Messages.empty());
}

}  // namespace
