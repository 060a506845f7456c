/*
 * Replaces an environment variable's value for the lifetime of an object.
 */
#include "tests/support/scoped_env.h"

#include <stdlib.h>

namespace testing_support {

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  // Copied before the change, because setenv may invalidate the pointer from getenv.
  if (const char* old = ::getenv(name)) old_ = old;
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

}  // namespace testing_support
