#pragma once
// One hive in memory and its REGEDIT4 text. Lines that cannot be understood are kept in their
// place and written back as comments, so a damaged line never costs the other values and the
// written file is valid again.
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry.h"

namespace platform::registry {

struct HiveEntry {
  bool understood = true;
  std::string name;  // value name as first written; "" = default value
  Value value;
  std::string raw;  // the original line(s) when not understood, CR LF between them
};

struct HiveKey {
  std::string path;  // full path from the root name on, as first written
  std::vector<HiveEntry> entries;
};

class Hive {
 public:
  static Hive parse(std::string_view text);
  std::string serialize() const;

  // Full paths include the root name ("HKEY_CURRENT_USER\Software\A"); compared without
  // regard to ASCII case.
  bool keyExists(std::string_view fullPath) const;
  const Value* findValue(std::string_view fullPath, std::string_view name) const;

  // Both return whether the hive changed.
  bool createKey(std::string_view fullPath);
  bool setValue(std::string_view fullPath, std::string_view name, const Value& value);
  // Removes the key and its values unless keys lie below it (the hive then stays as it is).
  KeyRemoval removeKey(std::string_view fullPath);

 private:
  HiveKey* findKey(std::string_view fullPath);
  const HiveKey* findKey(std::string_view fullPath) const;
  size_t keyIndex(std::string_view fullPath);  // adds the key when missing
  HiveKey& keyFor(std::string_view fullPath);

  std::vector<std::string> preamble_;  // lines before the first key that were not understood
  std::vector<HiveKey> keys_;
};

}  // namespace platform::registry
