/*
 * Paints the note sheet in two stages. RenderSheet fills a background picture with keyboard, staff
 * and symbols, and ShowSheet copies that picture to the screen and adds the dragged symbol. Both
 * use DrawSymbol, so a symbol looks the same in either stage.
 */
#include "ratefix/music/staff_drawing.h"

#include <vector>

#include "platform/qt/colours.h"

namespace ratefix {
namespace {

using platform::Canvas;

// Starts from a fresh Pen, so nothing set for an earlier shape carries over; pen and brush then
// stay in force for whatever is drawn next.
void Outlined(Canvas& c, QColor fill) {
  c.pen = platform::Pen{};
  c.pen.color = Qt::black;
  c.brush = platform::Brush{fill, platform::BrushStyle::Solid};
}

void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.moveTo(x1, y1);
  c.lineTo(x2, y2);
}

// Kinds 1 to 3: head at the bottom of the box, stem on its right side.
void NoteWithStem(Canvas& c, int x, int y, QColor head) {
  Outlined(c, head);
  c.ellipse(x, y + 20, x + 10, y + 30);
  Line(c, x + 9, y + 25, x + 9, y);
}

}  // namespace

void DrawSymbol(const TSymbol& s, Canvas& c) {
  const int x = s.x, y = s.y;
  switch (s.kind) {
    case 0:
      Outlined(c, Qt::white);
      c.ellipse(x, y, x + 10, y + 10);
      break;
    case 1:
      NoteWithStem(c, x, y, Qt::white);
      break;
    case 2:
      NoteWithStem(c, x, y, Qt::black);
      break;
    case 3:
      NoteWithStem(c, x, y, Qt::black);
      c.moveTo(x + 9, y + 2);
      c.lineTo(x + 14, y + 7);
      c.lineTo(x + 17, y + 17);
      c.lineTo(x + 14, y + 22);
      break;
    case 4:
    case 5:
      Outlined(c, s.kind == 4 ? Qt::white : Qt::black);
      c.rectangle(x, y, x + 10, y + 5);
      break;
    case 6:
      Outlined(c, Qt::black);
      c.polygon({{x + 2, y + 1}, {x + 3, y + 2}, {x + 5, y + 4}, {x + 3, y + 8}, {x + 3, y + 9},
                 {x + 5, y + 11}, {x + 3, y + 13}, {x + 4, y + 16}, {x + 2, y + 14}, {x + 1, y + 12},
                 {x + 2, y + 10}, {x + 1, y + 7}, {x + 1, y + 6}, {x + 2, y + 4}, {x + 3, y + 2}});
      break;
    case 7:
      Outlined(c, Qt::black);
      c.ellipse(x, y, x + 5, y + 5);
      Line(c, x + 7, y, x + 2, y + 12);
      Line(c, x + 7, y + 1, x + 3, y + 3);
      break;
    default:
      break;  // no such kind: nothing to draw
  }
}

void RenderSheet(const TSheet& sheet, int exclude, QImage& background) {
  if (background.isNull()) background = Canvas::makePicture(SheetWidth, SheetHeight);
  Canvas c(background);
  const int w = c.width(), h = c.height();
  c.removeClip();
  Outlined(c, platform::clSilver);
  c.rectangle(0, 0, w, h);
  c.pen.color = platform::clGray;
  c.brush.color = platform::clGray;
  c.rectangle(0, 0, w, StaffHeight);
  Outlined(c, Qt::white);
  // Keys are 11 high at a step of 10, so neighbours share an edge: the first spans y 20 to 31, the
  // second 30 to 41.
  for (int i = 1; i <= 14; ++i) c.rectangle(10, 10 * i + 10, 40, 10 * i + 21);
  c.brush.color = Qt::black;
  // Each black key straddles the edge between two white ones: i = 4 gives y 27 to 33, around 30.
  // Skipping 7, 10, 14 and 17 leaves ten.
  for (int i = 4; i <= 17; ++i)
    if (i % 7 != 0 && i % 7 != 3) c.rectangle(10, 10 * i - 13, 30, 10 * i - 7);
  for (int i = 1; i <= 15; ++i) Line(c, 50, 10 * i + 10, w, 10 * i + 10);
  // Symbols count from 1, so an exclude of 0 matches none.
  for (int i = 1; i <= sheet.Length(); ++i)
    if (i != exclude) DrawSymbol(sheet.Symbol(i), c);
}

void ShowSheet(const TSheet& sheet, const QImage& background, Canvas& screen) {
  screen.draw(0, 0, background);
  if (sheet.DragNumber() != 0) DrawSymbol(sheet.Symbol(sheet.DragNumber()), screen);
}

}  // namespace ratefix
