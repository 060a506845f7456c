// The game's setup run by the real installer host on the offscreen platform, with a user who
// clicks through its pages, and the uninstaller it links to. Everything they write goes to a
// private folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <map>

#include "installer/host/UnitMain.h"
#include "installer/host/package_writer.h"
#include "installer/host/uninstall_window.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/registry/registry.h"
#include "platform/core/message_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/game_setup_user.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_home.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;

using testing_support::fileBytes;

// Every file and folder below `root` with the bytes of the files.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(root))
    all[fs::relative(e.path(), root).string()] = e.is_directory() ? "<Ordner>" : fileBytes(e.path());
  return all;
}

const char* const kDataKey = "Software\\Lumo-Software\\Ratefix\\Daten";

// A user's home with some things of their own, the programs folder inside it as for a user
// without administrator rights; the registry beside it.
class SetupInstaller : public ::testing::Test, testing_support::WithTestApp {
 protected:
  void SetUp() override {
    fs::create_directories(home_ / ".config");
    testing_support::putFile(home_ / "Dokumente" / "brief.txt", "meins");
    reg::writeString(reg::Root::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                     (home_ / ".local" / "opt").string());
  }

  testing_support::TempFolder folder_;
  const fs::path dir_ = folder_.path();
  const fs::path home_ = dir_ / "home";
  testing_support::ScopedEnv homeVar_{"HOME", home_.string()};
  testing_support::ScopedEnv data_{"XDG_DATA_HOME", (home_ / ".local" / "share").string()};
  // The desktop folder is looked up in the config folder: the user's own must not be read.
  testing_support::ScopedEnv config_{"XDG_CONFIG_HOME", (home_ / ".config").string()};
  testing_support::ScopedHives hives_;
  // Yes also to "cancel?", so a lost user ends the run.
  platform::MessageRecorder recorder_;

  // Runs the setup beside its package, clicking "Weiter" on every page.
  QStringList install() {
    writePackageFile(dir_ / "ratefix-setup.lmsp", setupPackage(fileBytes(LMS_SETUP_SCRIPT), testing_support::gameSetupFiles()));
    testing_support::putFile(dir_ / "ratefix-setup", "das Setup-Programm");  // copied as the uninstaller
    TForm1 form;
    bool ended = false;
    form.OnTerminate = [&] { ended = true; };
    EXPECT_TRUE(form.FormCreate(dir_ / "ratefix-setup")) << ::testing::PrintToString(texts());
    // Each page, once it is the modal window, is answered; the script waits meanwhile.
    QStringList pages;
    QWidget* last = nullptr;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
      QWidget* page = QApplication::activeModalWidget();
      if (!page || page == last) return;
      last = page;
      pages << page->windowTitle();
      if (QAbstractButton* next = testing_support::goOnThroughSetupPage(*page)) {
        next->click();
        return;
      }
      ADD_FAILURE() << "no way on from page " << pages.size();
      page->close();
    });
    user.start();
    form.Timer1Timer();
    user.stop();
    EXPECT_TRUE(ended);
    return pages;
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& r : recorder_.shown) t.push_back(r.text);
    return t;
  }
};

TEST_F(SetupInstaller, ClicksThroughEveryPageAndInstallsTheGame) {
  EXPECT_EQ(install().size(), 5);
  EXPECT_TRUE(texts().empty()) << ::testing::PrintToString(texts());

  const fs::path target = home_ / ".local" / "opt" / "Ratefix";
  for (const auto& f : testing_support::gameSetupFiles()) EXPECT_EQ(fileBytes(target / f.id), f.bytes) << f.id;
  const fs::path menu = home_ / ".local" / "share" / "applications" / "Ratefix";
  const std::string link = fileBytes(menu / "Ratefix.desktop");
  EXPECT_NE(link.find("\nIcon=" + (target / "ratefix.png").string() + "\n"), std::string::npos) << link;
  EXPECT_NE(link.find("\nCategories=Game;BoardGame;\n"), std::string::npos) << link;
  EXPECT_NE(fileBytes(menu / "Ratefix entfernen.desktop")
                .find("Exec=\"" + (target / "deinstallieren").string() + "\" --uninstall \"" +
                      (target / "uninstall.dat").string() + "\"\n"),
            std::string::npos);
  EXPECT_EQ(fileBytes(target / "deinstallieren"), "das Setup-Programm");
  EXPECT_TRUE(fs::exists(home_ / "Desktop" / "Ratefix.desktop"));
  EXPECT_EQ(reg::readString(reg::Root::CurrentUser, kDataKey, "sounds"), "Ja");
  std::string record = fileBytes(target / "uninstall.dat");
  EXPECT_NE(record.find("[dateien]\r\n"), std::string::npos) << record;
  EXPECT_NE(record.find("[registry]\r\n"), std::string::npos) << record;
}

// Installed and removed again: the home is as it was, the game's settings are gone.
TEST_F(SetupInstaller, UninstallLeavesTheHomeAsItWas) {
  const auto before = tree(home_);
  install();
  ASSERT_NE(tree(home_), before);
  const fs::path record = home_ / ".local" / "opt" / "Ratefix" / "uninstall.dat";
  ASSERT_TRUE(fs::exists(record));

  recorder_.shown.clear();
  QTimer::singleShot(0, [] {
    auto* window = dynamic_cast<TUninstallWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(window);
    EXPECT_NE(window->List->toPlainText().indexOf("Ratefix.desktop"), -1);
    EXPECT_NE(window->List->toPlainText().indexOf("Registrierung: HKEY_CURRENT_USER\\Software\\Lumo-Software\\Ratefix\\Daten\n"), -1)
        << window->List->toPlainText().toStdString();
    window->RemoveButton->click();
  });
  EXPECT_EQ(runUninstall(platform::systemPath(record)), 0);
  EXPECT_EQ(texts(), std::vector<std::string>{"Ratefix wurde entfernt."});
  EXPECT_EQ(tree(home_), before);
  EXPECT_EQ(reg::readString(reg::Root::CurrentUser, kDataKey, "sounds"), std::nullopt);
}

}  // namespace
