#pragma once
// What lmsp check finds in a script: errors that stop the installer and warnings about likely
// mistakes, each at a line and a column of the source as an editor counts them.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace script {
class TCInterpreterEx;
}

namespace lmsp {

struct Diagnostic {
  int32_t line = 1;
  int32_t column = 1;
  bool error = true;
  std::string message;  // Windows-1252
};

// Scans, parses, prepares with the installer's built-ins and pre-checks the script text as the
// installer does (its message boxes appear as they would, and a line "Parsing failed" or
// "PreCheck failed" on err where the installer stops); returns every finding in source order.
std::vector<Diagnostic> diagnose(const std::string& text, script::TCInterpreterEx& interp, std::ostream& err);

// The source column of the scanner's column `column` in line `line` of the text (1-based); a
// place at the end token (line 0) lies after the last line.
int32_t sourceColumn(const std::string& text, uint32_t line, uint32_t column);

}  // namespace lmsp
