#pragma once
// The interpreter of the install-script language and its face towards the host, TCInterpreterEx:
// global list, function table, host functions, argument access, control table and events.
//
// A script function is translated into flat code on its first call (variables resolved to
// slots, functions to table indices, operations on values of known types typed); the visible
// behaviour is that of walking the tree: one scope per call plus the globals, truth as the
// first byte, both operands of && and || evaluated, return ending only its own block.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "installer/script/c_parser.h"
#include "installer/script/name_index.h"
#include "installer/script/script_vars.h"

namespace script {

constexpr int32_t kMaxFunctions = 500;
constexpr int32_t kMaxParams = 20;
constexpr int32_t kMaxControls = 1000;
// Script calls nested deeper than this end the run with kRecursionTooDeep.
constexpr int32_t kMaxCallDepth = 2000;

struct TParamDef {
  std::string Name;
  int32_t ParamType = kTypeInt;
};

struct TFunctionEntry {
  std::string Name;
  const TSyntaxNode* Definition = nullptr;  // none for a host function
  const TSyntaxNode* Body = nullptr;        // none for a host function
  int32_t ParamCount = 0;
  TParamDef Params[kMaxParams];
  int32_t ResultType = kTypeVoid;
};

// An object a host function created (a window or control); the control table owns it.
class TControlObject {
 public:
  virtual ~TControlObject() = default;
};

struct TControlEntry {
  std::unique_ptr<TControlObject> object;
  std::string handler;
  std::string name;
};

class TCInterpreterEx;
using TOnInitialize = std::function<void(TCInterpreterEx& sender)>;
// Returns the call's value (owned by the interpreter from then on) or none.
using TOnExecuteCustomFunction = std::function<std::unique_ptr<TScriptVar>(
    TCInterpreterEx& sender, const std::string& name, TScriptVar* localstack)>;

class ScriptProgram;  // the compiled form
class ScriptRunner;   // the state of running calls

class TCInterpreterEx {
 public:
  TCInterpreterEx();
  ~TCInterpreterEx();
  TCInterpreterEx(const TCInterpreterEx&) = delete;
  TCInterpreterEx& operator=(const TCInterpreterEx&) = delete;

  TOnInitialize OnInitialize;
  TOnExecuteCustomFunction OnExecuteCustomFunction;

  // --- preparing and running
  // Builds the global list and function table from the program root, then fires OnInitialize.
  void Prepare(const TSyntaxNode* program);
  // True when every call names a function of the table and no capacity was exceeded.
  bool PreCheck();
  // Every call node, in script order, whose name matches no function of the table.
  const std::vector<const TSyntaxNode*>& UnknownCalls() const;
  const TSyntaxNode* FindFunction(const std::string& name) const;
  // Runs a function definition node (called without arguments, as the host starts main) or a
  // call node whose arguments are literals (as an event passes the control's name). The caller's
  // list is left unchanged and not consulted. Run-time errors are thrown as platform::AppError.
  std::unique_ptr<TScriptVar> CallFunction(const TSyntaxNode* call, TScriptVar* callerVars = nullptr);
  // Empty when the script can be started at `main`, otherwise the reason (German).
  std::string CheckMain() const;
  void FreeGlobals();

  // --- host registration
  void DeclareGlobalInt(const std::string& name, int32_t value);
  TParamDef MakeParam(const std::string& name, int32_t type) const;
  void RegisterFunction(const std::string& name, int32_t resultType, const std::vector<TParamDef>& params);

  // --- arguments and results; index -1 is the variable itself (element 0 of an array)
  // A missing name gives the empty text, 0 or false after the message.
  std::string GetStringVar(TScriptVar* list, const std::string& name, int32_t index = -1);
  int32_t GetIntVar(TScriptVar* list, const std::string& name, int32_t index = -1);
  bool GetBoolVar(TScriptVar* list, const std::string& name, int32_t index = -1);
  void SetStringVar(TScriptVar* list, const std::string& name, const std::string& text, int32_t index = -1);
  void SetIntVar(TScriptVar* list, const std::string& name, int32_t value, int32_t index = -1);
  void SetBoolVar(TScriptVar* list, const std::string& name, bool value, int32_t index = -1);
  int32_t GetArraySize(TScriptVar* list, const std::string& name);
  void SetArraySize(TScriptVar* list, const std::string& name, int32_t n);
  void DumpVars(TScriptVar* list);

