/*
 * Builds and runs the help widgets of the main window. A vertical splitter holds a top pane (form
 * area, separator, context hint) above the step help viewer with its close strip, and a separate
 * side panel shows the promotion page. The splitter's moves, the close button and an event filter
 * on the container share stepHelpHeight_ and userSized_: the filter sets the height to half the
 * area until the user drags, and opening the panel applies the stored height. The check mark, hint
 * size and promotion counter follow from the visibility of the panels and the ini file.
 */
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
// Section names for QVRegIniFile; the step help flag and the promotion counter are stored under
// them.
const QString kHelpSection = QStringLiteral("\\Help\\");
const QString kPromotionSection = QStringLiteral("\\Werbung\\");

// Without autoFillBackground a child widget does not paint its Window colour, so every colour set
// here also turns filling on.
void Paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette pal = w->palette();
  pal.setColor(role, colour);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// A click handler that does nothing once the panels are gone (their buttons may outlive them
// while the main window is torn down).
std::function<void()> Guarded(THelpPanels* panels, void (THelpPanels::*handler)()) {
  // The QPointer turns null when the panels are destroyed, so a later click calls nothing.
  return [guard = QPointer<THelpPanels>(panels), handler] {
    if (guard) (guard.data()->*handler)();
  };
}

// The viewers' own link rule: web addresses to the browser, other schemes nowhere.
void SafeLinks(THtmlView* view) {
  // If HandleLinkClick leaves handled false, THtmlView follows the target itself, and only for
  // relative references.
  view->OnHotSpotClick = [](THtmlView*, const QString& target, bool& handled) {
    HandleLinkClick(target, handled);
  };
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
  // The handle width matches kSplitterHeight, which ApplyStepHelpHeight subtracts from the
  // splitter's height.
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
  // SetFormArea recognises this stretch as a spacer at index 0 and deletes it the first time a
  // form area arrives.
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
  // The colour is given in BGR order, so 0x000080 below has its 0x80 in the red channel.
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

  // Starts hidden; ButtonImageHelpClick or RestoreStepHelp opens it, and its minimum height is the
  // same 60 px that ApplyStepHelpHeight keeps.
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
  helpLayout->addWidget(htmlView_, 1);
  panCloseHelp_ = new QWidget(panHelpContainer_);
  panCloseHelp_->setObjectName(QStringLiteral("panCloseHelp"));
  panCloseHelp_->setFixedWidth(25);
  Paint(panCloseHelp_, QPalette::Window, ColorFromBGR(0x008000));
  buttonCloseHelp_ = CreateHelpFlatButton(QStringLiteral("x"), panCloseHelp_, Guarded(this, &THelpPanels::ButtonCloseHelpClick));
  buttonCloseHelp_->setObjectName(QStringLiteral("ButtonCloseHelp"));
  // 3 + 19 + 3 fills the 25 px strip, so the button sits centred across it.
  buttonCloseHelp_->setGeometry(3, 3, 19, 20);
  helpLayout->addWidget(panCloseHelp_);
  panHelpContainer_->hide();
  splitter_->addWidget(panHelpContainer_);
  // When the splitter grows or shrinks, the top pane takes the change and the step help keeps its
  // height.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);

  helpPopup_ = new QMenu(htmlView_);
  helpPopup_->setObjectName(QStringLiteral("HelpPopup"));
  mnuDruckeHelptext_ = helpPopup_->addAction(QStringLiteral("Drucken"));
  mnuDruckeHelptext_->setObjectName(QStringLiteral("mnuDruckeHelptext"));
  htmlView_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the menu position in viewport coordinates, so the position is mapped
  // from the viewport, not from the view.
  connect(htmlView_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { helpPopup_->popup(htmlView_->viewport()->mapToGlobal(pos)); });
  connect(mnuDruckeHelptext_, &QAction::triggered, this, [this] { mnuDruckeHelptextClick(); });

  // Parented to the main window and not to the container; the main window places it in its own
  // layout.
  buttonImageHelp_ = CreateHelpFlatButton(QStringLiteral("Hilfe ?"), mainWindow, Guarded(this, &THelpPanels::ButtonImageHelpClick));
  buttonImageHelp_->setObjectName(QStringLiteral("ButtonImageHelp"));
  buttonImageHelp_->setFixedSize(65, 30);

  smKontextHilfe_ = new QAction(QStringLiteral("Kontext Hilfe zu den einzelnen Ausfüll-Schritten"), this);
  smKontextHilfe_->setObjectName(QStringLiteral("smKontextHilfe"));
  smKontextHilfe_->setCheckable(true);

  connect(smKontextHilfe_, &QAction::triggered, this, [this] { smKontextHilfeClick(); });
  // Drags are recorded only while the step help shows. Setting userSized_ stops the event filter
  // from resetting the height to half the area.
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    if (!StepHelpVisible()) return;
    stepHelpHeight_ = panHelpContainer_->height();
    userSized_ = true;
  });
  panContainerContext_->installEventFilter(this);
}

