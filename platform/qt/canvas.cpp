/*
 * Draws lines, figures, text and block copies by writing 32-bit pixels of a QImage directly;
 * QPainter serves only to rasterise glyphs into a scratch picture. A drawing call takes a Surface
 * from surface(), which bundles pixel pointer, bounds and clip mask, and hands it to the helpers
 * that set pixels. Figures are found row by row as runs, while polygons and clip paths share
 * polygonSpans. Pen, brush and font are read at the time of the call; the current position and the
 * clip mask live on between calls, and dotPhase_ restarts with each new outline.
 */
#include "platform/qt/canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/qt/qt_text.h"

namespace platform {
namespace {

// The alpha byte of a QRgb. Format_RGB32 expects it to be 0xFF, so pixels written here get it set
// or keep the one they had.
constexpr QRgb kOpaque = 0xFF000000u;

// Combines the 24 colour bits only: the inversions would also flip alpha, so it is masked off and
// set to opaque at the end. Example: SrcErase with S = FFFFFF and D = 0000FF gives FFFF00.
QRgb applyRop(RasterOp op, QRgb s, QRgb d) {
  s &= 0xFFFFFFu;
  d &= 0xFFFFFFu;
  QRgb r = 0;
  switch (op) {
    case RasterOp::SrcCopy: r = s; break;
    case RasterOp::SrcPaint: r = s | d; break;
    case RasterOp::SrcAnd: r = s & d; break;
    case RasterOp::SrcInvert: r = s ^ d; break;
    case RasterOp::SrcErase: r = s & ~d; break;
    case RasterOp::NotSrcCopy: r = ~s; break;
    case RasterOp::NotSrcErase: r = ~(s | d); break;
    case RasterOp::MergePaint: r = ~s | d; break;
    case RasterOp::DstInvert: r = ~d; break;
    case RasterOp::Blackness: r = 0; break;
    case RasterOp::Whiteness: r = 0xFFFFFFu; break;
  }
  return (r & 0xFFFFFFu) | kOpaque;
}

// Tests the pixel's centre, scaled to a unit circle. In the box 0..4 x 0..4, pixel (0,0) gives
// 0.75² + 0.75² = 1.125 and is outside; pixel (1,0) gives 0.0625 + 0.5625 and is inside.
bool insideEllipse(double l, double t, double r, double b, int x, int y) {
  double rx = (r - l) / 2.0, ry = (b - t) / 2.0;
  // Keeps the divisions below from a zero radius, and answers for the inner box of a thick pen,
  // which may be empty or inverted.
  if (rx <= 0 || ry <= 0) return false;
  double dx = (x + 0.5 - (l + rx)) / rx, dy = (y + 0.5 - (t + ry)) / ry;
  return dx * dx + dy * dy <= 1.0;
}

bool insideRoundRect(double l, double t, double r, double b, double cw, double ch, int x, int y) {
  if (r <= l || b <= t) return false;
  double px = x + 0.5, py = y + 0.5;
  if (px < l || px > r || py < t || py > b) return false;
  // Corner diameters are cut to the box size, so the clamp ranges below can't be inverted.
  double a = std::min(cw, r - l) / 2.0, c = std::min(ch, b - t) / 2.0;
  // Without a corner radius the box is a plain rectangle. roundRect() can get here with negative
  // corner sizes once the pen is wider than the corner allows.
  if (a <= 0 || c <= 0) return true;
  // The nearest point of the rectangle spanned by the four corner centres. Along the straight
  // edges at least one distance is zero, so only pixels in the corners can fail the ellipse test.
  double qx = std::clamp(px, l + a, r - a), qy = std::clamp(py, t + c, b - c);
  double dx = (px - qx) / a, dy = (py - qy) / c;
  return dx * dx + dy * dy <= 1.0;
}

// Calls span(y, x0, x1) for the pixel runs [x0, x1) of each row 0..height-1 inside the polygon:
// pixel (x, y) is inside when the point (x, y) is, edges counted at their top and left only; so
// a polygon through (0,0), (10,0), (10,10), (0,10) covers pixels 0 to 9.
template <class Span>
void polygonSpans(const std::vector<QPointF>& pts, int width, int height, Span span) {
  if (pts.size() < 3) return;
  double top = pts[0].y(), bottom = pts[0].y();
  for (const QPointF& p : pts) top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
  std::vector<double> xs;
  for (int y = std::max(0, int(std::floor(top))); y < std::min(height, int(std::ceil(bottom)) + 1); ++y) {
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      QPointF a = pts[i], b = pts[(i + 1) % pts.size()];
      // Half-open in y: a vertex shared by two edges counts once where the outline passes through,
      // and a horizontal edge never counts, which also keeps the division below from zero.
      if ((a.y() <= y && y < b.y()) || (b.y() <= y && y < a.y()))
        xs.push_back(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
    }
    std::sort(xs.begin(), xs.end());
    // The sorted crossings of a closed outline come in pairs, entering and leaving; taking them
    // two by two gives the alternate rule, with holes where the outline overlaps itself.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Rounding both ends up makes the run half-open: crossings at 2.3 and 5.0 give pixels 3 and
      // 4.
      int x0 = std::max(0, static_cast<int>(std::ceil(xs[k])));
      int x1 = std::min(width, static_cast<int>(std::ceil(xs[k + 1])));
      if (x0 < x1) span(y, x0, x1);
    }
  }
}

// Not and Xor change the colour bits and keep the alpha of the pixel below. Drawing the same pixel
// twice with either restores it: white XOR 0000FF is FFFF00, and once more gives 0000FF.
QRgb penResult(const Pen& pen, QRgb colour, QRgb below) {
  switch (pen.mode) {
    case PenMode::Copy: return colour;
    case PenMode::Not: return (~below & 0xFFFFFFu) | (below & kOpaque);
    case PenMode::Xor: return ((below ^ colour) & 0xFFFFFFu) | (below & kOpaque);
  }
  return colour;
}

// Advance of a line with its tabs expanded (when asked for).
int advanceOf(const QFontMetrics& fm, const std::string& line, bool expandTabs, int tabStop) {
  int pos = 0;
  size_t start = 0;
  for (;;) {
    size_t tab = expandTabs ? line.find('\t', start) : std::string::npos;
    pos += fm.horizontalAdvance(toQString(line.substr(start, tab - start)));
    if (tab == std::string::npos) return pos;
    // Moves to the next stop strictly beyond pos, so a tab always advances: with stops every 48
    // pixels, both 48 and 50 go to 96.
    pos = (pos / tabStop + 1) * tabStop;
    start = tab + 1;
  }
}

// At least 1, because callers divide by it.
int tabStopOf(const QFontMetrics& fm) { return std::max(1, 8 * fm.averageCharWidth()); }

// "\r", "\n" and "\r\n" end a paragraph.
std::vector<std::string> paragraphsOf(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.push_back(cur);
      cur.clear();
    } else {
      cur += text[i];
    }
  }
  // The last paragraph is added even when empty, so an empty text yields one empty line and "a\n"
  // yields "a" and "".
  out.push_back(cur);
  return out;
}

