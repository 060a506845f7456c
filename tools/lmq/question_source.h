#pragma once
// The readable form of a question file that lmq converts from and to (UTF-8 text):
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
// Blank lines separate the blocks; blanks around a value are dropped.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ratefix/questions/question_file.h"
#include "ratefix/questions/quiz_frage.h"

namespace lmq {

struct QuestionSource {
  std::optional<std::string> author;  // Windows-1252
  std::optional<bool> maker;
  std::vector<ratefix::TQuizFrage> questions;  // Windows-1252 texts
};

// A fault in the source; what() is UTF-8 and names the line.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

QuestionSource parseQuestionSource(std::string_view utf8);

// The properties as comment lines, then the questions in the source form (UTF-8).
std::string formatQuestionSource(const ratefix::QuestionFileContent& file);

}  // namespace lmq
