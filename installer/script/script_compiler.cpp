/*
 * Walks the syntax tree of one script function and emits register-style instructions for it.
 * Expression methods emit what is needed and return an Opnd saying where the value ended up;
 * statement methods turn those operands into stores, jumps or the function's result and then free
 * the temporaries. The constructor must first collect the declared kind of each local, because
 * typed instructions are chosen only where the kind is settled and the declaration has surely run,
 * which declared_ tracks along the control flow. What does not qualify is left to generic
 * instructions that decide at run time.
 */
#include "installer/script/script_compiler.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "installer/script/script_errors.h"
#include "installer/script/script_operators.h"
#include "installer/script/script_program.h"
#include "platform/core/errors.h"

namespace script {

namespace {

// What a compiled expression left where.
struct Opnd {
  // Const and Lit have cost no instruction yet, so they can still be folded or built into an
  // instruction; they are loaded only when one insists on a slot.
  enum class Kind : uint8_t { Slot, Const, Lit };
  SType type = SType::Dyn;
  Kind kind = Kind::Slot;
  int32_t v = 0;            // slot, INT/BOOL constant or literal index
  // A slot that is not full holds a bare INT or BOOL, as the typed instructions leave it, and must
  // pass through full() before a generic instruction reads it. Text slots are always full.
  bool full = false;        // a slot holding a complete value (a local or a value temporary)
  // directCall() accepts an argument only with this set. Code that may raise, such as an element
  // read or a division by an unknown divisor, leaves it false.
  bool pure = false;        // no effect and no error: may run before code written ahead of it
  bool maybeArray = false;  // a temporary that may hold a whole-array copy, to be given up after use

  bool isConst() const { return kind == Kind::Const; }
  bool isLit() const { return kind == Kind::Lit; }
  bool isSlot() const { return kind == Kind::Slot; }
};

Opnd constant(SType type, int32_t v) {
  Opnd o;
  o.type = type;
  o.kind = Opnd::Kind::Const;
  o.v = v;
  o.pure = true;
  return o;
}

// Where an expression should leave a result it makes: a declared INT or BOOL local (typed
// results of that kind may be written there), or a slot for a complete value.
struct Dest {
  int32_t slot = -1;
  bool typedLocal = false;
  SType kind = SType::Dyn;  // of an INT or BOOL local

  // The slot if a typed result of kind k may be written straight to the local, otherwise -1. An
  // INT result meant for a BOOL local therefore goes to a temporary first.
  int32_t typed(SType k) const { return typedLocal && kind == k ? slot : -1; }
};

struct LocalKind {
  SType type = SType::Dyn;  // Dyn: declarations disagree, or a parameter of the generic form
  bool array = false;
};

bool isComparison(int32_t k) {
  return k == tkLess || k == tkGreater || k == tkNotEqual || k == tkEqual || k == tkLessEqual ||
         k == tkGreaterEqual;
}
bool isArithmetic(int32_t k) {
  return k == tkPlus || k == tkMinus || k == tkStar || k == tkSlash || k == tkPercent;
}

// Anything but the first five falls to GreaterEqual, so callers test isComparison() first.
Rel relOf(int32_t k) {
  switch (k) {
    case tkLess: return Rel::Less;
    case tkGreater: return Rel::Greater;
    case tkNotEqual: return Rel::NotEqual;
    case tkEqual: return Rel::Equal;
    case tkLessEqual: return Rel::LessEqual;
    default: return Rel::GreaterEqual;
  }
}

// The relation with its operands exchanged.
Rel flipped(Rel r) {
  switch (r) {
    case Rel::Less: return Rel::Greater;
    case Rel::Greater: return Rel::Less;
    case Rel::LessEqual: return Rel::GreaterEqual;
    case Rel::GreaterEqual: return Rel::LessEqual;
    // Equal and NotEqual are symmetric and stay as they are.
    default: return r;
  }
}

Arith arithOf(int32_t k) {
  switch (k) {
    case tkPlus: case tkAddAssign: return Arith::Add;
    case tkMinus: case tkSubAssign: return Arith::Sub;
    case tkStar: case tkMulAssign: return Arith::Mul;
    case tkSlash: case tkDivAssign: return Arith::Div;
    default: return Arith::Mod;
  }
}

// The array mark is the first child of the type node; the declared names are that node's siblings.
bool isArrayDecl(const TSyntaxNode* type) {
  return type && type->FirstChild() && type->FirstChild()->Kind == tkArrayMark;
}

// Decimal with an optional leading "-", as the number node holds it.
bool parseNumber(std::string_view text, int32_t& value) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  // Empty text and a lone minus end here, so text[0] can be read below.
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // One more than INT32_MAX is let through because the sign is applied only after the loop:
    // -2147483648 is accepted, while 2147483648 fails the range test below. Stopping this early
    // also keeps the 64-bit value from overflowing on a long run of digits.
    if (v > int64_t(INT32_MAX) + 1) return false;  // leading zeros may make the text long
  }
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// Compiles one form of one function; run() moves the finished code out, so an object serves once.
// The frame holds the locals, then the result slot, then temporaries: with 3 locals the result is
// slot 3 and temporaries start at 4.
class FunctionCompiler {
 public:
  FunctionCompiler(ScriptProgram& program, int32_t fn, bool typed)
      : prog_(program), fn_(fn), info_(program.functions[size_t(fn)]) {
    // The map keys only view the names, which must outlive this object.
    for (int32_t s = 0; s < info_.localCount; ++s) slots_.emplace(info_.localNames[size_t(s)], s);
    locals_.assign(size_t(info_.localCount), LocalKind{});
    declared_.assign(size_t(info_.localCount), false);
    std::vector<uint8_t> seen(size_t(info_.localCount), 0);  // 0 none, 1 typed, 2 mixed
    for (int32_t p = 0; p < info_.paramCount; ++p) {
      const int32_t s = info_.paramSlots[size_t(p)];
      // A parameter has its value on entry, so it counts as declared from the start. In the
      // generic form its kind stays Dyn, since arguments of other types may arrive there.
      declared_[size_t(s)] = true;
      seen[size_t(s)] = typed ? 1 : 2;
      if (typed) locals_[size_t(s)].type = info_.paramTypes[size_t(p)];
    }
    // The whole body is scanned before any code is made, because a later declaration that
    // disagrees makes the local untyped for earlier code too.
    kindsOfDeclarations(program.entry(fn).Body, seen);
    out_ = std::make_unique<FunctionCode>();
    out_->resultSlot = info_.localCount;
    tempTop_ = maxTop_ = info_.localCount + 1;
  }

