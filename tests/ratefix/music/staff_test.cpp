/*
 * Checks the sheet of symbols from mouse input to the finished melody. PressAt picks a symbol and
 * starts a drag, DragTo moves it, and Release ends the drag or deletes the symbol; ConvertSheet
 * then sorts the sheet by x and turns placed symbols into pairs of pitch and duration. Symbols are
 * numbered from 1 and a new sheet already holds eight palette symbols, so the first one a test
 * appends is number 9. Numbers can change when the sheet is sorted or a symbol is deleted.
 */
#include "ratefix/music/staff.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace ratefix;

namespace {

std::vector<std::pair<int, int>> pairsOf(const TMelody& m) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < m.usedPairs(); ++i) v.emplace_back(m.pairs[i].pitch, m.pairs[i].duration);
  return v;
}

// The third field is the palette flag. It is 0 here, since conversion skips symbols that have it
// set.
TSymbol placed(int kind, int x, int y) { return TSymbol{x, y, 0, uint8_t(kind)}; }

// A sheet with its palette and the given placed symbols, converted.
std::vector<std::pair<int, int>> convert(std::vector<TSymbol> symbols) {
  TSheet sheet;
  for (const TSymbol& s : symbols) sheet.Append(s);
  TMelody melody;
  melody.append(99, 99);  // must be emptied first
  ConvertSheet(sheet, melody);
  return pairsOf(melody);
}

}  // namespace

