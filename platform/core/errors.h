#pragma once
// The "unexpected error" of the system: raised where it happens, not caught there, and shown
// by the application's default error report. The message is Windows-1252 text.
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class AppError : public std::runtime_error {
 public:
  explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

// The integer conversion's text for a text that is no decimal 32-bit integer.
inline std::string integerConversionText(const std::string& text) {
  return "'" + text + "' ist kein g\xFCltiger Integerwert";
}

// The system's text for errno, for file errors ("...: Keine Berechtigung"): in the user's
// language, German when none is set (error_text.h).
std::string systemErrorText(int errnum);

// AppError "WHAT "PATH": system text", the shape of every file error.
[[noreturn]] void raiseFileError(std::string_view what, std::string_view path, int errnum);

}  // namespace platform
