// The game's setup run by the real installer host on the offscreen platform, with a user who
// clicks through its pages. Everything it writes goes to a private folder. With LMS_RENDER_DIR
// naming a folder, every page is saved there as a picture for looking at it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "installer/host/UnitMain.h"
#include "installer/host/package_writer.h"
#include "installer/host/window_controls.h"
#include "platform/core/message_box.h"
#include "platform/registry/registry.h"
#include "tests/platform/qt/qt_test_app.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString renderFolder() {
  const char* dir = std::getenv("LMS_RENDER_DIR");
  return dir && *dir ? QString::fromLocal8Bit(dir) + "/" : QString();
}

template <class W>
W* withText(QWidget* window, const QString& text) {
  for (W* w : window->findChildren<W*>())
    if (w->text() == text) return w;
  return nullptr;
}

class SetupInstaller : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    std::string templ = (fs::temp_directory_path() / "lms-setup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    fs::create_directories(dir_ / "home");
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "home" / "share").c_str(), 1);
    // The desktop folder is looked up in the config folder: the user's own must not be read.
    ::setenv("XDG_CONFIG_HOME", (dir_ / "home" / "config").c_str(), 1);
    ::setenv("LMS_HKCU_DIR", (dir_ / "hkcu").c_str(), 1);
    ::setenv("LMS_HKLM_DIR", (dir_ / "hklm").c_str(), 1);
    platform::registry::writeString(platform::registry::Root::LocalMachine,
                                    "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                                    (dir_ / "programme").string());
    previous_ = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
      boxes_.push_back(r.text);
      return platform::MsgResult::Yes;  // also to "cancel?", so a lost user ends the run
    });
  }
  void TearDown() override {
    platform::setMessageBoxHandler(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  std::vector<std::string> boxes_;
  platform::MessageBoxHandler previous_;
};

TEST_F(SetupInstaller, ClicksThroughEveryPageAndInstallsTheGame) {
  const std::vector<PackagedFile> files = {{"ratefix", "#!/bin/sh\nexit 0\n"},
                                           {"Quizfragen.lmq", "Fragen"},
                                           {"ratefix.chm", "Hilfe"},
                                           {"lumo-produkte.pdf", "%PDF-Katalog"}};
  writePackageFile(dir_ / "ratefix-setup.lmsp", setupPackage(readAll(LMS_SETUP_SCRIPT), files));
  TForm1 form;
  bool ended = false;
  form.OnTerminate = [&] { ended = true; };
  ASSERT_TRUE(form.FormCreate(dir_ / "ratefix-setup")) << ::testing::PrintToString(boxes_);

  // Each page, once it is the modal window, is saved and answered; the script waits meanwhile.
  const QString out = renderFolder();
  QStringList pages;
  QWidget* last = nullptr;
  QTimer user;
  user.setInterval(5);
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* page = QApplication::activeModalWidget();
    if (!page || page == last) return;
    last = page;
    pages << page->windowTitle();
    if (!out.isEmpty()) {
      page->grab().save(out + QString("setup_page%1.png").arg(pages.size()));
      // The copying window has done its work and is hidden again by the last page.
      if (withText<QPushButton>(page, "Fertig"))
        if (auto* c = installer::scriptControl(form.CInterpreterEx1, form.CInterpreterEx1.FindControl("kopie")))
          c->widget()->grab().save(out + "setup_copying.png");
    }
    if (auto* accept = withText<QCheckBox>(page, "Ich bin mit den Bedingungen einverstanden.")) accept->click();
    if (auto* start = withText<QCheckBox>(page, "Ratefix jetzt starten")) start->click();  // leave it unchecked
    for (const char* next : {"Weiter >", "Installieren", "Fertig"})
      if (auto* b = withText<QPushButton>(page, next); b && b->isEnabled()) {
        b->click();
        return;
      }
    ADD_FAILURE() << "no way on from page " << pages.size();
    page->close();
  });
  user.start();
  form.Timer1Timer();
  user.stop();

  EXPECT_TRUE(ended);
  EXPECT_EQ(pages.size(), 5);
  EXPECT_TRUE(boxes_.empty()) << ::testing::PrintToString(boxes_);

  const fs::path target = dir_ / "programme" / "Ratefix";
  for (const auto& f : files) EXPECT_EQ(readAll(target / f.id), f.bytes) << f.id;
  EXPECT_TRUE(fs::exists(dir_ / "home" / "share" / "applications" / "Ratefix" / "Ratefix.desktop"));
  EXPECT_TRUE(fs::exists(dir_ / "home" / "Desktop" / "Ratefix.desktop"));
  EXPECT_EQ(platform::registry::readString(platform::registry::Root::CurrentUser,
                                           "Software\\Lumo-Software\\Ratefix\\Daten", "sounds"),
            "Ja");
  std::string record = readAll(target / "uninstall.dat");
  EXPECT_NE(record.find("[dateien]\r\n"), std::string::npos) << record;
  EXPECT_NE(record.find("[registry]\r\n"), std::string::npos) << record;
}

}  // namespace
