#include "installer/script/script_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "installer/script/script_errors.h"
#include "installer/script/script_operators.h"
#include "platform/core/message_box.h"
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
  return std::min(limit, size_t(64) << 20);
}

void varMessage(const std::string& name, const char* what) {
  platform::showMessage("Konnte Var " + name + what, "", platform::MsgIcon::None, platform::MsgButtons::Ok);
}

[[noreturn]] void fail(const char* what, const CNode& n) { raiseAt(what, n.line, n.column); }

}  // namespace

// One call's slots on top of the slot stack; the caller's frame comes back however the call ends.
class ScriptRunner::Frame {
 public:
  Frame(ScriptRunner& r, int32_t slotCount)
      : r_(r), top_(r.top_), base_(r.base_), function_(r.function_) {
    ++r_.depth_;
    first_ = r.top_;
    r.top_ += slotCount;
    if (r.slots_.size() < size_t(r.top_)) {
      r.slots_.resize(size_t(r.top_) * 2);
      r.setBase(r.base_);
    }
    for (int32_t i = first_; i < r.top_; ++i) r.slots_[size_t(i)].seq = 0;
  }
  ~Frame() {
    --r_.depth_;
    r_.top_ = top_;
    r_.setBase(base_);
    r_.function_ = function_;
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  int32_t first() const { return first_; }

 private:
  ScriptRunner& r_;
  int32_t top_, base_, function_;
  int32_t first_ = 0;
};

ScriptRunner::ScriptRunner(TCInterpreterEx& owner) : owner_(owner), stackLimit_(interpreterStackLimit()) {
  slots_.resize(64);
  setBase(0);
}

std::unique_ptr<TScriptVar> ScriptRunner::callFromHost(ScriptProgram& program, int32_t fn,
                                                       const std::string& name, std::vector<Value>& args,
                                                       uint32_t line, uint32_t column) {
  char here = 0;
  if (depth_ == 0 && active_ == 0) {
    stackBase_ = &here;
    steps_ = 0;
  }
  struct Leave {
    ScriptRunner& r;
    ScriptProgram* previous;
    ~Leave() {
      --r.active_;
      r.prog_ = previous;
    }
  } leave{*this, prog_};
  if (prog_ != &program) globalsVersion_ = ~uint64_t(0);  // global ids belong to the program
  prog_ = &program;
  ++active_;
  CNode at;
  at.line = line;
  at.column = column;
  Value out;
  Arguments from;
  from.values = &args;
  from.count = static_cast<int32_t>(args.size());
  invoke(fn, at, name, from, out);
  if (out.type == 0) return nullptr;
  auto result = std::make_unique<TScriptVar>();
  valueToVar(out, *result);
  return result;
}

std::unique_ptr<TScriptVar> ScriptRunner::currentLocals() const {
  std::unique_ptr<TScriptVar> list;
  if (function_ < 0 || !prog_) return list;
  const CFunction& f = prog_->functions[size_t(function_)];
  std::vector<int32_t> order;
  for (int32_t i = 0; i < f.slotCount; ++i)
    if (slots_[size_t(base_ + i)].seq) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return slots_[size_t(base_ + a)].seq < slots_[size_t(base_ + b)].seq;
  });
  TScriptVar* last = nullptr;
  for (int32_t i : order) {
    auto v = std::make_unique<TScriptVar>();
    static_cast<ScriptStorage&>(*v) = slots_[size_t(base_ + i)];
    v->Name = f.slotNames[size_t(i)];
    TScriptVar* raw = v.get();
    if (last) last->Next = std::move(v);
    else list = std::move(v);
    last = raw;
  }
  return list;
}

void ScriptRunner::needValue(const Value& v, const CNode& n) const {
  if (v.type == 0) fail(kValueExpected, n);
}

void ScriptRunner::checkMemory(const CNode& n) const {
  if (ScriptStorage::LiveArrayBytes() > kMaxArrayBytes) fail(kOutOfArrayMemory, n);
}

void ScriptRunner::checkStack(const CNode& n) const {
  char here = 0;
  if (stackBase_ && size_t(stackBase_ - &here) > stackLimit_) fail(kRecursionTooDeep, n);
}

void ScriptRunner::step(const CNode& n) {
  if (owner_.stepLimit_ && ++steps_ > owner_.stepLimit_) fail(kStepLimit, n);
}

