#include "installer/script/script_vars.h"

#include <atomic>

namespace script {

namespace {
std::atomic<size_t> liveArrayBytes{0};
}

size_t ScriptStorage::LiveArrayBytes() { return liveArrayBytes.load(std::memory_order_relaxed); }

void ScriptStorage::account(size_t bytes) {
  liveArrayBytes.fetch_add(bytes - counted_, std::memory_order_relaxed);  // wraps for a decrease
  counted_ = bytes;
}

ScriptStorage::ScriptStorage(ScriptStorage&& other) noexcept
    : VarType(other.VarType), IsArray(other.IsArray), Size(other.Size), scalar_(other.scalar_),
      array_(std::move(other.array_)), counted_(other.counted_) {
  other.array_.clear();
  other.counted_ = 0;
}

ScriptStorage& ScriptStorage::operator=(ScriptStorage&& other) noexcept {
  if (this == &other) return *this;
  account(0);
  VarType = other.VarType;
  IsArray = other.IsArray;
  Size = other.Size;
  scalar_ = other.scalar_;
  array_ = std::move(other.array_);
  counted_ = other.counted_;
  other.array_.clear();
  other.counted_ = 0;
  return *this;
}

ScriptStorage& ScriptStorage::operator=(const ScriptStorage& other) {
  if (this == &other) return *this;
  VarType = other.VarType;
  IsArray = other.IsArray;
  Size = other.Size;
  if (IsArray) {
    array_ = other.array_;
  } else {
    array_ = std::vector<uint8_t>();
    std::memcpy(scalar_.bytes, other.scalar_.bytes, sizeof scalar_.bytes);
  }
  account(array_.capacity());
  return *this;
}

void ScriptStorage::InitScalar(int32_t type) {
  VarType = type;
  IsArray = false;
  Size = 0;
  array_ = std::vector<uint8_t>();
  account(0);
  std::memset(scalar_.bytes, 0, sizeof scalar_.bytes);
}

void ScriptStorage::InitArray(int32_t type, int32_t size, int32_t capacity) {
  VarType = type;
  IsArray = true;
  Size = size;
  if (capacity < size + 1) capacity = size + 1;
  array_.assign(size_t(capacity) * elementSize(type), 0);
  account(array_.capacity());
}

void ScriptStorage::Reserve(int32_t capacity) {
  if (!IsArray || capacity <= Capacity()) return;
  array_.resize(size_t(capacity) * elementSize(VarType), 0);
  account(array_.capacity());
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
