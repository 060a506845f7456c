#pragma once
// Writing to an open file descriptor.
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace platform {

// All of `bytes`, across short writes and interruptions; false with errno set on an error.
inline bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace platform
