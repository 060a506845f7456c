#pragma once
// The installer's integer constants and built-in functions as scripts see them: names, result
// types, parameter names and types. Shared by the installer and lmsp so both check scripts alike.
#include <cstdint>
#include <vector>

namespace script {
class TCInterpreterEx;
}

namespace installer {

struct BuiltinParam {
  const char* name;
  int32_t type;  // 40 INT, 41 BOOL, 42 STRING
};

struct BuiltinDef {
  const char* name;
  int32_t resultType;  // 40, 41, 42 or 52 VOID
  std::vector<BuiltinParam> params;
};

struct BuiltinConstant {
  const char* name;
  int32_t value;
};

// In the order the installer declares and registers them.
const std::vector<BuiltinConstant>& builtinConstants();
const std::vector<BuiltinDef>& builtinFunctions();

// Declares every constant and registers every built-in; called from OnInitialize.
void registerBuiltins(script::TCInterpreterEx& interpreter);

}  // namespace installer
