// Scans, parses, prepares and runs arbitrary scripts with the installer's built-in table and the
// built-ins that need no window, under a step limit so that endless loops stop; each script runs
// once with typed code and once without, and both runs must show the same. Run with
// -dict=../script_syntax/script.dict and the corpus folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "installer/host/builtin_table.h"
#include "installer/script/c_interpreter.h"
#include "installer/script/c_parser.h"
#include "installer/script/c_scanner.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"

namespace {

std::vector<std::string> g_boxes;  // of the run going on

std::string describe(const script::ScriptStorage& v) {
  std::string s = std::to_string(v.VarType) + (v.IsArray ? "[" + std::to_string(v.Size) + "]" : "") + ":";
  const int32_t n = v.IsArray ? std::min(v.Capacity(), 12) : 1;
  for (int32_t i = 0; i < n; ++i) {
    if (v.VarType == script::kTypeString) s += std::string(v.StringAt(i)) + ",";
    else if (v.VarType == script::kTypeBool) s += std::to_string(v.ByteAt(i)) + ",";
    else if (v.VarType == script::kTypeInt) s += std::to_string(v.IntAt(i)) + ",";
  }
  return s;
}

// What a run of main showed: its value or error, the boxes, the globals afterwards.
std::string run(const script::TSyntaxNode* root, bool typed) {
  g_boxes.clear();
  script::TCInterpreterEx interp;
  interp.SetStepLimit(20000);
  interp.SetTypedCode(typed);
  interp.OnInitialize = [](script::TCInterpreterEx& i) { installer::registerBuiltins(i); };
  TXML package;
  UninstallRecord uninstall;
  installer::BuiltinHost host(package, uninstall);
  interp.OnExecuteCustomFunction = [&](script::TCInterpreterEx& i, const std::string& name,
                                       script::TScriptVar* args) -> std::unique_ptr<script::TScriptVar> {
    if (name == "sleep" || name == "gettickcount") return nullptr;  // time would only slow the run
    const installer::BuiltinDef* def = installer::findBuiltin(name);
    if (!def) return nullptr;
    using K = installer::BuiltinKind;
    if (def->kind == K::Pure || def->kind == K::Message) return installer::runBuiltin(*def, i, args, host);
    if (name == "getStartmenuItems") {  // the one built-in that returns an array
      auto a = std::make_unique<script::TScriptVar>();
      a->InitArray(script::kTypeString, 3, 4);
      for (int32_t e = 1; e <= 3; ++e) a->SetStringAt(e, "dir");
      return a;
    }
    return installer::emptyResult(*def);
  };
  interp.Prepare(root);
  if (!interp.PreCheck() || !interp.CheckMain().empty()) return "not run";
  std::string shown;
  try {
    auto v = interp.CallFunction(interp.FindFunction("main"));
    shown = v ? describe(*v) : "none";
  } catch (const platform::AppError& e) {
    shown = std::string("error ") + e.what();
  }
  for (const std::string& b : g_boxes) shown += "\n" + b;
  for (script::TScriptVar* v = interp.Globals(); v; v = v->Next.get()) shown += "\n" + v->Name + "=" + describe(*v);
  interp.FreeGlobals();
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& r) {
      g_boxes.push_back(r.caption + "|" + r.text);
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
  if (run(script::ProgramRoot(), true) != run(script::ProgramRoot(), false)) std::abort();
  return 0;
}
