#pragma once
#include <string>
#include <string_view>

namespace ratefix {

// Lines of a question file: CR plus at most one LF ends a line, a lone LF is text. Byte 26
// or the end ends the readable data, after which every line reads empty.
class LineReader {
 public:
  explicit LineReader(std::string_view data);
  std::string next();

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

}  // namespace ratefix