  // The body is compiled as live, so the value of its last statement is the function's. The frame
  // size is taken at the end, when maxTop_ has seen the deepest use of temporaries.
  std::unique_ptr<FunctionCode> run() {
    block(prog_.entry(fn_).Body, true);
    emit(Op::Ret);
    out_->frameSize = maxTop_;
    return std::move(out_);
  }

 private:
  // ------------------------------------------------------------------ emission
  int32_t emit(Op op, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0, uint8_t sub = 0) {
    Ins i;
    i.op = op;
    i.sub = sub;
    i.a = a;
    i.b = b;
    i.c = c;
    i.d = d;
    out_->code.push_back(i);
    return static_cast<int32_t>(out_->code.size() - 1);
  }
  int32_t here() const { return static_cast<int32_t>(out_->code.size()); }
  // Points the jump at `at` to `target` (jumps count from themselves).
  void patch(int32_t at, int32_t target) {
    // conditionJump() returns -1 when no jump was needed, so callers can patch without testing.
    if (at < 0) return;
    Ins& i = out_->code[size_t(at)];
    // The field depends on the instruction because conditional jumps keep their tested operands in
    // the first ones. A Jmp at 10 with target 14 gets 4; one at 20 going back to 12 gets -8.
    const int32_t offset = target - at;
    switch (i.op) {
      case Op::Jmp: i.a = offset; break;
      case Op::Jf: case Op::JtStep: i.b = offset; break;
      default: i.c = offset; break;
    }
  }
  // Temporaries are handed out like a stack: callers put tempTop_ back to release them, while
  // maxTop_ keeps the highest point reached.
  int32_t temp() {
    const int32_t t = tempTop_++;
    maxTop_ = std::max(maxTop_, tempTop_);
    return t;
  }
  int32_t site(const TSyntaxNode* at) { return prog_.addSite(at); }
  // A site naming the variable `name` at the node `at`.
  int32_t varSite(const TSyntaxNode* at, std::string_view name) {
    // The site carries both the local slot, -1 if there is none, and the global id, so an
    // instruction that goes by name has both at hand.
    return prog_.addSite(at, localSlot(name), prog_.globalId(name));
  }
  int32_t localSlot(std::string_view name) const {
    auto it = slots_.find(name);
    return it == slots_.end() ? -1 : it->second;
  }
  // A positioned run-time error raised when reached.
  void raise(const std::string& what, const TSyntaxNode* at) {
    emit(Op::Raise, prog_.addText(what), 0, 0, site(at));
  }

  void kindsOfDeclarations(const TSyntaxNode* node, std::vector<uint8_t>& seen) {
    if (!node) return;
    if (node->Kind == tkDeclaration) {
      const TSyntaxNode* type = node->FirstChild();
      if (!type) return;
      const LocalKind k{declaredKind(type->Kind), isArrayDecl(type)};
      for (const TSyntaxNode* id = type->Next(); id; id = id->Next()) {
        const int32_t s = localSlot(id->Text());
        if (s < 0 || s < info_.paramSlotCount) continue;  // a parameter's declaration never runs
        uint8_t& state = seen[size_t(s)];
        if (state == 0) {
          state = 1;
          locals_[size_t(s)] = k;
        } else if (state == 1 && (locals_[size_t(s)].type != k.type || locals_[size_t(s)].array != k.array)) {
          // State 2 is final: once a name was declared as INT and again as text, its kind is reset
          // to Dyn and a third declaration cannot settle it again.
          state = 2;
          locals_[size_t(s)] = LocalKind{};
        }
      }
      return;
    }
    for (const TSyntaxNode* c = node->FirstChild(); c; c = c->Next()) kindsOfDeclarations(c, seen);
  }

  // A local whose declaration has run wherever this code runs, with its kind. Without typed code
  // none is: every access goes by name.
  bool declaredLocal(std::string_view name, int32_t& slot, LocalKind& kind) const {
    // The slot is handed out even when the answer is false, so callers must test the answer before
    // they use it for typed access.
    slot = localSlot(name);
    if (!prog_.typedCode || slot < 0 || !declared_[size_t(slot)]) return false;
    kind = locals_[size_t(slot)];
    return true;
  }

  // ------------------------------------------------------------------ operands
  // The operand as a slot holding a complete value.
  Opnd full(Opnd x) {
    // Callers must go on with the returned operand, not with x, whose slot may hold a bare value.
    // The last branch below can assume INT or BOOL because slots of other types are full already.
    if (x.full) return x;
    const int32_t t = temp();
    if (x.isConst()) emit(x.type == SType::Bool ? Op::BoxKB : Op::BoxKI, t, x.v);
    else if (x.isLit()) emit(Op::LdKS, t, x.v);
    else emit(x.type == SType::Bool ? Op::BoxB : Op::BoxI, t, x.v);
    Opnd o;
    o.type = x.type;
    o.v = t;
    o.full = true;
    return o;
  }
  // An INT or BOOL operand in a slot (a constant is loaded).
  int32_t intSlot(const Opnd& x) {
    // This may be a local's own slot, so the caller must only read it.
    if (x.isSlot()) return x.v;
    const int32_t t = temp();
    emit(Op::LdKI, t, x.v);
    return t;
  }
  // A text operand in a slot.
  int32_t strSlot(const Opnd& x) {
    if (x.isSlot()) return x.v;
    const int32_t t = temp();
    emit(Op::LdKS, t, x.v);
    return t;
  }
  // A whole-array copy held in a temporary is given up once used.
  void used(const Opnd& x) {
    if (x.maybeArray) emit(Op::Drop, x.v);
  }
  Opnd valueTemp(int32_t slot, SType type = SType::Dyn, bool maybeArray = false) {
    Opnd o;
    o.type = type;
    o.v = slot;
    o.full = true;
    o.maybeArray = maybeArray;
    return o;
  }
  // An INT or BOOL local is refused here, since a value of unknown type must not overwrite it
  // before the assignment has seen that type.
  int32_t valueDest(const Dest& dest) { return dest.slot >= 0 && !dest.typedLocal ? dest.slot : temp(); }

