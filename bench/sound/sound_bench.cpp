// Computing and queuing 100 quarter notes (20 s of tones), against real time, against the
// per-value loop the synthesizer had before, and against sox synthesising the same sine tones to
// a file.
//   sound_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// The "x_realtime" counter is seconds of sound per second of wall time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "per_value_tone.h"

#include "platform/audio/sdl_wave_out.h"
#include "platform/audio/virtual_wave_out.h"
#include "ratefix/music/tone_synth.h"

using namespace platform;
using namespace ratefix;

namespace {

constexpr int Notes = 100;
constexpr double NoteSeconds = 0.2;  // a quarter note: 2 units of 100 ms
constexpr double ToneSeconds = Notes * NoteSeconds;
// lead-in, a gap after every note, tail: the melody plays 30.6 s
constexpr double MelodySeconds = 0.1 + Notes * (NoteSeconds + 0.1) + 0.5;

int pitchOf(int i) { return 1 + i * 7 % 24; }

TMelody quarterNotes() {
  TMelody m;
  for (int i = 0; i < Notes; ++i) m.append(uint8_t(pitchOf(i)), 2);
  return m;
}

void reportRate(benchmark::State& state, double soundSeconds) {
  state.counters["x_realtime"] =
      benchmark::Counter(soundSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Sound on a virtual device that never finishes a buffer, so nothing but our own work counts;
// between runs the device finishes everything and the headers are reused.
template <class Play>
void onVirtualDevice(benchmark::State& state, double soundSeconds, Play play) {
  auto backend = std::make_shared<VirtualWaveOut>(1);
  backend->setKeepData(false);
  ScopedWaveOutBackend scope(backend);
  InitSound();
  for (auto _ : state) {
    play();
    state.PauseTiming();
    backend->last()->finishAll();
    state.ResumeTiming();
  }
  DoneSound();
  reportRate(state, soundSeconds);
}

void BM_Tones_100Quarters(benchmark::State& state) {
  onVirtualDevice(state, ToneSeconds, [] {
    EchoOn();
    for (int i = 0; i < Notes; ++i) PlayTone(pitchOf(i), 2);
  });
}

// The same tones through the per-value loop, queued on the same player.
void BM_Tones_100Quarters_PerValueLoop(benchmark::State& state) {
  constexpr int n = 2 * ValuesPerUnit - 1;
  std::vector<int16_t> values(n + 1);
  TEchoRing ring;
  onVirtualDevice(state, ToneSeconds, [&] {
    ring = TEchoRing{};
    for (int i = 0; i < Notes; ++i) {
      PerValueTone(NoteFrequency(pitchOf(i)), n, true, ring, values.data());
      SoundPlayer()->Write(values.data(), 2 * n, 200);
    }
  });
}

// The synthesis alone, new and old, with a check that both give the same values.
template <void (*Tone)(int, int, bool, TEchoRing&, int16_t*)>
void synthesisOnly(benchmark::State& state) {
  constexpr int n = 2 * ValuesPerUnit - 1;
  std::vector<int16_t> values(n + 1), reference(n + 1);
  TEchoRing ring, referenceRing;
  for (int i = 0; i < 3; ++i) {
    Tone(NoteFrequency(pitchOf(i)), n, true, ring, values.data());
    PerValueTone(NoteFrequency(pitchOf(i)), n, true, referenceRing, reference.data());
    if (values != reference) state.SkipWithError("the values differ from the per-value loop's");
  }
  for (auto _ : state) {
    ring = TEchoRing{};
    for (int i = 0; i < Notes; ++i) Tone(NoteFrequency(pitchOf(i)), n, true, ring, values.data());
    benchmark::DoNotOptimize(values.data());
  }
  reportRate(state, ToneSeconds);
}
void BM_Synthesis_100Quarters(benchmark::State& state) { synthesisOnly<ComputeTone>(state); }
void BM_Synthesis_100Quarters_PerValueLoop(benchmark::State& state) { synthesisOnly<PerValueTone>(state); }

void BM_Melody_100Quarters(benchmark::State& state) {
  TMelody melody = quarterNotes();
  onVirtualDevice(state, MelodySeconds, [&] { PlayMelody(melody); });
}

// The same melody on SDL's dummy driver, whose thread plays along: the main thread still only
// computes and queues.
void BM_Melody_100Quarters_SdlDummy(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ScopedWaveOutBackend scope(sdlWaveOutBackend());
  TMelody melody = quarterNotes();
  for (auto _ : state) {
    InitSound();
    PlayMelody(melody);
    state.PauseTiming();
    DoneSound();
    state.ResumeTiming();
  }
  reportRate(state, MelodySeconds);
}

void BM_Sox_100SineTones(benchmark::State& state) {
  if (std::system("sox --version >/dev/null 2>&1") != 0) {
    state.SkipWithError("sox is not installed");
    return;
  }
  auto out = std::filesystem::temp_directory_path() / "sound_bench_sox.wav";
  std::string command = "sox -n -r 44100 -c 2 -b 16 '" + out.string() + "'";
  for (int i = 0; i < Notes; ++i)
    command += std::string(i ? " :" : "") + " synth 0.2 sine " + std::to_string(2 * NoteFrequency(pitchOf(i)));
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("sox failed");
  std::filesystem::remove(out);
  reportRate(state, ToneSeconds);
}

}  // namespace

BENCHMARK(BM_Tones_100Quarters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tones_100Quarters_PerValueLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Synthesis_100Quarters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Synthesis_100Quarters_PerValueLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Melody_100Quarters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Melody_100Quarters_SdlDummy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sox_100SineTones)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
