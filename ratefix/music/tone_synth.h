#pragma once
// The tone synthesizer: sine tones with attack, release and an optional echo, as 16-bit stereo
// values at 44100 frames per second, queued on one TAsyncPlayer. Main thread only.
#include <string>

#include "ratefix/music/Asplayer.h"
#include "ratefix/music/melody.h"
#include "ratefix/music/tone_values.h"

namespace ratefix {

inline constexpr int ValuesPerUnit = 8820;  // one duration unit
inline constexpr int PreviewLength = 20;    // PlayTone length of the short preview tone

// Opens the player and makes the sound state ready; nothing when already ready. Raises
// platform::AppError when no device opens, and the state stays not ready.
void InitSound();
void DoneSound();
void EchoOn();
void EchoOff();

// The frequency of pitch 1..24, 0 for a rest and for anything else.
int NoteFrequency(int pitch);

// Computes and queues one tone of length duration units (1 unit = 100 ms), or the preview tone
// for PreviewLength. Nothing when not ready, and nothing for a length below 1 or too long for
// the value buffer (above 10 units). A player that an error has closed is opened again first.
void PlayTone(int pitch, int length);

// Why the melody cannot be queued now, empty when it can (or when there is no sound): its tones
// would take more of the player's buffers than are free, counting those still playing.
std::string MelodyRefusal(const TMelody& melody);

// Echo on, a rest, every pair followed by a rest, and a tail for the echo. A melody refused as
// above raises platform::AppError with that text before anything is queued.
void PlayMelody(const TMelody& melody);
void PlayMelody();  // the current melody

// Where PlayQuestionMelody finds the melody blocks of the quiz editor's question entries.
class TQuestionMelodies {
 public:
  virtual ~TQuestionMelodies() = default;
  // The melody block of entry question, nullptr when it has none.
  virtual const TMelody* MelodyBlock(int question) const = 0;
};
void SetQuestionMelodies(const TQuestionMelodies* table);  // nullptr: no table

// Plays the melody block of a question entry (InitSound first); nothing without one.
void PlayQuestionMelody(int question);

// The sound state, for the melody editor and tests.
bool SoundReady();
TAsyncPlayer* SoundPlayer();  // nullptr when not ready

}  // namespace ratefix
