#pragma once
// The installer's integer constants and built-in functions as scripts see them: names, result
// types, parameter names and types, what kind of thing each does and the function that does it.
// One table, shared by the installer, lmsp and tests, so all of them check and run scripts alike.
#include <cstdint>
#include <string_view>
#include <vector>

#include "installer/host/builtin_call.h"

namespace installer {

struct BuiltinParam {
  const char* name;
  int32_t type;  // 40 INT, 41 BOOL, 42 STRING
};

// What a built-in touches, so a host without windows or without a system to change can leave
// some of them out.
enum class BuiltinKind {
  Pure,     // works on its arguments only (and the run's random generator and clock)
  Message,  // message boxes
  Window,   // the script's windows and controls
  Package,  // reads the package
  Query,    // reads the system: folders, special folders, the registry
  Dialog,   // the folder chooser
  Change,   // changes the system or the uninstall record: files, folders, registry, links, programs
};

struct BuiltinDef {
  const char* name;
  BuiltinKind kind;
  BuiltinHandler handler;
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

// The row of the built-in called `name` (exact, case-sensitive); null for any other name.
const BuiltinDef* findBuiltin(std::string_view name);

// Declares every constant and registers every built-in; called from OnInitialize.
void registerBuiltins(script::TCInterpreterEx& interpreter);

// Whether this program has the function of every row: the window ones are there only where the
// windows are linked.
bool hasEveryBuiltin();

// Runs the row's function on the call's arguments; a row without its function gives the empty
// result.
BuiltinResult runBuiltin(const BuiltinDef& def, script::TCInterpreterEx& interp, script::TScriptVar* args,
                         BuiltinHost& host);

// What a built-in left out gives the script: the empty text, 0, false, or nothing for void.
BuiltinResult emptyResult(const BuiltinDef& def);

}  // namespace installer
