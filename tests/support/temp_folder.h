#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/scoped_env.h"

namespace testing_support {

// A fresh folder (mode 0700) for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder();
  // The same, named in the environment variable `variable` while alive. Where the variable is set
  // already, the folder it names: the child of a death test, which runs the test's body again,
  // finds its parent's folder there and leaves it to the parent.
  explicit TempFolder(const char* variable);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Windows-1252 path of a file in the folder, as the system's own paths are written.
  std::string file(const std::string& name) const;

 private:
  std::filesystem::path path_;
  bool owned_ = true;
  std::unique_ptr<ScopedEnv> named_;
};

}  // namespace testing_support
