#pragma once
// Windows that the program places "in the middle of the screen".
#include <QWidget>

namespace platform {

// Moves the window, frame included, to the middle of its screen (the primary one while it has
// none yet). A window not shown yet is placed with the size its layout will give it.
void centreOnScreen(QWidget& window);

}  // namespace platform