  static std::unique_ptr<TScriptVar> NewStringValue(const std::string& text);
  static std::unique_ptr<TScriptVar> NewIntValue(int32_t number);
  static std::unique_ptr<TScriptVar> NewBoolValue(bool flag);

  // --- control table (numbers from 1; 0 means none)
  // Appends an entry and returns its number, or 0 when the table is full (nothing is stored).
  int32_t AddControl(std::unique_ptr<TControlObject> object, const std::string& name, const std::string& handler = {});
  int32_t FindControl(const std::string& name) const;
  int32_t FindControlBySender(const TControlObject* object) const;
  void RemoveControl(int32_t number);
  void ClearControls();
  int32_t ControlCount() const { return static_cast<int32_t>(controls_.size()); }
  TControlEntry& Control(int32_t number) { return controls_.at(size_t(number - 1)); }
  // The event bridge: calls the handler of the sender's entry with the entry's name.
  void ControlEvent(TControlObject* sender);

  // --- tables, for the host and tests
  TScriptVar* Globals() { return globals_.get(); }
  // Whether a global of that name exists (no message when not).
  bool HasGlobal(std::string_view name) const { return findGlobal(name) != nullptr; }
  int32_t FunctionCount() const { return static_cast<int32_t>(functions_.size()); }
  const TFunctionEntry& Function(int32_t number) const { return *functions_.at(size_t(number - 1)); }

  // Ends a run with a run-time error after this many loop rounds and calls (0: no limit), so a
  // script that never ends stops; used by the fuzzer.
  void SetStepLimit(uint64_t steps) { stepLimit_ = steps; }
  // Whether script functions are compiled with typed instructions where the types of values are
  // known (the default). Without, every variable is found by name and every operation takes the
  // generic rule: tests and the fuzzer run scripts both ways and compare. Takes effect from the
  // next outermost call on.
  void SetTypedCode(bool typed) { typedCode_ = typed; }

 private:
  friend class ScriptProgram;
  friend class ScriptRunner;

  int32_t findFunctionIndex(std::string_view name) const;  // 0-based, -1 when none
  TScriptVar* lookup(TScriptVar* list, const std::string& name) const;
  // The first global record of that name, or none; found through an index, not the list.
  TScriptVar* findGlobal(std::string_view name) const;
  void appendGlobal(std::unique_ptr<TScriptVar> var);
  enum class Access { Read, Write };
  TScriptVar* accessed(TScriptVar* list, const std::string& name, int32_t index, Access access,
                       int32_t& element);
  void refuseCapacity(const std::string& what);
  // A function beyond the table's capacity; while Prepare runs they are told in one message.
  void refuseFunction(const std::string& name);
  void addFunction(std::unique_ptr<TFunctionEntry> entry);
  // Size n; STRING arrays get fresh storage for n + 10 elements, INT and BOOL arrays grow.
  void resizeArray(ScriptStorage& var, int32_t n);
  std::unique_ptr<TScriptVar> callByIndex(int32_t fn, const std::string& name, std::vector<ScriptStorage>& args,
                                          uint32_t line, uint32_t column);
  ScriptProgram& program();
  // A result record the interpreter has read; New*Value may hand it out again.
  static void recycleResult(std::unique_ptr<TScriptVar> result);

  std::unique_ptr<TScriptVar> globals_;
  TScriptVar* globalsTail_ = nullptr;
  NameIndex globalIndex_;  // first record of each name
  uint64_t globalsVersion_ = 0;  // bumped whenever the global list changes
  std::vector<std::unique_ptr<TFunctionEntry>> functions_;
  std::unordered_map<std::string_view, int32_t> functionIndex_;  // first entry of each name
  int32_t refusedFunctions_ = 0;  // counted while Prepare runs, told in one message
  bool preparing_ = false;
  std::string firstRefused_;
  std::vector<TControlEntry> controls_;
  const TSyntaxNode* root_ = nullptr;
  bool capacityExceeded_ = false;
  // UnknownCalls() of the current function table, found once.
  mutable std::vector<const TSyntaxNode*> unknownCalls_;
  mutable bool unknownCallsKnown_ = false;
  uint64_t stepLimit_ = 0;
  bool typedCode_ = true;
  std::unique_ptr<ScriptProgram> program_;  // compiled lazily, dropped when the table changes
  std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace script
