/*
 * Builds the common frame of the game's dialogs and runs them modally; ExecCentred places the
 * dialog first, because exec() returns only once it is closed.
 */
#include "ratefix/game/dialog_frame.h"

#include "platform/qt/window_placement.h"

namespace ratefix {

CaptionedArea MakeDialogFrame(QDialog& dialog, TImage* texture, int width, int height, int stripWidth,
                              const std::string& stripCaption, int stripFontPixels) {
  MakeFixedDialog(dialog, width, height);
  CaptionedArea a = MakeCaptionedArea(&dialog, QRect(0, 0, width, height), stripWidth, stripCaption, stripFontPixels);
  a.panel->setTexturbild(texture);
  return a;
}

int ExecCentred(QDialog& dialog) {
  platform::centreOnScreen(dialog);
  return dialog.exec();
}

}  // namespace ratefix
