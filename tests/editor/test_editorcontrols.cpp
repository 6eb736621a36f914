/*
 * Tests for the form editor controls: how comma text is split, the check box that stores "X", the
 * code-list combo box, the flat combo box's drawing and states, edits limited to Windows-1252 and
 * a maximum length, the masked date edit, and the editor list that owns its widgets. Tests that
 * depend on focus, key events or popups first build a TWindow and parent their control to it. The
 * others use unparented controls. Callbacks such as OnClick, OnDropDown and OnCloseUp append
 * strings to a local list, so the order of events and the values each one saw can be compared in
 * one check.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QKeyEvent>
#include <QTest>

#include "TestSupport.h"
#include "editor/uFlatCombobox.h"
#include "editor/uFormEditors.h"
#include "editor/uFormularEditorControls.h"
#include "editor/uVisualStyles.h"
#include "fields/uFormFields.h"

namespace {

// kCodes and kDisplays are a parallel pair: after splitting, entry i of one belongs to entry i of
// the other, giving the pairs ("", ""), ("1", "1 = Herr") and ("2", "2 = Frau").
const QString kCodes = QStringLiteral(",1,2");
const QString kDisplays = QStringLiteral("\"\", \"1 = Herr\", \"2 = Frau\"");

// A shown, active top-level window, so focus and key events behave as on the desktop.
struct TWindow {
  // Controls created with &win.w as parent are owned by this widget, so the tests never delete
  // them.
  QWidget w;
  TWindow() {
    w.resize(400, 300);
    w.show();
    QApplication::setActiveWindow(&w);
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT cannot be used in a constructor; if
    // activation fails, the failure is recorded and the test still runs.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
};

// Types any text, one key event per character (QTest's key clicks know only ASCII keys).
void TypeText(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // Key_unknown carries the character only in the event's text, so the receiving widget must act
    // on text() and not on key(); sendEvent delivers press and release synchronously.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

// grab() renders the widget as it is now painted; masking with 0xFFFFFF drops alpha, and Rgb masks
// the same way, so both sides compare as plain RGB.
QRgb Pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixel(x, y) & 0xFFFFFF; }
QRgb Rgb(const QColor& c) { return c.rgb() & 0xFFFFFF; }

}  // namespace

// --- comma text -------------------------------------------------------------------------------

struct TCommaCase {
  const char* text;
  QStringList items;
};

class CommaText : public ::testing::TestWithParam<TCommaCase> {};

TEST_P(CommaText, SplitsLikeTheStringList) {
  // The second check is a round trip: StringsToCommaText must quote whatever splitting would
  // otherwise change, such as blanks, commas, quotes and empty items.
  EXPECT_EQ(CommaTextToStrings(QString::fromUtf8(GetParam().text)), GetParam().items);
  // Writing the items and reading them back gives the same items.
  EXPECT_EQ(CommaTextToStrings(StringsToCommaText(GetParam().items)), GetParam().items);
}

// Worked cases: an empty text gives no items, not one empty item; blanks and tabs before an item
// are skipped; an unquoted blank separates items like a comma; "1," ends in an empty item; a
// doubled quote inside quotes yields one quote; text right after a closing quote starts the next
// item; an unclosed quote takes the rest of the text.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommaText,
    ::testing::Values(TCommaCase{",1,2", {"", "1", "2"}},
                      TCommaCase{"\"\", \"1 = Herr\", \"2 = Frau\"", {"", "1 = Herr", "2 = Frau"}},
                      TCommaCase{"", {}}, TCommaCase{"  \t x", {"x"}}, TCommaCase{"a b", {"a", "b"}},
                      TCommaCase{"a , b", {"a", "b"}}, TCommaCase{"1,", {"1", ""}},
                      TCommaCase{",,", {"", "", ""}}, TCommaCase{"\"a\"\"b\",c", {"a\"b", "c"}},
                      TCommaCase{"\"a, b\"x", {"a, b", "x"}}, TCommaCase{"\"offen", {"offen"}},
                      TCommaCase{"1 = Herr", {"1", "=", "Herr"}}));

// --- check box --------------------------------------------------------------------------------

struct TCheckCase {
  const char* text;
  bool checked;
};
class CheckBoxText : public ::testing::TestWithParam<TCheckCase> {};

// Only the exact string "X" checks the box ("x", " X", "1" and "" do not), while Text() returns
// whatever was set, unnormalised.
TEST_P(CheckBoxText, ChecksExactlyForCapitalX) {
  TFormularCheckBox box;
  box.SetText(QString::fromUtf8(GetParam().text));
  EXPECT_EQ(box.isChecked(), GetParam().checked);
  EXPECT_EQ(box.Text(), QString::fromUtf8(GetParam().text));  // the stored string
}

INSTANTIATE_TEST_SUITE_P(Values, CheckBoxText,
                         ::testing::Values(TCheckCase{"X", true}, TCheckCase{"x", false}, TCheckCase{" X", false},
                                           TCheckCase{"1", false}, TCheckCase{"", false}));

// OnClick sees the new check state while Text() still holds the old value: the first click logs
// "on:" with empty text and Text() becomes "X" only afterwards; the second logs "off:X" and Text()
// becomes "".
TEST(FormularCheckBox, ClickRaisesOnClickBeforeTextFollows) {
  TFormularCheckBox box;
  QStringList seen;
  box.OnClick = [&](TFormularCheckBox* s) { seen << (s->isChecked() ? "on:" : "off:") + s->Text(); };
  box.click();
  EXPECT_EQ(seen, QStringList{"on:"});
  EXPECT_EQ(box.Text(), "X");
  box.click();
  EXPECT_EQ(seen, (QStringList{"on:", "off:X"}));
  EXPECT_EQ(box.Text(), "");
  // The box is already unchecked, and "x" is not "X", so the check state does not change and
  // OnClick is not raised.
  box.SetText("x");  // unchanged state: no click
  EXPECT_EQ(seen.size(), 2);
}

// --- code-list combo box ------------------------------------------------------------------------

TEST(FormularComboBox, ClosedShowsCodesOpenShowsDisplayTextsAndChoiceStoresTheCode) {
  TWindow win;
  auto* combo = new TFormularComboBox(&win.w);
  combo->setGeometry(10, 10, 120, 24);
  combo->show();
  // A first argument of 0 means the open list's width is computed (see OpenListWidth); the box
  // then holds three pairs.
  combo->SetLists(0, kDisplays, kCodes);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), 0);  // Text is empty: the empty first pair
  // The closed box shows the code, not the display text.
  combo->SetText("2");
  EXPECT_EQ(combo->currentText(), "2");

  QStringList log;
  // Each callback logs the value visible at its moment: the drop-down logs the code before the
  // choice, the close-up the code after it.
  combo->OnDropDown = [&](TFlatComboBox* c) { log << "drop:" + c->currentText(); };
  combo->OnCloseUp = [&](TFlatComboBox* c) { log << "close:" + c->currentText(); };
  combo->setFocus();
  combo->showPopup();
  ASSERT_TRUE(combo->view()->isVisible());
  // The open list highlights the pair of the selected code and shows its display text.
  EXPECT_EQ(combo->view()->currentIndex().row(), 2);
  EXPECT_EQ(combo->DisplayTextAt(combo->view()->currentIndex().row()), "2 = Frau");
  // Choose "1 = Herr" with the keyboard.
  QTest::keyClick(combo->view(), Qt::Key_Up);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(combo->ListOpen());
  EXPECT_EQ(combo->currentText(), "1");
  EXPECT_EQ(log, (QStringList{"drop:2", "close:1"}));
  // Text() keeps the last value set by the program; a user's choice changes currentText() but not
  // Text().
  EXPECT_EQ(combo->Text(), "2");  // the value the program set last
}

// While the list is open, typing searches the texts it shows; the codes behind them are numbers.
TEST(FormularComboBox, TypingInTheOpenListSearchesTheShownTexts) {
  TWindow win;
  auto* combo = new TFormularComboBox(&win.w);
  combo->setGeometry(10, 10, 60, 24);
  combo->show();
  const QStringList codes{QString(), "1", "2", "11", "21", "28", "3"};
  const QStringList texts{QString(), "Anzeigen in Zeitungen", "Ärztliche Leistungen", "Kaufvertrag",
                          "Kreditkartenvertrag", "Miete für Wohnraum", "Bürgschaft"};
  // The pair lists are built with StringsToCommaText so the empty first entry and the texts with
  // blanks survive splitting.
  combo->SetLists(415, StringsToCommaText(texts), StringsToCommaText(codes));
  combo->setFocus();
  combo->showPopup();
  ASSERT_TRUE(combo->view()->isVisible());
  auto row = [&] { return combo->view()->currentIndex().row(); };
  // Search is case-insensitive and matches the beginning of the shown texts, so "K" lands on the
  // first K entry, "Kaufvertrag".
  QTest::keyClicks(combo->view(), "K");
  EXPECT_EQ(combo->DisplayTextAt(row()), "Kaufvertrag");
  // The same letter again moves on; letters in quick succession make one search.
  QTest::keyClicks(combo->view(), "k");
  EXPECT_EQ(combo->DisplayTextAt(row()), "Kreditkartenvertrag");
  // Waiting longer than the keyboard input interval ends the current search, so the next keys
  // start a new one.
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  QTest::keyClicks(combo->view(), "ka");
  EXPECT_EQ(combo->DisplayTextAt(row()), "Kaufvertrag");
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  // A digit is no text's beginning: the highlighted entry stays, no code is jumped to.
  QTest::keyClicks(combo->view(), "2");
  EXPECT_EQ(combo->DisplayTextAt(row()), "Kaufvertrag");
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  // TypeText is needed because "ä" has no ASCII key; it must find "Ärztliche Leistungen"
  // regardless of case.
  TypeText(combo->view(), QStringLiteral("ä"));
  EXPECT_EQ(combo->DisplayTextAt(row()), "Ärztliche Leistungen");
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  QTest::keyClicks(combo->view(), "M");
  QTest::keyClick(combo->view(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(combo->ListOpen());
  // "M" finds "Miete für Wohnraum", whose code is "28", and Return stores that code.
  EXPECT_EQ(combo->currentText(), "28");

  // The closed box still finds its codes.
  QTest::keyClicks(combo, "3");
  EXPECT_EQ(combo->currentText(), "3");
}

// Texts that begin with their number, as the claim catalogue's: keys typed together find the entry
// of that number (not the first whose number begins with the same digit), words find an entry
// with a word that begins with them, in list order. Each opening of the list starts afresh.
TEST(FormularComboBox, TypingANumberOrAWordInTheOpenListFindsTheEntry) {
  // Each typed string must pick exactly one entry: "11" within one search finds 11 and not 1 or
  // 10, "70" finds 70 and not 7. "Wohn" finds 19 ("Wohnraum") because it comes before 90 in the
  // list. "Haus" finds 90 because "Hausgeld" follows a slash. "K" finds 11 before "Kinder…" (70).
  TWindow win;
  auto* combo = new TFormularComboBox(&win.w);
  combo->setGeometry(10, 10, 60, 24);
  combo->show();
  const QStringList codes{QString(), "1", "10", "11", "7", "70", "19", "90"};
  const QStringList texts{QString(),        "1 – Anzeigen", "10 – Hotelkosten", "11 – Kaufvertrag",
                          "7 – Geschäftsbesorgungen", "70 – Kindertagesstättenbeitrag",
                          "19 – Miete für Wohnraum", "90 – Wohngeld/Hausgeld"};
  combo->SetLists(0, StringsToCommaText(texts), StringsToCommaText(codes));
  combo->setFocus();
  struct TRow {
    const char* Typed;
    const char* Code;
  };
  for (const TRow& r : {TRow{"1", "1"}, TRow{"11", "11"}, TRow{"7", "7"}, TRow{"70", "70"}, TRow{"19", "19"},
                        TRow{"Wohn", "19"}, TRow{"wohng", "90"}, TRow{"Haus", "90"}, TRow{"K", "11"}, TRow{"Kinder", "70"}}) {
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClicks(combo->view(), QString::fromUtf8(r.Typed));
    // QStringList::value returns an empty string for a missing row, so a lost highlight fails here
    // with the typed text in the message instead of crashing.
    EXPECT_EQ(combo->CodeItems().value(combo->view()->currentIndex().row()), QString::fromLatin1(r.Code)) << r.Typed;
    // Escape closes the list without a choice; the next showPopup starts a new search, so no wait
    // is needed between rows.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QApplication::processEvents();
  }
}

// With codes "1,1,2" the value "1" matches rows 0 and 1; the first of them is selected.
TEST(FormularComboBox, RepeatedCodesSelectTheFirstPair) {
  TFormularComboBox combo;
  combo.SetLists(0, "\"a\",\"b\",\"c\"", "1,1,2");
  combo.SetText("1");
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.DisplayTextAt(combo.currentIndex()), "a");
}

// An unknown code leaves the current index where it was (row 0 here), yet Text() still reports the
// unknown value.
TEST(FormularComboBox, UnknownValueKeepsTheSelectionAndAnEditableBoxShowsIt) {
  TFormularComboBox list;
  list.SetLists(0, kDisplays, kCodes);
  list.SetText("7");
  EXPECT_EQ(list.currentIndex(), 0);
  EXPECT_EQ(list.Text(), "7");

  TFormularComboBox edit;
  edit.setEditable(true);
  edit.SetLists(50, "\"\",Rest,Teil", ",Rest,Teil");
  // An editable box shows an unknown value in its line edit; a known one such as "Teil" selects
  // its row (index 2).
  edit.SetText("12.03.07");
  EXPECT_EQ(edit.currentText(), "12.03.07");
  edit.SetText("Teil");
  EXPECT_EQ(edit.currentIndex(), 2);
}

// The box is only 40 pixels wide, so the open list must be widened.
TEST(FormularComboBox, OpenListWidth) {
  TWindow win;
  auto* combo = new TFormularComboBox(&win.w);
  combo->setGeometry(10, 10, 40, 24);
  combo->show();
  const QStringList displays{"Antragsteller aus Spalte 1: Max Mustermann", "kurz", "Antragsteller aus Spalte 2"};
  combo->SetLists(0, StringsToCommaText(displays), "1,2,3");
  combo->showPopup();
  const QFontMetrics fm(combo->font());
  int widest = 0;
  for (const QString& d : displays) widest = std::max(widest, fm.horizontalAdvance(d));
  // With a width argument of 0, the list width is the widest display text's advance plus 20
  // pixels; the popup window is at least that wide.
  EXPECT_EQ(combo->DroppedWidth(), widest + 20);
  EXPECT_GE(combo->view()->window()->width(), widest + 20);
  combo->hidePopup();

  combo->SetLists(250, StringsToCommaText(displays), "1,2,3");
  combo->showPopup();
  EXPECT_EQ(combo->DroppedWidth(), 250);
  combo->hidePopup();

  // Empty lists with a width of 0 give a width of 0.
  combo->SetLists(0, "", "");
  combo->showPopup();
  EXPECT_EQ(combo->DroppedWidth(), 0);
  combo->hidePopup();
  QApplication::processEvents();
}

// --- flat combo box ----------------------------------------------------------------------------

TEST(FlatComboBox, ArrowIsFiveThreeOnePixels) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    TFlatComboBox::DrawArrow(p, 2, 0, 14, 12, Qt::black);  // 12 wide: x0 = 6, y0 = 5
    TFlatComboBox::DrawArrow(p, 0, 14, 4, 20, Qt::black);  // narrower than 5: nothing
  }
  // The lambda returns one row of the image as '#' for exact black and '.' for anything else, so
  // antialiased or missing pixels show up as differences.
  auto row = [&](int y) {
    QString s;
    for (int x = 0; x < 20; ++x) s += img.pixelColor(x, y) == QColor(Qt::black) ? '#' : '.';
    return s;
  };
  EXPECT_EQ(row(5), "......#####.........");
  EXPECT_EQ(row(6), ".......###..........");
  EXPECT_EQ(row(7), "........#...........");
  // The second box is only 4 pixels wide, so its rows 14 to 19 must stay white.
  for (int y = 14; y < 20; ++y) EXPECT_EQ(row(y), QString(20, '.'));
}

TEST(FlatComboBox, FrameRingsFollowHotAndFocus) {
  // This forces the flat drawing path whose ring colours are checked below; ResetVisualStyles at
  // the end restores the setting, and EXPECT failures do not skip it.
  SetVisualStylesActive(false);
  TWindow win;
  // other exists so that focus can leave the combo box, which must clear fcsFocused.
  auto* other = new QLineEdit(&win.w);
  other->setGeometry(200, 10, 80, 24);
  other->show();
  auto* combo = new TFlatComboBox(&win.w);
  combo->setGeometry(10, 10, 120, 25);
  combo->show();
  EXPECT_EQ(combo->height(), 25);
  const QRect b = combo->ButtonRect();
  const int sb = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
  // QRect(QPoint, QPoint) is inclusive, so the button is scroll-bar-extent wide and leaves a
  // 2-pixel border on the right (118, 119), at the top (0, 1) and at the bottom (23, 24) of the
  // 120 x 25 box.
  EXPECT_EQ(b, QRect(QPoint(120 - sb - 2, 2), QPoint(117, 22)));

  // At rest the third ring is the window colour; hot or focused it shows the inner border.
  EXPECT_EQ(Pixel(combo, 2, 12), Rgb(SysWindowColor()));
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(combo, &enter);
  EXPECT_TRUE(combo->States() & TFlatComboBox::fcsHot);
  EXPECT_EQ(Pixel(combo, 2, 12), Rgb(SysButtonShadowColor()));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(combo, &leave);
  // Leave clears the hot state, and with no focus no state bit is left.
  EXPECT_EQ(combo->States(), 0u);
  combo->setFocus();
  EXPECT_TRUE(combo->States() & TFlatComboBox::fcsFocused);
  EXPECT_EQ(Pixel(combo, 2, 12), Rgb(SysButtonShadowColor()));
  other->setFocus();
  EXPECT_EQ(combo->States(), 0u);
  ResetVisualStyles();
}

TEST(FlatComboBox, HeightFollowsTheFontAndColoursFollowEnabled) {
  TFlatComboBox combo;
  QFont f("Arial");
  f.setPixelSize(20);
  combo.setFont(f);
  // The box sizes itself to the font's line height plus 6 pixels whenever the font is set, without
  // being shown.
  EXPECT_EQ(combo.height(), QFontMetrics(f).height() + 6);
  // Disabling switches Base to the button face colour and Text to the button shadow colour;
  // enabling again restores the window colour for Base.
  combo.setEnabled(false);
  EXPECT_EQ(Rgb(combo.palette().color(QPalette::Base)), Rgb(SysButtonFaceColor()));
  EXPECT_EQ(Rgb(combo.palette().color(QPalette::Text)), Rgb(SysButtonShadowColor()));
  combo.setEnabled(true);
  EXPECT_EQ(Rgb(combo.palette().color(QPalette::Base)), Rgb(SysWindowColor()));
}

// --- edits: Windows-1252 and length ------------------------------------------------------------

TEST(FormularEdit, RefusesCharactersWindows1252CannotHold) {
  TWindow win;
  auto* edit = new TFormularEdit(&win.w);
  edit->show();
  edit->setFocus();
  // "ß" and "€" exist in Windows-1252 and are kept; "✓" and "Ł" do not and are dropped one by one.
  TypeText(edit, QString::fromUtf8("Stra\u00dfe \u20ac\u2713\u0141"));
  EXPECT_EQ(edit->text(), QString::fromUtf8("Stra\u00dfe \u20ac"));
  QApplication::clipboard()->setText(QString::fromUtf8("a\u2192b"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  // A paste is filtered the same way: from "a→b" only the arrow is removed and "ab" is inserted.
  EXPECT_EQ(edit->text(), QString::fromUtf8("Stra\u00dfe \u20acab"));
}

TEST(FormularEdit, MaximumLengthLimitsTypingNotTheProgram) {
  TWindow win;
  auto* edit = new TFormularEdit(&win.w);
  edit->show();
  edit->setFocus();
  edit->SetMaxLength(3);
  QTest::keyClicks(edit, "abcdef");
  EXPECT_EQ(edit->text(), "abc");
  // setText() ignores the maximum length; only typing and pasting are limited.
  edit->setText("langer Wert");  // the program may set more
  EXPECT_EQ(edit->text(), "langer Wert");
  edit->SetMaxLength(1);  // the width rule: keeps the text, blocks typing
  // end(false) moves the cursor to the end without selecting, so typed keys append instead of
  // replacing.
  edit->end(false);
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(edit->text(), "langer Wert");
  QTest::keyClick(edit, Qt::Key_Backspace);
  // Lowering the limit below the current length keeps the text: typing is refused but deleting
  // still works.
  EXPECT_EQ(edit->text(), "langer Wer");
  QApplication::clipboard()->setText("12345");
  edit->SetMaxLength(12);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);  // a paste is cut to what fits
  // With 10 characters and a limit of 12, only "12" of the pasted "12345" fits.
  EXPECT_EQ(edit->text(), "langer Wer12");
  // A maximum of 0 removes the limit.
  edit->SetMaxLength(0);
  QTest::keyClicks(edit, "zz");
  EXPECT_EQ(edit->text(), "langer Wer12zz");
}

// --- date edit ---------------------------------------------------------------------------------

TEST(FormularDateEdit, ValueIsEightCharactersWithBlanks) {
  TFormularDateEdit edit;
  // MaskedText is always 8 characters, with a blank for each empty digit position; the display
  // shows those positions as underscores.
  EXPECT_EQ(edit.MaskedText(), "  .  .  ");
  edit.SetMaskedText("05.03.07");
  EXPECT_EQ(edit.MaskedText(), "05.03.07");
  EXPECT_EQ(edit.displayText(), "05.03.07");
  edit.SetMaskedText("  .  .  ");
  EXPECT_EQ(edit.displayText(), "__.__.__");
  edit.SetMaskedText("1 .12.  ");
  // A partly filled date round-trips with its blanks in place, so the value is stored as typed and
  // not checked as a date.
  EXPECT_EQ(edit.MaskedText(), "1 .12.  ");
}

TEST(FormularDateEdit, TypingFillsThePositionsAndAMissingYearIsRefused) {
  // dialogs collects the messages ValidateEdit shows, so the refusal's text can be checked below.
  TScriptedDialogs dialogs;
  TWindow win;
  auto* edit = new TFormularDateEdit(&win.w);
  edit->show();
  edit->setFocus();
  edit->home(false);
  EXPECT_TRUE(edit->ValidateEdit());  // unchanged: may be left
  // The letter "a" is refused at a digit position, so the year stays blank and validation fails
  // with one message.
  QTest::keyClicks(edit, "0503a");
  EXPECT_EQ(edit->MaskedText(), "05.03.  ");
  EXPECT_FALSE(edit->ValidateEdit());
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text,
            QString::fromUtf8("Ung\u00fcltiger Eingabewert. Mit der Taste ESC machen Sie die \u00c4nderungen r\u00fcckg\u00e4ngig."));
  QTest::keyClicks(edit, "07");
  EXPECT_EQ(edit->MaskedText(), "05.03.07");
  EXPECT_TRUE(edit->ValidateEdit());
  // Esc goes back to the text of the last program setting.
  edit->SetMaskedText("01.01.99");
  edit->home(false);
  // Typing overwrites the digit under the cursor: "01" becomes "31".
  QTest::keyClicks(edit, "3");
  EXPECT_EQ(edit->MaskedText(), "31.01.99");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->MaskedText(), "01.01.99");
  // Escape restores the last SetMaskedText value and clears Modified.
  EXPECT_FALSE(edit->Modified());
}

// --- editor list -------------------------------------------------------------------------------

TEST(FormEditorList, FindsByExactFieldNameAndOwnsItsControls) {
  TFormFieldList fields;
  TFormField* a = fields.AddEdit("AntragstellerNachnameSp1", 35, 0, 0, 10, 5, TFormField::DefaultFont());
  TFormField* b = fields.AddCheckbox("Gegenleistung", 0, 0, 5, 5);
  QWidget panel;
  // QPointer turns null when its widget is deleted, so the tests can see who deleted a control
  // without touching freed memory.
  QPointer<QWidget> ea, eb;
  {
    TFormEditorList list;
    ea = new TFormularEdit(&panel);
    eb = new TFormularCheckBox(&panel);
    SetEditorField(ea, a);
    SetEditorField(eb, b);
    // Add returns the index of the new entry; EditorByName matches the field name exactly, case
    // included.
    EXPECT_EQ(list.Add(ea), 0);
    EXPECT_EQ(list.Add(eb), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1), eb.data());
    EXPECT_EQ(EditorField(eb), b);
    EXPECT_EQ(list.EditorByName("Gegenleistung"), eb.data());
    EXPECT_EQ(list.EditorByName("gegenleistung"), nullptr);
    EXPECT_EQ(list.EditorByName("Fehlt"), nullptr);
    // Remove deletes the control itself, not only the entry.
    list.Remove(eb);
    EXPECT_TRUE(eb.isNull());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.EditorByName("Gegenleistung"), nullptr);
  }
  EXPECT_TRUE(ea.isNull());  // the list destroyed it
}

// The panel deletes the control first; Items(0) then yields nullptr, the lookup skips the dead
// entry, and the list's destructor at the end must not touch it again.
TEST(FormEditorList, SurvivesItsControlsDyingWithTheirPanel) {
  TFormEditorList list;
  auto* panel = new QWidget;
  list.Add(new QLineEdit(panel));
  delete panel;
  EXPECT_EQ(list.Items(0), nullptr);
  EXPECT_EQ(list.EditorByName("x"), nullptr);
}
