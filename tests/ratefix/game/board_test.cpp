/*
 * Checks the board widget pixel by pixel: the spiral of field points, the token pictures, the
 * drawn background, and tokens that move over it without damaging it. Most cases compare the live
 * picture with an expected one that the fixture composes from a copy of the empty board plus
 * tokens at known corners. A token has to be prepared first, then put in the start area by a move
 * from 0 to 0, and only then moved to fields. Field points are disc centres, while token positions
 * are top-left corners, 8 pixels less in x and y.
 */
#include "ratefix/game/board.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/qt/canvas.h"
#include "tests/support/pictures.h"
#include "tests/support/test_app.h"

namespace ratefix {
namespace {

// Each test gets its own board with every token prepared but none placed.
class BoardTest : public ::testing::Test, private testing_support::WithTestApp {
 protected:

  void SetUp() override {
    for (int slot = 1; slot <= kTokenSlots; ++slot) board.PrepareToken(slot, TokenPicture(slot));
    board.BuildBoard();
    // A deep copy, taken before any token is drawn. Later moves paint into the board's picture, so
    // this has to keep its own pixels to serve as the reference.
    bare = board.Picture().copy();
  }

  // The bare board with the given tokens drawn over it at (x, y).
  QImage composed(const std::vector<std::tuple<int, int, int>>& tokens) const {
    // Draws on a copy so that bare stays empty for further comparisons. Tokens are drawn in list
    // order, which would matter only if they overlapped.
    QImage img = bare.copy();
    platform::Canvas c(img);
    for (auto [slot, x, y] : tokens) c.drawTransparent(x, y, TokenPicture(slot));
    return img;
  }

  // Cuts out the square one token covers, so that a test can judge that spot while other tokens
  // stand elsewhere.
  static QImage region(const QImage& img, QPoint topLeft) {
    return img.copy(topLeft.x(), topLeft.y(), kTokenSize, kTokenSize);
  }