  // Moves an operand into the result slot.
  void toResult(const Opnd& x) {
    const int32_t r = out_->resultSlot;
    // Nothing is left to do when expr() was offered the result slot and used it.
    if (x.isSlot() && x.v == r) return;
    if (x.isConst()) emit(x.type == SType::Bool ? Op::BoxKB : Op::BoxKI, r, x.v);
    else if (x.isLit()) emit(Op::LdKS, r, x.v);
    else if (!x.full) emit(x.type == SType::Bool ? Op::BoxB : Op::BoxI, r, x.v);
    else if (x.type == SType::Int) emit(Op::BoxI, r, x.v);
    else if (x.type == SType::Bool) emit(Op::BoxB, r, x.v);
    else if (x.type == SType::Str) emit(Op::MovS, r, x.v);
    else emit(Op::CopyV, r, x.v, 0, site(nullptr));  // expr() puts values in the result slot itself
  }
  void noValue(bool live) {
    if (live) emit(Op::SetNone, out_->resultSlot);
  }

  // ------------------------------------------------------------------ expressions
  Opnd expr(const TSyntaxNode* n, Dest dest = {}) {
    // A missing expression, as in a return without a value, gives none as an operand, so callers
    // need not test for it.
    if (!n) {
      const int32_t t = valueDest(dest);
      emit(Op::SetNone, t);
      return valueTemp(t);
    }
    switch (n->Kind) {
      case tkNumber: {
        int32_t v = 0;
        if (parseNumber(n->Text(), v)) return constant(SType::Int, v);
        // Converted when reached, so a literal in a branch never taken stays harmless.
        emit(Op::RaiseText, prog_.addText(platform::integerConversionText(std::string(n->Text()))), 0, 0, site(n));
        // The 0 only gives the caller an INT operand to go on with. Clearing pure makes
        // directCall() refuse such a number as an argument, so its error comes after the call's
        // checks.
        Opnd o = constant(SType::Int, 0);
        o.pure = false;
        return o;
      }
      case tkStringLiteral: {
        Opnd o;
        o.type = SType::Str;
        o.kind = Opnd::Kind::Lit;
        o.v = prog_.addString(n->Text());
        o.pure = true;
        return o;
      }
      case tkTrue: return constant(SType::Bool, 1);
      case tkFalse: return constant(SType::Bool, 0);
      case tkIdentifier: return variable(n, dest);
      case tkCall: return call(n, dest);
      case tkNot: return negation(n, dest);
      case tkAnd: case tkOr: return logical(n, dest);
      default:
        if (isArithmetic(n->Kind)) return arithmetic(n, dest);
        if (isComparison(n->Kind)) return comparison(n, dest);
        const int32_t t = valueDest(dest);
        emit(Op::SetNone, t);
        return valueTemp(t);
    }
  }

  // The INT slot an index expression yields, its errors reported at `at`.
  Opnd index(const TSyntaxNode* n, const TSyntaxNode* at) {
    Opnd i = expr(n);
    // An INT is passed on without a run-time type check, and its range is not looked at here. Any
    // other type is made a complete value and checked when the code runs.
    if (i.type == SType::Int) return i;
    Opnd f = full(i);
    const int32_t t = temp();
    emit(Op::ChkIdx, t, f.v, 0, site(at));
    Opnd o;
    o.type = SType::Int;
    o.v = t;
    return o;
  }

  Opnd variable(const TSyntaxNode* n, Dest dest) {
    const TSyntaxNode* idxNode = n->FirstChild();
    Opnd idx;
    // The index is evaluated before the variable is touched, so its errors come first.
    if (idxNode) idx = index(idxNode, n);
    int32_t slot;
    LocalKind k;
    if (declaredLocal(n->Text(), slot, k)) {
      if (!k.array && k.type != SType::Dyn) {
        // A scalar read with an index ignores it (after evaluating it).
        Opnd o;
        o.type = k.type;
        // No copy is made: the operand is the local's own slot. That works because evaluating a
        // later operand cannot change a local, and it means that consumers must only read it.
        o.v = slot;
        o.full = true;
        o.pure = !idxNode || idx.pure;
        return o;
      }
      if (k.array && k.type != SType::Dyn && idxNode) {
        const int32_t at = site(n);
        const int32_t i = intSlot(idx);
        if (k.type == SType::Str) {
          const int32_t t = valueDest(dest);
          emit(Op::LdES, t, slot, i, at);
          return valueTemp(t, SType::Str);
        }
        Opnd o;
        o.type = k.type;
        // An INT element read for an INT target lands there at once, so a = b[i] needs one load
        // and no move.
        o.v = dest.typed(k.type) >= 0 ? dest.slot : temp();
        emit(k.type == SType::Int ? Op::LdEI : Op::LdEB, o.v, slot, i, at);
        return o;
      }
      // A whole array, or a local of unsettled kind, is copied. The copy may be an array, so it is
      // flagged for used() to give up.
      if (!idxNode) {
        const int32_t t = valueDest(dest);
        emit(Op::CopyV, t, slot, 0, site(n));
        return valueTemp(t, SType::Dyn, true);
      }
    }
    // Left for names that are no local, locals whose declaration may not have run, and indexed
    // reads of locals of unsettled kind. An indexed read yields one element, so only the unindexed
    // one is flagged as a possible array copy.
    const int32_t t = valueDest(dest);
    if (idxNode) {
      emit(Op::Ldvx, t, intSlot(idx), 0, varSite(n, n->Text()));
      return valueTemp(t);
    }
    emit(Op::Ldv, t, 0, 0, varSite(n, n->Text()));
    return valueTemp(t, SType::Dyn, true);
  }

  Opnd arithmetic(const TSyntaxNode* n, Dest dest) {
    // The operands are not offered dest. Passing it on would break a = (b + 1) * a, where the left
    // half would overwrite a before the right half reads it.
    const Opnd l = expr(n->FirstChild());
    const Opnd r = expr(n->FirstChild() ? n->FirstChild()->Next() : nullptr);
    const Arith op = arithOf(n->Kind);
    if (l.type == SType::Int && r.type == SType::Int) return intArithmetic(op, l, r, n, dest);
    if (l.type == SType::Str && r.type == SType::Str && op == Arith::Add) return concatenation(l, r, dest);
    const Opnd fl = full(l), fr = full(r);
    // Operands of differing types raise an error, so one INT makes the result an INT.
    const SType type = l.type == SType::Int || r.type == SType::Int   ? SType::Int
                       : l.type == SType::Str || r.type == SType::Str ? SType::Str
                                                                      : SType::Dyn;
    // An INT result may go straight into an INT local: it is written only once computed.
    const int32_t t = type == SType::Int && dest.typed(SType::Int) >= 0 ? dest.slot : valueDest(dest);
    emit(Op::Gbin, t, fl.v, fr.v, site(n), uint8_t(op));
    return valueTemp(t, type);
  }

