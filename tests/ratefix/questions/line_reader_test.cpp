/*
 * Checks how LineReader cuts raw file data into lines, by reading a fixed number of lines from
 * each sample.
 */
#include "ratefix/questions/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace ratefix {
namespace {

std::vector<std::string> readLines(const std::string& data, int n) {
  LineReader in(data);
  std::vector<std::string> lines;
  // Reads on past the end on purpose: next() then gives empty strings, which look the same as
  // empty lines.
  for (int i = 0; i < n; ++i) lines.push_back(in.next());
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEndRules) {
  struct Case {
    const char* name;
    std::string data;
    Lines expected;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b", "", ""}},
      {"lone LF stays in the text", "a\nb\r\nc\r\n", {"a\nb", "c", "", ""}},
      {"CR without LF ends a line", "a\rb\r\n", {"a", "b", "", ""}},
      {"CR then two LF: the second LF is text", "a\r\n\nb\r\n", {"a", "\nb", "", ""}},
      {"last line without CR LF", "a\r\nb", {"a", "b", "", ""}},
      {"Ctrl-Z ends the data mid-line", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b", "", ""}},
      {"empty file", "", {"", "", "", ""}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x", ""}},
  };
  // Four reads exceed the lines in each sample, so text wrongly read after Ctrl-Z, such as the "d"
  // line, would show up.
  for (const Case& c : cases) EXPECT_EQ(readLines(c.data, 4), c.expected) << c.name;
}

}  // namespace
}  // namespace ratefix
