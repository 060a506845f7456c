// The game. The main window is built and shown first; every other window is built when it is
// first opened and then lives, keeping its contents, until the main window closes.
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "platform/core/program_info.h"
#include "platform/qt/application.h"
#include "platform/qt/display_scale.h"
#include "platform/qt/termination_signals.h"
#include "platform/qt/window_placement.h"
#include "ratefix/game/Unit1.h"
#include "ratefix/game/dialog_frame.h"
#include "ratefix/game/help.h"
#include "ratefix/editor/editr.h"
#include "ratefix/editor/eigquized.h"
#include "ratefix/music/musikUnit.h"

using namespace ratefix;

namespace {

// The quiz editor with its file-properties dialog, and the melody editor it opens.
class EditorWindows {
 public:
  explicit EditorWindows(Tform_main& main) : main_(main) {}

  Tformquizedit& quizEditor() {
    if (!quizEditor_) {
      quizEditor_ = new Tformquizedit(&main_);
      quizEditor_->setTextures(main_.Image2, main_.Image7);
      quizEditor_->ShowHelp = [](const std::string& topic) { ShowHelp(topic); };
      auto* properties = new Tquizediteigen(&main_);
      properties->setTexture(main_.Image2);
      quizEditor_->setPropertiesDialog(properties);
      quizEditor_->ShowMelodyEditor = [this] { ExecCentred(melodyEditor()); };
    }
    return *quizEditor_;
  }

  // Before the game ends: the quiz editor's unsaved work (false: stay).
  bool quizEditorMayClose() { return !quizEditor_ || quizEditor_->MayClose(); }

  Tformmusik& melodyEditor() {
    if (!melodyEditor_) melodyEditor_ = new Tformmusik(main_.Image2, &main_);
    return *melodyEditor_;
  }

 private:
  Tform_main& main_;  // owns the windows
  Tformquizedit* quizEditor_ = nullptr;
  Tformmusik* melodyEditor_ = nullptr;
};

// The pictures the icon theme holds under "ratefix", built into the program (see its build file).
QIcon gameIcon() {
  QIcon icon;
  for (const QFileInfo& picture : QDir(":/icons").entryInfoList(QDir::Files)) icon.addFile(picture.filePath());
  return icon;
}

const char* const kUsage =
    "ratefix – das Quiz-Brettspiel für 1 bis 4 Spieler, mit Quiz-Editor\n"
    "\n"
    "  ratefix              startet das Spiel\n"
    "  ratefix --scale N    zeichnet diesen Lauf in N-facher Größe (1 oder 2)\n"
    "  ratefix --help       zeigt diese Hilfe\n"
    "  ratefix --version    zeigt die Version\n"
    "\n"
    "Neben dem Programm liegen die Fragedatei Quizfragen.lmq, die Hilfedatei ratefix.chm und\n"
    "der Produktkatalog lumo-produkte.pdf. Die Einstellungen stehen in\n"
    "$XDG_CONFIG_HOME/lumo-registry/user.reg (sonst ~/.config/lumo-registry/user.reg).\n";

int runGame(int argc, char** argv, int scale, bool& restart) {
  platform::DisplayScaleSetup scaleSetup(scale);
  platform::Application app(argc, argv);
  scaleSetup.restoreEnvironment();
  app.setTitle("Ratefix");
  // The desktop matches the windows to the menu entry ratefix.desktop and its icon.
  app.setDesktopFileName("ratefix");
  app.setWindowIcon(gameIcon());
  try {
    // The other windows belong to the main window and go with it.
    auto form_main = std::make_unique<Tform_main>();
    Tform_main* main = form_main.get();
    EditorWindows editors(*main);
    main->setQuizEditor([&editors] { editors.quizEditor().ShowModalCentred(); },
                        [&editors] { return editors.quizEditorMayClose(); });
    main->setDisplayScale(scale);
    main->setRestartAllowed(true);
    platform::endOnTerminationSignals([main] { main->writeSettings(); });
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
  // Answered before the window system starts, so it works without a display.
  if (auto code = platform::answerInfoOption(argc, argv, "ratefix", kUsage)) return *code;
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
