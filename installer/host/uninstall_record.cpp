#include "installer/host/uninstall_record.h"

#include <algorithm>

#include "platform/core/files.h"

UninstallRecord::UninstallRecord()
    : lines_{"// Informationen zur Deinstallation", "// Automatisch erzeugt von Lumo-Setup 2.0", ""} {}

void UninstallRecord::Add(const std::string& section, const std::string& line) {
  const std::string header = "[" + section + "]";
  auto found = std::find(lines_.begin(), lines_.end(), header);
  if (found != lines_.end()) {
    lines_.insert(found + 1, line);
  } else {
    lines_.push_back(header);
    lines_.push_back(line);
  }
}

void UninstallRecord::Save(const std::string& path) const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  platform::saveFile(path, text);
}
