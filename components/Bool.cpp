/*
 * Draws a round lamp and switches it by mouse or Space. Both inputs end in Click(), which changes
 * the state through setStatus(). Painting goes through renderSurface(), which first makes the
 * widget square and then fits the lamp radius to the new width, so a paint can change both the
 * size and leuchtGroesse_.
 */
#include "components/Bool.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/canvas.h"
#include "platform/qt/colours.h"

using platform::Canvas;

TBool::TBool(QWidget* parent) : QWidget(parent) {
  resize(17, 17);
  setAttribute(Qt::WA_TranslucentBackground);
  // Tab only: a mouse click leaves the focus where it was, so mouse use looks as it always did.
  setFocusPolicy(Qt::TabFocus);
}

QColor TBool::lampColour(ttypfarb f) {
  switch (f) {
    case ttypfarb::afRot: return platform::clRed;
    case ttypfarb::afGruen: return platform::clLime;
    case ttypfarb::afGelb: return platform::clYellow;
    case ttypfarb::afBlau: return QColor(0, 0, 255);
  }
  return platform::clRed;
}

void TBool::paintNow() {
  if (isVisible()) repaint();
}

int TBool::clampedRadius(int radius) const {
  // The lower bound wins: a width of 17 allows at most 4, and a width below 4 still gives 1.
  return std::max(1, std::min(radius, width() / 4));
}

void TBool::setStatus(bool on) {
  // Setting the state it already has raises nothing, so when Click() clears a group only the lamps
  // that were lit report a change.
  if (on == status_) return;
  status_ = on;
  paintNow();
  if (onGeandert) onGeandert(this);
}

void TBool::setAktivFarbe(ttypfarb f) {
  aktivFarbe_ = f;
  paintNow();
}

void TBool::setLeuchtGroesse(int radius) {
  leuchtGroesse_ = clampedRadius(radius);
  paintNow();
}

void TBool::setGruppenId(int id) {
  gruppenId_ = id;
  paintNow();
}

void TBool::setFunktion(tfunktion f) {
  funktion_ = f;
  paintNow();
}

// Grows the shorter side to the longer one. The resize can lead back here through resizeEvent(),
// which ends once the sides are equal.
void TBool::makeSquare() {
  if (height() < width())
    resize(width(), width());
  else if (width() != height())
    resize(height(), height());
}

void TBool::resizeEvent(QResizeEvent*) { makeSquare(); }

QImage TBool::renderSurface() {
  makeSquare();
  const int W = width(), H = height();
  const int cx = W / 2, cy = H / 2;
  leuchtGroesse_ = clampedRadius(leuchtGroesse_);
  const int g = leuchtGroesse_;
  QImage surface(W, H, QImage::Format_ARGB32);
  surface.fill(Qt::transparent);
  Canvas c(surface);
  c.pen.color = c.brush.color = Qt::black;
  c.ellipse(0, 0, 2 * cx, 2 * cy);
  c.pen.color = c.brush.color = status_ ? lampColour(aktivFarbe_) : platform::clGray;
  c.ellipse(cx - g, cy - g, cx + g, cy + g);
  if (hasFocus()) {
    // At width 17 and g = 4 this gives min(7, 6) = 6. Without room outside the lamp the ring is
    // left out.
    const int r = std::min(g + 3, cx - 2);
    if (r > g) {
      c.pen.color = platform::clWhite;
      c.brush.style = platform::BrushStyle::Clear;
      c.ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
    }
  }
  return surface;
}

void TBool::paintEvent(QPaintEvent*) {
  QImage surface = renderSurface();
  QPainter(this).drawImage(0, 0, surface);
}

void TBool::mousePressEvent(QMouseEvent*) { Click(); }

void TBool::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
    // A held key switches once; its repeats are swallowed.
    if (!e->isAutoRepeat()) Click();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TBool::focusInEvent(QFocusEvent*) { update(); }
void TBool::focusOutEvent(QFocusEvent*) { update(); }

void TBool::Click() {
  if (funktion_ == tfunktion::bfNormal) {
    setStatus(!status_);
    return;
  }
  // Clicking a lit radio lamp leaves it lit. It lights before the others go out, so its onGeandert
  // can still find the old one on.
  setStatus(true);
  QWidget* p = parentWidget();
  if (!p) return;
  // The other lamps of the group: same parent, same group number, radio function.
  for (TBool* other : p->findChildren<TBool*>(QString(), Qt::FindDirectChildrenOnly))
    if (other != this && other->funktion_ == tfunktion::bfRadio && other->gruppenId_ == gruppenId_)
      other->setStatus(false);
}
