#include "ratefix/questions/question_pool.h"

#include "platform/core/message_box.h"
#include "ratefix/questions/game_random.h"

namespace ratefix {

namespace {

// Sorts the keyed places by their key (below 2^20), stably: a radix sort in two passes of ten
// bits, since a pool of 10,000 questions is sorted at every new game.
void sortByKey(std::vector<uint64_t>& keyed) {
  std::vector<uint64_t> buffer(keyed.size());
  for (int shift : {32, 42}) {
    size_t start[1025] = {};
    for (uint64_t k : keyed) ++start[(k >> shift & 1023) + 1];
    for (size_t d = 1; d <= 1024; ++d) start[d] += start[d - 1];
    for (uint64_t k : keyed) buffer[start[k >> shift & 1023]++] = k;
    keyed.swap(buffer);
  }
}

}  // namespace

void QuestionPool::ReloadPool(const FileList& list) {
  records_.clear();
  for (const FileListEntry& entry : list) {
    if (records_.size() >= kPoolCapacity) break;
    if (entry.verwenden) AppendQuestionFile(entry.Datei, records_, kPoolCapacity);
  }
  order_.resize(records_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = uint32_t(i);
  ShufflePool();
  counter_ = 0;
}

// Every place of the dealing order draws a key from 0 to 999,999; the places are then put in
// ascending key order. Equal keys keep their old order.
void QuestionPool::ShufflePool() {
  GameRandom& random = gameRandom();
  random.Randomize();
  std::vector<uint64_t> keyed(order_.size());
  for (size_t i = 0; i < keyed.size(); ++i)
    keyed[i] = uint64_t(random.Random(1000000)) << 32 | order_[i];
  sortByKey(keyed);
  for (size_t i = 0; i < keyed.size(); ++i) order_[i] = uint32_t(keyed[i]);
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
