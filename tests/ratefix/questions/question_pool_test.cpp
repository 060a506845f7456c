/*
 * Checks the random generator of the game and the pool that deals questions in shuffled order. The
 * tests write real question files, let ReloadPool read the enabled ones, and look at the order
 * through record() and NextQuestion(). Shuffling reseeds the shared generator from the time of
 * day, so a test that needs a known order first sets its own time source. That source is global
 * and has to be reset afterwards.
 */
#include "ratefix/questions/question_pool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/message_recorder.h"
#include "ratefix/questions/coding.h"
#include "ratefix/questions/game_random.h"
#include "tests/support/temp_folder.h"

namespace ratefix {
namespace {

TEST(GameRandom, FollowsTheLinearCongruentialFormula) {
  GameRandom r;
  r.seed = 12345;
  EXPECT_EQ(r.Random(6), 2u);
  EXPECT_EQ(r.Random(1000000), 289354u);
  // The range scales the new seed: 342459380 * 2147483647 / 2^32 is about 171229689.9, which is
  // cut to 171229689. Each draw goes on from the seed the one before left.
  EXPECT_EQ(r.Random(0x7fffffff), 171229689u);
  EXPECT_EQ(r.seed, 342459380u);
}

TEST(GameRandom, RandomizeReadsTheTimeOfDay) {
  platform::setTimeOfDaySource([] { return 4711u; });
  GameRandom r;
  r.Randomize();
  EXPECT_EQ(r.seed, 4711u);
  // An empty source brings back the real clock, whose value must be below the 86400000
  // milliseconds of a day.
  platform::setTimeOfDaySource({});
  r.Randomize();
  EXPECT_LT(r.seed, 24u * 3600u * 1000u);
}

std::vector<TQuizFrage> numbered(const std::string& prefix, int n) {
  std::vector<TQuizFrage> q;
  for (int i = 1; i <= n; ++i) q.push_back({prefix + std::to_string(i), "R", "F1", "F2"});
  return q;
}

std::vector<std::string> questionsOf(const QuestionPool& pool) {
  std::vector<std::string> out;
  // record() counts from 1, so the last valid index is count() itself.
  for (int k = 1; k <= pool.count(); ++k) out.push_back(pool.record(k).Frage);
  return out;
}

class QuestionPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { InitCoding(kProgramKey); }
  // Without this reset a fixed time set in one test would also seed the shuffles of later ones.
  void TearDown() override { platform::setTimeOfDaySource({}); }

  std::string makeFile(const std::string& name, const std::vector<TQuizFrage>& q) {
    std::string path = folder.file(name);
    SaveQuestionFile(path, q, "", false);
    return path;
  }