void ScriptRunner::refreshGlobals() {
  globals_.assign(prog_->globalNames.size(), nullptr);
  for (size_t i = 0; i < globals_.size(); ++i) globals_[i] = owner_.findGlobal(prog_->globalNames[i]);
  globalsVersion_ = owner_.globalsVersion_;
}

int32_t ScriptRunner::index(const CNode& n) {
  Value v;
  operand(n.b, v);
  needValue(v, n);
  if (v.type != kTypeInt || v.arr) fail(kTypeNotAllowed, n);
  return v.num;
}

bool ScriptRunner::leafInt(const CNode& n, int32_t& v) const {
  if (n.op == Op::Int) {
    v = n.imm;
    return true;
  }
  if (n.op != Op::Var || n.b >= 0 || n.local < 0) return false;
  const Slot& s = frame_[n.local];
  if (!s.seq || s.VarType != kTypeInt || s.IsArray) return false;
  v = s.ScalarInt();
  return true;
}

bool ScriptRunner::pureInt(int32_t ni, int32_t& v) {
  CNode& n = prog_->nodes[size_t(ni)];
  if (!n.pureInt || n.notInt) return false;
  if (leafInt(n, v) || tryInt(n, v)) return true;
  n.notInt = true;  // from now on straight to eval
  return false;
}

bool ScriptRunner::tryInt(const CNode& n, int32_t& v) {
  switch (n.op) {
    case Op::Int:
      v = n.imm;
      return true;
    case Op::Var: {
      if (n.b < 0 && n.local >= 0) {
        const Slot& s = frame_[n.local];
        if (s.seq) {
          if (s.VarType != kTypeInt || s.IsArray) return false;
          v = s.ScalarInt();
          return true;
        }
      }
      int32_t i = 0;
      if (n.b >= 0 && !tryInt(prog_->nodes[size_t(n.b)], i)) return false;
      const ScriptStorage* s = find(n);
      if (!s || s->VarType != kTypeInt) return false;
      if (!s->IsArray) {
        v = s->ScalarInt();
        return true;
      }
      if (n.b < 0 || i < 0 || i >= s->Capacity()) return false;
      v = s->IntElement(i);
      return true;
    }
    default: {
      int32_t a, b;
      if (!leafInt(prog_->nodes[size_t(n.a)], a) && !tryInt(prog_->nodes[size_t(n.a)], a)) return false;
      if (!leafInt(prog_->nodes[size_t(n.b)], b) && !tryInt(prog_->nodes[size_t(n.b)], b)) return false;
      if (b == 0 && (n.op == Op::Div || n.op == Op::Mod)) return false;
      v = intArithmetic(n.op, a, b, n);
      return true;
    }
  }
}

void ScriptRunner::operand(int32_t ni, Value& out) {
  int32_t v;
  if (pureInt(ni, v)) {
    out.setInt(v);
    return;
  }
  eval(ni, out);
}

void ScriptRunner::binary(const CNode& n, Value& out) {
  operand(n.a, out);
  Value r;
  operand(n.b, r);
  needValue(out, n);
  needValue(r, n);
  if (out.type == kTypeInt && r.type == kTypeInt && !out.arr && !r.arr) {
    out.num = intArithmetic(n.op, out.num, r.num, n);
    return;
  }
  arithmetic(n.op, out, r, n, false);
}

bool ScriptRunner::compareValues(const CNode& n) {
  Value l, r;
  operand(n.a, l);
  operand(n.b, r);
  needValue(l, n);
  needValue(r, n);
  return compare(n.op, l, r, n);
}

bool ScriptRunner::truth(int32_t ni, const CNode& at) {
  const CNode& n = prog_->nodes[size_t(ni)];
  switch (n.op) {
    case Op::Less: case Op::Greater: case Op::NotEqual: case Op::Equal: case Op::LessEqual:
    case Op::GreaterEqual: {
      int32_t a, b;
      if (pureInt(n.a, a)) {
        if (pureInt(n.b, b)) return compareInts(n.op, a, b);
      }
      return compareValues(n);
    }
    default: {
      int32_t i;
      if (pureInt(ni, i)) return uint8_t(i) != 0;
      Value v;
      eval(ni, v);
      needValue(v, at);
      return v.firstByte() != 0;
    }
  }
}

