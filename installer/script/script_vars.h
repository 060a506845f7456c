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
    if (len) std::memmove(chars, s.data(), len);  // the view may be this text; an empty one may have no data
  }
  void append(std::string_view s) {
    size_t n = s.size() > size_t(255 - len) ? size_t(255 - len) : s.size();
    if (n) std::memcpy(chars + len, s.data(), n);
    len = static_cast<uint8_t>(len + n);
  }
};
static_assert(sizeof(ScriptString) == 256);

// Type, array mark, Size and storage of one variable or value. An INT or BOOL scalar keeps its
// element inline; a STRING scalar (or a scalar that the host has written a text into) holds 256
// bytes; an array owns storage for Capacity() elements (at least Size + 1).
class ScriptStorage {
 public:
  int32_t VarType = kTypeInt;
  bool IsArray = false;

 private:
  bool wide_ = false;  // Data() is the byte block

 public:
  int32_t Size = 0;

  ScriptStorage() = default;
  ScriptStorage(const ScriptStorage& other) { *this = other; }
  ScriptStorage& operator=(const ScriptStorage& other);
  ScriptStorage(ScriptStorage&& other) noexcept;
  ScriptStorage& operator=(ScriptStorage&& other) noexcept;
  ~ScriptStorage();

  // Bytes held by the storage of all arrays alive, so that runs can refuse to grow without bound.
  static size_t LiveArrayBytes();

  uint8_t* Data() { return wide_ ? bytes_ : small_.bytes; }
  const uint8_t* Data() const { return wide_ ? bytes_ : small_.bytes; }
  // Number of elements the storage holds.
  int32_t Capacity() const {
    return IsArray ? static_cast<int32_t>(byteCount_ / size_t(elementSize(VarType))) : 1;
  }
  uint8_t* Element(int32_t i) { return Data() + size_t(i) * size_t(elementSize(VarType)); }
  const uint8_t* Element(int32_t i) const { return Data() + size_t(i) * size_t(elementSize(VarType)); }

  void InitScalar(int32_t type);
  // Size elements in use, storage for `capacity` elements, all cleared.
  void InitArray(int32_t type, int32_t size, int32_t capacity);
  // Grows the storage (cleared) to hold at least `capacity` elements; keeps the content.
  void Reserve(int32_t capacity);

  // Typed views of one element, reading the bytes whatever VarType is (i is 0 for a scalar).
  int32_t IntAt(int32_t i) const {
    int32_t v;
    std::memcpy(&v, Element(i), 4);
    return v;
  }
  uint8_t ByteAt(int32_t i) const { return Element(i)[0]; }
  // The first four bytes of a scalar, and element i of an INT array.
  int32_t ScalarInt() const {
    if (!wide_) return small_.i;
    int32_t v;
    std::memcpy(&v, bytes_, 4);
    return v;
  }
  int32_t IntElement(int32_t i) const {
    int32_t v;
    std::memcpy(&v, bytes_ + size_t(i) * 4, 4);
    return v;
  }
  void SetScalarInt(int32_t v) {
    if (!wide_) small_.i = v;
    else std::memcpy(bytes_, &v, 4);
  }
  std::string_view StringAt(int32_t i) const {
    return reinterpret_cast<const ScriptString*>(Element(i))->view();
  }
  void SetIntAt(int32_t i, int32_t v) { std::memcpy(Element(i), &v, 4); }
  void SetByteAt(int32_t i, uint8_t v) { Element(i)[0] = v; }
  void SetStringAt(int32_t i, std::string_view s) { reinterpret_cast<ScriptString*>(Element(i))->assign(s); }

  // Element i (0 for a scalar) read as a text, whatever VarType is: the first byte is the length.
  // A scalar reads as its 256 bytes of storage; an array element must be a STRING element.
  std::string TextAt(int32_t i) const;
  // Stores a text into a scalar whatever its VarType; the scalar then holds 256 bytes.
  void SetScalarText(std::string_view s);

