// What a screen reader user hears, read through Qt's accessibility interfaces: every editor of
// the shipped form is named as the printed form names its box, described by its context hint,
// and reached with Tab in the field order; the step buttons, the information line and the
// context help are readable too.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "ShippedForm.h"
#include "TestSupport.h"
#include "app/Wizardframe.h"
#include "definition/WizardSteps.h"
#include "editor/uFormEditors.h"
#include "editor/uFormularEditorControls.h"
#include "editor/uFormularManager.h"
#include "fields/uFormFields.h"
#include "help/uHelpPanels.h"
#include "rules/uValueRules.h"
#include "storage/uProgramPaths.h"

namespace {

QString Spoken(QObject* object, QAccessible::Text what) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  return iface ? iface->text(what) : QStringLiteral("<keine Schnittstelle>");
}

using Accessibility = TShippedFormWindowTest;

}  // namespace

TEST_F(Accessibility, EveryEditorIsNamedByItsLineAndCaption) {
  int editors = 0, withoutLine = 0;
  for (int step = 0; step < frame->StepCount(); ++step) {
    Show(step);
    TFormEditorList& list = frame->FormularManager().Editors();
    ASSERT_GT(list.Count(), 0) << "Schritt " << step + 1;
    for (int i = 0; i < list.Count(); ++i) {
      QWidget* editor = list.Items(i);
      const TFormField* field = EditorField(editor);
      ASSERT_NE(field, nullptr);
      const QString name = Spoken(editor, QAccessible::Name);
      const std::string where = field->Name().toStdString();
      ++editors;
      EXPECT_FALSE(name.isEmpty()) << where;
      EXPECT_FALSE(field->Caption().isEmpty()) << where << ": the form prints no caption for it";
      EXPECT_TRUE(name.contains(field->Caption())) << where << ": " << name.toStdString();
      if (field->FormLine() > 0) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("Zeile %1, ").arg(field->FormLine()))) << where << ": " << name.toStdString();
      } else {
        ++withoutLine;
        EXPECT_EQ(name, field->Caption()) << where;
      }
    }
  }
  EXPECT_GT(editors, 140);
  // Only the signature's place and date and the court lie outside the numbered lines.
  EXPECT_EQ(withoutLine, 3);
}

TEST_F(Accessibility, NamesFollowTheDefinition) {
  // Boxes that share line and caption are told apart by the column, representative or lender
  // their place on the form belongs to; the others keep line and caption alone.
  struct TCase {
    int step;
    const char* field;
    const char* name;
  };
  for (const TCase& c : {TCase{0, "AntragstellerNachnameSp1", "Zeile 4, Spalte 1, Nachname"},
                         TCase{0, "AntragstellerVornameSp2", "Zeile 3, Spalte 2, Vorname"},
                         TCase{0, "AntragstellerGeschlechtSp1", "Zeile 2, Spalte 1, Anrede"},
                         TCase{0, "AntragstellerFirmaBezeichnung1Sp3", nullptr},
                         TCase{0, "AntragstellerVertreter2Vorname", "Zeile 13, Vertreter 2, Vorname"},
                         TCase{1, "AntragsGegnerGesetzlicherVertreter1Ort", "Zeile 31, Vertreter 1, Ort"},
                         TCase{4, "Kreditgeber2Vertragsdatum", "Zeile 50, Kreditgeber 2, Vertrag vom"},
                         TCase{4, "Kreditgeber3Jahreszins", "Zeile 50, Kreditgeber 3, eff. Jahreszins %"},
                         TCase{5, "GegenleistungNichtAbhaengt", "Zeile 52, Der Anspruch hängt nicht von einer Gegenleistung ab"}}) {
    Show(c.step);
    QWidget* box = frame->FormularManager().Editors().EditorByName(QString::fromLatin1(c.field));
    ASSERT_NE(box, nullptr) << c.field;
    const TFormField* field = EditorField(box);
    // A box of its own on its line keeps the plain label.
    const QString expected = c.name ? QString::fromUtf8(c.name) : field->SpokenLabel();
    EXPECT_EQ(Spoken(box, QAccessible::Name), expected) << c.field;
  }
}

