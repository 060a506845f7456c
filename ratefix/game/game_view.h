#pragma once
// What the game flow needs from its window: the board, the question panel, the turn display
// and result bar, the sounds, the two options, and the system's clock and input handling.
// The main window implements it; tests use a recording fake.
#include <array>
#include <cstdint>
#include <string>

namespace ratefix {

using AnswerTexts = std::array<std::string, 3>;  // slot s at index s-1, top to bottom

enum class ResultColour {
  ButtonFace,  // the system's button-face colour, between turns
  Lime,        // RGB 0, 255, 0: "Richtig!"
  Red,         // RGB 255, 0, 0: "Falsch!"
};

// Marks that tell the answers apart without colour: the chosen one is framed and carries a
// tick or a cross, the right one shown after a wrong choice carries a tick.
enum class AnswerMark { ChosenRight, ChosenWrong, Right };

class GameView {
 public:
  virtual ~GameView() = default;

  // Question panel. ShowQuestion also starts "xxbb" without waiting and sets HoveredSlot to 0.
  virtual void ShowQuestion(int number, const std::string& frage, const AnswerTexts& antworten) = 0;
  virtual int HoveredSlot() = 0;  // 0 none, else 1..3
  virtual void displayMouseMove(int x, int y) = 0;
  virtual void InvertBand(int slot) = 0;
  // Highlights a slot (0: none) as a mouse over it would; the keyboard's way to hover.
  virtual void HoverSlot(int slot) = 0;
  virtual void MarkAnswer(int slot, AnswerMark mark) = 0;
  virtual void ShowWinner(const std::string& name) = 0;
  // No game runs any more (a refused new game ended it): empty panel, turn display says so.
  virtual void ShowNoGame() = 0;

  // Board: to field 0 places the token in the start area, else animates it there.
  virtual void MoveToken(int player, int fromField, int toField) = 0;
  // Takes a token that has no player in the new game off the board.
  virtual void RemoveToken(int player) = 0;

  // Main window.
  virtual void ShowTurn(int player) = 0;
  virtual void ShowResult(const std::string& text, ResultColour colour) = 0;
  virtual bool SoundsEnabled() = 0;      // "&Sounds abspielen"
  virtual bool ShowRightAnswer() = 0;    // "&Richtige Antwort anzeigen"

  // Plays the named built-in sound when sounds are enabled; with wait, returns at its end.
  virtual void PlaySoundResource(const std::string& name, bool wait) = 0;

  // System. Wait and a waiting sound must keep the window painted while holding user input
  // back (an event loop excluding user input); ProcessPendingInput then delivers what was held
  // back, to handlers that ignore it while no answer is accepted. ProcessPendingInput may
  // block briefly for new events so the 50 ms input pause does not spin.
  virtual uint32_t TickCount() = 0;
  virtual void Wait(uint32_t ms) = 0;
  virtual void ProcessPendingInput() = 0;
};

}  // namespace ratefix