  // The storage's first byte: the truth of the value.
  bool Truth() const { return Data()[0] != 0; }

  // --- the interpreter's own slots (VarType 0 there means "no value")
  // The inline element of an INT or BOOL scalar that no text was written into; a BOOL holds its
  // byte with the upper bytes clear.
  int32_t& Inline() { return small_.i; }
  int32_t Inline() const { return small_.i; }
  // The text of a STRING scalar.
  ScriptString& Str() { return *reinterpret_cast<ScriptString*>(bytes_); }
  const ScriptString& Str() const { return *reinterpret_cast<const ScriptString*>(bytes_); }
  // Become a scalar holding the value, or no value.
  void SetInt(int32_t v) {
    if (IsArray || wide_) toInlineScalar();
    VarType = kTypeInt;
    small_.i = v;
  }
  void SetBool(uint8_t b) {
    if (IsArray || wide_) toInlineScalar();
    VarType = kTypeBool;
    small_.i = b;
  }
  void SetNone() {
    if (IsArray) toInlineScalar();
    VarType = 0;
  }
  void SetString(std::string_view s) {
    if (IsArray || !wide_) toStringScalar();
    VarType = kTypeString;
    Str().assign(s);
  }
  // Takes the value of `src` (leaving it any value): an inline scalar is copied, anything else
  // exchanged.
  void TakeValue(ScriptStorage& src) {
    if (&src == this) return;
    if (!src.IsArray && !src.wide_) {
      if (IsArray || wide_) toInlineScalar();
      VarType = src.VarType;
      small_ = src.small_;
      return;
    }
    Swap(src);
  }
  // Exchanges the whole content with another storage (array accounting travels with it).
  void Swap(ScriptStorage& other) noexcept;
  // An array's element bytes.
  size_t Bytes() const { return byteCount_; }
  uint8_t* Raw() { return bytes_; }
  const uint8_t* Raw() const { return bytes_; }
  void SetIntElement(int32_t i, int32_t v) { std::memcpy(bytes_ + size_t(i) * 4, &v, 4); }
  // Gives up the storage of an array (it becomes no value).
  void Release() {
    if (IsArray) toInlineScalar();
  }

 private:
  void account(size_t bytes);  // this storage now holds `bytes` array bytes
  void widen();                // a scalar gets its 256 bytes
  void dropArray();            // an array's elements go; it becomes a scalar
  void toInlineScalar();       // no array, no text: the element is inline
  void toStringScalar();       // no array: 256 bytes of text
  // The byte block holds n bytes, all 0, or with `keep` the old ones first.
  void setBytes(size_t n, bool keep = false);
  void freeBytes();

  union Small {
    uint8_t bytes[4];
    int32_t i;
  };
  Small small_{};
  // The elements of an array, or the 256 bytes of a text; exactly as large as needed.
  uint8_t* bytes_ = nullptr;
  uint32_t byteCount_ = 0;
  uint32_t counted_ = 0;  // of byteCount_, toward LiveArrayBytes
};
static_assert(sizeof(ScriptStorage) == 32);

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

// Element i of a storage (element 0 of a scalar) as a plain value in `out`; a VarType that is
// no value type gives no value.
void loadElement(ScriptStorage& out, const ScriptStorage& s, int32_t i);
// A copy of a value: a plain one, or a whole-array copy.
void copyValue(ScriptStorage& out, const ScriptStorage& s);
// The record form of a value, as the host receives arguments: a scalar gets a fresh element
// (a text its 256 cleared bytes), an array is copied.
void toRecord(const ScriptStorage& v, ScriptStorage& target);

// Exact comparison of names, which are mostly short: no library call for them.
inline bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 8) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The first record named exactly `name` in the list, or none.
TScriptVar* findVar(TScriptVar* list, std::string_view name);

}  // namespace script
