#pragma once
// Removing what an uninstall record names, as the uninstaller and an install undone do it: the
// files and links of "dateien", the registry keys of "registry", then the folders of "ordner"
// that are empty, innermost first. Nothing that the record does not name is removed, and no
// symbolic link is followed out of a recorded folder.
#include <string>
#include <vector>

namespace installer {

struct RemovalEntry {
  std::string section;  // "dateien", "registry" or "ordner"
  std::string line;     // as the record holds it (Windows-1252)
};

struct RemovalPlan {
  std::vector<RemovalEntry> files, keys, folders;  // in the order they are removed
  std::vector<RemovalEntry> unusable;              // paths that are not absolute and plain
  std::string program;                             // the oldest line of the record's "programm"
  bool empty() const { return files.empty() && keys.empty() && folders.empty(); }
};

// The plan for the lines of a record. A path that is relative, has a drive letter, or holds "."
// or ".." as a part goes to `unusable`.
RemovalPlan planRemoval(const std::vector<std::string>& recordLines);

// The record file's lines; raises platform::AppError (German) when it cannot be read or is no
// uninstall record.
std::vector<std::string> readRecord(const std::string& path);

struct Leftover {
  RemovalEntry entry;
  std::string reason;  // German
};

// Removes what the plan names; what is gone already counts as removed. Returns what is left.
std::vector<Leftover> carryOut(const RemovalPlan& plan);

// "Ratefix" when the record names its program, else a general word; for captions.
std::string programName(const RemovalPlan& plan);

}  // namespace installer
