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

class TQuestionTable : public TQuestionMelodies {
 public:
  static constexpr int Capacity = static_cast<int>(kEditorCapacity);

  TQuestionTable();

  static bool Holds(int entry) { return entry >= 1 && entry <= Capacity; }

  // Entry 1..Capacity; anything else raises std::out_of_range, so nothing is written past the table.
  TQuizFrage& Frage(int entry);
  const TQuizFrage& Frage(int entry) const;

  // Records of entries 1..n (n held to 0..Capacity), contiguous as the file writer takes them.
  std::span<const TQuizFrage> First(int n) const;

  // nullptr when the entry has no melody or lies outside the table.
  const TMelody* MelodyBlock(int entry) const override;
  // Releases the entry's block and gives it a fresh copy of the pairs in use of `melody`.
  void SetMelodyBlock(int entry, const TMelody& melody);

 private:
  std::vector<TQuizFrage> fragen_;
  std::vector<std::unique_ptr<TMelody>> melodies_;
};

}  // namespace ratefix
