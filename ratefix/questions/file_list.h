#pragma once
// The five question files a game may draw from, kept in the settings store.
#include <array>
#include <string>

namespace ratefix {

struct FileListEntry {
  bool verwenden = false;
  std::string Datei;
  bool operator==(const FileListEntry&) const = default;
};

using FileList = std::array<FileListEntry, 5>;  // entry n at index n-1

// Entry 1 the question file beside the program, enabled; the rest empty.
FileList DefaultFileList();

}  // namespace ratefix
