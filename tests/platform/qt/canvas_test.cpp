/*
 * Draws figures, copies and texts with Canvas into small in-memory images and checks the resulting
 * pixels. A typical test builds a Picture, sets pen, brush, font or clip on its canvas, draws, and
 * then reads single pixels with at() or the extent of everything non-white with drawnBox(). Boxes
 * leave out their right and bottom edge, and the expected values pin this down to the pixel.
 * Settings stay on a canvas between calls, so a test either starts a new Picture or changes them
 * back.
 */
#include "platform/qt/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_app.h"

using namespace platform;

namespace {

// Opaque white, alpha included, as pixel() returns it.
constexpr QRgb kWhite = 0xFFFFFFFFu;
QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

// A white image with a canvas drawing on it. img must stay declared before c, because members are
// built in that order and c is constructed from img.
struct Picture {
  QImage img;
  Canvas c;
  Picture(int w, int h) : img(Canvas::makePicture(w, h, Qt::white)), c(img) { testing_support::testApp(); }
  QRgb at(int x, int y) const { return img.pixel(x, y); }
};

// Bounding box of the pixels that differ from white.
QRect drawnBox(const QImage& img) {
  // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. An untouched
  // picture therefore returns QRect().
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != kWhite) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

TEST(Canvas, RectangleExcludesRightAndBottomEdge) {
  Picture p(12, 12);
  p.c.pen.color = Qt::red;
  p.c.brush.color = Qt::blue;
  p.c.rectangle(2, 3, 7, 9);
  // The box runs from 2 up to 7 and from 3 up to 9, so the last column is 6 and the last row 8.
  // QRect built from two points includes both.
  EXPECT_EQ(drawnBox(p.img), QRect(QPoint(2, 3), QPoint(6, 8)));
  EXPECT_EQ(p.at(2, 3), rgb(255, 0, 0));
  EXPECT_EQ(p.at(6, 8), rgb(255, 0, 0));
  EXPECT_EQ(p.at(6, 5), rgb(255, 0, 0));
  EXPECT_EQ(p.at(3, 4), rgb(0, 0, 255));
  EXPECT_EQ(p.at(5, 7), rgb(0, 0, 255));
}

TEST(Canvas, RectangleWithoutPenFillsOnePixelLess) {
  Picture p(12, 12);
  p.c.pen.style = PenStyle::Clear;
  p.c.brush.color = Qt::blue;
  p.c.rectangle(2, 3, 7, 9);
  // Without a pen the fill ends one pixel earlier still, at column 5 and row 7.
  EXPECT_EQ(drawnBox(p.img), QRect(QPoint(2, 3), QPoint(5, 7)));
}

// The pen runs along the outermost pixels of the box; a wide one is centred on them, so at the
// picture's edge only its inner half shows.
TEST(Canvas, WidePenIsCentredOnTheOutline) {
  struct Case {
    const char* figure;
    int width;
    int left, right;         // box [left, right) on a 20-pixel row, drawn on row 10
    std::vector<int> black;  // the pen's pixels on that row
  };
  // For the box 4 to 16 the outline lies on pixels 4 and 15. Width 3 adds one pixel on each side,
  // giving 3 to 5 and 14 to 16; width 2 adds its extra pixel on the left. With the box 0 to 20,
  // pixels -1 and 20 fall outside the picture.
  const Case cases[] = {
      {"rectangle", 1, 4, 16, {4, 15}},
      {"rectangle", 3, 4, 16, {3, 4, 5, 14, 15, 16}},
      {"rectangle", 2, 4, 16, {3, 4, 14, 15}},
      {"rectangle", 3, 0, 20, {0, 1, 18, 19}},
      {"ellipse", 3, 4, 16, {3, 4, 5, 14, 15, 16}},
      {"roundRect", 3, 4, 16, {3, 4, 5, 14, 15, 16}},
  };
  for (const Case& c : cases) {
    Picture p(20, 20);
    p.c.pen.width = c.width;
    p.c.brush.color = Qt::red;
    if (std::string(c.figure) == "rectangle") p.c.rectangle(c.left, c.left, c.right, c.right);
    if (std::string(c.figure) == "ellipse") p.c.ellipse(c.left, c.left, c.right, c.right);
    if (std::string(c.figure) == "roundRect") p.c.roundRect(c.left, c.left, c.right, c.right, 6, 6);
    std::vector<int> black;
    // Row 10 crosses the middle of both boxes, where the ellipse and the rounded rectangle also
    // reach their full width.
    for (int x = 0; x < 20; ++x) {
      if (p.at(x, 10) == rgb(0, 0, 0)) black.push_back(x);
    }
    EXPECT_EQ(black, c.black) << c.figure << " width " << c.width << " from " << c.left;
    // The first half of the list is the left band: for {3, 4, 5, 14, 15, 16} index 2 holds 5, so
    // pixel 6 is tested.
    const int inside = c.black[c.black.size() / 2 - 1] + 1;  // first pixel past the left band
    EXPECT_EQ(p.at(inside, 10), rgb(255, 0, 0)) << c.figure << ": the brush fills up to the pen";
  }
}

TEST(Canvas, LineToStopsBeforeItsEndAndMovesThere) {
  Picture p(10, 10);
  p.c.moveTo(1, 1);
  p.c.lineTo(6, 1);
  EXPECT_EQ(drawnBox(p.img), QRect(QPoint(1, 1), QPoint(5, 1)));
  // The position moves to the end point although that pixel was not painted.
  EXPECT_EQ(p.c.penPos(), QPoint(6, 1));
  p.c.lineTo(6, 6);
  // The second line starts on the pixel the first left out, so joined lines close their corner
  // without painting it twice.
  EXPECT_EQ(p.at(6, 1), rgb(0, 0, 0));
  EXPECT_EQ(p.at(6, 5), rgb(0, 0, 0));
  EXPECT_EQ(p.at(6, 6), kWhite);
}

TEST(Canvas, PolygonFillCoversVerticesOnlyWithThePen) {
  Picture p(14, 14);
  p.c.pen.style = PenStyle::Clear;
  p.c.brush.color = Qt::green;
  p.c.polygon({{2, 2}, {10, 2}, {10, 10}, {2, 10}});
  // The fill reaches 9, not the vertices at 10; the pen in the second picture adds that last row
  // and column.
  EXPECT_EQ(drawnBox(p.img), QRect(QPoint(2, 2), QPoint(9, 9)));

  Picture q(14, 14);
  q.c.pen.color = q.c.brush.color = Qt::green;
  q.c.polygon({{2, 2}, {10, 2}, {10, 10}, {2, 10}});
  EXPECT_EQ(drawnBox(q.img), QRect(QPoint(2, 2), QPoint(10, 10)));
}

TEST(Canvas, EllipseFillsItsBoxSymmetrically) {
  Picture p(12, 12);
  p.c.pen.color = Qt::black;
  p.c.brush.color = Qt::red;
  p.c.ellipse(1, 1, 11, 11);
  EXPECT_EQ(drawnBox(p.img), QRect(QPoint(1, 1), QPoint(10, 10)));
  EXPECT_EQ(p.at(1, 5), rgb(0, 0, 0));
  EXPECT_EQ(p.at(10, 6), rgb(0, 0, 0));
  EXPECT_EQ(p.at(5, 5), rgb(255, 0, 0));
  EXPECT_EQ(p.at(1, 1), kWhite);  // corners stay outside
  // Columns 1 to 10 mirror each other around their middle, so x pairs with 11 - x.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(p.at(x, y), p.at(11 - x, y)) << x << "," << y;
}

TEST(Canvas, RasterOperations) {
  struct Case { RasterOp op; QRgb expected; };
  // F0 with CC, and 0F with 33, pair every combination of a source bit and a target bit, so
  // operations that differ in one combination give different results. For example, MergePaint is
  // (not S) or D: 0F or CC gives CF.
  const QRgb S = rgb(0xF0, 0x0F, 0x55), D = rgb(0xCC, 0x33, 0xFF);
  const Case cases[] = {
      {RasterOp::SrcCopy, S},
      {RasterOp::SrcAnd, rgb(0xC0, 0x03, 0x55)},
      {RasterOp::SrcPaint, rgb(0xFC, 0x3F, 0xFF)},
      {RasterOp::SrcInvert, rgb(0x3C, 0x3C, 0xAA)},
      {RasterOp::SrcErase, rgb(0x30, 0x0C, 0x00)},  // S and not D
      {RasterOp::NotSrcCopy, rgb(0x0F, 0xF0, 0xAA)},
      {RasterOp::NotSrcErase, rgb(0x03, 0xC0, 0x00)},
      {RasterOp::MergePaint, rgb(0xCF, 0xF3, 0xFF)},
      {RasterOp::DstInvert, rgb(0x33, 0xCC, 0x00)},
      {RasterOp::Blackness, rgb(0, 0, 0)},
      {RasterOp::Whiteness, rgb(255, 255, 255)},
  };
  QImage src = Canvas::makePicture(3, 3, QColor(S));
  for (const Case& c : cases) {
    QImage dst = Canvas::makePicture(5, 5, QColor(D));
    // The block covers pixels 1 to 3 both ways, so (2, 2) is its centre and both (0, 0) and (4, 4)
    // lie outside.
    Canvas(dst).copyFrom(1, 1, 3, 3, src, 0, 0, c.op);
    EXPECT_EQ(dst.pixel(2, 2), c.expected) << std::hex << uint32_t(c.op);
    EXPECT_EQ(dst.pixel(0, 0), D) << "outside the block";
    EXPECT_EQ(dst.pixel(4, 4), D) << "outside the block";
  }
}

TEST(Canvas, CopyClipsToBothPictures) {
  QImage src = Canvas::makePicture(4, 4, Qt::red);
  Picture p(5, 5);
  p.c.copyFrom(3, 3, 10, 10, src, 2, 2);  // only 2 x 2 source pixels exist
  // The target also has just two columns and rows left from 3 on, so both limits allow 2 x 2.
  EXPECT_EQ(drawnBox(p.img), QRect(3, 3, 2, 2));
}

TEST(Canvas, TransparentCopyKeepsTheBackgroundUnderTheKeyColour) {
  QImage token = Canvas::makePicture(3, 1, Qt::white);
  token.setPixel(1, 0, qRgb(0, 0, 255));
  QImage board = Canvas::makePicture(5, 1, Qt::green);
  // No key colour is passed, yet the white pixels at both ends of the token must let the green
  // through.
  Canvas(board).drawTransparent(1, 0, token);
  EXPECT_EQ(board.pixel(1, 0), rgb(0, 255, 0));
  EXPECT_EQ(board.pixel(2, 0), rgb(0, 0, 255));
  EXPECT_EQ(board.pixel(3, 0), rgb(0, 255, 0));
}

TEST(Canvas, DottedInvertingOutlineUndoesItselfAndSkipsGaps) {
  Picture p(20, 12);
  p.c.brush.color = Qt::yellow;
  p.c.fillRect(0, 0, 20, 12);
  // A deep copy, so later drawing does not reach it.
  const QImage before = p.img.copy();
  p.c.pen.style = PenStyle::Dot;
  // This mode inverts what lies underneath, so drawing the same outline again restores the
  // picture.
  p.c.pen.mode = PenMode::Not;
  p.c.brush.style = BrushStyle::Clear;
  p.c.rectangle(3, 3, 17, 9);
  int inverted = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) {
      if (p.img.pixel(x, y) == before.pixel(x, y)) continue;
      ++inverted;
      EXPECT_TRUE(x == 3 || x == 16 || y == 3 || y == 8) << "off the outline at " << x << "," << y;
      // The mask leaves out alpha, which the complement would flip too.
      EXPECT_EQ(p.img.pixel(x, y) & 0xFFFFFF, ~before.pixel(x, y) & 0xFFFFFF);
    }
  // The box is 14 wide and 6 high; the four corners belong to two sides each and are subtracted
  // once, which gives 36.
  const int outline = 2 * (14 + 6) - 4;
  EXPECT_GT(inverted, outline / 3);
  EXPECT_LT(inverted, outline);  // dots, not a line
  p.c.rectangle(3, 3, 17, 9);
  EXPECT_EQ(p.img, before) << "no pixel inverted twice";
}

