#include "installer/script/script_vars.h"

#include <atomic>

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

void loadValue(const ScriptStorage& s, int32_t i, Value& out) {
  out.arr.reset();
  out.type = s.VarType;
  switch (s.VarType) {
    case kTypeInt: out.num = s.IntAt(i); break;
    case kTypeBool: out.num = s.ByteAt(s.IsArray ? i : 0); break;
    case kTypeString: out.str.assign(s.StringAt(s.IsArray ? i : 0)); break;
    default: out.type = 0;
  }
}

void varToValue(const ScriptStorage& s, Value& out) {
  if (s.VarType != kTypeInt && s.VarType != kTypeBool && s.VarType != kTypeString) {
    out.clear();
    return;
  }
  if (!s.IsArray) {
    loadValue(s, 0, out);
    return;
  }
  out.type = s.VarType;
  out.arr = std::make_unique<ScriptStorage>(s);
}

void valueToVar(const Value& v, ScriptStorage& target) {
  if (v.arr) {
    target = *v.arr;
    return;
  }
  target.InitScalar(v.type);
  switch (v.type) {
    case kTypeInt: target.SetIntAt(0, v.num); break;
    case kTypeBool: target.SetByteAt(0, uint8_t(v.num)); break;
    case kTypeString: target.SetStringAt(0, v.str.view()); break;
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