void ScriptRunner::eval(int32_t ni, Value& out) {
  const CNode& n = prog_->nodes[size_t(ni)];
  switch (n.op) {
    case Op::Nop:
      out.clear();
      return;
    case Op::Int:
    case Op::Bool:
      out.arr.reset();
      out.type = n.op == Op::Int ? kTypeInt : kTypeBool;
      out.num = n.imm;
      return;
    case Op::Str:
      out.arr.reset();
      out.type = kTypeString;
      out.str.assign(prog_->strings[size_t(n.imm)].view());
      return;
    case Op::Fail:
      throw ScriptError(prog_->texts[size_t(n.imm)], n.line, n.column, false);
    case Op::Var:
      if (n.b < 0 && n.local >= 0) {
        const Slot& s = frame_[n.local];
        if (s.seq && !s.IsArray && s.VarType != kTypeString) {
          out.arr.reset();
          out.type = s.VarType;
          out.num = s.VarType == kTypeInt ? s.IntAt(0) : s.ByteAt(0);
          return;
        }
      }
      readVar(n, out);
      return;
    case Op::Call: {
      Arguments args;
      args.nodes = prog_->lists.data() + n.a;
      args.count = n.b;
      invoke(n.imm, n, prog_->texts[size_t(n.d)], args, out);
      return;
    }
    case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Mod:
      binary(n, out);
      return;
    case Op::Less: case Op::Greater: case Op::NotEqual: case Op::Equal: case Op::LessEqual:
    case Op::GreaterEqual:
      out.setBool(truth(ni, n));
      return;
    case Op::And: case Op::Or: {
      // Both operands always run, left first.
      const bool a = truth(n.a, n);
      const bool b = truth(n.b, n);
      out.setBool(n.op == Op::And ? (a && b) : (a || b));
      return;
    }
    case Op::Not: {
      eval(n.a, out);
      needValue(out, n);
      const uint8_t b = out.firstByte() ^ 1;
      out.arr.reset();
      out.type = kTypeBool;
      out.num = b;
      return;
    }
    case Op::Assign:
      assign(n);
      out.clear();
      return;
    case Op::AddAssign: case Op::SubAssign: case Op::MulAssign: case Op::DivAssign: case Op::ModAssign:
      compound(n);
      out.clear();
      return;
    case Op::Inc:
    case Op::Dec:
      if (n.b < 0) {
        ScriptStorage* s = find(n);
        if (s && !s->IsArray && s->VarType == kTypeInt) {
          s->SetScalarInt(int32_t(uint32_t(s->ScalarInt()) + (n.op == Op::Inc ? 1u : ~0u)));
          out.clear();
          return;
        }
      }
      stepBy(n, n.op == Op::Inc ? 1 : -1);
      out.clear();
      return;
    case Op::Decl:
      declare(n);
      out.clear();
      return;
    case Op::Block:
      block(n, out);
      return;
    case Op::Return:
      operand(n.a, out);
      return;
    case Op::If:
      if (truth(n.a, prog_->nodes[size_t(n.a)]))
        eval(n.b, out);
      else if (n.c >= 0)
        eval(n.c, out);
      else
        out.clear();
      return;
    case Op::While:
      out.clear();
      while (truth(n.a, prog_->nodes[size_t(n.a)])) {
        step(n);
        eval(n.b, out);
      }
      return;
    case Op::Do:
      do {
        step(n);
        eval(n.b, out);
      } while (truth(n.a, prog_->nodes[size_t(n.a)]));
      return;
    case Op::For:
      eval(n.a, out);
      while (truth(n.b, prog_->nodes[size_t(n.b)])) {
        step(n);
        eval(n.d, out);
        eval(n.c, out);
      }
      out.clear();
      return;
  }
  out.clear();
}

void ScriptRunner::block(const CNode& n, Value& out) {
  out.clear();
  for (int32_t i = 0; i < n.b; ++i) {
    const int32_t s = prog_->lists[size_t(n.a + i)];
    eval(s, out);
    if (prog_->nodes[size_t(s)].op == Op::Return) break;  // return ends only its own block
  }
}

