#pragma once
// Finds variable records by name: the first record entered under a name is the one found, as in
// a list searched from its head. Open addressing over record pointers, 8 bytes a slot; the
// records must outlive their entries.
#include <cstdint>
#include <string_view>
#include <vector>

#include "installer/script/script_vars.h"

namespace script {

class NameIndex {
 public:
  TScriptVar* find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = hash(name) & mask();; i = (i + 1) & mask()) {
      TScriptVar* r = slots_[i];
      if (!r) return nullptr;
      if (r->Name == name) return r;
    }
  }
  // Enters the record unless one of its name is there already.
  void add(TScriptVar* record) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    if (place(record)) ++count_;
  }
  void clear() {
    slots_ = std::vector<TScriptVar*>();
    count_ = 0;
  }

 private:
  static size_t hash(std::string_view s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : s) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return size_t(h ^ (h >> 29));
  }
  size_t mask() const { return slots_.size() - 1; }
  bool place(TScriptVar* record) {
    for (size_t i = hash(record->Name) & mask();; i = (i + 1) & mask()) {
      if (!slots_[i]) {
        slots_[i] = record;
        return true;
      }
      if (slots_[i]->Name == record->Name) return false;
    }
  }
  void grow() {
    std::vector<TScriptVar*> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, nullptr);
    for (TScriptVar* r : old)
      if (r) place(r);
  }

  std::vector<TScriptVar*> slots_;
  size_t count_ = 0;
};

}  // namespace script
