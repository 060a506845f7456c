#include "installer/script/script_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "installer/script/script_errors.h"
#include "installer/script/script_operators.h"
#include "platform/core/stack_limit.h"

namespace script {

std::string runTimeErrorText(const std::string& what, uint32_t line, uint32_t column) {
  char position[64];
  std::snprintf(position, sizeof position, " (Zeile %u, Spalte %u).", line, column);
  return "Laufzeitfehler im C-Interpreter:\r" + what + position;
}

void raiseAt(const std::string& what, uint32_t line, uint32_t column) {
  throw ScriptError(runTimeErrorText(what, line, column), line, column, true);
}

namespace {

size_t interpreterStackLimit() {
  // Leave half of the stack for what runs below the interpreter and in host calls.
  const size_t limit = platform::stackSizeLimit() / 2;
  // A stack of 8 MiB gives a limit of 4 MiB; from 128 MiB upwards the limit stays at 64 MiB.
  return std::min(limit, size_t(64) << 20);
}

[[noreturn]] void fail(const char* what, const Site& at) { raiseAt(what, at.line, at.column); }

// Whether index i lies outside an array holding `bytes` bytes of elements of `size` bytes.
inline bool outside(int32_t i, size_t bytes, size_t size) { return i < 0 || size_t(i) >= bytes / size; }

}  // namespace

// The argument records of a host function: one per distinct parameter name, linked in order.
struct ScriptRunner::HostList {
  // head owns the chain through the Next links, while records holds plain pointers into it for
  // access by record number.
  std::unique_ptr<TScriptVar> head;
  std::vector<TScriptVar*> records;
  // Set while a call uses the list, so that a nested call of the same function does not overwrite
  // its arguments.
  bool inUse = false;
};

ScriptRunner::ScriptRunner(TCInterpreterEx& owner) : owner_(owner), stackLimit_(interpreterStackLimit()) {
  slots_.resize(64);
}

ScriptRunner::~ScriptRunner() = default;

// Runs function-table entry fn with the given values and returns its result, or null when it
// yields none. It can be entered again from a host function that a script called, so it puts the
// runner's state back on both the normal and the failing way out.
std::unique_ptr<TScriptVar> ScriptRunner::callFromHost(ScriptProgram& program, int32_t fn, const std::string& name,
                                                       std::vector<ScriptStorage>& args, uint32_t line,
                                                       uint32_t column) {
  char here = 0;
  // Only the outermost call sets the stack base and restarts the step count; a nested one goes on
  // counting against the budget of the run around it.
  if (depth_ == 0 && active_ == 0) {
    stackBase_ = &here;
    steps_ = 0;
  }
  // Captures prog_ before it is replaced below and restores it however this method is left.
  struct Leave {
    ScriptRunner& r;
    ScriptProgram* previous;
    ~Leave() {
      --r.active_;
      r.prog_ = previous;
    }
  } leave{*this, prog_};
  if (prog_ != &program) {
    // Global ids and host lists belong to a program.
    globalsVersion_ = ~uint64_t(0);
    if (!running()) hostLists_.clear();
  }
  prog_ = &program;
  ++active_;
  Site at;
  at.line = line;
  at.column = column;
  if (fn < 0 || size_t(fn) >= prog_->functions.size()) raiseAt("Funktion " + name + " nicht gefunden", line, column);
  const FunctionInfo& info = prog_->functions[size_t(fn)];
  // Surplus arguments are accepted and ignored, since the loops below read paramCount entries.
  if (int32_t(args.size()) < info.paramCount) fail(kTooFewArguments, at);
  callChecks(at);

  // This state is what the catch block returns to, so it is taken before the result slot is
  // reserved.
  const int32_t entryTop = top_, entryBase = base_, entryFn = fn_, entryDepth = depth_;
  const size_t entryFrames = frameCount_, entryPending = pending_.size();
  // The result slot sits at the old top and the callee's frame right above it. With top_ 10, two
  // parameter slots and three locals, the result is slot 10, the base 11, and top_ is 13 while the
  // arguments are stored.
  const int32_t resultAt = top_;
  ensureSlots(top_ + 1);
  ++top_;
  slots_[size_t(resultAt)].SetNone();
  try {
    if (info.host) {
      // The list is registered in pending_ before the arguments are written, so an error in one of
      // them still releases it in the catch block.
      Pending p;
      p.fn = fn;
      p.list = hostList(fn, p.own);
      pending_.push_back(std::move(p));
      HostList& list = *pending_.back().list;
      for (int32_t i = 0; i < info.paramCount; ++i) {
        needValue(args[size_t(i)], at);
        TScriptVar& rec = *list.records[size_t(info.hostRecord[size_t(i)])];
        toRecord(args[size_t(i)], rec);
        rec.Name = prog_->entry(fn).Params[i].Name;
        if (rec.IsArray) checkMemory(at);
      }
      callHost(fn, list, resultAt, at);
      releaseHostList(pending_.back().list);
      pending_.pop_back();
    } else {
      const int32_t base = top_;
      // Counted here and taken back by the Ret instruction of the function entered, or by the
      // catch block.
      ++depth_;
      ensureSlots(base + info.localCount);
      top_ = base + info.paramSlotCount;
      // seq 0 marks a slot as not yet declared; slots still hold what earlier calls left in them.
      for (int32_t k = 0; k < info.localCount; ++k) slots_[size_t(base + k)].seq = 0;
      for (int32_t i = 0; i < info.paramCount; ++i) {
        const ScriptStorage& v = args[size_t(i)];
        needValue(v, at);
        Slot& s = slots_[size_t(base + info.paramSlots[size_t(i)])];
        if (v.IsArray) {
          static_cast<ScriptStorage&>(s) = v;
          checkMemory(at);
        } else {
          loadElement(s, v, 0);
        }
        // A repeated parameter name writes its slot twice, so the last value wins, but the slot
        // keeps its first place in the order.
        if (!s.seq) s.seq = ++seq_;
      }
      // The form can be chosen only now, because the choice looks at the types of the values
      // already stored in the slots.
      const FunctionCode& code = codeFor(fn, Form::Choose, base);
      // The null resume address makes Ret leave execute() instead of continuing in a caller.
      pushFrame(Frame{nullptr, base_, fn_, resultAt});
      enter(fn, code, base);
      execute();
    }
  } catch (...) {
    // Only lists registered since this call began are released; those of calls further out are
    // still in use. Entries of script functions have no list, which releaseHostList accepts.
    for (size_t i = entryPending; i < pending_.size(); ++i) releaseHostList(pending_[i].list);
    pending_.resize(entryPending);
    frameCount_ = entryFrames;
    // Whole-array copies of the calls that ended give their memory back.
    for (size_t i = size_t(entryTop); i < slots_.size(); ++i) slots_[i].Release();
    top_ = entryTop;
    base_ = entryBase;
    fn_ = entryFn;
    depth_ = entryDepth;
    throw;
  }
  // base_, fn_ and depth_ need no reset here: Ret or callHost has already put them back.
  top_ = entryTop;
  Slot& r = slots_[size_t(resultAt)];
  if (r.VarType == 0) return nullptr;
  auto result = std::make_unique<TScriptVar>();
  toRecord(r, *result);
  r.Release();
  return result;
}

// Builds a list of copies of the running function's variables, in the order they came into being,
// which differs from slot order when declarations run in another order than they are written.
// Changing the list does not change the slots. Without a running function the result is null.
std::unique_ptr<TScriptVar> ScriptRunner::currentLocals() const {
  std::unique_ptr<TScriptVar> list;
  if (fn_ < 0 || !prog_) return list;
  const FunctionInfo& f = prog_->functions[size_t(fn_)];
  std::vector<int32_t> order;
  for (int32_t i = 0; i < f.localCount; ++i)
    if (slots_[size_t(base_ + i)].seq) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return slots_[size_t(base_ + a)].seq < slots_[size_t(base_ + b)].seq;
  });
  TScriptVar* last = nullptr;
  for (int32_t i : order) {
    auto v = std::make_unique<TScriptVar>();
    static_cast<ScriptStorage&>(*v) = slots_[size_t(base_ + i)];
    v->Name = f.localNames[size_t(i)];
    TScriptVar* raw = v.get();
    if (last) last->Next = std::move(v);
    else list = std::move(v);
    last = raw;
  }
  return list;
}

