/*
 * Turns a root, a key path and a value name into work on that root's hive file. Each path is first
 * normalised by fullKeyPath, so a bad name raises before the hive is locked. Reads then look in a
 * fresh copy from loadHive, while changes run as a callback inside updateHive, whose result
 * decides whether the file is written. Nothing is cached between calls.
 */
#include "platform/registry/registry.h"

#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/registry/hive_store.h"

namespace platform::registry {
namespace {

// Must keep the form fullKeyPath builds, root name first and single backslashes, because the
// comparisons forgive only differences in case.
constexpr std::string_view kServedKey = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kServedName = "ProgramFilesDir";

// "HKEY_CURRENT_USER\Software\A" from "\Software\\A\"; raises for names a hive line cannot hold.
std::string fullKeyPath(Root root, std::string_view keyPath) {
  std::string full = rootName(root);
  while (!keyPath.empty()) {
    size_t sep = keyPath.find('\\');
    std::string_view name = keyPath.substr(0, sep);
    // Unsigned, because a Windows-1252 letter such as 0xFC would be negative in a signed char and
    // be refused as a control character.
    for (unsigned char c : name)
      if (c < 0x20)
        throw AppError("Ung\xFCltiger Name eines Registrierungsschl\xFCssels: \"" +
                       std::string(keyPath) + "\"");
    if (!name.empty()) {
      full += '\\';
      full += name;
    }
    if (sep == std::string_view::npos) break;
    keyPath.remove_prefix(sep + 1);
  }
  return full;
}

void checkValueName(std::string_view name) {
  // A CR or LF would break the value's line in the hive text; other control characters pass here,
  // unlike in key names.
  if (name.find_first_of("\r\n") != std::string_view::npos)
    throw AppError("Ung\xFCltiger Name eines Registrierungswerts: \"" + std::string(name) + "\"");
}

// `inner` is `outer` or lies below it.
bool isAtOrBelow(std::string_view inner, std::string_view outer) {
  // The backslash test keeps "A\Bc" from counting as below "A\B"; the size test comes first so
  // that the index stays in range.
  return inner.size() >= outer.size() && equalsIgnoreCase(inner.substr(0, outer.size()), outer) &&
         (inner.size() == outer.size() || inner[outer.size()] == '\\');
}

[[noreturn]] void raiseWrongType(std::string_view name) {
  throw AppError("Ung\xFCltiger Datentyp f\xFCr '" + std::string(name) + "'");
}

}  // namespace

const char* rootName(Root root) {
  return root == Root::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string defaultProgramFilesDir() {
  if (::geteuid() == 0) return "/opt";
  return systemPath(homeFolder() / ".local" / "opt");
}

bool keyExists(Root root, std::string_view keyPath) {
  const std::string full = fullKeyPath(root, keyPath);
  // An exact comparison is enough, since full begins with rootName's own text.
  if (full == rootName(root)) return true;
  // The served key is the inner one here, so "Software\Microsoft" exists even while the hive is
  // empty.
  if (root == Root::LocalMachine && isAtOrBelow(kServedKey, full)) return true;
  return loadHive(root).keyExists(full);
}

void createKey(Root root, std::string_view keyPath) {
  const std::string full = fullKeyPath(root, keyPath);
  if (full == rootName(root)) return;
  updateHive(root, [&](Hive& hive) { return hive.createKey(full); });
}

std::optional<Value> readValue(Root root, std::string_view keyPath, std::string_view name) {
  const std::string full = fullKeyPath(root, keyPath);
  const Hive hive = loadHive(root);
  // The hive is asked first, so a stored ProgramFilesDir wins over the default. The pointer leads
  // into the local hive, hence the copy.
  if (const Value* v = hive.findValue(full, name)) return *v;
  if (root == Root::LocalMachine && equalsIgnoreCase(full, kServedKey) &&
      equalsIgnoreCase(name, kServedName))
    return Value{ValueType::String, defaultProgramFilesDir()};
  return std::nullopt;
}

std::optional<std::string> readString(Root root, std::string_view keyPath, std::string_view name) {
  auto v = readValue(root, keyPath, name);
  if (!v) return std::nullopt;
  if (v->type != ValueType::String && v->type != ValueType::ExpandString) raiseWrongType(name);
  return std::move(v->data);
}

std::optional<std::uint32_t> readDword(Root root, std::string_view keyPath, std::string_view name) {
  auto v = readValue(root, keyPath, name);
  if (!v) return std::nullopt;
  // The size test guards the four indexes below.
  if (v->type != ValueType::Dword || v->data.size() != 4) raiseWrongType(name);
  auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(v->data[i])); };
  // Lowest byte first: 2C 01 00 00 gives 0x2C + 0x100 = 300. The unsigned cast in b keeps bytes
  // from 0x80 up from spreading sign bits.
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

void writeValue(Root root, std::string_view keyPath, std::string_view name, const Value& value) {
  const std::string full = fullKeyPath(root, keyPath);
  checkValueName(name);
  updateHive(root, [&](Hive& hive) { return hive.setValue(full, name, value); });
}

void writeString(Root root, std::string_view keyPath, std::string_view name,
                 std::string_view text) {
  writeValue(root, keyPath, name, Value{ValueType::String, std::string(text)});
}

void writeDword(Root root, std::string_view keyPath, std::string_view name, std::uint32_t number) {
  std::string bytes{char(number & 0xFF), char(number >> 8 & 0xFF), char(number >> 16 & 0xFF),
                    char(number >> 24 & 0xFF)};
  writeValue(root, keyPath, name, Value{ValueType::Dword, std::move(bytes)});
}

KeyRemoval deleteKey(Root root, std::string_view keyPath) {
  const std::string full = fullKeyPath(root, keyPath);
  if (full == rootName(root)) return KeyRemoval::Refused;
  KeyRemoval result = KeyRemoval::Missing;
  updateHive(root, [&](Hive& hive) {
    result = hive.removeKey(full);
    // Any other outcome returns false, which leaves the file unwritten, and still reaches the
    // caller through result.
    return result == KeyRemoval::Removed;
  });
  return result;
}

}  // namespace platform::registry
