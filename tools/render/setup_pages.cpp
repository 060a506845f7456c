/*
 * Runs the setup script in an InstallerRun and takes the pictures from inside the answers to its
 * modal windows: an answer is given the window and returns the button that leads on. Each of the
 * three render functions makes a GameSetup of its own and runs it, so none relies on another
 * having been called before.
 */
#include "tools/render/setup_pages.h"

#include <QPushButton>
#include <filesystem>
#include <stdexcept>

#include "installer/host/uninstall_window.h"
#include "platform/core/files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/game_setup_user.h"
#include "tools/render/installer_run.h"
#include "tools/render/modal_answers.h"
#include "tools/render/shown_home.h"
#include "tools/render/widget_shots.h"

namespace render {

namespace {

namespace fs = std::filesystem;

// The script's page windows, in the order a user who goes on sees them.
const char* const kPages[] = {"willkommen", "lizenz", "ordner", "bereit", "fertig"};

// The setup downloaded into the home.
class GameSetup {
 public:
  GameSetup()
      : installer_(InstallerRun::home() / "Downloads" / "ratefix-setup", testing_support::fileBytes(LMS_SETUP_SCRIPT),
                   testing_support::gameSetupFiles()) {}

  void run(const ModalAnswer& answer) {
    answerModalWindows([&] { installer_.run(); }, answer);
  }
  // Which of the script's pages the window is; empty for any other window.
  std::string pageName(QWidget& window) {
    // Windows are told apart by address, not by title: the one passed in must be the very object
    // the installer holds under that name.
    for (const char* page : kPages)
      if (&installer_.window(page) == &window) return page;
    // The empty name equals no entry of kPages, so renderSetup raises an error for such a window.
    return {};
  }
  QWidget& window(const char* name) { return installer_.window(name); }

 private:
  InstallerRun installer_;
};

// A user who takes every default: the game is left unstarted at the end.
QAbstractButton* goOn(QWidget& page) {
  // Without a button the run ends here with the window's title in the message, and no null button
  // is handed on.
  if (QAbstractButton* next = testing_support::goOnThroughSetupPage(page)) return next;
  throw std::runtime_error("no way on from the setup's window " + page.windowTitle().toStdString());
}

}  // namespace

void renderSetup(PictureSet& out) {
  GameSetup setup;
  size_t shown = 0;
  setup.run([&](QWidget& w) {
    const std::string page = setup.pageName(w);
    // Must come before the next check: after all five pages `shown` is 5, and kPages[5] lies past
    // the end.
    if (shown == std::size(kPages)) throw std::runtime_error("the setup showed a window after its last page");
    if (page != kPages[shown])
      throw std::runtime_error("the setup showed another window than its page " + std::string(kPages[shown]));
    ++shown;
    out.add("setup_" + page, shotShowingFixedHome(w));
    // The copying window has done its work; the last page hid it again.
    if (page == "fertig") out.add("setup_kopie", setup.window("kopie").grab().toImage());
    return goOn(w);
  });
  // `shown` is also the index of the first page not seen: after three windows it is 3, and the
  // message names "bereit".
  if (shown != std::size(kPages)) throw std::runtime_error("the setup ended before its page " + std::string(kPages[shown]));
}

void renderSetupCancelled(PictureSet& out) {
  GameSetup setup;
  ShownMessageBoxes boxes;
  // One answer for each window, in order: leave the first page, confirm the question, close the
  // notice. The first page gets no picture here.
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
  // The uninstaller is started from the record that a complete setup leaves, so the setup runs to
  // its end first, without pictures.
  setup.run(goOn);
  const fs::path record = InstallerRun::installed("Ratefix") / "uninstall.dat";
  if (!fs::exists(record)) throw std::runtime_error("the setup wrote no uninstall record");
  ShownMessageBoxes boxes;
  answerModalWindows([&] { runUninstall(platform::systemPath(record)); },
                     inTurn({
                         [&](QWidget& w) {
                           // The cast below is to a reference, so a first window of another type
                           // raises std::bad_cast.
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
