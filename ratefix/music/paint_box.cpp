/*
 * Draws the owner's picture into an off-screen frame and copies it to the widget in one step;
 * mouse events go to the owner's handlers, and an unset handler is skipped.
 */
#include "ratefix/music/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  // The frame covers the whole widget, so Qt need not erase the background before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage TPaintBox::renderSurface() {
  QImage frame = platform::Canvas::makePicture(width(), height(), palette().color(backgroundRole()));
  platform::Canvas canvas(frame);
  if (OnPaint) OnPaint(canvas);
  return frame;
}

void TPaintBox::paintEvent(QPaintEvent*) {
  const QImage frame = renderSurface();
  QPainter(this).drawImage(0, 0, frame);
}

void TPaintBox::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (OnMouseUp) OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), p.x(), p.y());
}
