// What a blind user hears, read as Orca reads it: through AT-SPI on a bus of the test's own
// (atspi-session.sh starts an X server, a session bus and the accessibility bus), with the sample
// application loaded. The names, values and list items of every step's boxes; one focus report
// per move, for the box that has the focus; a step change heard by its title; the review window,
// the help, the step buttons and the print-position dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <sstream>

#include "ShippedForm.h"
#include "TestSupport.h"
#include "app/Wizardframe.h"
#include "app/uReviewCommands.h"
#include "app/uReviewWindow.h"
#include "atspi/AtSpiProbe.h"
#include "definition/WizardSteps.h"
#include "editor/uFormEditors.h"
#include "editor/uFormularEditorControls.h"
#include "editor/uFormularManager.h"
#include "fields/uFormFields.h"
#include "help/uHelpPanels.h"
#include "help/uHtmlView.h"
#include "print/FMahnungGrundeinstellungen.h"
#include "print/uUpDown.h"
#include "storage/uQVRegistry.h"

using atspi::TListener;

namespace {

class AtSpi : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString why = atspi::NotRunnableReason();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    UseShippedForm();
    frame = std::make_unique<TMainFrame>(
        QStringList{QStringLiteral("mahnbescheid"), BuildRuntimeFolder() + QStringLiteral("examples/Beispiel.kln")});
    frame->showNormal();
    frame->resize(1280, 960);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  }
  void TearDown() override {
    frame.reset();
    ReleaseWizardDefinition();
    SetProgramFolderForTesting(QString());
  }
  void Show(int step) {
    frame->OnNavButtonClick(step);
    QApplication::processEvents();
  }
  TFormEditorList& Editors() { return frame->FormularManager().Editors(); }
  QWidget* Editor(const char* name) { return Editors().EditorByName(QString::fromLatin1(name)); }
  QString StepTitle(int step) const {
    return WizardDefinition()->InfoText(step).section(QStringLiteral("||"), 0, 0).trimmed();
  }

  QJsonObject MainFrame(const QJsonObject& tree) {
    return atspi::Find(tree, [](const QJsonObject& n) {
      return atspi::Role(n) == QLatin1String("frame") && atspi::Name(n).startsWith(QLatin1String("KALNO"));
    });
  }
  // The boxes of the shown step, in tree order: everything a user fills in below the form area.
  QList<QJsonObject> Boxes(const QJsonObject& tree, const QString& title) {
    const QJsonObject area = atspi::Find(MainFrame(tree), [&](const QJsonObject& n) {
      return atspi::Role(n) == QLatin1String("form") && atspi::Name(n) == title;
    });
    EXPECT_FALSE(area.isEmpty()) << "no form named after \"" << title.toStdString() << "\"";
    static const QStringList kinds = {QStringLiteral("text"), QStringLiteral("combo box"), QStringLiteral("check box"),
                                      QStringLiteral("push button"), QStringLiteral("password text")};
    QList<QJsonObject> boxes;
    atspi::Collect(
        area, [&](const QJsonObject& n) { return kinds.contains(atspi::Role(n)); }, boxes,
        [](const QJsonObject& n) { return atspi::Role(n) != QLatin1String("combo box"); });
    return boxes;
  }

  // A step change is heard with the first box it focuses: the box lies in a form named after the
  // step, and that form is another object than the one the focus came from, so a screen reader
  // says its name first (once: the next Tab stays in the same form).
  void ExpectStepAnnounced(const TListener::TEvent& focus, int step, QString& lastForm) {
    EXPECT_EQ(focus.Form, StepTitle(step));
    EXPECT_FALSE(focus.FormPath.isEmpty());
    EXPECT_NE(focus.FormPath, lastForm) << "the same form as before: not heard as a new step";
    lastForm = focus.FormPath;
  }

  std::unique_ptr<TMainFrame> frame;
};

