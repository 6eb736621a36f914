#include "app/uAccessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QTextBlock>
#include <QTextDocument>

#include "editor/uFormularEditorControls.h"
#include "editor/uqvFlatButton.h"
#include "help/uHtmlView.h"
#include "print/uUpDown.h"

namespace {

const char* const kStepButtonProperty = "kalnoStepButton";
const char* const kStepFormProperty = "kalnoStepForm";
int g_quietFocus = 0;

// Qt's default word and sentence lookup never returns for an offset at the end of the text (it
// looks for a boundary past the end); a screen reader asks there whenever the caret stands at the
// end of a box. The end is read as its last word or sentence.
QString TextAtOffset(const QAccessibleTextInterface& text, int offset, QAccessible::TextBoundaryType type,
                     int* start, int* end) {
  const int count = text.characterCount();
  if (offset == -2) offset = text.cursorPosition();
  if (offset == -1 || offset >= count) {
    if (count == 0 || type == QAccessible::CharBoundary) {
      *start = *end = -1;
      return QString();
    }
    offset = count - 1;
  }
  return text.QAccessibleTextInterface::textAtOffset(offset, type, start, end);
}

// A control whose text is one short line that is not edited: what a screen reader reads as the
// control's value (a combo box's shown code, an offset's label).
class TShownTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  TShownTextAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
  virtual QString ShownText() const = 0;

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return ShownText();
    return QAccessibleWidget::text(t);
  }

  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString s = ShownText();
    start = qBound(0, start, int(s.size()));
    end = end < 0 ? int(s.size()) : qBound(start, end, int(s.size()));
    return s.mid(start, end - start);
  }
  int characterCount() const override { return int(ShownText().size()); }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextAtOffset(*this, offset, type, start, end);
  }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }
};

// The code-list combo box: named by its box on the form whatever it holds; its value is the text
// it shows; its list is its child, with the display texts as item names (set on the items).
class TComboAccessible : public TShownTextAccessible {
 public:
  explicit TComboAccessible(TFormularComboBox* w) : TShownTextAccessible(w, QAccessible::ComboBox) {}
  TFormularComboBox* Combo() const { return static_cast<TFormularComboBox*>(widget()); }
  QString ShownText() const override { return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText(); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Combo()->accessibleName();
    return TShownTextAccessible::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = Combo()->ListOpen();
    s.editable = Combo()->isEditable();
    return s;
  }
  int childCount() const override { return Combo()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
    if (index == 1 && Combo()->isEditable()) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == Combo()->view()) return 0;
    if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) return 1;
    return -1;
  }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& name) override {
    if (name == showMenuAction() || name == pressAction()) {
      if (Combo()->view()->isVisible())
        Combo()->hidePopup();
      else
        Combo()->showPopup();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A drawn button: named by its caption unless given a name of its own, pressed like a button.
class TFlatButtonAccessible : public QAccessibleWidget {
 public:
  explicit TFlatButtonAccessible(TQVFlatButton* w) : QAccessibleWidget(w, QAccessible::Button) {}
  TQVFlatButton* Button() const { return static_cast<TQVFlatButton*>(widget()); }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && Button()->accessibleName().isEmpty()) return Button()->Caption();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && Button()->isEnabled()) Button()->Click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A step button: a page tab named by its hint, selected while its step is shown.
class TStepButtonAccessible : public QAccessibleWidget {
 public:
  explicit TStepButtonAccessible(QAbstractButton* w) : QAccessibleWidget(w, QAccessible::PageTab) {}
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    s.selected = Button()->isChecked();
    return s;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && Button()->isEnabled()) Button()->click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The offset control of the print-position dialog: a spin button whose value reads as its label.
class TUpDownAccessible : public TShownTextAccessible, public QAccessibleValueInterface {
 public:
  explicit TUpDownAccessible(TUpDown* w) : TShownTextAccessible(w, QAccessible::SpinBox) {}
  TUpDown* UpDown() const { return static_cast<TUpDown*>(widget()); }
  QString ShownText() const override { return UpDown()->ValueText(); }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return TShownTextAccessible::interface_cast(t);
  }
  // Its arrows are no stops of their own: the keys change the value.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QVariant currentValue() const override { return UpDown()->Position(); }
  void setCurrentValue(const QVariant& value) override { UpDown()->StepTo(value.toInt()); }
  QVariant maximumValue() const override { return UpDown()->Max(); }
  QVariant minimumValue() const override { return UpDown()->Min(); }
  QVariant minimumStepSize() const override { return 1; }
};

