/*
 * Renders sheets and single symbols into images and probes pixels on both sides of their edges.
 * RenderSheet draws the background with keyboard, staff and symbols, leaving out one symbol on
 * request; ShowSheet puts that background on the screen and adds the symbol being dragged. The
 * background therefore has to be rendered without the dragged symbol, or it would also show at its
 * old place.
 */
#include "ratefix/music/staff_drawing.h"

#include <gtest/gtest.h>

#include "tests/support/pictures.h"

using namespace ratefix;
using platform::Canvas;

namespace {

constexpr QRgb Black = 0x000000, White = 0xFFFFFF, Silver = 0xC0C0C0, Grey = 0x808080;

// Drops the alpha byte, since the colour constants above are written without one.
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

// Writes the picture when LMS_RENDER_DIR names a folder, to look at.
void keep(const QImage& img, const char* name) {
  // Only the saved copy is doubled in size; the probes read the original.
  if (auto dir = testing_support::pictureFolder()) img.scaled(img.size() * 2).save(dir->filePath(name));
}

// Symbols are numbered from 1, so an exclude of 0 leaves none out.
QImage rendered(const TSheet& sheet, int exclude = 0) {
  QImage background;
  RenderSheet(sheet, exclude, background);
  return background;
}

}  // namespace

TEST(SheetPicture, KeyboardStaffAndPalette) {
  const QImage img = rendered(TSheet());
  ASSERT_EQ(img.size(), QSize(SheetWidth, SheetHeight));
  keep(img, "sheet_initial.png");
  struct Case {
    int x, y;
    QRgb colour;
    const char* what;
  };
  // Many points come in pairs around an edge, because a box excludes its right and bottom limit:
  // the first white key is black at x 39 and already grey at x 40.
  const Case cases[] = {
      {0, 216, Black, "sheet outline, bottom left"},
      {592, 190, Black, "sheet outline, right"},
      {300, 175, Silver, "palette strip"},
      {0, 100, Grey, "staff area outline is grey"},
      {45, 100, Grey, "between keyboard and staff"},
      {5, 5, Grey, "staff area"},
      {10, 20, Black, "first white key outline"},
      {39, 20, Black, "first white key, right edge"},
      {40, 25, Grey, "white key box excludes its right edge"},
      {35, 25, White, "first white key"},
      {35, 155, White, "last white key"},
      {35, 160, Black, "last white key, bottom edge"},
      {35, 161, Grey, "below the keyboard"},
      {29, 27, Black, "black key, top right corner"},
      {30, 28, White, "black key box excludes its right edge"},
      {20, 26, White, "above the black key"},
      {20, 33, White, "below the black key"},
      {50, 20, Black, "first staff line starts at 50"},
      {49, 20, Grey, "nothing left of it"},
      {592, 160, Black, "last staff line reaches the right edge"},
      {300, 165, Grey, "no line below 160"},
      {300, 25, Grey, "between two lines"},
  };
  for (const Case& c : cases) EXPECT_EQ(at(img, c.x, c.y), c.colour) << c.what << " at " << c.x << "," << c.y;
  // White keys meet on every tenth row; black keys sit on ten of those lines, two pixels wide of it.
  for (int line = 30; line <= 150; line += 10) {
    // The 13 lines less these three leave the ten black keys.
    const bool blackKey = line != 60 && line != 90 && line != 130;
    EXPECT_EQ(at(img, 20, line - 2), blackKey ? Black : White) << "line " << line;
    EXPECT_EQ(at(img, 20, line), Black) << "line " << line;
    EXPECT_EQ(at(img, 35, line - 2), White) << "line " << line;
  }
}

