#include "ratefix/music/tone_synth.h"

#include <memory>
#include <vector>

#include "platform/core/errors.h"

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

namespace {

const char* const TooLongText = "Die Melodie ist zu lang zum Anh\xF6ren.\rBitte k\xFCrzen Sie sie.";
const char* const StillPlayingText =
    "Die Melodie passt nicht mehr in die Wiedergabe, solange die vorige noch spielt.\r"
    "Bitte warten Sie, bis sie zu Ende ist.";

// The values a tone of that length writes; 0 for a length that plays nothing, such as one
// longer than the value buffer holds.
int ToneValues(int length) {
  if (length == PreviewLength) return 4409;
  if (length >= 1 && length * ValuesPerUnit <= MaxToneValues) return length * ValuesPerUnit - 1;
  return 0;
}

// The player's buffers a tone takes: its values are written in one piece, cut to buffer size.
int ToneBuffers(int length, int bufferSize) { return (2 * ToneValues(length) + bufferSize - 1) / bufferSize; }

// An error closed the player (its buffers ran out, a write failed): it opens again, so that one
// failure does not silence every later tone. When it cannot, the state is no longer ready.
void Reopen(SoundState& s) {
  try {
    s.player->Open(44100, 16, 2);
    s.player->Start();
  } catch (...) {
    DoneSound();
    throw;
  }
}

}  // namespace

void PlayTone(int pitch, int length) {
  SoundState& s = State();
  if (!s.ready) return;
  const int n = ToneValues(length);
  if (n == 0) return;
  if (!s.player->Device()) Reopen(s);
  ComputeTone(NoteFrequency(pitch), n, s.echo, s.ring, s.values.data());
  s.player->Write(s.values.data(), uint32_t(2 * n), length * 100);
}

std::string MelodyRefusal(const TMelody& melody) {
  const TAsyncPlayer* player = SoundPlayer();
  if (!player) return {};
  const int size = player->BufferSize();
  int needed = ToneBuffers(1, size) + ToneBuffers(5, size);  // lead-in and tail
  for (int i = 0; i < melody.usedPairs(); ++i)
    needed += ToneBuffers(melody.pairs[i].duration, size) + ToneBuffers(1, size);  // with its gap
  if (needed > TAsyncPlayer::MaxHeaders) return TooLongText;
  // Counted as if none of those still playing finished while the melody is queued.
  if (needed > TAsyncPlayer::MaxHeaders - player->BuffersInUse()) return StillPlayingText;
  return {};
}

void PlayMelody(const TMelody& melody) {
  if (const std::string refusal = MelodyRefusal(melody); !refusal.empty()) throw platform::AppError(refusal);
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