TEST_F(AtSpi, EveryStepNamesItsBoxesKeepsNamesWithValuesAndReadsListsAsShown) {
  int combos = 0, comboItems = 0, combosWithValue = 0;
  for (int step = 0; step < frame->StepCount(); ++step) {
    Show(step);
    const QJsonObject tree = atspi::Tree();
    const QList<QJsonObject> boxes = Boxes(tree, StepTitle(step));
    TFormEditorList& editors = Editors();
    ASSERT_EQ(boxes.size(), editors.Count()) << "Schritt " << step + 1;
    QSet<QString> names;
    for (int i = 0; i < editors.Count(); ++i) {
      QWidget* editor = editors.Items(i);
      const TFormField* field = EditorField(editor);
      const QJsonObject& box = boxes.at(i);
      const QString name = atspi::Name(box);
      const std::string where = "Schritt " + std::to_string(step + 1) + ", " + field->Name().toStdString() + ": \"" +
                                name.toStdString() + "\"";
      // Named by its line (or its caption outside the numbered lines), once on its step.
      if (field->FormLine() > 0)
        EXPECT_TRUE(name.startsWith(QStringLiteral("Zeile %1, ").arg(field->FormLine()))) << where;
      else
        EXPECT_EQ(name, field->Caption()) << where;
      EXPECT_TRUE(name.endsWith(field->Caption())) << where;
      EXPECT_FALSE(names.contains(name)) << where << " twice";
      names.insert(name);

      auto* combo = qobject_cast<TFormularComboBox*>(editor);
      if (!combo) continue;
      ++combos;
      // The box keeps its name whatever it holds; what it shows is its value.
      EXPECT_EQ(atspi::Role(box), QStringLiteral("combo box")) << where;
      EXPECT_EQ(atspi::Text(box), combo->currentText()) << where;
      if (!combo->currentText().isEmpty()) {
        ++combosWithValue;
        EXPECT_NE(name, combo->currentText()) << where;
      }
      // Every item reads as the open list shows it.
      const QJsonObject list = atspi::Find(box, [](const QJsonObject& n) { return atspi::Role(n) == QLatin1String("list"); });
      QStringList heard;
      for (const QJsonValue& item : atspi::Children(list)) heard << atspi::Name(item.toObject());
      QStringList shown;
      for (int row = 0; row < combo->count(); ++row) shown << combo->DisplayTextAt(row);
      EXPECT_EQ(heard, shown) << where;
      comboItems += int(heard.size());
    }
  }
  // The sample fills the salutations, the court, the catalogue numbers and the references.
  EXPECT_GT(combos, 20);
  EXPECT_GT(combosWithValue, 5);
  EXPECT_GT(comboItems, 100);
}

TEST_F(AtSpi, TabAndStepButtonsReportOneFocusForTheRightBoxAndAStepChangeIsAnnounced) {
  Show(0);
  QWidget* first = Editors().Items(0);
  ASSERT_TRUE(first->hasFocus());
  TListener listener;
  ASSERT_TRUE(listener.Ready());

  // Tab through the first five boxes of step 1: each move is one report, for the next box, all in
  // the one form of the step.
  QWidget* at = first;
  QString form;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QList<TListener::TEvent> focus = TListener::Of(listener.SyncUntilOne(QStringLiteral("focus")), QStringLiteral("focus"));
    at = QApplication::focusWidget();
    ASSERT_EQ(at, Editors().Items(i + 1)) << "Tab " << i + 1;
    ASSERT_EQ(focus.size(), 1) << "Tab " << i + 1 << atspi::Describe(focus);
    EXPECT_EQ(focus.first().Name, at->accessibleName()) << "Tab " << i + 1;
    EXPECT_EQ(focus.first().Form, StepTitle(0));
    if (i > 0) {
      EXPECT_EQ(focus.first().FormPath, form);
    }
    form = focus.first().FormPath;
  }

  // A step button, from the keyboard: the step's title is announced, then one report for the
  // step's first box.
  QWidget* button = frame->NavButtons()[3];
  button->setFocus(Qt::TabFocusReason);
  listener.Sync();
  QTest::keyClick(button, Qt::Key_Space);
  QList<TListener::TEvent> events = listener.SyncUntilOne(QStringLiteral("focus"));
  QList<TListener::TEvent> focus = TListener::Of(events, QStringLiteral("focus"));
  ASSERT_EQ(frame->CurrentStep(), 3);
  ASSERT_EQ(focus.size(), 1) << atspi::Describe(events);
  EXPECT_EQ(focus.first().Name, QApplication::focusWidget()->accessibleName());
  EXPECT_EQ(QApplication::focusWidget(), Editors().Items(0));
  ExpectStepAnnounced(focus.first(), 3, form);

  // A step button clicked while a box has the focus: the old page's boxes go with the focus in
  // one of them, and still only the new page's first box is reported.
  ASSERT_TRUE(Editors().Items(0)->hasFocus());
  listener.Sync();
  QTest::mouseClick(frame->NavButtons()[1], Qt::LeftButton);
  events = listener.SyncUntilOne(QStringLiteral("focus"));
  focus = TListener::Of(events, QStringLiteral("focus"));
  ASSERT_EQ(frame->CurrentStep(), 1);
  ASSERT_EQ(focus.size(), 1) << atspi::Describe(events);
  EXPECT_EQ(focus.first().Name, Editors().Items(0)->accessibleName());
  ExpectStepAnnounced(focus.first(), 1, form);
  Show(3);

  // "Weiter >>" the same way.
  frame->ButtonForward->setFocus(Qt::TabFocusReason);
  listener.Sync();
  QTest::keyClick(frame->ButtonForward, Qt::Key_Space);
  events = listener.SyncUntilOne(QStringLiteral("focus"));
  focus = TListener::Of(events, QStringLiteral("focus"));
  ASSERT_EQ(frame->CurrentStep(), 4);
  ASSERT_EQ(focus.size(), 1) << atspi::Describe(events);
  EXPECT_EQ(focus.first().Name, Editors().Items(0)->accessibleName());
  ExpectStepAnnounced(focus.first(), 4, form);
}

