/*
 * Drives the folder chooser as a user would and checks its result, the folder it leaves as
 * current, its layout and the dialog for new folders. Execute blocks in a modal event loop, so
 * each test queues its clicks on a zero timer first; they run once the dialog is up and must end
 * by closing it, or Execute would not return. The chooser works on the process-wide current
 * folder, so the fixture saves that and puts it back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "installer/host/lmOrdnerDialog.h"
#include "platform/core/files.h"
#include "tests/installer/host/installer_fixture.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A private folder with one sub-folder; the program's current folder comes back afterwards.
class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before a test can move the current folder. dir_ is canonical because current_path
    // reports the path with links resolved, and the two are compared as text.
    saved_ = fs::current_path();
    dir_ = fs::canonical(folder_.path());
    fs::create_directory(dir_ / "sub");
    chooser.Title = "Zielordner w\xE4hlen";
    chooser.InitialDir = folder();
  }
  // Runs before folder_ is destroyed, so the temporary folder is no longer the current one by
  // then.
  void TearDown() override { fs::current_path(saved_); }
  std::string folder(const std::string& rest = "") const { return platform::systemPath(dir_) + rest; }

  static QWidget* modal() { return QApplication::activeModalWidget(); }
  template <class W>
  static W* part(const char* name) {
    // Null without a modal window or without such a child; Layout uses that to show that a button
    // is missing.
    return modal() ? modal()->findChild<W*>(name) : nullptr;
  }
  // Runs `inside` once the chooser is open, then Execute's result.
  bool execute(std::function<void()> inside) {
    QTimer::singleShot(0, [inside] { inside(); });
    return chooser.Execute();
  }

  installer_test::Boxes boxes;
  TLMOrdnerDialog chooser;
  testing_support::TempFolder folder_;
  fs::path dir_, saved_;
};

TEST_F(ChooserTest, ConfirmingAtOnceGivesTheStartingFolder) {
  chooser.Directory = "vorher";
  EXPECT_TRUE(execute([] { part<QPushButton>("Okay")->click(); }));
  // The old value is replaced, and Directory ends in a separator while the current folder, which
  // moved too, has none.
  EXPECT_EQ(chooser.Directory, folder("/"));
  EXPECT_EQ(platform::systemPath(fs::current_path()), folder());
}

TEST_F(ChooserTest, EnterConfirmsAndEscCancels) {
  EXPECT_TRUE(execute([] { QTest::keyClick(modal(), Qt::Key_Return); }));
  // A marker set from outside shows that neither way of cancelling writes to Directory.
  chooser.Directory = "vorher";
  EXPECT_FALSE(execute([] { QTest::keyClick(modal(), Qt::Key_Escape); }));
  EXPECT_FALSE(execute([] { part<QPushButton>("Abbruch")->click(); }));
  EXPECT_EQ(chooser.Directory, "vorher");
}

TEST_F(ChooserTest, RootHasOneSeparator) {
  chooser.InitialDir = "/";
  EXPECT_TRUE(execute([] { part<QPushButton>("Okay")->click(); }));
  EXPECT_EQ(chooser.Directory, "/");
}

TEST_F(ChooserTest, BadOrEmptyStartLeavesTheCurrentFolder) {
  fs::current_path(dir_ / "sub");
  // A missing path, a drive path and no path at all; each confirmation leaves sub as the current
  // folder, so the next round starts from the same state.
  for (const char* start : {"/gibt/es/nicht", "C:\\Programme", ""}) {
    chooser.InitialDir = start;
    EXPECT_TRUE(execute([] { part<QPushButton>("Okay")->click(); })) << start;
    EXPECT_EQ(chooser.Directory, folder("/sub/")) << start;
  }
}

TEST_F(ChooserTest, RemovedCurrentFolderStillOpens) {
  fs::create_directory(dir_ / "gone");
  fs::current_path(dir_ / "gone");
  // Linux lets a process stay in a removed folder, but fs::current_path() then throws; the test
  // checks that no such exception gets out of the chooser.
  fs::remove(dir_ / "gone");
  chooser.InitialDir = "";
  bool result = false;
  EXPECT_NO_THROW(result = execute([] { part<QPushButton>("Okay")->click(); }));
  EXPECT_TRUE(result);
}

TEST_F(ChooserTest, DoubleClickOpensASubFolder) {
  EXPECT_TRUE(execute([this] {
    auto* list = part<QListWidget>("FolderList");
    auto items = list->findItems("sub", Qt::MatchEndsWith);
    ASSERT_EQ(items.size(), 1);
    installer_test::doubleClick(list, list->visualItemRect(items[0]).center());
    EXPECT_EQ(part<QLabel>("CurrentFolder")->text().toStdString(), (fs::path(dir_) / "sub/").string());
    part<QPushButton>("Okay")->click();
  }));
  EXPECT_EQ(chooser.Directory, folder("/sub/"));
}

TEST_F(ChooserTest, Layout) {
  int withButton = 0, without = 0;
  EXPECT_FALSE(execute([&] {
    // The title was set with the single Windows-1252 byte E4 and is compared as UTF-8, where the
    // same letter takes C3 A4.
    EXPECT_EQ(modal()->windowTitle().toStdString(), "Zielordner w\xC3\xA4hlen");
    auto* okay = part<QPushButton>("Okay");
    EXPECT_EQ(okay->pos(), QPoint(17 + 15, modal()->height() - okay->height() - 5));
    EXPECT_EQ(part<QPushButton>("Abbruch")->x(), okay->x() + okay->width() + 5);
    auto* newDir = part<QToolButton>("NewFolder");
    ASSERT_TRUE(newDir);
    EXPECT_EQ(newDir->toolTip(), "Neuen Ordner erstellen");
    EXPECT_EQ(newDir->focusPolicy(), Qt::NoFocus);
    withButton = part<QComboBox>("DriveBox")->width();
    QTest::keyClick(modal(), Qt::Key_Escape);
  }));
  chooser.AllowNewDir = false;
  EXPECT_FALSE(execute([&] {
    EXPECT_FALSE(part<QToolButton>("NewFolder"));
    without = part<QComboBox>("DriveBox")->width();
    QTest::keyClick(modal(), Qt::Key_Escape);
  }));
  // The drive box takes up the 50 pixels that the button leaves free.
  EXPECT_EQ(without - withButton, 50);
}

// Opens the new-folder dialog, types `name` and answers with `button`; then confirms the chooser.
bool makeFolder(ChooserTest* t, TLMOrdnerDialog& chooser, const QString& name, const char* button) {
  QTimer::singleShot(0, [name, button] {
    // Queued before NewFolder is clicked, because that click blocks until the new-folder dialog is
    // closed from in here.
    QTimer::singleShot(0, [name, button] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_EQ(dialog->windowTitle(), "Einen neuen Ordner erstellen...");
      auto* edit = dialog->findChild<QLineEdit*>("NewFolderName");
      EXPECT_EQ(edit->text(), "Neuer Ordner");
      edit->setText(name);
      if (QString(button) == "Esc")
        QTest::keyClick(dialog, Qt::Key_Escape);
      else
        dialog->findChild<QPushButton*>(button)->click();
    });
    QApplication::activeModalWidget()->findChild<QToolButton*>("NewFolder")->click();
    // back in the chooser, which stays open
    QApplication::activeModalWidget()->findChild<QPushButton*>("Okay")->click();
  });
  return chooser.Execute();
}

TEST_F(ChooserTest, NewFolderIsCreatedAndOpened) {
  EXPECT_TRUE(makeFolder(this, chooser, QString::fromUtf8("Neu \xC3\xBC"), "Create"));
  EXPECT_TRUE(fs::is_directory(dir_ / "Neu \xC3\xBC"));
  // The name is UTF-8 on disk, but Directory carries it in Windows-1252: C3 BC becomes FC.
  EXPECT_EQ(chooser.Directory, folder("/Neu \xFC/"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ChooserTest, NewFolderThatExistsOrIsCancelled) {
  EXPECT_TRUE(makeFolder(this, chooser, "sub", "Create"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Ordner konnte nicht angelegt werden!");
  EXPECT_EQ(boxes.shown[0].caption, "Fehler");
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(chooser.Directory, folder("/"));  // the list stayed where it was

  // Emptied so that the check at the end sees boxes from the two cancelled rounds alone.
  boxes.shown.clear();
  for (const char* answer : {"Abbruch", "Esc"}) {
    EXPECT_TRUE(makeFolder(this, chooser, "weg", answer));
    EXPECT_FALSE(fs::exists(dir_ / "weg")) << answer;
    EXPECT_EQ(chooser.Directory, folder("/")) << answer;
  }
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
