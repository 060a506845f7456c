#include "ratefix/music/tone_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace ratefix {
namespace {

constexpr size_t ValueBufferBytes = 176402;

struct SoundState {
  bool ready = false;
  std::vector<int16_t> values;
  std::unique_ptr<TAsyncPlayer> player;
  bool echo = false;
  std::array<float, EchoValues> ring{};  // positions 1..EchoValues at index position - 1
  int ringPosition = 1;
  const TQuestionMelodies* questions = nullptr;
};

// Never destroyed: a player still open at exit must not outlive the wave output layer.
SoundState& State() {
  static SoundState& s = *new SoundState;
  return s;
}

// sin(2π f t) for the accumulated t of the tone loop. Exact (one sin and cos) at every 16th
// value; in between, the phase is turned on by the angle of the steps taken since. The result
// stays within 1e-7 of a value of the sine, so after rounding the values are those of calling
// sin for each one, at an eighth of the cost.
class SineSteps {
 public:
  static constexpr int Block = 16;
  explicit SineSteps(double f) : f_(f) {
    for (int k = 0; k < Block; ++k) {
      const double angle = 2 * std::numbers::pi * f * k / 44100;
      cos_[k] = std::cos(angle);
      sin_[k] = std::sin(angle);
    }
  }
  double at(int i, double t) {
    const int k = i % Block;
    if (k == 0) {
      const double arg = 2 * std::numbers::pi * t * f_;
      s0_ = std::sin(arg);
      c0_ = std::cos(arg);
      return s0_;
    }
    return s0_ * cos_[k] + c0_ * sin_[k];
  }

 private:
  double f_;
  double cos_[Block], sin_[Block];
  double s0_ = 0, c0_ = 1;
};

}  // namespace

void InitSound() {
  SoundState& s = State();
  if (s.ready) return;
  s.values.assign(ValueBufferBytes / sizeof(int16_t), 0);
  try {
    auto player = std::make_unique<TAsyncPlayer>();
    player->Open(44100, 16, 2);
    player->Start();
    s.player = std::move(player);
  } catch (...) {
    std::vector<int16_t>().swap(s.values);
    throw;
  }
  s.ready = true;
  s.ring.fill(0);
  s.ringPosition = 1;
}

void DoneSound() {
  SoundState& s = State();
  if (!s.ready) return;
  std::vector<int16_t>().swap(s.values);
  s.player.reset();
  s.ready = false;
}

void EchoOn() {
  SoundState& s = State();
  s.ring.fill(0);
  s.echo = true;
}

void EchoOff() { State().echo = false; }

int NoteFrequency(int pitch) {
  static constexpr int Table[25] = {0,   264, 278, 296, 315, 330, 350, 375, 396, 420, 440, 470, 496,
                                    528, 556, 592, 630, 660, 700, 750, 792, 840, 880, 940, 992};
  return pitch >= 1 && pitch <= 24 ? Table[pitch] : 0;
}

void PlayTone(int pitch, int length) {
  SoundState& s = State();
  if (!s.ready) return;
  const double f = NoteFrequency(pitch);
  int n;
  if (length == PreviewLength)
    n = 4409;
  else if (length >= 1 && size_t(length) * ValuesPerUnit <= s.values.size())
    n = length * ValuesPerUnit - 1;
  else
    return;  // would write past the value buffer

  SineSteps sine(f);
  double t = 0;
  for (int i = 0; i <= n; ++i) {
    if (++s.ringPosition > EchoValues) s.ringPosition = 1;
    double v = 0;
    if (f != 0) {
      double amplitude = 32256;
      const double x = double(i) / n;
      if (x <= 0.1) amplitude = (10.0 * i / n) * 32256;
      if (x >= 0.9) amplitude = (10.0 - 10.0 * i / n) * 32256;
      v = sine.at(i, t) * amplitude / 2;
    }
    if (s.echo) {
      float& echo = s.ring[s.ringPosition - 1];
      v += echo;
      echo = float(0.3 * v);
    }
    // nearbyint rounds halves to even in the default rounding mode
    s.values[i] = int16_t(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
    t += 1.0 / 44100;
  }
  s.player->Write(s.values.data(), uint32_t(2 * n), length * 100);
}

void PlayMelody(const TMelody& melody) {
  EchoOn();
  PlayTone(0, 1);
  for (int i = 0; i < melody.usedPairs(); ++i) {
    PlayTone(melody.pairs[i].pitch, melody.pairs[i].duration);
    PlayTone(0, 1);
  }
  PlayTone(0, 5);
}

void PlayMelody() { PlayMelody(CurrentMelody()); }

void SetQuestionMelodies(const TQuestionMelodies* table) { State().questions = table; }

void PlayQuestionMelody(int question) {
  const TQuestionMelodies* table = State().questions;
  const TMelody* melody = table ? table->MelodyBlock(question) : nullptr;
  if (!melody) return;
  InitSound();
  PlayMelody(*melody);
}

bool SoundReady() { return State().ready; }

TAsyncPlayer* SoundPlayer() { return State().ready ? State().player.get() : nullptr; }

}  // namespace ratefix
