/*
 * A push button that turns mouse, keyboard and window-wide keys into one set of state flags, and
 * draws itself from those flags. Mouse events and the default or cancel key pass through
 * mouseDownHandling and mouseUpHandling, which update the flags, repaint at once and call the
 * mouse handlers; Click then calls OnClick. An event filter on the window picks up keys that the
 * focused control left alone, and a grabbed shortcut handles Alt with the caption's letter.
 * Painting renders a whole picture in one of two styles and copies it to the widget.
 */
#include "components/lmbutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

#include "platform/core/clock.h"
#include "platform/qt/canvas.h"
#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"

using platform::Canvas;

namespace {
const QColor kShadow(200, 0, 0);
}  // namespace

TLMButton::TLMButton(QWidget* parent) : QWidget(parent) {
  font_ = platform::Font::points("Arial", 9);
  resize(120, 22);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Not opaque: with NewStyle the corners outside the rounded face show what lies behind.
  setAttribute(Qt::WA_TranslucentBackground);
  // The application-wide signal also reports focus moving between other widgets; focusChanged
  // repaints only when this button's own state changes.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget*, QWidget* now) { focusChanged(now); });
  watchWindow();
}

TLMButton::~TLMButton() {
  // The focus moves on while QWidget's destructor runs, after this part is gone.
  disconnect(focusWatch_);
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

void TLMButton::setSchatten(bool on) {
  schatten_ = on;
  Invalidate();
}

void TLMButton::setDefault(bool on) {
  default_ = on;
  // Brings focused_ in line with the present focus; default_ itself matters only in dialogKey.
  focusChanged(QApplication::focusWidget());
}

void TLMButton::setTabStop(bool on) {
  tabStop_ = on;
  // Without a tab stop the button is skipped by Tab but still takes the focus when clicked.
  setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void TLMButton::setFont(const platform::Font& font) {
  font_ = font;
  Invalidate();
}

void TLMButton::setAlign(TAlign a) {
  align_ = a;
  applyAlign(this, a);
}

void TLMButton::setColor(QColor c) {
  color_ = c;
  Invalidate();
}

void TLMButton::setNewStyle(bool on) {
  newStyle_ = on;
  paintNow();
}

void TLMButton::setCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  // Needs the new caption_ already stored, since the letter is read from there.
  grabAccelerator();
  paintNow();
}

// Alt with the letter clicks the button from anywhere in its window, even while an edit field
// has the focus and would otherwise take the letter; the letter alone reaches the button only
// through keys the focused control leaves alone (eventFilter).
void TLMButton::grabAccelerator() {
  // The old shortcut goes first, or the previous caption's letter would still click the button. An
  // id of 0 means none is held.
  if (acceleratorShortcut_) releaseShortcut(acceleratorShortcut_);
  acceleratorShortcut_ = 0;
  QKeySequence keys = QKeySequence::mnemonic(platform::toQString(caption_));
  if (!keys.isEmpty()) acceleratorShortcut_ = grabShortcut(keys, Qt::WindowShortcut);
}

char TLMButton::Accelerator() const {
  // "Save && E&xit" gives 'X': the doubled '&' is a literal one and is skipped as a pair. The loop
  // stops one short of the end, so a trailing '&' yields no letter.
  for (size_t i = 0; i + 1 < caption_.size(); ++i) {
    if (caption_[i] != '&') continue;
    if (caption_[i + 1] == '&') {
      ++i;
      continue;
    }
    // Upper case in Windows-1252, so an umlaut after the '&' works too.
    std::string upper = platform::fromQString(platform::toQString(caption_.substr(i + 1, 1)).toUpper());
    return upper.size() == 1 ? upper[0] : caption_[i + 1];
  }
  return 0;
}

void TLMButton::Click() {
  if (isEnabled() && OnClick) OnClick(this);
}

void TLMButton::paintNow() {
  if (isVisible()) repaint();
}

bool TLMButton::canFocus() const { return isVisible() && isEnabled(); }

// ---- mouse

void TLMButton::mouseDownHandling(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  if (button == Qt::LeftButton && isEnabled()) {
    // focused_ is set ahead of setFocus, so the first repaint already shows the focus and
    // focusChanged finds nothing new to draw.
    mousePressed_ = hovered_ = focused_ = true;
    paintNow();
    if (canFocus()) setFocus(Qt::MouseFocusReason);
  }
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TLMButton::mouseUpHandling(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  mousePressed_ = false;
  // The button is drawn released before OnMouseUp runs, so a slow handler does not leave it
  // looking pressed.
  paintNow();
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TLMButton::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) pressStarted_ = true;
  mouseDownHandling(e->button(), e->modifiers(), p.x(), p.y());
}

void TLMButton::mouseReleaseEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  // Uses pressStarted_, not mousePressed_, because mouseLeft clears the latter: dragging out and
  // back in and then releasing still clicks, though the button no longer looks pressed.
  bool click = e->button() == Qt::LeftButton && pressStarted_ && rect().contains(p);
  if (e->button() == Qt::LeftButton) pressStarted_ = false;
  mouseUpHandling(e->button(), e->modifiers(), p.x(), p.y());
  // Last, so OnMouseUp has run before OnClick.
  if (click) Click();
}

