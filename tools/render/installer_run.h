#pragma once
// The installer's host window on a package written into the session's private home, run as the
// installer program runs it, without waiting for its timer.
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/host/UnitMain.h"
#include "installer/host/package_writer.h"

namespace render {

class InstallerRun {
 public:
  // The package of `script` and `files` beside the program file `program`, which is made too
  // (the uninstaller is a copy of it). Raises std::runtime_error when the host refuses it.
  InstallerRun(const std::filesystem::path& program, const std::string& script,
               const std::vector<PackagedFile>& files = {});

  // The notice that shows while the script starts.
  TForm1& notice() { return form_; }
  // The script's main, to its end.
  void run();
  // The script's window or control of that name; raises std::runtime_error without one.
  QWidget& window(const std::string& name);

 private:
  TForm1 form_;
};

}  // namespace render
