/*
 * Keeps palette stock and placed symbols in one list, told apart by a flag. A press takes hold of
 * a symbol, drags move it and a release drops or deletes it; the held symbol is known only by its
 * number, so sorting and removing must correct that number. Conversion sorts by x and reads from
 * left to right, so horizontal position alone sets the playing order.
 */
#include "ratefix/music/staff.h"

#include <utility>

namespace ratefix {
namespace {

struct KindInfo {
  int width, height, duration;
};
constexpr KindInfo Kinds[SymbolKinds] = {{10, 10, 8}, {10, 30, 4}, {10, 30, 2}, {17, 30, 1},
                                         {10, 5, 8},  {10, 5, 4},  {5, 16, 2},  {7, 12, 1}};

// White keys: a head in (top, top + 10] takes the pitch.
struct WhiteBand {
  int top, pitch;
};
constexpr WhiteBand WhiteBands[] = {{150, 1},  {140, 3},  {130, 5},  {120, 6},  {110, 8},
                                    {100, 10}, {90, 12},  {80, 13},  {70, 15},  {60, 17},
                                    {50, 18},  {40, 20},  {30, 22},  {20, 24}};
// Black keys: a head strictly within 3 pixels of the line takes the sharp.
struct SharpLine {
  int line, pitch;
};
constexpr SharpLine SharpLines[] = {{150, 2},  {140, 4},  {120, 7},  {110, 9},  {100, 11},
                                    {80, 14},  {70, 16},  {50, 19},  {40, 21},  {30, 23}};

constexpr TSymbol InitialSheet[] = {{10, 200, 1, 0}, {30, 180, 1, 1},  {50, 180, 1, 2},
                                    {70, 180, 1, 3}, {100, 200, 1, 4}, {120, 200, 1, 5},
                                    {140, 190, 1, 6}, {160, 200, 1, 7}};

bool KnownKind(int kind) { return kind >= 0 && kind < SymbolKinds; }

}  // namespace

int SymbolWidth(int kind) { return KnownKind(kind) ? Kinds[kind].width : 0; }
int SymbolHeight(int kind) { return KnownKind(kind) ? Kinds[kind].height : 0; }
int SymbolDuration(int kind) { return KnownKind(kind) ? Kinds[kind].duration : 0; }

std::optional<int> PitchAt(int c) {
  std::optional<int> pitch;
  for (const WhiteBand& b : WhiteBands)
    if (c > b.top && c <= b.top + 10) pitch = b.pitch;
  for (const SharpLine& s : SharpLines)
    if (c > s.line - 3 && c < s.line + 3) pitch = s.pitch;
  return pitch;
}

void TSheet::Reset() {
  len_ = 0;
  for (const TSymbol& s : InitialSheet) Append(s);
  drag_ = dx_ = dy_ = 0;
}

bool TSheet::Append(const TSymbol& s) {
  if (len_ >= MaxSymbols) return false;
  symbols_[len_++] = s;
  return true;
}

void TSheet::Remove(int number) {
  if (number < 1 || number > len_) return;
  for (int i = number; i < len_; ++i) symbols_[i - 1] = symbols_[i];
  --len_;
  // The held number follows its symbol: with 5 held, removing 3 makes it 4.
  if (drag_ == number)
    drag_ = 0;
  else if (drag_ > number)
    --drag_;
}

int TSheet::HitSymbol(int x, int y) const {
  int hit = 0;
  for (int i = 1; i <= len_; ++i) {
    const TSymbol& s = Symbol(i);
    if (s.x - 3 < x && x < s.x + SymbolWidth(s.kind) + 3 && s.y - 3 < y &&
        y < s.y + SymbolHeight(s.kind) + 3)
      hit = i;
  }
  // The scan runs to the end, so of overlapping symbols the highest number wins.
  return hit;
}

void TSheet::SortByX() {
  for (int end = len_; end > 1; --end)
    for (int i = 1; i < end; ++i)
      if (symbols_[i - 1].x > symbols_[i].x) {
        std::swap(symbols_[i - 1], symbols_[i]);
        if (drag_ == i)
          drag_ = i + 1;
        else if (drag_ == i + 1)
          drag_ = i;
      }
}

TSheet::Press TSheet::PressAt(int x, int y) {
  const int n = HitSymbol(x, y);
  if (n == 0) return {};
  drag_ = n;
  dx_ = x - Symbol(n).x;
  dy_ = y - Symbol(n).y;
  Press press{n, Symbol(n).palette ? 0 : n};
  if (Symbol(n).palette && len_ < MaxSymbols) {
    // Copied while the flag is still set, so the copy is the new stock symbol and the held one
    // becomes placed. On a full sheet the held symbol stays stock, which conversion skips.
    Append(Symbol(n));
    Symbol(n).palette = 0;
  }
  return press;
}

std::optional<int> TSheet::DragTo(int x, int y) {
  if (drag_ == 0) return std::nullopt;
  TSymbol& s = Symbol(drag_);
  s.x = x - dx_;
  // For example, 123 becomes 120 and -7 becomes -5.
  s.y = (y - dy_) / 5 * 5;  // C++ division rounds towards zero, as asked
  // The symbol has already moved; below the staff only the head position is withheld.
  if (y >= StaffHeight) return std::nullopt;
  return HeadPosition(s);
}

bool TSheet::Release() {
  if (drag_ == 0) return false;
  const TSymbol& s = Symbol(drag_);
  const bool outside = s.x > SheetWidth || s.y > SheetHeight || s.x + SymbolWidth(s.kind) < 0 ||
                       s.y + SymbolHeight(s.kind) < 0;
  const int number = drag_;
  drag_ = 0;
  if (outside) Remove(number);
  return outside;
}

void ConvertSheet(TSheet& sheet, TMelody& melody) {
  sheet.SortByX();
  melody.count = 0;
  for (int i = 1; i <= sheet.Length(); ++i) {
    const TSymbol& s = sheet.Symbol(i);
    if (s.palette) continue;
    int pitch = 0;
    if (!IsRest(s.kind)) {
      const std::optional<int> p = PitchAt(HeadPosition(s));
      if (!p) continue;
      pitch = *p;
    }
    // The sheet holds at most 100 symbols and the melody 100 pairs, so this append always finds
    // room.
    melody.append(uint8_t(pitch), uint8_t(SymbolDuration(s.kind)));
  }
}

void ConvertSheet(TSheet& sheet) { ConvertSheet(sheet, CurrentMelody()); }

}  // namespace ratefix
