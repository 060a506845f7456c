// The readable question text on arbitrary bytes: a text that reads must read back the same
// from what the writer makes of it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ratefix/questions/question_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ratefix::QuestionText first;
  try {
    first = ratefix::ReadQuestionText(std::string_view(reinterpret_cast<const char*>(data), size), 50);
  } catch (const ratefix::QuestionTextError&) {
    return 0;
  }
  ratefix::QuestionFileContent file;
  file.Autor = first.author.value_or("");
  file.VonHersteller = first.maker.value_or(false);
  file.records = first.questions;
  ratefix::QuestionText again = ratefix::ReadQuestionText(ratefix::WriteQuestionText(file), 50);
  if (again.questions != first.questions || again.author.value_or("") != file.Autor) std::abort();
  return 0;
}
