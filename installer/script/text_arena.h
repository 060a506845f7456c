#pragma once
// Stable storage for many short texts: copies live in large blocks until the arena is cleared or
// destroyed, so views of them stay valid while it grows.
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace script {

class TextArena {
 public:
  std::string_view copy(std::string_view s) {
    if (s.empty()) return {};
    if (s.size() > free_) grow(s.size());
    char* p = next_;
    std::memcpy(p, s.data(), s.size());
    next_ += s.size();
    free_ -= s.size();
    return {p, s.size()};
  }
  void clear() {
    blocks_.clear();
    next_ = nullptr;
    free_ = 0;
  }

 private:
  void grow(size_t atLeast) {
    const size_t size = atLeast > kBlock ? atLeast : kBlock;
    blocks_.push_back(std::make_unique<char[]>(size));
    next_ = blocks_.back().get();
    free_ = size;
  }
  static constexpr size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t free_ = 0;
};

}  // namespace script