TEST_F(Accessibility, DescriptionIsTheContextHint) {
  Show(5);
  TFormEditorList& list = frame->FormularManager().Editors();
  QWidget* signature = list.EditorByName(QStringLiteral("GegenleistungUnterschrift"));
  QWidget* reference = list.EditorByName(QStringLiteral("AntragstellerGeschaeftszeichen"));
  ASSERT_NE(signature, nullptr);
  ASSERT_NE(reference, nullptr);
  // Before the field was ever entered: the reader already hears the reminder.
  EXPECT_TRUE(Spoken(signature, QAccessible::Description)
                  .endsWith(QStringLiteral("\r\n\r\nVergessen Sie nicht das Formular vor dem Absenden zu unterschreiben.")));
  // Every other box is described by its hint: what goes in, in which form.
  EXPECT_EQ(Spoken(reference, QAccessible::Description), EditorField(reference)->Hint());
  EXPECT_FALSE(EditorField(reference)->Hint().isEmpty());

  // A catalogue number's hint follows the chosen number.
  Show(2);
  auto* combo = qobject_cast<TFormularComboBox*>(frame->FormularManager().Editors().EditorByName(
      QStringLiteral("HauptAnspruchKatalogNr1")));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(Spoken(combo, QAccessible::Description), EditorField(combo)->Hint());
  const int row = combo->CodeItems().indexOf(QStringLiteral("19"));
  ASSERT_GE(row, 0);
  combo->setFocus();
  combo->setCurrentIndex(row);
  emit combo->activated(row);
  QApplication::processEvents();
  const QString described = Spoken(combo, QAccessible::Description);
  EXPECT_TRUE(described.startsWith(EditorField(combo)->Hint() + QStringLiteral("\r\n\r\nAusfüllhilfe zu Katalog Nr. 19:")))
      << described.toStdString();
  EXPECT_EQ(described, GetContextHelpText(*EditorField(combo)));
  // The context help panel says the same and is readable itself.
  EXPECT_EQ(Spoken(frame->laContextHelp, QAccessible::Name), frame->laContextHelp->text());
  EXPECT_FALSE(Spoken(frame->laContextHelp, QAccessible::Description).isEmpty());
}

TEST_F(Accessibility, StepButtonsInformationLineAndFocusOrder) {
  ASSERT_EQ(int(frame->NavButtons().size()), frame->StepCount());
  for (int i = 0; i < frame->StepCount(); ++i) {
    const QString name = Spoken(frame->NavButtons()[std::size_t(i)], QAccessible::Name);
    EXPECT_EQ(name, WizardDefinition()->NavigationText(i).trimmed());
    EXPECT_TRUE(name.startsWith(QStringLiteral("Schritt %1").arg(i + 1))) << name.toStdString();
  }
  for (int step = 0; step < frame->StepCount(); ++step) {
    Show(step);
    // The information line reads as shown.
    const QString info = Spoken(frame->InfoText, QAccessible::Name);
    EXPECT_FALSE(info.isEmpty());
    EXPECT_EQ(info, frame->InfoText->text());
    // Tab walks the editors in the field order.
    TFormEditorList& list = frame->FormularManager().Editors();
    QList<QWidget*> chain;
    QWidget* first = list.Items(0);
    QWidget* w = first;
    do {
      for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i) == w && !chain.contains(w)) chain << w;
      w = w->nextInFocusChain();
    } while (w && w != first);
    ASSERT_EQ(chain.size(), list.Count()) << "Schritt " << step + 1;
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(chain.at(i), list.Items(i)) << "Schritt " << step + 1 << ", Feld " << i;
  }
}

TEST_F(Accessibility, TextAtTheEndOfABoxIsItsLastWordAndLine) {
  // A screen reader asks for the word, sentence and line at the caret, which stands at the end of
  // a box that gets the focus: the answer is the whole last word or line, and it comes back.
  Show(0);
  auto* street = qobject_cast<QLineEdit*>(frame->FormularManager().Editors().EditorByName(
      QStringLiteral("AntragstellerStrasseHNrSp1")));
  ASSERT_NE(street, nullptr);
  street->setText(QStringLiteral("Lindenstraße 12"));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(street);
  ASSERT_NE(iface, nullptr);
  QAccessibleTextInterface* text = iface->textInterface();
  ASSERT_NE(text, nullptr);
  const int end = int(street->text().size());
  struct TCase {
    QAccessible::TextBoundaryType type;
    const char* expected;
  };
  for (const TCase& c : {TCase{QAccessible::WordBoundary, "12"}, TCase{QAccessible::SentenceBoundary, "Lindenstraße 12"},
                         TCase{QAccessible::LineBoundary, "Lindenstraße 12"}}) {
    int start = -1, stop = -1;
    EXPECT_EQ(text->textAtOffset(end, c.type, &start, &stop), QString::fromUtf8(c.expected)) << int(c.type);
    EXPECT_EQ(stop, end) << int(c.type);
  }
  int start = -1, stop = -1;
  EXPECT_TRUE(text->textAtOffset(end, QAccessible::CharBoundary, &start, &stop).isEmpty());
}
