#pragma once
// The look the dialogs share: a caption strip along the left edge of an area, a texture panel
// filling the rest of it, and plain coloured buttons.
#include <QDialog>
#include <QRect>
#include <string>

#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"

struct CaptionedArea {
  TLabel90* strip = nullptr;    // named "Label901"
  TTexturpanel* panel = nullptr;
};

// A fixed-size dialog with a title bar and a close button, its client area width x height.
void MakeFixedDialog(QDialog& dialog, int width, int height);

// Strip and panel in `area` of `parent`. The strip narrows to its caption when it paints; the
// panel keeps to its right edge, as a panel filling the rest of the area does.
CaptionedArea MakeCaptionedArea(QWidget* parent, QRect area, int stripWidth, const std::string& caption,
                                int captionPixels, const char* panelName = "Texturpanel1");

// A button of the dialogs: black Arial 12 pixels, no shadow, classic style.
TLMButton* MakeDialogButton(QWidget* parent, const std::string& caption, QColor colour, QRect place);
