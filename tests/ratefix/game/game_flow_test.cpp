/*
 * Plays whole games against a fake view that records every call it gets as a line of text, and
 * compares those lines, the players' fields and the turn with what the rules demand. The fixture
 * writes a real question file to a temporary folder and lists it as the first file, so StartGame
 * runs its true loading path. Clicks enter through the view and keys go straight to the game; both
 * run the complete answer evaluation, next question included, before they return. Message boxes
 * are caught by a recorder, and the view's clock is simulated, so no test waits in real time.
 */
#include "ratefix/game/game_flow.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/message_recorder.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/game_random.h"
#include "tests/ratefix/game/fake_game_view.h"
#include "tests/support/temp_folder.h"

namespace ratefix {
namespace {

using Calls = std::vector<std::string>;

// Each text carries its role as a letter and its record as a number: record 3 is Q3, R3, A3, B3,
// with R the right answer. A test can therefore tell from any shown text which record it came from
// and which column it stood in.
std::vector<TQuizFrage> questions(int n) {
  std::vector<TQuizFrage> q;
  for (int i = 1; i <= n; ++i) {
    std::string s = std::to_string(i);
    q.push_back({"Q" + s, "R" + s, "A" + s, "B" + s});
  }
  return q;
}

class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key is set before useQuestions writes the first file, because question files hold
    // encoded text.
    InitCoding(kProgramKey);
    useQuestions(40);
    view.game = &game;
  }

  void useQuestions(int n) {
    SaveQuestionFile(path, questions(n), "", false);
    files[0] = {true, path};
  }
  void start(const std::string& s1, const std::string& s2 = "", const std::string& s3 = "",
             const std::string& s4 = "") {
    // ASSERT_TRUE inside a helper leaves only the helper: after a refused start the failure is
    // recorded, but the calling test runs on.
    ASSERT_TRUE(game.StartGame(s1, s2, s3, s4));
  }
  // Steps to the next slot in a circle: 1 gives 2, 2 gives 3, 3 gives 1. The result is never the
  // right slot. Call it before answering, since the next question changes RichtigeStelle.
  int wrongSlot() const { return game.RichtigeStelle % 3 + 1; }
  // The answer sequence's calls from the click on, up to the next turn's ShowResult.
  Calls answer(int slot) {
    view.calls.clear();
    view.click(slot);
    Calls out;
    for (auto& c : view.calls) {
      // Each turn begins by clearing the result text, so this call marks the border. After a win
      // no turn follows, the loop runs to the end and the whole list is returned. view.calls
      // itself stays uncut for tests that look at the next turn.
      if (c == "ShowResult '' ButtonFace") break;
      out.push_back(c);
    }
    return out;
  }

  testing_support::TempFolder folder;
  std::string path = folder.file("fragen.lmq");
  platform::MessageRecorder boxes;
  FileList files;
  QuestionPool pool;
  FakeGameView view;
  // Declared last because it is built from view, pool and files: members are created in order of
  // declaration and destroyed in reverse, so the game never outlives what it refers to. The view's
  // pointer back to the game can only be set afterwards, in SetUp.
  Game game{view, pool, files};
};

TEST_F(GameFlowTest, NoNamesRefusesBeforeLoading) {
  files[1] = {true, folder.file("fehlt.lmq")};
  EXPECT_FALSE(game.StartGame("", "", "", ""));
  ASSERT_EQ(boxes.shown.size(), 1u);  // no missing-file message: nothing was loaded
  EXPECT_EQ(boxes.shown[0].caption, "Nanu?");
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_EQ(boxes.shown[0].text,
            "Sie sollten mindestens einen Namen eingeben,\rum vern\xFCnftig spielen zu k\xF6nnen!");
  EXPECT_FALSE(game.SpielLaeuft);
  EXPECT_TRUE(view.calls.empty());
}

