#pragma once
// The game's main window: toolbar, board, turn display, result bar and question panel, the
// menus, the options kept in the settings store, and the view the game flow draws through.
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <array>
#include <functional>

#include "components/Float.h"
#include "components/image.h"
#include "components/texturen.h"
#include "ratefix/game/board.h"
#include "ratefix/game/caption_panel.h"
#include "ratefix/game/game_flow.h"
#include "ratefix/game/game_view.h"
#include "ratefix/game/question_panel.h"
#include "ratefix/game/sounds.h"
#include "ratefix/questions/file_list.h"
#include "ratefix/questions/question_pool.h"

namespace ratefix {

class Tfneuspiel;
class Tformabout;
class Twelchedateien;

class Tform_main : public QMainWindow, public GameView {
 public:
  // Reads the options, loads the question-file list, prepares the scrambler, the tokens and
  // the board.
  explicit Tform_main(QWidget* parent = nullptr);
  ~Tform_main() override;

  // The game's dialogs, built when first asked for and then kept, with their contents, as long
  // as the main window lives.
  Tfneuspiel& fneuspiel();
  Tformabout& formabout();
  Twelchedateien& welchedateien();
  // Opens the quiz editor modally; without it the editor's menu entry and button are disabled.
  // `editorMayClose` asks about the editor's unsaved work before the game ends (false: stay).
  void setQuizEditor(std::function<void()> openEditor, std::function<bool()> editorMayClose = {});

  // The scale "Große Darstellung" has saved for the next start: 1 or 2.
  static int StoredDisplayScale();
  // The scale this run draws at (1 or 2); "Große Darstellung" compares its choice with it.
  void setDisplayScale(int scale) { displayScale_ = scale; }
  // Where a changed display choice may restart the program at once; unset, it waits for the
  // next start.
  void setRestartAllowed(bool allowed) { restartAllowed_ = allowed; }
  bool restartRequested() const { return restartRequested_; }

  // What closing the window saves: the names, "firstgame", the options and the display choice.
  // Raises when the settings cannot be written.
  void writeSettings();

  Game& game() { return game_; }
  QuestionPool& pool() { return pool_; }
  FileList& Dateiliste() { return dateiliste_; }

  // GameView.
  void ShowQuestion(int number, const std::string& frage, const AnswerTexts& antworten) override;
  int HoveredSlot() override;
  void displayMouseMove(int x, int y) override;
  void InvertBand(int slot) override;
  void HoverSlot(int slot) override;
  void MarkAnswer(int slot, AnswerMark mark) override;
  void ShowWinner(const std::string& name) override;
  void ShowNoGame() override;
  void MoveToken(int player, int fromField, int toField) override;
  void RemoveToken(int player) override;
  void ShowTurn(int player) override;
  void ShowResult(const std::string& text, ResultColour colour) override;
  bool SoundsEnabled() override;
  bool ShowRightAnswer() override;
  void PlaySoundResource(const std::string& name, bool wait) override;
  uint32_t TickCount() override;
  void Wait(uint32_t ms) override;
  void ProcessPendingInput() override;

  // Menu and toolbar actions.
  void NeuesSpiel1Click();
  void Beenden1Click();
  void QuizEditor1Click();
  void VerwendeteFragen1Click();
  void Hilfethemen1Click();
  void Produktkatalog1Click();
  void Homepagebesuchen1Click();
  void berRatefix1Click();
  void GrosseDarstellung1Click();

  // Menus.
  QMenu *Datei1, *Extras1, *Hilfe1;
  QAction *NeuesSpiel1, *Beenden1, *Soundsabspielen1, *RichtigeAntwortanzeigen1, *GrosseDarstellung1,
      *QuizEditor1,
      *VerwendeteFragen1, *Hilfethemen1, *Produktkatalog1, *Homepagebesuchen1, *berRatefix1;
  // Toolbar.
  TTexturpanel* Texturpanel1;
  TFloat *Float1, *Float2, *Float3, *Float4;  // Neues Spiel, Quizeditor, Hilfe, Beenden
  std::array<TImage*, 4> sp{};                // hidden token pictures of slots 1..4
  // Left part.
  QWidget* Panel1;
  TBoard* Image1;
  TImage *Image2, *Image7;  // hidden textures: light (toolbars, dialogs), grey (right part)
  // Right part.
  TTexturpanel* Texturpanel2;
  QLabel* Label1;
  TPanel* Panel2;  // turn display
  TImage* Image3;  // token of the player whose turn it is
  TPanel* Panel3;  // result bar
  TQuestionPanel* display;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QuestionPool pool_;
  FileList dateiliste_;
  Game game_;
  Tfneuspiel* neuesSpiel_ = nullptr;
  Tformabout* about_ = nullptr;
  Twelchedateien* dateien_ = nullptr;
  std::function<void()> openEditor_;
  std::function<bool()> editorMayClose_;
  SoundWaiter previousWaiter_;
  int displayScale_ = 1;
  bool restartAllowed_ = false;
  bool restartRequested_ = false;

  void buildMenus();
  void buildToolbar(QWidget* client);
  void buildRightPart(QWidget* client);
};

}  // namespace ratefix
