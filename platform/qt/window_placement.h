#pragma once
// Windows that the program places "in the middle of the screen".
#include <QWidget>

namespace platform {

// Moves the window, frame included, to the middle of its screen (the primary one while it has
// none yet).
void centreOnScreen(QWidget& window);

}  // namespace platform
