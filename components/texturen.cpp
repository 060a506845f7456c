#include "components/texturen.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/canvas.h"

using platform::Canvas;

TTexturpanel::TTexturpanel(QWidget* parent) : QWidget(parent) {
  font_ = platform::Font::points("Arial", 8);
  resize(185, 41);
  // Everything is painted; nothing is erased first, so nothing flickers.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTexturpanel::paintNow() {
  if (isVisible()) repaint();
}

void TTexturpanel::setTexturbild(TImage* image) {
  texturbild_ = image;
  loadTile();
  paintNow();
}

void TTexturpanel::setRand(bool on) {
  rand_ = on;
  paintNow();
}

void TTexturpanel::setRanddicke(int width) {
  randdicke_ = (width >= 1 && width <= 30) ? width : 1;
  paintNow();
}

void TTexturpanel::setRandFarbe(QColor c) {
  randFarbe_ = c;
  paintNow();
}

void TTexturpanel::setCaption(const std::string& caption) {
  caption_ = caption;
  update();
}

void TTexturpanel::setFont(const platform::Font& font) {
  font_ = font;
  update();
}

void TTexturpanel::setAlign(TAlign a) {
  align_ = a;
  applyAlign(this, a);
}

// The tile takes the image control's size, not the picture's; later changes of that picture
// are not seen.
void TTexturpanel::loadTile() {
  if (!texturbild_) return;
  const TPicture& pic = texturbild_->Picture();
  if (pic.kind != TPicture::Kind::Jpeg && pic.kind != TPicture::Kind::Bitmap) return;
  QImage tile = Canvas::makePicture(texturbild_->width(), texturbild_->height(), Qt::white);
  Canvas(tile).draw(0, 0, pic.image);
  tile_ = tile;
}

QImage TTexturpanel::renderSurface() {
  const int W = width(), H = height();
  // Without a texture nothing would cover the last paint: a changed caption or a border
  // switched off would stay visible, so the picture starts white each time.
  if (work_.size() != QSize(W, H) || tile_.isNull()) work_ = Canvas::makePicture(W, H, Qt::white);
  Canvas c(work_);
  if (tile_.width() >= 1 && tile_.height() >= 1) {
    // Neighbouring tiles overlap by one pixel; a tile one pixel wide or high steps by one.
    const int stepX = std::max(1, tile_.width() - 1), stepY = std::max(1, tile_.height() - 1);
    for (int y = 0; y <= H; y += stepY)
      for (int x = 0; x <= W; x += stepX) c.draw(x, y, tile_);
  }
  if (rand_) {
    c.pen.width = randdicke_;
    c.pen.color = randFarbe_;
    c.brush.style = platform::BrushStyle::Clear;
    c.rectangle(0, 0, W, H);
  }
  c.font = font_;
  c.backgroundMode = platform::BackgroundMode::Transparent;
  c.textOut(W / 2 - c.textWidth(caption_) / 2, H / 2 - c.textHeight(caption_) / 2, caption_);
  return work_;
}

void TTexturpanel::paintEvent(QPaintEvent*) {
  QImage surface = renderSurface();
  QPainter(this).drawImage(0, 0, surface);
}

void TTexturpanel::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) pressed_ = true;
  if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TTexturpanel::mouseReleaseEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  bool click = e->button() == Qt::LeftButton && pressed_ && rect().contains(p);
  if (e->button() == Qt::LeftButton) pressed_ = false;
  if (click && OnClick) OnClick(this);
  if (OnMouseUp) OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TTexturpanel::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

void TTexturpanel::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), p.x(), p.y());
}

void TTexturpanel::resizeEvent(QResizeEvent*) {
  if (OnResize) OnResize(this);
}
