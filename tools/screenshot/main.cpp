// Renders the game's main window during a game with the default questions: the screenshot that
// the desktop metadata lists (data/desktop/screenshots/ratefix-main.png). The settings go to a
// private folder that is removed afterwards, so the user's own stay untouched.
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/application.h"
#include "ratefix/game/Unit1.h"
#include "ratefix/game/settings_store.h"

using namespace ratefix;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("screenshot AUS.png\n", stderr);
    return 2;
  }
  QTemporaryDir settings;
  if (!settings.isValid()) return 1;
  ::setenv("LMS_HKCU_DIR", settings.path().toLocal8Bit().constData(), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::Application app(argc, argv);
  app.setTitle("Ratefix");
  WriteSetting("sounds", "Nein");

  Tform_main w;
  w.setQuizEditor([] {});  // enabled, as in the game
  w.show();
  if (!w.game().StartGame("Anna", "Bert", "Carla", "")) return 1;
  // Two right answers put tokens on the board; then the third player's question, one answer
  // under the pointer.
  for (int i = 0; i < 2; ++i) {
    QPoint p(40, w.display->Band(w.game().RichtigeStelle).top + 1);
    QTest::mousePress(w.display, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.display, Qt::LeftButton, {}, p);
  }
  w.displayMouseMove(40, w.display->Band(2).top + 1);
  QTest::qWait(50);
  bool saved = w.grab().save(QString::fromLocal8Bit(argv[1]));
  w.game().SpielLaeuft = false;
  return saved ? 0 : 1;
}
