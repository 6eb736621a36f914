/*
 * Tests the help panels controller inside a bare window: the form area, separator, context hint,
 * splitter and step help stacked in one container, plus the general help window, printing of the
 * step help and the promotion panel. Each test gets a temporary program folder with an empty help
 * folder under its runtime folder and cleared settings, writes any pages it needs, then calls
 * Build to make a fresh window shown at 600 by 800 so layouts have real geometry. Stack walks the
 * visible parts top to bottom and checks that they tile the container exactly, and Names reduces
 * that walk to part names. Stored settings are read back through the ini store to check what the
 * panels kept.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "TestSupport.h"
#include "help/FHtmlHilfe.h"
#include "help/uHelpButtons.h"
#include "help/uHelpPanels.h"
#include "help/uHtmlView.h"
#include "help/uWebLinks.h"
#include "platform/uShell.h"
#include "storage/uProgramPaths.h"
#include "storage/uQVRegistry.h"

// Readable failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Parent folders are made first so tests can write into subfolders that do not exist yet.
// ASSERT_TRUE in a void helper only returns from the helper, so a failed open marks the test
// failed but lets it go on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// A stand-in main window: the form area and the panels' container in a shown window.
class HelpPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ClearTestSettings();
    // The trailing slash matters: every later path is built by appending a name directly.
    program_ = dir_.path() + QStringLiteral("/");
    runtime_ = program_ + QStringLiteral("Mahnbescheid Runtime/");
    QDir().mkpath(runtime_ + QStringLiteral("help"));
    SetProgramFolderForTesting(program_);
  }
  void TearDown() override {
    // panels_ is a child of window_ and dies with it, so the raw pointer is cleared before the
    // window goes. Resetting the program folder keeps later tests away from this test's temporary
    // directory.
    panels_ = nullptr;
    window_.reset();
    SetProgramFolderForTesting(QString());
  }

  // Build may run more than once in a test; assigning a new window destroys the old one together
  // with the panels it owns. The scroll area is not put in the layout here; it reaches the
  // container through SetFormArea, and Stack relies on that because it maps the scroll area into
  // the container's coordinates.
  void Build() {
    window_ = std::make_unique<QWidget>();
    panels_ = new THelpPanels(window_.get());
    scroll_ = new QScrollArea(window_.get());
    panels_->SetFormArea(scroll_);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panels_->ContextContainer());
    // The 800 pixel height, with zero margins so the container fills the window, is what the
    // expectation of 800 / 2 for the help part rests on.
    window_->resize(600, 800);
    window_->show();
    Settle();
  }
  void Settle() {
    // Pending show and layout events are delivered first; activate then applies the layout at
    // once, so geometry read right after is current.
    QApplication::processEvents();
    if (window_->layout()) window_->layout()->activate();
  }

  // The shown parts from top to bottom with their heights; checks that they fill the area
  // without gaps or overlaps.
  std::vector<std::pair<QString, int>> Stack() {
    Settle();
    // Parts must appear in this order. Hidden ones are skipped, so each shown part must start
    // where the shown part above it ended: if the form is 300 high, the next shown part must have
    // its top at 300.
    std::vector<std::pair<QString, QWidget*>> order = {
        {QStringLiteral("form"), scroll_},
        {QStringLiteral("separator"), panels_->panTrenner()},
        {QStringLiteral("context"), panels_->panContextHelp()},
        {QStringLiteral("splitter"), panels_->SplitterHandle()},
        {QStringLiteral("help"), panels_->panHelpContainer()},
    };
    QWidget* area = panels_->ContextContainer();
    std::vector<std::pair<QString, int>> shown;
    int y = 0;
    for (auto& [name, w] : order) {
      if (!w->isVisible()) continue;
      // Each part's position is mapped into the container's coordinates so that nested widgets are
      // compared on one scale.
      const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
      EXPECT_EQ(r.top(), y) << name.toStdString() << " does not follow the part above it";
      y = r.top() + r.height();
      shown.emplace_back(name, r.height());
    }
    // After the loop y is the bottom edge of the last shown part, which must equal the container's
    // height for the parts to reach the bottom.
    EXPECT_EQ(y, area->height()) << "the parts do not reach the bottom of the area";
    return shown;
  }
  QStringList Names() {
    QStringList out;
    for (auto& [name, h] : Stack()) out << name;
    return out;
  }

  QTemporaryDir dir_;
  QString program_, runtime_;
  std::unique_ptr<QWidget> window_;
  THelpPanels* panels_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

TEST_F(HelpPanelsTest, AtStartOnlyTheFormAreaShows) {
  Build();
  // Right after creation neither the hint nor the step help is shown, and the menu item is
  // unchecked.
  EXPECT_EQ(Names(), QStringList{QStringLiteral("form")});
  EXPECT_FALSE(panels_->KontextHilfeAction()->isChecked());
  EXPECT_EQ(panels_->KontextHilfeAction()->text(), QStringLiteral("Kontext Hilfe zu den einzelnen Ausfüll-Schritten"));
  EXPECT_EQ(HelpFlatButtonCaption(panels_->ButtonImageHelp()), QStringLiteral("Hilfe ?"));
  EXPECT_EQ(HelpFlatButtonCaption(panels_->ButtonCloseHelp()), QStringLiteral("x"));
}

TEST_F(HelpPanelsTest, PartsHaveTheirHeightsAndTheHelpGetsHalfTheArea) {
  Build();
  // Opening the help and setting a hint gives all five parts. The separator, hint and splitter
  // have the class's fixed heights and the help gets exactly half of the 800 pixel area. The hint
  // label is checked to be plain text, so markup in a hint is shown as typed.
  panels_->ButtonImageHelpClick();
  panels_->SetContextHint(QStringLiteral("Bitte den Nachnamen eintragen."));
  const auto stack = Stack();
  ASSERT_EQ(stack.size(), 5u);
  EXPECT_EQ(stack[1].second, THelpPanels::kSeparatorHeight);
  EXPECT_EQ(stack[2].second, THelpPanels::kContextHelpHeight);
  EXPECT_EQ(stack[3].second, THelpPanels::kSplitterHeight);
  EXPECT_EQ(stack[4].second, 800 / 2);
  EXPECT_EQ(panels_->laContextHelp()->text(), QStringLiteral("Bitte den Nachnamen eintragen."));
  EXPECT_EQ(panels_->laContextHelp()->textFormat(), Qt::PlainText);
}

// Every sequence of up to four actions, checked against the rules: the step help is open after
// an open and closed after a close; a hint once shown stays until the next step page; the parts
// keep their order.
enum class TAct { Open, Close, Hint, Toggle, NewStep };

// The recursive lambda enumerates, depth first, every sequence of zero to four actions over the
// five acts. Each run first resets to the state after creation, replays the sequence while
// tracking the expected help and hint flags, and compares the stack, the check mark and the
// visibility queries against them.
TEST_F(HelpPanelsTest, OrderHoldsForEverySequenceOfOpenCloseHintToggleAndStep) {
  Build();
  const std::vector<TAct> acts = {TAct::Open, TAct::Close, TAct::Hint, TAct::Toggle, TAct::NewStep};
  int sequences = 0;
  std::function<void(std::vector<TAct>&)> run = [&](std::vector<TAct>& seq) {
    // Start from the state after creation.
    panels_->ButtonCloseHelpClick();
    panels_->HideContextHelp();
    bool help = false, hint = false;
    for (TAct a : seq) {
      switch (a) {
        case TAct::Open: panels_->ButtonImageHelpClick(); help = true; break;
        case TAct::Close: panels_->ButtonCloseHelpClick(); help = false; break;
        case TAct::Hint: panels_->SetContextHint(QStringLiteral("Hinweis")); hint = true; break;
        // The menu toggle flips the expected help state from whatever it was, open or closed.
        case TAct::Toggle: panels_->smKontextHilfeClick(); help = !help; break;
        // A new step page drops the hint but leaves the step help as it was.
        case TAct::NewStep: panels_->StepShown(0); hint = false; break;
      }
    }
    QStringList expected{QStringLiteral("form")};
    if (hint) expected << QStringLiteral("separator") << QStringLiteral("context");
    if (help) expected << QStringLiteral("splitter") << QStringLiteral("help");
    EXPECT_EQ(Names(), expected) << "after sequence #" << sequences;
    EXPECT_EQ(panels_->KontextHilfeAction()->isChecked(), help);
    EXPECT_EQ(panels_->StepHelpVisible(), help);
    EXPECT_EQ(panels_->SplitterVisible(), help);
    EXPECT_EQ(panels_->ContextHelpVisible(), hint);
    ++sequences;
    // Four actions is the depth limit. Below it each of the five acts is appended, recursed into
    // and removed again, so one vector is reused for every sequence.
    if (seq.size() == 4) return;
    for (TAct a : acts) {
      seq.push_back(a);
      run(seq);
      seq.pop_back();
    }
  };
  std::vector<TAct> seq;
  run(seq);
  // One empty sequence plus 5, 25, 125 and 625 sequences of lengths one to four gives 781 runs.
  EXPECT_EQ(sequences, 1 + 5 + 25 + 125 + 625);
}

TEST_F(HelpPanelsTest, ShowContextHelpWhenShownChangesNothing) {
  Build();
  panels_->ButtonImageHelpClick();
  panels_->SetContextHint(QStringLiteral("erster Hinweis"));
  const auto before = Stack();
  // Asking to show a hint panel that is already shown must not move or resize anything.
  panels_->ShowContextHelp();
  EXPECT_EQ(Stack(), before);
  // A new hint replaces the text in place; an empty one changes nothing.
  panels_->SetContextHint(QStringLiteral("zweiter Hinweis"));
  // Unlike ShowFieldHint, an empty text here keeps the previous hint text and panel.
  panels_->SetContextHint(QString());
  EXPECT_EQ(Stack(), before);
  EXPECT_EQ(panels_->laContextHelp()->text(), QStringLiteral("zweiter Hinweis"));
}

// The hint of the box being edited: a short one in the usual height, a long one in a panel that
// shows it whole (up to a third of the pane), none at all hides the panel rather than leaving it
// empty and white.
TEST_F(HelpPanelsTest, FieldHintFitsItsTextAndNoHintHidesThePanel) {
  Build();
  panels_->ButtonImageHelpClick();
  // A short field hint fits in the usual height of the hint panel.
  panels_->ShowFieldHint(QStringLiteral("Postleitzahl mit fünf Ziffern, z. B. 34117."));
  EXPECT_EQ(Names(), (QStringList{"form", "separator", "context", "splitter", "help"}));
  EXPECT_EQ(panels_->panContextHelp()->height(), THelpPanels::kContextHelpHeight);

  QLabel* label = panels_->laContextHelp();
  const QString sentence = QStringLiteral("Tragen Sie bitte die Postleitzahl und den Ort der Wohnung ein. ");
  // Six long sentences plus CRLF-separated lines are more than the usual height holds at this
  // width, so the panel has to grow.
  panels_->ShowFieldHint(sentence.repeated(6) + QStringLiteral("\r\n\r\nAusfüllhilfe zu Katalog Nr. 19:\r\n") +
                         sentence);
  Settle();
  const int grown = panels_->panContextHelp()->height();
  EXPECT_GT(grown, THelpPanels::kContextHelpHeight);
  // A label at least as tall as heightForWidth at its width shows every wrapped line.
  EXPECT_GE(label->height(), label->heightForWidth(label->width()));  // nothing cut off
  EXPECT_EQ(Names(), (QStringList{"form", "separator", "context", "splitter", "help"}));
  // A flood of text stops at a third of the pane above the splitter.
  panels_->ShowFieldHint(sentence.repeated(200));
  Settle();
  // The cap is a third of the height of the panel's parent, but never less than the usual height,
  // which is why the bound uses max.
  EXPECT_LE(panels_->panContextHelp()->height(), std::max(THelpPanels::kContextHelpHeight,
                                                          panels_->panContextHelp()->parentWidget()->height() / 3));
  // Back to a short hint: back to the usual height.
  panels_->ShowFieldHint(QStringLiteral("Ort ohne Postleitzahl, z. B. Kassel."));
  Settle();
  EXPECT_EQ(panels_->panContextHelp()->height(), THelpPanels::kContextHelpHeight);
  // A box without a hint: no empty panel.
  panels_->ShowFieldHint(QString());
  EXPECT_FALSE(panels_->ContextHelpVisible());
  EXPECT_EQ(Names(), (QStringList{"form", "splitter", "help"}));
  EXPECT_TRUE(label->text().isEmpty());
}

TEST_F(HelpPanelsTest, TogglingTwiceRestoresStateAndCheckMark) {
  Build();
  // All four combinations of open or closed help, with or without a hint, are tried on the same
  // window; each pass sets its own starting state first.
  for (bool startOpen : {false, true}) {
    for (bool hint : {false, true}) {
      if (startOpen) panels_->ButtonImageHelpClick(); else panels_->ButtonCloseHelpClick();
      if (hint) panels_->SetContextHint(QStringLiteral("Hinweis")); else panels_->HideContextHelp();
      const auto before = Stack();
      const bool checked = panels_->KontextHilfeAction()->isChecked();
      EXPECT_EQ(checked, startOpen);
      // trigger goes through the QAction's signal, as a menu pick does, instead of calling the
      // slot directly.
      panels_->KontextHilfeAction()->trigger();  // the menu item, as the user picks it
      EXPECT_NE(panels_->KontextHilfeAction()->isChecked(), checked);
      EXPECT_NE(panels_->StepHelpVisible(), startOpen);
      // A second trigger must restore both the check mark and the exact stack of parts and
      // heights.
      panels_->KontextHilfeAction()->trigger();
      EXPECT_EQ(panels_->KontextHilfeAction()->isChecked(), checked);
      EXPECT_EQ(Stack(), before);
    }
  }
}

TEST_F(HelpPanelsTest, ButtonsOpenAndCloseTheStepHelp) {
  Build();
  // Real mouse clicks check that the buttons' signals are connected, not just that the slots work.
  QTest::mouseClick(panels_->ButtonImageHelp(), Qt::LeftButton);
  EXPECT_TRUE(panels_->StepHelpVisible());
  QTest::mouseClick(panels_->ButtonCloseHelp(), Qt::LeftButton);
  EXPECT_FALSE(panels_->StepHelpVisible());
  EXPECT_FALSE(panels_->KontextHilfeAction()->isChecked());
}

// The help height chosen by dragging the splitter must survive closing and reopening the help.
TEST_F(HelpPanelsTest, DraggedHeightIsKeptWhenTheHelpOpensAgain) {
  Build();
  panels_->ButtonImageHelpClick();
  QSplitter* s = panels_->Splitter1();
  const int total = s->sizes().at(0) + s->sizes().at(1);
  // setSizes does not emit splitterMoved, so the signal is emitted by hand to make the panels take
  // the new height as a drag would.
  s->setSizes({total - 150, 150});
  Q_EMIT s->splitterMoved(total - 150, 1);
  panels_->ButtonCloseHelpClick();
  panels_->ButtonImageHelpClick();
  // The last shown part is the help container, so its height is the one that was dragged.
  EXPECT_EQ(Stack().back().second, 150);
  // The step help never goes below its minimum.
  s->setSizes({total, 0});
  EXPECT_GE(Stack().back().second, THelpPanels::kMinStepHelpHeight);
}

TEST_F(HelpPanelsTest, StepHelpSettingIsReadAndStored) {
  Build();
  // With no stored value the step help opens and the menu item is checked.
  panels_->RestoreStepHelp();  // no value: open
  EXPECT_TRUE(panels_->StepHelpVisible());
  EXPECT_TRUE(panels_->KontextHilfeAction()->isChecked());
  panels_->ButtonCloseHelpClick();
  panels_->SaveStepHelp();
  // The default of true passed to ReadBool makes a missing value fail this check, so only a stored
  // false passes.
  EXPECT_FALSE(QVRegIniFile().ReadBool(QStringLiteral("\\Help\\"), QStringLiteral("StepHelp"), true));
  // A second Build makes new panels, which must read the false just stored and keep the help
  // closed.
  Build();
  panels_->RestoreStepHelp();
  EXPECT_FALSE(panels_->StepHelpVisible());
}

// Step indexes are zero based: StepShown(0) loads Step1.html and StepShown(2) loads Step3.html.
TEST_F(HelpPanelsTest, StepPageLoadsItsHelpAndDropsTheHint) {
  WriteFile(runtime_ + QStringLiteral("help/Step1.html"), "<p>Hilfe zu Schritt 1</p>");
  WriteFile(runtime_ + QStringLiteral("help/Step3.html"), "<p>Hilfe zu Schritt 3</p>");
  Build();
  panels_->SetContextHint(QStringLiteral("alt"));
  panels_->StepShown(0);
  EXPECT_EQ(panels_->HTMLView()->toPlainText().trimmed(), QStringLiteral("Hilfe zu Schritt 1"));
  EXPECT_FALSE(panels_->ContextHelpVisible());
  // Without a page for the step, the view keeps the page of the previous step.
  panels_->StepShown(1);  // no Step2.html
  EXPECT_EQ(panels_->HTMLView()->toPlainText().trimmed(), QStringLiteral("Hilfe zu Schritt 1"));
  panels_->StepShown(2);
  EXPECT_EQ(panels_->HTMLView()->toPlainText().trimmed(), QStringLiteral("Hilfe zu Schritt 3"));
}

// --- general help window

TEST_F(HelpPanelsTest, HelpWindowReadsItsPageOnceAndOnlyHidesOnClose) {
  // The page is changed after HelpWindow makes the window but before the first open, and removed
  // before the second open; both times the first text shows, so the page is read once, when the
  // window is made.
  const QString page = runtime_ + QStringLiteral("help/General.html");
  WriteFile(page, "<p>Allgemeine Hilfe</p>");
  Build();
  THtmlHilfe* help = panels_->HelpWindow();
  // The window is parented to the main window yet is a top-level window that stays on top, and
  // starts hidden.
  EXPECT_EQ(help->parentWidget(), window_.get());
  EXPECT_TRUE(help->isHidden());
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Hilfe"));
  EXPECT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(help->isWindow());
  WriteFile(page, "<p>geaendert</p>");
  panels_->btnHilfeClick();
  EXPECT_TRUE(help->isVisible());
  // The frame size includes the window's title bar and borders, not just the client area.
  EXPECT_EQ(help->frameGeometry().size(), QSize(536, 562));
  EXPECT_FALSE(help->isModal());
  EXPECT_EQ(help->HTMLViewer1()->toPlainText().trimmed(), QStringLiteral("Allgemeine Hilfe"));
  // The QPointer would become null if closing deleted the window; after events are processed it
  // must still be alive and only hidden.
  QPointer<THtmlHilfe> alive(help);
  EXPECT_TRUE(help->close());
  QApplication::processEvents();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(help->isHidden());
  QFile::remove(page);
  panels_->btnHilfeClick();
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->HTMLViewer1()->toPlainText().trimmed(), QStringLiteral("Allgemeine Hilfe"));
}

TEST_F(HelpPanelsTest, HelpWindowIsMadeAndReadsItsPageWhenFirstOpened) {
  // Nothing of it at start: the window and its page cost time before the main window shows.
  Build();
  // Building the main window makes no help window yet.
  EXPECT_EQ(window_->findChild<THtmlHilfe*>(), nullptr);
  WriteFile(runtime_ + QStringLiteral("help/General.html"), "<p>Erst jetzt gelesen</p>");
  panels_->btnHilfeClick();
  // The first click makes exactly one help window, reads the page written after Build, and is the
  // same object HelpWindow returns.
  const QList<THtmlHilfe*> made = window_->findChildren<THtmlHilfe*>();
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(made[0], panels_->HelpWindow());
  EXPECT_TRUE(made[0]->isVisible());
  EXPECT_EQ(made[0]->HTMLViewer1()->toPlainText().trimmed(), QStringLiteral("Erst jetzt gelesen"));
  panels_->btnHilfeClick();
  // A second click reuses the window instead of making another.
  EXPECT_EQ(window_->findChildren<THtmlHilfe*>().size(), 1);
}

TEST_F(HelpPanelsTest, HelpWindowIsCentredOnTheScreen) {
  Build();
  THtmlHilfe* help = panels_->HelpWindow();
  help->ShowHelp();
  const QRect avail = help->screen()->availableGeometry();
  // ShowHelp centres the frame on the available area of the window's screen; one pixel is allowed
  // for halving odd sizes.
  EXPECT_LE(std::abs(help->frameGeometry().center().x() - avail.center().x()), 1);
  EXPECT_LE(std::abs(help->frameGeometry().center().y() - avail.center().y()), 1);
}

// --- printing the step help

class TPdfPrintDialogs : public TScriptedDialogs {
 public:
  explicit TPdfPrintDialogs(QString pdf) : pdf_(std::move(pdf)) {}
  bool PrintDialog(QPrinter& printer, int pageCount) override {
    Range = {printer.fromPage(), printer.toPage()};
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf_);
    return TScriptedDialogs::PrintDialog(printer, pageCount);
  }
  // First and last page as set on the printer when the dialog was asked for.
  std::pair<int, int> Range;

 private:
  QString pdf_;
};

// With "-" as output, pdftotext writes the text to standard output, which is returned.
QString PdfText(const QString& pdf) {
  return QString::fromUtf8(RunHostTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).Out);
}

// A cancelled dialog counts as one dialog shown and writes no file; an accepted one must have been
// offered the range 1 to 99 and must raise no message.
TEST_F(HelpPanelsTest, PrintingTheStepHelpGoesThroughThePrintDialog) {
  WriteFile(runtime_ + QStringLiteral("help/Step1.html"), "<p>Hilfe zum Antragsteller</p>");
  Build();
  panels_->StepShown(0);
  const QString pdf = dir_.path() + QStringLiteral("/hilfe.pdf");
  {
    TPdfPrintDialogs dialogs(pdf);
    dialogs.AnswerPrintDialog(false);  // cancelled: nothing printed
    panels_->mnuDruckeHelptext()->trigger();
    EXPECT_EQ(dialogs.PrintDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    dialogs.AnswerPrintDialog(true);
    panels_->mnuDruckeHelptextClick();
    EXPECT_EQ(dialogs.Range, std::make_pair(1, 99));
    EXPECT_TRUE(dialogs.Messages.empty());
  }
  EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Hilfe zum Antragsteller")));
  EXPECT_EQ(panels_->mnuDruckeHelptext()->text(), QStringLiteral("Drucken"));
}

TEST_F(HelpPanelsTest, PrintFailureIsReported) {
  Build();
  panels_->HTMLView()->LoadFromString(QStringLiteral("<p>x</p>"));
  // The PDF's folder does not exist, so printing fails after the dialog is accepted.
  TPdfPrintDialogs dialogs(dir_.path() + QStringLiteral("/kein/ordner/x.pdf"));
  dialogs.AnswerPrintDialog(true);
  panels_->mnuDruckeHelptextClick();
  // Exactly one message, an error with the fixed text, reports the failure.
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Kind, TDialogKind::Error);
  EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Der Hilfetext konnte nicht gedruckt werden."));
}

// --- promotion panel

struct TCountCase {
  // Value written as Count before the panels are built; nullptr writes nothing.
  const char* Stored;  // nullptr: no value
  bool Shown;
  // Count expected afterwards; reading with the default 12345 makes a missing value show up as a
  // mismatch.
  int After;
};

class PromotionCountTest : public HelpPanelsTest, public ::testing::WithParamInterface<TCountCase> {};

TEST_P(PromotionCountTest, CountDecidesAndIsStored) {
  // The promotion page w2.htm is written in the runtime folder so a shown panel has text.
  const TCountCase c = GetParam();
  WriteFile(runtime_ + QStringLiteral("w2.htm"), "<p>Angebot</p>");
  if (c.Stored) QVRegIniFile().WriteString(QStringLiteral("\\Werbung\\"), QStringLiteral("Count"), QString::fromLatin1(c.Stored));
  Build();
  panels_->ShowPromotion();
  Settle();
  EXPECT_EQ(panels_->PromotionVisible(), c.Shown);
  EXPECT_EQ(QVRegIniFile().ReadInteger(QStringLiteral("\\Werbung\\"), QStringLiteral("Count"), 12345), c.After);
  if (c.Shown) {
    // A shown panel has a fixed width of 387 and an inner container of 382.
    EXPECT_EQ(panels_->PromotionPanel()->width(), 387);
    EXPECT_EQ(panels_->panWerbungInnerContainer()->width(), 382);
    EXPECT_EQ(panels_->HTMLViewerWerbung()->toPlainText().trimmed(), QStringLiteral("Angebot"));
  } else {
    EXPECT_TRUE(panels_->HTMLViewerWerbung()->toPlainText().trimmed().isEmpty());
  }
}

// A count of 10 or more shows the panel and stores 0, including the largest int, so it is never
// incremented past the limit. Below 10 it is incremented and not shown: 9 becomes 10 and -3
// becomes -2. No value and a non-number both end up as 9 without showing.
INSTANTIATE_TEST_SUITE_P(Table, PromotionCountTest,
                         ::testing::Values(TCountCase{nullptr, false, 9}, TCountCase{"9", false, 10},
                                           TCountCase{"10", true, 0}, TCountCase{"-3", false, -2},
                                           TCountCase{"abc", false, 9}, TCountCase{"11", true, 0},
                                           TCountCase{"2147483647", true, 0}));

// Twenty-five starts from no stored count. Start 0 stores 9, start 1 raises it to 10, start 2
// shows it and resets to 0; ten more starts count 0 up to 10 and start 13 shows, then start 24.
// Closing the panel on even starts must not change that pattern.
TEST_F(HelpPanelsTest, PromotionShowsOnTheThirdStartAndThenEveryEleventh) {
  WriteFile(runtime_ + QStringLiteral("w2.htm"), "<p>Angebot</p>");
  QString starts;
  for (int i = 0; i < 25; ++i) {
    Build();
    panels_->ShowPromotion();
    const bool shown = panels_->PromotionVisible();
    if (shown && i % 2 == 0) panels_->ButtonCloseWerbungClick();  // closing leaves the counter alone
    starts += shown ? QLatin1Char('X') : QLatin1Char('.');
  }
  EXPECT_EQ(starts, QStringLiteral("..X..........X..........X"));
}

TEST_F(HelpPanelsTest, PromotionWithoutPageIsAnEmptyWhitePanel) {
  // A stored count of 10 makes the first ShowPromotion show the panel.
  QVRegIniFile().WriteInteger(QStringLiteral("\\Werbung\\"), QStringLiteral("Count"), 10);
  Build();
  panels_->ShowPromotion();
  EXPECT_TRUE(panels_->PromotionVisible());
  EXPECT_TRUE(panels_->HTMLViewerWerbung()->toPlainText().trimmed().isEmpty());
  EXPECT_EQ(QVRegIniFile().ReadInteger(QStringLiteral("\\Werbung\\"), QStringLiteral("Count"), 12345), 0);
  // Without w2.htm the panel still shows and resets the count, with an empty viewer on a white
  // base.
  EXPECT_EQ(panels_->HTMLViewerWerbung()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(HelpPanelsTest, PromotionCloseButtonSitsInTheViewerAndHidesThePanel) {
  QVRegIniFile().WriteInteger(QStringLiteral("\\Werbung\\"), QStringLiteral("Count"), 10);
  Build();
  panels_->ShowPromotion();
  QWidget* close = panels_->ButtonCloseWerbung();
  // The close button is a child of the viewer, not of the panel around it.
  EXPECT_EQ(close->parentWidget(), panels_->HTMLViewerWerbung());
  EXPECT_EQ(HelpFlatButtonCaption(close), QStringLiteral("x"));
  EXPECT_EQ(close->size(), QSize(19, 20));
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(panels_->PromotionVisible());
  // Closing hides the panel but leaves the count at the 0 stored when it was shown.
  EXPECT_EQ(QVRegIniFile().ReadInteger(QStringLiteral("\\Werbung\\"), QStringLiteral("Count"), 12345), 0);
}

}  // namespace

namespace {
// The main window may tear the panels' controller down before its widgets.
TEST(HelpPanelsLifetime, ButtonsAndLinksOutlivingTheControllerDoNothing) {
  QWidget window;
  auto* panels = new THelpPanels(&window);
  QWidget* open = panels->ButtonImageHelp();
  QWidget* help = panels->panHelpContainer();
  THtmlView* promotion = panels->HTMLViewerWerbung();
  delete panels;
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_TRUE(help->isHidden());
  bool handled = false;
  promotion->OnHotSpotClick(promotion, QStringLiteral("javascript:x"), handled);
  EXPECT_TRUE(handled);
}
}  // namespace
