#pragma once
// Private places for everything a test program might otherwise read or write of the user's or
// the machine's own: the registry hives, the home folder and the XDG folders.
#include <filesystem>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

// Both registry hives in a fresh temporary folder while alive: `user/` and `machine/` in it.
class ScopedHives {
 public:
  ScopedHives();
  ScopedHives(const ScopedHives&) = delete;
  ScopedHives& operator=(const ScopedHives&) = delete;

  const std::filesystem::path& root() const { return folder_.path(); }
  std::filesystem::path userHive() const { return root() / "user" / "user.reg"; }
  std::filesystem::path machineHive() const { return root() / "machine" / "machine.reg"; }

 private:
  TempFolder folder_;
  ScopedEnv user_, machine_;
};

// The home folder, the XDG configuration, data and cache folders and both registry hives in
// one fresh temporary folder while alive; each is made, empty.
class ScopedHome {
 public:
  ScopedHome();
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

  const std::filesystem::path& root() const { return hives_.root(); }
  std::filesystem::path home() const { return root() / "home"; }      // HOME
  std::filesystem::path config() const { return root() / "config"; }  // XDG_CONFIG_HOME
  std::filesystem::path data() const { return root() / "share"; }     // XDG_DATA_HOME
  std::filesystem::path cache() const { return root() / "cache"; }    // XDG_CACHE_HOME
  std::filesystem::path userHive() const { return hives_.userHive(); }
  std::filesystem::path machineHive() const { return hives_.machineHive(); }

 private:
  ScopedHives hives_;
  ScopedEnv home_, config_, data_, cache_;
};

}  // namespace testing_support