TEST_F(AtSpi, TypingWithTheReviewOpenReportsNoFocusOutsideTheMainWindow) {
  Show(2);
  frame->smPruefen->trigger();
  QApplication::processEvents();
  TReviewWindow* review = frame->ReviewCommands().Window();
  ASSERT_NE(review, nullptr);
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  auto* amount = qobject_cast<QLineEdit*>(Editor("HauptAnspruchBetrag1"));
  ASSERT_NE(amount, nullptr);
  amount->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  TListener listener;
  ASSERT_TRUE(listener.Ready());

  // Each keystroke makes a new finding or takes one away: the list follows, the focus stays.
  amount->selectAll();
  const int before = review->List->topLevelItemCount();
  QTest::keyClicks(amount, QStringLiteral("12a"));
  QTest::keyClick(amount, Qt::Key_Backspace);
  QTest::keyClick(amount, Qt::Key_Backspace);
  QTest::keyClicks(amount, QStringLiteral("x,5"));
  const QList<TListener::TEvent> events = listener.Sync();
  EXPECT_NE(review->List->topLevelItemCount(), before) << "the typing changed no finding";
  EXPECT_TRUE(TListener::Of(events, QStringLiteral("focus")).isEmpty()) << atspi::Describe(events);
  EXPECT_EQ(QApplication::focusWidget(), amount);
}

TEST_F(AtSpi, AfterTheDateWarningOneFocusReportForTheDateBox) {
  Show(2);
  auto* date = qobject_cast<QLineEdit*>(Editor("HauptAnspruchDatumVon1"));
  ASSERT_NE(date, nullptr);
  date->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  TListener listener;
  ASSERT_TRUE(listener.Ready());
  for (int attempt = 0; attempt < 6; ++attempt) {
    date->setFocus(Qt::TabFocusReason);
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    QTest::keyClicks(date, QStringLiteral("31.02.26"));
    listener.Sync();
    // The warning is the program's own message box; Return closes it as the user does.
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        answered = true;
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    poll.start(20);
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_TRUE(atspi::RunUntil([&] { return answered && !QApplication::activeModalWidget(); }));
    poll.stop();
    // The box is gone: the main window becomes active again, as a window manager makes it (the
    // test's X server runs none).
    if (QApplication::activeWindow() != frame.get()) frame->activateWindow();
    ASSERT_TRUE(atspi::RunUntil([&] { return QApplication::activeWindow() == frame.get(); }, 10000));
    const QList<TListener::TEvent> events = listener.SyncUntil([](const QList<TListener::TEvent>& got) {
      for (const TListener::TEvent& e : TListener::Of(got, QStringLiteral("focus")))
        if (e.Window.startsWith(QLatin1String("KALNO"))) return true;
      return false;
    });
    QList<TListener::TEvent> inMain;
    for (const TListener::TEvent& e : TListener::Of(events, QStringLiteral("focus")))
      if (e.Window.startsWith(QLatin1String("KALNO"))) inMain << e;
    ASSERT_EQ(QApplication::focusWidget(), date) << "attempt " << attempt + 1;
    // Leaving the message box: the date box, once; never the box Tab was heading for.
    ASSERT_EQ(inMain.size(), 1) << "attempt " << attempt + 1 << atspi::Describe(events);
    EXPECT_EQ(inMain.first().Name, date->accessibleName()) << "attempt " << attempt + 1;
  }
}