void ScriptRunner::readVar(const CNode& n, Value& out) {
  // An index is evaluated even where it is ignored (a call in it must run).
  const int32_t idx = n.b >= 0 ? index(n) : -1;
  ScriptStorage* s = find(n);
  if (!s) {
    varMessage(nameOf(n), " nicht kopieren!");
    out.clear();
    return;
  }
  if (!s->IsArray) {
    loadValue(*s, 0, out);
  } else if (n.b >= 0) {
    if (idx < 0 || idx >= s->Capacity()) fail(kIndexOutOfRange, n);
    loadValue(*s, idx, out);
  } else {
    varToValue(*s, out);
    checkMemory(n);
  }
}

void ScriptRunner::store(const CNode& n, Value& v, int32_t idx) {
  ScriptStorage* t = find(n);
  if (v.arr) {
    const int32_t size = v.arr->Size;
    if (!t) {
      std::unique_ptr<TScriptVar> locals = currentLocals();
      owner_.SetArraySize(locals.get(), nameOf(n), size);
      for (int32_t i = 1; i <= size; ++i) varMessage(nameOf(n), " nicht setzen!");
      return;
    }
    if (!t->IsArray || t->VarType != v.arr->VarType) fail(kStoreMismatch, n);
    try {
      owner_.resizeArray(*t, size);
    } catch (const ScriptError&) {
      throw;
    } catch (const platform::AppError& e) {
      throw ScriptError(e.what(), n.line, n.column, false);
    }
    checkMemory(n);
    // A host may have built the value with a Size beyond its storage: copy what both hold.
    const int32_t count = std::min({size, v.arr->Capacity() - 1, t->Capacity() - 1});
    if (count > 0)
      std::memcpy(t->Element(1), v.arr->Element(1), size_t(count) * size_t(elementSize(t->VarType)));
    return;
  }
  if (!t) {
    varMessage(nameOf(n), " nicht setzen!");
    return;
  }
  if (t->VarType != v.type) fail(kStoreMismatch, n);
  int32_t e = 0;
  if (n.b >= 0) {
    if (idx < 0 || idx >= t->Capacity()) fail(kIndexOutOfRange, n);
    e = idx;
  }
  switch (v.type) {
    case kTypeInt: t->SetIntAt(e, v.num); break;
    case kTypeBool: t->SetByteAt(e, uint8_t(v.num)); break;
    default: t->SetStringAt(e, v.str.view()); break;
  }
}

void ScriptRunner::assign(const CNode& n) {
  int32_t i;
  Value v;
  if (pureInt(n.c, i)) {
    if (n.b < 0) {
      ScriptStorage* t = find(n);
      if (t && !t->IsArray && t->VarType == kTypeInt) {
        t->SetScalarInt(i);
        return;
      }
    }
    v.setInt(i);
  } else {
    eval(n.c, v);
  }
  needValue(v, n);
  if (n.b < 0 && !v.arr && v.type != kTypeString) {
    ScriptStorage* t = find(n);
    if (t && !t->IsArray && t->VarType == v.type) {
      if (v.type == kTypeInt) t->SetScalarInt(v.num);
      else t->SetByteAt(0, uint8_t(v.num));
      return;
    }
  }
  const int32_t idx = n.b >= 0 ? index(n) : -1;
  store(n, v, idx);
}

void ScriptRunner::compound(const CNode& n) {
  const int32_t idx = n.b >= 0 ? index(n) : -1;
  Value cur;
  {
    ScriptStorage* s = find(n);
    if (!s) {
      varMessage(nameOf(n), " nicht kopieren!");
    } else if (!s->IsArray) {
      loadValue(*s, 0, cur);
    } else if (n.b >= 0) {
      if (idx < 0 || idx >= s->Capacity()) fail(kIndexOutOfRange, n);
      loadValue(*s, idx, cur);
    } else {
      varToValue(*s, cur);
      checkMemory(n);
    }
  }
  Value r;
  operand(n.c, r);
  needValue(cur, n);
  needValue(r, n);
  if (arithmetic(n.op, cur, r, n, true)) store(n, cur, idx);
}

void ScriptRunner::stepBy(const CNode& n, int32_t delta) {
  const int32_t idx = n.b >= 0 ? index(n) : -1;
  ScriptStorage* s = find(n);
  if (!s) {
    varMessage(nameOf(n), " nicht kopieren!");
    fail(kValueExpected, n);
  }
  if (s->VarType != kTypeInt) fail(kTypeNotAllowed, n);
  int32_t e = 0;
  if (s->IsArray) {
    if (n.b < 0) fail(kTypeNotAllowed, n);
    if (idx < 0 || idx >= s->Capacity()) fail(kIndexOutOfRange, n);
    e = idx;
  }
  s->SetIntAt(e, int32_t(uint32_t(s->IntAt(e)) + uint32_t(delta)));
}

