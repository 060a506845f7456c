#pragma once
// Runs the compact form of ScriptProgram: values, frames of local slots, calls, run-time errors.
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "installer/script/script_program.h"

namespace script {

// An evaluation result. type 0 is "no value"; a whole array is held in arr.
struct Value {
  int32_t type = 0;
  int32_t num = 0;  // INT, or the byte of a BOOL
  ScriptString str;
  std::unique_ptr<ScriptStorage> arr;

  void clear() {
    type = 0;
    arr.reset();
  }
};

class ScriptRunner {
 public:
  explicit ScriptRunner(TCInterpreterEx& owner);

  // Calls function-table entry `fn` (0-based; -1 when the name matched none) with the given
  // argument values, as the host starts main or an event handler.
  std::unique_ptr<TScriptVar> callFromHost(ScriptProgram& program, int32_t fn, const std::string& name,
                                           std::vector<Value>& args, uint32_t line, uint32_t column);
  bool running() const { return depth_ > 0 || active_ > 0; }

  // The declared locals of the running call, in the order of declaration (for dumps).
  std::unique_ptr<TScriptVar> currentLocals() const;

 private:
  struct LocalSlot : ScriptStorage {
    bool declared = false;
  };
  class FrameGuard;

  void run(int32_t n, Value& out);
  // Side-effect-free shortcuts for INT arithmetic and comparisons of plain operands; false when
  // the node needs the general path (which then evaluates it from the start).
  bool quickInt(int32_t n, int32_t& out);
  bool quickCondition(int32_t n, bool& out);
  bool condition(int32_t n);
  void binary(const CNode& n, Value& out);
  void compare(const CNode& n, Value& out);
  void logic(const CNode& n, Value& out);
  void readVar(const CNode& n, Value& out);
  void assign(const CNode& n);
  void compound(const CNode& n);
  void stepBy(const CNode& n, int32_t delta);
  void declare(const CNode& n);
  void call(const CNode& n, Value& out);
  void invoke(int32_t fn, const CNode& at, const std::string& name, int32_t argc, Value& out,
              const std::function<void(int32_t, Value&)>& argument);
  void callHost(const CNode& n, const TFunctionEntry& e, Value& out,
                const std::function<void(int32_t, Value&)>& argument);

  int32_t index(const CNode& n);
  ScriptStorage* find(const VarRef& r);
  ScriptStorage* find(int32_t local, int32_t global) {
    if (local >= 0) {
      LocalSlot& s = slots_[size_t(base_ + local)];
      if (s.declared) return &s;
    }
    if (globalsVersion_ != owner_.globalsVersion_ || size_t(global) >= globals_.size()) refreshGlobals();
    return globals_[size_t(global)];
  }
  void refreshGlobals();
  void store(const CNode& n, Value& v, int32_t idx);
  void step(const CNode& n);
  void checkMemory(const CNode& n) const;
  // Deep recursion ends with a run-time error while half of the stack is still free.
  void checkStack(const CNode& n) const;
  [[noreturn]] void fail(const char* tmpl, const CNode& n) const;
  void needValue(const Value& v, const CNode& n) const;

  TCInterpreterEx& owner_;
  ScriptProgram* prog_ = nullptr;
  std::vector<LocalSlot> slots_;
  int32_t top_ = 0;
  int32_t base_ = 0;
  int32_t function_ = -1;  // function of the running frame; -1 outside any
  std::vector<int32_t> declared_;  // slots in declaration order, all frames
  size_t declaredBase_ = 0;
  std::vector<TScriptVar*> globals_;
  uint64_t globalsVersion_ = ~uint64_t(0);
  int32_t depth_ = 0;
  int32_t active_ = 0;
  const char* stackBase_ = nullptr;
  size_t stackLimit_ = 0;
  uint64_t steps_ = 0;
};

// Loads element i of a storage (i ignored for a scalar) into a plain value.
void loadValue(const ScriptStorage& s, int32_t i, Value& out);
// The record form of a value, as the host receives arguments and returns results.
void valueToVar(const Value& v, ScriptStorage& target);
void varToValue(const ScriptStorage& s, Value& out);

}  // namespace script
