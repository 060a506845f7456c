/*
 * Checks how the list of five question files is kept in the settings: a path and a use flag per
 * row, plus one value that tells whether a list was ever saved. Loading falls back to a default
 * list unless that value is exactly "Ja", and saving writes all rows, empty ones included.
 */
#include "ratefix/game/file_list_store.h"

#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "ratefix/game/settings_store.h"
#include "tests/support/scoped_home.h"

namespace ratefix {
namespace {

class FileListTest : public ::testing::Test {
 protected:
  // Gives each test its own settings, so values written by one cannot reach the next.
  testing_support::ScopedHives hives;
};

TEST_F(FileListTest, WithoutSavedListTheDefaultIsUsedAndNotStored) {
  FileList list = LoadFileList();
  EXPECT_EQ(list[0], (FileListEntry{true, platform::programFolder() + "Quizfragen.lmq"}));
  for (int n = 1; n < 5; ++n) EXPECT_EQ(list[n], FileListEntry{}) << n;
  // Loading must not write: a missing value reads as an empty string, and both are still missing
  // afterwards.
  EXPECT_EQ(ReadSetting("eingestellt"), "");
  EXPECT_EQ(ReadSetting("Datei1"), "");
}

TEST_F(FileListTest, SaveWritesAllValuesAndLoadReadsThemBack) {
  // Covers both flags with and without a path, and a byte above 127. A hex escape swallows every
  // hex digit after it, so the letter following \xF6 must not be one.
  FileList list = {{{false, "/a/Eins.lmq"}, {true, "/b/Zw\xF6lf.lmq"}, {false, ""}, {true, ""},
                    {false, "x"}}};
  SaveFileList(list);
  EXPECT_EQ(ReadSetting("eingestellt"), "Ja");
  const char* expected[5][2] = {{"/a/Eins.lmq", "Nein"}, {"/b/Zw\xF6lf.lmq", "Ja"}, {"", "Nein"},
                                {"", "Ja"}, {"x", "Nein"}};
  for (int n = 1; n <= 5; ++n) {
    std::string d(1, char('0' + n));
    EXPECT_EQ(ReadSetting("Datei" + d), expected[n - 1][0]);
    EXPECT_EQ(ReadSetting("verwenden" + d), expected[n - 1][1]);
  }
  EXPECT_EQ(LoadFileList(), list);
}

// The comparison is case-sensitive. A flag of "ja" or "JA" switches the row off but keeps its
// path, and a missing path loads as empty.
TEST_F(FileListTest, OnlyAnExactJaCounts) {
  WriteSetting("eingestellt", "Ja");
  WriteSetting("Datei1", "/q1.lmq");
  WriteSetting("verwenden1", "ja");
  WriteSetting("Datei2", "/q2.lmq");
  WriteSetting("verwenden2", "Ja");
  WriteSetting("verwenden3", "JA");  // Datei3 missing
  FileList list = LoadFileList();
  EXPECT_EQ(list[0], (FileListEntry{false, "/q1.lmq"}));
  EXPECT_EQ(list[1], (FileListEntry{true, "/q2.lmq"}));
  EXPECT_EQ(list[2], (FileListEntry{false, ""}));
  EXPECT_EQ(list[3], FileListEntry{});

  WriteSetting("eingestellt", "ja");
  // Now the saved rows are ignored altogether, although Datei1 and Datei2 are still stored.
  EXPECT_EQ(LoadFileList(), DefaultFileList());
}

}  // namespace
}  // namespace ratefix
