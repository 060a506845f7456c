#pragma once
// The arithmetic and comparison rules of the install-script language, shared by the binary
// operators and the compound assignments.
#include "installer/script/script_program.h"

namespace script {

// left := left op right for + - * / % (Add..Mod, or AddAssign..ModAssign). Both values must be
// present; differing types raise the arithmetic mismatch at the node, types without the
// operator raise kTypeNotAllowed. With `compound`, STRING operators other than += and every BOOL
// operator leave left unchanged and return false (a compound assignment then stores nothing).
bool arithmetic(Op op, Value& left, const Value& right, const CNode& at, bool compound);

inline bool compareInts(Op op, int32_t a, int32_t b) {
  switch (op) {
    case Op::Less: return a < b;
    case Op::Greater: return a > b;
    case Op::NotEqual: return a != b;
    case Op::Equal: return a == b;
    case Op::LessEqual: return a <= b;
    default: return a >= b;
  }
}

// The result of < > != == <= >= on two present values, with the comparison errors.
bool compare(Op op, const Value& left, const Value& right, const CNode& at);

// Raises the division-by-zero error of / (0 / 0 is an invalid operation) or of %.
[[noreturn]] void divisionByZero(Op op, int32_t a, const CNode& at);

// The integer rules alone: wrap-around, a quotient truncated toward zero (the real quotient's,
// reduced to 32 bits), the remainder with the sign of the left operand.
inline int32_t intArithmetic(Op op, int32_t a, int32_t b, const CNode& at) {
  switch (op) {
    case Op::Add: case Op::AddAssign: return int32_t(uint32_t(a) + uint32_t(b));
    case Op::Sub: case Op::SubAssign: return int32_t(uint32_t(a) - uint32_t(b));
    case Op::Mul: case Op::MulAssign: return int32_t(uint32_t(a) * uint32_t(b));
    case Op::Div: case Op::DivAssign:
      if (b == 0) divisionByZero(op, a, at);
      return b == -1 ? int32_t(0u - uint32_t(a)) : a / b;
    default:
      if (b == 0) divisionByZero(op, a, at);
      return b == -1 ? 0 : a % b;  // INT_MIN % -1 would trap
  }
}

}  // namespace script
