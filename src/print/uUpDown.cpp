/*
 * Implements TUpDown: two auto-repeating arrow buttons and the arrow keys change the position by
 * one step each. The position changes through Step, SetPosition or SetRange. Only Step emits
 * Clicked, so callers that set the position directly must update their own display.
 */
#include "print/uUpDown.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QToolButton>

TUpDown::TUpDown(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation), increase_(new QToolButton(this)), decrease_(new QToolButton(this)) {
  const bool horz = orientation == Qt::Horizontal;
  increase_->setArrowType(horz ? Qt::RightArrow : Qt::UpArrow);
  decrease_->setArrowType(horz ? Qt::LeftArrow : Qt::DownArrow);
  for (QToolButton* b : {increase_, decrease_}) {
    // Holding an arrow repeats its clicks. The buttons never take focus, so the keys keep going to
    // the control, which is reached by Tab.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  increase_->setAccessibleName(horz ? QStringLiteral("Nach rechts") : QStringLiteral("Nach oben"));
  decrease_->setAccessibleName(horz ? QStringLiteral("Nach links") : QStringLiteral("Nach unten"));
  connect(increase_, &QToolButton::clicked, this, [this] { Step(true); });
  connect(decrease_, &QToolButton::clicked, this, [this] { Step(false); });
  setFocusPolicy(Qt::TabFocus);
}

void TUpDown::SetRange(int min, int max) {
  min_ = qMin(min, max);
  max_ = qMax(min, max);
  // Clamps the current position into the new range.
  SetPosition(position_);
}

// Emits no signal.
void TUpDown::SetPosition(int position) { position_ = qBound(min_, position, max_); }

void TUpDown::SetValueText(const QString& text) {
  if (text == valueText_) return;
  valueText_ = text;
  // The event carries the number; a screen reader reads the text through ValueText.
  QAccessibleValueChangeEvent event(this, position_);
  QAccessible::updateAccessibility(&event);
}

void TUpDown::StepTo(int position) {
  // The target is clamped first so the loop always ends. Each step emits Clicked: going from 3 to
  // 0 emits three signals.
  position = qBound(min_, position, max_);
  while (position_ != position) Step(position > position_);
}

void TUpDown::Step(bool increase) {
  // At an end the clamp keeps the position, but Clicked is still emitted.
  SetPosition(position_ + (increase ? 1 : -1));
  Q_EMIT Clicked(increase);
}

void TUpDown::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  if (orientation_ == Qt::Horizontal) {
    decrease_->setGeometry(0, 0, w / 2, h);
    // With an odd width the increase button gets the extra pixel: 29 splits into 14 and 15.
    increase_->setGeometry(w / 2, 0, w - w / 2, h);
  } else {
    increase_->setGeometry(0, 0, w, h / 2);
    // With an odd height the lower button gets the extra pixel: 29 gives 14 up and 15 down.
    decrease_->setGeometry(0, h / 2, w, h - h / 2);
  }
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
  const bool horz = orientation_ == Qt::Horizontal;
  switch (event->key()) {
    case Qt::Key_Right: if (horz) { Step(true); return; } break;
    case Qt::Key_Left: if (horz) { Step(false); return; } break;
    case Qt::Key_Up: if (!horz) { Step(true); return; } break;
    case Qt::Key_Down: if (!horz) { Step(false); return; } break;
    default: break;
  }
  // Other keys, and arrows across the control's axis, go to QWidget's default handling.
  QWidget::keyPressEvent(event);
}