// Only an empty name leaves a seat out; a name of three blanks counts as a player. The names close
// up, so Bea and Dirk, entered second and fourth, become players 1 and 2.
TEST_F(GameFlowTest, SeatingLeavesNoGaps) {
  struct Case {
    std::array<std::string, 4> names;
    std::vector<std::string> seated;
  } cases[] = {
      {{"", "Bea", "", "Dirk"}, {"Bea", "Dirk"}},
      {{"", "", "Cem", ""}, {"Cem"}},
      {{"   ", "", "", ""}, {"   "}},
      {{"Ann", "Bea", "Cem", "Dirk"}, {"Ann", "Bea", "Cem", "Dirk"}},
  };
  // One Game object plays all the cases, so each start also has to clear up after the game before
  // it. For Cem alone that means RemoveToken 2, 3 and 4. The removals are expected for every free
  // slot, even where no token stood.
  for (const Case& c : cases) {
    view.calls.clear();
    start(c.names[0], c.names[1], c.names[2], c.names[3]);
    ASSERT_EQ(game.SpielerAnzahl, int(c.seated.size()));
    Calls expected;
    for (size_t i = 0; i < c.seated.size(); ++i) {
      EXPECT_EQ(game.Spieler(int(i) + 1).Name, c.seated[i]);
      EXPECT_EQ(game.Spieler(int(i) + 1).Feld, 0);
      expected.push_back("MoveToken " + std::to_string(i + 1) + " 0 0");
    }
    // The tokens of the last game's other players leave the board.
    for (size_t slot = c.seated.size() + 1; slot <= 4; ++slot)
      expected.push_back("RemoveToken " + std::to_string(slot));
    expected.insert(expected.end(), {"ShowResult '' ButtonFace", "ShowTurn 1",
                                     "ShowQuestion " + std::to_string(1)});
    EXPECT_EQ(view.calls, expected);
    EXPECT_EQ(game.AmZug, 1);
    EXPECT_TRUE(game.SpielLaeuft);
    EXPECT_TRUE(game.AntwortMoeglich);
  }
}

// The pool is loaded before anybody is seated: when no questions come out of it, the running game
// is ended, but its players keep their names. The refusal is a false result with two boxes, first
// the loader's own and then the reason why there is no game.
TEST_F(GameFlowTest, EmptyPoolRefusesAndEndsTheRunningGame) {
  start("Ann", "Bea");
  std::filesystem::remove(platform::nativePath(path));
  view.calls.clear();
  EXPECT_FALSE(game.StartGame("Cem", "", "", ""));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, "Fehler beim Laden!");
  EXPECT_EQ(boxes.shown[1].caption, "Abbruch - kein Spiel m\xF6glich!");
  EXPECT_EQ(boxes.shown[1].icon, platform::MsgIcon::Error);
  // The literal is split after the escapes because a hex escape swallows every hex digit that
  // follows; b, e and f would otherwise become part of the character code.
  EXPECT_EQ(boxes.shown[1].text,
            "Es sind zu wenig Fragen f\xFCr ein Spiel vorhanden!\rWahrscheinlich trat beim Laden "
            "der Datei(en) ein Fehler auf!\r\r\xDC" "berpr\xFC" "fen Sie die Liste der verwendeten "
            "Fragen (im Men\xFC \"Extras\")!");
  EXPECT_FALSE(game.SpielLaeuft);
  EXPECT_EQ(view.calls, Calls{"ShowNoGame"}) << "the old question goes, the window says why";
  EXPECT_EQ(game.Spieler(1).Name, "Ann") << "players stay as they were";
  view.calls.clear();
  // With the game ended, neither an answer nor the button for another question may reach the view.
  view.click(1);
  game.Button1Click();
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(GameFlowTest, LoadErrorEndsTheRunningGame) {
  start("Ann");
  // The file starts correctly and breaks off at its fourth line, so the loader fails in the middle
  // of a file that it did recognise. Unlike a missing file this comes out of StartGame as an
  // exception, and the old game must already be over by then.
  std::string bad = std::string(kQuestionFileLine1) + "\r\n" + kQuestionFileLine2 + "\r\n" +
                    EncodeText(kRecognitionText) + "\r\n" + EncodeText("zwei") + "\r\n";
  platform::writeFileAtomically(path, bad);
  view.calls.clear();
  EXPECT_THROW(game.StartGame("Ann", "", "", ""), platform::AppError);
  EXPECT_FALSE(game.SpielLaeuft);
  EXPECT_EQ(view.calls, Calls{"ShowNoGame"});
}

