/*
 * Measures the question with its three answers and words a note for the first thing that fails to
 * fit: question, answers, then a word that is too wide.
 */
#include "ratefix/editor/length_hint.h"

#include "ratefix/game/question_panel.h"

namespace ratefix {

namespace {

constexpr size_t kShownWordLength = 24;

}  // namespace

std::string LengthHint(const TQuizFrage& q) {
  const QuestionLayout l = MeasureQuestion(q.Frage, {q.Richtig, q.Falsch1, q.Falsch2});
  const std::string prefix = "Zu lang f\xFCr das Spiel: ";
  if (l.QuestionCut())
    return prefix + "die Fragestellung hat " + std::to_string(l.questionHeight / l.lineHeight) +
           " Zeilen, das Fragefeld zeigt " + std::to_string(l.questionBoxHeight / l.lineHeight) + ".";
  if (l.AnswersCut()) {
    // Rounds up, so a line that is cut only in part counts too: with a line height of 20, 1 pixel
    // too many gives (1 + 19) / 20 = 1.
    const int lines = (l.bands[2].bottom - kPanelHeight + l.lineHeight - 1) / l.lineHeight;
    return prefix + std::to_string(lines) +
           (lines == 1 ? " Zeile der Antworten f\xE4llt" : " Zeilen der Antworten fallen") + " unten aus dem Fragefeld.";
  }
  if (!l.tooWideWord.empty()) {
    std::string word = l.tooWideWord;
    if (word.size() > kShownWordLength) word = word.substr(0, kShownWordLength) + "\x85";
    return prefix + "das Wort \"" + word + "\" ist breiter als das Fragefeld.";
  }
  return {};
}

}  // namespace ratefix
