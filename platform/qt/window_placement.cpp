#include "platform/qt/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

void centreOnScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->geometry().center());
  window.move(frame.topLeft());
}

}  // namespace platform
