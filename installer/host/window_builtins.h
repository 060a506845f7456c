#pragma once
// The built-ins with which an install script builds its windows: creating windows and controls,
// showing and closing windows, reading and changing controls, routing their events to script
// functions.
#include <memory>
#include <string>

#include "installer/host/xml.h"
#include "installer/script/c_interpreter.h"

namespace installer {

struct WindowContext {
  const TXML& package;  // embedded pictures for setPictureFromXML
};

// Runs the built-in `name` if it is one of this file's; returns false otherwise. Framework
// errors (a wrong kind of object, a visible window made modal, a picture that cannot be read)
// raise platform::AppError.
bool runWindowBuiltin(script::TCInterpreterEx& interp, const std::string& name, script::TScriptVar* args,
                      WindowContext& ctx, std::unique_ptr<script::TScriptVar>& result);

// Texts of the framework errors.
extern const char* const kInvalidCast;
extern const char* const kVisibleWindowModal;
extern const char* const kListIndexError;
extern const char* const kOwnParent;
extern const char* const kTooManyControls;

}  // namespace installer
