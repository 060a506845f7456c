#pragma once
// Taking pictures of windows as the user sees their client area.
#include <QImage>
#include <QMenuBar>
#include <QWidget>
#include <functional>
#include <string>

#include "tools/render/picture_set.h"

namespace render {

// The widget shown, laid out and painted.
QImage shot(QWidget& w);

// The modal window that `open` shows, taken once it runs and then closed, so `open` returns.
// Raises std::runtime_error when `open` returned without showing one.
QImage modalShot(const std::function<void()>& open);

// Each menu of the bar, open: "<prefix>_<title>" with the title in lower case, '&' left out.
void addMenuShots(PictureSet& out, const std::string& prefix, QMenuBar& bar);

}  // namespace render
