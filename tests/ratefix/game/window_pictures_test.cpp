// Pictures of the windows for a person to look at: written only when LMS_RENDER_DIR names a
// folder.
#include <QTest>
#include <cstdlib>

#include "platform/core/files.h"
#include "ratefix/game/Unit1.h"
#include "ratefix/game/about.h"
#include "ratefix/game/formwelched.h"
#include "ratefix/game/help.h"
#include "ratefix/game/help_window.h"
#include "ratefix/game/neuspiel.h"
#include "ratefix/game/settings_store.h"
#include "tests/ratefix/game/windows_fixture.h"

namespace ratefix::testing {
namespace {

class WindowPictures : public WindowTest {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("LMS_RENDER_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "LMS_RENDER_DIR not set";
    folder = dir;
  }
  void save(QWidget& w, const char* name) {
    w.show();
    QTest::qWait(50);
    ASSERT_TRUE(w.grab().save(QString::fromStdString((folder / name).string())));
  }
  std::filesystem::path folder;
};

TEST_F(WindowPictures, MainWindowDuringAGameAndTheDialogs) {
  WriteSetting("sounds", "Nein");
  WriteSetting("richtigeant", "Nein");
  Tform_main w;
  w.Dateiliste() = FileList{};
  w.Dateiliste()[0] = {true, questionFile(5)};
  w.show();
  ASSERT_TRUE(w.game().StartGame("Anna", "Bert", "Carla", ""));
  // Two right answers so that tokens stand on the board, then hover over an answer.
  for (int i = 0; i < 2; ++i) {
    const AnswerBand& b = w.display->Band(w.game().RichtigeStelle);
    QPoint p(40, b.top + 1);
    QTest::mousePress(w.display, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.display, Qt::LeftButton, {}, p);
  }
  const AnswerBand& b = w.display->Band(2);
  w.displayMouseMove(40, b.top + 1);
  w.ShowResult("Richtig!", ResultColour::Lime);
  save(w, "main_window.png");

  Tfneuspiel neu(w.Image2, {});
  neu.setName(3, "Carla");
  save(neu, "neuspiel.png");

  FileList list = w.Dateiliste();
  list[1] = {false, "/home/spieler/Fragen/Erdkunde.lmq"};
  Twelchedateien dateien(w.Image2, list);
  dateien.show();
  dateien.Lampen[1]->setFocus(Qt::TabFocusReason);  // as Tab leaves it
  save(dateien, "formwelched.png");

  Tformabout about(w.Image2);
  save(about, "about.png");

  // The win of the player whose turn it is.
  w.game().Spieler(w.game().AmZug).Feld = kLastField;
  w.game().displayKeyDown(AnswerKey(int(AnswerKey::Slot1) + w.game().RichtigeStelle - 1));
  save(w, "main_window_winner.png");
  w.game().SpielLaeuft = false;

  // The game's own help file, where the build has put one beside the program.
  if (platform::fileExists(platform::programFolder() + "ratefix.chm")) {
    ShowHelp("hauptue");
    ASSERT_NE(helpWindow(), nullptr);
    save(*helpWindow(), "help_hauptue.png");
  }
  HelpSource old = setHelpSource({"libchm.so.1", "chm_open", LMS_HELP_FIXTURE});
  ShowHelp("hauptue");
  setHelpSource(old);
  ASSERT_NE(helpWindow(), nullptr);
  helpWindow()->resize(400, 220);
  save(*helpWindow(), "help.png");
}

}  // namespace
}  // namespace ratefix::testing
