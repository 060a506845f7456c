/*
 * Runs setup scripts through lmsp::runScript, with string streams in place of the terminal, and
 * checks the exit code, both outputs and the files left behind. The fixture writes the script into
 * a temporary folder, while ScopedHome gives back the environment afterwards. The install test has
 * to redirect the folders first, then build a package and run the script against it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "installer/host/package_writer.h"
#include "platform/registry/registry.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_home.h"
#include "tests/support/temp_folder.h"
#include "tools/lmsp/script/headless_run.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;
using testing_support::fileBytes;

// A dry install with --root: everything lands below the root folder.
class ScriptInstall : public ::testing::Test {
 protected:
  int run(const std::string& script, const lmsp::RunOptions& options, const std::string& input = "") {
    testing_support::putFile(dir_ / "setup.txt", script);
    std::istringstream in(input);
    return lmsp::runScript((dir_ / "setup.txt").string(), in, out, err, options);
  }

  // --root points HOME, the XDG folders and the hives elsewhere; they come back with this one.
  testing_support::ScopedHome home_;
  testing_support::TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  const fs::path dir_ = folder_.path();
  std::ostringstream out, err;
};

TEST_F(ScriptInstall, RootKeepsTheWholeInstallInsideIt) {
  const fs::path root = dir_ / "root";
  // Must come before the run, which takes its target folders from here. ASSERT ends the test on
  // failure, so that the script does not install outside the root.
  ASSERT_TRUE(lmsp::pointFoldersInto(root.string(), err)) << err.str();
  EXPECT_EQ(reg::hiveFile(reg::Root::CurrentUser).parent_path(), root / "registry/user");
  EXPECT_EQ(reg::hiveFile(reg::Root::LocalMachine).parent_path(), root / "registry/machine");

  // After C++ unescaping the script holds single backslashes, which its strings take literally:
  // "\Ratefix\" ends in a backslash, not in an escaped quote.
  const std::string script =
      "string ziel;\n"
      "void main() {\n"
      "  ziel = getProgramFilesDir() + \"\\Ratefix\\\";\n"
      "  installFile(\"xml.binfiles.file[1].bin\", ziel + \"ratefix\");\n"
      "  createLink(getStartmenuDir() + \"\\Lumo\\Ratefix.lnk\", ziel + \"ratefix\");\n"
      "  createLink(getDesktopDir() + \"\\Ratefix.lnk\", ziel + \"ratefix\");\n"
      "  writeRegistryString(\"HKEY_LOCAL_MACHINE\\Software\\Lumo\\Ratefix\\Pfad\", ziel);\n"
      "  shellExecute(ziel + \"ratefix\", \"-x\", ziel);\n"
      "  messageBox(\"Ordner: \" + showFolderDialog());\n"
      "  saveUninstallData(ziel + \"deinstall.dat\");\n"
      "}\n";
  const fs::path package = dir_ / "setup.lmsp";
  // The package's single file is file[1] in the script, so the index counts from 1.
  writePackageFile(package, setupPackage(script, {{"ratefix", "ELF"}}));

  // The input line answers showFolderDialog, whose result gains a closing backslash in the box
  // checked below.
  EXPECT_EQ(run(script, {true, package.string()}, "/srv/wahl\n"), 0) << err.str();
  const fs::path programs = root / "programs/Ratefix";
  const std::string ziel = (root / "programs").string() + "\\Ratefix\\";  // as the script builds it
  EXPECT_EQ(fileBytes(programs / "ratefix"), "ELF");
  EXPECT_TRUE(fs::exists(root / "share/applications/Lumo/Ratefix.desktop"));
  EXPECT_TRUE(fs::exists(root / "home/Desktop/Ratefix.desktop"));
  EXPECT_EQ(reg::readString(reg::Root::LocalMachine, "Software\\Lumo\\Ratefix", "Pfad"),
            ziel);
  // The desktop link was created last, yet it stands directly under the heading.
  std::string record = fileBytes(programs / "deinstall.dat");
  EXPECT_NE(record.find("[dateien]\r\n" + (root / "home/Desktop").string() + "\\Ratefix.desktop\r\n"),
            std::string::npos) << record;
  EXPECT_NE(out.str().find("[shellExecute]\n" + ziel + "ratefix -x (nicht gestartet)\n"),
            std::string::npos) << out.str();
  EXPECT_NE(out.str().find("[Messagebox]\nOrdner: /srv/wahl\\\n"), std::string::npos) << out.str();
}

// A window script run headless: every page "closes" at once and "cancel?" is declined for ever.
TEST_F(ScriptInstall, QuestionsAfterTheInputEndedStopTheRun) {
  // Each "n" keeps the loop going, and so would a "no" assumed at the end of the input. The run
  // must therefore fail at some point instead of asking for ever.
  const std::string script =
      "void main() { int n; n = 0; while (!askYesNo(\"Abbrechen?\")) { n++; } messageBox(inttostr(n)); }";
  EXPECT_EQ(run(script, {}, "n\nn\n"), 1);
  EXPECT_NE(err.str().find("Eingabe ist zu Ende"), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("[Messagebox]"), std::string::npos);
}

TEST_F(ScriptInstall, UnreadablePackageStopsBeforeMain) {
  testing_support::putFile(dir_ / "kaputt.lmsp", "kein Paket");
  // The script alone would succeed, so exit code 1 and the absent box come from the package.
  EXPECT_EQ(run("void main() { messageBox(\"x\"); }", {true, (dir_ / "kaputt.lmsp").string()}), 1);
  EXPECT_FALSE(err.str().empty());
  EXPECT_EQ(out.str().find("[Messagebox]"), std::string::npos);
}

}  // namespace
