#include "installer/script/script_runner.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/core/errors.h"
#include "platform/core/message_box.h"

namespace script {

const char* const kCompareMismatch =
    "Laufzeitfehler im C-Interpreter:\rParameter in Vergleich nicht kompatibel (Zeile %u, Spalte %u).";
const char* const kArithmeticMismatch =
    "Laufzeitfehler im C-Interpreter:\rParameter in arithmetischer Anweisung nicht kompatibel (Zeile "
    "%u, Spalte %u).";
const char* const kRecursionTooDeep =
    "Laufzeitfehler im C-Interpreter:\rRekursion zu tief (Zeile %u, Spalte %u).";

namespace {

const char* const kTypeNotAllowed =
    "Laufzeitfehler im C-Interpreter:\rDatentyp in Anweisung nicht zul\xE4ssig (Zeile %u, Spalte %u).";
const char* const kValueExpected =
    "Laufzeitfehler im C-Interpreter:\rWert erwartet (Zeile %u, Spalte %u).";
const char* const kStoreMismatch =
    "Laufzeitfehler im C-Interpreter:\rWert in Zuweisung nicht kompatibel (Zeile %u, Spalte %u).";
const char* const kIndexOutOfRange =
    "Laufzeitfehler im C-Interpreter:\rArrayindex au\xDF" "erhalb des Bereichs (Zeile %u, Spalte %u).";
const char* const kTooFewArguments =
    "Laufzeitfehler im C-Interpreter:\rZu wenige Argumente im Funktionsaufruf (Zeile %u, Spalte %u).";
const char* const kOutOfArrayMemory =
    "Laufzeitfehler im C-Interpreter:\rZu wenig Speicher f\xFCr Arrays (Zeile %u, Spalte %u).";
const char* const kStepLimit =
    "Laufzeitfehler im C-Interpreter:\rSchrittgrenze erreicht (Zeile %u, Spalte %u).";

size_t stackLimit() {
  rlimit rl{};
  size_t limit = 8u << 20;
  if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) limit = rl.rlim_cur;
  limit /= 2;  // leave half of the stack for what runs below the interpreter and host calls
  return limit > (64u << 20) ? (64u << 20) : limit;
}

uint8_t firstByte(const Value& v) {
  if (v.arr) return v.arr->Data()[0];
  if (v.type == kTypeString) return v.str.len;
  return static_cast<uint8_t>(v.num);
}

int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t wrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

int32_t divide(int32_t a, int32_t b) {
  if (b == 0)
    throw platform::AppError(a == 0 ? "Ung\xFCltige Gleitkommaoperation" : "Gleitkommadivision durch Null");
  double q = std::trunc(double(a) / double(b));
  return int32_t(uint32_t(int64_t(q)));
}

int32_t modulo(int32_t a, int32_t b) {
  if (b == 0) throw platform::AppError("Division durch Null");
  if (b == -1) return 0;  // INT_MIN % -1 would trap
  return a % b;
}

void varMessage(const std::string& name, const char* what) {
  platform::showMessage("Konnte Var " + name + what, "", platform::MsgIcon::None, platform::MsgButtons::Ok);
}

}  // namespace

void loadValue(const ScriptStorage& s, int32_t i, Value& out) {
  out.arr.reset();
  out.type = s.VarType;
  switch (s.VarType) {
    case kTypeInt: out.num = s.IntAt(i); break;
    case kTypeBool: out.num = s.ByteAt(s.IsArray ? i : 0); break;
    case kTypeString: out.str.assign(s.StringAt(s.IsArray ? i : 0)); break;
    default: out.type = 0;
  }
}

void varToValue(const ScriptStorage& s, Value& out) {
  if (s.VarType != kTypeInt && s.VarType != kTypeBool && s.VarType != kTypeString) {
    out.clear();
    return;
  }
  if (!s.IsArray) {
    loadValue(s, 0, out);
    return;
  }
  out.type = s.VarType;
  out.arr = std::make_unique<ScriptStorage>(s);
}

void valueToVar(const Value& v, ScriptStorage& target) {
  if (v.arr) {
    target = *v.arr;
    return;
  }
  target.InitScalar(v.type);
  switch (v.type) {
    case kTypeInt: target.SetIntAt(0, v.num); break;
    case kTypeBool: target.SetByteAt(0, uint8_t(v.num)); break;
    case kTypeString: target.SetStringAt(0, v.str.view()); break;
  }
}

