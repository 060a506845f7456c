#pragma once
// The compiled program: what every entry of the function table needs to be called, and the flat
// code of each script function, compiled on its first call in the form its arguments need.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "installer/script/c_interpreter.h"
#include "installer/script/script_code.h"

namespace script {

// The operand kind of a declared type (40, 41 or 42).
inline SType declaredKind(int32_t type) {
  return type == kTypeBool ? SType::Bool : type == kTypeString ? SType::Str : SType::Int;
}

struct FunctionInfo {
  bool host = true;  // no body: the call goes to the host
  int32_t paramCount = 0;
  // Script functions: parameter i lives in slot paramSlots[i] (a repeated name shares its slot);
  // the parameters' slots come first in the frame, the other locals after them.
  std::vector<int32_t> paramSlots;
  std::vector<SType> paramTypes;  // as declared: Int, Bool or Str
  int32_t paramSlotCount = 0;
  int32_t localCount = 0;
  std::vector<std::string> localNames;  // per slot
  // A typed form exists when the parameters have distinct names; calls with arguments of the
  // declared types enter it, all others the generic form.
  bool typedForm = false;
  // Host functions: argument i goes into record hostRecord[i] of the list passed (a repeated
  // parameter name shares its record).
  std::vector<int32_t> hostRecord;
  int32_t hostRecordCount = 0;

  std::unique_ptr<FunctionCode> typed, generic;
};

class ScriptProgram {
 public:
  explicit ScriptProgram(TCInterpreterEx& owner);

  // The code of a script function in the form asked for (Typed falls back to Generic where no
  // typed form exists), compiled on first use.
  const FunctionCode& code(int32_t fn, Form form);
  // Whether arguments of these kinds may enter the typed form.
  bool fitsTyped(int32_t fn, const SType* kinds, int32_t count) const;

  const bool typedCode;  // TCInterpreterEx::SetTypedCode at the time the program was made
  std::vector<FunctionInfo> functions;
  std::vector<Site> sites;
  std::vector<int32_t> lists;         // slot lists of declarations, argument lists (kind, value)
  std::vector<ScriptString> strings;  // literals
  std::vector<std::string> texts;     // error texts
  std::vector<std::string> globalNames;

  int32_t globalId(std::string_view name);
  int32_t addSite(const TSyntaxNode* node, int32_t local = -1, int32_t global = -1);
  int32_t addText(std::string text);
  int32_t addString(std::string_view s);

  const TFunctionEntry& entry(int32_t fn) const { return *owner_.functions_[size_t(fn)]; }
  // The function-table index a call of `name` reaches, -1 when none (also for functions
  // registered after this program was made).
  int32_t functionIndex(std::string_view name) const;

 private:
  void describe(int32_t fn);

  TCInterpreterEx& owner_;
  std::unordered_map<std::string, int32_t> globalIds_;
};

}  // namespace script
