#pragma once
// The quiz editor's question table: 2000 entries, each a question record and an optional
// melody block that lives in memory only.
#include <memory>
#include <span>
#include <vector>

#include "ratefix/music/melody.h"
#include "ratefix/music/tone_synth.h"
#include "ratefix/questions/question_file.h"
#include "ratefix/questions/quiz_frage.h"

namespace ratefix {

// One entry as it moves between places (and into the undo history): the melody block is
// shared, never changed once made.
struct TQuestionEntry {
  TQuizFrage frage;
  std::shared_ptr<const TMelody> melody;
};

class TQuestionTable : public TQuestionMelodies {
 public:
  static constexpr int Capacity = static_cast<int>(kEditorCapacity);

  TQuestionTable();

  static bool Holds(int entry) { return entry >= 1 && entry <= Capacity; }

  // Entry 1..Capacity; anything else raises std::out_of_range, so nothing is written past the table.
  TQuizFrage& Frage(int entry);
  const TQuizFrage& Frage(int entry) const;
  TQuestionEntry Entry(int entry) const;
  void Put(int entry, TQuestionEntry e);

  // Entries from `entry` on move one place up to make room; the table's last entry drops out.
  void Insert(int entry, TQuestionEntry e);
  // Later entries move one place down; the table's last entry becomes empty.
  void Remove(int entry);
  void Swap(int a, int b);

  // Records of entries 1..n (n held to 0..Capacity), contiguous as the file writer takes them.
  std::span<const TQuizFrage> First(int n) const;

  // nullptr when the entry has no melody or lies outside the table.
  const TMelody* MelodyBlock(int entry) const override;
  // Releases the entry's block and gives it a fresh copy of the pairs in use of `melody`.
  void SetMelodyBlock(int entry, const TMelody& melody);

 private:
  std::vector<TQuizFrage> fragen_;
  std::vector<std::shared_ptr<const TMelody>> melodies_;

  void check(int entry) const;
};

}  // namespace ratefix