void TLMButton::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  // While the button holds the mouse, Qt reports no leaving; leaving and coming back are
  // seen here instead.
  bool inside = rect().contains(p);
  // With no button held, enterEvent and leaveEvent do this work.
  if (e->buttons() != Qt::NoButton) {
    if (!inside && hovered_) mouseLeft();
    else if (inside && !hovered_) mouseEntered();
  }
  if (OnMouseMove) OnMouseMove(this, e->modifiers(), p.x(), p.y());
}

void TLMButton::enterEvent(QEnterEvent*) { mouseEntered(); }

void TLMButton::leaveEvent(QEvent*) { mouseLeft(); }

void TLMButton::mouseEntered() {
  hovered_ = true;
  paintNow();
}

void TLMButton::mouseLeft() {
  // Leaving ends a mouse or space bar press. Letting go of the space bar afterwards does not
  // click, as spacePressed_ is then false.
  if (mousePressed_ || spacePressed_) mouseUpHandling(Qt::LeftButton, Qt::NoModifier, 0, 0);
  mousePressed_ = spacePressed_ = false;
  hovered_ = false;
  paintNow();
}

// ---- keyboard

void TLMButton::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && canFocus()) {
    spacePressed_ = true;
    e->accept();
    paintNow();
    return;
  }
  e->ignore();  // Enter, Esc and letters go on to the window (see eventFilter)
}

void TLMButton::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && canFocus()) {
    e->accept();
    if (e->isAutoRepeat()) return;  // a held space bar clicks once, when it is let go
    // False if the focus changed or the mouse left while the bar was down; then only the look is
    // refreshed.
    bool wasPressed = spacePressed_;
    spacePressed_ = false;
    if (!mousePressed_ && wasPressed) {
      mouseUpHandling(Qt::LeftButton, Qt::NoModifier, 0, 0);
      Click();
    } else {
      paintNow();
    }
    return;
  }
  e->ignore();
}

bool TLMButton::dialogKey(int key, Qt::KeyboardModifiers shift) {
  bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  bool esc = key == Qt::Key_Escape;
  // The keypad modifier is left out of the mask, so the Enter key of the number pad counts as
  // well.
  bool noShift = (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
  if (!((enter && default_) || (esc && cancel_)) || !noShift || !canFocus()) return false;
  mouseDownHandling(Qt::LeftButton, Qt::NoModifier, 0, 0);
  // Both repaints are immediate, so without the pause the pressed look would hardly be seen.
  platform::sleepMs(20);
  mouseUpHandling(Qt::LeftButton, Qt::NoModifier, 0, 0);
  Click();
  return true;
}

bool TLMButton::dialogChar(const QString& text, Qt::KeyboardModifiers shift) {
  if (text.size() != 1 || (shift & Qt::ControlModifier)) return false;
  char accel = Accelerator();
  if (!accel) return false;
  // Typed text and accelerator are both compared as one upper-case Windows-1252 byte, so 'x'
  // matches "E&xit".
  std::string typed = platform::fromQString(text.toUpper());
  if (typed.size() != 1 || typed[0] != accel || !canFocus()) return false;
  Click();
  return true;
}

// Keys the focused control did not want reach the window; the window offers them to its
// buttons, as dialogs do.
bool TLMButton::eventFilter(QObject* watched, QEvent* e) {
  if (watched == watchedWindow_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Returning true ends the handling of the key; a button that declines returns false and the
    // key goes on.
    if (dialogKey(k->key(), k->modifiers()) || dialogChar(k->text(), k->modifiers())) {
      k->accept();
      return true;
    }
  }
  return false;
}

void TLMButton::watchWindow() {
  QWidget* w = window();
  // A button that is its own window has no other window to watch.
  if (w == this) w = nullptr;
  if (w == watchedWindow_) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = w;
  if (w) w->installEventFilter(this);
}

bool TLMButton::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut) {
    auto* se = static_cast<QShortcutEvent*>(e);
    if (se->shortcutId() != acceleratorShortcut_) return QWidget::event(e);
    // Two buttons with one letter: each press moves the focus on, as dialogs do.
    if (canFocus()) {
      if (se->isAmbiguous())
        setFocus(Qt::ShortcutFocusReason);
      else
        Click();
    }
    return true;
  }
  // ParentChange reaches only the widget that was moved. Show also catches the case where an
  // ancestor was moved into another window.
  if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) watchWindow();
  return QWidget::event(e);
}

