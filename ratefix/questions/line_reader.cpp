/*
 * Splits a buffer into lines by moving a position through a view, so the buffer must outlive the
 * reader.
 */
#include "ratefix/questions/line_reader.h"

namespace ratefix {

// Without a byte 26, find gives npos and substr keeps everything.
LineReader::LineReader(std::string_view data) : data_(data.substr(0, data.find('\x1A'))) {}

std::string LineReader::next() {
  if (pos_ >= data_.size()) return {};
  size_t cr = data_.find('\r', pos_);
  if (cr == std::string_view::npos) {
    std::string line(data_.substr(pos_));
    pos_ = data_.size();
    return line;
  }
  std::string line(data_.substr(pos_, cr - pos_));
  pos_ = cr + 1;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  return line;
}

}  // namespace ratefix
