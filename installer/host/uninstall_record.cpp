/*
 * Builds the uninstall record in memory as a list of lines plus an index of its header lines, and
 * turns it into the text of the file. Add grows the list in place, while Text works on copies and
 * merges an older record into them section by section. Save reads the old file, lets Text merge it
 * and writes the result. List and index must change together, because the index holds iterators
 * into the list.
 */
#include "installer/host/uninstall_record.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace {

bool headerLike(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

struct Section {
  std::string header;
  std::vector<std::string> entries;
};

// The sections of a record's lines, in order; lines before the first header are left out.
std::vector<Section> sectionsOf(const std::vector<std::string>& lines) {
  std::vector<Section> sections;
  for (const std::string& line : lines) {
    if (headerLike(line)) sections.push_back({line, {}});
    else if (!sections.empty()) sections.back().entries.push_back(line);
  }
  return sections;
}

}  // namespace

std::vector<std::string> UninstallRecord::SplitText(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    // A last line without LF gives npos: substr takes the rest and the loop ends below. A closing
    // LF adds no empty line, so "a\r\nb\r\n" gives "a" and "b".
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

UninstallRecord::UninstallRecord() : lines_{kFirstLine, "// Automatisch erzeugt von Lumo-Setup 2.0", ""} {}

void UninstallRecord::Add(const std::string& section, const std::string& line) {
  const std::string header = "[" + section + "]";
  auto found = firstHeaderLike_.find(header);
  if (found != firstHeaderLike_.end()) {
    // Adding A and then B leaves header, B, A. A std::list is needed here, since its inserts keep
    // the indexed iterators valid.
    noteHeaderLike(lines_.insert(std::next(found->second), line));
  } else {
    noteHeaderLike(lines_.insert(lines_.end(), header));
    noteHeaderLike(lines_.insert(lines_.end(), line));
  }
}

void UninstallRecord::noteHeaderLike(Line line) {
  if (!headerLike(*line)) return;
  auto [known, added] = firstHeaderLike_.emplace(*line, line);
  if (added) return;
  // Rare: an entry that reads like a header it repeats. It counts only if it comes first.
  for (Line l = line; l != lines_.end(); ++l)
    if (l == known->second) {
      known->second = line;
      return;
    }
}

std::string UninstallRecord::Text(const std::string& previous) const {
  std::vector<std::string> lines = Lines();
  std::vector<std::string> old = SplitText(previous);
  if (!old.empty() && old.front() == kFirstLine) {
    // Newest first: this run's entries, then what the earlier record has beyond them.
    std::vector<Section> merged = sectionsOf(lines);
    for (Section& earlier : sectionsOf(old)) {
      auto same = std::find_if(merged.begin(), merged.end(), [&](const Section& s) { return s.header == earlier.header; });
      if (same == merged.end()) same = merged.insert(merged.end(), {earlier.header, {}});
      // Holds this run's entries and grows with each one taken over, so repeats inside the old
      // record go too: B, A merged with A, C, C gives B, A, C.
      std::set<std::string> present(same->entries.begin(), same->entries.end());
      for (std::string& entry : earlier.entries)
        if (present.insert(entry).second) same->entries.push_back(std::move(entry));
    }
    // Keeps just the lines before the first header, which sectionsOf left out; the merged sections
    // are then appended.
    lines.resize(size_t(std::distance(lines.begin(), std::find_if(lines.begin(), lines.end(), headerLike))));
    for (Section& s : merged) {
      lines.push_back(std::move(s.header));
      for (std::string& e : s.entries) lines.push_back(std::move(e));
    }
  }
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void UninstallRecord::Save(const std::string& path) const {
  std::string previous;
  if (platform::fileExists(path)) {
    try {
      previous = platform::readFile(path);
    } catch (const platform::AppError&) {
      // An unreadable old record is replaced like any other file.
    }
  }
  platform::saveFile(path, Text(previous));
}
