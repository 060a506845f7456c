#pragma once
// The uninstall record: text lines in sections ("[name]" and its entries, newest first), read
// later by the uninstaller (installer --uninstall). One per installer run.
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class UninstallRecord {
 public:
  static constexpr const char* kFirstLine = "// Informationen zur Deinstallation";
  // The lines of a record's text, split at CR LF (or LF).
  static std::vector<std::string> SplitText(std::string_view text);

  // Starts with the two comment lines and an empty line.
  UninstallRecord();
  UninstallRecord(const UninstallRecord&) = delete;
  UninstallRecord& operator=(const UninstallRecord&) = delete;
  UninstallRecord& operator=(UninstallRecord&&) = default;

  // Inserts `line` directly below the first line that reads "[" + section + "]" (an entry line
  // reading so counts too); without one, appends that header and the line.
  void Add(const std::string& section, const std::string& line);

  // Every line followed by CR LF, bytes as they are (Windows-1252). When the file already holds
  // an uninstall record (an earlier install into the same folder), its entries that this record
  // lacks follow this record's entries of the same section, and its sections that this record
  // lacks follow this record's; the record itself stays as it is. Replaces the file only once it
  // is complete; a failure raises platform::AppError and leaves file and record unchanged.
  void Save(const std::string& path) const;

  std::vector<std::string> Lines() const { return {lines_.begin(), lines_.end()}; }

  // The text of a record with the older record `previous` merged in as Save does.
  std::string Text(const std::string& previous = {}) const;

 private:
  using Line = std::list<std::string>::iterator;
  void noteHeaderLike(Line line);

  std::list<std::string> lines_;
  // For every text of the form "[...]": the first line that reads so.
  std::unordered_map<std::string, Line> firstHeaderLike_;
};
