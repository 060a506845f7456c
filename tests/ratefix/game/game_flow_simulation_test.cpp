// Plays many complete random games against the fake view and checks the rules every turn.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/message_recorder.h"
#include "ratefix/game/game_flow.h"
#include "ratefix/questions/coding.h"
#include "tests/ratefix/game/fake_game_view.h"
#include "tests/support/temp_folder.h"

namespace ratefix {
namespace {

TEST(GameSimulation, RandomGamesKeepTheRules) {
  InitCoding(kProgramKey);
  testing_support::TempFolder folder;
  std::vector<TQuizFrage> q;
  // The wording is irrelevant, since the test takes the right slot from the game and not from the
  // text.
  for (int i = 0; i < 25; ++i) q.push_back({"Q", "R", "F1", "F2"});
  std::string path = folder.file("sim.lmq");
  SaveQuestionFile(path, q, "", false);
  FileList files;
  files[0] = {true, path};
  platform::MessageRecorder boxes;
  QuestionPool pool;
  FakeGameView view;
  // Recording is off because the call log would keep growing over 400 games.
  view.record = false;
  Game game(view, pool, files);
  // The view and the game need each other: the game is built on the view, and the view's clicks go
  // back to the game.
  view.game = &game;

  // A fixed seed, used with plain remainders instead of library distributions, gives the same
  // games on every platform.
  std::mt19937 rng(20261218);
  const std::string names[4] = {"Ann", "Bea", "Cem", "Dirk"};
  for (int g = 0; g < 400; ++g) {
    std::array<std::string, 4> s;
    int players = int(rng() % 4) + 1;
    // Seat them in random name fields, leaving gaps.
    for (int p = 0; p < players;) {
      int field = int(rng() % 4);
      // A taken field is simply drawn again; p advances only when a name was seated.
      if (s[field].empty()) s[field] = names[p++];
    }
    ASSERT_TRUE(game.StartGame(s[0], s[1], s[2], s[3]));
    ASSERT_EQ(game.SpielerAnzahl, players);
    int turns = 0;
    while (game.SpielLaeuft) {
      // Turns a game that never ends into a failure instead of a hang.
      ASSERT_LT(++turns, 10000) << "game " << g << " does not end";
      ASSERT_TRUE(game.AntwortMoeglich);
      int amZug = game.AmZug;
      std::array<int, 5> before{};
      for (int p = 1; p <= players; ++p) before[p] = game.Spieler(p).Feld;
      int slot = int(rng() % 3) + 1;
      // Compared before the click, because the click plays the whole turn and may already bring up
      // the next question.
      bool right = slot == game.RichtigeStelle;
      int questionsBefore = view.number;
      // Cleared so that a winner left from an earlier game cannot satisfy the check below.
      view.winner.clear();
      view.click(slot);

      for (int p = 1; p <= players; ++p) {
        int f = game.Spieler(p).Feld;
        if (p != amZug || !right) {
          ASSERT_EQ(f, before[p]) << "only the answering player moves, and only when right";
          continue;
        }
        ASSERT_GT(f, before[p]);
        // A move may pass over occupied fields only. Going from 3 to 6, for instance, requires
        // other tokens on 4 and 5; those did not move this turn, so their present positions serve.
        for (int n = before[p] + 1; n < f; ++n) {
          bool taken = false;
          for (int o = 1; o <= players; ++o) taken |= o != p && game.Spieler(o).Feld == n;
          ASSERT_TRUE(taken) << "skipped a free field " << n;
        }
      }
      for (int a = 1; a <= players; ++a)
        for (int b = a + 1; b <= players; ++b) {
          int fa = game.Spieler(a).Feld;
          // Sharing is ruled out only from field 1 to the last one; at the start several tokens
          // may stand on 0.
          ASSERT_FALSE(fa >= 1 && fa <= kLastField && fa == game.Spieler(b).Feld)
              << "two tokens on field " << fa;
        }
      int beyond = 0;
      for (int p = 1; p <= players; ++p) beyond += game.Spieler(p).Feld > kLastField;
      if (game.SpielLaeuft) {
        ASSERT_EQ(beyond, 0);
        // With three players the turn passes 1, 2, 3, 1; a single player is always followed by
        // himself, as 1 % 1 + 1 is 1.
        ASSERT_EQ(game.AmZug, amZug % players + 1) << "turns go round in slot order";
      } else {
        ASSERT_EQ(beyond, 1) << "exactly one winner";
        ASSERT_TRUE(right);
        ASSERT_EQ(view.winner, game.Spieler(amZug).Name);
        // Showing a question would have changed the number kept by the view.
        ASSERT_EQ(view.number, questionsBefore) << "nothing is asked after the win";
      }
    }
    view.number = 0;
  }
}

}  // namespace
}  // namespace ratefix
