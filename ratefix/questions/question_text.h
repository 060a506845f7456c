#pragma once
// The readable text form of a question file (UTF-8), written and read by lmq and by the quiz
// editor's import and export:
//
//   # comment
//   Autor: <text>            optional, before the first question
//   Hersteller: ja|nein      optional, before the first question
//
//   Frage: <question>
//   Richtig: <right answer>
//   Falsch: <wrong answer>
//   Falsch: <other wrong answer>
//
// Blank lines separate the blocks; blanks around a value are dropped. A text that begins or
// ends with a blank stands in double quotes, which keep it whole: `Richtig: " 42 "`. Quotes
// are taken off only when the text between them begins or ends with a blank or is itself in
// quotes, so sources written before quoting existed read as they always did; a text that
// begins and ends with a quote is therefore written in one more pair: `Richtig: ""Faust""`.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ratefix/questions/question_file.h"
#include "ratefix/questions/quiz_frage.h"

namespace ratefix {

struct QuestionText {
  std::optional<std::string> author;  // Windows-1252
  std::optional<bool> maker;
  std::vector<TQuizFrage> questions;  // Windows-1252 texts
};

// A fault in the text; what() is UTF-8 and begins with "Zeile N: ".
class QuestionTextError : public std::runtime_error {
 public:
  QuestionTextError(size_t line, const std::string& what);
  size_t line() const { return line_; }

 private:
  size_t line_;
};

// Refuses a text with more than `capacity` questions, naming the line of the first one too many.
QuestionText ReadQuestionText(std::string_view utf8, size_t capacity = kPoolCapacity);

// Version and count as comment lines (every save sets them anew), then author, maker mark and
// the questions, so that reading the result gives the same author, mark and questions back.
std::string WriteQuestionText(const QuestionFileContent& file);

}  // namespace ratefix
