#include "ratefix/game/help.h"

#include <QCoreApplication>
#include <dlfcn.h>

#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "ratefix/game/help_window.h"

namespace ratefix {
namespace {

HelpSource& source() {
  static HelpSource s;
  return s;
}

THelpWindow*& windowSlot() {
  static THelpWindow* w = nullptr;
  return w;
}

THelpWindow& ensureWindow() {
  THelpWindow*& w = windowSlot();
  if (!w) {
    w = new THelpWindow;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
      delete windowSlot();
      windowSlot() = nullptr;
    });
  }
  return *w;
}

template <typename F>
bool lookUp(void* library, const std::string& name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name.c_str()));
  return function != nullptr;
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
  void* library = dlopen(src.library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    platform::showMessage(
        "Die Komponente, die die Anzeige der Html-Hilfe steuert,\r"
        "konnte auf Ihrem System nicht gefunden werden.\r"
        "Verwenden Sie stattdessen die konventionelle Windows-Hilfe f\xFCr dieses "
        "Lumo-Software-Programm (*.hlp)",
        "", platform::MsgIcon::None, platform::MsgButtons::Ok);
    return;
  }
  ChmFunctions fn;
  bool found = lookUp(library, src.openFunction, fn.open) && lookUp(library, "chm_close", fn.close) &&
               lookUp(library, "chm_resolve_object", fn.resolve) &&
               lookUp(library, "chm_retrieve_object", fn.retrieve);
  if (!found) {
    dlclose(library);
    platform::showMessage("Funktion HtmlHelp() konnte nicht gefunden werden.", "",
                          platform::MsgIcon::None, platform::MsgButtons::Ok);
    return;
  }
  std::string file = src.file.empty() ? platform::programFolder() + "ratefix.chm" : src.file;
  chmFile* opened = fn.open(platform::nativePath(file).c_str());
  auto archive = std::make_shared<ChmArchive>(library, fn, opened);
  std::string page = "/" + topic + ".html";
  // Rather than an empty help window: say plainly which file or page is missing.
  if (!archive->isOpen()) {
    platform::showMessage("Die Hilfedatei \"" + file + "\" konnte nicht ge\xF6" "ffnet werden.", "Fehler",
                          platform::MsgIcon::Error, platform::MsgButtons::Ok);
    return;
  }
  if (!archive->read(page)) {
    platform::showMessage("Das Hilfethema \"" + topic + "\" ist in der Hilfedatei \"" + file +
                              "\" nicht enthalten.",
                          "Fehler", platform::MsgIcon::Error, platform::MsgButtons::Ok);
    return;
  }
  THelpWindow& window = ensureWindow();
  window.showTopic(std::move(archive), page);
  window.showNormal();
  window.raise();
  window.activateWindow();
}

}  // namespace ratefix