// 0 means no override; any other value is reported as the screen's depth.
std::atomic<int> depthOverride{0};

}  // namespace

// Each segment starts at the end point of the one before it. Points left over after the last full
// group of three are ignored.
std::vector<QPointF> flattenBezier(const std::vector<QPoint>& p) {
  std::vector<QPointF> out;
  if (p.empty()) return out;
  out.emplace_back(p[0]);
  for (size_t i = 1; i + 2 < p.size(); i += 3) {
    QPointF p0 = p[i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[i + 2];
    double len = std::hypot(p1.x() - p0.x(), p1.y() - p0.y()) +
                 std::hypot(p2.x() - p1.x(), p2.y() - p1.y()) +
                 std::hypot(p3.x() - p2.x(), p3.y() - p2.y());
    // About one step for every two pixels of the control polygon's length: 100 pixels give 50
    // steps. The lower bound keeps a segment whose points coincide from dividing by zero.
    int steps = std::clamp(static_cast<int>(len / 2), 1, 256);
    // Starts at 1 because the segment's start point is already in the list; the last step has t =
    // 1 and hits the end point exactly.
    for (int k = 1; k <= steps; ++k) {
      double t = double(k) / steps, u = 1 - t;
      double x = u * u * u * p0.x() + 3 * u * u * t * p1.x() + 3 * u * t * t * p2.x() + t * t * t * p3.x();
      double y = u * u * u * p0.y() + 3 * u * u * t * p1.y() + 3 * u * t * t * p2.y() + t * t * t * p3.y();
      out.emplace_back(x, y);
    }
  }
  return out;
}

int screenColourDepth() {
  if (int d = depthOverride.load()) return d;
  // The cast fails when no application exists or it has no GUI; the depth then falls back to 32.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* s = app->primaryScreen()) return s->depth();
  return 32;
}

void setScreenColourDepthOverride(int bits) { depthOverride.store(bits); }

QImage Canvas::makePicture(int width, int height, QColor fill) {
  QImage img(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
  img.fill(fill);
  return img;
}

// The pixel code treats every pixel as one 32-bit QRgb, so a target in another format is replaced,
// in the caller's own variable, by a converted picture.
Canvas::Canvas(QImage& target) : image_(&target) {
  QImage::Format f = target.format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32)
    target = target.convertToFormat(target.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
}

// A short-lived view for one drawing call: `bits` points into the image's buffer and must not be
// kept once the image may be reassigned or detached.
struct Canvas::Surface {
  QRgb* bits;
  qsizetype stride;  // in pixels
  int width;
  const uint8_t* clip;  // null: no clip; else one byte per pixel, 1 = may draw
  int left, top, right, bottom;  // drawing stays inside [left, right) x [top, bottom)

  QRgb* row(int y) const { return bits + y * stride; }
  // The bounds are tested first, so the mask is never indexed outside the picture.
  bool drawable(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom &&
           (!clip || clip[size_t(y) * size_t(width) + size_t(x)]);
  }
  // Can only narrow the area. The right and bottom edges are computed from left + width because
  // QRect::right() names the last pixel, not the edge after it.
  void keepInside(const QRect& r) {
    left = std::max(left, r.left()), top = std::max(top, r.top());
    right = std::min(right, r.left() + r.width()), bottom = std::min(bottom, r.top() + r.height());
  }
  void put(int x, int y, QRgb c) const {
    if (drawable(x, y)) row(y)[x] = c | kOpaque;
  }
};

// bits() detaches a shared QImage, so other copies of the picture keep their pixels; taking the
// pointer once spares that check for each pixel.
Canvas::Surface Canvas::surface() {
  const int W = width(), H = height();
  // A mask made for another picture size is not used, as its row offsets would not match.
  const bool clipFits = clip_.size() == size_t(W) * size_t(H);
  return {reinterpret_cast<QRgb*>(image_->bits()), image_->bytesPerLine() / qsizetype(sizeof(QRgb)), W,
          clipFits && !clip_.empty() ? clip_.data() : nullptr, 0, 0, W, H};
}

QRgb Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  // constScanLine() reads without detaching the picture.
  return reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x];
}