  Opnd intArithmetic(Arith op, const Opnd& l, const Opnd& r, const TSyntaxNode* n, const Dest& dest) {
    // 7 / 0 is not folded, because the error must come only when the code is reached. A divisor
    // known to be nonzero counts as unable to fail, so that division needs no site and can stay
    // pure.
    const bool byZero = (op == Arith::Div || op == Arith::Mod) && r.isConst() && r.v == 0;
    const bool mayFail = (op == Arith::Div || op == Arith::Mod) && !(r.isConst() && r.v != 0);
    if (l.isConst() && r.isConst() && !byZero) {
      Opnd o = constant(SType::Int, intArith(op, l.v, r.v));
      return o;
    }
    Opnd o;
    o.type = SType::Int;
    o.v = dest.typed(SType::Int) >= 0 ? dest.slot : temp();
    o.pure = l.pure && r.pure && !mayFail;
    const int32_t at = mayFail ? site(n) : 0;
    // Indexed by Arith, so the tables must keep the order add, subtract, multiply, divide, modulo.
    // The last one borrows AddRK and MulRK because these operations commute: 3 + x is emitted with
    // x first, whereas 3 - x needs SubKR with its operands in order.
    static constexpr Op kRR[] = {Op::AddRR, Op::SubRR, Op::MulRR, Op::DivRR, Op::ModRR};
    static constexpr Op kRK[] = {Op::AddRK, Op::SubRK, Op::MulRK, Op::DivRK, Op::ModRK};
    static constexpr Op kKR[] = {Op::AddRK, Op::SubKR, Op::MulRK, Op::DivKR, Op::ModKR};
    const int i = int(op);
    if (l.isConst() && r.isConst()) emit(kRK[i], o.v, intSlot(l), r.v, at);  // a division by 0
    else if (r.isConst()) emit(kRK[i], o.v, l.v, r.v, at);
    else if (!l.isConst()) emit(kRR[i], o.v, l.v, r.v, at);
    else if (op == Arith::Add || op == Arith::Mul) emit(kKR[i], o.v, r.v, l.v, at);
    else emit(kKR[i], o.v, l.v, r.v, at);
    return o;
  }

  Opnd concatenation(const Opnd& l, const Opnd& r, const Dest& dest) {
    if (l.isLit() && r.isLit()) {
      // The left literal is copied before appending, because other instructions may refer to the
      // pool entry by its index.
      ScriptString s = prog_.strings[size_t(l.v)];
      s.append(prog_.strings[size_t(r.v)].view());
      Opnd o;
      o.type = SType::Str;
      o.kind = Opnd::Kind::Lit;
      o.v = prog_.addString(s.view());
      o.pure = true;
      return o;
    }
    const int32_t t = valueDest(dest);
    // At most one side is a literal here. On the right it goes into the instruction; on the left
    // it must be loaded first.
    if (r.isLit()) emit(Op::CatK, t, strSlot(l), r.v);
    else emit(Op::Cat, t, strSlot(l), r.v);
    Opnd o = valueTemp(t, SType::Str);
    o.pure = l.pure && r.pure;
    return o;
  }

  // Both operands of a comparison, and whether the typed instructions apply.
  Opnd comparison(const TSyntaxNode* n, Dest dest) {
    const Opnd l = expr(n->FirstChild());
    const Opnd r = expr(n->FirstChild() ? n->FirstChild()->Next() : nullptr);
    return compareValues(relOf(n->Kind), l, r, n, dest);
  }

  // BOOL and text have typed instructions for equality only. A text compared with < goes to the
  // generic instruction, as do operands of different or unknown types.
  static bool typedComparable(Rel rel, const Opnd& l, const Opnd& r) {
    if (l.type != r.type) return false;
    if (l.type == SType::Int) return true;
    return (l.type == SType::Bool || l.type == SType::Str) && (rel == Rel::Equal || rel == Rel::NotEqual);
  }

  Opnd compareValues(Rel rel, Opnd l, Opnd r, const TSyntaxNode* n, const Dest& dest) {
    Opnd o;
    o.type = SType::Bool;
    if (typedComparable(rel, l, r)) {
      o.pure = l.pure && r.pure;
      if (l.type == SType::Str) {
        if (l.isLit() && r.isLit()) {
          const bool same = prog_.strings[size_t(l.v)].view() == prog_.strings[size_t(r.v)].view();
          return constant(SType::Bool, (rel == Rel::Equal) == same);
        }
        // The relation needs no flipping: only equality gets here for texts, and it is symmetric.
        if (l.isLit()) std::swap(l, r);
        o.v = dest.typed(SType::Bool) >= 0 ? dest.slot : temp();
        if (r.isLit()) emit(Op::CmpSK, o.v, l.v, r.v, 0, uint8_t(rel));
        else emit(Op::CmpS, o.v, l.v, r.v, 0, uint8_t(rel));
        return o;
      }
      if (l.isConst() && r.isConst()) return constant(SType::Bool, compareInts(rel, l.v, r.v));
      if (l.isConst()) {
        // The instruction takes its constant on the right, so 10 >= x is emitted as x <= 10.
        std::swap(l, r);
        rel = flipped(rel);
      }
      o.v = dest.typed(SType::Bool) >= 0 ? dest.slot : temp();
      if (r.isConst()) emit(Op::CmpRK, o.v, l.v, r.v, 0, uint8_t(rel));
      else emit(Op::CmpRR, o.v, l.v, r.v, 0, uint8_t(rel));
      return o;
    }
    // The generic instruction needs complete values and may raise, so the result is not marked
    // pure.
    const Opnd fl = full(l), fr = full(r);
    o.v = dest.typed(SType::Bool) >= 0 ? dest.slot : temp();
    emit(Op::Gcmp, o.v, fl.v, fr.v, site(n), uint8_t(rel));
    return o;
  }

  // An operand whose first byte is the truth of the expression; errors at `at`.
  Opnd truth(const TSyntaxNode* n, const TSyntaxNode* at) { return firstByte(expr(n), false, Dest{}, at); }

