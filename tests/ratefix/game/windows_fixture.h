#pragma once
// Shared set-up of the window tests: one application, private registry hives, recorded
// message boxes, no sounds, and a small question file in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/message_recorder.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/question_file.h"
#include "tests/support/scoped_home.h"
#include "tests/support/test_app.h"

namespace ratefix::testing {

class WindowTest : public ::testing::Test, private testing_support::WithTestApp {
 protected:

  // A question file of `count` questions; the right answer of question i is "richtig i".
  std::string questionFile(int count) {
    InitCoding(kProgramKey);
    std::vector<TQuizFrage> records;
    for (int i = 1; i <= count; ++i)
      records.push_back({"Frage " + std::to_string(i) + ": Welche Antwort ist die richtige?",
                         "richtig " + std::to_string(i), "falsch A " + std::to_string(i),
                         "falsch B " + std::to_string(i)});
    std::string path = (hives.root() / "fragen.lmq").string();
    SaveQuestionFile(path, records, "Tester", false);
    return path;
  }

  testing_support::ScopedHives hives;
  platform::MessageRecorder boxes;
};

}  // namespace ratefix::testing
