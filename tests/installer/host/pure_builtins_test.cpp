#include <gtest/gtest.h>

#include "installer/host/pure_builtins.h"

namespace {

using installer::replaceText;

TEST(PureBuiltins, Rgb) {
  EXPECT_EQ(installer::rgbColor(255, 0, 0), 255);
  EXPECT_EQ(installer::rgbColor(256, 0, 0), 0);
  EXPECT_EQ(installer::rgbColor(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(installer::rgbColor(-1, 0, 0), 255);
}

TEST(PureBuiltins, IntToStrAndChr) {
  EXPECT_EQ(installer::intToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(installer::chrText(65), "A");
  EXPECT_EQ(installer::chrText(321), "A");
  EXPECT_EQ(installer::chrText(0), std::string(1, '\0'));
}

TEST(PureBuiltins, Replace) {
  struct Case {
    const char* s1;
    const char* s2;
    const char* s3;
    const char* expected;
  };
  const Case cases[] = {
      {"aabb", "ab", "", ""},  // a replacement forms a new occurrence, which goes too
      {"hallo welt", "l", "L", "haLLo weLt"},
      {"abc", "", "x", "abc"},
      {"xyz", "q", "r", "xyz"},
      {"aaa", "a", "aa", "aaaaaa"},  // s3 holds s2: ends, inserted text is not searched
      {"ab", "b", "bb", "abb"},
      {"a.b.c", ".", "\\", "a\\b\\c"},
  };
  for (const auto& c : cases) EXPECT_EQ(replaceText(c.s1, c.s2, c.s3), c.expected) << c.s1 << "/" << c.s2;
  EXPECT_EQ(replaceText(std::string(200, 'a'), "a", "bb").size(), 255u);
  // the text is cut only at the end: an occurrence pushed past character 255 is still replaced
  std::string longText = "ab" + std::string(251, 'c') + "ab";
  EXPECT_EQ(replaceText(longText, "ab", "XYZ"), "XYZ" + std::string(251, 'c') + "X");
}

TEST(PureBuiltins, Md5IsUpperHex) {
  EXPECT_EQ(installer::md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(installer::md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(PureBuiltins, RandomIsTheSameSequenceEveryRun) {
  installer::ScriptRandom a, b;
  // seed 1 after the first step: the high half of 1 * 10 is 0
  EXPECT_EQ(a.next(10), 0);
  EXPECT_EQ(b.next(10), 0);
  // seed 134775814: (134775814 * 10) >> 32 = 0; the third draw: see the formula
  uint32_t seed = 1u * 134775813u + 1u;
  EXPECT_EQ(a.next(1000), int32_t((uint64_t(seed) * 1000u) >> 32));
  seed = seed * 134775813u + 1u;
  EXPECT_EQ(a.next(1000000), int32_t((uint64_t(seed) * 1000000u) >> 32));
  for (int i = 0; i < 1000; ++i) {
    int32_t r = a.next(7);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 7);
  }
}

}  // namespace
