#pragma once
// The game's own pictures, drawn in code so they need no files: the two textures of the
// panels, the toolbar icons and the about box's picture.
#include <QImage>

namespace ratefix {

// 100 x 100, greys from `lowest` to `highest`, the same picture on every call.
QImage GreyTexture(int lowest, int highest, unsigned seed);
QImage LightTexture();  // Image2: greys 192..240
QImage DarkTexture();   // Image7: greys 150..227

// The toolbar icons are 32 x 16: with a caption line in the buttons' default font that makes the
// 39-pixel buttons of the 41-pixel toolbar.
inline constexpr int kToolbarIconWidth = 32, kToolbarIconHeight = 16;
enum class ToolbarIcon { NeuesSpiel, Quizeditor, Hilfe, Beenden };
QImage ToolbarPicture(ToolbarIcon icon);  // on white (white is transparent)

QImage AboutPicture();  // 100 x 61

}  // namespace ratefix
