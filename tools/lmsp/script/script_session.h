#pragma once
// lmsp check / run on explicit streams, so tests can drive them.
#include <iosfwd>
#include <string>

namespace lmsp {

// Scans, parses and pre-checks the script file against the installer's built-ins. Returns 0 when
// the script would be started, 1 otherwise (the reason printed to err).
int checkScript(const std::string& path, std::ostream& out, std::ostream& err);

// Runs main headless: message boxes are printed to out as caption and text, askYesNo reads its
// answer from in ("j" or "y" is Yes). A run-time error is printed to err and gives 1.
int runScript(const std::string& path, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace lmsp