// ------------------------------------------------------------------ calls

void ScriptRunner::step(const Site& at) {
  // A limit of 0 means none, and then the count does not move. With a limit of 100 the 101st step
  // raises the error.
  if (owner_.stepLimit_ && ++steps_ > owner_.stepLimit_) fail(kStepLimit, at);
}

void ScriptRunner::checkStack(const Site& at) const {
  char here = 0;
  // Inlined into the first call, `here` may lie above the base in the same frame.
  const uintptr_t base = reinterpret_cast<uintptr_t>(stackBase_), now = reinterpret_cast<uintptr_t>(&here);
  if (stackBase_ && base > now && base - now > stackLimit_) fail(kRecursionTooDeep, at);
}

// The step limit is tested first, so it is the error reported when several limits are reached at
// once.
void ScriptRunner::callChecks(const Site& at) {
  step(at);
  if (depth_ >= kMaxCallDepth) fail(kRecursionTooDeep, at);
  checkStack(at);
}

// Grows at least twofold: from 64 slots, a need of 70 gives 128 and a need of 200 gives 200.
// Growth may move the array, so references and pointers to slots taken before this call must not
// be used after it.
void ScriptRunner::ensureSlots(int32_t count) {
  if (size_t(count) > slots_.size()) slots_.resize(std::max(size_t(count), slots_.size() * 2));
}

// Leaves the parameter slots alone, because the arguments are already in them.
void ScriptRunner::resetLocals(int32_t fn, int32_t base) {
  const FunctionInfo& f = prog_->functions[size_t(fn)];
  for (int32_t k = f.paramSlotCount; k < f.localCount; ++k) slots_[size_t(base + k)].seq = 0;
}