TEST(Canvas, InvertRect) {
  Picture p(4, 4);
  p.c.invertRect(1, 1, 3, 3);
  EXPECT_EQ(drawnBox(p.img), QRect(1, 1, 2, 2));
  EXPECT_EQ(p.at(1, 1), rgb(0, 0, 0));
}

TEST(Canvas, ClipBezierKeepsDrawingInsideTheOutline) {
  Picture p(40, 20);
  // A start point followed by three points for each of four cubic curves, 13 in all. The first and
  // third curves are the straight top and bottom edges, as their control points coincide with
  // their start; the other two are the rounded ends.
  const std::vector<QPoint> outline = {{8, 0}, {8, 0}, {8, 0}, {32, 0}, {40, 4}, {40, 16}, {32, 20},
                                       {32, 20}, {32, 20}, {8, 20}, {0, 16}, {0, 4}, {8, 0}};
  p.c.setClipBezier(outline);
  p.c.brush.color = Qt::red;
  p.c.fillRect(0, 0, 40, 20);
  EXPECT_EQ(p.at(20, 0), rgb(255, 0, 0));
  EXPECT_EQ(p.at(20, 19), rgb(255, 0, 0));
  EXPECT_EQ(p.at(0, 0), kWhite);
  EXPECT_EQ(p.at(39, 19), kWhite);
  // Halfway along the left curve x is (8 + 0 + 0 + 8) / 8 = 2 at y = 10, so column 3 is inside and
  // column 0 outside.
  EXPECT_EQ(p.at(3, 10), rgb(255, 0, 0)) << "the ends bulge outwards";
  EXPECT_EQ(p.at(0, 10), kWhite);
  p.c.removeClip();
  p.c.fillRect(0, 0, 1, 1);
  // This corner was clipped before, so painting it shows that the clip is gone.
  EXPECT_EQ(p.at(0, 0), rgb(255, 0, 0));
}

