#pragma once
// The status bar's note when the game's question panel cannot show a question whole.
#include <string>

#include "ratefix/questions/quiz_frage.h"

namespace ratefix {

// Empty when the panel shows the question and all three answers whole (in any order: the
// answers stack up to the same height whichever comes first).
std::string LengthHint(const TQuizFrage& q);

}  // namespace ratefix