  TBoard board;
  QImage bare;
};

// The table is indexed by field number from 1; entry 36 is the goal, which the other points wind
// around.
TEST(FieldTable, KnownPointsOfTheStandardBoard) {
  const FieldTable f = ComputeFieldTable(kBoardWidth, kBoardHeight);
  EXPECT_EQ(f[1], QPoint(49, 188));
  EXPECT_EQ(f[2], QPoint(52, 144));
  EXPECT_EQ(f[35], QPoint(216, 241));
  EXPECT_EQ(f[36], QPoint(192, 168));
}

TEST(FieldTable, RadiusShrinksFromOuterToInnerEnd) {
  const FieldTable f = ComputeFieldTable(kBoardWidth, kBoardHeight);
  auto dist = [&](int n) { return std::hypot(f[n].x() - f[36].x(), f[n].y() - f[36].y()); };
  // Points are whole pixels, so the next field can measure slightly farther from the centre
  // although the spiral narrows. The 1.5 pixels of slack absorb that.
  for (int n = 1; n < kFieldCount; ++n) EXPECT_GT(dist(n) + 1.5, dist(n + 1)) << n;
  // Field 1 is 143 left of and 20 below the goal, about 144.4 away. Field 35 is 24 right and 73
  // below, about 76.8 away.
  EXPECT_NEAR(dist(1), 145, 1.5);
  EXPECT_NEAR(dist(35), 77, 1.5);
}

// Samples the outline at a few telling pixels: the black top of the head spans x 6 to 9, with
// white on both sides, and the bottom row is all white.
TEST(TokenPicture, PawnShapeInTheSlotColour) {
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 255)};
  for (int slot = 1; slot <= 4; ++slot) {
    SCOPED_TRACE(slot);
    const QImage p = TokenPicture(slot);
    ASSERT_EQ(p.size(), QSize(16, 16));
    EXPECT_EQ(p.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(p.pixel(6, 0), qRgb(0, 0, 0));
    EXPECT_EQ(p.pixel(9, 0), qRgb(0, 0, 0));
    EXPECT_EQ(p.pixel(10, 0), qRgb(255, 255, 255));
    // One pixel in the head and one in the foot show that the fill reaches both ends of the pawn.
    // Slots count from 1, the colour array from 0.
    EXPECT_EQ(p.pixel(5, 3), colours[slot - 1]);
    EXPECT_EQ(p.pixel(12, 13), colours[slot - 1]);
    EXPECT_EQ(p.pixel(13, 13), qRgb(0, 0, 0));
    for (int x = 0; x < 16; ++x) EXPECT_EQ(p.pixel(x, 15), qRgb(255, 255, 255));
  }
}

TEST_F(BoardTest, FieldsAreYellowDiscsWithABlackRim) {
  for (int n = 1; n <= kFieldCount; ++n) {
    SCOPED_TRACE(n);
    const QPoint c = board.Field(n);
    EXPECT_EQ(bare.pixel(c), qRgb(255, 255, 0));
    // 5 right and 5 down is about 7.1 pixels from the centre, still inside the yellow, while the
    // rim lies at 11 and 12.
    EXPECT_EQ(bare.pixel(c.x() + 5, c.y() + 5), qRgb(255, 255, 0));
    EXPECT_EQ(bare.pixel(c.x() + 11, c.y()), qRgb(0, 0, 0));  // the thicker lower-right rim
    EXPECT_EQ(bare.pixel(c.x() + 12, c.y()), qRgb(0, 0, 0));
  }
  // The goal has no disc.
  EXPECT_NE(bare.pixel(board.Field(kGoalField)), qRgb(255, 255, 0));
}

TEST_F(BoardTest, StripesRunFromMintAtTheTopToOchreAtTheBottom) {
  EXPECT_EQ(bare.pixel(0, 0), qRgb(128, 255, 200));
  // Every stripe colour shows, and each first appears below the one before.
  int lastRow = -1;
  for (int j = 0; j < 32; ++j) {
    // Each stripe shifts the colour a little, from (128, 255, 200) at j = 0 to (221, 193, 76) at j
    // = 31, so every stripe can be told from the others by its exact colour.
    const QRgb want = qRgb(128 + 3 * j, 255 - 2 * j, 200 - 4 * j);
    int firstRow = -1;
    // Takes the topmost row with the colour anywhere in it. Whole rows are scanned because lines
    // and discs may cover part of a stripe.
    for (int y = 0; y < bare.height() && firstRow < 0; ++y)
      for (int x = 0; x < bare.width(); ++x)
        if (bare.pixel(x, y) == want) {
          firstRow = y;
          break;
        }
    ASSERT_GE(firstRow, 0) << "stripe " << j;
    // The start is worked out from the full height for each stripe, so rounding never adds up from
    // one stripe to the next.
    EXPECT_EQ(firstRow, int(j * kBoardHeight / 32)) << "stripe " << j;
    EXPECT_GT(firstRow, lastRow);
    lastRow = firstRow;
  }
}

TEST_F(BoardTest, FansAreSilverLines) {
  // Two fans start on the left edge, at y = c and y = H - c for c = 8, 16, ..., 320.
  for (int c = 8; c <= 320; c += 8) {
    EXPECT_EQ(bare.pixel(0, c), qRgb(192, 192, 192)) << c;
    EXPECT_EQ(bare.pixel(0, kBoardHeight - c), qRgb(192, 192, 192)) << c;
  }
  // Row 4 lies above the first line start at 8, which shows that the edge is not simply silver all
  // the way down.
  EXPECT_NE(bare.pixel(0, 4), qRgb(192, 192, 192));
}

// With a colour depth of 8 the gradient gives way to two alternating colours: even stripes aqua,
// odd ones silver.
TEST(BoardFewColours, StripesAreAquaAndSilver) {
  // This case does not use the fixture, so it has to set up the application itself before a widget
  // is made.
  testing_support::testApp();
  // The override has to be in force while the board is built, and is set back to 0 right
  // afterwards because it would otherwise carry over into later tests.
  platform::setScreenColourDepthOverride(8);
  TBoard board;
  board.BuildBoard();
  platform::setScreenColourDepthOverride(0);
  const QImage& img = board.Picture();
  const std::set<QRgb> allowed = {qRgb(0, 255, 255), qRgb(192, 192, 192), qRgb(0, 0, 0),
                                  qRgb(255, 255, 0)};
  std::set<QRgb> seen;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, y));
  // Any colour outside the four allowed ones, such as a leftover gradient shade, fails here and is
  // printed in hex.
  for (QRgb c : seen) EXPECT_TRUE(allowed.count(c)) << std::hex << c;
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 255, 255));   // stripe 0
  EXPECT_EQ(img.pixel(2, 15), qRgb(192, 192, 192));  // stripe 1
  EXPECT_EQ(img.pixel(2, 23), qRgb(0, 255, 255));  // stripe 2
}

