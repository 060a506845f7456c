/*
 * Builds the button's picture on a white canvas and then turns white into transparency. The
 * setters for captions, font and main bitmap resize the widget from contentSize(), and
 * renderSurface() checks that size again at each paint. The mouse entering or leaving an enabled
 * button switches rand_, which decides the frame, the choice of icon and a small offset of the
 * content. A left press and release over the button lead to Click().
 */
#include "components/Float.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/canvas.h"
#include "platform/qt/colours.h"

using platform::Canvas;

namespace {
constexpr QRgb kWhite = 0xFFFFFFu;
}  // namespace

TFloat::TFloat(QWidget* parent) : QWidget(parent) {
  font_ = platform::defaultFont();
  resize(17, 17);
  setAttribute(Qt::WA_TranslucentBackground);
}

void TFloat::paintNow() {
  if (isVisible()) repaint();
}

void TFloat::setTexturpanel(TTexturpanel* panel) {
  texturpanel_ = panel;
  update();
}

void TFloat::setBitmap(const QImage& picture) {
  bitmap_ = picture.convertToFormat(QImage::Format_RGB32);
  resize(contentSize());
  paintNow();
}

void TFloat::setBitmapInactive(const QImage& picture) {
  // A null picture removes the inactive icon, and the button then shows bitmap_ with or without
  // the frame.
  bitmapInactive_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  paintNow();
}

void TFloat::setRand(bool on) {
  rand_ = on;
  update();
}

void TFloat::setCaption1(const std::string& text) {
  caption1_ = text;
  resize(contentSize());
  update();
}

void TFloat::setCaption2(const std::string& text) {
  caption2_ = text;
  resize(contentSize());
  update();
}

void TFloat::setFont(const platform::Font& font) {
  font_ = font;
  resize(contentSize());
  update();
}

void TFloat::Click() {
  if (isEnabled() && OnClick) OnClick(this);
}

namespace {
// An empty caption line takes no room: a button with one caption line sizes itself from the icon
// and that line alone.
int lineHeight(const Canvas& c, const std::string& caption) {
  return caption.empty() ? 0 : c.textHeight(caption);
}
}  // namespace

// The one-pixel image only gives the canvas something to measure text on. A 32 x 32 icon with one
// caption 40 wide and 13 high gives 52 x 55. rand_ plays no part, so the size stays the same when
// the frame appears.
QSize TFloat::contentSize() const {
  QImage probe(1, 1, QImage::Format_RGB32);
  Canvas c(probe);
  c.font = font_;
  int w = std::max(c.textWidth(caption1_), c.textWidth(caption2_));
  w = std::max(w, bitmap_.width());
  return {w + 12, bitmap_.height() + lineHeight(c, caption1_) + lineHeight(c, caption2_) + 10};
}

QImage TFloat::renderSurface() {
  const QSize size = contentSize();
  if (size != this->size()) resize(size);
  const int W = size.width(), H = size.height();
  // With the frame on, icon and captions move 2 pixels right and down.
  const int b = rand_ ? 2 : 0;
  QImage picture = Canvas::makePicture(W, H, Qt::white);
  Canvas c(picture);
  if (rand_) {
    // The white filling is keyed out below like the background, so the panel shows through inside
    // the frame too.
    c.brush.color = Qt::white;
    c.pen.color = Qt::black;
    c.roundRect(1, 1, W, H, 10, 10);
    c.pen.color = platform::clGray;
    c.roundRect(2, 2, W - 1, H - 1, 10, 10);
    c.pen.color = platform::clSilver;
    c.roundRect(3, 3, W - 2, H - 2, 10, 10);
  }
  c.font = font_;
  c.backgroundMode = platform::BackgroundMode::Transparent;
  // With an empty second caption h2 is 0, and the first line drops to the bottom of the button.
  const int h1 = lineHeight(c, caption1_), h2 = lineHeight(c, caption2_);
  c.textOut(W / 2 + b - c.textWidth(caption1_) / 2, H + b - h1 - h2 - 4, caption1_);
  c.textOut(W / 2 + b - c.textWidth(caption2_) / 2, H + b - h2 - 4, caption2_);

  const QImage& icon = (!rand_ && bitmapInactive_.width() != 0) ? bitmapInactive_ : bitmap_;
  // The area of Bitmap's size, copied one to one: an inactive picture of another size is cut
  // off or leaves white (transparent) around it, never stretched.
  c.copyFrom(W / 2 + b - bitmap_.width() / 2 + 1, b + 7, bitmap_.width(), bitmap_.height(), icon, 0, 0);

  // White is the transparent colour; a disabled button is drawn half-way to silver.
  QImage surface(W, H, QImage::Format_ARGB32);
  for (int y = 0; y < H; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(surface.scanLine(y));
    for (int x = 0; x < W; ++x) {
      QRgb v = in[x] & 0xFFFFFFu;
      // Tested before the dimming, so the background of a disabled button stays transparent. Pure
      // white inside an icon vanishes as well.
      if (v == kWhite) {
        out[x] = 0;
      } else if (!isEnabled()) {
        // Each channel is averaged with silver's, so black comes out at half of silver.
        out[x] = qRgb((qRed(v) + platform::clSilver.red()) / 2, (qGreen(v) + platform::clSilver.green()) / 2,
                      (qBlue(v) + platform::clSilver.blue()) / 2);
      } else {
        // The mask above removed the alpha byte, and ARGB32 needs it full for an opaque pixel.
        out[x] = v | 0xFF000000u;
      }
    }
  }
  return surface;
}

void TFloat::paintEvent(QPaintEvent*) {
  // Rendered before the painter is opened, because rendering may resize the widget.
  QImage surface = renderSurface();
  QPainter(this).drawImage(0, 0, surface);
}

void TFloat::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = true;
}

void TFloat::mouseReleaseEvent(QMouseEvent* e) {
  bool click = e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint());
  // Cleared before Click(), so a handler that leads back to this button finds no press pending.
  if (e->button() == Qt::LeftButton) pressed_ = false;
  if (click) Click();
}

void TFloat::enterEvent(QEnterEvent*) {
  if (!isEnabled()) return;
  rand_ = true;
  paintNow();
}

void TFloat::leaveEvent(QEvent*) {
  if (!isEnabled()) return;
  rand_ = false;
  update();
}

void TFloat::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) update();
}
