#include "help/uHelpPanels.h"

#include <QAction>
#include <algorithm>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QSplitter>
#include <QSplitterHandle>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <climits>
#include <QVBoxLayout>

#include "help/FHtmlHilfe.h"
#include "help/uHelpButtons.h"
#include "help/uHelpPages.h"
#include "help/uHtmlView.h"
#include "help/uWebLinks.h"
#include "platform/UserDialogs.h"
#include "platform/uColors.h"
#include "storage/uProgramPaths.h"
#include "storage/uQVRegistry.h"

namespace {
const QString kHelpSection = QStringLiteral("\\Help\\");
const QString kPromotionSection = QStringLiteral("\\Werbung\\");

void Paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette pal = w->palette();
  pal.setColor(role, colour);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// A click handler that does nothing once the panels are gone (their buttons may outlive them
// while the main window is torn down).
std::function<void()> Guarded(THelpPanels* panels, void (THelpPanels::*handler)()) {
  return [guard = QPointer<THelpPanels>(panels), handler] {
    if (guard) (guard.data()->*handler)();
  };
}

// The viewers' own link rule: web addresses to the browser, other schemes nowhere.
void SafeLinks(THtmlView* view) {
  view->OnHotSpotClick = [](THtmlView*, const QString& target, bool& handled) {
    HandleLinkClick(target, handled);
  };
}

const char* const kRestingNameProperty = "kalnoRestingName";

// Tab and Shift+Tab walk the links of a page, each selected in turn (Return follows it); past
// the last one Tab leaves the page as usual.
class TLinkWalk : public QObject {
 public:
  explicit TLinkWalk(THtmlView* view) : QObject(view), view_(view) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return FollowSelectedLink();
    const bool back = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    const QList<QPair<int, int>> links = Links();
    const QTextCursor c = view_->textCursor();
    const int from = c.hasSelection() ? (back ? c.selectionStart() : c.selectionEnd()) : (back ? INT_MAX : -1);
    const QPair<int, int>* next = nullptr;
    for (const QPair<int, int>& link : links) {
      if (!back && link.first >= from && (!next || link.first < next->first)) next = &link;
      if (back && link.second <= from && (!next || link.first > next->first)) next = &link;
    }
    if (!next) {
      QTextCursor none = view_->textCursor();
      none.clearSelection();
      view_->setTextCursor(none);
      return false;  // Tab goes on to the next control
    }
    QTextCursor select(view_->document());
    select.setPosition(next->first);
    select.setPosition(next->second, QTextCursor::KeepAnchor);
    view_->setTextCursor(select);
    view_->ensureCursorVisible();
    return true;
  }

 private:
  bool FollowSelectedLink() {
    const QTextCursor c = view_->textCursor();
    if (!c.hasSelection()) return false;
    QTextCursor inside(view_->document());
    inside.setPosition(c.selectionStart() + 1);
    const QTextCharFormat format = inside.charFormat();
    if (!format.isAnchor() || format.anchorHref().isEmpty()) return false;
    Q_EMIT view_->anchorClicked(QUrl(format.anchorHref()));
    return true;
  }

  // Start and end of every link of the page, in order (adjacent pieces of one link joined).
  QList<QPair<int, int>> Links() const {
    QList<QPair<int, int>> links;
    QString lastHref;
    for (QTextBlock b = view_->document()->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat format = f.charFormat();
        if (!format.isAnchor() || format.anchorHref().isEmpty()) {
          lastHref.clear();
          continue;
        }
        if (!links.isEmpty() && format.anchorHref() == lastHref && links.last().second == f.position())
          links.last().second = f.position() + f.length();
        else
          links.append({f.position(), f.position() + f.length()});
        lastHref = format.anchorHref();
      }
    }
    return links;
  }

  THtmlView* view_;
};

// A screen reader hears the view's name change to the selected link's text as Tab reaches it,
// and the view's own name again once no link is selected.
void NameLinksForScreenReaders(THtmlView* view, const QString& restingName) {
  view->installEventFilter(new TLinkWalk(view));
  view->setProperty(kRestingNameProperty, restingName);
  view->setAccessibleName(restingName);
  auto update = [view] {
    const QTextCursor c = view->textCursor();
    QString name = view->property(kRestingNameProperty).toString();
    if (c.hasSelection()) {
      QTextCursor inside(c);
      inside.setPosition(c.selectionStart() + 1);
      if (inside.charFormat().isAnchor()) name = QStringLiteral("Link: ") + c.selectedText().simplified();
    }
    if (view->accessibleName() != name) view->setAccessibleName(name);
  };
  QObject::connect(view, &QTextEdit::selectionChanged, view, update);
  QObject::connect(view, qOverload<const QUrl&>(&QTextBrowser::highlighted), view, update);
}
}  // namespace