TEST_F(BoardTest, StartAreaPositionsBesideEachOther) {
  // Slots stand 18 pixels apart, starting at 7: 7, 25, 43, 61. With tokens 16 wide that leaves a
  // gap of 2, so they never overlap.
  const int xs[] = {7, 25, 43, 61};
  std::vector<std::tuple<int, int, int>> drawn;
  for (int slot = 1; slot <= 4; ++slot) {
    board.MoveToken(slot, 0, 0);
    EXPECT_EQ(board.Token(slot).x, xs[slot - 1]);
    EXPECT_EQ(board.Token(slot).y, 203);
    drawn.emplace_back(slot, xs[slot - 1], 203);
  }
  EXPECT_EQ(board.Picture(), composed(drawn));
}

// Tokens on one board must leave no trace in a board built later; background and saved pixels
// belong to the single board.
TEST_F(BoardTest, ANewBoardIsBareWhateverTheBoardsBeforeIt) {
  board.MoveToken(1, 0, 0);
  board.MoveToken(1, 0, 3);
  TBoard next;
  next.BuildBoard();
  EXPECT_EQ(next.Picture(), DrawBoardPicture(kBoardWidth, kBoardHeight, ComputeFieldTable(kBoardWidth, kBoardHeight)));
  // Makes sure the first board really carried a token, since otherwise the comparison above would
  // prove little.
  EXPECT_NE(board.Picture(), next.Picture());
}

// Preparing gives a token its picture only. It counts as placed after its first move, and until
// then its coordinate is kNoPosition.
TEST_F(BoardTest, PreparedTokenHasNoPosition) {
  EXPECT_FALSE(board.Token(1).placed());
  EXPECT_EQ(board.Token(1).x, kNoPosition);
}

TEST_F(BoardTest, AnimationTakesThirtyStepsAndEndsCentredOnTheField) {
  std::vector<QPoint> steps;
  std::vector<uint32_t> pauses;
  board.MoveToken(1, 0, 0);
  // The callback stands in for the pause between steps, so the test runs without waiting. It is
  // called once the token has its new position, which is why the first entry is already one step
  // on.
  board.MoveToken(1, 0, 1, [&](uint32_t ms) {
    pauses.push_back(ms);
    steps.emplace_back(board.Token(1).x, board.Token(1).y);
  });
  ASSERT_EQ(pauses.size(), 30u);
  for (uint32_t ms : pauses) EXPECT_EQ(ms, TBoard::kStepPauseMs);
  // From (7, 203) to (41, 180): x grows, y shrinks, step by step.
  EXPECT_EQ(steps.front(), QPoint(8, 202));  // 7 + 34/30, 203 - 23/30, truncated
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GE(steps[i].x(), steps[i - 1].x());
    EXPECT_LE(steps[i].y(), steps[i - 1].y());
  }
  // The last step may miss the target by a pixel through truncation. The token is then set exactly
  // on field 1, whose centre (49, 188) less 8 gives (41, 180).
  EXPECT_LE(std::abs(steps.back().x() - 41), 1);
  EXPECT_LE(std::abs(steps.back().y() - 180), 1);
  EXPECT_EQ(QPoint(board.Token(1).x, board.Token(1).y), QPoint(41, 180));
  // Comparing the whole picture also proves that none of the 30 steps left a trail.
  EXPECT_EQ(board.Picture(), composed({{1, 41, 180}}));
}

// Targets past the last field all end on the goal, centre (192, 168), so the token's corner is
// (184, 160). Each round first brings the token back to the start area.
TEST_F(BoardTest, BeyondTheLastFieldEndsOnTheGoal) {
  for (int to : {36, 37, 40}) {
    SCOPED_TRACE(to);
    board.MoveToken(2, 0, 0);
    board.MoveToken(2, 0, 35);
    board.MoveToken(2, 35, to);
    EXPECT_EQ(board.Token(2).x + 8, board.Field(kGoalField).x());
    EXPECT_EQ(board.Token(2).y + 8, board.Field(kGoalField).y());
    EXPECT_EQ(board.Picture(), composed({{2, 184, 160}}));
  }
}

