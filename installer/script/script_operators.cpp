/*
 * Applies the arithmetic and comparison operators to two script values and raises the matching
 * script error when they do not fit. Both entry points test in one order, missing value, then
 * differing types, then arrays, and that order decides which message the user sees. Integer
 * results come from the inline rules in the header, reached once a zero divisor has been turned
 * away.
 */
#include "installer/script/script_operators.h"

#include "installer/script/script_errors.h"

namespace script {

namespace {

[[noreturn]] void fail(const char* what, const Site& at) { raiseAt(what, at.line, at.column); }

}  // namespace

void needValue(const ScriptStorage& v, const Site& at) {
  if (v.VarType == 0) fail(kValueExpected, at);
}

// 5 / 0 and 0 / 0 give different texts and 5 % 0 a third; the position travels in the exception,
// not in the text.
void divisionByZero(Arith op, int32_t a, const Site& at) {
  const char* text = op == Arith::Mod ? "Division durch Null"
                     : a == 0         ? "Ung\xFCltige Gleitkommaoperation"
                                      : "Gleitkommadivision durch Null";
  throw ScriptError(text, at.line, at.column, false);
}

bool arithmetic(Arith op, ScriptStorage& out, const ScriptStorage& left, const ScriptStorage& right,
                const Site& at, bool compound) {
  needValue(left, at);
  needValue(right, at);
  if (left.VarType != right.VarType) fail(kArithmeticMismatch, at);
  if (left.IsArray || right.IsArray) fail(kTypeNotAllowed, at);
  if (left.VarType == kTypeInt) {
    const int32_t a = left.ScalarInt(), b = right.ScalarInt();
    if (b == 0 && (op == Arith::Div || op == Arith::Mod)) divisionByZero(op, a, at);
    out.SetInt(intArith(op, a, b));
    return true;
  }
  if (left.VarType == kTypeString && op == Arith::Add) {
    // The sum is built apart because out may be the right operand: writing left into out first
    // would destroy the text still to be appended.
    ScriptString s;
    s.assign(left.StringAt(0));
    s.append(right.StringAt(0));
    out.SetString(s.view());
    return true;
  }
  if (compound) return false;  // the other STRING operators and all of BOOL do nothing
  fail(kTypeNotAllowed, at);
}

bool compare(Rel rel, const ScriptStorage& left, const ScriptStorage& right, const Site& at) {
  needValue(left, at);
  needValue(right, at);
  if (left.VarType != right.VarType) fail(kCompareMismatch, at);
  if (left.IsArray || right.IsArray) fail(kTypeNotAllowed, at);
  if (left.VarType == kTypeInt) return compareInts(rel, left.ScalarInt(), right.ScalarInt());
  if (rel != Rel::Equal && rel != Rel::NotEqual) fail(kTypeNotAllowed, at);
  const bool same = left.VarType == kTypeBool ? left.ByteAt(0) == right.ByteAt(0)
                                              : left.StringAt(0) == right.StringAt(0);
  return rel == Rel::Equal ? same : !same;
}

}  // namespace script
