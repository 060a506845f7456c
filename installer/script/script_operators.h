#pragma once
// The arithmetic and comparison rules of the install-script language, shared by the typed
// instructions, the generic ones and the compound assignments.
#include <cstdint>

#include "installer/script/script_code.h"
#include "installer/script/script_vars.h"

namespace script {

// The integer rules: wrap-around, a quotient truncated toward zero (the real quotient's,
// reduced to 32 bits), the remainder with the sign of the left operand. b is not 0 for / and %.
inline int32_t intArith(Arith op, int32_t a, int32_t b) {
  switch (op) {
    case Arith::Add: return int32_t(uint32_t(a) + uint32_t(b));
    case Arith::Sub: return int32_t(uint32_t(a) - uint32_t(b));
    case Arith::Mul: return int32_t(uint32_t(a) * uint32_t(b));
    case Arith::Div: return b == -1 ? int32_t(0u - uint32_t(a)) : a / b;
    default: return b == -1 ? 0 : a % b;  // INT_MIN % -1 would trap
  }
}

inline bool compareInts(Rel rel, int32_t a, int32_t b) {
  switch (rel) {
    case Rel::Less: return a < b;
    case Rel::Greater: return a > b;
    case Rel::NotEqual: return a != b;
    case Rel::Equal: return a == b;
    case Rel::LessEqual: return a <= b;
    default: return a >= b;
  }
}

// Raises the division-by-zero error of / (0 / 0 is an invalid operation) or of %.
[[noreturn]] void divisionByZero(Arith op, int32_t a, const Site& at);

// out := left op right on two values (VarType 0: none); out may be either operand. A missing
// value raises kValueExpected, differing types the arithmetic mismatch, types without the
// operator kTypeNotAllowed. With `compound`, STRING operators other than += and every BOOL
// operator leave out unchanged and return false (a compound assignment then stores nothing).
bool arithmetic(Arith op, ScriptStorage& out, const ScriptStorage& left, const ScriptStorage& right,
                const Site& at, bool compound);

// The result of < > != == <= >= on two values, with the comparison errors.
bool compare(Rel rel, const ScriptStorage& left, const ScriptStorage& right, const Site& at);

// Raises kValueExpected at the site when the value is none.
void needValue(const ScriptStorage& v, const Site& at);

}  // namespace script