// Restores the caller's frame however a call ends.
class ScriptRunner::FrameGuard {
 public:
  explicit FrameGuard(ScriptRunner& r)
      : r_(r), top_(r.top_), base_(r.base_), function_(r.function_),
        declared_(r.declared_.size()), declaredBase_(r.declaredBase_) {
    ++r_.depth_;
  }
  ~FrameGuard() {
    --r_.depth_;
    r_.top_ = top_;
    r_.base_ = base_;
    r_.function_ = function_;
    r_.declared_.resize(declared_);
    r_.declaredBase_ = declaredBase_;
  }

 private:
  ScriptRunner& r_;
  int32_t top_, base_, function_;
  size_t declared_, declaredBase_;
};

ScriptRunner::ScriptRunner(TCInterpreterEx& owner) : owner_(owner), stackLimit_(stackLimit()) {
  slots_.resize(64);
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
  prog_ = &program;
  ++active_;
  CNode at;
  at.line = line;
  at.column = column;
  Value out;
  invoke(fn, at, name, static_cast<int32_t>(args.size()), out, [&](int32_t p, Value& v) {
    Value& a = args[size_t(p)];
    v.type = a.type;
    v.num = a.num;
    v.str = a.str;
    v.arr = a.arr ? std::make_unique<ScriptStorage>(*a.arr) : nullptr;
  });
  if (out.type == 0) return nullptr;
  auto result = std::make_unique<TScriptVar>();
  valueToVar(out, *result);
  return result;
}

std::unique_ptr<TScriptVar> ScriptRunner::currentLocals() const {
  std::unique_ptr<TScriptVar> list;
  if (function_ < 0 || !prog_) return list;
  const CFunction& f = prog_->functions[size_t(function_)];
  for (size_t i = declaredBase_; i < declared_.size(); ++i) {
    auto v = std::make_unique<TScriptVar>();
    static_cast<ScriptStorage&>(*v) = slots_[size_t(base_ + declared_[i])];
    v->Name = f.slotNames[size_t(declared_[i])];
    appendVar(list, std::move(v));
  }
  return list;
}

void ScriptRunner::fail(const char* tmpl, const CNode& n) const {
  char buf[512];
  std::snprintf(buf, sizeof buf, tmpl, n.line, n.column);
  throw platform::AppError(buf);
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
  for (size_t i = 0; i < globals_.size(); ++i)
    globals_[i] = findVar(owner_.globals_.get(), prog_->globalNames[i]);
  globalsVersion_ = owner_.globalsVersion_;
}

ScriptStorage* ScriptRunner::find(const VarRef& r) { return find(r.local, r.global); }

int32_t ScriptRunner::index(const CNode& n) {
  Value v;
  run(n.b, v);
  needValue(v, n);
  if (v.type != kTypeInt || v.arr) fail(kTypeNotAllowed, n);
  return v.num;
}

bool ScriptRunner::quickInt(int32_t ni, int32_t& out) {
  const CNode& n = prog_->nodes[size_t(ni)];
  switch (n.op) {
    case Op::Int:
      out = n.imm;
      return true;
    case Op::Var: {
      ScriptStorage* s = find(n.c, n.d);
      if (!s || s->VarType != kTypeInt) return false;
      int32_t i;
      // An index is evaluated even where it is ignored (a call in it must run).
      if (n.b >= 0 && !quickInt(n.b, i)) return false;
      if (!s->IsArray) {
        out = s->IntAt(0);
        return true;
      }
      if (n.b < 0 || i < 0 || i >= s->Capacity()) return false;
      out = s->IntAt(i);
      return true;
    }
    case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Mod: {
      int32_t a, b;
      if (!quickInt(n.a, a) || !quickInt(n.b, b)) return false;
      switch (n.op) {
        case Op::Add: out = wrapAdd(a, b); return true;
        case Op::Sub: out = wrapSub(a, b); return true;
        case Op::Mul: out = wrapMul(a, b); return true;
        case Op::Div: if (b == 0) return false; out = divide(a, b); return true;
        default: if (b == 0) return false; out = modulo(a, b); return true;
      }
    }
    default:
      return false;
  }
}

bool ScriptRunner::quickCondition(int32_t ni, bool& out) {
  const CNode& n = prog_->nodes[size_t(ni)];
  int32_t a, b;
  switch (n.op) {
    case Op::Bool:
      out = n.imm != 0;
      return true;
    case Op::Less: case Op::Greater: case Op::NotEqual: case Op::Equal: case Op::LessEqual:
    case Op::GreaterEqual:
      if (!quickInt(n.a, a) || !quickInt(n.b, b)) return false;
      switch (n.op) {
        case Op::Less: out = a < b; return true;
        case Op::Greater: out = a > b; return true;
        case Op::NotEqual: out = a != b; return true;
        case Op::Equal: out = a == b; return true;
        case Op::LessEqual: out = a <= b; return true;
        default: out = a >= b; return true;
      }
    default:
      if (!quickInt(ni, a)) return false;
      out = uint8_t(a) != 0;
      return true;
  }
}

