/*
 * Paints the game board into an off-screen image, and moves tokens by changing pixels in that
 * image, which the widget then copies to the screen. BuildBoard has to run before the first
 * DrawToken, since it supplies both the field table and the picture. MoveToken turns a move into
 * many DrawToken calls, and each of these relies on the position and the covered pixels that the
 * previous call left in the token's record.
 */
#include "ratefix/game/board.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/qt/canvas.h"
#include "platform/qt/colours.h"

namespace ratefix {
namespace {

// The pawn, top row first: '-' transparent white, 'K' black, 'C' the slot's colour.
constexpr const char* kPawn[kTokenSize] = {
    "------KKKK------", "-----KKKKKK-----", "----KKCCCCKK----", "----KCCCCCCK----",
    "----KCCCCCCK----", "----KKCCCCKK----", "-----KKCCKK-----", "------KKKK------",
    "------KCCK------", "------KCCK------", "-----KKCCKK-----", "----KKCCCCKK----",
    "--KKKKCCCCKKKK--", "--KCCCCCCCCCCK--", "--KKKKKKKKKKKK--", "----------------",
};

QColor slotColour(int slot) {
  switch (slot) {
    case 1: return platform::clRed;
    case 2: return QColor(0, 0, 255);
    case 3: return platform::clLime;
    default: return QColor(255, 0, 255);
  }
}

// Each stripe is painted 32 pixels high although stripes start only h/32 apart, so the next one
// covers the surplus and no gap can open through rounding. With h = 337, stripe 1 runs from 10 to
// 42 and stripe 2 starts at 21.
void drawStripes(platform::Canvas& c, int w, int h) {
  const bool fewColours = platform::screenColourDepth() <= 8;
  for (int j = 0; j < 32; ++j) {
    QColor colour = fewColours ? (j % 2 == 0 ? platform::clAqua : platform::clSilver)
                               : QColor(128 + 3 * j, 255 - 2 * j, 200 - 4 * j);
    c.pen = {colour, 1};
    c.brush = {colour, platform::BrushStyle::Solid};
    int top = int(std::trunc(double(j) * h / 32));
    int bottom = int(std::trunc(double(j) * h / 32 + 32));
    c.rectangle(0, top, w, bottom);
  }
}

void drawFans(platform::Canvas& c, int w, int h) {
  c.pen = {platform::clSilver, 1};
  for (int s = 8; s <= 320; s += 8) {
    c.moveTo(0, h - s);
    c.lineTo(s, 0);
    c.moveTo(w, h - s);
    c.lineTo(w - s, 0);
    c.moveTo(0, s);
    c.lineTo(s, h);
    c.moveTo(w, s);
    c.lineTo(w - s, h);
  }
}

void drawFields(platform::Canvas& c, const FieldTable& fields) {
  c.pen = {Qt::black, 2};
  c.brush = {platform::clYellow, platform::BrushStyle::Solid};
  // The line to the next field is drawn before the circles at its two ends, so both circles cover
  // it. Field 35 gets no line, and the goal gets neither line nor circle.
  for (int k = 1; k <= kFieldCount; ++k) {
    const QPoint p = fields[size_t(k)];
    if (k < kFieldCount) {
      c.moveTo(p.x(), p.y());
      c.lineTo(fields[size_t(k) + 1].x(), fields[size_t(k) + 1].y());
    }
    // The first circle, one pixel right and down, leaves the thicker rim at the lower right.
    c.ellipse(p.x() - 11, p.y() - 11, p.x() + 13, p.y() + 13);
    c.ellipse(p.x() - 12, p.y() - 12, p.x() + 12, p.y() + 12);
  }
}

}  // namespace

// The loop runs from the centre outwards while the fields count inwards, hence index 36 - i. On
// the 345 x 337 board, i = 35 gives angle 11.14 and radius 145, which puts field 1 at (49, 188); i
// = 1 gives field 35 at radius 77.
FieldTable ComputeFieldTable(int width, int height) {
  FieldTable t{};
  for (int i = 1; i <= kFieldCount; ++i) {
    const double a = 2.0 * i / 6.283185307179586;
    const double r = 2.0 * i + 75;
    const int x = int(std::trunc(std::sin(a) * r)) + width / 2 + 20;
    const int y = int(std::trunc(std::cos(a) * r)) + height / 2;
    t[size_t(36 - i)] = QPoint(x, y);
  }
  t[kGoalField] = QPoint(width / 2 + 20, height / 2);
  return t;
}

QImage TokenPicture(int slot) {
  QImage img = platform::Canvas::makePicture(kTokenSize, kTokenSize, Qt::white);
  const QRgb fill = slotColour(slot).rgb();
  for (int y = 0; y < kTokenSize; ++y)
    for (int x = 0; x < kTokenSize; ++x) {
      const char p = kPawn[y][x];
      // Pixels marked '-' keep the white background, which DrawToken later passes as the
      // transparent colour, so a slot colour must not be pure white.
      if (p != '-') img.setPixel(x, y, p == 'K' ? qRgb(0, 0, 0) : fill);
    }
  return img;
}

QImage DrawBoardPicture(int width, int height, const FieldTable& fields) {
  QImage img = platform::Canvas::makePicture(width, height, Qt::white);
  platform::Canvas c(img);
  drawStripes(c, width, height);
  drawFans(c, width, height);
  drawFields(c, fields);
  return img;
}

TBoard::TBoard(QWidget* parent) : QWidget(parent) {
  setObjectName("Image1");
  setFixedSize(kBoardWidth, kBoardHeight);
}

// Slots count from 1. Slot 0 wraps to a huge index, so at() throws for it just as it does for slot
// 5.
TSpielstein& TBoard::token(int slot) { return tokens_.at(size_t(slot) - 1); }
const TSpielstein& TBoard::Token(int slot) const { return tokens_.at(size_t(slot) - 1); }

void TBoard::PrepareToken(int slot, const QImage& picture) {
  TSpielstein& t = token(slot);
  t.picture = picture.convertToFormat(QImage::Format_RGB32);
  t.background = platform::Canvas::makePicture(picture.width(), picture.height(), Qt::white);
  // Only the token's record is reset; the board picture is untouched. RemoveToken is what takes a
  // standing token off the board.
  t.x = kNoPosition;
  t.y = 0;
}

namespace {

// Every board of a run looks the same (for one kind of screen): drawn once and shared; a
// board gets its own copy when a token first draws on it.
QImage SharedBoardPicture(const FieldTable& fields) {
  static QImage picture;
  static bool fewColours = false;
  const bool few = platform::screenColourDepth() <= 8;
  // The cache depends on the colour depth alone, which works because the picture size and the
  // field table are the same for every call.
  if (picture.isNull() || few != fewColours) {
    picture = DrawBoardPicture(kBoardWidth, kBoardHeight, fields);
    fewColours = few;
  }
  return picture;
}

}  // namespace

void TBoard::BuildBoard() {
  fields_ = ComputeFieldTable(kBoardWidth, kBoardHeight);
  picture_ = SharedBoardPicture(fields_);
  for (TSpielstein& t : tokens_) t.x = kNoPosition;
  update();
}

QPoint TBoard::Field(int n) const { return fields_[size_t(std::clamp(n, 1, kGoalField))]; }

// Tokens wait side by side, 18 pixels apart for a width of 16. With field 1 at (49, 188), slot 1
// starts at (7, 203) and slot 4 at (61, 203).
QPoint TBoard::StartPosition(int slot) const {
  const QPoint f1 = Field(1);
  return {18 * slot + f1.x() - 60, f1.y() + 15};
}

QPoint TBoard::FieldTokenPosition(int n) const {
  const QPoint f = Field(n);
  return {f.x() - kTokenSize / 2, f.y() - kTokenSize / 2};
}

void TBoard::DrawToken(int slot, int x, int y) {
  TSpielstein& t = token(slot);
  platform::Canvas board(picture_);
  // The old place is restored before the new one is saved. Steps are usually shorter than a token,
  // so the other order would save part of the token itself and leave a trail.
  if (t.placed()) board.draw(t.x, t.y, t.background);
  platform::Canvas saved(t.background);
  saved.copyFrom(0, 0, t.background.width(), t.background.height(), picture_, x, y);
  t.x = x;
  t.y = y;
  board.drawTransparent(x, y, t.picture, Qt::white);
  repaintNow();
}

void TBoard::RemoveToken(int slot) {
  TSpielstein& t = token(slot);
  if (!t.placed()) return;
  platform::Canvas(picture_).draw(t.x, t.y, t.background);
  t.x = kNoPosition;
  t.y = 0;
  repaintNow();
}

// The token travels in a straight line, whatever fields lie between. From slot 1's start (7, 203)
// to field 1 at (41, 180), a step is 34/30 across and -23/30 down, so the first drawing is at (8,
// 202).
void TBoard::MoveToken(int slot, int fromField, int toField, const WaitFunction& wait) {
  if (toField <= 0) {
    const QPoint s = StartPosition(slot);
    DrawToken(slot, s.x(), s.y());
    return;
  }
  const QPoint s = fromField <= 0 ? StartPosition(slot) : FieldTokenPosition(fromField);
  const QPoint e = FieldTokenPosition(std::min(toField, kGoalField));
  constexpr int kSteps = 30;
  const float dx = float(e.x() - s.x()) / kSteps;
  const float dy = float(e.y() - s.y()) / kSteps;
  float x = float(s.x()), y = float(s.y());
  for (int i = 0; i < kSteps; ++i) {
    x += dx;
    y += dy;
    DrawToken(slot, int(std::trunc(x)), int(std::trunc(y)));
    if (wait) wait(kStepPauseMs);
  }
  // Adding up float steps and truncating can end a pixel short, so the last drawing uses the exact
  // target.
  DrawToken(slot, e.x(), e.y());
}

void TBoard::repaintNow() {
  // repaint() paints before it returns, so every animation step shows without going back to the
  // event loop.
  if (isVisible())
    repaint();
  else
    update();
}

void TBoard::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

}  // namespace ratefix
