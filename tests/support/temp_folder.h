#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder (mode 0700) for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Windows-1252 path of a file in the folder, as the system's own paths are written.
  std::string file(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
