#pragma once
// Hints about memory to the system.
#include <cstddef>

namespace platform {

// `block` (aligned to and as long as a large page) is filled soon and kept: back it with large
// pages where the system has them, so touching it costs one fault instead of hundreds.
void preferLargePages(void* block, size_t bytes);

}  // namespace platform