  // A BOOL holding the first byte of x's value (an INT or BOOL operand stands for itself), or
  // with `negate` that byte with its lowest bit inverted; a missing value is reported at `at`.
  Opnd firstByte(const Opnd& x, bool negate, const Dest& dest, const TSyntaxNode* at) {
    if (x.isConst() || x.isLit()) {
      // Only the lowest byte counts: 256 is false and 257 is true. For a text that byte is its
      // length. Negation flips just the lowest bit, so 1 becomes 0, but 6 becomes 7 and is still
      // true.
      const int32_t b = x.isConst() ? x.v & 0xFF : prog_.strings[size_t(x.v)].len;
      return constant(SType::Bool, negate ? b ^ 1 : b != 0);
    }
    const bool inlineByte = x.type == SType::Int || x.type == SType::Bool;
    // An INT slot is passed on unchanged and still typed INT, so whatever tests it must look at
    // its first byte alone.
    if (inlineByte && !negate) return x;
    Opnd o;
    o.type = SType::Bool;
    o.pure = x.pure;
    o.v = dest.typed(SType::Bool) >= 0 ? dest.slot : temp();
    if (inlineByte) {
      emit(Op::NotI, o.v, x.v);
    } else if (x.type == SType::Str) {
      emit(negate ? Op::NotS : Op::TruthS, o.v, x.v);
    } else {
      emit(negate ? Op::NotV : Op::TruthV, o.v, x.v, 0, site(at));
      used(x);
    }
    return o;
  }

  Opnd logical(const TSyntaxNode* n, Dest dest) {
    // Both operands always run, left first.
    const Opnd a = truth(n->FirstChild(), n);
    const Opnd b = truth(n->FirstChild() ? n->FirstChild()->Next() : nullptr, n);
    const bool isAnd = n->Kind == tkAnd;
    if (a.isConst() && b.isConst()) {
      const bool x = a.v != 0, y = b.v != 0;
      return constant(SType::Bool, isAnd ? (x && y) : (x || y));
    }
    Opnd o;
    o.type = SType::Bool;
    o.pure = a.pure && b.pure;
    o.v = dest.typed(SType::Bool) >= 0 ? dest.slot : temp();
    emit(isAnd ? Op::And : Op::Or, o.v, intSlot(a), intSlot(b));
    return o;
  }

  Opnd negation(const TSyntaxNode* n, Dest dest) { return firstByte(expr(n->FirstChild()), true, dest, n); }

  // ------------------------------------------------------------------ calls
  Opnd call(const TSyntaxNode* n, Dest dest) {
    // Reserved before the arguments are compiled, so that releasing their temporaries cannot give
    // this slot away.
    const int32_t t = valueDest(dest);
    const int32_t fn = prog_.functionIndex(n->Text());
    if (fn < 0) {
      // An unknown function is an error only when the call is reached. An operand is still
      // returned so that compilation can go on.
      raise("Funktion " + std::string(n->Text()) + " nicht gefunden", n);
      return valueTemp(t);
    }
    const FunctionInfo& callee = prog_.functions[size_t(fn)];
    std::vector<const TSyntaxNode*> args;
    // Arguments beyond the parameter count are not collected, so no code is made for them and
    // their effects do not occur.
    for (const TSyntaxNode* a = n->FirstChild(); a && int32_t(args.size()) < callee.paramCount; a = a->Next())
      args.push_back(a);
    if (int32_t(args.size()) < callee.paramCount) {
      raise(kTooFewArguments, n);
      return valueTemp(t);
    }
    // directCall() undoes its output when it refuses, so preparedCall() can compile the same nodes
    // afresh.
    if (!directCall(fn, args, n, t)) preparedCall(fn, args, n, t);
    return valueTemp(t, SType::Dyn, true);
  }

  static ArgKind argKind(const Opnd& x) {
    if (x.isConst()) return x.type == SType::Bool ? ArgKind::BoolConst : ArgKind::IntConst;
    if (x.isLit()) return ArgKind::StrConst;
    switch (x.type) {
      case SType::Int: return ArgKind::IntSlot;
      case SType::Bool: return ArgKind::BoolSlot;
      case SType::Str: return ArgKind::StrSlot;
      default: return ArgKind::ValueSlot;
    }
  }

  // The form of the callee that arguments of these kinds enter.
  Form formFor(int32_t fn, const std::vector<SType>& kinds) const {
    return prog_.fitsTyped(fn, kinds.data(), int32_t(kinds.size())) ? Form::Typed : Form::Generic;
  }

  // A call whose arguments have no effect: they are computed first and written straight into
  // the callee's frame by one instruction. False (with nothing emitted) when an argument has
  // an effect, which must come after the call's checks.
  bool directCall(int32_t fn, const std::vector<const TSyntaxNode*>& args, const TSyntaxNode* n, int32_t dst) {
    // Compiling an argument may append to any of these, so each is cut back to its mark if the
    // attempt is given up. maxTop_ is left alone, which can only make the frame larger than
    // needed.
    const size_t codeMark = out_->code.size(), siteMark = prog_.sites.size(), textMark = prog_.texts.size(),
                 stringMark = prog_.strings.size(), listMark = prog_.lists.size();
    const int32_t tempMark = tempTop_;
    std::vector<Opnd> values;
    for (const TSyntaxNode* a : args) {
      values.push_back(expr(a));
      if (!values.back().pure) {
        out_->code.resize(codeMark);
        prog_.sites.resize(siteMark);
        prog_.texts.resize(textMark);
        prog_.strings.resize(stringMark);
        prog_.lists.resize(listMark);
        tempTop_ = tempMark;
        return false;
      }
    }
    // Taken after all arguments are compiled, so that the pairs of kind and value lie in one run.
    // f(x, 5) with an INT x in slot 2 gives IntSlot, 2, IntConst, 5.
    const int32_t list = static_cast<int32_t>(prog_.lists.size());
    std::vector<SType> kinds;
    for (const Opnd& v : values) {
      prog_.lists.push_back(int32_t(argKind(v)));
      prog_.lists.push_back(v.v);
      kinds.push_back(v.type);
    }
    const FunctionInfo& callee = prog_.functions[size_t(fn)];
    if (callee.host) {
      emit(Op::HostCall, fn, dst, list, site(n), 1);
      return true;
    }
    // The form can be settled here because an operand marked pure always has a known type.
    emit(Op::Call, fn, dst, list, site(n), uint8_t(formFor(fn, kinds)));
    return true;
  }