void Canvas::setPixel(int x, int y, QColor c) { surface().put(x, y, c.rgb()); }

bool Canvas::clipped(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return true;
  return !clip_.empty() && !clip_[size_t(y) * width() + x];
}

// Stamps a square of pen.width pixels. With o = w / 2, width 2 covers x-1 and x, width 3 covers
// x-1 to x+1.
void Canvas::stampPen(Surface& s, int x, int y) {
  const int w = std::max(1, pen.width), o = w / 2;
  const QRgb colour = pen.color.rgb() | kOpaque;
  for (int j = y - o; j < y - o + w; ++j)
    for (int i = x - o; i < x - o + w; ++i)
      if (s.drawable(i, j)) {
        QRgb& d = s.row(j)[i];
        d = penResult(pen, colour, d);
      }
}

// Bresenham's algorithm for all directions, with dy held negative so one error term serves both
// axes. From (0,0) to (3,1) without the end it sets (0,0), (1,0) and (2,1). Leaving out the end
// keeps joined segments from drawing their common point twice, which Xor and Not would undo.
void Canvas::penLine(Surface& s, QPoint a, QPoint b, bool includeEnd) {
  if (pen.style == PenStyle::Clear) return;
  int x = a.x(), y = a.y();
  int dx = std::abs(b.x() - x), sx = x < b.x() ? 1 : -1;
  int dy = -std::abs(b.y() - y), sy = y < b.y() ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    bool atEnd = x == b.x() && y == b.y();
    if (atEnd && !includeEnd) break;
    // Dots of three pixels with gaps of three, running on along a figure.
    bool on = pen.style != PenStyle::Dot || (dotPhase_ % 6) < 3;
    // Counts gap pixels too, and is not reset here, so the pattern runs round the corners of a
    // figure.
    ++dotPhase_;
    if (on) stampPen(s, x, y);
    if (atEnd) break;
    // Taken once before either step, since both tests must see the same error value.
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

// The position moves even with a Clear pen, which draws nothing.
void Canvas::lineTo(int x, int y) {
  dotPhase_ = 0;
  Surface s = surface();
  penLine(s, penPos_, {x, y}, false);
  penPos_ = {x, y};
}

void Canvas::polyline(const std::vector<QPoint>& pts) {
  dotPhase_ = 0;
  Surface s = surface();
  for (size_t i = 1; i < pts.size(); ++i) penLine(s, pts[i - 1], pts[i], false);
  if (!pts.empty()) penPos_ = pts.back();
}

// Unlike polyline(), this leaves the current position alone. Neighbouring points that round to the
// same pixel draw nothing, because segments exclude their end.
void Canvas::polyBezier(const std::vector<QPoint>& points) {
  std::vector<QPointF> flat = flattenBezier(points);
  dotPhase_ = 0;
  Surface s = surface();
  QPoint prev;
  for (size_t i = 0; i < flat.size(); ++i) {
    QPoint p = flat[i].toPoint();
    if (i > 0) penLine(s, prev, p, false);
    prev = p;
  }
}

namespace {

// The pixels [from, to) of one row.
struct Run {
  int from = 0, to = 0;
  bool empty() const { return from >= to; }
};

// Row y of a figure in box [l, r) x [t, b): the figures are convex along their rows, so the
// pixels inside form one run, found from both ends.
template <class Inside>
Run runOf(const Inside& inside, int l, int t, int r, int b, int y) {
  // Starts from the whole box row and shrinks it; where no pixel is inside, `from` meets `to` and
  // the run is empty.
  Run run{l, r};
  while (!run.empty() && !inside(l, t, r, b, run.from, y)) ++run.from;
  while (!run.empty() && !inside(l, t, r, b, run.to - 1, y)) --run.to;
  return run;
}

}  // namespace

// `inside(l, t, r, b, x, y)` says whether pixel (x, y) belongs to the figure in box [l, r) x
// [t, b). The pen's band runs along the outermost pixels of the box, `width` pixels wide and
// centred on them (the extra pixel of an even width towards the top left, as for lines).
template <class Inside>
void Canvas::drawFigure(int l, int t, int r, int b, Inside inside) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  Surface s = surface();
  const QRgb fill = brush.color.rgb() | kOpaque, colour = pen.color.rgb() | kOpaque;
  const bool filled = brush.style == BrushStyle::Solid, penned = pen.style == PenStyle::Solid;
  // Paints one run of a row with the pen or the brush. A Dot pen counts as not penned, so its band
  // stays untouched here and rectangle() adds the dots afterwards.
  auto paint = [&](int y, int from, int to, bool withPen) {
    from = std::max(from, s.left), to = std::min(to, s.right);
    if (from >= to || (withPen ? !penned : !filled)) return;
    QRgb* row = s.row(y);
    // Whole runs can be filled only where no mask must be asked and the result doesn't depend on
    // the pixel below.
    if (!s.clip && (!withPen || pen.mode == PenMode::Copy)) {
      std::fill(row + from, row + to, withPen ? colour : fill);
      return;
    }
    for (int x = from; x < to; ++x)
      if (s.drawable(x, y)) row[x] = withPen ? penResult(pen, colour, row[x]) : fill;
  };
  if (pen.style == PenStyle::Clear) {  // the fill alone, one pixel smaller at the right and bottom
    for (int y = std::max(t, s.top); y < std::min(b - 1, s.bottom); ++y) {
      const Run run = runOf(inside, l, t, r - 1, b - 1, y);
      paint(y, run.from, run.to, false);
    }
    return;
  }
  const int w = std::max(1, pen.width), o = w / 2;
  // The outer and inner edges of the pen's band. For a box 0..10 and width 3 (o = 1) the outer box
  // is [-1, 11) and the inner one [2, 8): the band covers -1 to 1 on the left and 8 to 10 on the
  // right.
  const int ol = l - o, ot = t - o, orr = r + w - 1 - o, ob = b + w - 1 - o;
  const int il = l + w - o, it = t + w - o, ir = r - 1 - o, ib = b - 1 - o;
  for (int y = std::max(ot, s.top); y < std::min(ob, s.bottom); ++y) {
    const Run outer = runOf(inside, ol, ot, orr, ob, y);
    Run inner = runOf(inside, il, it, ir, ib, y);
    // Keeps the inner run within the outer one, so the three parts painted below neither overlap
    // nor leave the figure.
    inner.from = std::max(inner.from, outer.from), inner.to = std::min(inner.to, outer.to);
    // A row through the top or bottom band has no interior and belongs wholly to the pen.
    if (inner.empty()) {
      paint(y, outer.from, outer.to, true);
      continue;
    }
    paint(y, outer.from, inner.from, true);
    paint(y, inner.from, inner.to, false);
    paint(y, inner.to, outer.to, true);
  }
}

