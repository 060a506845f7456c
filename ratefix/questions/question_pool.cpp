#include "ratefix/questions/question_pool.h"

#include <utility>

#include "platform/core/message_box.h"
#include "ratefix/questions/game_random.h"

namespace ratefix {

void QuestionPool::ReloadPool(const FileList& list) {
  records_.clear();
  for (const FileListEntry& entry : list) {
    if (records_.size() >= kPoolCapacity) break;
    if (entry.verwenden) AppendQuestionFile(entry.Datei, records_, kPoolCapacity);
  }
  ShufflePool();
  counter_ = 0;
}

void QuestionPool::ShufflePool() {
  GameRandom& random = gameRandom();
  random.Randomize();
  std::vector<uint32_t> keys(records_.size());
  for (uint32_t& key : keys) key = random.Random(1000000);
  // The sort moves record numbers along with the keys; the records follow once at the end.
  std::vector<int> order(records_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  if (!keys.empty()) quickSort(keys, order, 0, int(keys.size()) - 1);
  std::vector<TQuizFrage> shuffled;
  shuffled.reserve(records_.size());
  for (int from : order) shuffled.push_back(std::move(records_[size_t(from)]));
  records_ = std::move(shuffled);
}

void QuestionPool::quickSort(std::vector<uint32_t>& keys, std::vector<int>& order, int left,
                             int right) {
  // Sorting the smaller part in the loop and recursing only into it bounds the depth.
  while (left < right) {
    int i = left, j = right;
    uint32_t pivot = keys[size_t(left + right) / 2];
    while (i <= j) {
      while (keys[i] < pivot) ++i;
      while (keys[j] > pivot) --j;
      if (i <= j) {
        std::swap(keys[i], keys[j]);
        std::swap(order[i], order[j]);
        ++i;
        --j;
      }
    }
    if (j - left < right - i) {
      quickSort(keys, order, left, j);
      left = i;
    } else {
      quickSort(keys, order, i, right);
      right = j;
    }
  }
}

int QuestionPool::NextQuestion() {
  ++counter_;
  if (counter_ > count()) {
    platform::showMessage("Die Fragen sind \"alle\".\rDie Fragendatei wird nun deshalb erneut "
                          "gemischt...",
                          "Fragen aus...", platform::MsgIcon::Warning);
    ShufflePool();
    counter_ = 1;
  }
  return counter_;
}

}  // namespace ratefix
