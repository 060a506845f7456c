#pragma once
// Runs the compact form of ScriptProgram: one evaluator over the flat node array, a stack of
// compact local slots shared by all frames, calls with arguments written straight into the
// callee's slots, and the run-time errors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "installer/script/script_program.h"

namespace script {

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
  // A local variable of one call; `seq` is 0 until its declaration (or parameter) has run.
  struct Slot : ScriptStorage {
    uint64_t seq = 0;
  };
  // Where a call's arguments come from: argument nodes of the caller, or values of the host.
  struct Arguments {
    const int32_t* nodes = nullptr;
    std::vector<Value>* values = nullptr;
    int32_t count = 0;
  };
  class Frame;

  void eval(int32_t n, Value& out);
  // eval, trying a pure node as plain integers first.
  void operand(int32_t n, Value& out);
  // The INT value of a pure node, or false (with nothing done) when a value is no INT or the
  // arithmetic would raise an error.
  bool tryInt(const CNode& n, int32_t& v);
  // An INT literal or a declared INT scalar of the frame, without a call.
  bool leafInt(const CNode& n, int32_t& v) const;
  // tryInt for a pure node not yet found to be no INT; marks it when it is not.
  bool pureInt(int32_t n, int32_t& v);
  bool compareValues(const CNode& n);
  void binary(const CNode& n, Value& out);
  // The truth of a condition; a missing value is reported at `at`.
  bool truth(int32_t n, const CNode& at);
  void block(const CNode& n, Value& out);
  void readVar(const CNode& n, Value& out);
  void assign(const CNode& n);
  void compound(const CNode& n);
  void stepBy(const CNode& n, int32_t delta);
  void declare(const CNode& n);
  void invoke(int32_t fn, const CNode& at, const std::string& name, const Arguments& args, Value& out);
  void callHost(const CNode& at, const TFunctionEntry& e, const Arguments& args, Value& out);
  void argument(const Arguments& args, int32_t p, Value& v);

  int32_t index(const CNode& n);
  // The variable a node names: its local slot once declared in this call, else the global.
  ScriptStorage* find(const CNode& n) {
    if (n.local >= 0) {
      Slot& s = frame_[n.local];
      if (s.seq) return &s;
    }
    return global(n.global);
  }
  ScriptStorage* global(int32_t id) {
    if (globalsVersion_ != owner_.globalsVersion_) refreshGlobals();
    return globals_[size_t(id)];
  }
  const std::string& nameOf(const CNode& n) const { return prog_->refs[size_t(n.a)].name; }
  void refreshGlobals();
  void setBase(int32_t base) {
    base_ = base;
    frame_ = slots_.data() + base;
  }
  void store(const CNode& n, Value& v, int32_t idx);
  void step(const CNode& n);
  void checkMemory(const CNode& n) const;
  // Deep recursion ends with a run-time error while half of the stack is still free.
  void checkStack(const CNode& n) const;
  void needValue(const Value& v, const CNode& n) const;

  TCInterpreterEx& owner_;
  ScriptProgram* prog_ = nullptr;
  std::vector<Slot> slots_;  // the slots of every active call, innermost last
  int32_t top_ = 0;
  int32_t base_ = 0;
  Slot* frame_ = nullptr;  // slots_.data() + base_
  int32_t function_ = -1;  // function of the running frame; -1 outside any
  uint64_t seq_ = 0;       // declarations so far, numbering them in order
  std::vector<TScriptVar*> globals_;
  uint64_t globalsVersion_ = ~uint64_t(0);
  int32_t depth_ = 0;
  int32_t active_ = 0;
  const char* stackBase_ = nullptr;
  size_t stackLimit_ = 0;
  uint64_t steps_ = 0;
};

}  // namespace script
