#pragma once
// The note sheet of the melody editor: note and rest symbols on a staff beside a two-octave
// keyboard, a palette strip to drag them from, the pitch rule of a vertical position, hit
// testing, the drag state, and the conversion of the sheet into a melody. No drawing here.
#include <cstdint>
#include <optional>

#include "ratefix/music/melody.h"

namespace ratefix {

// Symbol kinds: 0 whole, 1 half, 2 quarter, 3 eighth note; 4 whole, 5 half, 6 quarter, 7 eighth rest.
inline constexpr int SymbolKinds = 8;
inline constexpr int MaxSymbols = 100;
inline constexpr int SheetWidth = 593;
inline constexpr int SheetHeight = 217;
inline constexpr int StaffHeight = 170;  // the staff area; the palette strip lies below

struct TSymbol {
  int32_t x = 0;        // left edge in sheet pixels
  int32_t y = 0;        // top edge
  int32_t palette = 0;  // 1: stock symbol of the palette, 0: placed by the user
  uint8_t kind = 0;     // 0..7
};

// Box of a kind for hit testing and the pitch rule; 0 for an unknown kind.
int SymbolWidth(int kind);
int SymbolHeight(int kind);
// Duration in eighth notes that the conversion gives a kind; 0 for an unknown kind.
int SymbolDuration(int kind);
inline bool IsRest(int kind) { return kind >= 4 && kind <= 7; }

// The pitch (1..24) for a vertical position, none outside every band.
std::optional<int> PitchAt(int c);
// Vertical position of a symbol's note head for the pitch rule.
inline int HeadPosition(const TSymbol& s) { return s.y + SymbolHeight(s.kind) - 5; }

class TSheet {
 public:
  TSheet() { Reset(); }

  // The initial sheet: the eight palette symbols and no drag.
  void Reset();

  int Length() const { return len_; }
  // Symbols are numbered 1..Length().
  const TSymbol& Symbol(int number) const { return symbols_[number - 1]; }
  TSymbol& Symbol(int number) { return symbols_[number - 1]; }
  // Appends a symbol; false when the sheet is full.
  bool Append(const TSymbol& s);
  // Removes symbol number; later symbols move one place down.
  void Remove(int number);

  // The number of the topmost symbol within 3 pixels of the point, 0 for none.
  int HitSymbol(int x, int y) const;

  // Sorts by x, stable (a bubble sort that swaps only on a strictly greater left x). A symbol
  // being dragged stays the dragged one.
  void SortByX();

  // Drag state.
  int DragNumber() const { return drag_; }
  int GrabX() const { return dx_; }
  int GrabY() const { return dy_; }

  struct Press {
    int dragged = 0;  // 0: nothing hit
    int exclude = 0;  // the symbol to leave out of the background picture
  };
  // Takes hold of the symbol under the point. A palette symbol becomes placed and a copy of it
  // takes its place in the palette (at the end of the sheet), unless the sheet is full.
  Press PressAt(int x, int y);
  // Moves the dragged symbol so that the grab point lies under x, y (its top cut to a multiple
  // of 5). Returns the head position when the point lies inside the staff area; nothing without
  // a drag or outside the staff.
  std::optional<int> DragTo(int x, int y);
  // Drops the dragged symbol; one lying wholly outside the sheet is removed (returns true).
  bool Release();

 private:
  TSymbol symbols_[MaxSymbols];
  int len_ = 0;
  int drag_ = 0;
  int dx_ = 0, dy_ = 0;
};

// Sorts the sheet by x and turns its placed symbols into the melody: rests with pitch 0, notes
// with the pitch of their head; notes outside every band are left out.
void ConvertSheet(TSheet& sheet, TMelody& melody);
void ConvertSheet(TSheet& sheet);  // into the current melody

}  // namespace ratefix