// A help page: a read-only text of many lines that a screen reader reads by its own commands
// (line by line, by sentence, all at once), with the caret the keyboard moves. Qt's own interface
// reads it as one label and runs table cells together; here every paragraph and table cell is a
// line of its own.
class THtmlViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit THtmlViewAccessible(THtmlView* w) : QAccessibleWidget(w, QAccessible::EditableText) {}
  THtmlView* View() const { return static_cast<THtmlView*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return text(0, characterCount());
    return QAccessibleWidget::text(t);
  }
  // The scroll bars are no stops of their own.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  void selection(int index, int* start, int* end) const override {
    const QTextCursor c = View()->textCursor();
    *start = *end = 0;
    if (index == 0 && c.hasSelection()) {
      *start = c.selectionStart();
      *end = c.selectionEnd();
    }
  }
  int selectionCount() const override { return View()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override {
    QTextCursor c = View()->textCursor();
    c.clearSelection();
    View()->setTextCursor(c);
  }
  void setSelection(int, int start, int end) override {
    QTextCursor c = View()->textCursor();
    c.setPosition(Clamp(start));
    c.setPosition(Clamp(end), QTextCursor::KeepAnchor);
    View()->setTextCursor(c);
  }
  int cursorPosition() const override { return View()->textCursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor c = View()->textCursor();
    c.setPosition(Clamp(position));
    View()->setTextCursor(c);
  }
  QString text(int start, int end) const override {
    QString raw = View()->document()->toRawText();
    raw.chop(1);  // the document's closing paragraph mark
    start = qBound(0, start, int(raw.size()));
    end = end < 0 ? int(raw.size()) : qBound(start, end, int(raw.size()));
    QString part = raw.mid(start, end - start);
    // Paragraph, line and table-cell marks each become one line break: the offsets stay the
    // document's own.
    for (QChar& ch : part) {
      const char16_t u = ch.unicode();
      if (u == 0x2029 || u == 0x2028 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFDEF) ch = QLatin1Char('\n');
    }
    return part;
  }
  int characterCount() const override { return qMax(0, View()->document()->characterCount() - 1); }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return TextAtOffset(*this, offset, type, start, end);
  }
  QRect characterRect(int offset) const override {
    QTextCursor c(View()->document());
    c.setPosition(Clamp(offset));
    QRect r = View()->cursorRect(c);
    r.setWidth(qMax(1, r.width()));
    return QRect(View()->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return View()->cursorForPosition(View()->viewport()->mapFromGlobal(point)).position();
  }
  void scrollToSubstring(int start, int) override {
    QTextCursor c(View()->document());
    c.setPosition(Clamp(start));
    View()->setTextCursor(c);
    View()->ensureCursorVisible();
  }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }

 private:
  int Clamp(int offset) const { return qBound(0, offset, characterCount()); }
};

// A one-line box of the form. Qt's own view of a line edit gives a screen reader the line at the
// caret without its last character when the caret stands at the end ("01.12.202" for
// "01.12.2026"), which is where it stands whenever a filled box gets the focus; the line of a
// one-line box is all of its text.
class TLineEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
 public:
  explicit TLineEditAccessible(QLineEdit* w) : QAccessibleWidget(w, QAccessible::EditableText) {}
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Edit()->isReadOnly();
    s.readOnly = Edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Edit()->displayText();
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t == QAccessible::Value && !Edit()->isReadOnly()) Edit()->setText(text);
  }

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index == 0 && Edit()->hasSelectedText()) {
      *start = Edit()->selectionStart();
      *end = *start + int(Edit()->selectedText().size());
    }
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Edit()->deselect(); }
  void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    const QString s = Edit()->displayText();
    start = qBound(0, start, int(s.size()));
    end = end < 0 ? int(s.size()) : qBound(start, end, int(s.size()));
    return s.mid(start, end - start);
  }
  int characterCount() const override { return int(Edit()->displayText().size()); }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (type != QAccessible::LineBoundary) return TextAtOffset(*this, offset, type, start, end);
    *start = 0;
    *end = characterCount();
    return Edit()->displayText();
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (type != QAccessible::LineBoundary) return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
    *start = *end = 0;  // one line: nothing before it
    return QString();
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (type != QAccessible::LineBoundary) return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
    *start = *end = characterCount();
    return QString();
  }
  QRect characterRect(int offset) const override {
    const QFontMetrics fm(Edit()->font());
    const QString s = Edit()->displayText();
    const int x = fm.horizontalAdvance(s.left(qBound(0, offset, int(s.size()))));
    const int w = offset >= 0 && offset < s.size() ? fm.horizontalAdvance(s.at(offset)) : 1;
    const QRect inner = Edit()->rect();
    return QRect(Edit()->mapToGlobal(QPoint(inner.left() + 2 + x, inner.top())), QSize(w, inner.height()));
  }
  int offsetAtPoint(const QPoint& point) const override { return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point)); }
  void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(start); }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }

  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (Edit()->isReadOnly()) return;
    QString s = Edit()->text();
    start = qBound(0, start, int(s.size()));
    end = qBound(start, end, int(s.size()));
    s.replace(start, end - start, text);
    Edit()->setText(s);
  }
};