// Compares the stored arguments with the declared types. One array or one differing type sends the
// call to the generic form, since typed code reads its parameters without checking them.
Form ScriptRunner::chooseForm(int32_t fn, int32_t base) const {
  const FunctionInfo& f = prog_->functions[size_t(fn)];
  if (!f.typedForm) return Form::Generic;
  // Indexed by the numeric value of SType, so the order here must follow that enumeration.
  static constexpr int32_t kTypes[] = {kTypeInt, kTypeBool, kTypeString};
  for (int32_t p = 0; p < f.paramCount; ++p) {
    const Slot& s = slots_[size_t(base + f.paramSlots[size_t(p)])];
    if (s.IsArray || s.VarType != kTypes[int(f.paramTypes[size_t(p)])]) return Form::Generic;
  }
  return Form::Typed;
}

const FunctionCode& ScriptRunner::codeFor(int32_t fn, Form v, int32_t base) {
  if (v == Form::Choose) v = chooseForm(fn, base);
  return prog_->code(fn, v);
}

// Makes the frame current and leaves the start of its code in pc_, where execute() picks it up.
// The frame size includes what the code needs beyond the declared locals, hence the second growth
// check.
void ScriptRunner::enter(int32_t fn, const FunctionCode& code, int32_t base) {
  ensureSlots(base + code.frameSize);
  base_ = base;
  top_ = base + code.frameSize;
  fn_ = fn;
  pc_ = code.code.data();
}

// Stores one argument in a parameter slot. For the slot kinds, value is a slot number relative to
// the caller's base `from`; for integer and boolean constants it is the value itself, and for text
// constants an index into the literals. Since `to` is a reference into the slot array, nothing
// here may grow that array.
void ScriptRunner::writeArgument(ScriptStorage& to, ArgKind kind, int32_t value, int32_t from, const Site& at) {
  switch (kind) {
    case ArgKind::IntSlot: to.SetInt(slots_[size_t(from + value)].Inline()); break;
    case ArgKind::BoolSlot: to.SetBool(uint8_t(slots_[size_t(from + value)].Inline())); break;
    case ArgKind::StrSlot: to.SetString(slots_[size_t(from + value)].Str().view()); break;
    case ArgKind::IntConst: to.SetInt(value); break;
    case ArgKind::BoolConst: to.SetBool(uint8_t(value)); break;
    case ArgKind::StrConst: to.SetString(prog_->strings[size_t(value)].view()); break;
    // A generic value may be missing or a whole array, so it is tested first, and a copied array
    // counts against the memory limit.
    case ArgKind::ValueSlot: {
      const Slot& v = slots_[size_t(from + value)];
      needValue(v, at);
      if (v.IsArray) {
        to = v;
        checkMemory(at);
      } else {
        loadElement(to, v, 0);
      }
      break;
    }
  }
}

// Hands out the argument records for a call of fn, marked as in use. The list is built once per
// function and reused; when the cached one is busy, a fresh list goes into `own`, which the caller
// must keep alive until after releaseHostList.
ScriptRunner::HostList* ScriptRunner::hostList(int32_t fn, std::unique_ptr<HostList>& own) {
  auto make = [&] {
    auto list = std::make_unique<HostList>();
    const FunctionInfo& f = prog_->functions[size_t(fn)];
    const TFunctionEntry& e = prog_->entry(fn);
    list->records.resize(size_t(f.hostRecordCount));
    TScriptVar* last = nullptr;
    for (int32_t r = 0; r < f.hostRecordCount; ++r) {
      auto rec = std::make_unique<TScriptVar>();
      // A record takes its name from the first parameter that maps to it; later ones with the same
      // name share it.
      for (int32_t p = 0; p < f.paramCount; ++p)
        if (f.hostRecord[size_t(p)] == r) {
          rec->Name = e.Params[p].Name;
          break;
        }
      list->records[size_t(r)] = rec.get();
      TScriptVar* raw = rec.get();
      if (last) last->Next = std::move(rec);
      else list->head = std::move(rec);
      last = raw;
    }
    list->inUse = true;
    return list;
  };
  if (hostLists_.size() < prog_->functions.size()) hostLists_.resize(prog_->functions.size());
  std::unique_ptr<HostList>& cached = hostLists_[size_t(fn)];
  if (!cached) {
    cached = make();
    return cached.get();
  }
  if (!cached->inUse) {
    cached->inUse = true;
    return cached.get();
  }
  own = make();  // called again from inside its own call
  return own.get();
}

// Gives back the values but keeps the records themselves, so that the next call of the same
// function can fill them again.
void ScriptRunner::releaseHostList(HostList* list) {
  if (!list) return;
  for (TScriptVar* r : list->records) r->Release();  // the list is discarded: arrays go
  list->inUse = false;
}

