#include "ratefix/game/game_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/qt/colours.h"

namespace ratefix {

QImage GreyTexture(int lowest, int highest, unsigned seed) {
  const int size = 100;
  // White noise, then one box blur: a grain that tiles without visible seams because the
  // blur wraps around the edges.
  std::vector<int> noise(size * size);
  unsigned s = seed;
  for (int& v : noise) {
    s = s * 134775813u + 1u;
    v = int((uint64_t(s) * 256u) >> 32);
  }
  QImage image(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int sum = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) sum += noise[((y + dy + size) % size) * size + (x + dx + size) % size];
      // The blurred values gather around the middle; stretch them back over the whole range.
      int v = std::clamp((sum / 9 - 128) * 2 + 128, 0, 255);
      int g = lowest + v * (highest - lowest) / 255;
      image.setPixel(x, y, qRgb(g, g, g));
    }
  return image;
}

QImage LightTexture() { return GreyTexture(192, 240, 4711u); }
QImage DarkTexture() { return GreyTexture(150, 227, 815u); }

QImage ToolbarPicture(ToolbarIcon icon) {
  QImage image(kToolbarIconWidth, kToolbarIconHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  // Hard edges: a pixel blended towards white would show as a pale fringe, white being the
  // transparent colour.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  switch (icon) {
    case ToolbarIcon::NeuesSpiel: {  // a pawn on a field
      p.setBrush(platform::clYellow);
      p.drawEllipse(8, 10, 16, 5);
      p.setBrush(platform::clRed);
      p.drawPolygon(QPolygon({{14, 5}, {17, 5}, {20, 12}, {11, 12}}));
      p.drawEllipse(13, 0, 5, 5);
      break;
    }
    case ToolbarIcon::Quizeditor: {  // a sheet with a pencil
      p.setBrush(QColor(250, 250, 250));
      p.drawRect(9, 1, 11, 14);
      p.setPen(platform::clGray);
      for (int y = 4; y <= 12; y += 2) p.drawLine(11, y, 18, y);
      p.setPen(Qt::black);
      p.setBrush(QColor(255, 200, 0));
      p.drawPolygon(QPolygon({{24, 1}, {26, 3}, {18, 11}, {15, 12}, {16, 9}}));
      break;
    }
    case ToolbarIcon::Hilfe: {  // a question mark in a blue disc
      p.setBrush(QColor(0, 64, 192));
      p.drawEllipse(9, 0, 14, 14);
      QFont f("Arial");
      f.setPixelSize(12);
      f.setBold(true);
      f.setStyleStrategy(QFont::NoAntialias);
      p.setFont(f);
      p.setPen(QColor(255, 255, 254));  // not pure white, which would be transparent
      p.drawText(QRect(9, 0, 15, 15), Qt::AlignCenter, "?");
      break;
    }
    case ToolbarIcon::Beenden: {  // a door with an arrow out of it
      p.setBrush(QColor(160, 96, 32));
      p.drawRect(8, 0, 9, 15);
      p.setBrush(platform::clYellow);
      p.drawRect(14, 7, 1, 1);
      p.setBrush(platform::clRed);
      p.drawPolygon(QPolygon({{17, 6}, {21, 6}, {21, 3}, {26, 8}, {21, 13}, {21, 10}, {17, 10}}));
      break;
    }
  }
  return image;
}

QImage AboutPicture() {
  QImage image(100, 61, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, 61);
  sky.setColorAt(0, QColor(128, 255, 200));
  sky.setColorAt(1, QColor(221, 193, 76));
  p.fillRect(image.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing, true);
  // A short piece of the board's spiral with two pawns.
  QPainterPath spiral;
  spiral.moveTo(10, 52);
  spiral.cubicTo(10, 10, 90, 4, 88, 34);
  spiral.cubicTo(86, 52, 50, 54, 50, 34);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(spiral);
  p.setBrush(platform::clYellow);
  for (QPointF c : {QPointF(10, 52), QPointF(22, 24), QPointF(48, 13), QPointF(74, 15), QPointF(88, 34),
                    QPointF(70, 47), QPointF(50, 34)})
    p.drawEllipse(c, 5, 5);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(platform::clRed);
  p.drawEllipse(QPointF(22, 21), 3, 3);
  p.setBrush(QColor(0, 0, 255));
  p.drawEllipse(QPointF(74, 12), 3, 3);
  return image;
}

}  // namespace ratefix
