#include "installer/script/script_vars.h"

#include <atomic>
#include <utility>

namespace script {

namespace {
std::atomic<size_t> liveArrayBytes{0};
}

size_t ScriptStorage::LiveArrayBytes() { return liveArrayBytes.load(std::memory_order_relaxed); }

void ScriptStorage::account(size_t bytes) {
  if (bytes == counted_) return;
  liveArrayBytes.fetch_add(bytes - counted_, std::memory_order_relaxed);  // wraps for a decrease
  counted_ = bytes;
}

ScriptStorage::ScriptStorage(ScriptStorage&& other) noexcept
    : VarType(other.VarType), IsArray(other.IsArray), Size(other.Size), small_(other.small_),
      wide_(other.wide_), data_(std::move(other.data_)), counted_(other.counted_) {
  other.data_.clear();
  other.wide_ = false;
  other.counted_ = 0;
}

ScriptStorage& ScriptStorage::operator=(ScriptStorage&& other) noexcept {
  if (this == &other) return *this;
  account(0);
  VarType = other.VarType;
  IsArray = other.IsArray;
  Size = other.Size;
  small_ = other.small_;
  wide_ = other.wide_;
  data_ = std::move(other.data_);
  counted_ = other.counted_;
  other.data_.clear();
  other.wide_ = false;
  other.counted_ = 0;
  return *this;
}

ScriptStorage& ScriptStorage::operator=(const ScriptStorage& other) {
  if (this == &other) return *this;
  VarType = other.VarType;
  IsArray = other.IsArray;
  Size = other.Size;
  small_ = other.small_;
  wide_ = other.wide_;
  if (wide_) data_.assign(other.data_.begin(), other.data_.end());
  else data_ = std::vector<uint8_t>();
  account(IsArray ? data_.capacity() : 0);
  return *this;
}

void ScriptStorage::InitScalar(int32_t type) {
  VarType = type;
  Size = 0;
  small_.i = 0;
  if (IsArray) {
    IsArray = false;
    data_ = std::vector<uint8_t>();
    account(0);
  }
  if (type == kTypeString) {
    data_.assign(256, 0);  // keeps the capacity of an earlier text
    wide_ = true;
  } else {
    wide_ = false;
  }
}

void ScriptStorage::InitArray(int32_t type, int32_t size, int32_t capacity) {
  VarType = type;
  IsArray = true;
  Size = size;
  wide_ = true;
  if (capacity < size + 1) capacity = size + 1;
  data_.assign(size_t(capacity) * size_t(elementSize(type)), 0);
  account(data_.capacity());
}

void ScriptStorage::Reserve(int32_t capacity) {
  if (!IsArray || capacity <= Capacity()) return;
  data_.resize(size_t(capacity) * size_t(elementSize(VarType)), 0);
  account(data_.capacity());
}

void ScriptStorage::Swap(ScriptStorage& other) noexcept {
  std::swap(VarType, other.VarType);
  std::swap(IsArray, other.IsArray);
  std::swap(Size, other.Size);
  std::swap(small_, other.small_);
  std::swap(wide_, other.wide_);
  data_.swap(other.data_);
  std::swap(counted_, other.counted_);
}

void ScriptStorage::toInlineScalar() {
  if (IsArray) {
    IsArray = false;
    Size = 0;
    data_ = std::vector<uint8_t>();
    account(0);
  }
  wide_ = false;  // a text's 256 bytes stay for the next text
}

void ScriptStorage::toStringScalar() {
  if (IsArray) {
    IsArray = false;
    Size = 0;
    data_ = std::vector<uint8_t>();
    account(0);
  }
  if (data_.size() < 256) data_.assign(256, 0);
  wide_ = true;
}

void ScriptStorage::widen() {
  if (wide_) return;
  data_.assign(256, 0);
  std::memcpy(data_.data(), small_.bytes, sizeof small_.bytes);
  wide_ = true;
}

std::string ScriptStorage::TextAt(int32_t i) const {
  if (!IsArray && !wide_) {
    // The inline bytes followed by zeros, as 256 bytes of storage would read.
    uint8_t bytes[256] = {};
    std::memcpy(bytes, small_.bytes, sizeof small_.bytes);
    return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
  }
  const uint8_t* p = Element(IsArray ? i : 0);
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void ScriptStorage::SetScalarText(std::string_view s) {
  widen();
  reinterpret_cast<ScriptString*>(data_.data())->assign(s);
}

void loadElement(ScriptStorage& out, const ScriptStorage& s, int32_t i) {
  const int32_t e = s.IsArray ? i : 0;
  switch (s.VarType) {
    case kTypeInt: out.SetInt(s.IntAt(e)); break;
    case kTypeBool: out.SetBool(s.ByteAt(e)); break;
    case kTypeString: out.SetString(s.StringAt(e)); break;
    default: out.SetNone();
  }
}

void copyValue(ScriptStorage& out, const ScriptStorage& s) {
  if (s.IsArray && (s.VarType == kTypeInt || s.VarType == kTypeBool || s.VarType == kTypeString)) {
    out = s;
    return;
  }
  loadElement(out, s, 0);
}

void toRecord(const ScriptStorage& v, ScriptStorage& target) {
  if (v.IsArray) {
    target = v;
    return;
  }
  target.InitScalar(v.VarType);
  switch (v.VarType) {
    case kTypeInt: target.SetIntAt(0, v.ScalarInt()); break;
    case kTypeBool: target.SetByteAt(0, v.ByteAt(0)); break;
    case kTypeString: target.SetStringAt(0, v.StringAt(0)); break;
  }
}

TScriptVar::~TScriptVar() {
  std::unique_ptr<TScriptVar> next = std::move(Next);
  while (next) next = std::move(next->Next);
}

TScriptVar* findVar(TScriptVar* list, std::string_view name) {
  for (TScriptVar* v = list; v; v = v->Next.get())
    if (v->Name == name) return v;
  return nullptr;
}

TScriptVar* appendVar(std::unique_ptr<TScriptVar>& head, std::unique_ptr<TScriptVar> var) {
  std::unique_ptr<TScriptVar>* slot = &head;
  while (*slot) slot = &(*slot)->Next;
  *slot = std::move(var);
  return slot->get();
}

}  // namespace script
