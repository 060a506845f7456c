#pragma once
// The look shared by the game's dialogs: the caption strip along the left edge, a panel tiled
// with the main window's light texture filling the rest, and the coloured buttons.
#include <QColor>
#include <QDialog>
#include <string>

#include "components/image.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"

namespace ratefix {

struct DialogFrame {
  TLabel90* strip = nullptr;
  TTexturpanel* panel = nullptr;
};

// Sizes the dialog's client area to width x height and lays out strip and panel.
DialogFrame MakeDialogFrame(QDialog& dialog, TImage* texture, int width, int height, int stripWidth,
                            const std::string& stripCaption, int stripFontPixels);

// A button of the dialogs: black Arial 12 pixels, no shadow, classic style.
TLMButton* MakeDialogButton(QWidget* parent, const std::string& caption, QColor colour, int x, int y,
                            int width, int height = 22);

inline const QColor kLime{0, 255, 0};
inline const QColor kRed{255, 0, 0};
inline const QColor kYellow{255, 255, 0};

// Shows the dialog modally in the middle of the screen.
int ExecCentred(QDialog& dialog);

}  // namespace ratefix
