#pragma once
// Records every view call in order and plays the system's part: a clock that moves only when
// the game waits or handles input, and a panel that hovers the slot given as the y coordinate.
#include <functional>
#include <string>
#include <vector>

#include "ratefix/game/game_flow.h"
#include "ratefix/game/game_view.h"

namespace ratefix {

class FakeGameView : public GameView {
 public:
  Game* game = nullptr;
  bool sounds = true;
  bool rightAnswerOption = true;
  bool record = true;
  std::vector<std::string> calls;
  uint32_t now = 1000;
  uint32_t inputStep = 7;  // ms that pass in each ProcessPendingInput
  int inputRounds = 0;
  int hovered = 0;
  // Runs inside every ProcessPendingInput, as queued user input would.
  std::function<void()> pendingInput;

  // Shown question, as the panel keeps it.
  int number = 0;
  std::string frage;
  AnswerTexts antworten;
  std::string winner;

  void ShowQuestion(int n, const std::string& f, const AnswerTexts& a) override {
    number = n;
    frage = f;
    antworten = a;
    hovered = 0;
    log("ShowQuestion " + std::to_string(n));
  }
  int HoveredSlot() override { return hovered; }
  void displayMouseMove(int x, int y) override {
    if (!game || !game->SpielLaeuft || !game->AntwortMoeglich) return;
    hovered = (y >= 1 && y <= 3) ? y : 0;
    log("displayMouseMove " + std::to_string(y));
  }
  void InvertBand(int slot) override { log("InvertBand " + std::to_string(slot)); }
  void HoverSlot(int slot) override {
    hovered = slot;
    log("HoverSlot " + std::to_string(slot));
  }
  void MarkAnswer(int slot, AnswerMark mark) override {
    static const char* names[] = {"ChosenRight", "ChosenWrong", "Right"};
    log("Mark " + std::to_string(slot) + " " + names[int(mark)]);
  }
  void ShowNoGame() override { log("ShowNoGame"); }
  void RemoveToken(int player) override { log("RemoveToken " + std::to_string(player)); }
  void ShowWinner(const std::string& name) override {
    winner = name;
    log("ShowWinner " + name);
  }
  void MoveToken(int player, int from, int to) override {
    log("MoveToken " + std::to_string(player) + " " + std::to_string(from) + " " +
        std::to_string(to));
  }
  void ShowTurn(int player) override { log("ShowTurn " + std::to_string(player)); }
  void ShowResult(const std::string& text, ResultColour colour) override {
    static const char* names[] = {"ButtonFace", "Lime", "Red"};
    log("ShowResult '" + text + "' " + names[int(colour)]);
  }
  bool SoundsEnabled() override { return sounds; }
  bool ShowRightAnswer() override { return rightAnswerOption; }
  void PlaySoundResource(const std::string& name, bool wait) override {
    log("Sound " + name + (wait ? " wait" : ""));
  }
  uint32_t TickCount() override { return now; }
  void Wait(uint32_t ms) override {
    now += ms;
    log("Wait " + std::to_string(ms));
  }
  void ProcessPendingInput() override {
    now += inputStep;
    ++inputRounds;
    if (pendingInput) pendingInput();
  }

  // A click on the panel at the band of `slot`.
  void click(int slot) {
    game->displayMouseDown(0, slot);
    game->displayMouseUp(0, slot);
  }

 private:
  void log(std::string s) {
    if (record) calls.push_back(std::move(s));
  }
};

}  // namespace ratefix