void Canvas::rectangle(int l, int t, int r, int b) {
  drawFigure(l, t, r, b, [](int L, int T, int R, int B, int x, int y) {
    return x >= L && x < R && y >= T && y < B;
  });
  if (pen.style == PenStyle::Dot && r - l > 0 && b - t > 0) {
    dotPhase_ = 0;
    Surface s = surface();
    // The corners are the outermost pixels of the box, hence the -1. Each side omits its end, so
    // every corner is drawn once, as the start of the next side.
    QPoint p[4] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
    for (int i = 0; i < 4; ++i) penLine(s, p[i], p[(i + 1) % 4], false);
  }
}

void Canvas::ellipse(int l, int t, int r, int b) {
  drawFigure(l, t, r, b, [](int L, int T, int R, int B, int x, int y) {
    return insideEllipse(L, T, R, B, x, y);
  });
}

void Canvas::roundRect(int l, int t, int r, int b, int cw, int ch) {
  // drawFigure() swaps reversed edges in its own copies only, so the true left edge is worked out
  // here for the lambda to compare with.
  const int left = std::min(l, r);
  drawFigure(l, t, r, b, [cw, ch, left](int L, int T, int R, int B, int x, int y) {
    // The pen's outer and inner edges keep their corners concentric with the box's.
    double shrink = L - left;
    // With corners of 10 and a pen of width 3, the outer edge (shrink -1) gets corners of 12 and
    // the inner edge (shrink 2) corners of 6.
    return insideRoundRect(L, T, R, B, cw - 2 * shrink, ch - 2 * shrink, x, y);
  });
}

