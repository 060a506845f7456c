#include "platform/qt/window_placement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace platform {

void centreOnScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Before its first showing a window still has its default size until its layout has run.
  if (QLayout* layout = window.layout()) layout->activate();
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->geometry().center());
  window.move(frame.topLeft());
}

}  // namespace platform
