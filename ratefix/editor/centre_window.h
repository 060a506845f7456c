#pragma once
#include <QWidget>

namespace ratefix {

// Puts the window, frame included, in the middle of the screen it is on.
void CentreWindowOnScreen(QWidget* window);

}  // namespace ratefix
