#pragma once
// A number field with arrow buttons that behaves like the classic spin edit: any number of up to
// four digits may be typed (also beyond the limits) and counts at once; the arrows and the
// focus leaving the field keep the value within MinValue..MaxValue.
#include <QSpinBox>
#include <functional>

class TSpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  static constexpr int MaxLength = 4;

  explicit TSpinEdit(QWidget* parent = nullptr);

  int MinValue() const { return min_; }
  void setMinValue(int v);
  int MaxValue() const { return max_; }
  void setMaxValue(int v);
  int Value() const { return value(); }
  void setValue(int v) { QSpinBox::setValue(v); }

  // The value held into MinValue..MaxValue (MinValue when the limits cross).
  int Bounded(int v) const;

  // Raised at every change of the value: typing, arrows, and code setting it.
  std::function<void()> OnChange;

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  int min_ = 0, max_ = 100;
};
