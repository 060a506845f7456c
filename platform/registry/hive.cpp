/*
 * Turns REGEDIT4 text into an ordered list of keys and values and back. parse() takes each
 * "[path]" line as the current key and gives the lines below it to parseName() and parseData();
 * what they cannot read is kept raw, and serialize() writes it out as comments. Keys are stored
 * flat under their full paths, not as a tree, so a parent may exist only through a deeper path.
 * Lookups scan that list and ignore case. Pointers and references into the lists hold only until
 * the list they point into changes.
 */
#include "platform/registry/hive.h"

#include <cstdio>
#include <unordered_map>
#include <utility>

#include "platform/core/text.h"

namespace platform::registry {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kNewline = "\r\n";

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (isSpace(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  return s;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 8 hex digits, nothing else.
bool parseHexNumber(std::string_view s, std::uint32_t& out) {
  // Eight digits fill the 32 bits exactly, so the shift below loses nothing. "1f" gives 1, then 1
  // * 16 + 15 = 31.
  if (s.empty() || s.size() > 8) return false;
  out = 0;
  for (char c : s) {
    int d = hexDigit(c);
    if (d < 0) return false;
    out = out << 4 | std::uint32_t(d);
  }
  return true;
}

// A quoted text starting at s[pos]; \\ and \" are escapes, any other backslash stands for
// itself (hand-written files often hold "C:\Programme"). Leaves pos after the closing quote.
bool parseQuoted(std::string_view s, size_t& pos, std::string& out) {
  // On failure pos stays where it was, but `out` may already hold part of the text.
  if (pos >= s.size() || s[pos] != '"') return false;
  out.clear();
  for (size_t i = pos + 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      pos = i + 1;
      return true;
    }
    // Taking the escaped character here keeps \" from ending the text: a\"b is read as a"b. A
    // backslash before any other character is added as it stands.
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) c = s[++i];
    out += c;
  }
  return false;
}

// "01,ab, ff" (possibly empty) into bytes.
bool parseHexBytes(std::string_view s, std::string& out) {
  out.clear();
  s = trimLeft(trimRight(s));
  if (s.empty()) return true;
  while (true) {
    size_t comma = s.find(',');
    std::string_view item = trimLeft(trimRight(s.substr(0, comma)));
    std::uint32_t byte = 0;
    // Two digits at most keep the number within a byte. An empty item fails in parseHexNumber(),
    // so "01,,02" and a trailing comma are refused.
    if (item.size() > 2 || !parseHexNumber(item, byte)) return false;
    out += char(byte);
    if (comma == std::string_view::npos) return true;
    s = s.substr(comma + 1);
  }
}

bool parseData(std::string_view s, Value& v) {
  s = trimRight(s);
  if (!s.empty() && s.front() == '"') {
    size_t pos = 0;
    // Anything but blanks after the closing quote makes the data unreadable as a whole.
    if (!parseQuoted(s, pos, v.data) || pos != s.size()) return false;
    v.type = ValueType::String;
    return true;
  }
  if (startsWithIgnoreCase(s, "dword:")) {
    std::uint32_t n = 0;
    if (!parseHexNumber(s.substr(6), n)) return false;
    v.type = ValueType::Dword;
    // Lowest byte first: dword:00000102 is stored as 02 01 00 00. formatData() puts the bytes
    // together in the same order.
    v.data = {char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24 & 0xFF)};
    return true;
  }
  std::uint32_t type = 0;
  std::string_view bytes;
  if (startsWithIgnoreCase(s, "hex:")) {
    type = std::uint32_t(ValueType::Binary);
    bytes = s.substr(4);
  } else if (startsWithIgnoreCase(s, "hex(")) {
    // The type number is hexadecimal and lies between the brackets: in "hex(7):" the close is at
    // 5, so one character is taken from position 4.
    size_t close = s.find("):");
    if (close == std::string_view::npos || !parseHexNumber(s.substr(4, close - 4), type))
      return false;
    bytes = s.substr(close + 2);
  } else {
    return false;
  }
  if (!parseHexBytes(bytes, v.data)) return false;
  v.type = ValueType(type);
  // Texts are held without their terminator, and formatData() adds it again. Just one zero is
  // dropped; further ones belong to the text.
  if ((v.type == ValueType::String || v.type == ValueType::ExpandString) && !v.data.empty() &&
      v.data.back() == '\0')
    v.data.pop_back();
  return true;
}

// Position of the '=' after the value name, or npos when the line holds no value name.
size_t parseName(std::string_view line, std::string& name) {
  size_t pos = 0;
  // '@' is the key's default value. It is held under the empty name, which serialize() turns back
  // into '@'.
  if (!line.empty() && line[0] == '@') {
    name.clear();
    pos = 1;
  } else if (!parseQuoted(line, pos, name)) {
    return std::string_view::npos;
  }
  while (pos < line.size() && isSpace(line[pos])) ++pos;
  return pos < line.size() && line[pos] == '=' ? pos : std::string_view::npos;
}

