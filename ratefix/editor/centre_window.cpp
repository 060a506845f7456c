/*
 * Centres a window by its frame within the full screen area, and leaves it unmoved when there is
 * no screen.
 */
#include "ratefix/editor/centre_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace ratefix {

void CentreWindowOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->geometry().center());
  window->move(frame.topLeft());
}

}  // namespace ratefix
