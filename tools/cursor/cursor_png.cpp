// cursor_png ART.txt OUT.png: the cursor drawing eight times enlarged on a checker board, the
// hot spot marked red.
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "platform/qt/resources.h"

int main(int argc, char** argv) {
  // Renders to files only: no display needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: cursor_png ART.txt OUT.png\n");
    return 2;
  }
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QPoint hot;
  QImage art = platform::parseCursorArt(in.readAll(), &hot);
  if (art.isNull()) {
    std::fprintf(stderr, "%s is no cursor drawing\n", argv[1]);
    return 1;
  }
  const int k = 8;
  QImage out(art.width() * k, art.height() * k, QImage::Format_RGB32);
  QPainter p(&out);
  for (int y = 0; y < art.height(); ++y)
    for (int x = 0; x < art.width(); ++x)
      p.fillRect(x * k, y * k, k, k, ((x + y) % 2) ? QColor(170, 190, 170) : QColor(140, 160, 140));
  p.drawImage(QRect(0, 0, out.width(), out.height()), art);
  p.setPen(Qt::red);
  p.drawRect(hot.x() * k, hot.y() * k, k - 1, k - 1);
  p.end();
  return out.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
