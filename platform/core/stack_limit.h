#pragma once
#include <cstddef>

namespace platform {

// The size of the calling thread's stack as the system limits it (8 MiB when it sets no limit).
size_t stackSizeLimit();

}  // namespace platform
