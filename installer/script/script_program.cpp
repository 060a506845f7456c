/*
 * Lays out the frame of each function-table entry, has function bodies compiled on demand and
 * collects the tables that flat code refers to by index. The constructor sizes the function list
 * once and describes each entry; code() then fills an entry's typed or generic form at its first
 * request. The add methods append to the shared tables and return the new index, so indexes stored
 * in code stay valid while pointers into the tables may not.
 */
#include "installer/script/script_program.h"

#include "installer/script/script_compiler.h"

namespace script {

namespace {

// Every name a declaration in the subtree declares, in script order.
void collectDeclared(const TSyntaxNode* node, std::vector<std::string_view>& names) {
  if (node->Kind == tkDeclaration) {
    // The names start at the second child; a declaration without children yields none.
    for (const TSyntaxNode* id = node->FirstChild() ? node->FirstChild()->Next() : nullptr; id; id = id->Next())
      names.push_back(id->Text());
    return;
  }
  for (const TSyntaxNode* c = node->FirstChild(); c; c = c->Next()) collectDeclared(c, names);
}

}  // namespace

ScriptProgram::ScriptProgram(TCInterpreterEx& owner) : typedCode(owner.typedCode_), owner_(owner) {
  functions.resize(owner.functions_.size());
  for (size_t i = 0; i < functions.size(); ++i) describe(static_cast<int32_t>(i));
}

void ScriptProgram::describe(int32_t fn) {
  const TFunctionEntry& e = entry(fn);
  FunctionInfo& f = functions[size_t(fn)];
  f.paramCount = e.ParamCount;
  f.host = e.Body == nullptr;
  std::unordered_map<std::string_view, int32_t> slots;
  bool repeated = false;
  for (int32_t p = 0; p < e.ParamCount; ++p) {
    const std::string& name = e.Params[p].Name;
    // For parameters a, b, a the slots become 0, 1, 0: paramSlots has three entries,
    // paramSlotCount is 2, and the repeat rules out a typed form.
    auto [it, fresh] = slots.try_emplace(name, static_cast<int32_t>(slots.size()));
    repeated = repeated || !fresh;
    if (fresh) f.localNames.push_back(name);
    f.paramSlots.push_back(it->second);
    f.paramTypes.push_back(declaredKind(e.Params[p].ParamType));
  }
  f.paramSlotCount = static_cast<int32_t>(slots.size());
  if (f.host) {
    // For a host function the same numbering selects argument records instead of frame slots.
    f.hostRecord = f.paramSlots;
    f.hostRecordCount = f.paramSlotCount;
    f.paramSlots.clear();
    f.localNames.clear();
    return;
  }
  std::vector<std::string_view> declared;
  collectDeclared(e.Body, declared);
  // A local named like a parameter, or declared twice, keeps the slot it already has, so slot
  // numbers stay dense and parameters come first.
  for (std::string_view name : declared)
    if (slots.try_emplace(name, static_cast<int32_t>(slots.size())).second) f.localNames.emplace_back(name);
  f.localCount = static_cast<int32_t>(slots.size());
  f.typedForm = typedCode && e.ParamCount > 0 && !repeated;
}

const FunctionCode& ScriptProgram::code(int32_t fn, Form form) {
  FunctionInfo& f = functions[size_t(fn)];
  // A typed request without a typed form lands on the cached generic code, so no second copy is
  // compiled.
  const bool typed = form == Form::Typed && f.typedForm;
  std::unique_ptr<FunctionCode>& slot = typed ? f.typed : f.generic;
  if (!slot) slot = compileFunction(*this, fn, typed);
  return *slot;
}

bool ScriptProgram::fitsTyped(int32_t fn, const SType* kinds, int32_t count) const {
  const FunctionInfo& f = functions[size_t(fn)];
  if (!f.typedForm) return false;
  for (int32_t p = 0; p < f.paramCount && p < count; ++p)
    if (kinds[p] != f.paramTypes[size_t(p)]) return false;
  return true;
}

int32_t ScriptProgram::globalId(std::string_view name) {
  // Ids count up from 0 and equal the name's position in globalNames, an order the runner's table
  // of globals relies on.
  auto [it, fresh] = globalIds_.try_emplace(std::string(name), static_cast<int32_t>(globalNames.size()));
  if (fresh) globalNames.emplace_back(name);
  return it->second;
}

int32_t ScriptProgram::addSite(const TSyntaxNode* node, int32_t local, int32_t global) {
  Site s;
  if (node) {
    s.line = uint32_t(node->Line < 0 ? 0 : node->Line);
    s.column = uint32_t(node->Column < 0 ? 0 : node->Column);
  }
  s.local = local;
  s.global = global;
  sites.push_back(s);
  return static_cast<int32_t>(sites.size() - 1);
}

int32_t ScriptProgram::addText(std::string text) {
  texts.push_back(std::move(text));
  return static_cast<int32_t>(texts.size() - 1);
}

int32_t ScriptProgram::addString(std::string_view s) {
  ScriptString str;
  str.assign(s);
  strings.push_back(str);
  return static_cast<int32_t>(strings.size() - 1);
}

int32_t ScriptProgram::functionIndex(std::string_view name) const {
  const int32_t i = owner_.findFunctionIndex(name);
  return i >= 0 && size_t(i) < functions.size() ? i : -1;
}

}  // namespace script
