#pragma once
// The uninstall record: text lines in sections ("[name]" and its entries, newest first), read
// later by an uninstall program outside this system. One per installer run.
#include <string>
#include <vector>

class UninstallRecord {
 public:
  // Starts with the two comment lines and an empty line.
  UninstallRecord();

  // Inserts `line` directly below the first line that reads "[" + section + "]" (an entry line
  // reading so counts too); without one, appends that header and the line.
  void Add(const std::string& section, const std::string& line);

  // Every line followed by CR LF, bytes as they are (Windows-1252). Replaces the file only once
  // it is complete; a failure raises platform::AppError and leaves file and record unchanged.
  void Save(const std::string& path) const;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};
