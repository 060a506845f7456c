/*
 * Manages the bytes behind script values: small scalars sit inline, while texts and arrays use one
 * heap block that setBytes allocates, clears or resizes. The block, its size and the bytes counted
 * for arrays travel together through copies, moves and swaps, so the shared total follows the
 * arrays alive. A text's block stays as a spare when the value turns into an inline scalar; an
 * array's block is freed. The functions at the end carry values between slots, elements and host
 * records, and search or free variable lists.
 */
#include "installer/script/script_vars.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace script {

namespace {
std::atomic<size_t> liveArrayBytes{0};
}

size_t ScriptStorage::LiveArrayBytes() { return liveArrayBytes.load(std::memory_order_relaxed); }

void ScriptStorage::account(size_t bytes) {
  // Only the difference reaches the total: going from 404 bytes to 0 adds the unsigned form of
  // -404, which takes 404 off.
  if (bytes == counted_) return;
  liveArrayBytes.fetch_add(bytes - counted_, std::memory_order_relaxed);  // wraps for a decrease
  counted_ = static_cast<uint32_t>(bytes);
}

void ScriptStorage::freeBytes() {
  delete[] bytes_;
  bytes_ = nullptr;
  byteCount_ = 0;
}

void ScriptStorage::setBytes(size_t n, bool keep) {
  if (n == byteCount_) {
    if (!keep && n) std::memset(bytes_, 0, n);
    return;
  }
  // The new block is allocated before the old one goes, so kept bytes can be copied and a failing
  // allocation leaves the old block in place.
  uint8_t* fresh = n ? new uint8_t[n]() : nullptr;
  if (keep && byteCount_) std::memcpy(fresh, bytes_, std::min<size_t>(n, byteCount_));
  delete[] bytes_;
  bytes_ = fresh;
  byteCount_ = static_cast<uint32_t>(n);
}

ScriptStorage::ScriptStorage(ScriptStorage&& other) noexcept
    : VarType(other.VarType), IsArray(other.IsArray), wide_(other.wide_), Size(other.Size), small_(other.small_),
      bytes_(other.bytes_), byteCount_(other.byteCount_), counted_(other.counted_) {
  // With no block and a count of 0, the source's destructor neither frees these bytes nor
  // subtracts them again.
  other.bytes_ = nullptr;
  other.byteCount_ = 0;
  other.wide_ = false;
  other.counted_ = 0;
}

ScriptStorage& ScriptStorage::operator=(ScriptStorage&& other) noexcept {
  if (this == &other) return *this;
  // Must precede the overwrite of counted_, or this object's old array bytes would stay in the
  // total.
  account(0);
  delete[] bytes_;
  VarType = other.VarType;
  IsArray = other.IsArray;
  Size = other.Size;
  small_ = other.small_;
  wide_ = other.wide_;
  bytes_ = other.bytes_;
  byteCount_ = other.byteCount_;
  counted_ = other.counted_;
  other.bytes_ = nullptr;
  other.byteCount_ = 0;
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
  if (wide_) {
    setBytes(other.byteCount_);
    if (byteCount_) std::memcpy(bytes_, other.bytes_, byteCount_);
  } else {
    freeBytes();
  }
  account(IsArray ? byteCount_ : 0);
  return *this;
}

ScriptStorage::~ScriptStorage() {
  account(0);
  delete[] bytes_;
}

void ScriptStorage::InitScalar(int32_t type) {
  VarType = type;
  Size = 0;
  small_.i = 0;
  // Comes before setBytes because it frees the block while IsArray is set, which would take the
  // new text with it.
  dropArray();
  if (type == kTypeString) {
    setBytes(256);  // keeps the block of an earlier text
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
  // One element beyond Size always exists: an INT array of Size 100 with capacity 0 gets 101
  // elements, 404 bytes.
  if (capacity < size + 1) capacity = size + 1;
  setBytes(size_t(capacity) * size_t(elementSize(type)));
  account(byteCount_);
}

void ScriptStorage::Reserve(int32_t capacity) {
  if (!IsArray || capacity <= Capacity()) return;
  setBytes(size_t(capacity) * size_t(elementSize(VarType)), true);
  account(byteCount_);
}

void ScriptStorage::widen() {
  if (wide_) return;
  setBytes(256);
  // The inline bytes move to the front, so untyped reads see the same value as before.
  std::memcpy(bytes_, small_.bytes, sizeof small_.bytes);
  wide_ = true;
}

std::string ScriptStorage::TextAt(int32_t i) const {
  // On a little-endian machine the INT 16641 (0x4101) has the bytes 1, 65, 0, 0 and reads as "A".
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
  reinterpret_cast<ScriptString*>(bytes_)->assign(s);
}

void ScriptStorage::Swap(ScriptStorage& other) noexcept {
  std::swap(VarType, other.VarType);
  std::swap(IsArray, other.IsArray);
  std::swap(Size, other.Size);
  std::swap(small_, other.small_);
  std::swap(wide_, other.wide_);
  std::swap(bytes_, other.bytes_);
  std::swap(byteCount_, other.byteCount_);
  std::swap(counted_, other.counted_);
}

void ScriptStorage::dropArray() {
  if (!IsArray) return;
  IsArray = false;
  Size = 0;
  freeBytes();
  account(0);
}

void ScriptStorage::toInlineScalar() {
  dropArray();
  wide_ = false;  // a text's 256 bytes stay for the next text
}

void ScriptStorage::toStringScalar() {
  dropArray();
  // A spare block is not cleared here; bytes past the new text's length may be left from an
  // earlier one.
  if (byteCount_ != 256) setBytes(256);
  wide_ = true;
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
  // Clears the target before v is read, so the two must be different objects.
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
    if (sameName(v->Name, name)) return v;
  return nullptr;
}


}  // namespace script