// Fills the full box up to its excluded right and bottom edges, without the one-pixel reduction of
// a figure drawn with a Clear pen. Reversed edges fill nothing.
void Canvas::fillRect(int l, int t, int r, int b) {
  if (brush.style == BrushStyle::Clear) return;
  Surface s = surface();
  const QRgb fill = brush.color.rgb() | kOpaque;
  for (int y = std::max(0, t); y < std::min(b, height()); ++y) {
    QRgb* row = s.row(y);
    const int x0 = std::max(0, l), x1 = std::min(r, width());
    if (!s.clip) {
      if (x0 < x1) std::fill(row + x0, row + x1, fill);
      continue;
    }
    for (int x = x0; x < x1; ++x)
      if (s.drawable(x, y)) row[x] = fill;
  }
}

// Uses neither pen nor brush; a second call with the same box and clip restores the picture.
void Canvas::invertRect(int l, int t, int r, int b) {
  Surface s = surface();
  for (int y = std::max(0, t); y < std::min(b, height()); ++y) {
    QRgb* row = s.row(y);
    for (int x = std::max(0, l); x < std::min(r, width()); ++x)
      if (s.drawable(x, y)) row[x] = (~row[x] & 0xFFFFFFu) | (row[x] & kOpaque);
  }
}

void Canvas::polygon(const std::vector<QPoint>& points) {
  if (points.empty()) return;
  Surface s = surface();
  // The fill comes first, so that the outline drawn afterwards lies on top of it.
  if (brush.style == BrushStyle::Solid) {
    const QRgb fill = brush.color.rgb() | kOpaque;
    polygonSpans(std::vector<QPointF>(points.begin(), points.end()), width(), height(),
                 [&](int y, int x0, int x1) {
                   QRgb* row = s.row(y);
                   for (int x = x0; x < x1; ++x)
                     if (s.drawable(x, y)) row[x] = fill;
                 });
  }
  dotPhase_ = 0;
  // The wrap-around closes the outline. A single point is a line to itself and would draw nothing
  // without its end, so the end is included in that case.
  for (size_t i = 0; i < points.size(); ++i)
    penLine(s, points[i], points[(i + 1) % points.size()], points.size() == 1);
}

