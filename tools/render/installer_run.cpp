/*
 * Writes a stub program and its package to disk, then has the installer's host form load and run
 * the script. The constructor goes as far as the accepted script, and run() executes it. window()
 * finds a control only once the script has created it.
 */
#include "tools/render/installer_run.h"

#include <cstdlib>
#include <stdexcept>

#include "installer/host/window_controls.h"
#include "platform/registry/registry.h"
#include "tests/support/file_bytes.h"

namespace render {

namespace reg = platform::registry;

std::filesystem::path InstallerRun::home() {
  const char* home = std::getenv("HOME");
  if (!home) throw std::runtime_error("HOME is not set");
  return home;
}

InstallerRun::InstallerRun(const std::filesystem::path& program, const std::string& script,
                           const std::vector<PackagedFile>& files)
    : data_("XDG_DATA_HOME", (home() / ".local" / "share").string()),
      config_("XDG_CONFIG_HOME", (home() / ".config").string()) {
  // installed() spells out this same folder, so the two must change together.
  reg::writeString(reg::Root::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                   (home() / ".local" / "opt").string());
  testing_support::putFile(program, "#!/bin/sh\n");
  // FormCreate gets only the program's path, so the package must already lie beside it.
  writePackageFile(packagePathFor(program), setupPackage(script, files));
  form_.OnTerminate = [] {};  // the default ends the application's event loop
  if (!form_.FormCreate(program)) throw std::runtime_error("the installer refused the script for " + program.string());
}

void InstallerRun::run() { form_.Timer1Timer(); }

QWidget& InstallerRun::window(const std::string& name) {
  installer::TScriptControl* c = installer::scriptControl(form_.CInterpreterEx1, form_.CInterpreterEx1.FindControl(name));
  if (!c || !c->widget()) throw std::runtime_error("the script has no window " + name);
  return *c->widget();
}

}  // namespace render
