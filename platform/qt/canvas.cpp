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

constexpr QRgb kOpaque = 0xFF000000u;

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

bool insideEllipse(double l, double t, double r, double b, int x, int y) {
  double rx = (r - l) / 2.0, ry = (b - t) / 2.0;
  if (rx <= 0 || ry <= 0) return false;
  double dx = (x + 0.5 - (l + rx)) / rx, dy = (y + 0.5 - (t + ry)) / ry;
  return dx * dx + dy * dy <= 1.0;
}

bool insideRoundRect(double l, double t, double r, double b, double cw, double ch, int x, int y) {
  if (r <= l || b <= t) return false;
  double px = x + 0.5, py = y + 0.5;
  if (px < l || px > r || py < t || py > b) return false;
  double a = std::min(cw, r - l) / 2.0, c = std::min(ch, b - t) / 2.0;
  if (a <= 0 || c <= 0) return true;
  double qx = std::clamp(px, l + a, r - a), qy = std::clamp(py, t + c, b - c);
  double dx = (px - qx) / a, dy = (py - qy) / c;
  return dx * dx + dy * dy <= 1.0;
}

// "&&" becomes "&", a single "&" marks the next letter and disappears.
std::string stripPrefix(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

std::atomic<int> depthOverride{0};

}  // namespace

std::vector<QPointF> flattenBezier(const std::vector<QPoint>& p) {
  std::vector<QPointF> out;
  if (p.empty()) return out;
  out.emplace_back(p[0]);
  for (size_t i = 1; i + 2 < p.size(); i += 3) {
    QPointF p0 = p[i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[i + 2];
    double len = std::hypot(p1.x() - p0.x(), p1.y() - p0.y()) +
                 std::hypot(p2.x() - p1.x(), p2.y() - p1.y()) +
                 std::hypot(p3.x() - p2.x(), p3.y() - p2.y());
    int steps = std::clamp(static_cast<int>(len / 2), 1, 256);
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

Canvas::Canvas(QImage& target) : image_(&target) {
  QImage::Format f = target.format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32)
    target = target.convertToFormat(target.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
}

QRgb Canvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  return reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x];
}

void Canvas::setPixel(int x, int y, QColor c) { plotColour(x, y, c.rgb()); }

bool Canvas::clipped(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return true;
  return !clip_.empty() && !clip_[size_t(y) * width() + x];
}

void Canvas::plotColour(int x, int y, QRgb c) {
  if (clipped(x, y)) return;
  reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = c | kOpaque;
}

void Canvas::plotPen(int x, int y) {
  if (clipped(x, y)) return;
  QRgb& d = reinterpret_cast<QRgb*>(image_->scanLine(y))[x];
  switch (pen.mode) {
    case PenMode::Copy: d = pen.color.rgb() | kOpaque; break;
    case PenMode::Not: d = (~d & 0xFFFFFFu) | (d & kOpaque); break;
    case PenMode::Xor: d = ((d ^ pen.color.rgb()) & 0xFFFFFFu) | (d & kOpaque); break;
  }
}

void Canvas::stampPen(int x, int y) {
  int w = std::max(1, pen.width);
  if (w == 1) return plotPen(x, y);
  int o = w / 2;
  for (int j = 0; j < w; ++j)
    for (int i = 0; i < w; ++i) plotPen(x - o + i, y - o + j);
}

void Canvas::penLine(QPoint a, QPoint b, bool includeEnd) {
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
    ++dotPhase_;
    if (on) stampPen(x, y);
    if (atEnd) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

void Canvas::lineTo(int x, int y) {
  dotPhase_ = 0;
  penLine(penPos_, {x, y}, false);
  penPos_ = {x, y};
}

void Canvas::polyline(const std::vector<QPoint>& pts) {
  dotPhase_ = 0;
  for (size_t i = 1; i < pts.size(); ++i) penLine(pts[i - 1], pts[i], false);
  if (!pts.empty()) penPos_ = pts.back();
}

void Canvas::polyBezier(const std::vector<QPoint>& points) {
  std::vector<QPointF> flat = flattenBezier(points);
  dotPhase_ = 0;
  QPoint prev;
  for (size_t i = 0; i < flat.size(); ++i) {
    QPoint p = flat[i].toPoint();
    if (i > 0) penLine(prev, p, false);
    prev = p;
  }
}

template <class Inside>
void Canvas::fillFigure(int l, int t, int r, int b, Inside inside, int pw) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (pw == 0) {  // no pen: the fill alone, one pixel smaller at the right and bottom
    if (brush.style == BrushStyle::Clear) return;
    for (int y = t; y < b - 1; ++y)
      for (int x = l; x < r - 1; ++x)
        if (inside(l, t, r - 1, b - 1, x, y)) plotColour(x, y, brush.color.rgb());
    return;
  }
  bool dotted = pen.style == PenStyle::Dot;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      if (!inside(l, t, r, b, x, y)) continue;
      bool interior = inside(l + pw, t + pw, r - pw, b - pw, x, y);
      if (!interior && !dotted)
        plotPen(x, y);
      else if (interior && brush.style == BrushStyle::Solid)
        plotColour(x, y, brush.color.rgb());
    }
}