// Replaces any earlier clip rather than intersecting with it. An outline of fewer than three
// points leaves the mask all zero, which suppresses all drawing.
void Canvas::setClipPath(const std::vector<QPointF>& outline) {
  const int W = width();
  std::vector<uint8_t> mask(size_t(W) * size_t(height()), 0);
  polygonSpans(outline, W, height(), [&](int y, int x0, int x1) {
    std::fill(mask.begin() + ptrdiff_t(y) * W + x0, mask.begin() + ptrdiff_t(y) * W + x1, uint8_t(1));
  });
  clip_ = std::move(mask);
}

void Canvas::setClipBezier(const std::vector<QPoint>& points) { setClipPath(flattenBezier(points)); }

void Canvas::setClipRect(int l, int t, int r, int b) {
  clip_.assign(size_t(width()) * height(), 0);
  for (int y = std::max(0, t); y < std::min(b, height()); ++y)
    for (int x = std::max(0, l); x < std::min(r, width()); ++x) clip_[size_t(y) * width() + x] = 1;
}

// An empty vector means no clip, quite unlike a mask full of zeros.
void Canvas::removeClip() { clip_.clear(); }

int Canvas::textWidth(const std::string& text) const {
  return QFontMetrics(font.toQFont()).horizontalAdvance(toQString(text));
}

int Canvas::textHeight(const std::string&) const { return cellHeight(font); }