THelpPanels::THelpPanels(QWidget* mainWindow) : QObject(mainWindow) {
  BuildContextArea(mainWindow);
  BuildPromotion(mainWindow);
}

THelpPanels::~THelpPanels() = default;

void THelpPanels::BuildContextArea(QWidget* mainWindow) {
  panContainerContext_ = new QWidget(mainWindow);
  panContainerContext_->setObjectName(QStringLiteral("panContainerContext"));
  auto* outer = new QVBoxLayout(panContainerContext_);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  splitter_ = new QSplitter(Qt::Vertical, panContainerContext_);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  splitter_->setHandleWidth(kSplitterHeight);
  // The step help panel shrinks to its minimum and no further; only its "x" closes it.
  splitter_->setChildrenCollapsible(false);
  outer->addWidget(splitter_);

  // Form area, separator and context hint move as one pane above the splitter, so the hint can
  // never come between the splitter and the step help.
  topPane_ = new QWidget(splitter_);
  topLayout_ = new QVBoxLayout(topPane_);
  topLayout_->setContentsMargins(0, 0, 0, 0);
  topLayout_->setSpacing(0);
  topLayout_->addStretch(1);  // stands in for the form area until it is set

  panTrenner_ = new QWidget(topPane_);
  panTrenner_->setObjectName(QStringLiteral("panTrenner"));
  panTrenner_->setFixedHeight(kSeparatorHeight);
  panTrenner_->hide();
  topLayout_->addWidget(panTrenner_);

  panContextHelp_ = new QFrame(topPane_);
  panContextHelp_->setObjectName(QStringLiteral("panContextHelp"));
  panContextHelp_->setFrameShape(QFrame::Box);
  panContextHelp_->setFrameShadow(QFrame::Plain);
  panContextHelp_->setLineWidth(1);
  panContextHelp_->setFixedHeight(kContextHelpHeight);
  Paint(panContextHelp_, QPalette::Window, Qt::white);
  Paint(panContextHelp_, QPalette::WindowText, Qt::black);  // its border, also on a dark desktop
  auto* contextLayout = new QVBoxLayout(panContextHelp_);
  contextLayout->setContentsMargins(0, 0, 0, 0);
  laContextHelp_ = new QLabel(panContextHelp_);
  laContextHelp_->setObjectName(QStringLiteral("laContextHelp"));
  laContextHelp_->setWordWrap(true);
  // Hints quote field values; they are never markup.
  laContextHelp_->setTextFormat(Qt::PlainText);
  laContextHelp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  laContextHelp_->setMargin(2);
  QFont hintFont(QStringLiteral("Verdana"));
  hintFont.setPixelSize(12);
  laContextHelp_->setFont(hintFont);
  Paint(laContextHelp_, QPalette::Window, ColorFromBGR(0xFFFFFF));
  {
    QPalette pal = laContextHelp_->palette();
    pal.setColor(QPalette::WindowText, ColorFromBGR(0x000080));  // maroon
    laContextHelp_->setPalette(pal);
  }
  // Assistive technology reads the hint as the label's text; this says what the text is.
  laContextHelp_->setAccessibleDescription(QStringLiteral("Kontexthilfe zum Feld"));
  contextLayout->addWidget(laContextHelp_);
  panContextHelp_->hide();
  topLayout_->addWidget(panContextHelp_);
  splitter_->addWidget(topPane_);

  panHelpContainer_ = new QFrame(splitter_);
  panHelpContainer_->setObjectName(QStringLiteral("panHelpContainer"));
  panHelpContainer_->setFrameShape(QFrame::Box);
  panHelpContainer_->setFrameShadow(QFrame::Plain);
  panHelpContainer_->setLineWidth(1);
  panHelpContainer_->setMinimumHeight(kMinStepHelpHeight);
  Paint(panHelpContainer_, QPalette::Window, ColorFromBGR(0xC0C0C0));
  auto* helpLayout = new QHBoxLayout(panHelpContainer_);
  helpLayout->setContentsMargins(0, 0, 0, 0);
  helpLayout->setSpacing(0);
  htmlView_ = new THtmlView(panHelpContainer_);
  htmlView_->setObjectName(QStringLiteral("HTMLView"));
  SafeLinks(htmlView_);
  // A caret the arrow keys move: a screen reader reads the page line by line with it.
  htmlView_->setTextInteractionFlags(htmlView_->textInteractionFlags() | Qt::TextSelectableByKeyboard);
  NameLinksForScreenReaders(htmlView_, QStringLiteral("Hilfe zu Schritt 1"));
  helpLayout->addWidget(htmlView_, 1);
  panCloseHelp_ = new QWidget(panHelpContainer_);
  panCloseHelp_->setObjectName(QStringLiteral("panCloseHelp"));
  panCloseHelp_->setFixedWidth(25);
  Paint(panCloseHelp_, QPalette::Window, ColorFromBGR(0x008000));
  buttonCloseHelp_ = CreateHelpFlatButton(QStringLiteral("x"), panCloseHelp_, Guarded(this, &THelpPanels::ButtonCloseHelpClick));
  buttonCloseHelp_->setObjectName(QStringLiteral("ButtonCloseHelp"));
  buttonCloseHelp_->setAccessibleName(QStringLiteral("Hilfe schließen"));
  buttonCloseHelp_->setGeometry(3, 3, 19, 20);
  helpLayout->addWidget(panCloseHelp_);
  panHelpContainer_->hide();
  splitter_->addWidget(panHelpContainer_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);

  helpPopup_ = new QMenu(htmlView_);
  helpPopup_->setObjectName(QStringLiteral("HelpPopup"));
  mnuDruckeHelptext_ = helpPopup_->addAction(QStringLiteral("Drucken"));
  mnuDruckeHelptext_->setObjectName(QStringLiteral("mnuDruckeHelptext"));
  htmlView_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(htmlView_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { helpPopup_->popup(htmlView_->viewport()->mapToGlobal(pos)); });
  connect(mnuDruckeHelptext_, &QAction::triggered, this, [this] { mnuDruckeHelptextClick(); });

  buttonImageHelp_ = CreateHelpFlatButton(QStringLiteral("Hilfe ?"), mainWindow, Guarded(this, &THelpPanels::ButtonImageHelpClick));
  buttonImageHelp_->setObjectName(QStringLiteral("ButtonImageHelp"));
  buttonImageHelp_->setAccessibleName(QStringLiteral("Hilfe zu diesem Schritt"));
  buttonImageHelp_->setFixedSize(65, 30);

  smKontextHilfe_ = new QAction(QStringLiteral("Kontext Hilfe zu den einzelnen Ausfüll-Schritten"), this);
  smKontextHilfe_->setObjectName(QStringLiteral("smKontextHilfe"));
  smKontextHilfe_->setCheckable(true);

  connect(smKontextHilfe_, &QAction::triggered, this, [this] { smKontextHilfeClick(); });
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    if (!StepHelpVisible()) return;
    stepHelpHeight_ = panHelpContainer_->height();
    userSized_ = true;
  });
  panContainerContext_->installEventFilter(this);
}

