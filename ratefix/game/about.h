#pragma once
// The about box: the game's picture, name and maker, a link to the maker's homepage, and
// buttons for the help and for closing.
#include <QDialog>

#include "components/Hyperlink.h"
#include "components/image.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"

namespace ratefix {

class Tformabout : public QDialog {
 public:
  explicit Tformabout(TImage* texture, QWidget* parent = nullptr);

  TLabel90* Label901;
  TTexturpanel* Texturpanel1;
  TImage* Image1;          // 100 x 61
  THyperLink* HyperLink1;  // the homepage
  TLMButton* LMButton1;    // "OK"
  TLMButton* LMButton2;    // "Hilfe"
};

}  // namespace ratefix