TEST(Canvas, TextBackgroundOpaqueOrTransparent) {
  for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
    Picture p(80, 30);
    p.c.font = Font::pixels("Arial", 12);
    p.c.backgroundMode = mode;
    p.c.backgroundColor = Qt::green;
    p.c.textOut(5, 5, "Hallo");
    const int w = p.c.textWidth("Hallo"), h = p.c.textHeight("Hallo");
    QRect box = drawnBox(p.img);
    // One extra column is allowed on the right for glyphs that reach slightly past their measured
    // width.
    EXPECT_TRUE(QRect(5, 5, w + 1, h).contains(box)) << "drawn inside the text cell";
    bool anyGreen = false, anyBlack = false;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 80; ++x) {
        anyGreen |= p.at(x, y) == rgb(0, 255, 0);
        anyBlack |= p.at(x, y) == rgb(0, 0, 0);
      }
    EXPECT_TRUE(anyBlack);
    EXPECT_EQ(anyGreen, mode == BackgroundMode::Opaque);
    if (mode == BackgroundMode::Opaque) {
      // An opaque background fills the whole cell, so the extent must match the measured size
      // exactly; transparent text may cover less.
      EXPECT_EQ(box, QRect(5, 5, w, h));
    }
  }
}

TEST(Canvas, TextTurnedByNinetyDegreesRunsUpwards) {
  Picture p(40, 120);
  p.c.font = Font::pixels("Arial", 16);
  // Counted in tenths of a degree, so 900 is a quarter turn.
  p.c.escapement = 900;
  p.c.backgroundMode = BackgroundMode::Transparent;
  // Both sizes are measured along the text, regardless of the turn.
  const int w = p.c.textWidth("Neues Spiel"), h = p.c.textHeight("Neues Spiel");
  p.c.textOut(4, 110, "Neues Spiel");
  QRect box = drawnBox(p.img);
  ASSERT_FALSE(box.isNull());
  // The start point is now the lower left corner: the cell is h wide and extends w pixels up from
  // row 110.
  EXPECT_TRUE(QRect(4, 110 - w, h, w).contains(box)) << box.x() << "," << box.y() << " " << box.width()
                                                     << "x" << box.height();
  // Horizontal text would be far lower than half its length.
  EXPECT_GT(box.height(), w / 2);
  EXPECT_LT(box.width(), h + 1);
}

