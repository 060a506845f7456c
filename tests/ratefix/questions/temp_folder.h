#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/files.h"

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lmsqXXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Windows-1252 path of a file in the folder.
  std::string file(const std::string& name) const { return platform::systemPath(path_) + "/" + name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