void TLMButton::focusChanged(QWidget* now) {
  // Any focus change cancels a held space bar, so its release cannot click later.
  spacePressed_ = false;
  bool f = now == this;
  if (f != focused_) {
    focused_ = f;
    paintNow();
  }
}

void TLMButton::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) paintNow();
}

// ---- painting

void TLMButton::paintEvent(QPaintEvent*) {
  QImage surface = renderSurface();
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(0, 0, surface);
}

QImage TLMButton::renderSurface() {
  if (caption_ == kUnsetCaption) {
    // Stored directly, because setCaption would repaint from inside this paint.
    caption_ = platform::fromQString(objectName());
    update();
  }
  // A mouse press shows only while the pointer is inside; a space bar press shows wherever the
  // pointer is.
  const bool pressed = (mousePressed_ && hovered_) || spacePressed_;
  QImage surface(width(), height(), QImage::Format_ARGB32);
  surface.fill(Qt::transparent);
  if (newStyle_)
    paintNewStyle(surface, pressed);
  else
    paintClassic(surface, pressed, pressed ? 1 : 0);
  return surface;
}

// Draws from back to front: black ground, bevel, face, frame, caption, focus. When pressed, d is
// 1, which turns the light edges black, widens the face and moves the caption one pixel right and
// down.
void TLMButton::paintClassic(QImage& surface, bool pressed, int d) {
  const int W = width(), H = height();
  QImage picture = Canvas::makePicture(W, H);
  Canvas c(picture);
  c.pen.color = Qt::black;
  c.brush.color = Qt::black;
  c.rectangle(0, 0, W, H);

  QColor light = pressed ? Qt::black : Qt::white;
  c.pen.color = c.brush.color = light;
  c.polygon({{1, 1}, {W - 2, 1}, {W - 2, 3 + d}, {3, 3 + d}});
  c.polygon({{1, 1}, {1, H - 2}, {3, H - 2}, {3, 3}});
  c.pen.color = c.brush.color = Qt::black;
  c.polygon({{1, H - 2}, {W - 2, H - 2}, {W - 4, H - 4}, {3, H - 4}});
  c.polygon({{W - 2, 1}, {W - 2, H - 2}, {W - 4, H - 4}, {W - 4, 3}});

  QColor face = isEnabled() ? color_ : platform::clSilver;
  c.pen.color = c.brush.color = face;
  // At 120 x 22 the face spans (3, 3) to (116, 18), and pressed (2, 2) to (117, 19), covering more
  // of the bevel.
  c.rectangle(3 - d, 3 - d, W - 4 + d, H - 4 + d);

  c.pen.color = Qt::black;
  // From here on rectangles are outlines only; the focus rectangle below relies on this too.
  c.brush.style = platform::BrushStyle::Clear;
  c.rectangle(0, 0, W - 1, H - 1);

  c.font = font_;
  c.backgroundMode = platform::BackgroundMode::Transparent;
  const int tw = c.textWidth(caption_), th = c.textHeight(caption_);
  // The shadow comes first so that the caption lies over it; then the font colour has to be put
  // back.
  if (schatten_) {
    c.font.color = isEnabled() ? kShadow : platform::clGray;
    c.textOut((W - tw) / 2 + 1 + d, (H - th) / 2 + 1 + d, caption_);
    c.font.color = font_.color;
  }
  c.textOut((W - tw) / 2 + d, (H - th) / 2 + d, caption_);

  if (focused_) {
    c.pen.style = platform::PenStyle::Dot;
    // Inverts the pixels beneath instead of drawing in the pen colour.
    c.pen.mode = platform::PenMode::Not;
    c.rectangle(3, 3, W - 4, H - 4);
  }
  Canvas(surface).draw(0, 0, picture);
}

