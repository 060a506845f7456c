/*
 * Reads built-in resources and turns text drawings into mouse cursors. programCursorImage() passes
 * a resource to parseCursorArt(), and loadCursor() stores the finished cursor in a table guarded
 * by cursorMutex. registerProgramCursors() fills the table ahead of use; applicationCursor() loads
 * what is still absent on demand.
 */
#include "platform/qt/resources.h"

#include <QFile>
#include <QList>
#include <QPixmap>
#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex cursorMutex;
std::map<int, QCursor>& cursors() {
  static std::map<int, QCursor> table;
  return table;
}

}  // namespace

QByteArray programResource(const QString& name) {
  QFile f(":/" + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QImage parseCursorArt(const QByteArray& text, QPoint* hotSpot) {
  QPoint hot;
  QList<QByteArray> rows;
  for (const QByteArray& raw : text.split('\n')) {
    QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.startsWith("hotspot")) {
      // simplified() collapses runs of blanks, so "hotspot  9   2" still gives three parts.
      QList<QByteArray> parts = line.simplified().split(' ');
      if (parts.size() != 3) return {};
      hot = QPoint(parts[1].toInt(), parts[2].toInt());
      continue;
    }
    rows.push_back(line);
  }
  if (rows.isEmpty()) return {};
  // The first row sets the width; a later row of another length makes the whole drawing invalid.
  const int w = rows.front().size(), h = rows.size();
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    if (rows[y].size() != w) return {};
    for (int x = 0; x < w; ++x) {
      char c = rows[y][x];
      QRgb v = c == 'X' ? qRgba(0, 0, 0, 255) : c == 'o' ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 0);
      if (c != 'X' && c != 'o' && c != '.') return {};
      img.setPixel(x, y, v);
    }
  }
  // Checked last because the size is known only once the rows are read. Without a hotspot line it
  // is 0,0. The caller's point is written on success only.
  if (hot.x() < 0 || hot.y() < 0 || hot.x() >= w || hot.y() >= h) return {};
  if (hotSpot) *hotSpot = hot;
  return img;
}

QImage programCursorImage(int id, QPoint* hotSpot) {
  return parseCursorArt(programResource(QString("cursors/%1.txt").arg(id)), hotSpot);
}

namespace {
constexpr int kProgramCursorIds[] = {1};

// Caller holds cursorMutex.
bool loadCursor(int id) {
  QPoint hot;
  QImage art = programCursorImage(id, &hot);
  if (art.isNull()) return false;
  cursors()[id] = QCursor(QPixmap::fromImage(art), hot.x(), hot.y());
  return true;
}
}  // namespace

void registerProgramCursors() {
  std::lock_guard lock(cursorMutex);
  for (int id : kProgramCursorIds) loadCursor(id);
}

QCursor applicationCursor(int id) {
  std::lock_guard lock(cursorMutex);
  auto it = cursors().find(id);
  // A failed load is not remembered: the next call for that number tries the resource again.
  if (it == cursors().end() && loadCursor(id)) it = cursors().find(id);
  return it != cursors().end() ? it->second : QCursor(Qt::ArrowCursor);
}

}  // namespace platform
