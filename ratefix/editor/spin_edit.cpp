/*
 * Keeps two ranges apart: Qt's own range limits typing, while min_ and max_ act only when the
 * arrows step or the focus leaves, so a changed limit leaves the present value alone.
 */
#include "ratefix/editor/spin_edit.h"

#include <algorithm>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
  // What may be typed: four digits. The logical limits are kept apart from Qt's range.
  setRange(0, 9999);
  setKeyboardTracking(true);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  connect(this, &QSpinBox::valueChanged, this, [this](int) {
    if (OnChange) OnChange();
  });
}

void TSpinEdit::setMinValue(int v) {
  min_ = v;
  update();
}

void TSpinEdit::setMaxValue(int v) {
  max_ = v;
  update();
}

// std::clamp is undefined when its low limit exceeds the high one, hence the test first.
int TSpinEdit::Bounded(int v) const { return max_ < min_ ? min_ : std::clamp(v, min_, max_); }

void TSpinEdit::stepBy(int steps) {
  // With limits 1..10 and 500 typed, one step down gives 499, which is bounded to 10.
  int next = Bounded(value() + steps);
  if (next != value()) setValue(next);
  selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  StepEnabled e = StepNone;
  if (!isEnabled() || isReadOnly()) return e;
  if (value() < max_) e |= StepUpEnabled;
  if (value() > min_) e |= StepDownEnabled;
  return e;
}

void TSpinEdit::focusOutEvent(QFocusEvent* e) {
  QSpinBox::focusOutEvent(e);  // takes over what was typed
  int bounded = Bounded(value());
  if (bounded != value()) setValue(bounded);
}
