#include "tools/render/setup_pages.h"

#include <QCheckBox>
#include <QPushButton>
#include <filesystem>
#include <stdexcept>

#include "installer/host/uninstall_window.h"
#include "platform/core/files.h"
#include "tests/support/file_bytes.h"
#include "tools/render/installer_run.h"
#include "tools/render/modal_answers.h"
#include "tools/render/shown_home.h"
#include "tools/render/widget_shots.h"

namespace render {

namespace {

namespace fs = std::filesystem;

// The files the setup installs; only their names show.
const std::vector<PackagedFile> kGameFiles = {
    {"ratefix", "#!/bin/sh\n"},   {"Quizfragen.lmq", "Fragen"}, {"ratefix.chm", "Hilfe"},
    {"lumo-produkte.pdf", "PDF"}, {"ratefix.png", "PNG"},
    {"ratefix.desktop", "[Desktop Entry]\nType=Application\nName=Ratefix\nExec=ratefix\n"}};

// The script's page windows, in the order a user who goes on sees them.
const char* const kPages[] = {"willkommen", "lizenz", "ordner", "bereit", "fertig"};

// The setup downloaded into the home.
class GameSetup {
 public:
  GameSetup()
      : installer_(InstallerRun::home() / "Downloads" / "ratefix-setup", testing_support::fileBytes(LMS_SETUP_SCRIPT),
                   kGameFiles) {}

  void run(const ModalAnswer& answer) {
    answerModalWindows([&] { installer_.run(); }, answer);
  }
  // Which of the script's pages the window is; empty for any other window.
  std::string pageName(QWidget& window) {
    for (const char* page : kPages)
      if (&installer_.window(page) == &window) return page;
    return {};
  }
  QWidget& window(const char* name) { return installer_.window(name); }

 private:
  InstallerRun installer_;
};

template <class W>
W* withText(QWidget& window, const char* text) {
  for (W* w : window.findChildren<W*>())
    if (w->text() == QString::fromLatin1(text)) return w;
  return nullptr;
}

// What a user who takes every default does on a page: accepts the licence, leaves the game
// unstarted at the end, goes on.
QAbstractButton* goOn(QWidget& page) {
  if (auto* accept = withText<QCheckBox>(page, "Ich bin mit den Bedingungen einverstanden.")) accept->click();
  if (auto* start = withText<QCheckBox>(page, "Ratefix jetzt starten")) start->click();
  for (const char* next : {"Weiter >", "Installieren", "Fertig"})
    if (auto* b = withText<QPushButton>(page, next); b && b->isEnabled()) return b;
  throw std::runtime_error("no way on from the setup's window " + page.windowTitle().toStdString());
}

}  // namespace

void renderSetup(PictureSet& out) {
  GameSetup setup;
  size_t shown = 0;
  setup.run([&](QWidget& w) {
    const std::string page = setup.pageName(w);
    if (shown == std::size(kPages)) throw std::runtime_error("the setup showed a window after its last page");
    if (page != kPages[shown])
      throw std::runtime_error("the setup showed another window than its page " + std::string(kPages[shown]));
    ++shown;
    out.add("setup_" + page, shotShowingFixedHome(w));
    // The copying window has done its work; the last page hid it again.
    if (page == "fertig") out.add("setup_kopie", setup.window("kopie").grab().toImage());
    return goOn(w);
  });
  if (shown != std::size(kPages)) throw std::runtime_error("the setup ended before its page " + std::string(kPages[shown]));
}

void renderSetupCancelled(PictureSet& out) {
  GameSetup setup;
  ShownMessageBoxes boxes;
  setup.run(inTurn({
      [](QWidget& w) { return button(w, "Abbrechen"); },
      [&](QWidget& w) {
        out.add("setup_cancel_question", shot(w));
        return button(w, "Ja");
      },
      [&](QWidget& w) {
        out.add("setup_cancelled", shot(w));
        return button(w, "OK");
      },
  }));
}

void renderUninstall(PictureSet& out) {
  GameSetup setup;
  setup.run(goOn);
  const fs::path record = InstallerRun::installed("Ratefix") / "uninstall.dat";
  if (!fs::exists(record)) throw std::runtime_error("the setup wrote no uninstall record");
  ShownMessageBoxes boxes;
  answerModalWindows([&] { runUninstall(platform::systemPath(record)); },
                     inTurn({
                         [&](QWidget& w) {
                           out.add("uninstall", shotShowingFixedHome(w));
                           return dynamic_cast<TUninstallWindow&>(w).RemoveButton;
                         },
                         [&](QWidget& w) {
                           out.add("uninstall_done", shot(w));
                           return button(w, "OK");
                         },
                     }));
}

}  // namespace render
