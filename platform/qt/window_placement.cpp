#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>

namespace platform {
namespace {

// Before its first showing a window knows neither its frame nor, when a layout sizes it, its
// own size. The size is asked of the layout; the frame is taken to be like that of a window
// already shown (the window manager gives them all the same), or none.
QMargins expectedFrame(const QWidget& window) {
  if (window.isVisible()) return {};
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible()) continue;
    const QRect f = other->frameGeometry(), g = other->geometry();
    if (f != g) return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
  }
  return {};
}

}  // namespace

void centreOnScreen(QWidget& window) {
  if (!window.isVisible()) {
    window.ensurePolished();
    if (QLayout* layout = window.layout()) layout->activate();
  }
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window.frameGeometry().marginsAdded(expectedFrame(window));
  frame.moveCenter(screen->geometry().center());
  window.move(frame.topLeft());
}

}  // namespace platform