bool isKeyHeader(std::string_view line, std::string& path) {
  line = trimRight(line);
  // Three characters at least mean a path of one or more, which front() below depends on.
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
  path = std::string(line.substr(1, line.size() - 2));
  for (unsigned char c : path)
    if (c < 0x20) return false;
  return path.front() != '-';  // "[-...]" deletes a key in import files; not ours to apply
}

bool startsValueOrKey(std::string_view line) {
  return !line.empty() && (line[0] == '[' || line[0] == '"' || line[0] == '@');
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    // substr() with npos takes the rest, so a last line without a line break counts too. "a\n"
    // gives one line, not a second empty one.
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// The reverse of parseQuoted(): every backslash is doubled, so C:\x goes out as C:\\x.
std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

// A line that was not understood goes back as a comment: kept for whoever wants it, without
// making the file invalid or standing as a second value beside the one written in its place.
void appendKept(std::string& out, std::string_view raw) {
  while (true) {
    // An entry that ran over several lines holds them all in `raw`, and each needs its own mark.
    // Lines that are comments already get no second one, so repeated loading and saving does not
    // pile them up.
    size_t end = raw.find(kNewline);
    std::string_view line = raw.substr(0, end);
    if (trimLeft(line).substr(0, 1) != ";") out += "; ";
    out += line;
    out += kNewline;
    if (end == std::string_view::npos) break;
    raw.remove_prefix(end + kNewline.size());
  }
}

std::string hexBytes(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended to eight
    // digits. The buffer just fits a comma, two digits and the terminator.
    std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", unsigned(static_cast<unsigned char>(bytes[i])));
    out += buf;
  }
  return out;
}

std::string formatData(const Value& v) {
  char buf[32];
  switch (v.type) {
    case ValueType::String:
      // A line cannot hold these, so such a text goes out as bytes with its terminator.
      if (v.data.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos)
        return quote(v.data);
      return "hex(1):" + hexBytes(v.data + '\0');
    case ValueType::ExpandString:
      // Bytes even for plain text, because a quoted value would be read back as String.
      return "hex(2):" + hexBytes(v.data + '\0');
    case ValueType::Dword:
      if (v.data.size() == 4) {
        auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(v.data[i])); };
        std::snprintf(buf, sizeof buf, "dword:%08x", b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
        return buf;
      }
      // A Dword that is not four bytes long falls to the general form below, which keeps its bytes
      // unchanged.
      break;
    case ValueType::Binary:
      return "hex:" + hexBytes(v.data);
    default:
      break;
  }
  std::snprintf(buf, sizeof buf, "hex(%x):", unsigned(v.type));
  return buf + hexBytes(v.data);
}

}  // namespace

Hive Hive::parse(std::string_view text) {
  Hive hive;
  auto lines = splitLines(text);
  size_t i = 0;
  // The header is optional; a text without it is parsed from its first line.
  if (!lines.empty() && trimRight(lines[0]) == kHeader) i = 1;
  HiveKey* current = nullptr;
  // Folded value name -> entry, per key, so that large hives parse in linear time.
  std::vector<std::unordered_map<std::string, size_t>> index;
  std::unordered_map<std::string, size_t>* currentIndex = nullptr;
  for (; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (trimRight(line).empty()) continue;
    std::string path;
    if (isKeyHeader(line, path)) {
      const size_t k = hive.keyIndex(path);
      // Both lists may move when they grow, so the two pointers are fetched anew after this. A
      // path that appears again gets its earlier position, and its values join those already
      // there.
      index.resize(hive.keys_.size());
      current = &hive.keys_[k];
      currentIndex = &index[k];
      continue;
    }
    HiveEntry entry;
    entry.raw = std::string(line);
    entry.understood = false;
    // Before the first key there is nothing to attach a value to, so even a well-formed value line
    // goes to the preamble.
    size_t eq = current ? parseName(line, entry.name) : std::string_view::npos;
    if (eq != std::string_view::npos) {
      std::string logical(line);
      // Long hex data goes on over lines that end in '\'.
      if (startsWithIgnoreCase(trimLeft(line.substr(eq + 1)), "hex")) {
        // Joins lines until one lacks the final backslash, or the next is blank or looks like a
        // new value or key. `"a"=hex:01,\` followed by `  02` becomes `"a"=hex:01,02`. Only the
        // end of the text changes, so `eq` stays valid; `raw` collects the lines as they were, in
        // case the data proves unreadable.
        while (!trimRight(logical).empty() && trimRight(logical).back() == '\\' &&
               i + 1 < lines.size() && !trimRight(lines[i + 1]).empty() &&
               !startsValueOrKey(lines[i + 1])) {
          logical = std::string(trimRight(logical));
          logical.pop_back();
          logical += trimLeft(lines[++i]);
          entry.raw += kNewline;
          entry.raw += lines[i];
        }
      }
      entry.understood =
          parseData(trimLeft(std::string_view(logical).substr(eq + 1)), entry.value);
    }
    if (!current) {
      hive.preamble_.push_back(entry.raw);
      continue;
    }
    if (entry.understood) {
      // Unreadable entries are not indexed and never replace a value. A repeated name keeps the
      // place and spelling of its first line and takes only the new value.
      auto [it, added] = currentIndex->try_emplace(asciiLower(entry.name), current->entries.size());
      if (!added) {
        current->entries[it->second].value = entry.value;  // a later line wins, as on import
        continue;
      }
    }
    current->entries.push_back(std::move(entry));
  }
  return hive;
}

