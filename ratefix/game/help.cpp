#include "ratefix/game/help.h"

#include <QApplication>
#include <QPointer>

#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/qt/help_file.h"
#include "platform/qt/window_placement.h"
#include "ratefix/game/help_window.h"

namespace ratefix {
namespace {

HelpSource& source() {
  static HelpSource s;
  return s;
}

// Null again when the window goes with the dialog that owned it.
QPointer<THelpWindow>& windowSlot() {
  static QPointer<THelpWindow> w;
  return w;
}

// The first opening puts the window in the middle of the screen, as the game's other windows;
// later ones find it where the user left it.
THelpWindow& ensureWindow(QWidget* owner) {
  QPointer<THelpWindow>& w = windowSlot();
  if (!w) {
    w = new THelpWindow(owner);
    w->setWindowFlag(Qt::Window);
    platform::centreOnScreen(*w);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, w, [] { delete windowSlot(); });
  }
  return *w;
}

// A modal dialog takes the input from every window but its own. So the help opened while one
// is open becomes a window of that dialog: it takes input and stays in front of it. Opened
// from no dialog it stands on its own.
void belongTo(THelpWindow& w, QWidget* owner) {
  if (w.parentWidget() == owner) return;
  const bool shown = w.isVisible();
  const QRect place = w.geometry();
  w.setParent(owner, Qt::Window);
  if (shown) w.setGeometry(place);  // where the user had it
}

void showError(const std::string& text, const char* caption, platform::MsgIcon icon) {
  platform::showMessage(text, caption, icon, platform::MsgButtons::Ok);
}

}  // namespace

HelpSource setHelpSource(HelpSource s) {
  HelpSource old = std::move(source());
  source() = std::move(s);
  return old;
}

THelpWindow* helpWindow() { return windowSlot(); }

void ShowHelp(const std::string& topic) {
  const HelpSource& src = source();
  const std::string file = src.file.empty() ? platform::programFolder() + "ratefix.chm" : src.file;
  platform::HelpFile::Opened opened =
      platform::HelpFile::open(platform::nativePath(file), {src.library, src.openFunction});
  const std::string page = "/" + topic + ".html";
  switch (opened.status) {
    case platform::HelpFile::Status::NoLibrary:
      showError(
          "Die Komponente, die die Anzeige der Html-Hilfe steuert,\r"
          "konnte auf Ihrem System nicht gefunden werden.\r"
          "Verwenden Sie stattdessen die konventionelle Windows-Hilfe f\xFCr dieses "
          "Lumo-Software-Programm (*.hlp)",
          "", platform::MsgIcon::None);
      return;
    case platform::HelpFile::Status::NoFunction:
      showError("Funktion HtmlHelp() konnte nicht gefunden werden.", "", platform::MsgIcon::None);
      return;
    // Rather than an empty help window: say plainly which file or page is missing.
    case platform::HelpFile::Status::NoFile:
      showError("Die Hilfedatei \"" + file + "\" konnte nicht ge\xF6" "ffnet werden.", "Fehler",
                platform::MsgIcon::Error);
      return;
    case platform::HelpFile::Status::Open:
      break;
  }
  if (!opened.file->read(page)) {
    showError("Das Hilfethema \"" + topic + "\" ist in der Hilfedatei \"" + file + "\" nicht enthalten.", "Fehler",
              platform::MsgIcon::Error);
    return;
  }
  QWidget* owner = QApplication::activeModalWidget();
  THelpWindow& window = ensureWindow(owner);
  belongTo(window, owner);
  window.showTopic(std::move(opened.file), page);
  window.showNormal();
  window.raise();
  window.activateWindow();
}

}  // namespace ratefix