TEST_F(AtSpi, StepHelpButtonsAndStepButtonsAreNamedReachableAndPressable) {
  Show(1);
  const QJsonObject main = MainFrame(atspi::Tree());
  ASSERT_FALSE(main.isEmpty());
  // No stop without a name.
  QList<QJsonObject> unnamed;
  atspi::Collect(main, [](const QJsonObject& n) {
    return atspi::Has(n, "focusable") && atspi::Has(n, "showing") && atspi::Name(n).isEmpty() &&
           atspi::Role(n) != QLatin1String("list item") && atspi::Role(n) != QLatin1String("list") &&
           atspi::Role(n) != QLatin1String("menu item");
  }, unnamed);
  for (const QJsonObject& n : unnamed)
    ADD_FAILURE() << "unnamed stop: " << atspi::Role(n).toStdString() << " " << atspi::Text(n).left(60).toStdString();

  // The step help: named, a text of many lines read by the reader's own commands, table cells
  // on lines of their own.
  const QJsonObject help = atspi::Find(main, [](const QJsonObject& n) { return atspi::Name(n) == QLatin1String("Hilfe zu Schritt 2"); });
  ASSERT_FALSE(help.isEmpty());
  EXPECT_EQ(atspi::Role(help), QStringLiteral("text"));
  const QString text = atspi::Text(help);
  EXPECT_GT(text.count(QLatin1Char('\n')), 5);
  EXPECT_FALSE(text.contains(QChar(0xFDD0)) || text.contains(QChar(0xFDD1)) || text.contains(QChar(0x2029)));

  // Buttons drawn by the program: named, pressable, no Tab stops.
  for (const char* name : {"Hilfe zu diesem Schritt", "Hilfe schließen"}) {
    const QJsonObject b = atspi::Find(main, [&](const QJsonObject& n) { return atspi::Name(n) == QString::fromUtf8(name); });
    ASSERT_FALSE(b.isEmpty()) << name;
    EXPECT_EQ(atspi::Role(b), QStringLiteral("push button")) << name;
    EXPECT_TRUE(b.value(QStringLiteral("actions")).toArray().contains(QStringLiteral("Press"))) << name;
    EXPECT_FALSE(atspi::Has(b, "focusable")) << name;
  }

  // Step buttons: page tabs named by their hint, reachable, the shown step's selected.
  QList<QJsonObject> tabs;
  atspi::Collect(main, [](const QJsonObject& n) { return atspi::Role(n) == QLatin1String("page tab"); }, tabs);
  ASSERT_EQ(tabs.size(), frame->StepCount());
  for (int i = 0; i < tabs.size(); ++i) {
    EXPECT_EQ(atspi::Name(tabs[i]), WizardDefinition()->NavigationText(i).trimmed());
    EXPECT_TRUE(atspi::Has(tabs[i], "focusable"));
    EXPECT_EQ(atspi::Has(tabs[i], "selected"), i == 1);
    EXPECT_TRUE(tabs[i].value(QStringLiteral("actions")).toArray().contains(QStringLiteral("Press")));
  }
}

