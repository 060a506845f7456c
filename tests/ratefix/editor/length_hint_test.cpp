// The note on questions too long for the game's panel, measured as the panel draws.
#include "ratefix/editor/length_hint.h"

#include <gtest/gtest.h>

#include <string>

#include "ratefix/game/question_panel.h"
#include "tests/support/test_app.h"

using ratefix::TQuizFrage;

namespace {

TEST(LengthHintTest, NamesWhatTheGamesPanelCannotShow) {
  testing_support::testApp();
  const std::string many(200, 'a');
  std::string longQuestion;
  for (int k = 0; k < 200; ++k) longQuestion += "Wort ";
  std::string longAnswer;
  for (int k = 0; k < 25; ++k) longAnswer += "lang ";
  struct Case {
    TQuizFrage q;
    const char* hint;  // start of it; empty: none
  } cases[] = {
      {{"Wie heißt die Hauptstadt von Frankreich?", "Paris", "Lyon", "Marseille"}, ""},
      {{longQuestion, "a", "b", "c"}, "Zu lang f\xFCr das Spiel: die Fragestellung hat "},
      {{"Frage?", longAnswer + longAnswer, longAnswer + longAnswer, longAnswer + longAnswer},
       "Zu lang f\xFCr das Spiel: "},
      {{"Frage?", many, "b", "c"}, "Zu lang f\xFCr das Spiel: das Wort \"aaaaaaaaaaaaaaaaaaaaaaaa\x85\" ist breiter"},
  };
  for (const Case& c : cases) {
    const std::string hint = ratefix::LengthHint(c.q);
    EXPECT_TRUE(hint.starts_with(c.hint)) << hint;
    if (!*c.hint) {
      EXPECT_EQ(hint, "");
    }
  }
  EXPECT_NE(ratefix::LengthHint(cases[2].q).find("der Antworten fallen unten aus dem Fragefeld"), std::string::npos);
}

// The hint measures as the panel draws: the first answers that the panel cuts are the first
// the hint names.
TEST(LengthHintTest, AgreesWithTheGamesPanelAtTheEdge) {
  testing_support::testApp();
  ratefix::TQuestionPanel panel;
  std::string answer;
  bool hinted = false;
  for (int words = 1; words < 200 && !hinted; ++words) {
    answer += "Wort ";
    const TQuizFrage q{"Eine Frage mit ein paar Worten?", answer, answer, answer};
    hinted = !ratefix::LengthHint(q).empty();
    panel.ShowQuestion(1, q.Frage, {q.Richtig, q.Falsch1, q.Falsch2});
    EXPECT_EQ(hinted, panel.Band(3).bottom > ratefix::kPanelHeight) << words << " words";
  }
  EXPECT_TRUE(hinted);
}

}  // namespace
