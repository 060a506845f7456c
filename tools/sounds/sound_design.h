#pragma once
// The game's five sound effects, synthesised: samples from -1 to 1 at 22050 per second.
#include <string>
#include <vector>

namespace sounds {

inline constexpr int SampleRate = 22050;

struct Effect {
  std::string name;  // resource name, in capitals
  double seconds;
  std::vector<float> (*render)(int samples);
};

std::vector<float> click(int samples);           // an answer is chosen
std::vector<float> questionSignal(int samples);  // a new question is shown
std::vector<float> right(int samples);           // bright, rising
std::vector<float> wrong(int samples);           // low, falling
std::vector<float> fanfare(int samples);         // a player has won

const std::vector<Effect>& effects();

// The length in samples of an effect.
int sampleCount(double seconds);

// Unsigned 8-bit PCM of the samples.
std::string toPcm8(const std::vector<float>& samples);

}  // namespace sounds