void Canvas::rectangle(int l, int t, int r, int b) {
  int pw = pen.style == PenStyle::Clear ? 0 : std::max(1, pen.width);
  fillFigure(l, t, r, b, [](double L, double T, double R, double B, int x, int y) {
    return x >= L && x < R && y >= T && y < B;
  }, pw);
  if (pen.style == PenStyle::Dot && r - l > 0 && b - t > 0) {
    dotPhase_ = 0;
    QPoint p[4] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
    for (int i = 0; i < 4; ++i) penLine(p[i], p[(i + 1) % 4], false);
  }
}

void Canvas::ellipse(int l, int t, int r, int b) {
  int pw = pen.style == PenStyle::Clear ? 0 : std::max(1, pen.width);
  fillFigure(l, t, r, b, [](double L, double T, double R, double B, int x, int y) {
    return insideEllipse(L, T, R, B, x, y);
  }, pw);
}

void Canvas::roundRect(int l, int t, int r, int b, int cw, int ch) {
  int pw = pen.style == PenStyle::Clear ? 0 : std::max(1, pen.width);
  int left = std::min(l, r);
  fillFigure(l, t, r, b, [cw, ch, left](double L, double T, double R, double B, int x, int y) {
    // The inner boundary keeps the corners concentric with the outer one.
    double shrink = L - left;
    return insideRoundRect(L, T, R, B, cw - 2 * shrink, ch - 2 * shrink, x, y);
  }, pw);
}

void Canvas::fillRect(int l, int t, int r, int b) {
  if (brush.style == BrushStyle::Clear) return;
  for (int y = std::max(0, t); y < std::min(b, height()); ++y)
    for (int x = std::max(0, l); x < std::min(r, width()); ++x) plotColour(x, y, brush.color.rgb());
}

void Canvas::invertRect(int l, int t, int r, int b) {
  for (int y = std::max(0, t); y < std::min(b, height()); ++y)
    for (int x = std::max(0, l); x < std::min(r, width()); ++x) {
      if (clipped(x, y)) continue;
      QRgb& d = reinterpret_cast<QRgb*>(image_->scanLine(y))[x];
      d = (~d & 0xFFFFFFu) | (d & kOpaque);
    }
}

// Pixel (x, y) is inside when the point (x, y) is, edges counted at their top and left only;
// so a polygon through (0,0), (10,0), (10,10), (0,10) covers pixels 0 to 9.
void Canvas::fillPolygonMask(const std::vector<QPointF>& pts, std::vector<uint8_t>& mask) const {
  const int W = width(), H = height();
  mask.assign(size_t(W) * H, 0);
  if (pts.size() < 3) return;
  std::vector<double> xs;
  for (int y = 0; y < H; ++y) {
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      QPointF a = pts[i], b = pts[(i + 1) % pts.size()];
      if ((a.y() <= y && y < b.y()) || (b.y() <= y && y < a.y()))
        xs.push_back(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      int x0 = std::max(0, static_cast<int>(std::ceil(xs[k])));
      int x1 = std::min(W, static_cast<int>(std::ceil(xs[k + 1])));
      for (int x = x0; x < x1; ++x) mask[size_t(y) * W + x] = 1;
    }
  }
}