// Builds the promotion panel hidden and at its narrow width; ShowPromotion decides whether it
// appears and widens it.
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
  // The stretch pushes the fixed-width inner frame to the right edge of the teal panel.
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
  htmlViewerWerbung_->OnHotSpotClick = [guard = QPointer<THelpPanels>(this)](THtmlView* sender, const QString& target,
                                                                              bool& handled) {
    // Once the panels are gone, the click is marked handled so the view does not follow the link
    // on its own.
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

  // SetTopRightControl reparents the button to the viewer and keeps it 5 px from the viewport's
  // right edge and 3 px from its top, also after each resize.
  buttonCloseWerbung_ = CreateHelpFlatButton(QStringLiteral("x"), htmlViewerWerbung_, Guarded(this, &THelpPanels::ButtonCloseWerbungClick));
  buttonCloseWerbung_->setObjectName(QStringLiteral("ButtonCloseWerbung"));
  buttonCloseWerbung_->setFixedSize(19, 20);
  htmlViewerWerbung_->SetTopRightControl(buttonCloseWerbung_, 5, 3);
  panWerbungContent_->hide();
}

// Assigning the same widget again changes nothing. The previous form area is only taken out of the
// layout, not deleted, and the new one goes to index 0 with stretch 1, so it takes all free space
// above the separator and hint.
void THelpPanels::SetFormArea(QWidget* formArea) {
  if (formArea_ == formArea) return;
  if (formArea_) topLayout_->removeWidget(formArea_);
  QLayoutItem* placeholder = topLayout_->itemAt(0);
  if (placeholder && placeholder->spacerItem()) delete topLayout_->takeAt(0);
  formArea_ = formArea;
  if (formArea) topLayout_->insertWidget(0, formArea, 1);
}

// Handle 0 of a QSplitter is never shown; handle 1 lies between the top pane and the step help.
QWidget* THelpPanels::SplitterHandle() const { return splitter_->handle(1); }

// isHidden reports only an explicit hide, so these answers are already correct before the main
// window is shown.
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
    // For example, a 500 px area gives 250 px, and a 100 px area gives the 60 px minimum.
    stepHelpHeight_ = qMax(kMinStepHelpHeight, panContainerContext_->height() / 2);
    ApplyStepHelpHeight();
  }
  // A new width changes where the hint wraps, so its height is fitted again.
  if (watched == panContainerContext_ && event->type() == QEvent::Resize && ContextHelpVisible()) FitContextHelp();
  return QObject::eventFilter(watched, event);
}

void THelpPanels::ApplyStepHelpHeight() {
  // -1 means no height has been measured yet, and then the splitter keeps its own sizes.
  if (!StepHelpVisible() || stepHelpHeight_ < 0) return;
  const int total = splitter_->height() - kSplitterHeight;
  if (total <= 0) return;
  // Example: a 404 px splitter gives total 400; a stored 250 gives sizes {150, 250}, and a stored
  // 390 is cut to 340 so the top pane keeps 60.
  const int help = qMin(stepHelpHeight_, qMax(kMinStepHelpHeight, total - kMinStepHelpHeight));
  splitter_->setSizes({total - help, help});
}

// The menu item's check mark copies the panel state after each open and close.
void THelpPanels::SetCheckMark() { smKontextHilfe_->setChecked(StepHelpVisible()); }

void THelpPanels::ButtonImageHelpClick() {
  // A shown hint stays where it is, above the splitter; the pane layout keeps the order.
  panHelpContainer_->show();
  ApplyStepHelpHeight();
  SetCheckMark();
}

void THelpPanels::ButtonCloseHelpClick() {
  // The height is stored only while the panel is really on screen, so closing it before the window
  // shows, or during teardown, does not save 0.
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
  // Returns early when the hint is already shown, so the separator and panel are not shown a
  // second time.
  if (ContextHelpVisible()) return;
  panTrenner_->show();
  panContextHelp_->show();
}

void THelpPanels::SetContextHint(const QString& hint) {
  // An empty hint returns before any change, so the hint shown before stays; ShowFieldHint hides
  // the panel instead.
  if (hint.isEmpty()) return;
  laContextHelp_->setText(hint);
  ShowContextHelp();
}