void THelpPanels::BuildPromotion(QWidget* mainWindow) {
  panWerbungContent_ = new QWidget(mainWindow);
  panWerbungContent_->setObjectName(QStringLiteral("panWerbungContent"));
  Paint(panWerbungContent_, QPalette::Window, ColorFromBGR(0x808000));  // teal
  panWerbungContent_->setFixedWidth(kPromotionWidth);
  auto* column = new QVBoxLayout(panWerbungContent_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  panWerbungInnerContainer_ = new QFrame(panWerbungContent_);
  panWerbungInnerContainer_->setObjectName(QStringLiteral("panWerbungInnerContainer"));
  panWerbungInnerContainer_->setFrameShape(QFrame::Box);
  panWerbungInnerContainer_->setFrameShadow(QFrame::Plain);
  panWerbungInnerContainer_->setLineWidth(1);
  panWerbungInnerContainer_->setFixedWidth(kPromotionInnerWidth);
  Paint(panWerbungInnerContainer_, QPalette::Window, Qt::white);
  auto* inner = new QVBoxLayout(panWerbungInnerContainer_);
  inner->setContentsMargins(0, 0, 0, 0);
  htmlViewerWerbung_ = new THtmlView(panWerbungInnerContainer_);
  htmlViewerWerbung_->setObjectName(QStringLiteral("HTMLViewerWerbung"));
  htmlViewerWerbung_->UsePromotionLook();
  NameLinksForScreenReaders(htmlViewerWerbung_, QStringLiteral("Werbung"));
  htmlViewerWerbung_->OnHotSpotClick = [guard = QPointer<THelpPanels>(this)](THtmlView* sender, const QString& target,
                                                                              bool& handled) {
    if (guard)
      guard->HTMLViewerWerbungHotSpotClick(sender, target, handled);
    else
      handled = true;
  };
  inner->addWidget(htmlViewerWerbung_);
  row->addWidget(panWerbungInnerContainer_);
  column->addLayout(row, 1);
  panWerbungBorderBottom_ = new QWidget(panWerbungContent_);
  panWerbungBorderBottom_->setObjectName(QStringLiteral("panWerbungBorderBottom"));
  panWerbungBorderBottom_->setFixedHeight(40);
  column->addWidget(panWerbungBorderBottom_);

  buttonCloseWerbung_ = CreateHelpFlatButton(QStringLiteral("x"), htmlViewerWerbung_, Guarded(this, &THelpPanels::ButtonCloseWerbungClick));
  buttonCloseWerbung_->setObjectName(QStringLiteral("ButtonCloseWerbung"));
  buttonCloseWerbung_->setAccessibleName(QStringLiteral("Werbung schließen"));
  buttonCloseWerbung_->setFixedSize(19, 20);
  htmlViewerWerbung_->SetTopRightControl(buttonCloseWerbung_, 5, 3);
  panWerbungContent_->hide();
}

void THelpPanels::SetFormArea(QWidget* formArea) {
  if (formArea_ == formArea) return;
  if (formArea_) topLayout_->removeWidget(formArea_);
  QLayoutItem* placeholder = topLayout_->itemAt(0);
  if (placeholder && placeholder->spacerItem()) delete topLayout_->takeAt(0);
  formArea_ = formArea;
  if (formArea) topLayout_->insertWidget(0, formArea, 1);
}

QWidget* THelpPanels::SplitterHandle() const { return splitter_->handle(1); }

bool THelpPanels::StepHelpVisible() const { return !panHelpContainer_->isHidden(); }
bool THelpPanels::ContextHelpVisible() const { return !panContextHelp_->isHidden(); }
bool THelpPanels::SplitterVisible() const { return StepHelpVisible() && !SplitterHandle()->isHidden(); }
bool THelpPanels::PromotionVisible() const { return !panWerbungContent_->isHidden(); }

bool THelpPanels::eventFilter(QObject* watched, QEvent* event) {
  // Half of the area goes to the step help until the user drags the splitter. The area's first
  // sizes are passing ones (the window is laid out before the window manager maximises it), so
  // the half is taken anew whenever the area changes.
  if (watched == panContainerContext_ && event->type() == QEvent::Resize && !userSized_ &&
      panContainerContext_->height() > 0) {
    stepHelpHeight_ = qMax(kMinStepHelpHeight, panContainerContext_->height() / 2);
    ApplyStepHelpHeight();
  }
  if (watched == panContainerContext_ && event->type() == QEvent::Resize && ContextHelpVisible()) FitContextHelp();
  return QObject::eventFilter(watched, event);
}

void THelpPanels::ApplyStepHelpHeight() {
  if (!StepHelpVisible() || stepHelpHeight_ < 0) return;
  const int total = splitter_->height() - kSplitterHeight;
  if (total <= 0) return;
  const int help = qMin(stepHelpHeight_, qMax(kMinStepHelpHeight, total - kMinStepHelpHeight));
  splitter_->setSizes({total - help, help});
}

void THelpPanels::SetCheckMark() { smKontextHilfe_->setChecked(StepHelpVisible()); }

void THelpPanels::ButtonImageHelpClick() {
  // A shown hint stays where it is, above the splitter; the pane layout keeps the order.
  panHelpContainer_->show();
  ApplyStepHelpHeight();
  SetCheckMark();
}

void THelpPanels::ButtonCloseHelpClick() {
  if (StepHelpVisible() && panHelpContainer_->height() > 0 && panContainerContext_->isVisible())
    stepHelpHeight_ = panHelpContainer_->height();
  panHelpContainer_->hide();
  SetCheckMark();
}

void THelpPanels::smKontextHilfeClick() {
  if (StepHelpVisible())
    ButtonCloseHelpClick();
  else
    ButtonImageHelpClick();
}

void THelpPanels::ShowContextHelp() {
  if (ContextHelpVisible()) return;
  panTrenner_->show();
  panContextHelp_->show();
}

void THelpPanels::SetContextHint(const QString& hint) {
  if (hint.isEmpty()) return;
  laContextHelp_->setText(hint);
  ShowContextHelp();
}

void THelpPanels::ShowFieldHint(const QString& hint) {
  laContextHelp_->setText(hint);
  if (hint.isEmpty()) {
    HideContextHelp();
    return;
  }
  FitContextHelp();
  ShowContextHelp();
}

void THelpPanels::FitContextHelp() {
  const int frame = 2 * panContextHelp_->frameWidth();
  const int width = topPane_->width() - frame;
  if (width <= 0) return;
  const int needed = laContextHelp_->heightForWidth(width) + frame;
  const int most = std::max(kContextHelpHeight, topPane_->height() / 3);
  const int height = std::clamp(needed, kContextHelpHeight, most);
  if (panContextHelp_->height() != height || panContextHelp_->minimumHeight() != height)
    panContextHelp_->setFixedHeight(height);
}

void THelpPanels::HideContextHelp() {
  panTrenner_->hide();
  panContextHelp_->hide();
}

bool THelpPanels::ShowStepHelp(int step) { return LoadHelpPage(*htmlView_, StepHelpPagePath(step)); }

void THelpPanels::StepShown(int step) {
  ShowStepHelp(step);
  htmlView_->setProperty(kRestingNameProperty, QStringLiteral("Hilfe zu Schritt %1").arg(step + 1));
  htmlView_->setAccessibleName(htmlView_->property(kRestingNameProperty).toString());
  HideContextHelp();
}

void THelpPanels::mnuDruckeHelptextClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Hilfe"));
  printer.setFromTo(1, 99);
  if (!Dialogs().PrintDialog(printer, 0)) return;
  int from = printer.fromPage(), to = printer.toPage();
  if (from <= 0 && to <= 0) {
    from = 1;
    to = 99;
  }
  if (!htmlView_->PrintPages(printer, from, to))
    Dialogs().ShowError(QStringLiteral("Der Hilfetext konnte nicht gedruckt werden."));
}

