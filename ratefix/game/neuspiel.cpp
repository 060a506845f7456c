/*
 * Builds the dialog that collects the player names and passes them on to start a game. The
 * constructor makes the fields and buttons, then fills the fields from the settings. s1 to s4 and
 * fields_ point at the same widgets; Name and setName reach them by number. The start button hands
 * all four texts to startGame_, while the cancel button closes the dialog without calling it.
 */
#include "ratefix/game/neuspiel.h"

#include "platform/qt/colours.h"
#include "platform/qt/qt_text.h"
#include "ratefix/game/dialog_frame.h"
#include "ratefix/game/settings_store.h"

namespace ratefix {
namespace {

QLabel* text(QWidget* parent, const char* win1252, int x, int y) {
  auto* l = new QLabel(platform::toQString(win1252), parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

}  // namespace

Tfneuspiel::Tfneuspiel(TImage* texture, StartGameFunction startGame, QWidget* parent)
    : QDialog(parent), startGame_(std::move(startGame)) {
  setObjectName("fneuspiel");
  setWindowTitle(platform::toQString("Ein neues Spiel starten..."));
  CaptionedArea frame = MakeDialogFrame(*this, texture, 350, 273, 28, " Neues Spiel", 35);
  Label901 = frame.strip;
  Texturpanel1 = frame.panel;
  QWidget* p = Texturpanel1;

  text(p, "Bitte geben Sie die Namen der Spieler an,", 24, 16);
  text(p, "die am Spiel teilnehmen m\xF6" "chten.", 24, 32);
  text(p, "Nicht ben\xF6tigte Namensfelder bitte einfach leer lassen", 24, 56);

  const char* labels[] = {"Spieler 1", "Spieler 2", "Spieler 3", "Spieler 4"};
  for (int i = 0; i < 4; ++i) {
    // Fills two columns row by row: i = 2, the third player, lands at x 25, y 148.
    int x = (i % 2 == 0) ? 25 : 176;
    int y = (i < 2) ? 92 : 148;
    auto* e = new QLineEdit(p);
    e->setObjectName(QString("s%1").arg(i + 1));
    e->setGeometry(x, y, 121, 21);
    // QLineEdit applies this limit to setText as well, so a longer stored name is cut to ten
    // characters.
    e->setMaxLength(10);
    fields_[size_t(i)] = e;
    text(p, labels[i], x, y + 24);
  }
  s1 = fields_[0];
  s2 = fields_[1];
  s3 = fields_[2];
  s4 = fields_[3];

  LMButton1 = MakeDialogButton(p, "Spiel starten", platform::clLime, {54, 232, 97, 22});
  LMButton1->setObjectName("LMButton1");
  LMButton1->setDefault(true);
  LMButton1->OnClick = [this](QObject*) { LMButton1Click(); };
  LMButton2 = MakeDialogButton(p, "Abbruch", platform::clRed, {171, 232, 97, 22});
  LMButton2->setObjectName("LMButton2");
  LMButton2->setCancel(true);
  LMButton2->OnClick = [this](QObject*) { reject(); };

  // Only the exact value "No" brings back stored names; a missing setting reads as empty and gives
  // the two default names.
  if (ReadSetting("firstgame") != "No") {
    setName(1, "Spieler 1");
    setName(2, "Spieler 2");
  } else {
    for (int n = 1; n <= 4; ++n) setName(n, ReadSetting("spieler" + std::to_string(n)));
  }
  s1->setFocus();
}

// n runs from 1 to 4; 0 wraps round to a huge index, and at() throws for it as for 5.
std::string Tfneuspiel::Name(int n) const { return platform::fromQString(fields_.at(size_t(n) - 1)->text()); }

void Tfneuspiel::setName(int n, const std::string& name) {
  fields_.at(size_t(n) - 1)->setText(platform::toQString(name));
}

void Tfneuspiel::LMButton1Click() {
  // An empty function or a false result leaves the dialog open with the names still in place.
  if (startGame_ && startGame_(Name(1), Name(2), Name(3), Name(4))) accept();
}

}  // namespace ratefix
