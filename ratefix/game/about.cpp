/*
 * Lays out the about dialog at fixed positions on a textured frame: picture, title, text lines, a
 * web link and two buttons. Everything is built once in the constructor, and afterwards only the
 * button handlers and the link act.
 */
#include "ratefix/game/about.h"

#include <QLabel>

#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"
#include "ratefix/game/dialog_frame.h"
#include "ratefix/game/game_pictures.h"
#include "ratefix/game/help.h"
#include "ratefix/game/maker_links.h"

namespace ratefix {

// The texture is handed on to the frame; the dialog itself keeps no pointer to it.
Tformabout::Tformabout(TImage* texture, QWidget* parent) : QDialog(parent) {
  setObjectName("formabout");
  setWindowTitle(platform::toQString("\xDC" "ber Ratefix"));
  CaptionedArea frame = MakeDialogFrame(*this, texture, 350, 200, 28, " Ratefix", 35);
  Label901 = frame.strip;
  Texturpanel1 = frame.panel;
  QWidget* p = Texturpanel1;

  Image1 = new TImage(p);
  Image1->setGeometry(14, 16, 100, 61);
  Image1->setPicture(TPicture::fromBitmap(AboutPicture()));

  auto* title = new QLabel("Ratefix", p);
  title->setFont(platform::Font::pixels("Arial", 24).toQFont());
  title->move(130, 14);
  title->adjustSize();
  // The three lines land at y = 48, 64 and 80, leaving a gap before the link at 108; a fourth
  // would go to 96.
  int y = 48;
  for (const char* line : {"Das Quiz-Brettspiel f\xFCr 1 bis 4 Spieler", "Version 1.0",
                           "\xA9 Lumo-Software"}) {
    auto* l = new QLabel(platform::toQString(line), p);
    l->move(130, y);
    l->adjustSize();
    y += 16;
  }

  HyperLink1 = new THyperLink(p);
  HyperLink1->setObjectName("HyperLink1");
  HyperLink1->setURL(Homepage());
  HyperLink1->setCaption("Lumo-Software im Internet");
  HyperLink1->move(130, 108);

  LMButton1 = MakeDialogButton(p, "OK", platform::clLime, {206, 164, 97, 22});
  LMButton1->setObjectName("LMButton1");
  LMButton1->setDefault(true);
  LMButton1->setCancel(true);
  // Ends the modal run without deleting the dialog, so it can be shown again.
  LMButton1->OnClick = [this](QObject*) { accept(); };
  LMButton2 = MakeDialogButton(p, "Hilfe", platform::clYellow, {98, 164, 97, 22});
  LMButton2->setObjectName("LMButton2");
  // Leaves the dialog open: the handler only calls the help.
  LMButton2->OnClick = [](QObject*) { ShowHelp("hauptue"); };
}

}  // namespace ratefix