void Canvas::polygon(const std::vector<QPoint>& points) {
  if (points.empty()) return;
  if (brush.style == BrushStyle::Solid) {
    std::vector<uint8_t> mask;
    fillPolygonMask(std::vector<QPointF>(points.begin(), points.end()), mask);
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (mask[size_t(y) * width() + x]) plotColour(x, y, brush.color.rgb());
  }
  dotPhase_ = 0;
  for (size_t i = 0; i < points.size(); ++i)
    penLine(points[i], points[(i + 1) % points.size()], points.size() == 1);
}

void Canvas::setClipPath(const std::vector<QPointF>& outline) { fillPolygonMask(outline, clip_); }

void Canvas::setClipBezier(const std::vector<QPoint>& points) { setClipPath(flattenBezier(points)); }

void Canvas::setClipRect(int l, int t, int r, int b) {
  clip_.assign(size_t(width()) * height(), 0);
  for (int y = std::max(0, t); y < std::min(b, height()); ++y)
    for (int x = std::max(0, l); x < std::min(r, width()); ++x) clip_[size_t(y) * width() + x] = 1;
}

void Canvas::removeClip() { clip_.clear(); }

int Canvas::textWidth(const std::string& text) const {
  return QFontMetrics(font.toQFont()).horizontalAdvance(toQString(text));
}

int Canvas::textHeight(const std::string&) const { return cellHeight(font); }

void Canvas::blitText(int x, int y, const std::string& text, QRgb colour) {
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
  int turn = ((escapement % 3600) + 3600) % 3600;
  auto place = [&](int u, int v, QRgb c) {
    switch (turn) {
      case 900: plotColour(x + v, y - 1 - u, c); break;
      case 1800: plotColour(x - 1 - u, y - 1 - v, c); break;
      case 2700: plotColour(x - 1 - v, y + u, c); break;
      default: plotColour(x + u, y + v, c); break;
    }
  };
  if (backgroundMode == BackgroundMode::Opaque)
    for (int v = 0; v < h; ++v)
      for (int u = 0; u < w; ++u) place(u, v, backgroundColor.rgb());
  for (int v = 0; v < glyphs.height(); ++v) {
    const QRgb* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(v));
    for (int u = 0; u < glyphs.width(); ++u)
      if (qAlpha(line[u]) >= 128) place(u, v, colour);
  }
}

void Canvas::textOut(int x, int y, const std::string& text) {
  blitText(x, y, text, font.color.rgb());
  QPoint advance(textWidth(text), 0);
  if (escapement == 0) penPos_ = QPoint(x, y) + advance;
}

