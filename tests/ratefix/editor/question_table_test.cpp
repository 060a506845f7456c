/*
 * Checks the bounds of the question table: entries count from 1 to 2000, and a melody's pair count
 * comes back within range.
 */
#include "ratefix/editor/question_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(QuestionTableTest, HoldsTwoThousandEntriesAndRefusesOthers) {
  ratefix::TQuestionTable table;
  table.Frage(2000).Frage = "letzte";
  // First cuts the number asked for to the range 0 to 2000 instead of throwing.
  EXPECT_EQ(table.First(5000).size(), 2000u);
  EXPECT_EQ(table.First(5000).back().Frage, "letzte");
  EXPECT_EQ(table.First(-1).size(), 0u);
  EXPECT_THROW(table.Frage(2001), std::out_of_range);
  EXPECT_THROW(table.Frage(0), std::out_of_range);
  EXPECT_THROW(table.SetMelodyBlock(2001, ratefix::TMelody{}), std::out_of_range);
  // Reading a block outside the table gives null, where writing one throws.
  EXPECT_EQ(table.MelodyBlock(2001), nullptr);
}

TEST(QuestionTableTest, MelodyBlockCopiesOnlyThePairsInUse) {
  ratefix::TQuestionTable table;
  ratefix::TMelody damaged;
  damaged.count = 500;  // more than a block holds
  table.SetMelodyBlock(7, damaged);
  EXPECT_EQ(table.MelodyBlock(7)->count, ratefix::MaxMelodyPairs);
  damaged.count = -3;
  table.SetMelodyBlock(7, damaged);
  EXPECT_EQ(table.MelodyBlock(7)->count, 0);
}

}  // namespace