TEST(PitchRule, BandsAndSharpZones) {
  struct Case {
    int c;
    std::optional<int> pitch;
  };
  // The argument is the row of the note head, and rows 21 to 160 have a pitch. A sharp takes the
  // two rows on either side of its line: 28 to 32 give 23, between 24 above and 22 below. Where
  // two white keys meet without a black one the pitch changes directly, as from 130 (6) to 131
  // (5).
  const Case cases[] = {
      {20, std::nullopt}, {21, 24}, {27, 24}, {28, 23}, {32, 23}, {33, 22},  {30, 23},
      {40, 21},           {50, 19}, {55, 18}, {60, 18}, {61, 17}, {70, 16},  {80, 14},
      {90, 13},           {91, 12}, {100, 11}, {110, 9}, {120, 7}, {130, 6},  {131, 5},
      {137, 5},           {138, 4}, {142, 4}, {143, 3}, {145, 3}, {147, 3},  {148, 2},
      {150, 2},           {152, 2}, {153, 1}, {155, 1}, {160, 1}, {161, std::nullopt},
      {0, std::nullopt},  {-40, std::nullopt}, {400, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PitchAt(c.c), c.pitch) << "C = " << c.c;
}

TEST(PitchRule, EveryPitchIsReachable) {
  std::vector<bool> seen(25, false);
  for (int c = 0; c <= 200; ++c)
    if (auto p = PitchAt(c)) seen[*p] = true;
  for (int p = 1; p <= 24; ++p) EXPECT_TRUE(seen[p]) << p;
  // Pitch 0 stands for a rest in a melody, so a row without a pitch must give nullopt and not 0.
  EXPECT_FALSE(seen[0]);
}

TEST(SheetConversion, HeadPositionDecidesThePitch) {
  // Quarter notes have their head at the bottom of a 30 pixel box, whole notes fill 10 pixels.
  EXPECT_EQ(convert({placed(2, 100, 130)}), (std::vector<std::pair<int, int>>{{1, 2}}));
  // The head row is 25 below the top: 125 + 25 = 150, which is pitch 2.
  EXPECT_EQ(convert({placed(2, 100, 125)}), (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_EQ(convert({placed(2, 100, 120)}), (std::vector<std::pair<int, int>>{{3, 2}}));
  // A whole note's head row is only 5 below its top, so 145 + 5 = 150 gives the same pitch 2 as
  // the quarter note at 125.
  EXPECT_EQ(convert({placed(0, 100, 145)}), (std::vector<std::pair<int, int>>{{2, 8}}));
  EXPECT_EQ(convert({placed(0, 100, 150)}), (std::vector<std::pair<int, int>>{{1, 8}}));
}

// Kinds 0 to 3 are notes and 4 to 7 rests, both with durations 8, 4, 2, 1. Notes are dropped by
// head row: the quarter note at 180 has its head at 205 and the whole note at 5 has it at 10, both
// outside 21 to 160.
TEST(SheetConversion, DurationsRestsAndDroppedNotes) {
  EXPECT_TRUE(convert({}).empty());  // the palette alone is no melody
  // one of each kind, left to right; rests have pitch 0 wherever they lie
  EXPECT_EQ(convert({placed(0, 100, 16), placed(1, 110, 0), placed(2, 120, 0), placed(3, 130, 0),
                     placed(4, 140, 195), placed(5, 150, 5), placed(6, 160, 300), placed(7, 170, -50)}),
            (std::vector<std::pair<int, int>>{{24, 8}, {24, 4}, {24, 2}, {24, 1}, {0, 8}, {0, 4}, {0, 2}, {0, 1}}));
  // a note left in the palette strip or above the staff is dropped
  EXPECT_EQ(convert({placed(2, 50, 180), placed(0, 60, 5), placed(4, 70, 200)}),
            (std::vector<std::pair<int, int>>{{0, 8}}));
}

TEST(SheetConversion, SortsTheSheetByXAndKeepsEqualXInOrder) {
  TSheet sheet;
  sheet.Append(placed(2, 300, 120));  // 9: pitch 3
  sheet.Append(placed(4, 200, 50));   // 10: rest
  sheet.Append(placed(2, 200, 130));  // 11: pitch 1, same x as the rest, after it
  // Without a melody argument the result goes to CurrentMelody().
  ConvertSheet(sheet);
  EXPECT_EQ(pairsOf(CurrentMelody()), (std::vector<std::pair<int, int>>{{0, 8}, {1, 2}, {3, 2}}));
  // The sheet itself stays sorted: the palette (x 10..160) first, then 200, 200, 300.
  std::vector<int> xs;
  for (int i = 1; i <= sheet.Length(); ++i) xs.push_back(sheet.Symbol(i).x);
  EXPECT_EQ(xs, (std::vector<int>{10, 30, 50, 70, 100, 120, 140, 160, 200, 200, 300}));
  // The rest was number 10 before the conversion and is 9 now, so numbers taken earlier no longer
  // fit.
  EXPECT_EQ(sheet.Symbol(9).kind, 4);
  EXPECT_EQ(sheet.Symbol(10).kind, 2);
}

TEST(SheetConversion, FullSheetGivesAtMostNinetyTwoPairs) {
  TSheet sheet;
  // Append reports failure once the sheet is full, which ends the loop.
  while (sheet.Append(placed(7, 300, 50))) {
  }
  EXPECT_EQ(sheet.Length(), MaxSymbols);
  TMelody melody;
  ConvertSheet(sheet, melody);
  // Rests count at any height, so only the eight palette symbols are missing from the melody.
  EXPECT_EQ(melody.count, MaxSymbols - 8);
}

TEST(SheetHitTest, SlackOfThreePixelsStrict) {
  TSheet sheet;  // whole note palette symbol at 10,200 (10 x 10)
  struct Case {
    int x, y, hit;
  };
  // The box reaches from 10 to 20 across, and the slack limits themselves miss: x must be above 7
  // and below 23. So 8 and 22 hit, 7 and 23 do not. 0 means no symbol.
  for (const Case& c : {Case{10, 200, 1}, Case{8, 198, 1}, Case{7, 200, 0}, Case{10, 197, 0},
                        Case{22, 209, 1}, Case{23, 205, 0}, Case{15, 212, 1}, Case{15, 213, 0},
                        Case{300, 50, 0}})
    EXPECT_EQ(sheet.HitSymbol(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(SheetHitTest, LaterSymbolWinsWhereTheyOverlap) {
  TSheet sheet;
  sheet.Append(placed(0, 300, 50));  // 9
  sheet.Append(placed(0, 308, 50));  // 10
  // With its slack the second box begins only after x 305, so this point belongs to the first
  // alone.
  EXPECT_EQ(sheet.HitSymbol(305, 55), 9);
  EXPECT_EQ(sheet.HitSymbol(309, 55), 10);  // within both boxes
  EXPECT_EQ(sheet.HitSymbol(298, 55), 9);
}

TEST(SheetDrag, PressingAPaletteSymbolLeavesACopyInThePalette) {
  TSheet sheet;
  const TSheet::Press press = sheet.PressAt(52, 200);  // quarter note, grabbed 2,20 into its box
  // The pressed symbol keeps number 3 and loses its palette flag, while the copy that replaces it
  // in the palette is appended as 9.
  EXPECT_EQ(press.dragged, 3);
  EXPECT_EQ(press.exclude, 0);  // the palette symbol stays in the background picture
  EXPECT_EQ(sheet.GrabX(), 2);
  EXPECT_EQ(sheet.GrabY(), 20);
  ASSERT_EQ(sheet.Length(), 9);
  EXPECT_EQ(sheet.Symbol(3).palette, 0);
  EXPECT_EQ(sheet.Symbol(9).palette, 1);
  EXPECT_EQ(sheet.Symbol(9).kind, 2);
  EXPECT_EQ(sheet.Symbol(9).x, 50);
  // Released unmoved: the new palette symbol lies on top and takes the next press.
  EXPECT_FALSE(sheet.Release());
  EXPECT_EQ(sheet.DragNumber(), 0);
  EXPECT_EQ(sheet.HitSymbol(52, 200), 9);
  TMelody melody;
  ConvertSheet(sheet, melody);
  // The head would be at 180 + 25 = 205, below the last row with a pitch.
  EXPECT_EQ(melody.count, 0);  // a note left in the palette strip is ignored
}

TEST(SheetDrag, PlacedRestLeftInThePaletteIsAPause) {
  TSheet sheet;
  // Pressing clears the palette flag, which is enough to make the rest count even though it never
  // moves. Unlike a note it needs no valid head row.
  sheet.PressAt(102, 201);  // whole rest
  sheet.Release();
  TMelody melody;
  ConvertSheet(sheet, melody);
  EXPECT_EQ(pairsOf(melody), (std::vector<std::pair<int, int>>{{0, 8}}));
}

TEST(SheetDrag, PressingAPlacedSymbolExcludesItAndMakesNoCopy) {
  TSheet sheet;
  sheet.Append(placed(1, 300, 40));
  const TSheet::Press press = sheet.PressAt(305, 60);
  EXPECT_EQ(press.dragged, 9);
  // The background must be drawn without this symbol, or it would also stay visible at its old
  // place during the drag.
  EXPECT_EQ(press.exclude, 9);
  EXPECT_EQ(sheet.Length(), 9);
  EXPECT_EQ(sheet.PressAt(500, 5).dragged, 0);  // nothing there: the drag goes on
  EXPECT_EQ(sheet.DragNumber(), 9);
}

TEST(SheetDrag, FullSheetDragsThePaletteSymbolItself) {
  TSheet sheet;
  while (sheet.Append(placed(7, 400, 50))) {
  }
  const TSheet::Press press = sheet.PressAt(12, 202);
  EXPECT_EQ(press.dragged, 1);
  EXPECT_EQ(sheet.Length(), MaxSymbols);
  // There is no room for a copy, so the symbol keeps its flag and goes on counting as part of the
  // palette.
  EXPECT_EQ(sheet.Symbol(1).palette, 1);
  sheet.DragTo(302, 102);
  // The grab offset of 2 is taken off the mouse position: 302 - 2 = 300.
  EXPECT_EQ(sheet.Symbol(1).x, 300);
  TMelody melody;
  ConvertSheet(sheet, melody);
  EXPECT_EQ(melody.count, MaxSymbols - 8);  // still a palette symbol: not part of the melody
}

TEST(SheetDrag, MovingCutsTheTopToMultiplesOfFiveAndReportsTheHead) {
  TSheet sheet;
  sheet.PressAt(50, 180);  // quarter note, grabbed at its top-left corner
  struct Case {
    int mx, my, x, y;
    std::optional<int> head;
  };
  // The grab offset is 0,0, so the mouse position is the wanted top-left corner. Only y is cut,
  // and towards zero: 134 becomes 130 and -7 becomes -5. The head row is y + 25 and is no longer
  // reported once the top reaches 170.
  for (const Case& c : {Case{200, 134, 200, 130, 155}, Case{201, 129, 201, 125, 150},
                        Case{210, 120, 210, 120, 145}, Case{210, 169, 210, 165, 190},
                        Case{210, 170, 210, 170, std::nullopt}, Case{210, 300, 210, 300, std::nullopt},
                        Case{-20, -7, -20, -5, 20}}) {
    EXPECT_EQ(sheet.DragTo(c.mx, c.my), c.head) << c.mx << "," << c.my;
    EXPECT_EQ(sheet.Symbol(3).x, c.x);
    EXPECT_EQ(sheet.Symbol(3).y, c.y);
  }
  // Without a press before it, DragTo moves nothing and reports no head.
  TSheet idle;
  EXPECT_EQ(idle.DragTo(200, 100), std::nullopt);
  EXPECT_EQ(idle.Symbol(3).y, 180);
}

TEST(SheetDrag, ReleasingWhollyOutsideTheSheetDeletes) {
  struct Case {
    int x, y;
    bool removed;
  };
  // A quarter note is 10 x 30.
  for (const Case& c : {Case{-10, 100, false}, Case{-11, 100, true}, Case{593, 100, false},
                        Case{594, 100, true}, Case{300, 217, false}, Case{300, 218, true},
                        Case{300, -30, false}, Case{300, -31, true}}) {
    // The limits are strict: at x -10 the right side is at 0 and the note stays, at -11 it is
    // deleted. Each case needs its own sheet because Release may remove a symbol.
    TSheet sheet;
    sheet.Append(placed(2, 0, 0));   // 9: the one dragged
    sheet.Append(placed(4, 400, 5)); // 10: moves down on removal
    sheet.PressAt(1, 1);
    // The position is set directly because DragTo would cut y to a multiple of five and could not
    // reach 217 or -31.
    sheet.Symbol(9).x = c.x;
    sheet.Symbol(9).y = c.y;
    EXPECT_EQ(sheet.Release(), c.removed) << c.x << "," << c.y;
    EXPECT_EQ(sheet.Length(), c.removed ? 9 : 10);
    // After a deletion the following symbol takes the free number, so the rest is found at 9
    // instead of 10.
    EXPECT_EQ(sheet.Symbol(c.removed ? 9 : 10).kind, 4);
    EXPECT_EQ(sheet.DragNumber(), 0);
  }
}

TEST(SheetDrag, SortingKeepsTheDraggedSymbol) {
  TSheet sheet;
  sheet.Append(placed(3, 500, 40));  // 9
  sheet.Append(placed(2, 5, 40));    // 10
  sheet.PressAt(502, 45);
  ASSERT_EQ(sheet.DragNumber(), 9);
  // The symbol at x 5 moves to the front and pushes the others up, so the dragged one goes from 9
  // to 10. The drag number must follow, or the next move would shift a different symbol.
  sheet.SortByX();
  EXPECT_EQ(sheet.Symbol(sheet.DragNumber()).kind, 3);
  EXPECT_EQ(sheet.Symbol(sheet.DragNumber()).x, 500);
}

TEST(SheetModel, InitialSheetAndBoxes) {
  TSheet sheet;
  ASSERT_EQ(sheet.Length(), 8);
  const int xs[] = {10, 30, 50, 70, 100, 120, 140, 160};
  const int ys[] = {200, 180, 180, 180, 200, 200, 190, 200};
  const int widths[] = {10, 10, 10, 17, 10, 10, 5, 7};
  const int heights[] = {10, 30, 30, 30, 5, 5, 16, 12};
  for (int i = 1; i <= 8; ++i) {
    const TSymbol& s = sheet.Symbol(i);
    // On a new sheet the palette lies in order of kind, so number 1 is kind 0 and number 8 is kind
    // 7.
    EXPECT_EQ(s.kind, i - 1);
    EXPECT_EQ(s.x, xs[i - 1]);
    EXPECT_EQ(s.y, ys[i - 1]);
    EXPECT_EQ(s.palette, 1);
    EXPECT_EQ(SymbolWidth(s.kind), widths[i - 1]);
    EXPECT_EQ(SymbolHeight(s.kind), heights[i - 1]);
  }
  // Kinds outside 0 to 7 have no size and give 0 on both sides of the range.
  EXPECT_EQ(SymbolWidth(8), 0);
  EXPECT_EQ(SymbolHeight(-1), 0);
}
