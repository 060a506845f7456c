/*
 * Reads the soft stack limit; a failed query is treated like no limit.
 */
#include "platform/core/stack_limit.h"

#include <sys/resource.h>

namespace platform {

size_t stackSizeLimit() {
  rlimit rl{};
  if (getrlimit(RLIMIT_STACK, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) return size_t(rl.rlim_cur);
  return size_t(8) << 20;
}

}  // namespace platform