TEST_F(BoardTest, PassingOverAnotherTokenLeavesItIntact) {
  board.MoveToken(1, 0, 0);
  board.MoveToken(2, 0, 0);
  board.MoveToken(2, 0, 2);
  const QPoint on2 = board.FieldTokenPosition(2);
  // Token 1 jumps from the start area across field 2 to field 3.
  board.MoveToken(1, 0, 3);
  const QPoint on3 = board.FieldTokenPosition(3);
  // Token 1 has to put back the pixels of token 2 as it passes, not those of the empty board.
  EXPECT_EQ(board.Picture(), composed({{2, on2.x(), on2.y()}, {1, on3.x(), on3.y()}}));
  // And back: token 1 goes to the goal right across the board.
  board.MoveToken(1, 3, 36);
  // Only the spot of token 2 is compared, because token 1 now stands on the goal and is not in the
  // composed picture.
  EXPECT_EQ(region(board.Picture(), on2), region(composed({{2, on2.x(), on2.y()}}), on2));
}

TEST_F(BoardTest, PlacingATokenOnTheBoardAgainRestoresWhereItStood) {
  board.MoveToken(3, 0, 0);
  board.MoveToken(3, 0, 5);
  const QPoint on5 = board.FieldTokenPosition(5);
  // Guards the later check: the token must have been visible on field 5 before its removal from
  // there can mean anything.
  ASSERT_NE(region(board.Picture(), on5), region(bare, on5));
  // A target of 0 is the start area, whatever the origin. Slot 3 returns to x = 43.
  board.MoveToken(3, 5, 0);
  EXPECT_EQ(board.Picture(), composed({{3, 61 - 18, 203}}));
  EXPECT_EQ(region(board.Picture(), on5), region(bare, on5));
}

// Placing some tokens must not clear the others: token 4 keeps both its position and its pixels.
TEST_F(BoardTest, UnplayedTokensStayWhereTheLastGameLeftThem) {
  board.MoveToken(4, 0, 0);
  board.MoveToken(4, 0, 10);
  const QPoint on10 = board.FieldTokenPosition(10);
  // A new game with two players places only their tokens.
  board.MoveToken(1, 0, 0);
  board.MoveToken(2, 0, 0);
  EXPECT_EQ(QPoint(board.Token(4).x, board.Token(4).y), on10);
  EXPECT_EQ(board.Picture(), composed({{4, on10.x(), on10.y()}, {1, 7, 203}, {2, 25, 203}}));
}

TEST_F(BoardTest, RemovingATokenRestoresTheBoardBeneathIt) {
  board.RemoveToken(2);  // never drawn: nothing to do
  EXPECT_EQ(board.Picture(), bare);
  board.MoveToken(1, 0, 0);
  board.MoveToken(4, 0, 0);
  board.MoveToken(4, 0, 10);
  board.RemoveToken(4);
  EXPECT_FALSE(board.Token(4).placed());
  EXPECT_EQ(board.Picture(), composed({{1, 7, 203}}));
  // A second removal must do nothing. Restoring the saved pixels again could paint over whatever
  // is there by now.
  board.RemoveToken(4);
  EXPECT_EQ(board.Picture(), composed({{1, 7, 203}}));
  // Placed again later, it saves fresh board pixels rather than the old ones.
  board.MoveToken(4, 0, 0);
  // The second placement first restores what the first one saved, so stale pixels from field 10
  // would show up in the picture now.
  board.MoveToken(4, 0, 0);
  EXPECT_EQ(board.Picture(), composed({{1, 7, 203}, {4, 61, 203}}));
}

TEST_F(BoardTest, WidgetShowsThePicture) {
  board.MoveToken(1, 0, 0);
  board.MoveToken(1, 0, 4);
  EXPECT_EQ(board.size(), QSize(kBoardWidth, kBoardHeight));
  // Comparing two QImages also compares their formats, so the grabbed image is converted first.
  const QImage shown = board.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, board.Picture());
  // The pictures are for looking at and are written only if a picture folder is set; nothing is
  // asserted about them.
  if (auto dir = testing_support::pictureFolder()) {
    board.MoveToken(2, 0, 0);
    board.MoveToken(3, 0, 0);
    board.MoveToken(4, 0, 0);
    board.MoveToken(4, 0, 35);
    const QImage shot = board.grab().toImage();
    shot.save(dir->filePath("board.png"));
    // The start area and field 1, six times enlarged.
    shot.copy(0, 160, 90, 70).scaled(540, 420).save(dir->filePath("board_start_area.png"));
  }
}

}  // namespace
}  // namespace ratefix
