/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, and a comparison that
 * ignores case for ASCII letters alone.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Win1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  // The counter is an int because a char cannot reach 256. The range includes bytes to which
  // Windows-1252 assigns no character.
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(utf8ToWin1252(win1252ToUtf8(all)), all);
}

TEST(Win1252, ConvertsTheCharactersOfTheUpperHalf) {
  struct Case { std::string cp1252, utf8; };
  // The last literal is split before its e, which would otherwise be read as another hex digit of
  // \xDF.
  for (const Case& c : {Case{"\xFC", "ü"}, Case{"\x80", "€"}, Case{"\x84", "„"}, Case{"\xDF", "ß"},
                        Case{"Gr\xFC\xDF" "e", "Grüße"}}) {
    EXPECT_EQ(win1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(utf8ToWin1252(c.utf8), c.cp1252);
  }
}

TEST(Win1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(utf8ToWin1252("a\u4E2Db"), "a?b");
  EXPECT_FALSE(fitsWin1252("\u4E2D"));
  EXPECT_TRUE(fitsWin1252("Äpfel €"));
  EXPECT_EQ(utf8ToWin1252("\xC3"), "\xC3");  // a broken sequence is taken byte by byte
}

TEST(Win1252, CaseFoldingIsAsciiOnly) {
  EXPECT_TRUE(equalsIgnoreCase("Software\\Lumo", "SOFTWARE\\lumo"));
  // These are ä and Ä in Windows-1252.
  EXPECT_FALSE(equalsIgnoreCase("\xE4", "\xC4"));
  EXPECT_FALSE(equalsIgnoreCase("ab", "abc"));
}
