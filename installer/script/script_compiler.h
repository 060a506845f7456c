#pragma once
// Translates one script function into flat code.
#include <cstdint>
#include <memory>

#include "installer/script/script_code.h"

namespace script {

class ScriptProgram;

// The code of function-table entry `fn`; with `typed`, parameters are taken to hold values of
// their declared types, otherwise any value.
std::unique_ptr<FunctionCode> compileFunction(ScriptProgram& program, int32_t fn, bool typed);

}  // namespace script
