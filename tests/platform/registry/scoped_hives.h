#pragma once
// Test helper: points both hives into a fresh temporary folder while alive, so no test ever
// sees the user's or the machine's real registry.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Sets an environment variable for the lifetime of the object and restores the old state.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class ScopedHives {
 public:
  ScopedHives() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lms-registry-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    // Traversable by other users, for the tests that drop root rights.
    std::filesystem::permissions(root_, std::filesystem::perms(0755));
    user_.emplace("LMS_HKCU_DIR", (root_ / "user").string());
    machine_.emplace("LMS_HKLM_DIR", (root_ / "machine").string());
  }
  ~ScopedHives() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScopedHives(const ScopedHives&) = delete;
  ScopedHives& operator=(const ScopedHives&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path userHive() const { return root_ / "user" / "user.reg"; }
  std::filesystem::path machineHive() const { return root_ / "machine" / "machine.reg"; }

 private:
  std::filesystem::path root_;
  std::optional<ScopedEnv> user_;
  std::optional<ScopedEnv> machine_;
};

}  // namespace testing_support
