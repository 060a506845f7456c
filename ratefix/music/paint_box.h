#pragma once
// A paint box: a control that is drawn by its owner's paint event, through a Canvas on a frame
// picture of the control's size, and reports the mouse in its own coordinates.
#include <QImage>
#include <QWidget>
#include <functional>

#include "components/events.h"
#include "platform/qt/canvas.h"

class TPaintBox : public QWidget {
 public:
  explicit TPaintBox(QWidget* parent = nullptr);

  std::function<void(platform::Canvas& canvas)> OnPaint;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // What one paint shows.
  QImage renderSurface();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
};
