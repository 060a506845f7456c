// The game: every window is created once, in a fixed order, and lives until the main window
// closes.
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "platform/qt/application.h"
#include "platform/qt/display_scale.h"
#include "platform/qt/window_placement.h"
#include "ratefix/game/Unit1.h"
#include "ratefix/game/about.h"
#include "ratefix/game/dialog_frame.h"
#include "ratefix/game/formwelched.h"
#include "ratefix/game/help.h"
#include "ratefix/game/neuspiel.h"
#include "ratefix/editor/editr.h"
#include "ratefix/editor/eigquized.h"
#include "ratefix/music/musikUnit.h"

using namespace ratefix;

namespace {

int runGame(int argc, char** argv, int scale, bool& restart) {
  platform::DisplayScaleSetup scaleSetup(scale);
  platform::Application app(argc, argv);
  scaleSetup.restoreEnvironment();
  app.setTitle("Ratefix");
  try {
    // Dialogs belong to the main window and go with it.
    auto form_main = std::make_unique<Tform_main>();
    Tform_main* main = form_main.get();
    auto* fneuspiel = new Tfneuspiel(
        main->Image2,
        [main](const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4) {
          return main->game().StartGame(s1, s2, s3, s4);
        },
        main);
    auto* formabout = new Tformabout(main->Image2, main);
    auto* formquizedit = new Tformquizedit(main);
    formquizedit->setTextures(main->Image2, main->Image7);
    formquizedit->ShowHelp = [](const std::string& topic) { ShowHelp(topic); };
    auto* quizediteigen = new Tquizediteigen(main);
    quizediteigen->setTexture(main->Image2);
    formquizedit->setPropertiesDialog(quizediteigen);
    main->setQuizEditor([formquizedit] { formquizedit->ShowModalCentred(); });
    auto* welchedateien = new Twelchedateien(main->Image2, main->Dateiliste(), main);
    auto* formmusik = new Tformmusik(main->Image2, main);
    formquizedit->ShowMelodyEditor = [formmusik] { ExecCentred(*formmusik); };
    main->setDialogs(fneuspiel, formabout, welchedateien);
    main->setDisplayScale(scale);
    main->setRestartAllowed(true);
    platform::centreOnScreen(*main);
    main->show();
    const int rc = app.exec();
    restart = main->restartRequested();
    return rc;
  } catch (const std::exception& e) {
    app.showException(e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // "--scale 2" draws this run at twice the size, whatever "Große Darstellung" has saved.
  std::vector<std::string> args(argv, argv + argc);
  std::optional<int> scale;
  try {
    scale = platform::takeScaleOption(args);
  } catch (const std::invalid_argument& e) {
    std::cerr << "ratefix: " << e.what() << "\n";
    return 2;
  }
  bool restart = false;
  const int rc = runGame(argc, argv, scale.value_or(Tform_main::StoredDisplayScale()), restart);
  // Without --scale: the choice just saved rules the new start.
  if (restart) platform::restartProgram(args);
  return rc;
}