TEST(Canvas, WrappedTextHeightAndTabs) {
  Picture p(200, 200);
  p.c.font = Font::pixels("Arial", 12);
  const int line = p.c.textHeight("x");
  struct Case { const char* text; int width; unsigned flags; int lines; };
  // The last number is the expected count of lines; 0 stands for at least three, as the exact
  // breaks depend on the font.
  const Case cases[] = {
      {"kurz", 150, TextWordBreak, 1},
      {"eins zwei drei vier f\xFCnf sechs sieben acht", 60, TextWordBreak, 0},  // several
      {"oben\runten", 150, TextWordBreak, 2},
      {"a\r\nb\nc", 150, TextWordBreak, 3},
      {"ohne Umbruch auch wenn lang", 20, 0, 1},
      {"Wortlangerals\xFC" "berhaupt", 10, TextWordBreak, 1},  // one word is never split
  };
  for (const Case& c : cases) {
    QRect r(10, 10, c.width, 0);
    // The rectangle starts with height 0 and receives the measured height, which must equal the
    // return value.
    int h = p.c.drawText(r, c.text, c.flags | TextCalcRect);
    EXPECT_EQ(h, r.height());
    if (c.lines > 0) {
      EXPECT_EQ(h, c.lines * line) << c.text;
    } else {
      EXPECT_GE(h, 3 * line) << c.text;
    }
  }
  EXPECT_EQ(drawnBox(p.img), QRect()) << "measuring draws nothing";

  QRect plain(0, 0, 0, 0), tabbed(0, 0, 0, 0);
  p.c.drawText(plain, "ab", TextCalcRect | TextExpandTabs);
  p.c.drawText(tabbed, "a\tb", TextCalcRect | TextExpandTabs);
  // The tab has to widen the text by at least three widths of x.
  EXPECT_GE(tabbed.width(), plain.width() + 3 * p.c.textWidth("x"));
}

TEST(Canvas, WrappedTextIsDrawnInsideItsBox) {
  Picture p(120, 100);
  p.c.font = Font::pixels("Arial", 12);
  p.c.backgroundMode = BackgroundMode::Transparent;
  QRect r(10, 10, 60, 80);
  int h = p.c.drawText(r, "eins zwei drei vier f\xFCnf sechs", TextWordBreak | TextExpandTabs);
  QRect box = drawnBox(p.img);
  EXPECT_TRUE(QRect(10, 10, 60, h).contains(box));
  // More than one line high, so the text really was wrapped.
  EXPECT_GT(box.height(), p.c.textHeight("x"));
}

TEST(Canvas, ScreenDepthCanBePretended) {
  testing_support::testApp();
  EXPECT_GT(screenColourDepth(), 8);
  setScreenColourDepthOverride(8);
  EXPECT_EQ(screenColourDepth(), 8);
  // Zero ends the override. It is global state and would otherwise carry over into later tests.
  setScreenColourDepthOverride(0);
  EXPECT_GT(screenColourDepth(), 8);
}