  // The checks, then every argument evaluated and written into the callee's frame (or the
  // host's list) before the next one, then the call.
  void preparedCall(int32_t fn, const std::vector<const TSyntaxNode*>& args, const TSyntaxNode* n, int32_t dst) {
    const int32_t at = site(n);
    emit(Op::Prep, fn, 0, 0, at);
    std::vector<SType> kinds;
    bool allKnown = true;
    for (size_t p = 0; p < args.size(); ++p) {
      const int32_t mark = tempTop_;
      Opnd v = expr(args[p]);
      // Arg reads from a slot, so constants are loaded first, and argKind() then reports a slot
      // kind.
      if (v.isConst() || v.isLit()) v = full(v);
      emit(Op::Arg, int32_t(p), v.v, int32_t(argKind(v)), at);
      used(v);
      kinds.push_back(v.type);
      allKnown = allKnown && v.type != SType::Dyn;
      // The argument has been handed over by now, so the next one may use the same temporaries.
      tempTop_ = mark;
    }
    const FunctionInfo& callee = prog_.functions[size_t(fn)];
    Form form = Form::Generic;
    // With every type known, or no typed form to choose, the form is fixed now. If a type is
    // unknown and a typed form exists, the choice is left to run time.
    if (!callee.host) form = allKnown || !callee.typedForm ? formFor(fn, kinds) : Form::Choose;
    emit(Op::Go, fn, dst, 0, at, uint8_t(form));
  }

  // ------------------------------------------------------------------ statements
  void block(const TSyntaxNode* b, bool live) {
    std::vector<const TSyntaxNode*> stmts;
    for (const TSyntaxNode* s = b ? b->FirstChild() : nullptr; s; s = s->Next()) {
      stmts.push_back(s);
      if (s->Kind == tkReturn) break;  // return ends only its own block: the rest never runs
    }
    if (stmts.empty()) {
      noValue(live);
      return;
    }
    // Only the last statement can supply the block's value; the others have theirs discarded.
    for (size_t i = 0; i < stmts.size(); ++i) statement(stmts[i], live && i + 1 == stmts.size());
  }

  // A statement; with `live`, its value becomes the result slot's (it may be the function's).
  void statement(const TSyntaxNode* s, bool live) {
    // No temporary outlives its statement, so the next one starts from the same mark.
    const int32_t mark = tempTop_;
    switch (s->Kind) {
      case tkAssign: assignment(s); noValue(live); break;
      case tkAddAssign: case tkSubAssign: case tkMulAssign: case tkDivAssign: case tkModAssign:
        compoundAssignment(s);
        noValue(live);
        break;
      case tkIncrement: case tkDecrement: increment(s); noValue(live); break;
      case tkDeclaration: declaration(s); noValue(live); break;
      case tkBlock: block(s, live); break;
      case tkReturn: {
        // No jump is emitted, as block() has already dropped what follows. In a block that is not
        // live the expression still runs, but its value is given up and execution goes on after
        // that block.
        Opnd v = expr(s->FirstChild(), live ? Dest{out_->resultSlot, false} : Dest{});
        if (live) toResult(v);
        else used(v);
        break;
      }
      case tkIfStatement: ifStatement(s, live); break;
      case tkWhile: whileStatement(s, live); break;
      case tkDo: doStatement(s, live); break;
      case tkFor: forStatement(s, live); break;
      default: {
        // A call statement, or an expression: its value is the statement's.
        Opnd v = expr(s, live ? Dest{out_->resultSlot, false} : Dest{});
        if (live) toResult(v);
        else used(v);
        break;
      }
    }
    tempTop_ = mark;
  }

  void declaration(const TSyntaxNode* s) {
    const TSyntaxNode* type = s->FirstChild();
    if (!type) return;
    // The slots are pushed in one run starting here, which Decl finds by start and count.
    const int32_t list = static_cast<int32_t>(prog_.lists.size());
    int32_t count = 0;
    for (const TSyntaxNode* id = type->Next(); id; id = id->Next()) {
      const int32_t slot = localSlot(id->Text());
      if (slot < 0) continue;
      if (slot >= info_.paramSlotCount) {
        prog_.lists.push_back(slot);
        ++count;
      }
      // Typed access is allowed from here on. ifStatement() and the while and for loops put
      // declared_ back afterwards, since their code may have been skipped.
      declared_[size_t(slot)] = true;
    }
    // Bit 0x100 marks an array on top of the type's token kind. A declaration that names only
    // parameters emits nothing.
    if (count > 0) emit(Op::Decl, list, count, type->Kind | (isArrayDecl(type) ? 0x100 : 0), site(s));
  }

  // The target of an assignment: its identifier node and index expression.
  struct Target {
    const TSyntaxNode* id;
    const TSyntaxNode* index;
    int32_t slot = -1;
    LocalKind kind;
    bool local = false;  // a local declared wherever this runs
  };
  Target target(const TSyntaxNode* s) {
    Target t;
    t.id = s->FirstChild();
    t.index = t.id ? t.id->FirstChild() : nullptr;
    if (t.id) t.local = declaredLocal(t.id->Text(), t.slot, t.kind);
    return t;
  }

  void assignment(const TSyntaxNode* s) {
    Target t = target(s);
    if (!t.id) return;
    const TSyntaxNode* rhs = t.id->Next();
    const bool scalar = t.local && !t.kind.array && !t.index;
    // s = s + x appends in place: evaluating x cannot change a local.
    if (scalar && t.kind.type == SType::Str && rhs && rhs->Kind == tkPlus && rhs->FirstChild() &&
        rhs->FirstChild()->Kind == tkIdentifier && !rhs->FirstChild()->FirstChild() &&
        rhs->FirstChild()->Text() == t.id->Text()) {
      // Only a plain, unindexed name left of the plus qualifies; s = x + s takes the ordinary way
      // through a temporary.
      Opnd x = expr(rhs->FirstChild()->Next());
      if (x.type == SType::Str) {
        if (x.isLit()) emit(Op::AppendK, t.slot, x.v);
        else emit(Op::Append, t.slot, x.v);
        return;
      }
      // Not a text: the general rule raises its error.
      const Opnd l = full(valueTemp(t.slot, SType::Str));
      const Opnd fx = full(x);
      const int32_t r = temp();
      emit(Op::Gbin, r, l.v, fx.v, site(rhs), uint8_t(Arith::Add));
      emit(Op::MovS, t.slot, r);
      return;
    }
    const bool intTarget = scalar && (t.kind.type == SType::Int || t.kind.type == SType::Bool);
    // An INT or BOOL target is offered as the destination, so a = b + 1 with INT locals becomes a
    // single AddRK into a. The test below then finds the value in place and emits nothing more.
    Opnd v = expr(rhs, intTarget ? Dest{t.slot, true, t.kind.type} : Dest{});
    if (scalar && v.type == t.kind.type && t.kind.type != SType::Dyn) {
      if (v.isSlot() && v.v == t.slot) return;
      if (t.kind.type == SType::Str) {
        if (v.isLit()) emit(Op::LdKS, t.slot, v.v);
        else emit(Op::MovS, t.slot, v.v);
      } else if (v.isConst()) {
        // LdKI and MovI serve INT and BOOL targets alike.
        emit(Op::LdKI, t.slot, v.v);
      } else {
        emit(Op::MovI, t.slot, v.v);
      }
      return;
    }
    const int32_t at = varSite(s, t.id->Text());
    if (!t.index) {
      // A bare INT is stored without boxing. Anything else is made a complete value, and a
      // possible array copy is given up after the store.
      if (v.type == SType::Int && !v.full) {
        emit(Op::StvI, intSlot(v), 0, 0, at);
      } else {
        Opnd f = full(v);
        emit(Op::Stv, f.v, 0, 0, at);
        used(f);
      }
      return;
    }
    // The value must be there before the index is evaluated.
    if (v.type == SType::Dyn) emit(Op::NeedVal, v.v, 0, 0, at);
    const Opnd idx = index(t.index, s);
    if (t.local && t.kind.array && v.type == t.kind.type && t.kind.type != SType::Dyn) {
      // Indexed by SType, so INT, BOOL and text must keep the values 0, 1 and 2.
      static constexpr Op kStore[] = {Op::StEI, Op::StEB, Op::StES};
      const int32_t value = t.kind.type == SType::Str ? strSlot(v) : intSlot(v);
      emit(kStore[int(t.kind.type)], t.slot, intSlot(idx), value, site(s));
      return;
    }
    if (v.type == SType::Int && !v.full) {
      emit(Op::StvxI, intSlot(v), intSlot(idx), 0, at);
    } else {
      Opnd f = full(v);
      emit(Op::Stvx, f.v, intSlot(idx), 0, at);
      used(f);
    }
  }

