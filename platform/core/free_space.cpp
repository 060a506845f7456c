/*
 * Asks statvfs about the path and climbs towards the root until a folder answers.
 */
#include "platform/core/free_space.h"

#include <sys/statvfs.h>

namespace platform {

std::optional<uint64_t> freeSpace(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (;;) {
    struct statvfs fs{};
    if (::statvfs(at.c_str(), &fs) == 0) return uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
    if (!at.has_relative_path()) return std::nullopt;
    // A trailing '/' means an empty file name, so "a/b/" needs two steps to reach "a".
    at = at.has_filename() ? at.parent_path() : at.parent_path().parent_path();
  }
}

}  // namespace platform
