#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// Writes `bytes` to the file, making its folders first.
void putFile(const std::filesystem::path& p, std::string_view bytes);

// The whole file; empty when it cannot be read.
std::string fileBytes(const std::filesystem::path& p);

}  // namespace testing_support
