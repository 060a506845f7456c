/*
 * Paints the shape into an off-screen picture and puts that on the widget at each paint event, so
 * whatever lies behind shows through around the corners.
 */
#include "ratefix/editor/rounded_shape.h"

#include <QPainter>
#include <algorithm>

#include "platform/qt/canvas.h"

TRoundedShape::TRoundedShape(QWidget* parent) : QWidget(parent) {}

void TRoundedShape::setBrushColor(QColor c) {
  brush_ = c;
  update();
}

QImage TRoundedShape::renderSurface() const {
  // Drawn on a key colour that the shape never uses, which then turns transparent.
  const QRgb key = qRgb(1, 2, 3);
  QImage picture = platform::Canvas::makePicture(width(), height(), QColor(key));
  platform::Canvas c(picture);
  c.brush.color = brush_;
  c.pen.color = Qt::black;
  const int corner = std::min(width(), height()) / 4;
  c.roundRect(0, 0, width(), height(), corner, corner);
  QImage surface = picture.convertToFormat(QImage::Format_ARGB32);
  // Compares colour without alpha, and writes 0, which is fully transparent. This needs the ARGB32
  // format, with one QRgb per pixel.
  for (int y = 0; y < surface.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(surface.scanLine(y));
    for (int x = 0; x < surface.width(); ++x)
      if ((line[x] & 0xFFFFFFu) == (key & 0xFFFFFFu)) line[x] = 0;
  }
  return surface;
}

void TRoundedShape::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, renderSurface()); }
