// Scans, parses, prepares and runs arbitrary scripts with the installer's built-in table and the
// built-ins that need no window, under a step limit so that endless loops stop. Run with
// -dict=../script_syntax/script.dict and the corpus folder.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "installer/host/builtin_table.h"
#include "installer/host/pure_builtins.h"
#include "installer/script/c_interpreter.h"
#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& r) {
      return r.buttons == platform::MsgButtons::YesNo ? platform::MsgResult::No : platform::MsgResult::Ok;
    });
    return true;
  }();
  (void)quiet;
  if (size > 20000) return 0;

  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    script::ScanScriptText(text);
  } catch (const platform::AppError&) {
    return 0;
  }
  if (!script::ParseScript(script::FirstToken())) return 0;

  script::TCInterpreterEx interp;
  interp.SetStepLimit(20000);
  interp.OnInitialize = [](script::TCInterpreterEx& i) { installer::registerBuiltins(i); };
  installer::ScriptRandom random;
  interp.OnExecuteCustomFunction = [&](script::TCInterpreterEx& i, const std::string& name,
                                       script::TScriptVar* args) {
    std::unique_ptr<script::TScriptVar> result;
    if (name == "sleep" || name == "gettickcount") return result;  // time would only slow the run
    if (installer::runPureBuiltin(i, name, args, random, result) ||
        installer::runMessageBuiltin(i, name, args, result))
      return result;
    if (name == "getStartmenuItems") {  // the one built-in that returns an array
      auto a = std::make_unique<script::TScriptVar>();
      a->InitArray(script::kTypeString, 3, 4);
      for (int32_t e = 1; e <= 3; ++e) a->SetStringAt(e, "dir");
      return a;
    }
    return result;
  };
  interp.Prepare(script::ProgramRoot());
  if (!interp.PreCheck() || !interp.CheckMain().empty()) return 0;
  try {
    interp.CallFunction(interp.FindFunction("main"));
  } catch (const platform::AppError&) {
  }
  interp.FreeGlobals();
  return 0;
}
