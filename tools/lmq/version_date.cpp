/*
 * Yields the version date: today's, or the day given by SOURCE_DATE_EPOCH, after checking that it
 * is a plain count of seconds.
 */
#include "tools/lmq/version_date.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include "ratefix/questions/question_file.h"

namespace lmq {

std::string versionDate() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch || !*epoch) return ratefix::TodayShortDate();
  const std::string_view text = epoch;
  constexpr long long kYear9999 = 253402300799;  // keeps the year at four digits
  long long seconds = 0;
  // Twelve digits stay far below the limit of long long, so the sum cannot overflow before the
  // range check.
  bool ok = text.size() <= 12;
  for (char c : text) {
    if (c < '0' || c > '9') ok = false;
    if (ok) seconds = seconds * 10 + (c - '0');
  }
  if (!ok || seconds > kYear9999)
    throw std::invalid_argument("SOURCE_DATE_EPOCH=" + std::string(text) +
                                " ist keine Anzahl Sekunden seit 1970");
  return ratefix::GermanShortDate(std::time_t(seconds));
}

}  // namespace lmq