int Canvas::drawText(QRect& r, const std::string& input, unsigned flags) {
  QFontMetrics fm(font.toQFont());
  const int lineHeight = cellHeight(font);
  const int tabStop = std::max(1, 8 * fm.averageCharWidth());
  std::string text = (flags & TextNoPrefix) ? input : stripPrefix(input);

  auto widthOf = [&](const std::string& s) {
    int pos = 0;
    size_t start = 0;
    for (;;) {
      size_t tab = (flags & TextExpandTabs) ? s.find('\t', start) : std::string::npos;
      pos += fm.horizontalAdvance(toQString(s.substr(start, tab - start)));
      if (tab == std::string::npos) return pos;
      pos = (pos / tabStop + 1) * tabStop;
      start = tab + 1;
    }
  };

  std::vector<std::string> paragraphs;
  if (flags & TextSingleLine) {
    paragraphs.push_back(text);
  } else {
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        paragraphs.push_back(cur);
        cur.clear();
      } else {
        cur += text[i];
      }
    }
    paragraphs.push_back(cur);
  }

  std::vector<std::string> lines;
  for (const std::string& para : paragraphs) {
    if (!(flags & TextWordBreak)) {
      lines.push_back(para);
      continue;
    }
    std::string line;
    bool lineEmpty = true;
    size_t start = 0;
    for (;;) {
      size_t sp = para.find(' ', start);
      std::string word = para.substr(start, sp - start);
      std::string candidate = lineEmpty ? word : line + " " + word;
      if (lineEmpty || widthOf(candidate) <= r.width()) {
        line = candidate;
      } else {
        lines.push_back(line);
        line = word;
      }
      lineEmpty = false;
      if (sp == std::string::npos) break;
      start = sp + 1;
    }
    lines.push_back(line);
  }

  int total = lineHeight * static_cast<int>(lines.size());
  if (flags & TextCalcRect) {
    if (!(flags & TextWordBreak)) {
      int widest = 0;
      for (const auto& l : lines) widest = std::max(widest, widthOf(l));
      r.setWidth(widest);
    }
    r.setHeight(total);
    return total;
  }

  std::vector<uint8_t> savedClip = clip_;
  if (!(flags & TextNoClip)) {
    std::vector<uint8_t> box(size_t(width()) * height(), 0);
    for (int y = std::max(0, r.top()); y < std::min(r.top() + r.height(), height()); ++y)
      for (int x = std::max(0, r.left()); x < std::min(r.left() + r.width(), width()); ++x)
        box[size_t(y) * width() + x] = savedClip.empty() ? 1 : savedClip[size_t(y) * width() + x];
    clip_ = std::move(box);
  }
  int y = r.top();
  for (const std::string& line : lines) {
    int lw = widthOf(line);
    int x = r.left();
    if (flags & TextCenter) x = r.left() + (r.width() - lw) / 2;
    if (flags & TextRight) x = r.left() + r.width() - lw;
    int pos = 0;
    size_t start = 0;
    for (;;) {
      size_t tab = (flags & TextExpandTabs) ? line.find('\t', start) : std::string::npos;
      std::string part = line.substr(start, tab - start);
      blitText(x + pos, y, part, font.color.rgb());
      pos += fm.horizontalAdvance(toQString(part));
      if (tab == std::string::npos) break;
      pos = (pos / tabStop + 1) * tabStop;
      start = tab + 1;
    }
    y += lineHeight;
  }
  clip_ = std::move(savedClip);
  return total;
}

void Canvas::copyFrom(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, RasterOp op) {
  QImage s = src;
  if (s.format() != QImage::Format_RGB32 && s.format() != QImage::Format_ARGB32)
    s = s.convertToFormat(QImage::Format_ARGB32);
  for (int j = 0; j < h; ++j) {
    int ty = dy + j, fy = sy + j;
    if (ty < 0 || ty >= height()) continue;
    bool srcRow = fy >= 0 && fy < s.height();
    const QRgb* sl = srcRow ? reinterpret_cast<const QRgb*>(s.constScanLine(fy)) : nullptr;
    QRgb* dl = reinterpret_cast<QRgb*>(image_->scanLine(ty));
    for (int i = 0; i < w; ++i) {
      int tx = dx + i, fx = sx + i;
      if (tx < 0 || tx >= width() || clipped(tx, ty)) continue;
      bool needsSource = op != RasterOp::DstInvert && op != RasterOp::Blackness && op != RasterOp::Whiteness;
      if (needsSource && (!sl || fx < 0 || fx >= s.width())) continue;
      dl[tx] = applyRop(op, needsSource ? sl[fx] : 0, dl[tx]);
    }
  }
}

void Canvas::drawTransparent(int x, int y, const QImage& src, QColor key) {
  QImage s = src.convertToFormat(QImage::Format_RGB32);
  const QRgb k = key.rgb() & 0xFFFFFFu;
  for (int j = 0; j < s.height(); ++j) {
    const QRgb* line = reinterpret_cast<const QRgb*>(s.constScanLine(j));
    for (int i = 0; i < s.width(); ++i)
      if ((line[i] & 0xFFFFFFu) != k) plotColour(x + i, y + j, line[i]);
  }
}

}  // namespace platform
