/*
 * Runs the built-ins that act on the system, among them files, links, registry values and program
 * starts, inside a private home, and checks what they leave on disk and in the uninstall record.
 * Some tests call the installer functions directly with the fixture's package, record and file
 * batch. Others load a script and run its main; its calls go through dispatch to runBuiltin, with
 * a BuiltinHost over the same package and record, so the test can look at both afterwards. The
 * record puts new lines at the top of their section, which is why expected lists read newest
 * first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "installer/host/builtin_table.h"
#include "installer/host/package_writer.h"
#include "installer/host/pure_builtins.h"
#include "installer/host/system_builtins.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/qt/shell.h"
#include "platform/registry/registry.h"
#include "tests/installer/script/script_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_home.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;
using installer::BuiltinHost;
using script::TCInterpreterEx;
using script::TScriptVar;
using testing_support::fileBytes;
using testing_support::putFile;

// Every test gets its own home, XDG folders and registry hives below a temporary folder.
class SystemBuiltins : public ::testing::Test {
 protected:
  // The temporary folder written as an install script writes paths: with backslashes.
  std::string win(const std::string& relative = "") const {
    // Backslashes in `relative` pass through as they are and forward slashes are turned, so
    // win("a/b") and win("a\\b") give the same text.
    std::string s = (dir_ / relative).string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }
  // The package is built in memory and needs no file on disk. Paths into it count from 1: the
  // first entry of `files` is xml.binfiles.file[1].
  void loadPackage(std::vector<PackagedFile> files, const std::string& script = "void main() { }") {
    package.LoadFromBytes(packageBytes(setupPackage(script, std::move(files))), "test.lmsp");
  }
  // Runs the script's main with the installer's built-ins (no windows); the texts of its boxes.
  std::vector<std::string> boxTexts(const std::string& script);
  // The lines below the header [name] up to the next header, in stored order and without the
  // header itself. A section that is not there gives an empty list, just like one without lines.
  std::vector<std::string> section(const std::string& name) const {
    std::vector<std::string> lines;
    bool inside = false;
    for (const auto& l : uninstall.Lines()) {
      if (!l.empty() && l[0] == '[') {
        if (inside) break;
        inside = l == "[" + name + "]";
      } else if (inside) {
        lines.push_back(l);
      }
    }
    return lines;
  }

  // Declared first because members are initialised in this order: dir_ is taken from home_, and
  // the private home has to be in place before the package and the record are made.
  testing_support::ScopedHome home_;
  const fs::path dir_ = home_.root();
  TXML package;
  UninstallRecord uninstall;
  platform::FileBatch files;
  platform::MessageRecorder boxes;
};

using Lines = std::vector<std::string>;

// The host's dispatch as the installer does it, minus the windows; an unknown name fails.
script::TOnExecuteCustomFunction dispatch(BuiltinHost& host) {
  // The host is captured by reference, so it has to live as long as the interpreter may still call
  // this function.
  return [&host](TCInterpreterEx& in, const std::string& name, TScriptVar* args) -> std::unique_ptr<TScriptVar> {
    const installer::BuiltinDef* def = installer::findBuiltin(name);
    // EXPECT records the failure and goes on, so the next line still has to deal with a null def.
    EXPECT_TRUE(def && def->kind != installer::BuiltinKind::Window) << name;
    return def ? installer::runBuiltin(*def, in, args, host) : nullptr;
  };
}

// Runs one built-in outside a script. The arguments are null, so it suits just those that take
// none, and the name has to be in the table because the result of findBuiltin is dereferenced
// directly.
std::unique_ptr<TScriptVar> call(const char* name, BuiltinHost& host) {
  TCInterpreterEx in;
  return installer::runBuiltin(*installer::findBuiltin(name), in, nullptr, host);
}

void loadWithBuiltins(script_test::ScriptFixture& f, const std::string& script) {
  ASSERT_TRUE(f.load(script, [](TCInterpreterEx& in) { installer::registerBuiltins(in); })) << script;
}

std::vector<std::string> SystemBuiltins::boxTexts(const std::string& script) {
  script_test::ScriptFixture f;
  loadWithBuiltins(f, script);
  // The host works on the fixture's own package and record, so their state after the run stays
  // visible to the test. The box texts come from the script fixture's recorder instead and are
  // copied out before that goes.
  BuiltinHost host(package, uninstall);
  f.interp.OnExecuteCustomFunction = dispatch(host);
  f.runMain();
  std::vector<std::string> texts;
  for (const auto& b : f.boxes.shown) texts.push_back(b.text);
  return texts;
}

TEST_F(SystemBuiltins, InstallFileCreatesMissingFoldersOutermostFirst) {
  // The length is given because the content holds a zero byte, at which a plain literal would end
  // after "MZ".
  loadPackage({{"ratefix", std::string("MZ\0\x01\xFF", 5)}, {"readme", "Hallo"}});
  installer::installFile(package, "xml.binfiles.file[1].bin", win("prog\\Lumo\\Ratefix\\ratefix"), uninstall, files);
  EXPECT_EQ(fileBytes(dir_ / "prog/Lumo/Ratefix/ratefix"), std::string("MZ\0\x01\xFF", 5));
  // Three folders were missing and three are recorded, deepest first, which is also the order in
  // which they can be removed. dir_ existed before and does not appear.
  EXPECT_EQ(section("ordner"), (Lines{win("prog\\Lumo\\Ratefix\\"), win("prog\\Lumo\\"), win("prog\\")}));
  EXPECT_EQ(section("dateien"), (Lines{win("prog\\Lumo\\Ratefix\\ratefix")}));

  // a second file into the existing folder, then the first one again (replaced, recorded twice)
  installer::installFile(package, "xml.binfiles.file[2].bin", win("prog/Lumo/Ratefix/liesmich.txt"), uninstall, files);
  installer::installFile(package, "xml.binfiles.file[2].bin", win("prog\\Lumo\\Ratefix\\ratefix"), uninstall, files);
  EXPECT_EQ(fileBytes(dir_ / "prog/Lumo/Ratefix/ratefix"), "Hallo");
  // Plain text gets no execute right.
  EXPECT_EQ(fs::status(dir_ / "prog/Lumo/Ratefix/liesmich.txt").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  // Still three: a folder that is found in place adds no line.
  EXPECT_EQ(section("ordner").size(), 3u);
  EXPECT_EQ(section("dateien"), (Lines{win("prog\\Lumo\\Ratefix\\ratefix"), win("prog/Lumo/Ratefix/liesmich.txt"),
                                       win("prog\\Lumo\\Ratefix\\ratefix")}));
}

TEST_F(SystemBuiltins, InstalledProgramsAreExecutable) {
  // An ELF header and a #! line mark a program; the letters ELF without the leading 7F byte do
  // not. The literal is split after \x7F because the E would otherwise count as another hex digit.
  loadPackage({{"elf", std::string("\x7F" "ELF\x02\x01", 6)}, {"sh", "#!/bin/sh\n"}, {"txt", "ELF"}});
  const std::pair<int, bool> cases[] = {{1, true}, {2, true}, {3, false}};
  for (const auto& [index, executable] : cases) {
    const std::string target = win("p" + std::to_string(index));
    installer::installFile(package, "xml.binfiles.file[" + std::to_string(index) + "].bin", target, uninstall, files);
    // The target is written with backslashes, so it needs nativePath before the file system can be
    // asked about it.
    auto mode = fs::status(platform::nativePath(target)).permissions();
    EXPECT_EQ((mode & fs::perms::owner_exec) != fs::perms::none, executable) << index;
  }
}

TEST_F(SystemBuiltins, InstallFileFailuresWriteAndRecordNothingWrong) {
  loadPackage({{"a", "x"}});
  const auto before = uninstall.Lines();
  // Gives the text of the AppError that `f` throws, or an empty string if it throws nothing, so a
  // call that wrongly succeeds fails the comparison that follows. Other exceptions pass through
  // and fail the test.
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const platform::AppError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // a path that leads nowhere in the package
  EXPECT_NE(message([&] { installer::installFile(package, "xml.binfiles.file[7].bin", win("new\\f"), uninstall, files); })
                .find("xml.binfiles.file[7].bin"),
            std::string::npos);
  // The package path is looked up before the target folder is made, so a wrong path leaves no
  // empty folder behind.
  EXPECT_FALSE(fs::exists(dir_ / "new"));
  // a drive letter fails before any folder is made
  EXPECT_NE(message([&] { installer::installFile(package, "xml.binfiles.file[1].bin", "C:\\Programme\\x", uninstall, files); })
                .find("Laufwerksangabe"),
            std::string::npos);
  EXPECT_EQ(uninstall.Lines(), before);

  // a folder that cannot be made (a file is in its place) is recorded all the same, and named as
  // the cause; the file is not recorded
  putFile(dir_ / "blocker", "file");
  EXPECT_EQ(message([&] { installer::installFile(package, "xml.binfiles.file[1].bin", win("blocker\\sub\\f"), uninstall, files); }),
            "Der Ordner \"" + win("blocker\\") + "\" kann nicht erstellt werden: an seiner Stelle liegt eine Datei.");
  // Both levels are in the record although neither could be made, since the folder lines are
  // written before the attempt.
  EXPECT_EQ(section("ordner"), (Lines{win("blocker\\sub\\"), win("blocker\\")}));
  EXPECT_TRUE(section("dateien").empty());
}

// A file that is there already is replaced whole (through a new file renamed over it) and keeps
// its rights; nothing else is left in the folder.
TEST_F(SystemBuiltins, InstallFileReplacesAnExistingFileWhole) {
  loadPackage({{"neu", "neuer Inhalt"}});
  fs::create_directories(dir_ / "ziel");
  putFile(dir_ / "ziel/datei", "alter Inhalt, l\xE4nger als der neue");
  // These rights differ from the usual ones of a new file by leaving out reading for others, so
  // the later check can tell kept rights from default ones.
  fs::permissions(dir_ / "ziel/datei", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The hard link is a second name for the same file. Writing into the old file in place would
  // change "kopie" too; a rename over "datei" leaves it with the old content.
  fs::create_hard_link(dir_ / "ziel/datei", dir_ / "kopie");
  installer::installFile(package, "xml.binfiles.file[1].bin", win("ziel\\datei"), uninstall, files);
  files.flush();
  EXPECT_EQ(fileBytes(dir_ / "ziel/datei"), "neuer Inhalt");
  EXPECT_EQ(fs::status(dir_ / "ziel/datei").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fileBytes(dir_ / "kopie"), "alter Inhalt, l\xE4nger als der neue");  // a file of its own now
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "ziel"), fs::directory_iterator()), 1);
}

// The package file is read while installing: one cut short meanwhile fails that file cleanly.
TEST_F(SystemBuiltins, PackageCutShortWhileInstallingLeavesNoPartialFile) {
  // Written to disk and loaded from there, because a package loaded from bytes has no file that
  // could be cut.
  writePackageFile(dir_ / "setup.lmsp", setupPackage("void main() { }", {{"gross", std::string(200000, 'x')}, {"klein", "k"}}));
  package.LoadFromFile(platform::systemPath(dir_ / "setup.lmsp"));
  // "klein" is stored behind "gross", so it is installed while the file is still whole.
  installer::installFile(package, "xml.binfiles.file[2].bin", win("ziel\\klein"), uninstall, files);
  // The cut at 100000 falls inside the 200000 bytes of "gross": loading has already succeeded, and
  // the missing part is noticed when the content is read.
  fs::resize_file(dir_ / "setup.lmsp", 100000);
  try {
    installer::installFile(package, "xml.binfiles.file[1].bin", win("ziel\\gross"), uninstall, files);
    ADD_FAILURE() << "no error";
  } catch (const platform::AppError& e) {
    EXPECT_NE(std::string(e.what()).find("gek\xFCrzt"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(dir_ / "ziel/gross"));
  EXPECT_EQ(fileBytes(dir_ / "ziel/klein"), "k");
  // The failed file has no line here, while the one installed before it keeps its own.
  EXPECT_EQ(section("dateien"), (Lines{win("ziel\\klein")}));
}

TEST_F(SystemBuiltins, ExtractFileDrive) {
  // A drive keeps its letter case, and a network path gives server and share without a separator
  // at the end: \\server\share\dir\f becomes \\server\share. One leading separator is an ordinary
  // path and gives nothing. The separators come back as they were written.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Programme\\x", "C:"},
      {"c:", "c:"},
      {"\\\\server\\share\\dir\\f", "\\\\server\\share"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"\\\\server\\", "\\\\server"},
      {"\\\\server", "\\\\server"},
      {"//server/share/x", "//server/share"},
      {"/home/user", ""},
      {"\\dir", ""},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(installer::extractFileDrive(in), out) << in;
}

TEST_F(SystemBuiltins, WriteRegistryStringRootsAndRecordLines) {
  struct Case {
    const char* path;
    reg::Root root;
    const char* key;
    const char* value;
    const char* recorded;
  };
  // The first part of a path picks the root, the last is the value name and what lies between is
  // the key; the record joins root and key with two backslashes. Only the exact spelling
  // HKEY_LOCAL_MACHINE selects that root, and the other first parts here end in CurrentUser. So
  // Software\Lumo\V loses "Software" and writes V under the key Lumo.
  const Case cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software\\A\\B\\V", reg::Root::LocalMachine, "Software\\A\\B", "V",
       "HKEY_LOCAL_MACHINE\\\\Software\\A\\B"},
      {"HKEY_CURRENT_USER\\Software\\Lumo\\Pfad", reg::Root::CurrentUser, "Software\\Lumo", "Pfad",
       "HKEY_CURRENT_USER\\\\Software\\Lumo"},
      {"HKEY_CURRENT_USER\\Wurzel", reg::Root::CurrentUser, "", "Wurzel", "HKEY_CURRENT_USER\\\\"},
      {"hkey_local_machine\\Software\\X\\V", reg::Root::CurrentUser, "Software\\X", "V",
       "hkey_local_machine\\\\Software\\X"},
      {"HKEY_CLASSES_ROOT\\.lms\\V", reg::Root::CurrentUser, ".lms", "V", "HKEY_CLASSES_ROOT\\\\.lms"},
      {"Software\\Lumo\\V", reg::Root::CurrentUser, "Lumo", "V", "Software\\\\Lumo"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new text for each case, so a value left by an earlier one cannot pass for this one.
    const std::string text = "wert" + std::to_string(++n);
    EXPECT_TRUE(installer::writeRegistryString(c.path, text, uninstall)) << c.path;
    EXPECT_EQ(reg::readString(c.root, c.key, c.value), text) << c.path;
    // The newest line stands first, so front() is the one this case wrote.
    EXPECT_EQ(section("registry").front(), c.recorded) << c.path;
  }
  // The lower-case spelling used Software\X, and that key must not have reached the machine hive.
  EXPECT_FALSE(reg::keyExists(reg::Root::LocalMachine, "Software\\X"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SystemBuiltins, WriteRegistryStringThatFailsWarnsAndRecordsNothing) {
  putFile(dir_ / "blocker", "file");
  // The hive's folder would lie below a regular file, so no folder can be made there.
  testing_support::ScopedEnv machine("LMS_HKLM_DIR", (dir_ / "blocker" / "hklm").string());  // unwritable even for root
  // The failure is reported by the return value and a box, not by an exception.
  EXPECT_FALSE(installer::writeRegistryString("HKEY_LOCAL_MACHINE\\Software\\A\\V", "x", uninstall));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Setup konnte keine Daten in die Windows-Registrierdatenbank schreiben.\r"
            "Wahrscheinlich haben Sie nicht die n\xF6tigen Rechte.\r"
            "Melden Sie sich als Administrator an, oder fragen Sie Ihren Systemadministrator");
  EXPECT_EQ(boxes.shown[0].caption, "Unkritischer Fehler");
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_TRUE(section("registry").empty());
}

TEST_F(SystemBuiltins, ProgramFilesDir) {
  const char* key = "Software\\Microsoft\\Windows\\CurrentVersion";
  // Without a registry value the default folder is used.
  EXPECT_EQ(installer::programFilesDir(), reg::defaultProgramFilesDir());
  reg::writeString(reg::Root::LocalMachine, key, "ProgramFilesDir", "/srv/programme/");
  // The separator at the end of the stored folder is dropped.
  EXPECT_EQ(installer::programFilesDir(), "/srv/programme");
  EXPECT_TRUE(boxes.shown.empty());

  reg::writeDword(reg::Root::LocalMachine, key, "ProgramFilesDir", 7);  // unreadable as a folder
  // A value of the wrong type gives an empty string and a box, not the default folder that a
  // missing value gives.
  EXPECT_EQ(installer::programFilesDir(), "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Konnte Programm-Ordner nicht finden!");
  EXPECT_EQ(boxes.shown[0].caption, "Fehler");
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
}

TEST_F(SystemBuiltins, SpecialFoldersFollowXdg) {
  EXPECT_EQ(installer::startMenuDir(), (dir_ / "share/applications").string());
  EXPECT_EQ(installer::desktopDir(), (dir_ / "home/Desktop").string());
  // The setting is read on each call: the same function gave home/Desktop two lines earlier, and
  // $HOME stands for the private home.
  putFile(dir_ / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  fs::create_directories(dir_ / "home/Schreibtisch");
  EXPECT_EQ(installer::desktopDir(), (dir_ / "home/Schreibtisch").string());
}

TEST_F(SystemBuiltins, StartMenuItemsAreTheSubfoldersAtMostHundred) {
  EXPECT_TRUE(installer::startMenuItems().empty());  // no applications folder yet
  const fs::path apps = dir_ / "share/applications";
  for (const char* d : {"Spiele", "Zubeh\xC3\xB6r", "Lumo"}) fs::create_directories(apps / d);
  putFile(apps / "ratefix.desktop", "");
  // The names come back sorted and in Windows-1252, so the two UTF-8 bytes C3 B6 are the single
  // byte F6 here; ratefix.desktop is a file and is left out.
  EXPECT_EQ(installer::startMenuItems(), (Lines{"Lumo", "Spiele", "Zubeh\xF6r"}));
  // 105 new folders and the three from above make 108, so the limit of 100 takes effect.
  for (int i = 0; i < 105; ++i) fs::create_directories(apps / ("d" + std::to_string(1000 + i)));
  EXPECT_EQ(installer::startMenuItems().size(), 100u);
}

TEST_F(SystemBuiltins, CreateLinkWritesDesktopEntry) {
  // Made beforehand so that the folder Lumo is the one folder the link has to create and record.
  fs::create_directories(dir_ / "share/applications");
  fs::create_directories(dir_ / "opt/Ratefix");
  putFile(dir_ / "opt/Ratefix/ratefix", "#!/bin/sh\n");
  // The execute right decides the Exec line: with it the program is started directly, without it
  // the file goes to xdg-open.
  fs::permissions(dir_ / "opt/Ratefix/ratefix", fs::perms::owner_all);
  putFile(dir_ / "opt/Ratefix/liesmich 100%.txt", "text");

  std::string written = installer::createLink(win("share\\applications\\Lumo\\Ratefix.lnk"),
                                              win("opt\\Ratefix\\ratefix"), uninstall, files);
  // The ending .lnk is replaced by .desktop, and the returned path keeps the backslashes of the
  // request. The same path is recorded, so that the file which really exists can be removed.
  EXPECT_EQ(written, win("share\\applications\\Lumo\\Ratefix.desktop"));
  const fs::path entry = dir_ / "share/applications/Lumo/Ratefix.desktop";
  EXPECT_EQ(fileBytes(entry), "[Desktop Entry]\nType=Application\nName=Ratefix\nExec=\"" +
                                  (dir_ / "opt/Ratefix/ratefix").string() +
                                  "\"\nIcon=application-x-executable\nComment=Link by Lumo\n");
  EXPECT_NE(fs::status(entry).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(section("ordner"), (Lines{win("share\\applications\\Lumo\\")}));
  EXPECT_EQ(section("dateien"), (Lines{written}));

  // a document is opened through the desktop; the path is quoted for the Exec line
  installer::createLink(win("home\\Desktop\\Lies mich.LNK"), win("opt\\Ratefix\\liesmich 100%.txt"), uninstall, files);
  // The ending is recognised in capitals too. A percent sign starts a field code in an Exec line,
  // so "100%" is written as "100%%".
  EXPECT_EQ(fileBytes(dir_ / "home/Desktop/Lies mich.desktop"),
            "[Desktop Entry]\nType=Application\nName=Lies mich\nExec=xdg-open \"" +
                (dir_ / "opt/Ratefix/liesmich 100%%.txt").string() + "\"\nIcon=text-x-generic\nComment=Link by Lumo\n");

  // characters the Exec line would interpret are escaped (and the backslash escape doubled)
  installer::createLink(win("home\\Desktop\\x"), "/opt/a\"b$c", uninstall, files);
  // On disk the quote and the dollar sign each have two backslashes before them: one pair of
  // escapes is undone for strings in general, the other for quoting in Exec. A target that does
  // not exist is treated as a program, and a link name without an ending gets .desktop.
  EXPECT_EQ(fileBytes(dir_ / "home/Desktop/x.desktop"),
            "[Desktop Entry]\nType=Application\nName=x\nExec=\"/opt/a\\\\\"b\\\\$c\"\nIcon=application-x-executable\n"
            "Comment=Link by Lumo\n");
}

// A link takes icon and menu categories from the program it starts, when the program brings its
// icon and its own desktop entry beside it; the entries pass the desktop's own check.
TEST_F(SystemBuiltins, LinksCarryTheProgramsIconAndCategories) {
  const fs::path game = dir_ / "opt/Ratefix";
  fs::create_directories(game);
  putFile(game / "ratefix", "#!/bin/sh\n");
  fs::permissions(game / "ratefix", fs::perms::owner_all);
  putFile(game / "ratefix.png", "\x89PNG");
  // The second group has a Name and Categories of its own; "Bad" must not show up in the link, so
  // reading has to stop at the end of the first group.
  putFile(game / "ratefix.desktop", "[Desktop Entry]\nType=Application\nName=Ratefix\n"
                                    "GenericName=Quiz-Brettspiel\nGenericName[en]=Quiz board game\n"
                                    "Keywords=Quiz;Brettspiel;\nExec=ratefix\nIcon=ratefix\n"
                                    "Categories=Game;BoardGame;\n[Desktop Action Neu]\nName=Neu\nCategories=Bad;\n");
  installer::createLink(win("share\\applications\\Ratefix\\Ratefix.lnk"), win("opt\\Ratefix\\ratefix"), uninstall, files);
  const fs::path entry = dir_ / "share/applications/Ratefix/Ratefix.desktop";
  // Name and Exec belong to the link itself, and Icon becomes the full path of the picture beside
  // the program. The menu keys are taken over as they stand, translated ones included.
  EXPECT_EQ(fileBytes(entry), "[Desktop Entry]\nType=Application\nName=Ratefix\nExec=\"" + (game / "ratefix").string() +
                                  "\"\nIcon=" + (game / "ratefix.png").string() +
                                  "\nGenericName=Quiz-Brettspiel\nGenericName[en]=Quiz board game\nKeywords=Quiz;Brettspiel;\n"
                                  "Categories=Game;BoardGame;\nComment=Link by Lumo\n");

  // without its icon file the entry's own icon name; a document's icon by its kind
  fs::remove(game / "ratefix.png");
  installer::createLink(win("home\\Desktop\\Ratefix.lnk"), win("opt\\Ratefix\\ratefix"), uninstall, files);
  EXPECT_NE(fileBytes(dir_ / "home/Desktop/Ratefix.desktop").find("\nIcon=ratefix\n"), std::string::npos);

  // The external check is skipped where the tool is not installed; the comparisons above have run
  // by then.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) GTEST_SKIP() << "desktop-file-validate missing";
  for (const fs::path& e : {entry, dir_ / "home/Desktop/Ratefix.desktop"})
    EXPECT_EQ(std::system(("desktop-file-validate '" + e.string() + "'").c_str()), 0) << e;
}

TEST_F(SystemBuiltins, CreateLinkFailures) {
  // A drive letter has no place on this system and throws, whether it stands in the link's path
  // or, as in the next call, in its target.
  EXPECT_THROW(installer::createLink("C:\\Startmen\xFC\\x.lnk", "/bin/true", uninstall, files), platform::AppError);
  EXPECT_THROW(installer::createLink(win("x.lnk"), "D:\\spiel.exe", uninstall, files), platform::AppError);
  EXPECT_TRUE(section("dateien").empty());
  // cannot be saved: no exception, no file recorded
  putFile(dir_ / "blocker", "file");
  // An empty path is the sign of a link that could not be saved.
  EXPECT_EQ(installer::createLink(win("blocker\\x.lnk"), "/bin/true", uninstall, files), "");
  EXPECT_TRUE(section("dateien").empty());
  EXPECT_TRUE(boxes.shown.empty());
}

// The built-ins as a script calls them: parameter names, result types, the record as saved.
TEST_F(SystemBuiltins, ScriptInstallsAndSavesTheRecord) {
  // Backslashes stand for themselves in these script strings, so base + "\neu" names a folder
  // "neu" and holds no line break.
  const std::string base = win("Ziel");
  const std::string script =
      "void main() {\n"
      "  installFile(\"xml.binfiles.file[1].bin\", \"" + base + "\\neu\\a.bin\");\n"
      "  installFile(\"xml.binfiles.file[2].bin\", \"" + base + "\\neu\\b.bin\");\n"
      "  messageBox(inttostr(getFileSizeFromXML(\"xml.binfiles.file[1].bin\")));\n"
      "  messageBox(inttostr(getFileSizeFromXML(\"xml.binfiles.file[9].bin\")));\n"
      "  messageBox(getStringFromXML(\"xml.binfiles.file[2].id\") + \"|\" + getStringFromXML(\"xml.nichts.da\"));\n"
      "  messageBox(inttostr(getTokenNumber(\"xml.binfiles.file\")));\n"
      "  messageBox(getStringFromXML(\"xml.program.text\"));\n"
      "  if (directoryExists(\"" + base + "\\neu\") && !directoryExists(\"C:\\Windows\")) { messageBox(\"da\"); }\n"
      "  messageBox(extractFileDrive(\"C:\\x\"));\n"
      "  writeRegistryString(\"HKEY_CURRENT_USER\\Software\\Lumo\\Ratefix\\Ordner\", \"" + base + "\");\n"
      "  addToUninstallData(\"ordner\", \"von Hand\");\n"
      "  addToUninstallData(\"eigene\", \"zeile\");\n"
      "  saveUninstallData(\"" + base + "\\deinstall.dat\");\n"
      "}\n" + std::string(300, ' ');  // the script's own node is longer than a script string
  // The same text is stored in the package and run as the program, so getStringFromXML can be
  // checked against it.
  loadPackage({{"a", "12345"}, {"b", ""}}, script);
  // In order: the size of "12345", 0 for a missing node, the id "b" with an empty string for a
  // missing node, two file nodes, the script cut to the 255 characters a script string holds, the
  // folder test, and the drive.
  EXPECT_EQ(boxTexts(script), (Lines{"5", "0", "b|", "2", script.substr(0, 255), "da", "C:"}));
  EXPECT_EQ(reg::readString(reg::Root::CurrentUser, "Software\\Lumo\\Ratefix", "Ordner"), base);
  // New lines go to the top of their section, so "von Hand", added last, stands above the folders
  // made earlier, and b.bin above a.bin. A section the record does not know yet is added at the
  // end.
  EXPECT_EQ(fileBytes(dir_ / "Ziel/deinstall.dat"),
            "// Informationen zur Deinstallation\r\n// Automatisch erzeugt von Lumo-Setup 2.0\r\n\r\n"
            "[ordner]\r\nvon Hand\r\n" + base + "\\neu\\\r\n" + base + "\\\r\n"
            "[dateien]\r\n" + base + "\\neu\\b.bin\r\n" + base + "\\neu\\a.bin\r\n"
            "[registry]\r\nHKEY_CURRENT_USER\\\\Software\\Lumo\\Ratefix\r\n"
            "[eigene]\r\nzeile\r\n");
}

TEST_F(SystemBuiltins, ScriptErrorsOfInstallFileAndSaveEndTheRun) {
  loadPackage({{"a", "x"}});
  const std::pair<std::string, const char*> cases[] = {
      {"installFile(\"xml.binfiles.file[2].bin\", \"" + win("f") + "\");", "xml.binfiles.file[2].bin"},
      {"installFile(\"xml.binfiles.file[1].bin\", \"C:\\f\");", "Laufwerksangabe"},
      {"saveUninstallData(\"" + win("fehlt\\u.dat") + "\");", "kann nicht erstellt werden"},
  };
  // An error ends the run, so each case gets a fresh interpreter; package and record are shared,
  // so what a failed call wrongly recorded would still be there at the end.
  for (const auto& [call, inMessage] : cases) {
    script_test::ScriptFixture f;
    BuiltinHost host(package, uninstall);
    f.interp.OnExecuteCustomFunction = dispatch(host);
    loadWithBuiltins(f, "void main() { " + call + " }");
    std::string error;
    try {
      f.runMain();
    } catch (const platform::AppError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(inMessage), std::string::npos) << call << "\n" << error;
  }
  // Two comment lines and an empty one are what a record without entries holds.
  EXPECT_EQ(uninstall.Lines().size(), 3u);
  EXPECT_FALSE(fs::exists(dir_ / "f"));
}

TEST_F(SystemBuiltins, StartMenuItemsAsScriptArray) {
  fs::create_directories(dir_ / "share/applications/Spiele");
  fs::create_directories(dir_ / "share/applications/Lumo");
  BuiltinHost host(package, uninstall);
  std::unique_ptr<TScriptVar> result = call("getStartmenuItems", host);
  ASSERT_TRUE(result && result->IsArray);
  EXPECT_EQ(result->VarType, script::kTypeString);
  EXPECT_EQ(result->Size, 2);
  // Script arrays count from 1; a plain value, as in the folder dialog test, is read at index 0.
  EXPECT_EQ(result->StringAt(1), "Lumo");
  EXPECT_EQ(result->StringAt(2), "Spiele");
}

TEST_F(SystemBuiltins, ShowFolderDialogEndsInSeparator) {
  BuiltinHost host(package, uninstall);
  EXPECT_EQ(call("showFolderDialog", host)->StringAt(0), "");  // without a chooser: as cancelled
  // A backslash is added where the chosen folder has no separator at its end, and a slash counts
  // as one. An empty choice stays empty, so a script can still tell that the user cancelled.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/Lumo", "/opt/Lumo\\"}, {"/opt/Lumo/", "/opt/Lumo/"}, {"", ""}};
  for (const auto& [chosen, seen] : cases) {
    // The capture makes its own string, so the callback does not depend on the loop's variables.
    host.chooseFolder = [chosen = std::string(chosen)] { return chosen; };
    EXPECT_EQ(call("showFolderDialog", host)->StringAt(0), seen);
  }
}

TEST_F(SystemBuiltins, ShellExecuteStartsWithoutShell) {
  fs::create_directories(dir_ / "bin");
  putFile(dir_ / "bin/spiel", "#!/bin/sh\n");
  fs::permissions(dir_ / "bin/spiel", fs::perms::owner_all);
  putFile(dir_ / "bin/liesmich.txt", "text");
  struct Start {
    QString program;
    QStringList arguments;
    QString folder;
  };
  std::vector<Start> starts;
  // Stands in for the real start: it notes program, arguments and folder and reports success, so
  // nothing is launched.
  auto previous = platform::setProcessStarter([&](const QString& p, const QStringList& a, const QString& f) {
    starts.push_back({p, a, f});
    return true;
  });
  script_test::ScriptFixture f;
  BuiltinHost host(package, uninstall);
  f.interp.OnExecuteCustomFunction = dispatch(host);
  // chr(34) supplies the quotes that a script string cannot hold directly. The parameter text is
  // -a "b c"; rm, which becomes the arguments -a, b c; and rm: quotes group words, and the
  // semicolon is ordinary text because no shell reads it.
  loadWithBuiltins(f, "void main() { shellExecute(\"spiel\", \"-a \" + chr(34) + \"b c\" + chr(34) + \"; rm\", \"" + win("bin") +
                         "\"); shellExecute(\"" + win("bin\\liesmich.txt") + "\", \"\", \"\"); "
                         "shellExecute(\"" + win("bin\\fehlt") + "\", \"\", \"\"); }");
  f.runMain();
  // Put back before the first ASSERT, which could leave the test early; the replacement refers to
  // the local `starts` and must not outlive it.
  platform::setProcessStarter(previous);
  // Three calls but two starts: the missing file is passed over, and without a box.
  ASSERT_EQ(starts.size(), 2u);
  // The bare name "spiel" was found in the folder given as the third argument.
  EXPECT_EQ(starts[0].program.toStdString(), (dir_ / "bin/spiel").string());
  EXPECT_EQ(starts[0].arguments, (QStringList{"-a", "b c;", "rm"}));
  EXPECT_EQ(starts[0].folder.toStdString(), (dir_ / "bin").string());
  // A file without the execute right is handed to the desktop as a document.
  EXPECT_EQ(starts[1].program, "xdg-open");
  EXPECT_EQ(starts[1].arguments, QStringList{QString::fromStdString((dir_ / "bin/liesmich.txt").string())});
  EXPECT_TRUE(f.boxes.shown.empty());
}

}  // namespace

// Undoing this run's install: files, links and the folders made for them go, the record is
// left with nothing; the home and free space are asked as a setup asks them.
TEST_F(SystemBuiltins, UndoInstallationAndWhatASetupAsksOfTheSystem) {
  loadPackage({{"a", "eins"}, {"b", "zwei"}});
  // This folder and the file in it are there before the setup runs, so they are not recorded and
  // have to survive the undo.
  fs::create_directories(dir_ / "ziel");
  putFile(dir_ / "ziel/vorher.txt", "war schon da");
  // Two new levels below an existing folder; the undo has to remove "tief" before "neu" can go.
  const std::string ziel = win("ziel\\neu\\tief\\");
  const std::string script =
      "void main() {\n"
      "  installFile(\"xml.binfiles.file[1].bin\", \"" + ziel + "a\");\n"
      "  installFile(\"xml.binfiles.file[2].bin\", \"" + ziel + "b\");\n"
      "  createLink(\"" + win("share\\applications\\Neu\\A.lnk") + "\", \"" + ziel + "a\");\n"
      "  if (undoInstallation()) { messageBox(\"weg\"); }\n"
      "  messageBox(getHomeDir());\n"
      "  if (getFreeDiskSpace(\"" + win("ziel\\gibt\\es\\nicht") + "\") > 0) { messageBox(\"Platz\"); }\n"
      "  messageBox(inttostr(getFreeDiskSpace(\"C:\\Programme\")));\n"
      "}\n";
  // Free space is found even for a path that does not exist yet, as a setup asks before it creates
  // its folder. A drive letter gives -1, which a script can tell from a full disk.
  EXPECT_EQ(boxTexts(script), (Lines{"weg", (dir_ / "home").string(), "Platz", "-1"}));
  EXPECT_FALSE(fs::exists(dir_ / "ziel/neu"));
  EXPECT_FALSE(fs::exists(dir_ / "share/applications/Neu"));
  EXPECT_TRUE(fs::exists(dir_ / "ziel/vorher.txt"));
  // Back to the three opening lines, so a second undo would find no entries.
  EXPECT_EQ(uninstall.Lines().size(), 3u);
}
