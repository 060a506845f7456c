#pragma once
// A filled rectangle with rounded corners (corner size a quarter of the shorter side), black
// outline; a background for labels on a texture.
#include <QColor>
#include <QWidget>

class TRoundedShape : public QWidget {
  Q_OBJECT

 public:
  explicit TRoundedShape(QWidget* parent = nullptr);

  QColor BrushColor() const { return brush_; }
  void setBrushColor(QColor c);

  QImage renderSurface() const;  // the control's size, transparent outside the shape

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor brush_ = Qt::white;
};
