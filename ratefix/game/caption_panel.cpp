/*
 * Draws a bevelled panel with a centred caption by rendering the whole surface into an image and
 * copying that to the widget. Setters that change caption, colour or font trigger an immediate
 * repaint, while the bevel setters just store their value for the next painting.
 */
#include "ratefix/game/caption_panel.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"

namespace ratefix {
namespace {

// One bevel ring: raised is light on top and left, lowered the other way round.
void bevel(QPainter& p, QRect& r, TBevelCut cut) {
  // The rectangle is shrunk by one pixel for the next ring, also for bvSpace, which draws nothing.
  // bvNone leaves it unchanged.
  if (cut == TBevelCut::bvNone) return;
  if (cut != TBevelCut::bvSpace) {
    const QColor light = platform::clWhite, dark = platform::clGray;
    QColor topLeft = cut == TBevelCut::bvRaised ? light : dark;
    QColor bottomRight = cut == TBevelCut::bvRaised ? dark : light;
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  }
  r.adjust(1, 1, -1, -1);
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
  color_ = QApplication::palette().color(QPalette::Button);
  font_ = platform::Font::points("MS Sans Serif", 8);
  // Qt no longer erases the background before painting; renderSurface must therefore fill the
  // complete area.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::repaintNow() {
  // A hidden panel needs no painting now, since Qt paints it when it is shown.
  if (isVisible()) repaint();
}

void TPanel::setCaption(const std::string& caption) {
  caption_ = caption;
  repaintNow();
}

void TPanel::setColor(QColor c) {
  color_ = c;
  repaintNow();
}

void TPanel::setCaptionFont(const platform::Font& font) {
  font_ = font;
  repaintNow();
}

QImage TPanel::renderSurface() const {
  QImage image(size(), QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(image.rect(), color_);
  QRect r = image.rect();
  bevel(p, r, bevelOuter_);
  bevel(p, r, bevelInner_);
  p.setFont(font_.toQFont());
  p.setPen(font_.color);
  p.drawText(r, Qt::AlignCenter, platform::toQString(caption_));
  return image;
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, renderSurface());
}

}  // namespace ratefix
