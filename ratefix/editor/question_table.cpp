/*
 * Keeps records and melody blocks in two parallel vectors of fixed size, so each change of order
 * must be made to both alike. Entries count from 1 and the vectors from 0, hence the "- 1"
 * throughout. Access by entry number goes through check first, apart from MelodyBlock, which
 * answers nullptr.
 */
#include "ratefix/editor/question_table.h"

#include <algorithm>
#include <stdexcept>

namespace ratefix {

TQuestionTable::TQuestionTable() : fragen_(Capacity), melodies_(Capacity) {}

void TQuestionTable::check(int entry) const {
  if (!Holds(entry)) throw std::out_of_range("question entry outside the table");
}

TQuizFrage& TQuestionTable::Frage(int entry) {
  check(entry);
  return fragen_[entry - 1];
}

const TQuizFrage& TQuestionTable::Frage(int entry) const {
  check(entry);
  return fragen_[entry - 1];
}

TQuestionEntry TQuestionTable::Entry(int entry) const {
  check(entry);
  return {fragen_[entry - 1], melodies_[entry - 1]};
}

void TQuestionTable::Put(int entry, TQuestionEntry e) {
  check(entry);
  fragen_[entry - 1] = std::move(e.frage);
  melodies_[entry - 1] = std::move(e.melody);
}

void TQuestionTable::Insert(int entry, TQuestionEntry e) {
  check(entry);
  // The rotation brings the last element to the gap, where Put overwrites it: inserting at 3 moves
  // 3 to 4, and what stood in 2000 is replaced.
  std::rotate(fragen_.begin() + (entry - 1), fragen_.end() - 1, fragen_.end());
  std::rotate(melodies_.begin() + (entry - 1), melodies_.end() - 1, melodies_.end());
  Put(entry, std::move(e));
}

void TQuestionTable::Remove(int entry) {
  check(entry);
  std::rotate(fragen_.begin() + (entry - 1), fragen_.begin() + entry, fragen_.end());
  std::rotate(melodies_.begin() + (entry - 1), melodies_.begin() + entry, melodies_.end());
  Put(Capacity, {});
}

void TQuestionTable::Swap(int a, int b) {
  check(a);
  check(b);
  std::swap(fragen_[a - 1], fragen_[b - 1]);
  std::swap(melodies_[a - 1], melodies_[b - 1]);
}

std::span<const TQuizFrage> TQuestionTable::First(int n) const {
  return std::span<const TQuizFrage>(fragen_).first(std::clamp(n, 0, Capacity));
}

const TMelody* TQuestionTable::MelodyBlock(int entry) const {
  return Holds(entry) ? melodies_[entry - 1].get() : nullptr;
}

void TQuestionTable::SetMelodyBlock(int entry, const TMelody& melody) {
  check(entry);
  // A new block is made because the undo history may share the old one, which must stay as it was.
  auto block = std::make_shared<TMelody>();
  block->count = melody.usedPairs();
  std::copy_n(melody.pairs, block->count, block->pairs);
  melodies_[entry - 1] = std::move(block);
}

}  // namespace ratefix
