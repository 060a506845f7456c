#pragma once
// The new-game dialog: up to four player names, then "Spiel starten". The fields keep what
// was typed last; the main window stores them when the program ends.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>
#include <string>

#include "components/image.h"
#include "components/label90.h"
#include "components/lmbutton.h"
#include "components/texturen.h"

namespace ratefix {

class Tfneuspiel : public QDialog {
 public:
  // True when a game started (the dialog then closes); false keeps it open.
  using StartGameFunction = std::function<bool(const std::string& s1, const std::string& s2,
                                               const std::string& s3, const std::string& s4)>;

  // Fills the fields from the settings store.
  Tfneuspiel(TImage* texture, StartGameFunction startGame, QWidget* parent = nullptr);

  std::string Name(int n) const;  // field s1..s4 as Windows-1252
  void setName(int n, const std::string& name);

  void LMButton1Click();  // "Spiel starten"

  TLabel90* Label901;
  TTexturpanel* Texturpanel1;
  QLineEdit *s1, *s2, *s3, *s4;
  TLMButton* LMButton1;  // "Spiel starten"
  TLMButton* LMButton2;  // "Abbruch"

 private:
  StartGameFunction startGame_;
  std::array<QLineEdit*, 4> fields_{};
};

}  // namespace ratefix
