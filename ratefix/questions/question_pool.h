#pragma once
// The questions of one game: filled from the enabled files of the list, shuffled, dealt one
// after the other and shuffled again once used up.
#include <cstdint>
#include <vector>

#include "ratefix/questions/file_list.h"
#include "ratefix/questions/question_file.h"
#include "ratefix/questions/quiz_frage.h"

namespace ratefix {

class QuestionPool {
 public:
  // Empties the pool and fills it from the enabled entries in list order (stopping once
  // kPoolCapacity questions are in), shuffles it and resets the counter.
  void ReloadPool(const FileList& list);
  void ShufflePool();
  // The number (1-based) of the question to ask next; shows "Fragen aus..." and reshuffles
  // when the pool is used up.
  int NextQuestion();

  int count() const { return int(records_.size()); }
  int counter() const { return counter_; }
  // The question at place `number` of the dealing order.
  const TQuizFrage& record(int number) const { return records_[order_.at(size_t(number) - 1)]; }

 private:
  std::vector<TQuizFrage> records_;  // in the order they were loaded
  std::vector<uint32_t> order_;      // dealing order: indexes into records_; a shuffle moves only these
  int counter_ = 0;
};

}  // namespace ratefix
