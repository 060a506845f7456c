/*
 * Makes a uniquely named folder in the system's temporary directory and removes it with the
 * object.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>

#include "platform/core/files.h"

namespace testing_support {

TempFolder::TempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lms-test-XXXXXX").string();
  // mkdtemp fills in the X's in place.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder in " + tmpl);
  path_ = tmpl;
}

TempFolder::~TempFolder() {
  // With an error code, remove_all reports failure without throwing.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::file(const std::string& name) const { return platform::systemPath(path_) + "/" + name; }

}  // namespace testing_support
