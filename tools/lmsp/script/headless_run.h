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
//
// With `system`, the built-ins that install run for real: files come from the package file
// `package` (none when empty), folders, registry values, shortcuts and the uninstall record are
// written, showFolderDialog reads its folder from in (empty line: cancelled). Programs are never
// started; shellExecute only prints what it would start.
struct RunOptions {
  bool system = false;
  std::string package;  // a path on the command line (UTF-8)
};
int runScript(const std::string& path, std::istream& in, std::ostream& out, std::ostream& err,
              const RunOptions& options = {});

// Points HOME, the XDG folders and both registry hives into the folder `root` (created) and gives
// the machine hive a ProgramFilesDir inside it, so that a run changes nothing outside. Returns
// false after a message on err when the folders cannot be made.
bool pointFoldersInto(const std::string& root, std::ostream& err);

}  // namespace lmsp
