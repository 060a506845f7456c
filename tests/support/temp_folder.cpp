/*
 * Makes folders with mkdtemp and deletes them on destruction, unless the path came from an
 * environment variable.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>

#include "platform/core/files.h"

namespace testing_support {

namespace {

std::filesystem::path freshFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lms-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so tmpl then holds the real path.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder in " + tmpl);
  return tmpl;
}

}  // namespace

TempFolder::TempFolder() : path_(freshFolder()) {}

TempFolder::TempFolder(const char* variable) {
  if (const char* inherited = ::getenv(variable)) {
    path_ = inherited;
    owned_ = false;
    return;
  }
  path_ = freshFolder();
  named_ = std::make_unique<ScopedEnv>(variable, path_.string());
}

TempFolder::~TempFolder() {
  if (!owned_) return;
  // With an error_code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::file(const std::string& name) const { return platform::systemPath(path_) + "/" + name; }

}  // namespace testing_support
