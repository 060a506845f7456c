/*
 * Reads and writes whole files in binary mode, so line ends and zero bytes pass through unchanged.
 */
#include "tests/support/file_bytes.h"

#include <fstream>
#include <sstream>

namespace testing_support {

void putFile(const std::filesystem::path& p, std::string_view bytes) {
  // A bare file name has no parent to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testing_support
