/*
 * Checks that named settings survive a round trip through registry hives that live in ordinary
 * files for one test. Values go in through WriteSetting or straight through the registry layer,
 * and are then compared with what ReadSetting returns or with the exact bytes of the user hive's
 * file. Trouble shows in two ways: a value of the wrong type raises a message box and reads as
 * empty, while an unusable store reads as empty and throws on writing.
 */
#include "ratefix/game/settings_store.h"

#include <gtest/gtest.h>

#include "platform/core/error_report.h"
#include "platform/core/errors.h"
#include "platform/core/message_recorder.h"
#include "platform/registry/registry.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_home.h"

namespace reg = platform::registry;
using testing_support::fileBytes;

namespace {

constexpr const char* kKey = "Software\\Lumo-Software\\Ratefix\\Daten";

class SettingsStore : public ::testing::Test {
 protected:
  testing_support::ScopedHives hives;
};

TEST_F(SettingsStore, WithoutTheKeyEveryValueReadsEmpty) {
  for (const char* name : {"sounds", "richtigeant", "spieler1", "firstgame", "eingestellt",
                           "Datei5", "verwenden1"})
    EXPECT_EQ(ReadSetting(name), "") << name;
  EXPECT_TRUE(reg::keyExists(reg::Root::CurrentUser, kKey));  // opening the key created it
}

TEST_F(SettingsStore, WritesAreStringsUnderTheGamesKey) {
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the "e" would be one.
  WriteSetting("spieler1", "J\xFCrgen \"der Gro\xDF" "e\"");
  EXPECT_EQ(ReadSetting("spieler1"), "J\xFCrgen \"der Gro\xDF" "e\"");
  // In the file, quotes inside the text gain a backslash while the umlauts stay single bytes.
  EXPECT_EQ(fileBytes(hives.userHive()),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Lumo-Software\\Ratefix\\Daten]\r\n"
            "\"spieler1\"=\"J\xFCrgen \\\"der Gro\xDF" "e\\\"\"\r\n\r\n");
}

TEST_F(SettingsStore, StoredTextsComeBackExactly) {
  // The callers compare exactly: a lower-case "nein" or "ja" must not turn into "Nein"/"Ja".
  for (const char* text : {"nein", "ja", "Nein ", "NEIN", "No", ""}) {
    WriteSetting("sounds", text);
    EXPECT_EQ(ReadSetting("sounds"), text);
  }
}

TEST_F(SettingsStore, WritingTwiceKeepsTheSecondText) {
  WriteSetting("Datei1", "/a/erste.lmq");
  WriteSetting("Datei1", "/b/zweite.lmq");
  EXPECT_EQ(ReadSetting("Datei1"), "/b/zweite.lmq");
}

TEST_F(SettingsStore, SeesWhatAnotherProgramWroteUnderAnySpelling) {
  // The leading backslash and the changed case of key and value name must still lead to the same
  // entry.
  reg::writeString(reg::Root::CurrentUser, "\\SOFTWARE\\lumo-software\\RATEFIX\\daten", "Sounds",
                   "Nein");
  EXPECT_EQ(ReadSetting("sounds"), "Nein");
}

TEST_F(SettingsStore, AValueOfAnotherTypeIsReportedAndReadsAsItsDefault) {
  platform::MessageRecorder boxes;
  platform::setErrorReportTitle("Ratefix");
  reg::writeDword(reg::Root::CurrentUser, kKey, "sounds", 1);
  EXPECT_EQ(ReadSetting("sounds"), "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Ung\xFCltiger Datentyp f\xFCr 'sounds'");
  EXPECT_EQ(boxes.shown[0].caption, "Ratefix");
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Error);
  platform::setErrorReportTitle("");

  // The next write of that name puts a string in its place.
  WriteSetting("sounds", "Nein");
  EXPECT_EQ(ReadSetting("sounds"), "Nein");
  // Still one box: neither the overwriting nor the second read reports anything.
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(fileBytes(hives.userHive()),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Lumo-Software\\Ratefix\\Daten]\r\n"
            "\"sounds\"=\"Nein\"\r\n\r\n");
}

TEST_F(SettingsStore, AStoreThatCannotBeUsedReadsEmptyAndRefusesWrites) {
  std::filesystem::create_directories(hives.userHive());  // a folder in the file's place
  EXPECT_EQ(ReadSetting("sounds"), "");
  EXPECT_THROW(WriteSetting("sounds", "Ja"), platform::AppError);
}

}  // namespace
