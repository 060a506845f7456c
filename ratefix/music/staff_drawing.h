#pragma once
// Drawing the note sheet: its symbols, the background picture (keyboard, staff, palette and every
// symbol but the one being dragged) and the screen frame with the dragged symbol on top.
#include <QImage>

#include "platform/qt/canvas.h"
#include "platform/qt/colours.h"
#include "ratefix/music/staff.h"

namespace ratefix {

// Draws the symbol at its x and y.
void DrawSymbol(const TSymbol& symbol, platform::Canvas& surface);
// Redraws the background picture without symbol number exclude (0: every symbol). A null
// picture becomes one of the sheet's size.
void RenderSheet(const TSheet& sheet, int exclude, QImage& background);
// The background at 0,0 and, while a symbol is dragged, that symbol over it.
void ShowSheet(const TSheet& sheet, const QImage& background, platform::Canvas& screen);

}  // namespace ratefix
