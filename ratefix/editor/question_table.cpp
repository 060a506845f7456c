#include "ratefix/editor/question_table.h"

#include <algorithm>
#include <stdexcept>

namespace ratefix {

TQuestionTable::TQuestionTable() : fragen_(Capacity), melodies_(Capacity) {}

TQuizFrage& TQuestionTable::Frage(int entry) {
  if (!Holds(entry)) throw std::out_of_range("question entry outside the table");
  return fragen_[entry - 1];
}

const TQuizFrage& TQuestionTable::Frage(int entry) const {
  if (!Holds(entry)) throw std::out_of_range("question entry outside the table");
  return fragen_[entry - 1];
}

std::span<const TQuizFrage> TQuestionTable::First(int n) const {
  return std::span<const TQuizFrage>(fragen_).first(std::clamp(n, 0, Capacity));
}

const TMelody* TQuestionTable::MelodyBlock(int entry) const {
  return Holds(entry) ? melodies_[entry - 1].get() : nullptr;
}

void TQuestionTable::SetMelodyBlock(int entry, const TMelody& melody) {
  if (!Holds(entry)) throw std::out_of_range("question entry outside the table");
  auto block = std::make_unique<TMelody>();
  block->count = melody.usedPairs();
  std::copy_n(melody.pairs, block->count, block->pairs);
  melodies_[entry - 1] = std::move(block);
}

}  // namespace ratefix
