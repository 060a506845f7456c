/*
 * Draws a caption turned to read upwards over a gradient or flat band, and makes the widget as
 * wide as the caption is high. Setters store a value and ask for a repaint; those that affect the
 * text size also call fitWidth. Each paint goes through renderSurface, which measures again, draws
 * into the kept work picture and returns it for copying to the screen.
 */
#include "components/label90.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/qt/canvas.h"
#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"

using platform::Canvas;

namespace {
// Halves round to even, as the original arithmetic did.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

TLabel90::TLabel90(QWidget* parent) : QWidget(parent) {
  font_ = platform::Font::points("Arial", 24, platform::clSilver);
  resize(17, 17);
  // Qt then clears nothing before a paint, so renderSurface has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLabel90::setFont(const platform::Font& font) {
  font_ = font;
  fitWidth();
  update();
}

void TLabel90::setBgColor(QColor c) {
  bgColor_ = c;
  update();
}

void TLabel90::setStyle(tstil s) {
  style_ = s;
  update();
}

void TLabel90::setCaption(const std::string& caption) {
  caption_ = caption;
  fitWidth();
  update();
}

int TLabel90::fittedWidth() const {
  QImage probe(1, 1, QImage::Format_RGB32);
  Canvas measure(probe);
  measure.font = rotatedFont();
  return measure.textHeight(caption_);
}

// The paint sets the width too; doing it here as well keeps the paint from seeing a size that
// is about to change.
void TLabel90::fitWidth() {
  int w = fittedWidth();
  // The test ends the recursion: resize can lead to resizeEvent, which calls this again and finds
  // the width already right.
  if (w != width()) resize(w, height());
}

void TLabel90::resizeEvent(QResizeEvent*) { fitWidth(); }

void TLabel90::showEvent(QShowEvent*) { fitWidth(); }

void TLabel90::setAniniation(bool on) {
  if (on == aniniation_) return;
  aniniation_ = on;
  update();
}

void TLabel90::setAlign(TAlign a) {
  align_ = a;
  applyAlign(this, a);
}

platform::Font TLabel90::rotatedFont() const {
  platform::Font f = font_;
  f.height = font_.size();  // a cell height in pixels of the size in points
  f.weight = 200;
  f.bold = f.italic = f.underline = f.strikeOut = false;
  return f;
}

void paintGradient(Canvas& c, QColor start, int W, int H) {
  // A height of 100 gives 33 bands, 300 gives the limit of 64, and below 3 nothing is drawn.
  // Neighbouring bands compute their common edge alike, so rounding leaves no gap. The last band
  // is only nearly black: a channel of 128 over 33 bands ends at 4.
  const int n = std::min(H / 3, TLabel90::kMaxBands);
  for (int d = 0; d < n; ++d) {
    auto channel = [&](int s) { return roundEven(double(d) * (0 - s) / n + s); };
    QColor colour(channel(start.red()), channel(start.green()), channel(start.blue()));
    c.pen.color = c.brush.color = colour;
    c.rectangle(0, roundEven(double(H) / n * d), W, roundEven(double(H) / n * (d + 1)));
  }
}

QImage TLabel90::renderSurface() {
  // The name is stored, so Caption() returns it from the first paint on.
  if (caption_.empty()) caption_ = platform::fromQString(objectName());
  QImage probe(1, 1, QImage::Format_RGB32);
  Canvas measure(probe);
  measure.font = rotatedFont();
  const int tw = measure.textWidth(caption_);
  const int W = measure.textHeight(caption_);
  if (W != width()) resize(W, height());
  const int H = height();
  // The work picture keeps what it held where it does not grow.
  if (work_.size() != QSize(W, H)) {
    QImage grown = Canvas::makePicture(W, H, Qt::black);
    if (!work_.isNull()) Canvas(grown).draw(0, 0, work_);
    work_ = grown;
  }
  Canvas c(work_);
  c.font = rotatedFont();
  c.escapement = 900;
  int top = H;
  // The text starts at `top` and runs up by its width tw. With tw = 60 and H = 200, Center starts
  // at 130 and ends at 70, Bottom starts at 200, and sTop starts at 60 to end at 0.
  switch (style_) {
    case tstil::Center: top = tw / 2 + H / 2; break;
    case tstil::Bottom: top = H; break;
    case tstil::sTop: top = tw; break;
  }
  if (aniniation_ && platform::screenColourDepth() > 8) {
    paintGradient(c, bgColor_, W, H);
  } else {
    c.pen.color = c.brush.color = bgColor_;
    c.rectangle(0, 0, W, H);
  }
  c.backgroundMode = platform::BackgroundMode::Transparent;
  c.textOut(0, top, caption_);
  return work_;
}

void TLabel90::paintEvent(QPaintEvent*) {
  QImage surface = renderSurface();
  QPainter(this).drawImage(0, 0, surface);
}

void TLabel90::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = true;
}

void TLabel90::mouseReleaseEvent(QMouseEvent* e) {
  // Decided before pressed_ is cleared: a click needs a left press that began here and a release
  // inside.
  bool click = e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint());
  if (e->button() == Qt::LeftButton) pressed_ = false;
  if (click && OnClick) OnClick(this);
}