// Writes argument p of a host call into its record. The record may still have the type of an
// earlier call, so the scalar cases set the type anew before storing the value. Slot numbers are
// relative to the current frame.
void ScriptRunner::writeHostArgument(HostList& list, int32_t fn, int32_t p, ArgKind kind, int32_t value,
                                     const Site& at) {
  const FunctionInfo& f = prog_->functions[size_t(fn)];
  TScriptVar& rec = *list.records[size_t(f.hostRecord[size_t(p)])];
  const std::string& name = prog_->entry(fn).Params[p].Name;
  if (!sameName(rec.Name, name)) rec.Name = name;  // a host may have renamed the record
  switch (kind) {
    case ArgKind::IntSlot:
    case ArgKind::IntConst:
      rec.InitScalar(kTypeInt);
      rec.SetIntAt(0, kind == ArgKind::IntConst ? value : slots_[size_t(base_ + value)].Inline());
      break;
    case ArgKind::BoolSlot:
    case ArgKind::BoolConst:
      rec.InitScalar(kTypeBool);
      rec.SetByteAt(0, uint8_t(kind == ArgKind::BoolConst ? value : slots_[size_t(base_ + value)].Inline()));
      break;
    case ArgKind::StrSlot:
      rec.InitScalar(kTypeString);
      rec.SetStringAt(0, slots_[size_t(base_ + value)].Str().view());
      break;
    case ArgKind::StrConst:
      rec.InitScalar(kTypeString);
      rec.SetStringAt(0, prog_->strings[size_t(value)].view());
      break;
    case ArgKind::ValueSlot: {
      const Slot& v = slots_[size_t(base_ + value)];
      needValue(v, at);
      toRecord(v, rec);
      if (v.IsArray) checkMemory(at);
      break;
    }
  }
}

// Calls the host's handler and puts its result into slot resultAt. That is an absolute index
// rather than a reference, because the handler may run scripts that make the slot array grow.
// Without a handler the call yields no value.
void ScriptRunner::callHost(int32_t fn, HostList& list, int32_t resultAt, const Site& at) {
  if (!owner_.OnExecuteCustomFunction) {
    slots_[size_t(resultAt)].SetNone();
    return;
  }
  const int32_t savedBase = base_, savedFn = fn_;
  ++depth_;
  // Takes back the depth and restores the caller's frame also when the handler throws.
  struct Restore {
    ScriptRunner& r;
    int32_t base, fn;
    ~Restore() {
      --r.depth_;
      r.base_ = base;
      r.fn_ = fn;
    }
  } restore{*this, savedBase, savedFn};
  std::unique_ptr<TScriptVar> result;
  // ScriptError derives from AppError and so must be caught first: an error from a nested script
  // keeps its own position, while another host error gets the position of this call. Exceptions of
  // other types pass through unchanged.
  try {
    result = owner_.OnExecuteCustomFunction(owner_, prog_->entry(fn).Name, list.head.get());
  } catch (const ScriptError&) {
    throw;
  } catch (const platform::AppError& error) {
    throw ScriptError(error.what(), at.line, at.column, false);
  }
  // The slot is looked up after the handler has returned, when the array no longer moves.
  Slot& out = slots_[size_t(resultAt)];
  if (result) copyValue(out, *result);
  else out.SetNone();
  TCInterpreterEx::recycleResult(std::move(result));
}

// Brings the cached pointers to globals up to date, one per global id. A changed version drops
// them all; otherwise only names added since the last time, for example by compiling another
// function, are looked up.
void ScriptRunner::refreshGlobals() {
  if (globalsVersion_ != owner_.globalsVersion_) {
    globals_.clear();
    globalsVersion_ = owner_.globalsVersion_;
  }
  for (size_t i = globals_.size(); i < prog_->globalNames.size(); ++i)
    globals_.push_back(owner_.findGlobal(prog_->globalNames[i]));
}

// Tested after a copy has been made, against the bytes of all live arrays together rather than the
// size of one.
void ScriptRunner::checkMemory(const Site& at) const {
  if (ScriptStorage::LiveArrayBytes() > kMaxArrayBytes) fail(kOutOfArrayMemory, at);
}

// ------------------------------------------------------------------ the loop

