#include "installer/script/script_operators.h"

#include <cmath>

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

int32_t intArithmetic(Op op, int32_t a, int32_t b, const CNode& at) {
  switch (plainOp(op)) {
    case Op::Add: return int32_t(uint32_t(a) + uint32_t(b));
    case Op::Sub: return int32_t(uint32_t(a) - uint32_t(b));
    case Op::Mul: return int32_t(uint32_t(a) * uint32_t(b));
    case Op::Div: {
      if (b == 0) unpositioned(a == 0 ? "Ung\xFCltige Gleitkommaoperation" : "Gleitkommadivision durch Null", at);
      // The quotient of the real numbers, truncated toward zero and reduced to 32 bits.
      if (b == -1) return int32_t(0u - uint32_t(a));
      return a / b;
    }
    default:
      if (b == 0) unpositioned("Division durch Null", at);
      if (b == -1) return 0;  // INT_MIN % -1 would trap
      return a % b;
  }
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
  if (left.type == kTypeInt) {
    const int32_t a = left.num, b = right.num;
    switch (op) {
      case Op::Less: return a < b;
      case Op::Greater: return a > b;
      case Op::NotEqual: return a != b;
      case Op::Equal: return a == b;
      case Op::LessEqual: return a <= b;
      default: return a >= b;
    }
  }
  if (op != Op::Equal && op != Op::NotEqual) raiseAt(kTypeNotAllowed, at.line, at.column);
  const bool same = left.type == kTypeBool ? uint8_t(left.num) == uint8_t(right.num)
                                           : left.str.view() == right.str.view();
  return op == Op::Equal ? same : !same;
}

}  // namespace script
