#pragma once
// The game's dialogs: the shared dialog look with the main window's light texture in the panel.
#include <QDialog>
#include <string>

#include "components/dialog_look.h"
#include "components/image.h"

namespace ratefix {

// Sizes the dialog's client area to width x height and lays out strip and panel.
CaptionedArea MakeDialogFrame(QDialog& dialog, TImage* texture, int width, int height, int stripWidth,
                              const std::string& stripCaption, int stripFontPixels);

// Shows the dialog modally in the middle of the screen.
int ExecCentred(QDialog& dialog);

}  // namespace ratefix
