#pragma once
// Pictures of windows that name files of the session's private home, whose path differs from
// run to run.
#include <QImage>
#include <QWidget>

namespace render {

// What the pictures show in place of the private home.
inline constexpr const char* kShownHome = "/home/spieler";

// The window's picture (widget_shots.h) with the home shown as kShownHome in its labels and text
// fields; their texts are put back afterwards.
QImage shotShowingFixedHome(QWidget& window);

}  // namespace render
