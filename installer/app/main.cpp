// The setup program: everything it shows and installs comes from the package beside it.
#include <QApplication>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "installer/host/UnitMain.h"
#include "installer/host/uninstall_window.h"
#include "platform/core/files.h"
#include "platform/core/program_info.h"
#include "platform/qt/application.h"
#include "platform/qt/no_display.h"

namespace {

const char* const kUsage =
    "installer – das Setup-Programm: führt das Installationsskript des Pakets neben sich aus\n"
    "\n"
    "  NAME               sucht das Paket NAME.lmsp im Ordner des Programms und führt das\n"
    "                     Installationsskript darin aus (NAME: der Programmname bis vor\n"
    "                     seinen ersten Punkt)\n"
    "  NAME --uninstall DATEI\n"
    "                     entfernt, was die Deinstallationsdatei DATEI eines Setups nennt\n"
    "  NAME --help        zeigt diese Hilfe\n"
    "  NAME --version     zeigt die Version\n"
    "\n"
    "Für eine eigene Installation wird das Programm umbenannt neben sein Paket gelegt:\n"
    "meinspiel-setup findet meinspiel-setup.lmsp. Pakete schreibt lmsp pack.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the window system starts, so it works without a display.
  if (auto code = platform::answerInfoOption(argc, argv, "installer", kUsage)) return *code;
  platform::NoDisplayExit noDisplay(
      "Kein Bildschirm: das Setup braucht eine grafische Sitzung (X11 oder Wayland), DISPLAY und "
      "WAYLAND_DISPLAY nennen keine erreichbare; starten Sie es in Ihrer Desktop-Sitzung.");
  platform::Application app(argc, argv);
  noDisplay.release();
  if (argc == 3 && std::string_view(argv[1]) == "--uninstall")
    return runUninstall(platform::systemPath(std::filesystem::path(argv[2])));
  // Closing a script window must not end the run; the program ends when main returns.
  app.setQuitOnLastWindowClosed(false);
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::path(argv[0]);

  // The default error report's caption: the program's name without its extension.
  app.setTitle(platform::systemPath(self.stem()));

  TForm1 form;
  if (!form.FormCreate(self)) return 1;
  form.show();
  return app.exec();
}
