/*
 * Brings the game's main window into known states and pictures it, its dialogs and the help. Both
 * window pages start from gameMainWindow; renderMainWindow then puts the fixed question file into
 * the file list before playIntoAGame starts a game from it. The help page needs no main window and
 * works through ShowHelp and helpWindow alone.
 */
#include "tools/render/main_window_pages.h"

#include <QTest>
#include <filesystem>
#include <stdexcept>

#include "ratefix/game/about.h"
#include "ratefix/game/formwelched.h"
#include "ratefix/game/help.h"
#include "ratefix/game/help_window.h"
#include "ratefix/game/neuspiel.h"
#include "ratefix/game/settings_store.h"
#include "tools/render/fixed_questions.h"
#include "tools/render/widget_shots.h"

namespace render {

using namespace ratefix;

std::unique_ptr<Tform_main> gameMainWindow() {
  // Written before the window is constructed, so both settings are in place for whatever reads
  // them from then on.
  WriteSetting("sounds", "Nein");
  WriteSetting("richtigeant", "Nein");
  auto w = std::make_unique<Tform_main>();
  w->setQuizEditor([] {}, [] { return true; });
  return w;
}

void playIntoAGame(Tform_main& w) {
  w.show();
  if (!w.game().StartGame("Anna", "Bert", "Carla", "")) throw std::runtime_error("the game did not start");
  for (int i = 0; i < 2; ++i) {
    // RichtigeStelle is read anew in each round, as the right answer's place can differ from
    // question to question. One pixel below the band's top steps off its upper edge.
    const QPoint p(40, w.display->Band(w.game().RichtigeStelle).top + 1);
    QTest::mousePress(w.display, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.display, Qt::LeftButton, {}, p);
  }
  // Calls the handler directly, so the real pointer stays where the session put it, outside the
  // windows.
  w.displayMouseMove(40, w.display->Band(2).top + 1);
}

void renderMainWindow(PictureSet& out) {
  std::unique_ptr<Tform_main> main = gameMainWindow();
  Tform_main& w = *main;
  // The start picture and the menus come before the file list changes, so they show the window as
  // it was made.
  out.add("main_window_start", shot(w));
  addMenuShots(out, "main_window_menu", *w.menuBar());

  w.Dateiliste() = FileList{};
  // The file lands in the working folder, which during a page is the session's private home.
  w.Dateiliste()[0] = {true, writeFixedQuestionFile(std::filesystem::current_path(), "fragen.lmq")};
  playIntoAGame(w);
  out.add("main_window_game", shot(w));

  // The player whose turn it is wins with a right answer from the last field.
  w.game().Spieler(w.game().AmZug).Feld = kLastField;
  // RichtigeStelle counts from 1, so a right answer in place 3 gives the key Slot1 + 2.
  w.game().displayKeyDown(AnswerKey(int(AnswerKey::Slot1) + w.game().RichtigeStelle - 1));
  out.add("main_window_winner", shot(w));
  w.game().SpielLaeuft = false;
}

void renderGameDialogs(PictureSet& out) {
  std::unique_ptr<Tform_main> main = gameMainWindow();
  Tform_main& w = *main;
  // Paths of no machine in particular: the default one lies beside the program.
  w.Dateiliste() = FileList{};
  w.Dateiliste()[0] = {true, "/opt/ratefix/Quizfragen.lmq"};
  w.Dateiliste()[1] = {false, "/home/spieler/Fragen/Erdkunde.lmq"};

  Tfneuspiel& neu = w.fneuspiel();
  neu.setName(1, "Anna");
  neu.setName(2, "Bert");
  neu.setName(3, "Carla");
  out.add("neuspiel", shot(neu));
  neu.hide();

  Twelchedateien& files = w.welchedateien();
  files.show();
  files.Lampen[1]->setFocus(Qt::TabFocusReason);  // as Tab leaves it
  out.add("formwelched", shot(files));
  files.hide();

  out.add("about", shot(w.formabout()));
}

// The game's own help file, built beside the program from the help pages.
void renderHelp(PictureSet& out) {
  ShowHelp("hauptue");
  THelpWindow* help = helpWindow();
  if (!help) throw std::runtime_error("no help window: ratefix.chm is not beside the program");
  help->resize(640, 480);
  out.add("help_hauptue", shot(*help));
  help->hide();
}

}  // namespace render
