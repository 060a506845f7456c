#pragma once
// The system's text for an error number, for messages a user reads: in the language of the
// user's locale when one is set and the system has its texts, in German otherwise.
#include <string>

namespace platform {

std::string localizedErrorText(int errnum);  // Windows-1252

}  // namespace platform
