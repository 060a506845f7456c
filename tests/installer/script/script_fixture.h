#pragma once
// Scans, parses and prepares a script text for the interpreter tests; records message boxes.
#include <gtest/gtest.h>

#include <string>

#include "installer/script/c_interpreter.h"
#include "installer/script/c_scanner.h"
#include "platform/core/errors.h"
#include "platform/core/message_recorder.h"

namespace script_test {

class ScriptFixture {
 public:
  // Parses and prepares; `hostSetup` runs as OnInitialize.
  bool load(const std::string& text, script::TOnInitialize hostSetup = {}) {
    script::ScanScript(script::SplitScriptLines(text));
    if (!script::ParseScript(script::FirstToken())) return false;
    interp.OnInitialize = std::move(hostSetup);
    interp.Prepare(script::ProgramRoot());
    return true;
  }
  // Runs main and returns its value (none as nullptr).
  std::unique_ptr<script::TScriptVar> runMain() {
    return interp.CallFunction(interp.FindFunction("main"));
  }
  // main's INT result; fails the test when there is none.
  int32_t intResult(const std::string& text) {
    EXPECT_TRUE(load(text)) << text;
    auto v = runMain();
    EXPECT_TRUE(v) << text;
    return v ? v->IntAt(0) : -999999;
  }
  // The text of the run-time error a script raises, or "" when it raises none.
  std::string errorOf(const std::string& text) {
    EXPECT_TRUE(load(text)) << text;
    try {
      runMain();
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }

  platform::MessageRecorder boxes;
  script::TCInterpreterEx interp;
};

}  // namespace script_test