// Rasterises the text off screen, then copies it pixel by pixel through `place`, which turns it.
// An empty text returns early and paints no background either.
void Canvas::blitText(Surface& s, int x, int y, const std::string& text, QRgb colour) {
  QFont qf = font.toQFont();
  QFontMetrics fm(qf);
  QString qs = toQString(text);
  int w = fm.horizontalAdvance(qs), h = fm.height();
  if (w <= 0 || h <= 0) return;
  int slack = font.italic ? h / 2 + 1 : 1;  // an italic glyph may lean past its advance
  QImage glyphs(w + slack, h, QImage::Format_ARGB32_Premultiplied);
  glyphs.fill(Qt::transparent);
  {
    QPainter p(&glyphs);
    p.setFont(qf);
    p.setPen(Qt::white);
    p.drawText(0, fm.ascent(), qs);
  }
  // Brings negative and large angles into 0..3599: -900 becomes 2700. Angles other than the
  // quarter turns are drawn horizontally.
  int turn = ((escapement % 3600) + 3600) % 3600;
  // Maps a pixel of the upright text, u along the line and v down the cell, to the picture. At 900
  // the text runs upwards from y - 1 and its cell extends to the right.
  auto place = [&](int u, int v, QRgb c) {
    switch (turn) {
      case 900: s.put(x + v, y - 1 - u, c); break;
      case 1800: s.put(x - 1 - u, y - 1 - v, c); break;
      case 2700: s.put(x - 1 - v, y + u, c); break;
      default: s.put(x + u, y + v, c); break;
    }
  };
  // The background covers the advance width only, not the slack for leaning glyphs.
  if (backgroundMode == BackgroundMode::Opaque)
    for (int v = 0; v < h; ++v)
      for (int u = 0; u < w; ++u) place(u, v, backgroundColor.rgb());
  for (int v = 0; v < glyphs.height(); ++v) {
    const QRgb* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(v));
    // Thresholds the antialiased glyphs at half coverage, so a pixel takes the exact text colour
    // or stays as it is, with no blended shades.
    for (int u = 0; u < glyphs.width(); ++u)
      if (qAlpha(line[u]) >= 128) place(u, v, colour);
  }
}

void Canvas::textOut(int x, int y, const std::string& text) {
  Surface s = surface();
  blitText(s, x, y, text, font.color.rgb());
  QPoint advance(textWidth(text), 0);
  // Only unturned text moves the current position.
  if (escapement == 0) penPos_ = QPoint(x, y) + advance;
}

// Wrapping: the paragraphs, each broken between words where a line would grow wider than
// `width` (a word wider than that stands on a line of its own).
std::vector<std::string> Canvas::layoutLines(const std::string& text, int width, unsigned flags) const {
  std::vector<std::string> paragraphs = paragraphsOf(text);
  if (!(flags & TextWordBreak)) return paragraphs;
  std::vector<std::string> lines;
  for (const std::string& para : paragraphs) {
    std::string line;
    bool lineEmpty = true;
    size_t start = 0;
    for (;;) {
      size_t sp = para.find(' ', start);
      std::string word = para.substr(start, sp - start);
      std::string candidate = lineEmpty ? word : line + " " + word;
      // The first word is accepted whatever its width, so an overlong word can't leave an empty
      // line before it. If five characters fit in a fixed-width font, "aa bb cc" becomes "aa bb"
      // and "cc".
      if (lineEmpty || lineWidth(candidate, flags) <= width) {
        line = candidate;
      } else {
        lines.push_back(line);
        line = word;
      }
      lineEmpty = false;
      if (sp == std::string::npos) break;
      start = sp + 1;
    }
    // Runs once for each paragraph, so empty paragraphs keep their line.
    lines.push_back(line);
  }
  return lines;
}

// Measuring.
int Canvas::lineWidth(const std::string& line, unsigned flags) const {
  QFontMetrics fm(font.toQFont());
  return advanceOf(fm, line, flags & TextExpandTabs, tabStopOf(fm));
}

