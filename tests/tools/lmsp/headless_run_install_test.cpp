#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "installer/host/package_writer.h"
#include "platform/registry/registry.h"
#include "tools/lmsp/script/headless_run.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;

std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A dry install with --root: everything lands below the root folder.
class ScriptInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lmsp_install_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "LMS_HKCU_DIR", "LMS_HKLM_DIR"}) {
      const char* old = std::getenv(v);
      saved_[v] = old ? std::optional<std::string>(old) : std::nullopt;
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    fs::remove_all(dir_);
  }
  int run(const std::string& script, const lmsp::RunOptions& options, const std::string& input = "") {
    std::ofstream(dir_ / "setup.txt", std::ios::binary) << script;
    std::istringstream in(input);
    return lmsp::runScript((dir_ / "setup.txt").string(), in, out, err, options);
  }

  fs::path dir_;
  std::map<std::string, std::optional<std::string>> saved_;
  std::ostringstream out, err;
};

TEST_F(ScriptInstall, RootKeepsTheWholeInstallInsideIt) {
  const fs::path root = dir_ / "root";
  ASSERT_TRUE(lmsp::pointFoldersInto(root.string(), err)) << err.str();
  EXPECT_EQ(reg::hiveFile(reg::Root::CurrentUser).parent_path(), root / "registry/user");
  EXPECT_EQ(reg::hiveFile(reg::Root::LocalMachine).parent_path(), root / "registry/machine");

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
  writePackageFile(package, setupPackage(script, {{"ratefix", "ELF"}}));

  EXPECT_EQ(run(script, {true, package.string()}, "/srv/wahl\n"), 0) << err.str();
  const fs::path programs = root / "programs/Ratefix";
  const std::string ziel = (root / "programs").string() + "\\Ratefix\\";  // as the script builds it
  EXPECT_EQ(readAll(programs / "ratefix"), "ELF");
  EXPECT_TRUE(fs::exists(root / "share/applications/Lumo/Ratefix.desktop"));
  EXPECT_TRUE(fs::exists(root / "home/Desktop/Ratefix.desktop"));
  EXPECT_EQ(reg::readString(reg::Root::LocalMachine, "Software\\Lumo\\Ratefix", "Pfad"),
            ziel);
  std::string record = readAll(programs / "deinstall.dat");
  EXPECT_NE(record.find("[dateien]\r\n" + (root / "home/Desktop").string() + "\\Ratefix.desktop\r\n"),
            std::string::npos) << record;
  EXPECT_NE(out.str().find("[shellExecute]\n" + ziel + "ratefix -x (nicht gestartet)\n"),
            std::string::npos) << out.str();
  EXPECT_NE(out.str().find("[Messagebox]\nOrdner: /srv/wahl\\\n"), std::string::npos) << out.str();
}

// A window script run headless: every page "closes" at once and "cancel?" is declined for ever.
TEST_F(ScriptInstall, QuestionsAfterTheInputEndedStopTheRun) {
  const std::string script =
      "void main() { int n; n = 0; while (!askYesNo(\"Abbrechen?\")) { n++; } messageBox(inttostr(n)); }";
  EXPECT_EQ(run(script, {}, "n\nn\n"), 1);
  EXPECT_NE(err.str().find("Eingabe ist zu Ende"), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("[Messagebox]"), std::string::npos);
}

TEST_F(ScriptInstall, UnreadablePackageStopsBeforeMain) {
  std::ofstream(dir_ / "kaputt.lmsp") << "kein Paket";
  EXPECT_EQ(run("void main() { messageBox(\"x\"); }", {true, (dir_ / "kaputt.lmsp").string()}), 1);
  EXPECT_FALSE(err.str().empty());
  EXPECT_EQ(out.str().find("[Messagebox]"), std::string::npos);
}

}  // namespace
