#include "platform/qt/no_display.h"

#include <QString>
#include <QtGlobal>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

std::string& noDisplayLine() {
  static std::string line;
  return line;
}
QtMessageHandler previousHandler = nullptr;

// While the window system is being reached: its warnings say nothing a user can act on, and its
// fatal failure ends the program here, with our line.
void whileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", noDisplayLine().c_str());
    std::fflush(stderr);
    ::_exit(1);
  }
  const char* category = context.category ? context.category : "";
  if (std::string_view(category).rfind("qt.qpa", 0) == 0) return;
  if (previousHandler) previousHandler(type, context, message);
  else std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

NoDisplayExit::NoDisplayExit(std::string line) {
  noDisplayLine() = std::move(line);
  previousHandler = qInstallMessageHandler(whileStarting);
}

NoDisplayExit::~NoDisplayExit() { release(); }

void NoDisplayExit::release() {
  if (!active_) return;
  active_ = false;
  qInstallMessageHandler(previousHandler);
}

}  // namespace platform
