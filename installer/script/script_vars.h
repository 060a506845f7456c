#pragma once
// Values and variables of the install-script language. Storage is laid out as the language
// defines it (INT 4 bytes, BOOL 1 byte, STRING 256 bytes: length byte and up to 255 characters),
// so "truth is the first byte" and the host's untyped reads hold exactly.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace script {

constexpr int32_t kTypeInt = 40;
constexpr int32_t kTypeBool = 41;
constexpr int32_t kTypeString = 42;
constexpr int32_t kTypeVoid = 52;

constexpr int32_t kMaxScriptString = 255;
constexpr int32_t kDeclaredArraySize = 100;  // Size of a freshly declared array
// Largest array Size accepted; beyond it a resize is refused with a run-time error rather than
// letting a script allocate without bound.
constexpr int32_t kMaxArraySize = 65535;
// All arrays alive together may hold this much; a run that needs more ends with a run-time error.
constexpr size_t kMaxArrayBytes = size_t(256) << 20;

inline int32_t elementSize(int32_t type) {
  return type == kTypeString ? 256 : type == kTypeBool ? 1 : 4;
}

// A STRING element: length byte, then the characters.
struct ScriptString {
  uint8_t len;
  char chars[kMaxScriptString];

  std::string_view view() const { return {chars, len}; }
  void assign(std::string_view s) {
    len = static_cast<uint8_t>(s.size() > 255 ? 255 : s.size());
    std::memcpy(chars, s.data(), len);
  }
  void append(std::string_view s) {
    size_t n = s.size() > size_t(255 - len) ? size_t(255 - len) : s.size();
    std::memcpy(chars + len, s.data(), n);
    len = static_cast<uint8_t>(len + n);
  }
};
static_assert(sizeof(ScriptString) == 256);

// Type, array mark, Size and storage of one variable or value. A scalar's one element lives
// inline; an array owns storage for Capacity() elements (at least Size + 1).
class ScriptStorage {
 public:
  int32_t VarType = kTypeInt;
  bool IsArray = false;
  int32_t Size = 0;

  ScriptStorage() { scalar_.s.len = 0; }
  ScriptStorage(const ScriptStorage& other) { *this = other; }
  ScriptStorage& operator=(const ScriptStorage& other);
  ScriptStorage(ScriptStorage&& other) noexcept;
  ScriptStorage& operator=(ScriptStorage&& other) noexcept;
  ~ScriptStorage() { account(0); }

  // Bytes held by the storage of all arrays alive, so that runs can refuse to grow without bound.
  static size_t LiveArrayBytes();

  uint8_t* Data() { return IsArray ? array_.data() : scalar_.bytes; }
  const uint8_t* Data() const { return IsArray ? array_.data() : scalar_.bytes; }
  // Number of elements the storage holds.
  int32_t Capacity() const {
    return IsArray ? static_cast<int32_t>(array_.size() / elementSize(VarType)) : 1;
  }
  uint8_t* Element(int32_t i) { return Data() + size_t(i) * elementSize(VarType); }
  const uint8_t* Element(int32_t i) const { return Data() + size_t(i) * elementSize(VarType); }

  void InitScalar(int32_t type);
  // Size elements in use, storage for `capacity` elements, all cleared.
  void InitArray(int32_t type, int32_t size, int32_t capacity);
  // Grows the storage (cleared) to hold at least `capacity` elements; keeps the content.
  void Reserve(int32_t capacity);

  // Typed views of one element, reading the bytes whatever VarType is.
  int32_t IntAt(int32_t i) const {
    if (!IsArray) return scalar_.i;
    int32_t v;
    std::memcpy(&v, Element(i), 4);
    return v;
  }
  uint8_t ByteAt(int32_t i) const { return Element(i)[0]; }
  std::string_view StringAt(int32_t i) const {
    return reinterpret_cast<const ScriptString*>(Element(i))->view();
  }
  void SetIntAt(int32_t i, int32_t v) {
    if (!IsArray) scalar_.i = v;
    else std::memcpy(Element(i), &v, 4);
  }
  void SetByteAt(int32_t i, uint8_t v) { Element(i)[0] = v; }
  void SetStringAt(int32_t i, std::string_view s) { reinterpret_cast<ScriptString*>(Element(i))->assign(s); }

  // The storage's first byte: the truth of the value.
  bool Truth() const { return Data()[0] != 0; }

 private:
  union Scalar {
    uint8_t bytes[256];
    int32_t i;
    ScriptString s;
  };
  void account(size_t bytes);  // this storage now holds `bytes` array bytes

  alignas(4) Scalar scalar_;
  std::vector<uint8_t> array_;
  size_t counted_ = 0;
};

// A variable record; a value is a record that belongs to no list. Next chains a variable list;
// the list owns its records through Next.
class TScriptVar : public ScriptStorage {
 public:
  std::string Name;
  std::unique_ptr<TScriptVar> Next;

  TScriptVar() = default;
  TScriptVar(std::string name, int32_t type) : Name(std::move(name)) { InitScalar(type); }
  // Lists can be long; free them without recursion.
  ~TScriptVar();
};

// The first record named exactly `name` in the list, or none.
TScriptVar* findVar(TScriptVar* list, std::string_view name);
// Appends a record to the list whose head is `head` (which may be empty) and returns it.
TScriptVar* appendVar(std::unique_ptr<TScriptVar>& head, std::unique_ptr<TScriptVar> var);

}  // namespace script
