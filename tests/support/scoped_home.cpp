#include "tests/support/scoped_home.h"

namespace testing_support {

namespace {

// Made before the variable points at it: some readers take a missing folder for an error.
std::string made(const std::filesystem::path& p) {
  std::filesystem::create_directories(p);
  return p.string();
}

}  // namespace

ScopedHives::ScopedHives()
    : user_("LMS_HKCU_DIR", (folder_.path() / "user").string()),
      machine_("LMS_HKLM_DIR", (folder_.path() / "machine").string()) {
  // Traversable by other users, for the tests that drop root rights.
  std::filesystem::permissions(folder_.path(), std::filesystem::perms(0755));
}

ScopedHome::ScopedHome()
    : home_("HOME", made(hives_.root() / "home")),
      config_("XDG_CONFIG_HOME", made(hives_.root() / "config")),
      data_("XDG_DATA_HOME", made(hives_.root() / "share")),
      cache_("XDG_CACHE_HOME", made(hives_.root() / "cache")) {}

}  // namespace testing_support
