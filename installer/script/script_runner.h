#pragma once
// Runs the flat code of ScriptProgram in one loop: a stack of slots shared by all frames, script
// calls entered without recursion, arguments written straight into the callee's slots, one set
// of checks per call, and the run-time errors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "installer/script/script_program.h"

namespace script {

class ScriptRunner {
 public:
  explicit ScriptRunner(TCInterpreterEx& owner);
  ~ScriptRunner();

  // Calls function-table entry `fn` (0-based; -1 when the name matched none) with the given
  // argument values, as the host starts main or an event handler.
  std::unique_ptr<TScriptVar> callFromHost(ScriptProgram& program, int32_t fn, const std::string& name,
                                           std::vector<ScriptStorage>& args, uint32_t line, uint32_t column);
  bool running() const { return depth_ > 0 || active_ > 0; }

  // The declared locals of the running call, in the order of declaration (for dumps).
  std::unique_ptr<TScriptVar> currentLocals() const;

 private:
  // A slot of a frame; for a local, `seq` is 0 until its declaration (or parameter) has run and
  // then numbers the declarations in the order they ran.
  struct Slot : ScriptStorage {
    uint64_t seq = 0;
  };
  struct Frame {
    const Ins* resume;  // the caller's next instruction
    int32_t base;       // the caller's
    int32_t fn;         // the caller's
    int32_t resultAt;   // absolute slot receiving the callee's value
  };
  struct HostList;
  // A call whose checks have run and whose arguments are being written.
  struct Pending {
    int32_t fn;
    int32_t base;  // script function: the callee's frame
    HostList* list = nullptr;
    std::unique_ptr<HostList> own;  // host function called again while its list is in use
  };

  void execute();
  // Makes the frame at `base` (arguments written) the running one, at the start of its code.
  void enter(int32_t fn, const FunctionCode& code, int32_t base);
  Form chooseForm(int32_t fn, int32_t base) const;
  const FunctionCode& codeFor(int32_t fn, Form v, int32_t base);

  // The checks every call makes before its arguments run.
  void callChecks(const Site& at);
  void step(const Site& at);
  void ensureSlots(int32_t count);
  void resetLocals(int32_t fn, int32_t base);
  // Writes an argument (kind, value as in the argument lists) into a callee's parameter slot or
  // a host's record; `from` is the caller's frame.
  void writeArgument(ScriptStorage& to, ArgKind kind, int32_t value, int32_t from, const Site& at);
  HostList* hostList(int32_t fn, std::unique_ptr<HostList>& own);
  void writeHostArgument(HostList& list, int32_t fn, int32_t p, ArgKind kind, int32_t value, const Site& at);
  // Calls the host with the list, then gives the value to slot `resultAt` (absolute).
  void callHost(int32_t fn, HostList& list, int32_t resultAt, const Site& at);
  void releaseHostList(HostList* list);

  // Variables by name: the local once declared in this call, else the global.
  ScriptStorage* find(const Site& s) {
    if (s.local >= 0) {
      Slot& l = slots_[size_t(base_ + s.local)];
      if (l.seq) return &l;
    }
    return global(s.global);
  }
  ScriptStorage* global(int32_t id) {
    if (globalsVersion_ != owner_.globalsVersion_ || size_t(id) >= globals_.size()) refreshGlobals();
    return globals_[size_t(id)];
  }
  void refreshGlobals();
  const std::string& nameOf(const Site& s) const { return prog_->globalNames[size_t(s.global)]; }
  ScriptStorage& local(int32_t k) { return slots_[size_t(base_ + k)]; }

  // The generic operations, as the language defines them for any value. Slots are numbers of
  // the current frame; they are looked up after anything that may run other script code.
  void readVar(int32_t out, const Site& s, int32_t index, bool indexed);
  void store(const Site& s, ScriptStorage& v, int32_t index, bool indexed);
  void storeInt(const Site& s, int32_t v, int32_t index, bool indexed);
  void compound(Arith op, int32_t cur, int32_t rhs, int32_t index, bool indexed, const Site& s);
  void stepVar(const Site& s, int32_t index, bool indexed, int32_t delta);
  void declare(const Ins& in);
  void checkMemory(const Site& at) const;
  void checkStack(const Site& at) const;

  TCInterpreterEx& owner_;
  ScriptProgram* prog_ = nullptr;
  std::vector<Slot> slots_;  // the slots of every active call, innermost last
  int32_t top_ = 0;
  int32_t base_ = 0;
  int32_t fn_ = -1;  // function of the running frame; -1 outside any
  const Ins* pc_ = nullptr;  // where execute() starts
  std::vector<Frame> frames_;  // frames_[0 .. frameCount_) are the active calls
  size_t frameCount_ = 0;
  void pushFrame(const Frame& f) {
    if (frameCount_ == frames_.size()) frames_.resize(frames_.size() * 2 + 16);
    frames_[frameCount_++] = f;
  }
  std::vector<Pending> pending_;
  std::vector<std::unique_ptr<HostList>> hostLists_;  // per function-table entry, made on first use
  uint64_t seq_ = 0;  // declarations so far, numbering them in order
  std::vector<ScriptStorage*> globals_;
  uint64_t globalsVersion_ = ~uint64_t(0);
  int32_t depth_ = 0;
  int32_t active_ = 0;
  const char* stackBase_ = nullptr;
  size_t stackLimit_ = 0;
  uint64_t steps_ = 0;
};

}  // namespace script
