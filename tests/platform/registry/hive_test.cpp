// Hives written by hand or by other tools, and lines this store does not understand.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_home.h"

namespace reg = platform::registry;
using reg::Root;
using testing_support::fileBytes;
using testing_support::putFile;

namespace {

// Each test writes raw text to the user hive file and reads it back through the registry calls.
// ScopedHives supplies the file locations for the length of one test.
class HiveFile : public ::testing::Test {
 protected:
  testing_support::ScopedHives hives;
  // An absent value comes back as nullopt, but a value of a non-string type throws.
  std::optional<std::string> str(const char* key, const char* name) {
    return reg::readString(Root::CurrentUser, key, name);
  }
};

// Covers spellings the store does not write itself: blanks around the equals sign, upper-case
// DWORD, short numbers, LF line ends and a key that appears twice.
TEST_F(HiveFile, ReadsAHandWrittenHive) {
  putFile(hives.userHive(),
          "REGEDIT4\r\n"
          "\r\n"
          "; a comment\r\n"
          "[HKEY_CURRENT_USER\\Software\\Lumo-Software\\Ratefix\\Daten]\r\n"
          "\"sounds\"=\"Nein\"\r\n"
          "\"Datei1\"=\"/home/a/Fragen \\\"neu\\\".lmq\"\r\n"
          "@=\"default\"\r\n"
          "\"Zahl\"=DWORD:0000002A\r\n"
          "\"kurz\"=dword:7\r\n"
          "\"spaced\" = \"yes\"\n"  // LF alone ends a line too
          "\"windows\"=\"C:\\Programme\\Lumo\"\r\n"
          "\"lang\"=hex(1):48,61,\\\r\n"
          "  6c,6c,6f,00\r\n"
          "\"gr\xF6\xDF" "e\"=\"\xE4\xF6\xFC\"\r\n"
          "\r\n"
          "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
          "\"x\"=\"1\"\r\n"
          "[HKEY_CURRENT_USER\\software\\lumo-software\\ratefix\\daten]\r\n"
          "\"later\"=\"merged\"\r\n"
          "\"SOUNDS\"=\"Ja\"");  // no line end at the very end
  const char* key = "Software\\Lumo-Software\\Ratefix\\Daten";
  EXPECT_EQ(str(key, "sounds"), "Ja");  // a later line for the same name wins
  // A backslash before a quote is an escape and is dropped on reading.
  EXPECT_EQ(str(key, "Datei1"), "/home/a/Fragen \"neu\".lmq");
  // The "@" line is the default value, which is read under the empty name.
  EXPECT_EQ(str(key, ""), "default");
  // The digits are hexadecimal: 2A is 2 * 16 + 10 = 42. Fewer than eight digits are accepted too.
  EXPECT_EQ(reg::readDword(Root::CurrentUser, key, "Zahl"), 42u);
  EXPECT_EQ(reg::readDword(Root::CurrentUser, key, "kurz"), 7u);
  EXPECT_EQ(str(key, "spaced"), "yes");
  // The file holds single backslashes here; one before an ordinary letter stands for itself.
  EXPECT_EQ(str(key, "windows"), "C:\\Programme\\Lumo");
  // The bytes 48 61 6c 6c 6f spell the text across the continued line, and the closing 00 is not
  // part of it.
  EXPECT_EQ(str(key, "lang"), "Hallo");
  EXPECT_EQ(str(key, "gr\xF6\xDF" "e"), "\xE4\xF6\xFC");
  // The second section differs in case only, so its values join the first.
  EXPECT_EQ(str(key, "later"), "merged");
  EXPECT_EQ(str("Software\\Other", "x"), "1");
}

TEST_F(HiveFile, DamagedLinesCostNoOtherValueAndSurviveAWrite) {
  const std::string damaged[] = {
      "\"open\"=\"no closing quote",
      "\"bad\"=dword:xyz",
      "\"long\"=dword:123456789",
      "\"odd\"=hex:1,zz",
      "\"gone\"=-",
      "just some text",
      "[HKEY_CURRENT_USER\\unclosed",
  };
  auto after = [](size_t i) { return "after" + std::to_string(i); };
  std::string text = "REGEDIT4\r\n\r\nstray line before any key\r\n[HKEY_CURRENT_USER\\K]\r\n";
  // A good value follows each damaged line, so a parser that skips too much loses a named one. The
  // last damaged line is an unclosed key header, and after6 must still land in K.
  for (size_t i = 0; i < std::size(damaged); ++i)
    text += damaged[i] + "\r\n\"" + after(i) + "\"=\"ok\"\r\n";
  putFile(hives.userHive(), text);

  auto expectAllGood = [&] {
    for (size_t i = 0; i < std::size(damaged); ++i)
      EXPECT_EQ(reg::readString(Root::CurrentUser, "K", after(i)), "ok") << damaged[i];
  };
  expectAllGood();
  // A damaged value reads as absent and does not throw.
  EXPECT_EQ(str("K", "open"), std::nullopt);
  EXPECT_EQ(str("K", "bad"), std::nullopt);

  reg::writeString(Root::CurrentUser, "K", "new", "1");
  const std::string rewritten = fileBytes(hives.userHive());
  // Looks for the text anywhere in the file, so a line that was kept behind a comment sign still
  // counts.
  for (const auto& line : damaged)
    EXPECT_NE(rewritten.find(line + "\r\n"), std::string::npos) << line;
  EXPECT_NE(rewritten.find("stray line before any key\r\n"), std::string::npos);
  EXPECT_EQ(str("K", "new"), "1");
  expectAllGood();
}

// Commenting out the broken line matters because a valid line for "sounds" is added: left as it
// was, the file would hold two lines for one name.
TEST_F(HiveFile, ABrokenLineIsKeptAsACommentAndNotBesideTheValueWrittenForIt) {
  putFile(hives.userHive(),
          "REGEDIT4\r\n"
          "stray\r\n"
          "[HKEY_CURRENT_USER\\K]\r\n"
          "\"sounds\"=dword:1x\r\n"
          "; a comment of the user\r\n"
          "\"h\"=hex:01,\\\r\n"
          "  zz\r\n");
  // Comments keep their place in the section and the new value follows them. Both halves of the
  // continued hex line get their own comment sign, and the stray line stays above the first key.
  const std::string expected =
      "REGEDIT4\r\n\r\n"
      "; stray\r\n\r\n"
      "[HKEY_CURRENT_USER\\K]\r\n"
      "; \"sounds\"=dword:1x\r\n"
      "; a comment of the user\r\n"
      "; \"h\"=hex:01,\\\r\n"
      ";   zz\r\n"
      "\"sounds\"=\"Ja\"\r\n\r\n";
  reg::writeString(Root::CurrentUser, "K", "sounds", "Ja");
  EXPECT_EQ(fileBytes(hives.userHive()), expected);
  // Written again, nothing grows: the comments stay single and the value stays one line.
  reg::writeString(Root::CurrentUser, "K", "sounds", "Nein");
  // Back to the first text, so the whole file can be compared with the same expectation.
  reg::writeString(Root::CurrentUser, "K", "sounds", "Ja");
  EXPECT_EQ(fileBytes(hives.userHive()), expected);
  EXPECT_EQ(str("K", "sounds"), "Ja");
  EXPECT_EQ(reg::readValue(Root::CurrentUser, "K", "h"), std::nullopt);
}

// A trailing backslash continues hex data only, and only if the next line is more of that data.
// The string "a" therefore ends at its line, and "h" does not take in the line of "c".
TEST_F(HiveFile, AValueLineEndingInABackslashDoesNotSwallowTheNextLine) {
  putFile(hives.userHive(),
          "REGEDIT4\r\n[HKEY_CURRENT_USER\\K]\r\n"
          "\"a\"=\"broken\\\r\n"
          "\"b\"=\"fine\"\r\n"
          "\"h\"=hex:01,\\\r\n"
          "\"c\"=\"also fine\"\r\n"
          "\"cut\"=hex:01,\\\r\n"
          "\r\n"  // the blank line ends the data; the next line is not part of it
          "02\r\n");
  auto check = [&] {
    EXPECT_EQ(str("K", "b"), "fine");
    EXPECT_EQ(str("K", "c"), "also fine");
    // The data breaks off at the blank line, so the value is damaged, not a one-byte value.
    EXPECT_EQ(reg::readValue(Root::CurrentUser, "K", "cut"), std::nullopt);
  };
  check();
  reg::writeString(Root::CurrentUser, "K", "new", "1");  // the rewrite must not change that
  check();
}

TEST_F(HiveFile, AFileWithoutHeaderOrKeysIsAnEmptyHive) {
  for (const char* text : {"", "REGEDIT4", "garbage\r\n\"v\"=\"outside any key\"\r\n"}) {
    putFile(hives.userHive(), text);
    // A value line above the first key does not become a value of the root key.
    EXPECT_EQ(str("", "v"), std::nullopt) << text;
    EXPECT_FALSE(reg::keyExists(Root::CurrentUser, "K")) << text;
  }
}

TEST_F(HiveFile, AnUnreadableHiveReadsEmptyAndIsNeverOverwritten) {
  // A folder where the file should be: no permission trick, so this holds for root too.
  std::filesystem::create_directories(hives.userHive());
  // Reading gives no error for a hive that cannot be read; it looks like an empty one.
  EXPECT_EQ(str("K", "v"), std::nullopt);
  EXPECT_FALSE(reg::keyExists(Root::CurrentUser, "K"));
  // The write has to fail, because saving from that empty view would replace contents that were
  // never loaded.
  EXPECT_THROW(reg::writeString(Root::CurrentUser, "K", "v", "x"), platform::AppError);
  EXPECT_TRUE(std::filesystem::is_directory(hives.userHive()));
}

}  // namespace
