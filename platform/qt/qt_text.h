#pragma once
// Windows-1252 texts meet Qt's Unicode only here.
#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString toQString(std::string_view win1252);
std::string fromQString(const QString& text);  // characters outside the code page become '?'

}  // namespace platform
