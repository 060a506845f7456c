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

// The result of < > != == <= >= on two present values, with the comparison errors.
bool compare(Op op, const Value& left, const Value& right, const CNode& at);

// The integer rules alone: wrap-around, a quotient truncated toward zero, the remainder's sign.
int32_t intArithmetic(Op op, int32_t a, int32_t b, const CNode& at);

}  // namespace script