void ScriptRunner::declare(const CNode& n) {
  const int32_t* slots = prog_->lists.data() + n.a;
  for (int32_t i = 0; i < n.b; ++i) {
    Slot& s = frame_[slots[i]];
    if (s.seq) continue;  // a repeated declaration is never found: the variable stays
    s.seq = ++seq_;
    if (n.isArray) {
      s.InitArray(n.imm, kDeclaredArraySize, kDeclaredArraySize + 1);
      checkMemory(n);
    } else {
      s.InitScalar(n.imm);
    }
  }
}

void ScriptRunner::argument(const Arguments& args, int32_t p, Value& v) {
  if (args.nodes) {
    operand(args.nodes[p], v);  // in the caller's frame
    return;
  }
  const Value& a = (*args.values)[size_t(p)];
  v.type = a.type;
  v.num = a.num;
  v.str = a.str;
  v.arr = a.arr ? std::make_unique<ScriptStorage>(*a.arr) : nullptr;
}

void ScriptRunner::invoke(int32_t fn, const CNode& at, const std::string& name, const Arguments& args,
                          Value& out) {
  if (fn < 0 || size_t(fn) >= prog_->functions.size())
    raiseAt("Funktion " + name + " nicht gefunden", at.line, at.column);
  const TFunctionEntry& e = *owner_.functions_[size_t(fn)];
  if (args.count < e.ParamCount) fail(kTooFewArguments, at);
  step(at);
  if (depth_ >= kMaxCallDepth) fail(kRecursionTooDeep, at);
  checkStack(at);
  const CFunction& f = prog_->functions[size_t(fn)];
  if (f.body < 0) {
    callHost(at, e, args, out);
    return;
  }
  Frame frame(*this, f.slotCount);
  for (int32_t p = 0; p < e.ParamCount; ++p) {
    argument(args, p, out);
    needValue(out, at);
    Slot& s = slots_[size_t(frame.first() + f.paramSlots[size_t(p)])];
    if (!out.arr && out.type != kTypeString) {
      s.InitScalar(out.type);
      s.SetIntAt(0, out.type == kTypeInt ? out.num : int32_t(uint8_t(out.num)));
    } else {
      valueToVar(out, s);
      if (out.arr) checkMemory(at);
    }
    if (!s.seq) s.seq = ++seq_;
  }
  setBase(frame.first());
  function_ = fn;
  eval(f.body, out);
}

void ScriptRunner::callHost(const CNode& at, const TFunctionEntry& e, const Arguments& args, Value& out) {
  std::unique_ptr<TScriptVar> list;
  TScriptVar* last = nullptr;
  for (int32_t p = 0; p < e.ParamCount; ++p) {
    argument(args, p, out);
    needValue(out, at);
    const std::string& name = e.Params[p].Name;
    TScriptVar* rec = findVar(list.get(), name);
    if (!rec) {
      auto fresh = std::make_unique<TScriptVar>();
      rec = fresh.get();
      if (last) last->Next = std::move(fresh);
      else list = std::move(fresh);
      last = rec;
    }
    valueToVar(out, *rec);
    rec->Name = name;
    if (out.arr) checkMemory(at);
  }
  out.clear();
  if (!owner_.OnExecuteCustomFunction) return;
  // The host sees no frame of the script: its lookups reach the globals only.
  const int32_t savedBase = base_, savedFunction = function_;
  ++depth_;
  struct Restore {
    ScriptRunner& r;
    int32_t base, function;
    ~Restore() {
      --r.depth_;
      r.setBase(base);
      r.function_ = function;
    }
  } restore{*this, savedBase, savedFunction};
  std::unique_ptr<TScriptVar> result;
  try {
    result = owner_.OnExecuteCustomFunction(owner_, e.Name, list.get());
  } catch (const ScriptError&) {
    throw;
  } catch (const platform::AppError& error) {
    throw ScriptError(error.what(), at.line, at.column, false);
  }
  if (result) varToValue(*result, out);
}

}  // namespace script