void THelpPanels::ShowFieldHint(const QString& hint) {
  // The text is set even when it is empty, so a hidden panel holds no old hint.
  laContextHelp_->setText(hint);
  if (hint.isEmpty()) {
    HideContextHelp();
    return;
  }
  FitContextHelp();
  ShowContextHelp();
}

void THelpPanels::FitContextHelp() {
  // Example: a 402 px wide top pane with a 1 px frame leaves 400 px for the label. A label that
  // needs 100 px gives 102, which a 600 px pane allows (up to 200); a 150 px pane caps it at 65.
  const int frame = 2 * panContextHelp_->frameWidth();
  const int width = topPane_->width() - frame;
  if (width <= 0) return;
  const int needed = laContextHelp_->heightForWidth(width) + frame;
  const int most = std::max(kContextHelpHeight, topPane_->height() / 3);
  const int height = std::clamp(needed, kContextHelpHeight, most);
  // The height is set only when it differs or is not yet fixed at that value, so a resize that
  // changes nothing does not re-fix the panel.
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
  // Loads the page first and then hides the previous step's hint.
  HideContextHelp();
}

void THelpPanels::mnuDruckeHelptextClick() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Hilfe"));
  // The dialog opens with pages 1 to 99. A choice of all pages reports 0 for both, which is then
  // widened back to 1 to 99.
  printer.setFromTo(1, 99);
  if (!Dialogs().PrintDialog(printer, 0)) return;
  int from = printer.fromPage(), to = printer.toPage();
  if (from <= 0 && to <= 0) {
    from = 1;
    to = 99;
  }
  // PrintPages lifts a start below 1 to 1 and an end below the start to the start, and fails when
  // the printer is invalid or ends in error.
  if (!htmlView_->PrintPages(printer, from, to))
    Dialogs().ShowError(QStringLiteral("Der Hilfetext konnte nicht gedruckt werden."));
}

THtmlHilfe* THelpPanels::HelpWindow() {
  // Created on the first call only, with the main window, this object's parent, as its parent.
  if (!helpWindow_) helpWindow_ = new THtmlHilfe(qobject_cast<QWidget*>(parent()));
  return helpWindow_;
}

void THelpPanels::btnHilfeClick() { HelpWindow()->ShowHelp(); }

void THelpPanels::RestoreStepHelp() {
  // With no stored value, the default true opens the step help.
  if (QVRegIniFile().ReadBool(kHelpSection, QStringLiteral("StepHelp"), true)) ButtonImageHelpClick();
}

void THelpPanels::SaveStepHelp() const {
  QVRegIniFile().WriteBool(kHelpSection, QStringLiteral("StepHelp"), StepHelpVisible());
}

void THelpPanels::ShowPromotion() {
  // A missing value counts as 8: starts with 8 and 9 only write 9 and 10, and the start that reads
  // 10 shows the panel and writes 0. After that, every eleventh start shows it.
  const int count = QVRegIniFile().ReadInteger(kPromotionSection, QStringLiteral("Count"), 8);
  panWerbungContent_->hide();
  // "count + 1 <= 10", written so that a stored maximum integer cannot overflow.
  if (count < 10) {
    QVRegIniFile().WriteInteger(kPromotionSection, QStringLiteral("Count"), count + 1);
    return;
  }
  panWerbungContent_->show();
  // When w2.htm is missing, the panel still shows with whatever the viewer held before.
  const QString page = RuntimeFolder() + QStringLiteral("w2.htm");
  if (QFileInfo(page).isFile()) {
    htmlViewerWerbung_->Clear();
    htmlViewerWerbung_->LoadFromFile(page);
  }
  // Widened from the narrow widths set in BuildPromotion, only when shown.
  panWerbungContent_->setFixedWidth(kPromotionShownWidth);
  panWerbungInnerContainer_->setFixedWidth(kPromotionShownInnerWidth);
  QVRegIniFile().WriteInteger(kPromotionSection, QStringLiteral("Count"), 0);
}

void THelpPanels::ButtonCloseWerbungClick() { panWerbungContent_->hide(); }

// The sender is not used; promotion links follow the same rule as the step help's.
void THelpPanels::HTMLViewerWerbungHotSpotClick(QObject*, const QString& target, bool& handled) {
  HandleLinkClick(target, handled);
}

// Each button opens its fixed web address through OpenURL.
void THelpPanels::btnHandbuchClick() { OpenURL(KalnoManualAddress()); }
void THelpPanels::btnKALNOHomepageClick() { OpenURL(KalnoHomepageAddress()); }
void THelpPanels::smKALNOProdukteClick() { OpenURL(KalnoFormsAddress()); }
