#pragma once
// Room left on a file system.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// Bytes an ordinary user may still write on the file system that holds `path`, or, for a path
// not made yet, its nearest existing folder; none when that cannot be found out.
std::optional<uint64_t> freeSpace(const std::filesystem::path& path);

}  // namespace platform