  testing_support::TempFolder folder;
  platform::MessageRecorder boxes;
  QuestionPool pool;
};

TEST_F(QuestionPoolTest, ReloadTakesEnabledFilesInListOrder) {
  std::string a = makeFile("a.lmq", numbered("a", 3));
  std::string b = makeFile("b.lmq", numbered("b", 2));
  // An entry counts on its own: file b is off in the second place but on in the fifth, and file a
  // is read twice, giving 3 + 3 + 2 = 8 questions.
  FileList list = {{{true, a}, {false, b}, {true, ""}, {true, a}, {true, b}}};
  pool.ReloadPool(list);
  EXPECT_EQ(pool.count(), 8);  // a twice, b once, the empty entry skipped
  EXPECT_EQ(pool.counter(), 0);
  auto got = questionsOf(pool);
  // The reload has already shuffled the questions, so only the sorted contents can be compared.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "a1", "a2", "a2", "a3", "a3", "b1", "b2"}));
  ASSERT_EQ(boxes.shown.size(), 1u);  // the empty path is a missing file
  EXPECT_NE(boxes.shown[0].text.find("Quizdatei \"\" kann"), std::string::npos);
}

TEST_F(QuestionPoolTest, ReloadStopsAtCapacity) {
  // Three enabled entries offer 18000 questions. The test shows the limit only while kPoolCapacity
  // is below that.
  std::string big = makeFile("gross.lmq", numbered("q", 6000));
  FileList list = {{{true, big}, {true, big}, {true, big}, {false, ""}, {false, ""}}};
  pool.ReloadPool(list);
  EXPECT_EQ(pool.count(), int(kPoolCapacity));
}

TEST_F(QuestionPoolTest, ShuffleIsAPermutationDrivenByTheTimeOfDay) {
  std::string a = makeFile("a.lmq", numbered("a", 50));
  FileList list = {{{true, a}}};
  platform::setTimeOfDaySource([] { return 1000u; });
  pool.ReloadPool(list);
  auto first = questionsOf(pool);
  std::vector<std::string> fileOrder;
  for (auto& q : numbered("a", 50)) fileOrder.push_back(q.Frage);
  EXPECT_NE(first, fileOrder);
  // Reads the file again and reseeds with the same 1000, so the result must not depend on the
  // order before.
  pool.ReloadPool(list);
  EXPECT_EQ(questionsOf(pool), first) << "the same seed must give the same order";
  platform::setTimeOfDaySource([] { return 2000u; });
  // Shuffles what is already in the pool, without reading the files again.
  pool.ShufflePool();
  auto other = questionsOf(pool);
  EXPECT_NE(other, first);
  std::sort(other.begin(), other.end());
  std::sort(fileOrder.begin(), fileOrder.end());
  EXPECT_EQ(other, fileOrder);
}

TEST_F(QuestionPoolTest, ShuffleSortsByKeysDrawnFromTheReseededGenerator) {
  const int n = 200;
  std::string a = makeFile("a.lmq", numbered("a", n));
  for (uint32_t seed : {0u, 1u, 4711u, 86399999u}) {
    platform::setTimeOfDaySource([seed] { return seed; });
    pool.ReloadPool({{{true, a}}});
    // Record i of the file draws the i-th key; the pool deals them by ascending key.
    GameRandom probe;
    probe.seed = seed;
    std::vector<std::pair<uint32_t, int>> keyed;
    // Repeats the draws the pool must have made. With keys 500, 20 and 300 for a1, a2 and a3, the
    // sorted pairs give the order a2, a3, a1.
    for (int i = 1; i <= n; ++i) keyed.push_back({probe.Random(1000000), i});
    std::sort(keyed.begin(), keyed.end());
    // The pairs here would settle equal keys by index, but the pool promises no order for them.
    // The chosen seeds must therefore give 200 different keys.
    for (size_t i = 1; i < keyed.size(); ++i)
      ASSERT_NE(keyed[i].first, keyed[i - 1].first) << "equal keys have no defined order";
    ASSERT_EQ(pool.count(), n);
    for (int k = 1; k <= n; ++k)
      ASSERT_EQ(pool.record(k).Frage, "a" + std::to_string(keyed[size_t(k) - 1].second))
          << "seed " << seed << " position " << k;
    // An additional draw would leave another seed behind and change all random numbers that
    // follow.
    EXPECT_EQ(gameRandom().seed, probe.seed) << "one draw per question, no more";

    // A reshuffle draws the keys for the places of the order being dealt, not for the file's.
    const auto before = questionsOf(pool);
    platform::setTimeOfDaySource([seed] { return seed + 1; });
    pool.ShufflePool();
    probe.seed = seed + 1;
    keyed.clear();
    // Counts from 0 here because the number is an index into "before", not part of a question's
    // name.
    for (int i = 0; i < n; ++i) keyed.push_back({probe.Random(1000000), i});
    std::sort(keyed.begin(), keyed.end());
    for (int k = 1; k <= n; ++k)
      ASSERT_EQ(pool.record(k).Frage, before[size_t(keyed[size_t(k) - 1].second)])
          << "reshuffle, seed " << seed + 1 << " position " << k;
  }
}

TEST_F(QuestionPoolTest, DealsEachOnceThenReshuffles) {
  std::string a = makeFile("a.lmq", numbered("a", 3));
  pool.ReloadPool({{{true, a}}});
  std::vector<std::string> dealt;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(pool.NextQuestion(), i);
    dealt.push_back(pool.record(i).Frage);
  }
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_TRUE(boxes.shown.empty());
  // All three questions are dealt, so the fourth call shows the message, reshuffles and starts
  // again at 1. The count stays 3 because nothing is loaded anew.
  EXPECT_EQ(pool.NextQuestion(), 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Fragen aus...");
  EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Warning);
  EXPECT_EQ(boxes.shown[0].text,
            "Die Fragen sind \"alle\".\rDie Fragendatei wird nun deshalb erneut gemischt...");
  EXPECT_EQ(pool.count(), 3);
}

TEST_F(QuestionPoolTest, PoolOfOneReshufflesEveryDeal) {
  std::string a = makeFile("a.lmq", numbered("a", 1));
  pool.ReloadPool({{{true, a}}});
  for (int turn = 0; turn < 4; ++turn) EXPECT_EQ(pool.NextQuestion(), 1);
  // The first deal needs no reshuffle; each of the other three finds the pool used up.
  EXPECT_EQ(boxes.shown.size(), 3u);
}

}  // namespace
}  // namespace ratefix
