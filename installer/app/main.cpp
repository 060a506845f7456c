// The setup program: everything it shows and installs comes from the package beside it.
#include <QApplication>
#include <filesystem>
#include <system_error>

#include "installer/host/UnitMain.h"
#include "platform/core/files.h"
#include "platform/qt/application.h"

int main(int argc, char** argv) {
  platform::Application app(argc, argv);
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
