#pragma once
// What the window manager offers on a window's frame.
#include <QWidget>

namespace platform {

// A window of fixed size: the frame offers moving, minimising and closing only, no resizing and
// no maximise button (some window managers offer both to any window that does not say so
// itself). Creates the native window; call before the window is first shown.
void offerNoResizing(QWidget* window);

}  // namespace platform
