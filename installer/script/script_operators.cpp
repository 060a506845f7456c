#include "installer/script/script_operators.h"

#include "installer/script/script_errors.h"

namespace script {

namespace {

// The plain operator of a compound assignment.
Op plainOp(Op op) {
  switch (op) {
    case Op::AddAssign: return Op::Add;
    case Op::SubAssign: return Op::Sub;
    case Op::MulAssign: return Op::Mul;
    case Op::DivAssign: return Op::Div;
    case Op::ModAssign: return Op::Mod;
    default: return op;
  }
}

[[noreturn]] void unpositioned(const char* text, const CNode& at) {
  throw ScriptError(text, at.line, at.column, false);
}

}  // namespace

void divisionByZero(Op op, int32_t a, const CNode& at) {
  if (plainOp(op) == Op::Mod) unpositioned("Division durch Null", at);
  unpositioned(a == 0 ? "Ung\xFCltige Gleitkommaoperation" : "Gleitkommadivision durch Null", at);
}

bool arithmetic(Op op, Value& left, const Value& right, const CNode& at, bool compound) {
  if (left.type != right.type) raiseAt(kArithmeticMismatch, at.line, at.column);
  if (left.arr || right.arr) raiseAt(kTypeNotAllowed, at.line, at.column);
  if (left.type == kTypeInt) {
    left.num = intArithmetic(op, left.num, right.num, at);
    return true;
  }
  if (left.type == kTypeString && plainOp(op) == Op::Add) {
    left.str.append(right.str.view());
    return true;
  }
  if (compound) return false;  // the other STRING operators and all of BOOL do nothing
  raiseAt(kTypeNotAllowed, at.line, at.column);
}

bool compare(Op op, const Value& left, const Value& right, const CNode& at) {
  if (left.type != right.type) raiseAt(kCompareMismatch, at.line, at.column);
  if (left.arr || right.arr) raiseAt(kTypeNotAllowed, at.line, at.column);
  if (left.type == kTypeInt) return compareInts(op, left.num, right.num);
  if (op != Op::Equal && op != Op::NotEqual) raiseAt(kTypeNotAllowed, at.line, at.column);
  const bool same = left.type == kTypeBool ? uint8_t(left.num) == uint8_t(right.num)
                                           : left.str.view() == right.str.view();
  return op == Op::Equal ? same : !same;
}

}  // namespace script