// ShowNoGame is sent only when a running game was ended. Here none was, so the view must hear
// nothing at all.
TEST_F(GameFlowTest, ARefusedFirstGameHasNoGameToEnd) {
  std::filesystem::remove(platform::nativePath(path));
  EXPECT_FALSE(game.StartGame("Ann", "", "", ""));
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(GameFlowTest, AnswerOrdersFollowTheTable) {
  start("Ann");
  const Calls rows[6] = {{"R", "A", "B"}, {"R", "B", "A"}, {"B", "A", "R"},
                         {"A", "B", "R"}, {"A", "R", "B"}, {"B", "R", "A"}};
  // The place of R in the row of the same index, counted from 1: row 2 is B, A, R and gives 3, row
  // 4 is A, R, B and gives 2.
  const int richtig[6] = {1, 1, 3, 3, 2, 2};
  std::set<uint32_t> seen;
  // Tries seeds until each of the six orders has come up. The limit keeps a generator that never
  // yields one of them from looping forever; the count after the loop then fails.
  for (uint32_t seed = 1; seen.size() < 6 && seed < 1000; ++seed) {
    // A second generator with the same seed foretells the draw. This holds only while the answer
    // order is the first number Button1Click takes from gameRandom(); another draw before it would
    // make r the wrong row.
    GameRandom probe;
    probe.seed = seed;
    uint32_t r = probe.Random(6);
    gameRandom().seed = seed;
    game.Button1Click();
    ASSERT_EQ(view.frage, pool.record(view.number).Frage);
    std::string n = view.frage.substr(1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(view.antworten[s], rows[r][s] + n) << "r=" << r;
    EXPECT_EQ(game.Antworten, view.antworten);
    EXPECT_EQ(game.RichtigeStelle, richtig[r]);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST_F(GameFlowTest, RightAnswerSequence) {
  start("Ann", "Bea");
  EXPECT_EQ(answer(game.RichtigeStelle),
            (Calls{"Sound xxba", "displayMouseMove " + std::to_string(game.RichtigeStelle),
                   "Sound xxba wait", "Mark " + std::to_string(game.RichtigeStelle) + " ChosenRight",
                   "ShowResult 'Richtig!' Lime", "Sound xxbc wait",
                   "MoveToken 1 0 1"}));
  EXPECT_EQ(game.Spieler(1).Feld, 1);
  EXPECT_EQ(game.AmZug, 2);
  // answer() cut its copy at the turn change, but view.calls still ends with the next player's
  // question.
  EXPECT_EQ(view.calls.back().substr(0, 12), "ShowQuestion");
  EXPECT_TRUE(game.AntwortMoeglich);
}

// With sounds off, a pause of 1000 ms follows the wrong sound's call, which is recorded either
// way. Showing the right answer adds its mark and five inversions, each followed by 500 ms, so the
// blinking takes 2500 ms and its odd count leaves the band inverted.
TEST_F(GameFlowTest, WrongAnswerNeverMovesAndBlinksWhenAsked) {
  struct Case {
    bool sounds, showRight;
    Calls tail;  // after the wrong sound
  } cases[] = {
      {true, false, {}},
      {false, false, {"Wait 1000"}},
      {true, true, {"Mark R Right", "InvertBand R", "Wait 500", "InvertBand R", "Wait 500", "InvertBand R",
                    "Wait 500", "InvertBand R", "Wait 500", "InvertBand R", "Wait 500"}},
      {false, true, {"Wait 1000", "Mark R Right", "InvertBand R", "Wait 500", "InvertBand R", "Wait 500",
                     "InvertBand R", "Wait 500", "InvertBand R", "Wait 500", "InvertBand R",
                     "Wait 500"}},
  };
  for (const Case& c : cases) {
    start("Ann", "Bea");
    view.sounds = c.sounds;
    view.rightAnswerOption = c.showRight;
    // Both slots are read before the answer, because the next question is dealt within the same
    // click and replaces RichtigeStelle.
    std::string r = std::to_string(game.RichtigeStelle);
    int wrong = wrongSlot();
    Calls expected = {"Sound xxba", "displayMouseMove " + std::to_string(wrong),
                      "Sound xxba wait", "Mark " + std::to_string(wrong) + " ChosenWrong",
                      "ShowResult 'Falsch!' Red", "Sound xxbd wait"};
    for (std::string t : c.tail) {
      // Only the first " R" is replaced, so with right slot 2 "Mark R Right" becomes "Mark 2
      // Right" and the mark's name survives. The Wait lines have no placeholder and pass
      // unchanged.
      if (const size_t at = t.find(" R"); at != std::string::npos) t.replace(at + 1, 1, r);
      expected.push_back(t);
    }
    EXPECT_EQ(answer(wrong), expected) << c.sounds << c.showRight;
    EXPECT_EQ(game.Spieler(1).Feld, 0);
    EXPECT_EQ(game.AmZug, 2);
  }
}

// A right answer moves one field, then on past each field that another player holds. From 3 with 4
// and 5 taken the target is 6, whichever player stands on which. Occupied fields can carry a
// player over the end: from 33 with 34 and 35 taken it is 36, a win.
TEST_F(GameFlowTest, MovesSkipOccupiedFieldsAndWinBeyond35) {
  struct Case {
    std::array<int, 3> fields;  // Ann, Bea, Cem before Ann's right answer
    int target;
  } cases[] = {
      {{3, 4, 5}, 6},
      {{3, 5, 4}, 6},
      {{0, 2, 1}, 3},
      {{35, 1, 2}, 36},
      {{34, 35, 2}, 36},
      {{33, 34, 35}, 36},
  };
  for (const Case& c : cases) {
    start("Ann", "Bea", "Cem");
    for (int s = 1; s <= 3; ++s) game.Spieler(s).Feld = c.fields[s - 1];
    Calls calls = answer(game.RichtigeStelle);
    std::string move = "MoveToken 1 " + std::to_string(c.fields[0]) + " " + std::to_string(c.target);
    ASSERT_GE(calls.size(), 7u);
    // Six calls for click, mark, result and sounds come before the move, so the token's move has
    // index 6.
    EXPECT_EQ(calls[6], move);
    EXPECT_EQ(game.Spieler(1).Feld, c.target);
    if (c.target > kLastField) {
      EXPECT_EQ(Calls(calls.begin() + 7, calls.end()), (Calls{"ShowWinner Ann", "Sound xxbe wait"}));
      // Equal sizes prove that answer() found no turn change to cut at.
      EXPECT_EQ(view.calls.size(), calls.size()) << "nothing is asked after the win";
      EXPECT_FALSE(game.SpielLaeuft);
      view.calls.clear();
      view.click(1);
      game.Button1Click();
      EXPECT_TRUE(view.calls.empty());
    } else {
      EXPECT_TRUE(game.SpielLaeuft);
      EXPECT_EQ(game.AmZug, 2);
    }
  }
}

TEST_F(GameFlowTest, OnePlayerHasEveryTurn) {
  start("", "Solo");
  for (int turn = 1; turn <= 4; ++turn) {
    EXPECT_EQ(game.AmZug, 1);
    view.click(game.RichtigeStelle);
    EXPECT_EQ(game.Spieler(1).Feld, turn);
  }
}

// The fake view runs pendingInput in the game's input pause, as if the clicks had queued up during
// the evaluation. All three slots are clicked, so the right one is among them wherever it lies.
TEST_F(GameFlowTest, InputDuringTheInputPauseIsConsumedUnanswered) {
  start("Ann", "Bea");
  int pauses = 0;
  view.pendingInput = [&] {
    ++pauses;
    view.click(1);
    view.click(2);
    view.click(3);
  };
  uint32_t before = view.now;
  answer(game.RichtigeStelle);
  // Taken out again before the locals that the lambda refers to go out of scope, as the view lives
  // longer than they do.
  view.pendingInput = nullptr;
  EXPECT_GT(pauses, 0);
  EXPECT_GT(view.now - before, 50u);
  // One answer, one next question; the queued clicks did nothing.
  int answers = 0;
  for (auto& c : view.calls) answers += c == "Sound xxba wait";
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(game.AmZug, 2);
  EXPECT_TRUE(game.AntwortMoeglich);
}

// A slot key highlights and answers at once, whereas the arrows only highlight and Enter answers.
// From no highlight Down goes to 1 and Up to 3. At either end the highlight stays put instead of
// wrapping, but HoverSlot is still called again. Enter without a highlight does nothing.
TEST_F(GameFlowTest, KeysMoveTheHighlightAndAnswer) {
  using K = AnswerKey;
  struct Case {
    std::vector<K> keys;
    Calls hovers;   // the highlight moves before an answer, in order
    int answered;   // 0: no answer
  } cases[] = {
      {{K::Slot2}, {"HoverSlot 2"}, 2},
      {{K::Slot3}, {"HoverSlot 3"}, 3},
      {{K::Down, K::Down, K::Enter}, {"HoverSlot 1", "HoverSlot 2"}, 2},
      {{K::Up, K::Enter}, {"HoverSlot 3"}, 3},
      {{K::Down, K::Up, K::Up}, {"HoverSlot 1", "HoverSlot 1", "HoverSlot 1"}, 0},
      {{K::Up, K::Down, K::Down}, {"HoverSlot 3", "HoverSlot 3", "HoverSlot 3"}, 0},
      {{K::Enter}, {}, 0},
  };
  for (const Case& c : cases) {
    start("Ann", "Bea");
    view.calls.clear();
    const bool right = c.answered == game.RichtigeStelle;
    for (K key : c.keys) game.displayKeyDown(key);
    Calls hovers(view.calls.begin(), view.calls.begin() + std::min(c.hovers.size(), view.calls.size()));
    EXPECT_EQ(hovers, c.hovers);
    if (c.answered == 0) {
      EXPECT_EQ(view.calls.size(), c.hovers.size()) << "no answer";
      EXPECT_EQ(game.AmZug, 1);
      continue;
    }
    ASSERT_GT(view.calls.size(), c.hovers.size() + 1);
    // A key answer starts here directly; the press sound and the mouse move that a click causes
    // first are absent.
    EXPECT_EQ(view.calls[c.hovers.size()], "Sound xxba wait");
    EXPECT_EQ(view.calls[c.hovers.size() + 1],
              "Mark " + std::to_string(c.answered) + (right ? " ChosenRight" : " ChosenWrong"));
    EXPECT_EQ(game.AmZug, 2);
  }
}

TEST_F(GameFlowTest, KeysDoNothingWhileNoAnswerIsAccepted) {
  game.displayKeyDown(AnswerKey::Slot1);  // before the first game
  EXPECT_TRUE(view.calls.empty());
  start("Ann", "Bea");
  int answers = 0;
  view.pendingInput = [&] {
    for (AnswerKey k : {AnswerKey::Slot1, AnswerKey::Down, AnswerKey::Enter}) game.displayKeyDown(k);
  };
  view.calls.clear();
  view.click(wrongSlot());
  view.pendingInput = nullptr;
  for (auto& c : view.calls) answers += c == "Sound xxba wait";
  EXPECT_EQ(answers, 1) << "keys held back during the evaluation are consumed unanswered";
  // One field from the end, so that Bea's next right answer wins and leaves no game for the last
  // key to act on.
  game.Spieler(2).Feld = 35;
  view.click(game.RichtigeStelle);  // Bea wins
  ASSERT_FALSE(game.SpielLaeuft);
  view.calls.clear();
  game.displayKeyDown(AnswerKey::Slot2);
  EXPECT_TRUE(view.calls.empty());
}

// The pause ends only once more than 50 ms have gone by. Steps of 25 reach 25, 50 and 75, which
// takes three rounds, and a step of exactly 50 needs a second one; 51 is enough at once.
TEST_F(GameFlowTest, InputPauseLastsMoreThan50ms) {
  start("Ann");
  struct Case {
    uint32_t step;
    int rounds;  // input rounds until the clock is past 50 ms
  } cases[] = {{25, 3}, {10, 6}, {50, 2}, {51, 1}};
  for (const Case& c : cases) {
    view.inputStep = c.step;
    view.inputRounds = 0;
    game.Button1Click();
    EXPECT_EQ(view.inputRounds, c.rounds) << "step " << c.step;
    EXPECT_TRUE(game.AntwortMoeglich);
  }
}

// A press gives its sound and updates the highlight even outside the bands, but a release answers
// only when a slot is highlighted.
TEST_F(GameFlowTest, ReleaseWithoutHoverDoesNothing) {
  start("Ann");
  view.calls.clear();
  game.displayMouseUp(0, 2);  // no press, nothing hovered
  game.displayMouseDown(0, 0);  // press outside the bands
  game.displayMouseUp(0, 0);
  EXPECT_EQ(view.calls, (Calls{"Sound xxba", "displayMouseMove 0"}));
  EXPECT_TRUE(game.AntwortMoeglich);
}

TEST_F(GameFlowTest, PoolOfOneDealsTheSameQuestionEveryTurn) {
  useQuestions(1);
  start("Ann", "Bea");
  for (int turn = 0; turn < 3; ++turn) {
    EXPECT_EQ(view.number, 1);
    EXPECT_EQ(view.frage, "Q1");
    view.click(wrongSlot());
  }
  // The first question comes without a box. Each of the three that follow finds the pool used up,
  // reports it and starts over at number 1.
  EXPECT_EQ(boxes.shown.size(), 3u);
  for (auto& b : boxes.shown) EXPECT_EQ(b.caption, "Fragen aus...");
}

TEST_F(GameFlowTest, NewGameReplacesTheRunningOne) {
  start("Ann", "Bea");
  view.click(game.RichtigeStelle);
  start("Cem");
  EXPECT_EQ(game.SpielerAnzahl, 1);
  EXPECT_EQ(game.Spieler(1).Name, "Cem");
  EXPECT_EQ(game.Spieler(1).Feld, 0);
  EXPECT_EQ(game.AmZug, 1);
  EXPECT_EQ(view.number, 1) << "the counter starts anew";
}

}  // namespace
}  // namespace ratefix
