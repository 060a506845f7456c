#pragma once
#include <string>

namespace ratefix {

// One question; the right answer is always the second text, the game decides where it shows.
struct TQuizFrage {
  std::string Frage;
  std::string Richtig;
  std::string Falsch1;
  std::string Falsch2;
  bool operator==(const TQuizFrage&) const = default;
};

}  // namespace ratefix