bool ScriptRunner::condition(int32_t n) {
  const CNode& c = prog_->nodes[size_t(n)];
  bool quick;
  if (quickCondition(n, quick)) return quick;
  Value v;
  run(n, v);
  needValue(v, c);
  return firstByte(v) != 0;
}

void ScriptRunner::run(int32_t ni, Value& out) {
  const CNode& n = prog_->nodes[size_t(ni)];
  checkStack(n);
  switch (n.op) {
    case Op::Nop:
      out.clear();
      return;
    case Op::Int:
      out.arr.reset();
      out.type = kTypeInt;
      out.num = n.imm;
      return;
    case Op::Bool:
      out.arr.reset();
      out.type = kTypeBool;
      out.num = n.imm;
      return;
    case Op::Str:
      out.arr.reset();
      out.type = kTypeString;
      out.str = prog_->strings[size_t(n.imm)];
      return;
    case Op::Fail:
      throw platform::AppError(prog_->texts[size_t(n.imm)]);
    case Op::Var:
      readVar(n, out);
      return;
    case Op::Call:
      call(n, out);
      return;
    case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::Mod:
      binary(n, out);
      return;
    case Op::Less: case Op::Greater: case Op::NotEqual: case Op::Equal: case Op::LessEqual:
    case Op::GreaterEqual:
      compare(n, out);
      return;
    case Op::And: case Op::Or:
      logic(n, out);
      return;
    case Op::Not: {
      run(n.a, out);
      needValue(out, n);
      uint8_t b = firstByte(out) ^ 1;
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
      stepBy(n, n.op == Op::Inc ? 1 : -1);
      out.clear();
      return;
    case Op::Decl:
      declare(n);
      out.clear();
      return;
    case Op::Block: {
      out.clear();
      const int32_t* stmts = prog_->lists.data() + n.a;
      for (int32_t i = 0; i < n.b; ++i) {
        int32_t s = stmts[i];
        run(s, out);
        if (prog_->nodes[size_t(s)].op == Op::Return) break;
        stmts = prog_->lists.data() + n.a;
      }
      return;
    }
    case Op::Return:
      run(n.a, out);
      return;
    case Op::If:
      if (condition(n.a))
        run(n.b, out);
      else if (n.c >= 0)
        run(n.c, out);
      else
        out.clear();
      return;
    case Op::While:
      out.clear();
      while (condition(n.a)) {
        step(n);
        run(n.b, out);
      }
      return;
    case Op::Do:
      do {
        step(n);
        run(n.b, out);
      } while (condition(n.a));
      return;
    case Op::For:
      run(n.a, out);
      while (condition(n.b)) {
        step(n);
        run(n.d, out);
        run(n.c, out);
      }
      out.clear();
      return;
  }
  out.clear();
}

void ScriptRunner::readVar(const CNode& n, Value& out) {
  int32_t idx = n.b >= 0 ? index(n) : -1;
  const VarRef& r = prog_->refs[size_t(n.a)];
  ScriptStorage* s = find(r);
  if (!s) {
    varMessage(r.name, " nicht kopieren!");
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

void ScriptRunner::binary(const CNode& n, Value& out) {
  int32_t a, b;
  if (quickInt(n.a, a) && quickInt(n.b, b) && !((n.op == Op::Div || n.op == Op::Mod) && b == 0)) {
    out.arr.reset();
    out.type = kTypeInt;
    switch (n.op) {
      case Op::Add: out.num = wrapAdd(a, b); return;
      case Op::Sub: out.num = wrapSub(a, b); return;
      case Op::Mul: out.num = wrapMul(a, b); return;
      case Op::Div: out.num = divide(a, b); return;
      default: out.num = modulo(a, b); return;
    }
  }
  run(n.a, out);
  Value r;
  run(n.b, r);
  needValue(out, n);
  needValue(r, n);
  if (out.type != r.type) fail(kArithmeticMismatch, n);
  if (out.arr || r.arr) fail(kTypeNotAllowed, n);
  if (out.type == kTypeInt) {
    switch (n.op) {
      case Op::Add: out.num = wrapAdd(out.num, r.num); return;
      case Op::Sub: out.num = wrapSub(out.num, r.num); return;
      case Op::Mul: out.num = wrapMul(out.num, r.num); return;
      case Op::Div: out.num = divide(out.num, r.num); return;
      default: out.num = modulo(out.num, r.num); return;
    }
  }
  if (out.type == kTypeString && n.op == Op::Add) {
    out.str.append(r.str.view());
    return;
  }
  fail(kTypeNotAllowed, n);
}

void ScriptRunner::compare(const CNode& n, Value& out) {
  run(n.a, out);
  Value r;
  run(n.b, r);
  needValue(out, n);
  needValue(r, n);
  if (out.type != r.type) fail(kCompareMismatch, n);
  if (out.arr || r.arr) fail(kTypeNotAllowed, n);
  bool result;
  bool equality = n.op == Op::Equal || n.op == Op::NotEqual;
  if (out.type == kTypeInt) {
    int32_t a = out.num, b = r.num;
    switch (n.op) {
      case Op::Less: result = a < b; break;
      case Op::Greater: result = a > b; break;
      case Op::NotEqual: result = a != b; break;
      case Op::Equal: result = a == b; break;
      case Op::LessEqual: result = a <= b; break;
      default: result = a >= b; break;
    }
  } else if (!equality) {
    fail(kTypeNotAllowed, n);
  } else if (out.type == kTypeBool) {
    result = uint8_t(out.num) == uint8_t(r.num);
    if (n.op == Op::NotEqual) result = !result;
  } else {
    result = out.str.view() == r.str.view();
    if (n.op == Op::NotEqual) result = !result;
  }
  out.type = kTypeBool;
  out.num = result ? 1 : 0;
}

void ScriptRunner::logic(const CNode& n, Value& out) {
  run(n.a, out);
  needValue(out, n);
  bool a = firstByte(out) != 0;
  run(n.b, out);
  needValue(out, n);
  bool b = firstByte(out) != 0;
  out.arr.reset();
  out.type = kTypeBool;
  out.num = (n.op == Op::And ? (a && b) : (a || b)) ? 1 : 0;
}

void ScriptRunner::store(const CNode& n, Value& v, int32_t idx) {
  const VarRef& r = prog_->refs[size_t(n.a)];
  ScriptStorage* t = find(r);
  if (v.arr) {
    int32_t size = v.arr->Size;
    if (!t) {
      std::unique_ptr<TScriptVar> locals = currentLocals();
      owner_.SetArraySize(locals.get(), r.name, size);
      for (int32_t i = 1; i <= size; ++i) varMessage(r.name, " nicht setzen!");
      return;
    }
    if (!t->IsArray || t->VarType != v.arr->VarType) fail(kStoreMismatch, n);
    owner_.resizeArray(*t, size);
    checkMemory(n);
    // A host may have built the value with a Size beyond its storage: copy what both hold.
    int32_t count = std::min({size, v.arr->Capacity() - 1, t->Capacity() - 1});
    if (count > 0) std::memcpy(t->Element(1), v.arr->Element(1), size_t(count) * elementSize(t->VarType));
    return;
  }
  if (!t) {
    varMessage(r.name, " nicht setzen!");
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
  int32_t quick;
  if (n.b < 0 && quickInt(n.c, quick)) {
    ScriptStorage* t = find(prog_->refs[size_t(n.a)]);
    if (t && !t->IsArray && t->VarType == kTypeInt) {
      t->SetIntAt(0, quick);
      return;
    }
  }
  Value v;
  run(n.c, v);
  needValue(v, n);
  int32_t idx = n.b >= 0 ? index(n) : -1;
  store(n, v, idx);
}

void ScriptRunner::compound(const CNode& n) {
  int32_t idx = n.b >= 0 ? index(n) : -1;
  Value cur;
  {
    const VarRef& r = prog_->refs[size_t(n.a)];
    ScriptStorage* s = find(r);
    if (!s) {
      varMessage(r.name, " nicht kopieren!");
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
  run(n.c, r);
  needValue(cur, n);
  needValue(r, n);
  if (cur.type != r.type) fail(kArithmeticMismatch, n);
  if (cur.arr || r.arr) fail(kTypeNotAllowed, n);
  if (cur.type == kTypeInt) {
    switch (n.op) {
      case Op::AddAssign: cur.num = wrapAdd(cur.num, r.num); break;
      case Op::SubAssign: cur.num = wrapSub(cur.num, r.num); break;
      case Op::MulAssign: cur.num = wrapMul(cur.num, r.num); break;
      case Op::DivAssign: cur.num = divide(cur.num, r.num); break;
      default: cur.num = modulo(cur.num, r.num); break;
    }
  } else if (cur.type == kTypeString && n.op == Op::AddAssign) {
    cur.str.append(r.str.view());
  } else {
    return;  // the other string operators and all of BOOL do nothing
  }
  store(n, cur, idx);
}

void ScriptRunner::stepBy(const CNode& n, int32_t delta) {
  int32_t idx = n.b >= 0 ? index(n) : -1;
  const VarRef& r = prog_->refs[size_t(n.a)];
  ScriptStorage* s = find(r);
  if (!s) {
    varMessage(r.name, " nicht kopieren!");
    fail(kValueExpected, n);
  }
  if (s->VarType != kTypeInt) fail(kTypeNotAllowed, n);
  int32_t e = 0;
  if (s->IsArray) {
    if (n.b < 0) fail(kTypeNotAllowed, n);
    if (idx < 0 || idx >= s->Capacity()) fail(kIndexOutOfRange, n);
    e = idx;
  }
  s->SetIntAt(e, wrapAdd(s->IntAt(e), delta));
}

void ScriptRunner::declare(const CNode& n) {
  const int32_t* slots = prog_->lists.data() + n.a;
  for (int32_t i = 0; i < n.b; ++i) {
    LocalSlot& s = slots_[size_t(base_ + slots[i])];
    if (s.declared) continue;  // a repeated declaration is never found: the variable stays
    s.declared = true;
    if (n.isArray)
      s.InitArray(n.imm, kDeclaredArraySize, kDeclaredArraySize + 1);
    else
      s.InitScalar(n.imm);
    declared_.push_back(slots[i]);
    if (n.isArray) checkMemory(n);
  }
}

void ScriptRunner::call(const CNode& n, Value& out) {
  invoke(n.imm, n, prog_->texts[size_t(n.d)], n.b, out,
         [&](int32_t p, Value& v) { run(prog_->lists[size_t(n.a + p)], v); });
}

void ScriptRunner::invoke(int32_t fn, const CNode& at, const std::string& name, int32_t argc, Value& out,
                          const std::function<void(int32_t, Value&)>& argument) {
  if (fn < 0 || size_t(fn) >= prog_->functions.size()) {
    char buf[600];
    std::snprintf(buf, sizeof buf,
                  "Laufzeitfehler im C-Interpreter:\rFunktion %s nicht gefunden (Zeile %u, Spalte %u).",
                  name.c_str(), at.line, at.column);
    throw platform::AppError(buf);
  }
  const TFunctionEntry& e = *owner_.functions_[size_t(fn)];
  if (argc < e.ParamCount) fail(kTooFewArguments, at);
  step(at);
  if (depth_ >= kMaxCallDepth) fail(kRecursionTooDeep, at);
  checkStack(at);
  const CFunction& f = prog_->functions[size_t(fn)];
  if (f.body < 0) {
    callHost(at, e, out, argument);
    return;
  }
  FrameGuard guard(*this);
  int32_t frame = top_;
  top_ += f.slotCount;
  if (slots_.size() < size_t(top_)) slots_.resize(size_t(top_) * 2);
  for (int32_t i = frame; i < top_; ++i) slots_[size_t(i)].declared = false;
  size_t mark = declared_.size();
  for (int32_t p = 0; p < e.ParamCount; ++p) {
    argument(p, out);  // evaluated in the caller's frame
    needValue(out, at);
    LocalSlot& s = slots_[size_t(frame + f.paramSlots[size_t(p)])];
    valueToVar(out, s);
    if (out.arr) checkMemory(at);
    if (!s.declared) {
      s.declared = true;
      declared_.push_back(f.paramSlots[size_t(p)]);
    }
  }
  base_ = frame;
  function_ = fn;
  declaredBase_ = mark;
  run(f.body, out);
}

void ScriptRunner::callHost(const CNode& n, const TFunctionEntry& e, Value& out,
                            const std::function<void(int32_t, Value&)>& argument) {
  std::unique_ptr<TScriptVar> list;
  for (int32_t p = 0; p < e.ParamCount; ++p) {
    argument(p, out);
    needValue(out, n);
    const std::string& name = e.Params[p].Name;
    TScriptVar* rec = findVar(list.get(), name);
    if (!rec) rec = appendVar(list, std::make_unique<TScriptVar>());
    valueToVar(out, *rec);
    rec->Name = name;
    if (out.arr) checkMemory(n);
  }
  out.clear();
  if (!owner_.OnExecuteCustomFunction) return;
  FrameGuard guard(*this);
  std::unique_ptr<TScriptVar> result = owner_.OnExecuteCustomFunction(owner_, e.Name, list.get());
  if (result) varToValue(*result, out);
}

}  // namespace script
