/*
 * Takes pictures of widgets, of dialogs that block their caller, and of a menu bar's menus. All of
 * them go through shot, which shows the widget and lets its events settle before grabbing it.
 */
#include "tools/render/widget_shots.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace render {

namespace {

// Keeps only a-z and 0-9 after lowering the case: "&Datei" gives "datei", and an umlaut is
// dropped.
std::string fileNamePart(const QString& title) {
  std::string out;
  for (QChar c : title.toLower())
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += char(c.unicode());
  return out;
}

}  // namespace

QImage shot(QWidget& w) {
  w.show();
  if (w.isWindow()) (void)QTest::qWaitForWindowExposed(&w);
  // Layouts and the focus settle through posted events.
  QTest::qWait(20);
  return w.grab().toImage();
}

// A modal dialog holds up open() in its own event loop, so a timer running in that loop takes the
// picture.
QImage modalShot(const std::function<void()>& open) {
  QImage picture;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // Stopped before the shot, which itself runs events and would let the timer fire again.
    poll.stop();
    picture = shot(*modal);
    modal->close();
  });
  poll.start();
  open();
  poll.stop();
  if (picture.isNull()) throw std::runtime_error("no modal window was shown");
  return picture;
}

void addMenuShots(PictureSet& out, const std::string& prefix, QMenuBar& bar) {
  for (QAction* entry : bar.actions()) {
    QMenu* menu = entry->menu();
    if (!menu) continue;
    // popup returns at once, where exec would block.
    menu->popup(bar.mapToGlobal(QPoint(bar.actionGeometry(entry).left(), bar.height())));
    out.add(prefix + "_" + fileNamePart(entry->text()), shot(*menu));
    menu->hide();
  }
}

}  // namespace render