THtmlHilfe* THelpPanels::HelpWindow() {
  if (!helpWindow_) helpWindow_ = new THtmlHilfe(qobject_cast<QWidget*>(parent()));
  return helpWindow_;
}

void THelpPanels::btnHilfeClick() { HelpWindow()->ShowHelp(); }

void THelpPanels::RestoreStepHelp() {
  if (QVRegIniFile().ReadBool(kHelpSection, QStringLiteral("StepHelp"), true)) ButtonImageHelpClick();
}

void THelpPanels::SaveStepHelp() const {
  QVRegIniFile().WriteBool(kHelpSection, QStringLiteral("StepHelp"), StepHelpVisible());
}

void THelpPanels::ShowPromotion() {
  const int count = QVRegIniFile().ReadInteger(kPromotionSection, QStringLiteral("Count"), 8);
  panWerbungContent_->hide();
  // "count + 1 <= 10", written so that a stored maximum integer cannot overflow.
  if (count < 10) {
    QVRegIniFile().WriteInteger(kPromotionSection, QStringLiteral("Count"), count + 1);
    return;
  }
  panWerbungContent_->show();
  const QString page = RuntimeFolder() + QStringLiteral("w2.htm");
  if (QFileInfo(page).isFile()) {
    htmlViewerWerbung_->Clear();
    htmlViewerWerbung_->LoadFromFile(page);
  }
  panWerbungContent_->setFixedWidth(kPromotionShownWidth);
  panWerbungInnerContainer_->setFixedWidth(kPromotionShownInnerWidth);
  QVRegIniFile().WriteInteger(kPromotionSection, QStringLiteral("Count"), 0);
}

void THelpPanels::ButtonCloseWerbungClick() { panWerbungContent_->hide(); }

void THelpPanels::HTMLViewerWerbungHotSpotClick(QObject*, const QString& target, bool& handled) {
  HandleLinkClick(target, handled);
}

void THelpPanels::btnHandbuchClick() { OpenURL(KalnoManualAddress()); }
void THelpPanels::btnKALNOHomepageClick() { OpenURL(KalnoHomepageAddress()); }
void THelpPanels::smKALNOProdukteClick() { OpenURL(KalnoFormsAddress()); }
