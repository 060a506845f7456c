#pragma once
// The installer's host window on a package written into the session's private home, run as the
// installer program runs it, without waiting for its timer. The programs folder (the registry's),
// the menu and the desktop are the home's, as for a user without administrator rights: what a
// script installs there stays in the home.
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/host/UnitMain.h"
#include "installer/host/package_writer.h"
#include "tests/support/scoped_env.h"

namespace render {

class InstallerRun {
 public:
  // The package of `script` and `files` beside the program file `program`, which is made too
  // (the uninstaller is a copy of it). Raises std::runtime_error when the host refuses it.
  InstallerRun(const std::filesystem::path& program, const std::string& script,
               const std::vector<PackagedFile>& files = {});

  // The notice that shows while the script starts.
  TForm1& notice() { return form_; }
  // The session's private home, $HOME.
  static std::filesystem::path home();
  // Where the home's programs folder puts them.
  static std::filesystem::path installed(const std::string& program) { return home() / ".local" / "opt" / program; }
  // The script's main, to its end.
  void run();
  // The script's window or control of that name; raises std::runtime_error without one.
  QWidget& window(const std::string& name);

 private:
  testing_support::ScopedEnv data_, config_;
  TForm1 form_;
};

}  // namespace render