// Writes keys and entries in stored order. Values are formatted anew, so the original layout
// survives only in lines that were not understood.
std::string Hive::serialize() const {
  std::string out(kHeader);
  out += kNewline;
  out += kNewline;
  for (const auto& line : preamble_) appendKept(out, line);
  if (!preamble_.empty()) out += kNewline;
  for (const auto& key : keys_) {
    out += '[';
    out += key.path;
    out += ']';
    out += kNewline;
    for (const auto& e : key.entries) {
      if (e.understood) {
        out += e.name.empty() ? std::string("@") : quote(e.name);
        out += '=';
        out += formatData(e.value);
        out += kNewline;
      } else {
        appendKept(out, e.raw);
      }
    }
    out += kNewline;
  }
  return out;
}

const HiveKey* Hive::findKey(std::string_view fullPath) const {
  for (const auto& key : keys_)
    if (equalsIgnoreCase(key.path, fullPath)) return &key;
  return nullptr;
}

HiveKey* Hive::findKey(std::string_view fullPath) {
  // Casting const away is allowed because this overload runs only on a non-const hive.
  return const_cast<HiveKey*>(std::as_const(*this).findKey(fullPath));
}

// Finds the key or appends it, keeping the spelling first used. Parents are not added.
size_t Hive::keyIndex(std::string_view fullPath) {
  for (size_t k = 0; k < keys_.size(); ++k)
    if (equalsIgnoreCase(keys_[k].path, fullPath)) return k;
  keys_.push_back(HiveKey{std::string(fullPath), {}});
  return keys_.size() - 1;
}

HiveKey& Hive::keyFor(std::string_view fullPath) { return keys_[keyIndex(fullPath)]; }

// True also for a key that is only implied: with "A\B\C" stored, "A\B" exists although findKey()
// returns null for it. The check for '\' after the prefix keeps "A\BC" from standing for "A\B".
bool Hive::keyExists(std::string_view fullPath) const {
  for (const auto& key : keys_) {
    std::string_view p = key.path;
    if (p.size() >= fullPath.size() && equalsIgnoreCase(p.substr(0, fullPath.size()), fullPath) &&
        (p.size() == fullPath.size() || p[fullPath.size()] == '\\'))
      return true;
  }
  return false;
}

// Null means either no such key or no readable value of that name.
const Value* Hive::findValue(std::string_view fullPath, std::string_view name) const {
  const HiveKey* key = findKey(fullPath);
  if (!key) return nullptr;
  for (const auto& e : key->entries)
    if (e.understood && equalsIgnoreCase(e.name, name)) return &e.value;
  return nullptr;
}

// An implied parent counts as existing, so no entry of its own is added for it.
bool Hive::createKey(std::string_view fullPath) {
  if (keyExists(fullPath)) return false;
  keyFor(fullPath);
  return true;
}

// Creates the key if needed. False means nothing changed: a key just added has no entries, so that
// path ends in true.
bool Hive::setValue(std::string_view fullPath, std::string_view name, const Value& value) {
  HiveKey& key = keyFor(fullPath);
  for (auto& e : key.entries)
    if (e.understood && equalsIgnoreCase(e.name, name)) {
      if (e.value == value) return false;
      e.value = value;
      return true;
    }
  key.entries.push_back(HiveEntry{true, std::string(name), value, {}});
  return true;
}

KeyRemoval Hive::removeKey(std::string_view fullPath) {
  // All keys are searched for subkeys before anything is erased. A parent that is only implied
  // therefore reports HasSubkeys, not Missing. The length test comes first because it makes the
  // index into `p` valid.
  for (const auto& key : keys_) {
    std::string_view p = key.path;
    if (p.size() > fullPath.size() && p[fullPath.size()] == '\\' &&
        equalsIgnoreCase(p.substr(0, fullPath.size()), fullPath))
      return KeyRemoval::HasSubkeys;
  }
  for (size_t k = 0; k < keys_.size(); ++k)
    if (equalsIgnoreCase(keys_[k].path, fullPath)) {
      keys_.erase(keys_.begin() + long(k));
      return KeyRemoval::Removed;
    }
  return KeyRemoval::Missing;
}

}  // namespace platform::registry
