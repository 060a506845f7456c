#pragma once
// The application's default error report: the standard error box (the application's title as
// caption, the error icon, the text), for cores that go on after showing an error.
#include <string>

namespace platform {

void reportError(const std::string& message);  // Windows-1252

// Set by the program (platform::Application::setTitle); empty until then.
void setErrorReportTitle(const std::string& title);

}  // namespace platform