  void compoundAssignment(const TSyntaxNode* s) {
    Target t = target(s);
    if (!t.id) return;
    const TSyntaxNode* rhs = t.id->Next();
    const Arith op = arithOf(s->Kind);
    if (t.local && !t.index && !t.kind.array) {
      if (t.kind.type == SType::Int) {
        const Opnd r = expr(rhs);
        if (r.type == SType::Int) {
          // The returned operand can be ignored. The left side is a slot, so nothing is folded,
          // and the destination matches the kind, so the instruction writes the target itself: a
          // += 2 is AddRK on a, a and 2.
          intArithmetic(op, valueTemp(t.slot, SType::Int), r, s, Dest{t.slot, true, t.kind.type});
          return;
        }
        genericCompound(s, t, op, r);
        return;
      }
      if (t.kind.type == SType::Str) {
        const Opnd r = expr(rhs);
        if (r.type == SType::Str) {
          // Only += changes a text.
          if (op == Arith::Add) {
            if (r.isLit()) emit(Op::AppendK, t.slot, r.v);
            else emit(Op::Append, t.slot, r.v);
          }
          return;
        }
        genericCompound(s, t, op, r);
        return;
      }
      if (t.kind.type == SType::Bool) {
        const Opnd r = expr(rhs);
        if (r.type == SType::Bool) return;  // nothing happens to a BOOL
        genericCompound(s, t, op, r);
        return;
      }
    }
    if (t.local && t.index && t.kind.array && (t.kind.type == SType::Int || t.kind.type == SType::Str)) {
      const Opnd idx = index(t.index, s);
      const int32_t i = intSlot(idx);
      const int32_t at = site(s);
      const int32_t cur = temp();
      // The element is loaded before the right side is evaluated, so a bad index is reported ahead
      // of any error there.
      emit(t.kind.type == SType::Int ? Op::LdEI : Op::LdES, cur, t.slot, i, at);
      const Opnd r = expr(rhs);
      if (r.type == t.kind.type) {
        if (t.kind.type == SType::Int) {
          intArithmetic(op, valueTemp(cur, SType::Int), r, s, Dest{cur, true, SType::Int});
          emit(Op::StEI, t.slot, i, cur, at);
        } else if (op == Arith::Add) {
          if (r.isLit()) emit(Op::AppendK, cur, r.v);
          else emit(Op::Append, cur, r.v);
          emit(Op::StES, t.slot, i, cur, at);
        }
        return;
      }
      // Another type on the right: the general rule raises its error or stores.
      int32_t current = cur;
      if (t.kind.type == SType::Int) {
        current = temp();
        // Compound takes complete values, and a loaded INT element is still bare; a text element
        // is complete already.
        emit(Op::BoxI, current, cur);
      }
      const Opnd fr = full(r);
      emit(Op::Compound, current, fr.v, i, varSite(s, t.id->Text()), uint8_t(op));
      used(fr);
      return;
    }
    // The general rule: index, current value, right-hand side, then the operation.
    int32_t i = -1;
    if (t.index) i = intSlot(index(t.index, s));
    const int32_t at = varSite(s, t.id->Text());
    const int32_t cur = temp();
    if (i >= 0) emit(Op::Ldvx, cur, i, 0, at);
    else emit(Op::Ldv, cur, 0, 0, at);
    const Opnd fr = full(expr(rhs));
    emit(Op::Compound, cur, fr.v, i, at, uint8_t(op));
    used(fr);
    emit(Op::Drop, cur);
  }

  // A compound assignment to a declared local scalar whose right-hand side (already evaluated)
  // has another type than the target: the general rule raises or ignores as it must.
  void genericCompound(const TSyntaxNode* s, const Target& t, Arith op, const Opnd& r) {
    const Opnd cur = full(valueTemp(t.slot, t.kind.type));
    const int32_t boxed = temp();
    // Compound works on a copy in a temporary; the variable itself is identified by the site.
    emit(Op::CopyV, boxed, cur.v, 0, site(s));
    const Opnd fr = full(r);
    emit(Op::Compound, boxed, fr.v, -1, varSite(s, t.id->Text()), uint8_t(op));
    used(fr);
  }

  void increment(const TSyntaxNode* s) {
    Target t = target(s);
    if (!t.id) return;
    const int32_t delta = s->Kind == tkIncrement ? 1 : -1;
    if (t.local && !t.kind.array && t.kind.type == SType::Int && !t.index) {
      // A decrement is an addition of -1. No site is passed, just as intArithmetic() passes none
      // for an addition.
      emit(Op::AddRK, t.slot, t.slot, delta);
      return;
    }
    if (t.local && t.kind.array && t.kind.type == SType::Int && t.index) {
      const int32_t i = intSlot(index(t.index, s));
      const int32_t at = site(s);
      const int32_t cur = temp();
      emit(Op::LdEI, cur, t.slot, i, at);
      emit(Op::AddRK, cur, cur, delta);
      emit(Op::StEI, t.slot, i, cur, at);
      return;
    }
    int32_t i = -1;
    if (t.index) i = intSlot(index(t.index, s));
    // Without a settled INT kind the variable is stepped by name, with -1 again meaning no index.
    emit(Op::StepVar, 0, i, delta, varSite(s, t.id->Text()));
  }