// The form of a step: a screen reader names it, with the step's title, before the first box the
// focus enters in it.
class TStepFormAccessible : public QAccessibleWidget {
 public:
  explicit TStepFormAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Form) {}
};

QAccessibleInterface* Factory(const QString& key, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (auto* combo = qobject_cast<TFormularComboBox*>(object)) return new TComboAccessible(combo);
  if (auto* button = qobject_cast<TQVFlatButton*>(object)) return new TFlatButtonAccessible(button);
  if (auto* upDown = qobject_cast<TUpDown*>(object)) return new TUpDownAccessible(upDown);
  if (auto* view = qobject_cast<THtmlView*>(object)) return new THtmlViewAccessible(view);
  if (qobject_cast<TFormularEdit*>(object) || qobject_cast<TFormularDateEdit*>(object))
    return new TLineEditAccessible(static_cast<QLineEdit*>(object));
  if (w->property(kStepButtonProperty).toBool())
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return new TStepButtonAccessible(button);
  if (w->property(kStepFormProperty).toBool()) return new TStepFormAccessible(w);
  return nullptr;
}

// Whether a focus report names what really has the focus. Qt also reports a widget that got the
// focus only for a moment (a check that put it back at once) and a list whose current row the
// program moved in a window the user is not working in.
bool FocusReportIsTrue(QAccessibleEvent* event) {
  if (g_quietFocus > 0) return false;
  auto* w = qobject_cast<QWidget*>(event->object());
  if (!w) return true;
  // Menus and open lists move their own focus.
  if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) return true;
  if (w->window()->windowType() == Qt::Popup) return true;
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == w || (focus->focusProxy() == w));
}

QAccessible::UpdateHandler g_previousHandler = nullptr;

void Forward(QAccessibleEvent* event);

// A list that gets the focus is reported with its current row: a screen reader then reads the
// row, not only the list's name.
bool ForwardAsCurrentCell(QAccessibleEvent* event) {
  auto* view = qobject_cast<QAbstractItemView*>(event->object());
  if (!view || event->child() >= 0 || !view->currentIndex().isValid()) return false;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
  QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
  QAccessibleInterface* cell = table ? table->cellAt(view->currentIndex().row(), view->currentIndex().column()) : nullptr;
  if (!cell) return false;
  QAccessibleEvent cellEvent(cell, QAccessible::Focus);
  Forward(&cellEvent);
  return true;
}

void FilterUpdate(QAccessibleEvent* event) {
  if (event->type() == QAccessible::Focus && !FocusReportIsTrue(event)) return;
  if (event->type() == QAccessible::Focus && ForwardAsCurrentCell(event)) return;
  Forward(event);
}

void Forward(QAccessibleEvent* event) {
  // Qt has already applied a table model change to the interfaces before it came here; the
  // platform bridge does nothing more with it, and passing it through again would apply it twice.
  if (event->type() == QAccessible::TableModelChanged) return;
  if (g_previousHandler) {
    g_previousHandler(event);
    return;
  }
  // The platform bridge is reached through the default route: without a handler for a moment.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(FilterUpdate);
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
  g_previousHandler = QAccessible::installUpdateHandler(FilterUpdate);
}

void MarkStepButton(QWidget* button) {
  button->setProperty(kStepButtonProperty, true);
  // A view Qt made while the button was built is a check box's; the next one asked is ours.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button);
  if (made && made->role() != QAccessible::PageTab) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

void NameStepForm(QWidget* form, const QString& title) {
  if (!form) return;
  form->setProperty(kStepFormProperty, true);
  // A new step is a new form to a screen reader, which names a form only when the focus comes
  // into it from outside: the old view goes, the next one asked is new.
  if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(form))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
  form->setAccessibleName(title);
}

TQuietFocusReports::TQuietFocusReports() { ++g_quietFocus; }
TQuietFocusReports::~TQuietFocusReports() { --g_quietFocus; }

void ReportFocus(QWidget* widget) {
  if (!widget || !widget->hasFocus() || g_quietFocus > 0) return;
  QAccessibleEvent event(widget, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

namespace {
class TReportOnActivation : public QObject {
 public:
  TReportOnActivation(QWidget* window, QWidget* widget) : QObject(window), widget_(widget) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) {
      QTimer::singleShot(0, widget_.data(), [w = widget_] { ReportFocus(w); });
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};
}  // namespace

void ReportFocusWhenActive(QWidget* widget) {
  if (!widget) return;
  QWidget* window = widget->window();
  if (QApplication::activeWindow() == window) return;  // Qt reports it itself
  window->installEventFilter(new TReportOnActivation(window, widget));
}
