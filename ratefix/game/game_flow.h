#pragma once
// The game: seating, turns, answers, moves and the win. Drawing, sound and input go through
// GameView, so the rules run without a window.
#include <array>
#include <string>

#include "ratefix/game/game_view.h"
#include "ratefix/questions/file_list.h"
#include "ratefix/questions/question_pool.h"

namespace ratefix {

struct TSpieler {
  std::string Name;
  int Feld = 0;  // 0 start area, 1..35 on the spiral, 36 and more in the goal
};

inline constexpr int kLastField = 35;
inline constexpr int kMaxPlayers = 4;

// The keys that answer: 1, 2, 3 choose a slot at once; Up and Down move the highlight, Enter
// answers the highlighted slot.
enum class AnswerKey { Slot1, Slot2, Slot3, Up, Down, Enter };

class Game {
 public:
  // The pool and the file list belong to the main window and outlive the game.
  Game(GameView& view, QuestionPool& pool, const FileList& files);

  bool StartGame(const std::string& s1, const std::string& s2, const std::string& s3,
                 const std::string& s4);
  void Button1Click();
  void displayMouseDown(int x, int y);
  void displayMouseUp(int x, int y);
  void displayKeyDown(AnswerKey key);
  bool FeldFrei(int n) const;

  // Slot 1..4.
  TSpieler& Spieler(int slot) { return spieler_.at(size_t(slot) - 1); }
  const TSpieler& Spieler(int slot) const { return spieler_.at(size_t(slot) - 1); }

  int SpielerAnzahl = 0;
  int AmZug = 0;
  bool SpielLaeuft = false;
  bool AntwortMoeglich = false;
  AnswerTexts Antworten;
  int RichtigeStelle = 0;

 private:
  void evaluate(int slot);
  void endRunningGame();

  GameView& view_;
  QuestionPool& pool_;
  const FileList& files_;
  std::array<TSpieler, kMaxPlayers> spieler_;
};

}  // namespace ratefix
