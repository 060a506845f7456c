#include "platform/qt/application.h"

#include <exception>

#include "platform/core/error_report.h"
#include "platform/qt/font.h"
#include "platform/qt/message_box_qt.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/resources.h"

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  installQtMessageBoxHandler();
  loadGermanTranslations(*this);
  installFontSubstitutes();
  registerProgramCursors();
}

// Kept apart from Qt's display name: on X11 Qt appends that to every window's caption, and
// captions such as "Fehler" must stand as they are.
void Application::setTitle(const std::string& title) {
  title_ = title;
  setErrorReportTitle(title);
}

void Application::showException(const std::string& message) const { reportError(message); }

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    showException(e.what());
  } catch (...) {
    showException("Unbekannter Fehler");
  }
  return false;
}

Application* application() { return dynamic_cast<Application*>(QCoreApplication::instance()); }

}  // namespace platform
