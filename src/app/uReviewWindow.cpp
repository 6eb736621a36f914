/*
 * A dialog that lists review findings in a five-column table, with a summary line, a detail line,
 * a reminder and buttons. Refresh asks the RunReview callback for findings, rebuilds every row and
 * tries to keep the earlier selection. Double click, the Gehe zu button and Return on the list all
 * lead to GoToSelected, which stores the finding in chosen_. In Review mode the window is a
 * non-modal tool window and GoToSelected calls GoTo; in the other modes it closes the dialog
 * instead. Row index i in the list is always index i in findings_, and both methods rely on this.
 */
#include "app/uReviewWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The order must match the header labels and the item's cell list in Refresh; ColCount is the
// column count and the loop bound.
enum TColumn { ColKind, ColStep, ColLine, ColCaption, ColMessage, ColCount };

// Return on a row goes to its box, as a double click does, instead of pressing the window's
// default button.
class TReturnGoesTo : public QObject {
 public:
  explicit TReturnGoesTo(TReviewWindow* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter carries KeypadModifier, so only that modifier is ignored; Shift+Return and
    // other combinations pass through unhandled.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
      return false;
    // With no current row the key goes on, so the default button (ButtonBack) takes it.
    if (!window_->List->currentItem()) return false;
    window_->GoToSelected();
    return true;
  }

 private:
  TReviewWindow* window_;
};

// A screen reader reads a row cell by cell; with the punctuation each row reads as one sentence:
// "Fehler: Schritt 3, Zeile 32, Katalog-Nr.: Bitte ...".
void SpeakRowAsSentence(QTreeWidgetItem* item) {
  // lastColumn is the last non-empty cell, so the sentence ends there even when later cells are
  // empty, for example when the message is blank.
  int lastColumn = -1;
  for (int c = 0; c < ColCount; ++c)
    if (!item->text(c).isEmpty()) lastColumn = c;
  for (int c = 0; c < ColCount; ++c) {
    const QString text = item->text(c);
    if (text.isEmpty()) continue;
    const bool last = c == lastColumn;
    QString spoken = text;
    // Kind and Caption introduce what follows, so they get a colon. Example: Fehler, Schritt 3,
    // empty line, Katalog-Nr., Bitte … gives "Fehler:", "Schritt 3,", "Katalog-Nr.:" and "Bitte
    // …". A final cell that already ends in a period gets no second one.
    if (c == ColKind || c == ColCaption)
      spoken += last ? QStringLiteral(".") : QStringLiteral(":");
    else if (!last)
      spoken += QLatin1Char(',');
    else if (!text.endsWith(QLatin1Char('.')))
      spoken += QLatin1Char('.');
    item->setData(c, Qt::AccessibleTextRole, spoken);
  }
}
}  // namespace

TReviewWindow::TReviewWindow(TMode mode, QWidget* parent) : QDialog(parent), mode_(mode) {
  setObjectName(QStringLiteral("ReviewWindow"));
  setWindowTitle(QStringLiteral("Prüfen"));
  // Beside the form, not over it for good: the user corrects while the list stays in view.
  if (mode == TMode::Review) setWindowFlag(Qt::Tool, true);
  resize(860, 340);

  auto* layout = new QVBoxLayout(this);
  Summary = new QLabel(this);
  Summary->setObjectName(QStringLiteral("Summary"));
  Summary->setWordWrap(true);
  layout->addWidget(Summary);

  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("List"));
  List->setAccessibleName(QStringLiteral("Befunde"));
  // The filter's QObject parent is the window, so the filter is deleted with it.
  List->installEventFilter(new TReturnGoesTo(this));
  List->setColumnCount(ColCount);
  List->setHeaderLabels({QStringLiteral("Art"), QStringLiteral("Schritt"), QStringLiteral("Zeile"),
                         QStringLiteral("Feld"), QStringLiteral("Was zu tun ist")});
  List->setRootIsDecorated(false);
  List->setItemsExpandable(false);
  List->setUniformRowHeights(false);
  List->setWordWrap(true);
  List->setAllColumnsShowFocus(true);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->header()->setStretchLastSection(true);
  List->setColumnWidth(ColKind, 70);
  List->setColumnWidth(ColStep, 70);
  List->setColumnWidth(ColLine, 70);
  List->setColumnWidth(ColCaption, 200);
  layout->addWidget(List, 1);
  connect(List, &QTreeWidget::itemDoubleClicked, this, [this] { GoToSelected(); });
  // Keeps the Gehe zu button enabled only while a row is current, and shows that row's field and
  // full message in Detail, where long messages wrap and can be selected.
  connect(List, &QTreeWidget::itemSelectionChanged, this, [this] {
    QTreeWidgetItem* item = List->currentItem();
    ButtonGoTo->setEnabled(item != nullptr);
    Detail->setText(item ? item->text(ColCaption) + QStringLiteral(": ") + item->text(ColMessage) : QString());
  });

  Detail = new QLabel(this);
  Detail->setObjectName(QStringLiteral("Detail"));
  Detail->setWordWrap(true);
  Detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Detail->setMinimumHeight(Detail->fontMetrics().lineSpacing() * 2);
  layout->addWidget(Detail);

  Reminder = new QLabel(SignatureReminder(), this);
  Reminder->setObjectName(QStringLiteral("Reminder"));
  Reminder->setWordWrap(true);
  Reminder->setStyleSheet(QStringLiteral("color: #800000;"));
  layout->addWidget(Reminder);

  auto* buttons = new QHBoxLayout;
  ButtonGoTo = new QPushButton(QStringLiteral("&Gehe zu"), this);
  ButtonGoTo->setObjectName(QStringLiteral("ButtonGoTo"));
  ButtonGoTo->setEnabled(false);
  connect(ButtonGoTo, &QPushButton::clicked, this, &TReviewWindow::GoToSelected);
  buttons->addWidget(ButtonGoTo);
  buttons->addStretch(1);
  if (mode != TMode::Review) {
    ButtonContinue = new QPushButton(
        mode == TMode::BeforePrint ? QStringLiteral("&Trotzdem drucken") : QStringLiteral("&Trotzdem anzeigen"), this);
    ButtonContinue->setObjectName(QStringLiteral("ButtonContinue"));
    // Accepted means go on anyway; Back and every Gehe zu in these modes end in Rejected, so the
    // caller tells the three apart through chosen_.
    connect(ButtonContinue, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ButtonContinue);
  }
  ButtonBack = new QPushButton(mode == TMode::Review ? QStringLiteral("Schließen") : QStringLiteral("&Zurück zum Formular"),
                               this);
  ButtonBack->setObjectName(QStringLiteral("ButtonBack"));
  // Going back is the safe answer: Return does not print a faulty form.
  ButtonBack->setDefault(true);
  connect(ButtonBack, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ButtonBack);
  layout->addLayout(buttons);
}