  // Emits a jump taken when the condition's truth is `when`, or nothing when it never is;
  // returns the jump to patch (-1 for none). A jump back (`stepAt` >= 0) counts a loop round.
  int32_t conditionJump(const TSyntaxNode* c, bool when, int32_t stepAt) {
    if (c && isComparison(c->Kind)) {
      const Opnd l = expr(c->FirstChild());
      const Opnd r = expr(c->FirstChild() ? c->FirstChild()->Next() : nullptr);
      Rel rel = relOf(c->Kind);
      // An INT or BOOL comparison becomes one compare-and-jump instead of a BOOL and a test of it.
      // Two constants go the long way so that the result is folded, and texts are compared into a
      // BOOL first.
      if (typedComparable(rel, l, r) && l.type != SType::Str && !(l.isConst() && r.isConst())) {
        Opnd x = l, y = r;
        if (x.isConst()) {
          std::swap(x, y);
          rel = flipped(rel);
        }
        const bool k = y.isConst();
        if (!when) return emit(relJump(k ? Op::JfRKLess : Op::JfRRLess, rel), x.v, y.v, 0, 0);
        return emit(relJump(k ? Op::JtRKStepLess : Op::JtRRStepLess, rel), x.v, y.v, 0, stepAt);
      }
      return jumpOn(compareValues(rel, l, r, c, Dest{}), when, stepAt);
    }
    return jumpOn(truth(c, c), when, stepAt);
  }

  int32_t jumpOn(const Opnd& t, bool when, int32_t stepAt) {
    if (t.isConst()) {
      // A jump that cannot happen is left out, so an if on a true constant falls straight into its
      // branch. One that must happen becomes a Jmp, which does not count a loop round and so gets
      // a separate Step.
      if (((t.v & 0xFF) != 0) != when) return -1;
      if (stepAt >= 0) emit(Op::Step, 0, 0, 0, stepAt);
      return emit(Op::Jmp);
    }
    if (!when) return emit(Op::Jf, t.v);
    return emit(Op::JtStep, t.v, 0, 0, stepAt);
  }

  void ifStatement(const TSyntaxNode* s, bool live) {
    const TSyntaxNode* c = s->FirstChild();
    const TSyntaxNode* then = c ? c->Next() : nullptr;
    const TSyntaxNode* otherwise = then ? then->Next() : nullptr;
    const int32_t toElse = conditionJump(c, false, -1);
    // Only one branch runs, so its declarations count inside it alone. The other branch and the
    // code after the if go back to this state.
    const std::vector<bool> before = declared_;
    block(then, live);
    declared_ = before;
    // A live if without an else still needs code for the skipped case, where the result must
    // become none.
    if (!otherwise && !live) {
      patch(toElse, here());
      return;
    }
    const int32_t toEnd = emit(Op::Jmp);
    patch(toElse, here());
    if (otherwise) block(otherwise, live);
    else noValue(live);
    declared_ = before;
    patch(toEnd, here());
  }

  // Loops: the body first in the code, the condition after it jumping back while true.
  void whileStatement(const TSyntaxNode* s, bool live) {
    const TSyntaxNode* c = s->FirstChild();
    // Set before the loop, so that zero rounds leave none as the value; a round that runs writes
    // the result slot anew.
    noValue(live);
    // This jump leads to the first test, and later ones are reached by running out of the body, so
    // the condition's code exists only once.
    const int32_t toCondition = emit(Op::Jmp);
    const std::vector<bool> before = declared_;
    const int32_t top = here();
    block(c ? c->Next() : nullptr, live);
    declared_ = before;  // the first test runs before the body
    patch(toCondition, here());
    loopBack(c, top, s);
  }

  void doStatement(const TSyntaxNode* s, bool live) {
    const TSyntaxNode* body = s->FirstChild();
    // The first round is not entered by a counting jump, so it is counted here. declared_ is not
    // put back after the body: it runs at least once, so its declarations hold for the condition
    // and the code that follows.
    emit(Op::Step, 0, 0, 0, site(s));
    const int32_t top = here();
    block(body, live);
    loopBack(body ? body->Next() : nullptr, top, s);
  }

  void forStatement(const TSyntaxNode* s, bool live) {
    const TSyntaxNode* init = s->FirstChild();
    const TSyntaxNode* c = init ? init->Next() : nullptr;
    const TSyntaxNode* stepStmt = c ? c->Next() : nullptr;
    const TSyntaxNode* body = stepStmt ? stepStmt->Next() : nullptr;
    // The initialiser runs exactly once, so its declarations stay in force for the loop and after
    // it.
    if (init) statement(init, false);
    const int32_t toCondition = emit(Op::Jmp);
    const std::vector<bool> before = declared_;
    const int32_t top = here();
    block(body, false);
    // The step comes after the body in each round and may rely on declarations made there. The
    // condition may not, because its first test runs before them.
    if (stepStmt) statement(stepStmt, false);
    declared_ = before;
    patch(toCondition, here());
    loopBack(c, top, s);
    // Body and step are compiled without a live value, so the loop's own value is none however
    // many rounds it ran.
    noValue(live);
  }

  void loopBack(const TSyntaxNode* c, int32_t top, const TSyntaxNode* loop) {
    const int32_t mark = tempTop_;
    // A constant false condition yields -1 and no jump, so a do loop runs its body once and goes
    // on.
    const int32_t j = conditionJump(c, true, site(loop));
    patch(j, top);
    tempTop_ = mark;
  }

  ScriptProgram& prog_;
  int32_t fn_;
  // Refers into program.functions, so that entry must stay in place during compilation.
  const FunctionInfo& info_;
  std::unordered_map<std::string_view, int32_t> slots_;
  std::vector<LocalKind> locals_;
  // For each local slot, whether its declaration has run on every path to the current point.
  std::vector<bool> declared_;
  std::unique_ptr<FunctionCode> out_;
  int32_t tempTop_ = 0, maxTop_ = 0;
};

}  // namespace

// With typed the parameters take their declared types; without it they are Dyn and accept
// arguments of any type. Other locals can be typed in both forms.
std::unique_ptr<FunctionCode> compileFunction(ScriptProgram& program, int32_t fn, bool typed) {
  return FunctionCompiler(program, fn, typed).run();
}

}  // namespace script
