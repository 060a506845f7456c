/*
 * Keeps a picture and paints its image from the top-left corner; a null image draws nothing.
 */
#include "components/image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) { resize(105, 105); }

void TImage::setPicture(const TPicture& picture) {
  picture_ = picture;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.image.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, picture_.image);
}
