#pragma once
// The registry store shared by both programs. Each hive is a text file in the REGEDIT4 format
// (Windows-1252, CR LF lines):
//   HKEY_CURRENT_USER   $LMS_HKCU_DIR, else $XDG_CONFIG_HOME/lumo-registry, else
//                       ~/.config/lumo-registry; file user.reg
//   HKEY_LOCAL_MACHINE  $LMS_HKLM_DIR, else /var/lib/lumo-registry; file machine.reg
// The machine folder is writable only by root, so an ordinary user's write there fails as a
// write without administrator rights does; reading works for everyone.
//
// Key paths are Windows-1252 with '\' between the keys; a leading '\' is allowed and empty
// components are ignored ("\Software\A" is "Software\A"; "" or "\" is the root key itself).
// Key and value names compare without regard to ASCII case and keep the case first written.
// The value name "" is the key's default value.
//
// Every call is complete in itself: a write locks the hive, reads it, changes it and replaces
// it through a flushed temporary file, so concurrent writers in several processes lose nothing
// and readers always see a whole hive. Failures raise platform::AppError with a German text.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

enum class Root { CurrentUser, LocalMachine };

// Value types, numbered as the Windows registry numbers them (hex(n) in the file).
enum class ValueType : std::uint32_t {
  None = 0,
  String = 1,
  ExpandString = 2,
  Binary = 3,
  Dword = 4,
  MultiString = 7,
  Qword = 11,
};

struct Value {
  ValueType type = ValueType::String;
  // String types: the text without its terminating NUL. Dword: four bytes, little-endian.
  // Other types: the raw bytes.
  std::string data;

  friend bool operator==(const Value&, const Value&) = default;
};

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
const char* rootName(Root root);

// The hive file of a root, after the environment variables above.
std::filesystem::path hiveFile(Root root);

// True for the root key itself, for every key in the hive, and for every key above one.
// An unreadable hive counts as empty.
bool keyExists(Root root, std::string_view keyPath);

// Creates the key and any missing keys above it. Raises when the hive cannot be written.
void createKey(Root root, std::string_view keyPath);

// Missing key, missing value or unreadable hive: nullopt.
std::optional<Value> readValue(Root root, std::string_view keyPath, std::string_view name);

// String and expandable-string values; any other type raises AppError.
std::optional<std::string> readString(Root root, std::string_view keyPath, std::string_view name);

// Dword values; any other type raises AppError.
std::optional<std::uint32_t> readDword(Root root, std::string_view keyPath, std::string_view name);

// Create the key when needed and set the value, replacing one of any type under that name.
void writeValue(Root root, std::string_view keyPath, std::string_view name, const Value& value);
void writeString(Root root, std::string_view keyPath, std::string_view name,
                 std::string_view text);
void writeDword(Root root, std::string_view keyPath, std::string_view name, std::uint32_t number);

// Removes a key with its values, as an uninstaller does: never a root, never a key that has keys
// below it. Raises AppError when the hive cannot be written.
enum class KeyRemoval { Removed, Missing, HasSubkeys, Refused };
KeyRemoval deleteKey(Root root, std::string_view keyPath);

// The layer serves HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion "ProgramFilesDir"
// when the hive holds none: "/opt" for root, "$HOME/.local/opt" for everyone else.
std::string defaultProgramFilesDir();

}  // namespace platform::registry