QString TReviewWindow::StepText(const TFinding& f) {
  // Step is stored zero-based and shown one-based: Step 2 becomes "Schritt 3". A negative step
  // leaves the cell empty.
  return f.Step >= 0 ? QStringLiteral("Schritt %1").arg(f.Step + 1) : QString();
}

QString TReviewWindow::LineText(const TFinding& f) {
  return f.Line > 0 ? QStringLiteral("Zeile %1").arg(f.Line) : QString();
}

void TReviewWindow::Refresh() {
  // The selection is remembered by field name and message, not by row, because the rebuilt list
  // may order or drop findings differently.
  QString selectedField, selectedMessage;
  if (QTreeWidgetItem* item = List->currentItem()) {
    const int i = List->indexOfTopLevelItem(item);
    if (i >= 0 && std::size_t(i) < findings_.size()) {
      selectedField = findings_[std::size_t(i)].FieldName;
      selectedMessage = findings_[std::size_t(i)].Message;
    }
  }
  // Without a RunReview callback the list becomes empty.
  findings_ = RunReview ? RunReview() : std::vector<TFinding>();
  List->clear();
  int errors = 0, hints = 0, keep = -1, sameField = -1;
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    const TFinding& f = findings_[i];
    (f.Kind == TFindingKind::Error ? errors : hints) += 1;
    auto* item = new QTreeWidgetItem(
        {FindingKindText(f.Kind), StepText(f), LineText(f), f.Caption, f.Message});
    item->setToolTip(ColMessage, f.Message);
    SpeakRowAsSentence(item);
    if (f.Kind == TFindingKind::Error) item->setForeground(ColKind, QColor(0xB0, 0x00, 0x00));
    List->addTopLevelItem(item);
    // First choice is the same finding; if it is gone, the first finding on the same field;
    // otherwise row 0.
    if (f.FieldName == selectedField && f.Message == selectedMessage) keep = int(i);
    if (f.FieldName == selectedField && sameField < 0) sameField = int(i);
  }
  if (keep < 0) keep = sameField;
  // A row is always chosen, so "Gehe zu" and Return work at once.
  if (keep < 0 && !findings_.empty()) keep = 0;
  if (keep >= 0) List->setCurrentItem(List->topLevelItem(keep));
  ButtonGoTo->setEnabled(List->currentItem() != nullptr);
  // When no row is current, Detail is cleared here so it shows no old finding.
  if (!List->currentItem()) Detail->clear();
  if (findings_.empty())
    Summary->setText(QStringLiteral("Die Prüfung hat nichts gefunden."));
  else
    Summary->setText(QStringLiteral("%1 Fehler und %2 %3. Doppelklicken Sie auf eine Zeile oder wählen Sie \"Gehe zu\", "
                                    "um das Feld zu bearbeiten.")
                         .arg(errors)
                         .arg(hints)
                         .arg(hints == 1 ? QStringLiteral("Hinweis") : QStringLiteral("Hinweise")));
}

void TReviewWindow::GoToSelected() {
  QTreeWidgetItem* item = List->currentItem();
  if (!item) return;
  const int i = List->indexOfTopLevelItem(item);
  // The guard keeps the index inside findings_ before it is copied.
  if (i < 0 || std::size_t(i) >= findings_.size()) return;
  chosen_ = findings_[std::size_t(i)];
  // In the modal modes the caller reads chosen_ after exec returns.
  if (mode_ != TMode::Review) {
    reject();  // the caller goes to the box once the modal window is gone
    return;
  }
  // In Review mode the window stays open beside the form; nothing happens if GoTo is unset.
  if (GoTo) GoTo(chosen_);
}
