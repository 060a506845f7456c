// The game ended by a signal (kill, Ctrl+C, the end of the desktop session) after it has played
// a sound through SDL: it ends, and saves its settings as closing the window does.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QTimer>
#include <filesystem>

#include "platform/qt/application.h"
#include "platform/qt/termination_signals.h"
#include "ratefix/game/Unit1.h"
#include "ratefix/game/neuspiel.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace ratefix {
namespace {

using testing_support::ScopedEnv;

// The game as the program sets it up, with the names and options a player chose.
[[noreturn]] void PlayASoundAndRunUntilSigterm() {
  int argc = 1;
  char name[] = "ratefix";
  char* argv[] = {name, nullptr};
  platform::Application app(argc, argv);
  Tform_main main;
  main.fneuspiel().setName(1, "Anna");
  main.fneuspiel().setName(2, "Bert");
  main.RichtigeAntwortanzeigen1->setChecked(false);
  platform::endOnTerminationSignals([&main] { main.writeSettings(); });
  main.PlaySoundResource("xxba", true);
  QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
  app.exec();
  std::exit(0);
}

TEST(EndBySignal, SigtermAfterASoundEndsTheGameWithItsSettingsSaved) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Known to the test and to its child, which runs this body again up to the death statement.
  const testing_support::TempFolder folder("LMS_END_BY_SIGNAL_DIR");
  const std::filesystem::path& dir = folder.path();
  ScopedEnv user("LMS_HKCU_DIR", (dir / "user").string());
  ScopedEnv machine("LMS_HKLM_DIR", (dir / "machine").string());
  ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
  ScopedEnv cache("XDG_CACHE_HOME", (dir / "cache").string());
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");

  EXPECT_EXIT(PlayASoundAndRunUntilSigterm(), ::testing::KilledBySignal(SIGTERM), "");

  const std::string hive = testing_support::fileBytes(dir / "user" / "user.reg");
  for (const char* line : {"\"spieler1\"=\"Anna\"", "\"spieler2\"=\"Bert\"", "\"firstgame\"=\"No\"",
                           "\"sounds\"=\"Ja\"", "\"richtigeant\"=\"Nein\""})
    EXPECT_NE(hive.find(line), std::string::npos) << line << " in\n" << hive;
}

}  // namespace
}  // namespace ratefix
