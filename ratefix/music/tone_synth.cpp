#include "ratefix/music/tone_synth.h"

#include <memory>
#include <vector>

namespace ratefix {
namespace {

constexpr size_t ValueBufferBytes = 176402;

struct SoundState {
  bool ready = false;
  std::vector<int16_t> values;
  std::unique_ptr<TAsyncPlayer> player;
  bool echo = false;
  TEchoRing ring;
  const TQuestionMelodies* questions = nullptr;
};

// Never destroyed: a player still open at exit must not outlive the wave output layer.
SoundState& State() {
  static SoundState& s = *new SoundState;
  return s;
}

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
  s.ring.values.fill(0);
  s.ring.position = 1;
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
  s.ring.values.fill(0);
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
  int n;
  if (length == PreviewLength)
    n = 4409;
  else if (length >= 1 && size_t(length) * ValuesPerUnit <= s.values.size())
    n = length * ValuesPerUnit - 1;
  else
    return;  // would write past the value buffer
  ComputeTone(NoteFrequency(pitch), n, s.echo, s.ring, s.values.data());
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
