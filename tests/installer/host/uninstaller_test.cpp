/*
 * Runs removals against real files in a temporary folder and keys in the registry. Record lines go
 * to planRemoval, which sorts them into a plan and sets aside paths it cannot use; carryOut then
 * deletes what the plan names and returns each entry it had to leave, with a reason. Files are
 * handled before folders, so a folder can be empty by the time its turn comes. readRecord is
 * tested separately, as the step that turns a file into such lines.
 */
#include "installer/host/uninstaller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/registry/registry.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_home.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;
using installer::RemovalPlan;
using Lines = std::vector<std::string>;

// Recorded folders end in a slash, which would otherwise show up in the relative path: "/t/prog/"
// becomes "/t/prog". A lone "/" is kept, since removing it would leave an empty path.
std::string withoutSlash(std::string path) {
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

class Uninstaller : public ::testing::Test {
 protected:
  testing_support::TempFolder folder_;
  testing_support::ScopedHives hives_;
  // Initialised from folder_, so it must stay declared after it: members are constructed in
  // declaration order.
  const fs::path dir_ = folder_.path();

  std::string p(const std::string& relative) const { return (dir_ / relative).string(); }
  void file(const std::string& relative, const std::string& bytes = "x") const {
    testing_support::putFile(dir_ / relative, bytes);
  }
  static Lines record(const Lines& body) {
    Lines all = {"// Informationen zur Deinstallation", "// Automatisch erzeugt von Lumo-Setup 2.0", ""};
    all.insert(all.end(), body.begin(), body.end());
    return all;
  }
  // Gives each leftover as "relative path: reason", in the order carryOut returned them, so
  // expectations do not depend on where the temporary folder lies.
  std::vector<std::string> reasons(const std::vector<installer::Leftover>& left) const {
    std::vector<std::string> r;
    for (const auto& l : left)
      r.push_back(fs::path(withoutSlash(platform::nativePath(l.entry.line).string())).lexically_relative(dir_).string() + ": " + l.reason);
    return r;
  }
};

TEST_F(Uninstaller, RemovesWhatTheRecordNamesAndNothingElse) {
  file("prog/Spiel/spiel");
  file("prog/Spiel/daten/fragen.lmq");
  file("prog/Spiel/eigene.txt", "vom Benutzer");  // not in the record: stays, and so its folder
  file("prog/Leer/x");
  file("desktop/Spiel.desktop");
  reg::writeString(reg::Root::CurrentUser, "Software\\Lumo\\Spiel", "a", "1");
  reg::writeString(reg::Root::CurrentUser, "Software\\Lumo\\Andere", "b", "2");
  // The folders are listed innermost first, as removal needs. "schon-weg" was never created: an
  // entry that is already gone counts as done and is not reported. Of the two lines under
  // [programm], the second is the one programName returns.
  const RemovalPlan plan = installer::planRemoval(record({
      "[ordner]", p("prog/Spiel/daten/"), p("prog/Leer/"), p("prog/Spiel/"), p("prog/"),
      "[dateien]", p("prog/Leer/x"), p("prog/Spiel/daten/fragen.lmq"), p("prog/Spiel/spiel"), p("desktop/Spiel.desktop"),
      p("prog/Spiel/schon-weg"),
      "[registry]", "HKEY_CURRENT_USER\\\\Software\\Lumo\\Spiel",
      "[programm]", "/irgendwo", "Spiel",
  }));
  EXPECT_EQ(installer::programName(plan), "Spiel");
  // One unrecorded file holds back two folders: eigene.txt keeps prog/Spiel from being empty, and
  // prog/Spiel in turn keeps prog. prog/Leer does go, because its only file was removed before it.
  EXPECT_EQ(reasons(installer::carryOut(plan)),
            (Lines{"prog/Spiel: ist nicht leer", "prog: ist nicht leer"}));
  EXPECT_FALSE(fs::exists(dir_ / "prog/Spiel/spiel"));
  EXPECT_FALSE(fs::exists(dir_ / "prog/Spiel/daten"));
  EXPECT_FALSE(fs::exists(dir_ / "prog/Leer"));
  EXPECT_FALSE(fs::exists(dir_ / "desktop/Spiel.desktop"));
  // Empty by now, but the record does not name it as a folder, so it stays.
  EXPECT_TRUE(fs::exists(dir_ / "desktop"));
  EXPECT_TRUE(fs::exists(dir_ / "prog/Spiel/eigene.txt"));
  EXPECT_FALSE(reg::keyExists(reg::Root::CurrentUser, "Software\\Lumo\\Spiel"));
  EXPECT_EQ(reg::readString(reg::Root::CurrentUser, "Software\\Lumo\\Andere", "b"), "2");
}

// Links are never followed out of a recorded folder: what lies behind one stays.
TEST_F(Uninstaller, FollowsNoLinkOutOfARecordedFolder) {
  file("fremd/wichtig.txt", "nicht anfassen");
  file("fremd/unter/datei", "auch nicht");
  file("prog/Spiel/echt");
  fs::create_directory_symlink(dir_ / "fremd", dir_ / "prog/Spiel/verweis");      // a folder inside
  fs::create_symlink(dir_ / "fremd/wichtig.txt", dir_ / "prog/Spiel/datei-link");  // a file link inside
  fs::create_directories(dir_ / "prog2");
  fs::create_directory_symlink(dir_ / "fremd", dir_ / "prog2/Spiel");              // the folder itself
  const RemovalPlan plan = installer::planRemoval(record({
      "[ordner]", p("prog/Spiel/verweis/unter/"), p("prog2/Spiel/"), p("prog/Spiel/"),
      "[dateien]", p("prog/Spiel/verweis/wichtig.txt"), p("prog/Spiel/verweis/unter/datei"),
      p("prog/Spiel/datei-link"), p("prog2/Spiel/wichtig.txt"), p("prog/Spiel/echt"),
  }));
  const auto left = reasons(installer::carryOut(plan));
  // A link in the middle of a path blocks the entry, a link in place of a recorded folder is
  // refused with its own reason, and a link recorded as a file is deleted without touching its
  // target. The list shows the files first, then the folders, each in record order. prog/Spiel
  // stays because the unrecorded link "verweis" is still in it.
  EXPECT_EQ(left, (Lines{"prog/Spiel/verweis/wichtig.txt: liegt hinter einem symbolischen Verweis",
                         "prog/Spiel/verweis/unter/datei: liegt hinter einem symbolischen Verweis",
                         "prog2/Spiel/wichtig.txt: liegt hinter einem symbolischen Verweis",
                         "prog/Spiel/verweis/unter: liegt hinter einem symbolischen Verweis",
                         "prog2/Spiel: ist ein symbolischer Verweis, kein Ordner",
                         "prog/Spiel: ist nicht leer"}));
  EXPECT_EQ(testing_support::fileBytes(dir_ / "fremd/wichtig.txt"), "nicht anfassen");
  EXPECT_EQ(testing_support::fileBytes(dir_ / "fremd/unter/datei"), "auch nicht");
  EXPECT_FALSE(fs::is_symlink(dir_ / "prog/Spiel/datei-link"));  // the link itself is removed
  EXPECT_FALSE(fs::exists(dir_ / "prog/Spiel/echt"));
}

// A path the record cannot pin down makes the plan unusable: the uninstaller then removes nothing.
TEST_F(Uninstaller, PathsThatAreNotAbsoluteAndPlainAreUnusable) {
  // Joining paths does not resolve "..", so p("prog/../etc/passwd") reaches planRemoval with the
  // dots still in it.
  for (const std::string& line : {std::string("relativ/datei"), p("prog/../etc/passwd"), p("prog/./x"),
                                  std::string("C:\\Programme\\x"), std::string("..")}) {
    SCOPED_TRACE(line);
    // The good entry is still listed in files beside the unusable one, so the plan does not block
    // itself: whoever uses it has to look at unusable before calling carryOut.
    RemovalPlan plan = installer::planRemoval(record({"[dateien]", p("prog/gut"), line}));
    ASSERT_EQ(plan.unusable.size(), 1u);
    EXPECT_EQ(plan.unusable[0].line, line);
    EXPECT_EQ(plan.files.size(), 1u);
  }
  // Registry keys: never a root, never one with keys below it.
  reg::writeString(reg::Root::CurrentUser, "Software\\A\\B", "v", "1");
  // The first line names a hive with no key behind it, the second a key that still has B below it.
  // Both are refused by carryOut and come back as leftovers, in record order.
  RemovalPlan keys = installer::planRemoval(record({"[registry]", "HKEY_CURRENT_USER\\\\", "HKEY_CURRENT_USER\\\\Software\\A"}));
  auto left = installer::carryOut(keys);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].reason, "ist ein Wurzelschl\xFCssel");
  EXPECT_NE(left[1].reason.find("Unterschl\xFCssel"), std::string::npos);
  EXPECT_EQ(reg::readString(reg::Root::CurrentUser, "Software\\A\\B", "v"), "1");
}

// The opening comment line marks a file as a record; the second line may differ, as "// x" shows.
// The last line comes back as "/a", without its CR. A file lacking the mark and a missing file
// both end in AppError.
TEST_F(Uninstaller, ReadsOnlyUninstallRecords) {
  file("uninstall.dat", "// Informationen zur Deinstallation\r\n// x\r\n\r\n[dateien]\r\n/a\r\n");
  EXPECT_EQ(installer::readRecord(p("uninstall.dat")).back(), "/a");
  file("andere.txt", "[dateien]\n/a\n");
  EXPECT_THROW(installer::readRecord(p("andere.txt")), platform::AppError);
  EXPECT_THROW(installer::readRecord(p("fehlt.dat")), platform::AppError);
}

}  // namespace
