/*
 * Writes and reads whole files as raw bytes, in binary mode so that line ends stay as they are.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace testing_support {

// Creates missing parent folders first; an existing file is replaced.
inline void putFile(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string fileBytes(const std::filesystem::path& p) {
  // A file that can't be opened gives an empty string, not an error.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testing_support
