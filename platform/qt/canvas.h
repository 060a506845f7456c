#pragma once
// The drawing model the windows of this system were designed for, on a QImage: a pen for
// outlines, a brush for fills, a current position for lines, boxes that exclude their right and
// bottom edge, text with a transparent or opaque background, clipping to a path and block copies
// with raster operations. Every pixel is set here, so positions and colours hold exactly and
// tests can compare them.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/qt/font.h"

namespace platform {

enum class PenStyle { Solid, Dot, Clear };
// Copy: the pen's colour; Not: the inverse of what lies below; Xor: below XOR pen colour.
enum class PenMode { Copy, Not, Xor };
enum class BrushStyle { Solid, Clear };
enum class BackgroundMode { Opaque, Transparent };

struct Pen {
  QColor color = Qt::black;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
};

struct Brush {
  QColor color = Qt::white;
  BrushStyle style = BrushStyle::Solid;
};

// The ternary raster operations in use (destination D, source S).
enum class RasterOp : uint32_t {
  SrcCopy = 0x00CC0020,     // S
  SrcPaint = 0x00EE0086,    // S | D
  SrcAnd = 0x008800C6,      // S & D
  SrcInvert = 0x00660046,   // S ^ D
  SrcErase = 0x00440328,    // S & ~D
  NotSrcCopy = 0x00330008,  // ~S
  NotSrcErase = 0x001100A6, // ~(S | D)
  MergePaint = 0x00BB0226,  // ~S | D
  DstInvert = 0x00550009,   // ~D
  Blackness = 0x00000042,
  Whiteness = 0x00FF0062,
};

// Flags of drawText. Lines start at the box's left unless centred; '&' is an ordinary character.
enum TextFlags : unsigned {
  TextCenter = 1u << 0,
  TextWordBreak = 1u << 2,   // break between words where a line would grow wider than the box
  TextExpandTabs = 1u << 3,  // tabs advance to stops eight average characters apart
  TextCalcRect = 1u << 4,    // measure only
};

class Canvas {
 public:
  // Draws into `target` (kept by reference; it must outlive the canvas). A null image becomes
  // an RGB32 picture of the given size.
  explicit Canvas(QImage& target);
  static QImage makePicture(int width, int height, QColor fill = Qt::black);

  QImage& image() { return *image_; }
  int width() const { return image_->width(); }
  int height() const { return image_->height(); }

  Pen pen;
  Brush brush;
  Font font;
  int escapement = 0;  // text direction in tenths of a degree, counter-clockwise (0, 900, 1800, 2700)
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
  QColor backgroundColor = Qt::white;

  QRgb pixel(int x, int y) const;  // 0 outside the picture
  void setPixel(int x, int y, QColor c);

  // Figures: outline with the pen, interior with the brush; the box is [left, right) x
  // [top, bottom). A one-pixel pen draws the outermost pixels of the box; a wider pen is centred
  // on them, so part of it lies outside the box. Without a pen the fill is one pixel smaller at
  // the right and bottom.
  void rectangle(int left, int top, int right, int bottom);
  void rectangle(const QRect& r) { rectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
  void ellipse(int left, int top, int right, int bottom);
  void roundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void fillRect(int left, int top, int right, int bottom);  // brush only, no outline
  void invertRect(int left, int top, int right, int bottom);
  void polygon(const std::vector<QPoint>& points);  // closed, filled (alternate rule)

  // Lines end before their last point; the current position moves there.
  void moveTo(int x, int y) { penPos_ = {x, y}; }
  void lineTo(int x, int y);
  QPoint penPos() const { return penPos_; }
  void polyline(const std::vector<QPoint>& points);
  // 1 + 3n points: a start point and n cubic segments of three points each.
  void polyBezier(const std::vector<QPoint>& points);

  // Clipping: later drawing touches only pixels whose centres lie inside the region.
  void setClipPath(const std::vector<QPointF>& outline);  // closed polygon
  void setClipBezier(const std::vector<QPoint>& points);  // closed Bézier outline
  void setClipRect(int left, int top, int right, int bottom);
  void removeClip();
  bool clipped(int x, int y) const;  // true where drawing is suppressed

  // Text in `font`, top-left corner of the text cell at (x, y), turned by `escapement`.
  void textOut(int x, int y, const std::string& text);
  int textWidth(const std::string& text) const;
  int textHeight(const std::string& text) const;  // the cell height of the font
  // Formatted text in a box, cut off at its edges; returns the height the text takes. With
  // TextCalcRect nothing is drawn and `r`'s height (and, without TextWordBreak, its width) is set
  // to what the text needs.
  int drawText(QRect& r, const std::string& text, unsigned flags);

  // Block copy of the source rectangle (sx, sy, w, h) to (dx, dy) with a raster operation.
  void copyFrom(int dx, int dy, int w, int h, const QImage& src, int sx, int sy,
                RasterOp op = RasterOp::SrcCopy);
  void draw(int x, int y, const QImage& src) { copyFrom(x, y, src.width(), src.height(), src, 0, 0); }
  // Copies `src` to (x, y) leaving the destination where the source has the key colour
  // (what a mask and two SRCERASE copies achieve).
  void drawTransparent(int x, int y, const QImage& src, QColor key = Qt::white);

 private:
  QImage* image_;
  QPoint penPos_;
  std::vector<uint8_t> clip_;  // empty: no clip; else one byte per pixel, 1 = may draw
  int dotPhase_ = 0;

  // Direct access to the pixels for one drawing operation (the picture detaches once).
  struct Surface;
  Surface surface();

  void penLine(Surface& s, QPoint a, QPoint b, bool includeEnd);
  void stampPen(Surface& s, int x, int y);
  template <class Inside>
  void drawFigure(int left, int top, int right, int bottom, Inside inside);
  void blitText(Surface& s, int x, int y, const std::string& text, QRgb colour);
  std::vector<std::string> layoutLines(const std::string& text, int width, unsigned flags) const;
  int lineWidth(const std::string& line, unsigned flags) const;
};

// Points of a flattened cubic Bézier chain (1 + 3n control points).
std::vector<QPointF> flattenBezier(const std::vector<QPoint>& points);

// Colour depth of the screen in bits per pixel; tests may pretend another one (0 restores).
int screenColourDepth();
void setScreenColourDepthOverride(int bits);

}  // namespace platform
