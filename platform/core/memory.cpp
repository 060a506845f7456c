/*
 * Passes the hint on through madvise and ignores the result, as a refusal costs only speed.
 */
#include "platform/core/memory.h"

#include <sys/mman.h>

namespace platform {

void preferLargePages(void* block, size_t bytes) { ::madvise(block, bytes, MADV_HUGEPAGE); }

}  // namespace platform
