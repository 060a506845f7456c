/*
 * Builds numbered questions, saves them into a test's temporary folder and loads question files
 * back, so tests can compare by predictable texts.
 */
#pragma once
// Question files for the editor's tests.
#include <string>
#include <vector>

#include "ratefix/questions/question_file.h"
#include "tests/support/temp_folder.h"

// n questions "Frage k", "Richtig k", "Falsch1 k", "Falsch2 k".
inline std::vector<ratefix::TQuizFrage> numberedQuestions(int n) {
  std::vector<ratefix::TQuizFrage> records;
  // Numbering starts at 1; an n of 0 gives an empty set.
  for (int k = 1; k <= n; ++k) {
    std::string s = std::to_string(k);
    records.push_back({"Frage " + s, "Richtig " + s, "Falsch1 " + s, "Falsch2 " + s});
  }
  return records;
}

inline std::string writeQuestionFile(const testing_support::TempFolder& folder, const std::string& name, int n,
                                     const std::string& author = "Autorin", bool maker = false) {
  std::string path = folder.file(name);
  ratefix::SaveQuestionFile(path, numberedQuestions(n), author, maker);
  return path;
}

// A failed load is recorded as a test failure, but the caller still gets empty content and runs
// on.
inline ratefix::QuestionFileContent rereadQuestionFile(const std::string& path) {
  auto content = ratefix::LoadQuestionFile(path);
  EXPECT_TRUE(content.has_value()) << path;
  return content.value_or(ratefix::QuestionFileContent{});
}