void ScriptRunner::execute() {
  // Fetches and runs instructions until a frame without resume address returns. pc already points
  // past the current instruction, whereas S follows base_ and turns stale when the slot array
  // moves or the frame changes.
  ScriptProgram& P = *prog_;
  const Ins* pc = pc_;
  Slot* S = slots_.data() + base_;
#define RELOAD() (S = slots_.data() + base_)
// Yields a copy, because compiling a function during the run can append to the sites and move
// them.
#define SITE() Site(P.sites[size_t(in.d)])
// The raw integer of a slot, without a look at its type; instructions using it rely on the
// compiler having put an integer or boolean there.
#define I(k) S[k].Inline()
  for (;;) {
    const Ins& in = *pc++;
    switch (in.op) {
      case Op::MovI: I(in.a) = I(in.b); break;
      case Op::LdKI: I(in.a) = in.b; break;
      case Op::BoxI: S[in.a].SetInt(I(in.b)); break;
      case Op::BoxKI: S[in.a].SetInt(in.b); break;
      case Op::BoxB: S[in.a].SetBool(uint8_t(I(in.b))); break;
      case Op::BoxKB: S[in.a].SetBool(uint8_t(in.b)); break;
      case Op::LdKS: S[in.a].SetString(P.strings[size_t(in.b)].view()); break;
      case Op::MovS: S[in.a].SetString(S[in.b].Str().view()); break;
      case Op::SetNone: S[in.a].SetNone(); break;
      case Op::CopyV:
        copyValue(S[in.a], S[in.b]);
        if (S[in.a].IsArray) checkMemory(SITE());
        break;
      case Op::Drop: S[in.a].Release(); break;

      // Adding as unsigned gives the wrap-around the language wants; signed overflow would be
      // undefined. 2147483647 + 1 becomes -2147483648.
      case Op::AddRR: I(in.a) = int32_t(uint32_t(I(in.b)) + uint32_t(I(in.c))); break;
      case Op::AddRK: I(in.a) = int32_t(uint32_t(I(in.b)) + uint32_t(in.c)); break;
      case Op::SubRR: I(in.a) = int32_t(uint32_t(I(in.b)) - uint32_t(I(in.c))); break;
      case Op::SubRK: I(in.a) = int32_t(uint32_t(I(in.b)) - uint32_t(in.c)); break;
      case Op::SubKR: I(in.a) = int32_t(uint32_t(in.b) - uint32_t(I(in.c))); break;
      case Op::MulRR: I(in.a) = int32_t(uint32_t(I(in.b)) * uint32_t(I(in.c))); break;
      case Op::MulRK: I(in.a) = int32_t(uint32_t(I(in.b)) * uint32_t(in.c)); break;
      // R stands for a slot and K for a constant in the instruction itself. DivKR with b = 7 and
      // slot c holding 2 computes 7 / 2 = 3; the zero test comes first because intArith requires a
      // divisor other than 0.
      case Op::DivRR: case Op::DivRK: case Op::DivKR: case Op::ModRR: case Op::ModRK: case Op::ModKR: {
        const bool div = in.op == Op::DivRR || in.op == Op::DivRK || in.op == Op::DivKR;
        const int32_t x = in.op == Op::DivKR || in.op == Op::ModKR ? in.b : I(in.b);
        const int32_t y = in.op == Op::DivRK || in.op == Op::ModRK ? in.c : I(in.c);
        if (y == 0) divisionByZero(div ? Arith::Div : Arith::Mod, x, SITE());
        I(in.a) = intArith(div ? Arith::Div : Arith::Mod, x, y);
        break;
      }
      case Op::CmpRR: I(in.a) = compareInts(Rel(in.sub), I(in.b), I(in.c)); break;
      case Op::CmpRK: I(in.a) = compareInts(Rel(in.sub), I(in.b), in.c); break;

      case Op::Cat: {
        // When the target is also the right operand, copying the left one into it first would lose
        // the right text. With b "ab" and a = c "cd", the temporary becomes "abcd" before a is
        // written.
        if (in.a == in.c && in.a != in.b) {
          ScriptString t = S[in.b].Str();
          t.append(S[in.c].Str().view());
          S[in.a].SetString(t.view());
          break;
        }
        if (in.a != in.b) S[in.a].SetString(S[in.b].Str().view());
        S[in.a].Str().append(S[in.c].Str().view());
        break;
      }
      case Op::CatK:
        if (in.a != in.b) S[in.a].SetString(S[in.b].Str().view());
        S[in.a].Str().append(P.strings[size_t(in.c)].view());
        break;
      case Op::Append: S[in.a].Str().append(S[in.b].Str().view()); break;
      case Op::AppendK: S[in.a].Str().append(P.strings[size_t(in.b)].view()); break;
      // The inner comparison gives equality, the outer one flips it unless the relation is Equal:
      // two equal texts under NotEqual give true == false, thus 0.
      case Op::CmpS: I(in.a) = (S[in.b].Str().view() == S[in.c].Str().view()) == (Rel(in.sub) == Rel::Equal); break;
      case Op::CmpSK:
        I(in.a) = (S[in.b].Str().view() == P.strings[size_t(in.c)].view()) == (Rel(in.sub) == Rel::Equal);
        break;

      // Truth depends on the low byte alone: 256 counts as false and 257 as true. Conditional
      // jumps mask in the same way.
      case Op::TruthI: I(in.a) = (I(in.b) & 0xFF) != 0; break;
      case Op::TruthS: I(in.a) = S[in.b].Str().len != 0; break;
      case Op::TruthV:
        needValue(S[in.b], SITE());
        I(in.a) = S[in.b].Data()[0] != 0;
        break;
      // Flips the lowest bit of the low byte rather than negating logically: 0 becomes 1, 1
      // becomes 0, but 2 becomes 3, which still counts as true. NotS and NotV follow the same
      // rule.
      case Op::NotI: I(in.a) = (I(in.b) & 0xFF) ^ 1; break;
      case Op::NotS: I(in.a) = S[in.b].Str().len ^ 1; break;
      case Op::NotV:
        needValue(S[in.b], SITE());
        I(in.a) = S[in.b].Data()[0] ^ 1;
        break;
      case Op::And: I(in.a) = (I(in.b) & 0xFF) && (I(in.c) & 0xFF); break;  // both already evaluated
      case Op::Or: I(in.a) = (I(in.b) & 0xFF) || (I(in.c) & 0xFF); break;

      // Jump distances count from the jump itself, not from pc, so a distance of 1 is the next
      // instruction.
      case Op::Jmp: pc = &in + in.a; break;
      case Op::Jf:
        if ((I(in.a) & 0xFF) == 0) pc = &in + in.b;
        break;
      // A step is charged only when the jump is taken, and before pc changes, so the error names
      // this instruction's site.
      case Op::JtStep:
        if ((I(in.a) & 0xFF) != 0) {
          if (owner_.stepLimit_) step(SITE());
          pc = &in + in.b;
        }
        break;
// Makes four fused compare-and-jump instructions per relation. The Jf forms jump when the relation
// fails: JfRKLess with 5 in slot a and b = 3 finds 5 < 3 false and jumps. The Jt forms jump when
// it holds and charge a step.
#define REL_JUMPS(R, OP)                                                        \
  case Op::JfRR##R:                                                             \
    if (!(I(in.a) OP I(in.b))) pc = &in + in.c;                                 \
    break;                                                                      \
  case Op::JfRK##R:                                                             \
    if (!(I(in.a) OP in.b)) pc = &in + in.c;                                    \
    break;                                                                      \
  case Op::JtRRStep##R:                                                         \
    if (I(in.a) OP I(in.b)) {                                                   \
      if (owner_.stepLimit_) step(SITE());                                      \
      pc = &in + in.c;                                                          \
    }                                                                           \
    break;                                                                      \
  case Op::JtRKStep##R:                                                         \
    if (I(in.a) OP in.b) {                                                      \
      if (owner_.stepLimit_) step(SITE());                                      \
      pc = &in + in.c;                                                          \
    }                                                                           \
    break;
      REL_JUMPS(Less, <)
      REL_JUMPS(Greater, >)
      REL_JUMPS(NotEqual, !=)
      REL_JUMPS(Equal, ==)
      REL_JUMPS(LessEqual, <=)
      REL_JUMPS(GreaterEqual, >=)
#undef REL_JUMPS
      case Op::Step: step(SITE()); break;

      // The element count is derived from the bytes held: 40 bytes of 4-byte integers allow the
      // indexes 0 to 9. A negative index fails before it is converted to an unsigned size.
      case Op::LdEI: {
        const Slot& arr = S[in.b];
        const int32_t i = I(in.c);
        if (outside(i, arr.Bytes(), 4)) fail(kIndexOutOfRange, SITE());
        I(in.a) = arr.IntElement(i);
        break;
      }
      case Op::LdEB: {
        const Slot& arr = S[in.b];
        const int32_t i = I(in.c);
        if (outside(i, arr.Bytes(), 1)) fail(kIndexOutOfRange, SITE());
        I(in.a) = arr.Raw()[i];
        break;
      }
      // Text elements take 256 bytes each, so an array of 512 bytes accepts the indexes 0 and 1.
      case Op::LdES: {
        const int32_t i = I(in.c);
        if (outside(i, S[in.b].Bytes(), 256)) fail(kIndexOutOfRange, SITE());
        S[in.a].SetString(S[in.b].StringAt(i));
        break;
      }
      case Op::StEI: {
        Slot& arr = S[in.a];
        const int32_t i = I(in.b);
        if (outside(i, arr.Bytes(), 4)) fail(kIndexOutOfRange, SITE());
        arr.SetIntElement(i, I(in.c));
        break;
      }
      case Op::StEB: {
        Slot& arr = S[in.a];
        const int32_t i = I(in.b);
        if (outside(i, arr.Bytes(), 1)) fail(kIndexOutOfRange, SITE());
        arr.Raw()[i] = uint8_t(I(in.c));
        break;
      }
      case Op::StES: {
        const int32_t i = I(in.b);
        if (outside(i, S[in.a].Bytes(), 256)) fail(kIndexOutOfRange, SITE());
        S[in.a].SetStringAt(i, S[in.c].Str().view());
        break;
      }

      // Scalar integers and texts that are found are read right here. A missing variable, an array
      // or a boolean takes the general path through readVar, after which S is refreshed.
      case Op::Ldv: {
        const ScriptStorage* v = find(P.sites[size_t(in.d)]);
        if (v && !v->IsArray) {
          if (v->VarType == kTypeInt) {
            S[in.a].SetInt(v->ScalarInt());
            break;
          }
          if (v->VarType == kTypeString) {
            S[in.a].SetString(v->StringAt(0));
            break;
          }
        }
        readVar(in.a, SITE(), -1, false);
        RELOAD();
        break;
      }
      // An index out of range also leaves the fast path, so readVar deals with it.
      case Op::Ldvx: {
        const ScriptStorage* v = find(P.sites[size_t(in.d)]);
        const int32_t i = I(in.b);
        if (v && v->IsArray && v->VarType == kTypeInt && !outside(i, v->Bytes(), 4)) {
          S[in.a].SetInt(v->IntElement(i));
          break;
        }
        readVar(in.a, SITE(), i, true);
        RELOAD();
        break;
      }
      case Op::ChkIdx: {
        const Slot& v = S[in.b];
        needValue(v, SITE());
        if (v.VarType != kTypeInt || v.IsArray) fail(kTypeNotAllowed, SITE());
        I(in.a) = v.Inline();
        break;
      }
      case Op::NeedVal: needValue(S[in.a], SITE()); break;
      case Op::Stv: {
        const Slot& v = S[in.a];
        ScriptStorage* t = find(P.sites[size_t(in.d)]);
        // The fast path demands equal types on both sides; the test for VarType 0 keeps a missing
        // value from matching a variable that has none either.
        if (t && !t->IsArray && !v.IsArray && v.VarType != 0 && t->VarType == v.VarType) {
          if (v.VarType == kTypeString) t->SetStringAt(0, v.Str().view());
          else if (v.VarType == kTypeInt) t->SetScalarInt(v.Inline());
          else t->SetByteAt(0, uint8_t(v.Inline()));
          break;
        }
        needValue(v, SITE());
        store(SITE(), S[in.a], -1, false);
        RELOAD();
        break;
      }
      case Op::StvI: {
        ScriptStorage* t = find(P.sites[size_t(in.d)]);
        if (t && !t->IsArray && t->VarType == kTypeInt) {
          t->SetScalarInt(I(in.a));
          break;
        }
        storeInt(SITE(), I(in.a), -1, false);
        RELOAD();
        break;
      }
      case Op::Stvx: store(SITE(), S[in.a], I(in.b), true); RELOAD(); break;
      case Op::StvxI: {
        ScriptStorage* t = find(P.sites[size_t(in.d)]);
        const int32_t i = I(in.b);
        if (t && t->IsArray && t->VarType == kTypeInt && !outside(i, t->Bytes(), 4)) {
          t->SetIntElement(i, I(in.a));
          break;
        }
        storeInt(SITE(), I(in.a), i, true);
        RELOAD();
        break;
      }
      // c names the slot that holds the index, and a negative c means there is no index. The slot
      // is read only in the first case, as S[-1] would lie outside the frame. StepVar uses b in
      // the same way.
      case Op::Compound:
        compound(Arith(in.sub), in.a, in.b, in.c >= 0 ? I(in.c) : -1, in.c >= 0, SITE());
        RELOAD();
        break;
      case Op::StepVar: stepVar(SITE(), in.b >= 0 ? I(in.b) : -1, in.b >= 0, in.c); RELOAD(); break;
      case Op::Decl: declare(in); RELOAD(); break;

      case Op::Gbin: {
        const Slot& l = S[in.b];
        const Slot& r = S[in.c];
        if (l.VarType == kTypeInt && r.VarType == kTypeInt && !l.IsArray && !r.IsArray) {
          const Arith op = Arith(in.sub);
          // Both operands are copied out before the result is stored, because the target slot may
          // be one of them.
          const int32_t x = l.Inline(), y = r.Inline();
          if (y == 0 && (op == Arith::Div || op == Arith::Mod)) divisionByZero(op, x, SITE());
          S[in.a].SetInt(intArith(op, x, y));
          break;
        }
        // The final false marks a plain operator: types that do not support it raise an error
        // instead of leaving the target unchanged.
        arithmetic(Arith(in.sub), S[in.a], l, r, SITE(), false);
        break;
      }
      case Op::Gcmp: I(in.a) = compare(Rel(in.sub), S[in.b], S[in.c], SITE()); break;

      // Calls a script function whose arguments are ready in one list of (kind, value) pairs. The
      // new frame starts at top_, just above the caller's, and the loop carries on in the callee's
      // code.
      case Op::Call: {
        // The loop does not grow the machine stack: its check at the start of the run holds.
        if (owner_.stepLimit_ || depth_ >= kMaxCallDepth) {
          step(SITE());
          if (depth_ >= kMaxCallDepth) fail(kRecursionTooDeep, SITE());
        }
        const int32_t fn = in.a;
        const FunctionInfo& f = P.functions[size_t(fn)];
        const FunctionCode* code = (Form(in.sub) == Form::Typed ? f.typed : f.generic).get();
        // The first call compiles the function, which can append to the program's tables; the
        // pointer into lists is therefore taken further down.
        if (!code) code = &P.code(fn, Form(in.sub));
        const int32_t base = top_;
        if (size_t(base + code->frameSize) > slots_.size()) {
          ensureSlots(base + code->frameSize);
          RELOAD();
        }
        // No growth happens from here to the end of the case, so S still reads the caller's slots
        // while N writes the callee's.
        Slot* N = slots_.data() + base;
        for (int32_t k = 0; k < f.localCount; ++k) N[k].seq = 0;
        const int32_t* args = P.lists.data() + in.c;
        for (int32_t p = 0; p < f.paramCount; ++p) {
          Slot& s = N[f.paramSlots[size_t(p)]];
          const int32_t v = args[2 * p + 1];
          switch (ArgKind(args[2 * p])) {
            case ArgKind::IntSlot: s.SetInt(I(v)); break;
            case ArgKind::IntConst: s.SetInt(v); break;
            default: writeArgument(s, ArgKind(args[2 * p]), v, base_, SITE()); break;
          }
          if (!s.seq) s.seq = ++seq_;
        }
        ++depth_;
        // The result index is made absolute while base_ is still the caller's; pc already points
        // at the instruction after the call.
        pushFrame(Frame{pc, base_, fn_, base_ + in.b});
        base_ = base;
        top_ = base + code->frameSize;
        fn_ = fn;
        pc = code->code.data();
        S = N;
        break;
      }
      // Prep, Arg and Go split a call into parts, so that other calls can be prepared and run
      // between them; pending_ works as a stack of such calls. With top_ at 20 and three parameter
      // slots, the base is 20 and top_ moves to 23. A call made in between builds its frame from
      // 23 and its Ret sets top_ back to 23, leaving the stored arguments intact.
      case Op::Prep: {
        const Site at = SITE();
        callChecks(at);
        const FunctionInfo& f = P.functions[size_t(in.a)];
        Pending p;
        p.fn = in.a;
        if (f.host) {
          p.list = hostList(in.a, p.own);
        } else {
          p.base = top_;
          ensureSlots(top_ + f.localCount);
          // Only the parameter slots are marked here. The other locals lie above the new top_,
          // where calls made while preparing may write, so Go marks them through resetLocals.
          for (int32_t k = 0; k < f.paramSlotCount; ++k) slots_[size_t(top_ + k)].seq = 0;
          top_ += f.paramSlotCount;
          ++depth_;
          RELOAD();
        }
        pending_.push_back(std::move(p));
        break;
      }
      case Op::Arg: {
        Pending& p = pending_.back();
        if (p.list) {
          // The index of the argument is in.a, its kind in.c and its value in.b.
          writeHostArgument(*p.list, p.fn, in.a, ArgKind(in.c), in.b, SITE());
          break;
        }
        const FunctionInfo& f = P.functions[size_t(p.fn)];
        Slot& s = slots_[size_t(p.base + f.paramSlots[size_t(in.a)])];
        writeArgument(s, ArgKind(in.c), in.b, base_, SITE());
        if (!s.seq) s.seq = ++seq_;
        break;
      }
      // Completes the call prepared last. Its entry leaves pending_ first, so that calls made by
      // the callee find their own entries on top.
      case Op::Go: {
        Pending p = std::move(pending_.back());
        pending_.pop_back();
        if (p.list) {
          // With the entry gone from pending_, this guard takes over releasing the list. It is
          // declared after p and thus runs before p.own frees a list of its own.
          struct Release {
            ScriptRunner& r;
            HostList* list;
            ~Release() { r.releaseHostList(list); }
          } release{*this, p.list};
          callHost(p.fn, *p.list, base_ + in.b, SITE());
          RELOAD();
          break;
        }
        const FunctionCode& code = codeFor(p.fn, Form(in.sub), p.base);
        resetLocals(p.fn, p.base);
        // The depth was already raised by Prep, so it is not counted again here.
        pushFrame(Frame{pc, base_, fn_, base_ + in.b});
        enter(p.fn, code, p.base);
        pc = pc_;
        RELOAD();
        break;
      }
      // A host call whose arguments are all at hand, done in one instruction without pending_. A
      // nonzero sub asks for the step, depth and stack checks. `own` must be declared before the
      // guard, so that the list still exists when the guard releases it.
      case Op::HostCall: {
        const Site at = SITE();
        if (in.sub) callChecks(at);
        std::unique_ptr<HostList> own;
        HostList* list = hostList(in.a, own);
        struct Release {
          ScriptRunner& r;
          HostList* list;
          ~Release() { r.releaseHostList(list); }
        } release{*this, list};
        const FunctionInfo& f = P.functions[size_t(in.a)];
        for (int32_t p = 0; p < f.paramCount; ++p) {
          const int32_t* arg = P.lists.data() + in.c + 2 * p;
          writeHostArgument(*list, in.a, p, ArgKind(arg[0]), arg[1], at);
        }
        callHost(in.a, *list, base_ + in.b, at);
        RELOAD();
        break;
      }
      // Wraps the text with prefix and position, whereas RaiseText throws it as it stands and
      // notes that it carries no position.
      case Op::Raise: fail(P.texts[size_t(in.a)].c_str(), SITE());
      case Op::RaiseText: {
        const Site at = SITE();
        throw ScriptError(P.texts[size_t(in.a)], at.line, at.column, false);
      }
      // The result lies in the slot right after the locals: with three locals, in S[3]. It is
      // handed over before base_ and fn_ change, because both are needed to find it.
      case Op::Ret: {
        const Frame f = frames_[--frameCount_];
        slots_[size_t(f.resultAt)].TakeValue(S[P.functions[size_t(fn_)].localCount]);
        --depth_;
        // Drops the whole callee frame, including its temporaries; top_ is then where it stood
        // when that frame was begun.
        top_ = base_;
        base_ = f.base;
        fn_ = f.fn;
        if (!f.resume) return;
        pc = f.resume;
        RELOAD();
        break;
      }
    }
  }
#undef I
#undef SITE
#undef RELOAD
}

}  // namespace script