TEST(SheetPicture, SymbolShapes) {
  // Each kind drawn alone on a grey surface at 20,20.
  struct Case {
    int kind, x, y;
    QRgb colour;
  };
  // Subtracting 20 gives the offset within the symbol. Kinds 1 and 2 share a stem at 29,21 and
  // differ inside the head, white against black; kind 3 has further black points right of the
  // stem.
  const Case cases[] = {
      {0, 20, 25, Black},  {0, 25, 25, White},  {0, 30, 25, Grey},   {0, 25, 20, Black},
      {1, 25, 45, White},  {1, 25, 40, Black},  {1, 29, 25, Black},  {1, 29, 20, Grey},
      {1, 29, 21, Black},
      {2, 24, 45, Black},  {2, 29, 21, Black},  {2, 29, 20, Grey},
      {3, 24, 45, Black},  {3, 31, 24, Black},  {3, 34, 27, Black},  {3, 37, 37, Black},
      {3, 34, 42, Grey},   {3, 36, 30, Grey},
      {4, 20, 20, Black},  {4, 25, 22, White},  {4, 29, 24, Black},  {4, 30, 22, Grey},
      {4, 25, 25, Grey},
      {5, 25, 22, Black},  {5, 30, 22, Grey},
      {6, 22, 21, Black},  {6, 22, 31, Black},  {6, 24, 36, Black},  {6, 20, 20, Grey},
      {6, 26, 30, Grey},
      {7, 22, 22, Black},  {7, 27, 20, Black},  {7, 27, 21, Black},  {7, 25, 22, Black},
      {7, 22, 32, Grey},   {7, 26, 30, Grey},
  };
  for (const Case& c : cases) {
    // A new surface for each probe keeps earlier symbols out of the picture.
    QImage img = Canvas::makePicture(60, 60, QColor(128, 128, 128));
    Canvas canvas(img);
    DrawSymbol(TSymbol{20, 20, 0, uint8_t(c.kind)}, canvas);
    EXPECT_EQ(at(img, c.x, c.y), c.colour) << "kind " << c.kind << " at " << c.x << "," << c.y;
  }
}

TEST(SheetPicture, ExcludedSymbolAndTheDraggedOneOnTheScreen) {
  TSheet sheet;
  // The palette holds numbers 1 to 8, so this one is 9. Its head is probed at 300 + 4, 172 + 24.
  sheet.Append(TSymbol{300, 172, 0, 2});  // 9: quarter note in the palette strip
  const QImage all = rendered(sheet);
  EXPECT_EQ(at(all, 304, 196), Black);  // its head
  const QImage without = rendered(sheet, 9);
  EXPECT_EQ(at(without, 304, 196), Silver);
  EXPECT_EQ(at(without, 54, 205), Black);  // the palette's quarter note is still there

  // While dragged, the screen shows it over the background that lacks it.
  sheet.PressAt(304, 196);
  // Moves the grabbed point by 100, and the symbol with it, from x 300 to 400. The background
  // rendered earlier stays valid, as it never held this symbol.
  sheet.DragTo(404, 196);
  QImage screen = Canvas::makePicture(SheetWidth, SheetHeight);
  Canvas c(screen);
  ShowSheet(sheet, without, c);
  EXPECT_EQ(at(screen, 404, 196), Black);
  EXPECT_EQ(at(screen, 304, 196), Silver);
  keep(screen, "sheet_dragging.png");
  sheet.Release();
  // With nothing held any more, the symbol has to come from a background rendered in full.
  ShowSheet(sheet, rendered(sheet), c);
  EXPECT_EQ(at(screen, 404, 196), Black);
}

TEST(SheetPicture, LaterSymbolsCoverEarlierOnes) {
  TSheet sheet;
  sheet.Append(TSymbol{300, 100, 0, 4});  // white rest
  sheet.Append(TSymbol{302, 100, 0, 5});  // black rest over it
  // The point 305,102 lies inside both rests, so its colour tells which was drawn last. The
  // reversed sheet holds the same two and differs only in the order of appending.
  EXPECT_EQ(at(rendered(sheet), 305, 102), Black);
  TSheet reversed;
  reversed.Append(TSymbol{302, 100, 0, 5});
  reversed.Append(TSymbol{300, 100, 0, 4});
  EXPECT_EQ(at(rendered(reversed), 305, 102), White);
}