TEST_F(AtSpi, ReviewListIsNamedRowsReadAsSentencesAndReturnGoesToTheBox) {
  FieldByName(frame->FieldLists(), QStringLiteral("HauptAnspruchBetrag1"))->SetValue(QStringLiteral("1785"));
  Show(0);
  frame->smPruefen->trigger();
  QApplication::processEvents();
  TReviewWindow* review = frame->ReviewCommands().Window();
  ASSERT_NE(review, nullptr);
  ASSERT_GT(review->List->topLevelItemCount(), 0);
  const QJsonObject tree = atspi::Tree();
  const QJsonObject list = atspi::Find(tree, [](const QJsonObject& n) { return atspi::Name(n) == QLatin1String("Befunde"); });
  ASSERT_FALSE(list.isEmpty());
  // The cells of the first row, read one after the other, make one sentence.
  QList<QJsonObject> cells;
  atspi::Collect(list, [](const QJsonObject& n) { return atspi::Role(n) == QLatin1String("table cell") || atspi::Role(n) == QLatin1String("tree item"); }, cells);
  QStringList firstRow;
  for (const QJsonObject& c : cells)
    if (!atspi::Name(c).isEmpty()) firstRow << atspi::Name(c);
  const QString sentence = firstRow.mid(0, 5).join(QLatin1Char(' '));
  EXPECT_TRUE(sentence.startsWith(QStringLiteral("Fehler: Schritt 3, Zeile 32, Betrag EUR (mit Komma): Bitte "))) << sentence.toStdString();
  EXPECT_TRUE(sentence.endsWith(QLatin1Char('.'))) << sentence.toStdString();

  // Return on the row goes to the box, as a double click does; the window stays open.
  review->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(review));
  review->List->setFocus();
  review->List->setCurrentItem(review->List->topLevelItem(0));
  QTest::keyClick(review->List, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(frame->CurrentStep(), 2);
  EXPECT_EQ(QApplication::focusWidget(), Editor("HauptAnspruchBetrag1"));
  EXPECT_TRUE(review->isVisible());
}

TEST_F(AtSpi, PrintPositionControlsAreNamedAndSayTheirValueAsTheLabel) {
  TMahnungGrundeinstellungen dialog(frame.get());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.udWaagrecht->setFocus();
  TListener listener;
  ASSERT_TRUE(listener.Ready());
  // Each arrow key is announced as a new value.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(dialog.udWaagrecht, Qt::Key_Right);
    const QList<TListener::TEvent> values = TListener::Of(listener.SyncUntilOne(QStringLiteral("value")), QStringLiteral("value"));
    ASSERT_EQ(values.size(), 1) << "Rechts " << i + 1 << atspi::Describe(values);
    EXPECT_EQ(values.first().Name, QStringLiteral("Waagrechte Verschiebung"));
  }
  QTest::keyClick(dialog.udSenkrecht, Qt::Key_Down);
  const QJsonObject tree = atspi::Tree();
  struct TCase {
    const char* name;
    const char* value;
    double position;
  };
  for (const TCase& c : {TCase{"Waagrechte Verschiebung", "Verschiebung um 1,50 mm nach rechts", 3},
                         TCase{"Senkrechte Verschiebung", "Verschiebung um 0,50 mm nach unten", -1}}) {
    const QJsonObject control = atspi::Find(tree, [&](const QJsonObject& n) { return atspi::Name(n) == QString::fromUtf8(c.name); });
    ASSERT_FALSE(control.isEmpty()) << c.name;
    EXPECT_EQ(atspi::Role(control), QStringLiteral("spin button")) << c.name;
    EXPECT_EQ(atspi::Text(control), QString::fromUtf8(c.value)) << c.name;
    EXPECT_EQ(control.value(QStringLiteral("value")).toDouble(), c.position) << c.name;
  }
  EXPECT_EQ(dialog.lblWaagrecht->text(), QStringLiteral("Verschiebung um 1,50 mm nach rechts"));
}

TEST_F(AtSpi, PromotionLinksAreReachedByTabAndNamedByTheirText) {
  QVRegIniFile().WriteInteger(QStringLiteral("\\Werbung\\"), QStringLiteral("Count"), 10);
  frame->HelpPanels().ShowPromotion();
  ASSERT_TRUE(frame->panWerbungContent->isVisible());
  THtmlView* page = frame->HTMLViewerWerbung;
  page->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  TListener listener;
  ASSERT_TRUE(listener.Ready());
  // The links of the page, as it shows them.
  QStringList links;
  for (QTextBlock b = page->document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isAnchor()) links << it.fragment().text().simplified();
  ASSERT_GE(links.size(), 3);
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(page, Qt::Key_Tab);
    const QList<TListener::TEvent> names = TListener::Of(listener.SyncUntilOne(QStringLiteral("name")), QStringLiteral("name"));
    ASSERT_EQ(names.size(), 1) << "Tab " << i + 1 << atspi::Describe(names);
    EXPECT_EQ(names.first().Name, QStringLiteral("Link: ") + links.at(i)) << "Tab " << i + 1;
    EXPECT_EQ(QApplication::focusWidget(), page);
  }
}

}  // namespace
