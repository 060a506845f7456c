/*
 * Paints a panel from the outside in: background, outer bevel, inner bevel, then the caption
 * centred in what remains. The setters only store a value and schedule a repaint, so several
 * changes in a row can share one.
 */
#include "installer/host/bevel_panel.h"

#include <QPainter>

#include "platform/qt/qt_text.h"

TBevelPanel::TBevelPanel(QWidget* parent) : QWidget(parent) {}

void TBevelPanel::setCaption(const std::string& caption) {
  caption_ = caption;
  update();
}

void TBevelPanel::setBevelOuter(TBevelCut b) {
  outer_ = b;
  update();
}

void TBevelPanel::setBevelInner(TBevelCut b) {
  inner_ = b;
  update();
}

void TBevelPanel::setColor(QColor c) {
  color_ = c;
  update();
}

namespace {

// One ring of a bevel; the rectangle shrinks by one pixel.
void drawBevel(QPainter& p, QRect& r, TBevelCut cut) {
  if (cut == TBevelCut::bvNone) return;
  // bvSpace draws nothing but still takes its pixel below, unlike bvNone.
  if (cut != TBevelCut::bvSpace) {
    QColor light = Qt::white, dark(128, 128, 128);
    if (cut == TBevelCut::bvLowered) std::swap(light, dark);
    p.setPen(light);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    // Drawn after the light edges, so the top right and bottom left corners take this colour.
    p.setPen(dark);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  }
  r.adjust(1, 1, -1, -1);
}

}  // namespace

void TBevelPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), color_.isValid() ? color_ : palette().color(QPalette::Window));
  QRect r = rect();
  drawBevel(p, r, outer_);
  drawBevel(p, r, inner_);
  // With two visible bevels, a 314 x 113 panel leaves 310 x 109 for the text.
  if (caption_.empty()) return;
  p.setPen(palette().color(QPalette::WindowText));
  p.setFont(font());
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, platform::toQString(caption_));
}