int Canvas::drawText(QRect& r, const std::string& text, unsigned flags) {
  const std::vector<std::string> lines = layoutLines(text, r.width(), flags);
  const int lineHeight = cellHeight(font);
  const int total = lineHeight * static_cast<int>(lines.size());
  if (flags & TextCalcRect) {
    // With word break the box width is an input to the layout and stays; without it the widest
    // line decides.
    if (!(flags & TextWordBreak)) {
      int widest = 0;
      for (const std::string& l : lines) widest = std::max(widest, lineWidth(l, flags));
      r.setWidth(widest);
    }
    r.setHeight(total);
    return total;
  }

  // Drawing, line by line inside the box; tabs advance to the next stop.
  Surface s = surface();
  s.keepInside(r);
  const QFontMetrics fm(font.toQFont());
  const int tabStop = tabStopOf(fm);
  int y = r.top();
  for (const std::string& line : lines) {
    int x = r.left();
    // A line wider than the box gets a negative offset and is cut off on both sides.
    if (flags & TextCenter) x += (r.width() - lineWidth(line, flags)) / 2;
    size_t start = 0;
    // `pos` counts from the line's own start, so tab stops move with a centred line. The steps
    // match advanceOf(), which keeps drawn and measured widths equal.
    for (int pos = 0;;) {
      size_t tab = (flags & TextExpandTabs) ? line.find('\t', start) : std::string::npos;
      std::string part = line.substr(start, tab - start);
      blitText(s, x + pos, y, part, font.color.rgb());
      pos += fm.horizontalAdvance(toQString(part));
      if (tab == std::string::npos) break;
      pos = (pos / tabStop + 1) * tabStop;
      start = tab + 1;
    }
    y += lineHeight;
  }
  return total;
}

void Canvas::copyFrom(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, RasterOp op) {
  // These three operations never read the source, so its size must not limit the area they change.
  const bool needsSource = op != RasterOp::DstInvert && op != RasterOp::Blackness && op != RasterOp::Whiteness;
  QImage converted;
  const QImage* from = &src;
  if (src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32) {
    converted = src.convertToFormat(QImage::Format_ARGB32);
    from = &converted;
  }
  // Only the part that lies inside both pictures (and inside the source, where one is read).
  int x0 = std::max({0, dx}), x1 = std::min(width(), dx + w);
  int y0 = std::max({0, dy}), y1 = std::min(height(), dy + h);
  if (needsSource) {
    // dx - sx is where source column 0 falls in the target. With dx = 10 and sx = 4 that is column
    // 6, so nothing left of 6 can be copied.
    x0 = std::max(x0, dx - sx), x1 = std::min(x1, dx - sx + from->width());
    y0 = std::max(y0, dy - sy), y1 = std::min(y1, dy - sy + from->height());
  }
  if (x0 >= x1 || y0 >= y1) return;
  Surface s = surface();
  for (int ty = y0; ty < y1; ++ty) {
    // Shifted by sx - dx, so the same index tx serves both the source and the target row.
    const QRgb* sl = needsSource ? reinterpret_cast<const QRgb*>(from->constScanLine(ty - dy + sy)) + (sx - dx)
                                 : nullptr;
    QRgb* dl = s.row(ty);
    for (int tx = x0; tx < x1; ++tx)
      if (!s.clip || s.drawable(tx, ty)) dl[tx] = applyRop(op, sl ? sl[tx] : 0, dl[tx]);
  }
}

// Only exact matches of the key's colour bits are skipped; the source's alpha plays no part in the
// comparison.
void Canvas::drawTransparent(int x, int y, const QImage& src, QColor key) {
  const QImage pic = src.convertToFormat(QImage::Format_RGB32);
  const QRgb k = key.rgb() & 0xFFFFFFu;
  Surface s = surface();
  for (int j = 0; j < pic.height(); ++j) {
    const QRgb* line = reinterpret_cast<const QRgb*>(pic.constScanLine(j));
    for (int i = 0; i < pic.width(); ++i)
      if ((line[i] & 0xFFFFFFu) != k) s.put(x + i, y + j, line[i]);
  }
}

}  // namespace platform