// Paints a sharp face into P, blurs it into Q, copies Q to the surface clipped to the outline, and
// draws the caption and focus line on top unblurred.
void TLMButton::paintNewStyle(QImage& surface, bool pressed) {
  const int W = width(), H = height();
  const int L = 8, R = W - 8, a = H / 5, b = H * 4 / 5;
  // A start point and four curves of three points each: top edge, right bulge, bottom edge, left
  // bulge. Repeating the corner points makes the top and bottom straight. At 120 x 22, R is 112, a
  // is 4 and b is 17.
  const std::vector<QPoint> outline = {{L, 0}, {L, 0}, {L, 0}, {R, 0}, {W, a}, {W, b}, {R, H},
                                       {R, H}, {R, H}, {L, H}, {0, b}, {0, a}, {L, 0}};
  QImage P = Canvas::makePicture(W, H, Qt::black);
  Canvas pc(P);
  // Filled before the clip is set, so white above and black below remain outside the outline,
  // where the blur can mix them into the curved rim.
  pc.brush.color = Qt::white;
  pc.fillRect(0, 0, W, (H + 1) / 2);
  pc.setClipBezier(outline);
  pc.brush.color = isEnabled() ? color_ : platform::clSilver;
  pc.fillRect(0, 0, W, H);
  pc.pen.color = Qt::black;
  pc.pen.width = 5;
  pc.polyBezier(outline);
  pc.pen.width = 1;
  pc.pen.color = Qt::white;
  if (!mousePressed_) {
    pc.moveTo(0, 0);
    pc.lineTo(W, 0);
  } else {
    pc.moveTo(0, H);
    pc.lineTo(W, H);
  }
  pc.font = font_;
  const int tw = pc.textWidth(caption_), th = pc.textHeight(caption_);
  // This caption is blurred with the face and leaves a soft halo behind the sharp one drawn later.
  if (hovered_) {
    pc.backgroundMode = platform::BackgroundMode::Opaque;
    pc.backgroundColor = isEnabled() ? color_ : platform::clSilver;
    pc.textOut((W - tw) / 2, (H - th) / 2, caption_);
  }

  Canvas sc(surface);
  // Keeps the corners outside the outline transparent.
  sc.setClipBezier(outline);

  // Four 3 x 3 box blurs; rows beyond the edges repeat the edge rows, columns 0 and W-1 stay.
  QImage Q = Canvas::makePicture(W, H, Qt::black);
  for (int pass = 0; pass < 4; ++pass) {
    // Each further pass blurs the previous result, so a pixel can spread up to four pixels in all.
    if (pass > 0) P = Q.copy();
    for (int y = 0; y < H; ++y) {
      const QRgb* rows[3] = {
          reinterpret_cast<const QRgb*>(P.constScanLine(std::max(0, y - 1))),
          reinterpret_cast<const QRgb*>(P.constScanLine(y)),
          reinterpret_cast<const QRgb*>(P.constScanLine(std::min(H - 1, y + 1)))};
      QRgb* out = reinterpret_cast<QRgb*>(Q.scanLine(y));
      // The outer columns are skipped because x - 1 or x + 1 would fall outside the row; they keep
      // the black Q was filled with.
      for (int x = 1; x <= W - 2; ++x) {
        int r = 0, g = 0, bl = 0;
        for (const QRgb* row : rows)
          for (int i = -1; i <= 1; ++i) {
            r += qRed(row[x + i]);
            g += qGreen(row[x + i]);
            bl += qBlue(row[x + i]);
          }
        // Nine samples, divided rounding down: an even area of 200 stays 1800 / 9 = 200, while a
        // lone 255 on black becomes 28.
        out[x] = qRgb(r / 9, g / 9, bl / 9);
      }
    }
  }
  sc.draw(0, 0, Q);

  sc.font = font_;
  sc.backgroundMode = platform::BackgroundMode::Transparent;
  int shift = mousePressed_ ? 2 : 0;
  sc.textOut((W - tw) / 2 + shift, (H - th) / 2 + shift, caption_);
  if (focused_) {
    sc.pen.style = platform::PenStyle::Dot;
    sc.pen.color = Qt::black;
    // The same four-curve shape drawn inside the face: at width 120 its straight parts run from 12
    // to 108, two pixels from the top and bottom.
    sc.polyBezier({{L + 4, 2}, {L + 4, 2}, {L + 4, 2}, {R - 4, 2}, {R + 6, a}, {R + 6, b}, {R - 4, H - 2},
                   {R - 4, H - 2}, {R - 4, H - 2}, {L + 4, H - 2}, {L - 6, b}, {L - 6, a}, {L + 4, 2}});
  }
}
