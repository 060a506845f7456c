#include "tools/sounds/sound_design.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sounds {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Dt = 1.0 / SampleRate;

double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// Deterministic noise, so every build makes the same bytes.
struct Noise {
  uint32_t state = 0x2545F491;
  double next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1 << 24) * 2 - 1;
  }
};

// A band-limited tone from its partials: amplitude of partial k is weights[k-1].
double partials(double phase, const std::vector<double>& weights, double f) {
  double v = 0;
  for (size_t k = 1; k <= weights.size(); ++k) {
    if (f * double(k) > SampleRate * 0.45) break;  // keep below Nyquist
    v += weights[k - 1] * std::sin(2 * Pi * phase * double(k));
  }
  return v;
}

// Linear attack, then exponential decay with time constant tau.
double strike(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Brings the loudest sample to peak and fades the last milliseconds out, so no sound ends in a
// step.
void finish(std::vector<float>& s, double peak, double fadeSeconds) {
  float max = 0;
  for (float x : s) max = std::max(max, std::abs(x));
  if (max > 0)
    for (float& x : s) x = float(x / max * peak);
  int fade = std::min<int>(int(s.size()), int(fadeSeconds * SampleRate));
  for (int i = 0; i < fade; ++i) s[s.size() - 1 - i] *= float(i) / float(fade);
}

// One bell-like note starting at t0.
void addBell(std::vector<float>& s, double t0, double f, double level, double tau) {
  static const std::vector<double> weights = {1.0, 0.0, 0.28, 0.0, 0.12, 0.0, 0.05};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) * Dt - t0;
    if (t < 0) continue;
    // a slightly stretched second partial gives the chime its colour
    double v = partials(f * t, weights, f) + 0.35 * std::sin(2 * Pi * f * 2.76 * t) * std::exp(-t / 0.08);
    s[i] += float(level * strike(t, 0.004, tau) * v);
  }
}

// A brass-like note: bright partials that open up during the attack, with a little vibrato.
void addBrass(std::vector<float>& s, double t0, double t1, double f, double level) {
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) * Dt;
    if (t < t0 || t > t1 + 0.06) continue;
    double u = t - t0;
    double vibrato = u > 0.15 ? 1 + 0.006 * std::sin(2 * Pi * 5.5 * u) : 1;
    phase += f * vibrato * Dt;
    double open = std::min(1.0, u / 0.04);
    std::vector<double> w;
    for (int k = 1; k <= 10; ++k) w.push_back(std::pow(0.72 - 0.25 * (1 - open), k - 1) / k * 2);
    double env = std::min(1.0, u / 0.015);
    if (t > t1) env *= 1 - (t - t1) / 0.06;
    s[i] += float(level * env * partials(phase, w, f));
  }
}

}  // namespace

int sampleCount(double seconds) { return int(std::lround(seconds * SampleRate)); }

std::vector<float> click(int n) {
  // A short knock: a damped 2.4 kHz ping over a burst of noise.
  std::vector<float> s(static_cast<size_t>(n));
  Noise noise;
  double low = 0;
  for (int i = 0; i < n; ++i) {
    double t = i * Dt;
    low += 0.35 * (noise.next() - low);
    double ping = std::sin(2 * Pi * 2400 * t) * std::exp(-t / 0.0035);
    double burst = low * std::exp(-t / 0.0015);
    s[size_t(i)] = float(ping + 0.8 * burst);
  }
  finish(s, 0.85, 0.004);
  return s;
}

std::vector<float> questionSignal(int n) {
  // "Ding-dong?": two soft chimes, the second a fourth above, left to ring.
  std::vector<float> s(static_cast<size_t>(n));
  addBell(s, 0.0, midi(81), 1.0, 0.22);     // a''
  addBell(s, 0.26, midi(86), 0.9, 0.30);    // d'''
  finish(s, 0.8, 0.05);
  return s;
}

std::vector<float> right(int n) {
  // A bright major arpeggio running up, its top note shimmering.
  std::vector<float> s(static_cast<size_t>(n));
  const double notes[] = {72, 76, 79, 84};  // c'' e'' g'' c'''
  const std::vector<double> weights = {1.0, 0.5, 0.33, 0.2, 0.12, 0.08};
  for (int k = 0; k < 4; ++k) {
    double t0 = k * 0.075, f = midi(notes[k]);
    double tau = k == 3 ? 0.22 : 0.09;
    for (int i = 0; i < n; ++i) {
      double t = i * Dt - t0;
      if (t < 0) continue;
      double shimmer = k == 3 ? 1 + 0.25 * std::sin(2 * Pi * 9 * t) : 1;
      s[size_t(i)] += float(strike(t, 0.005, tau) * shimmer * partials(f * t, weights, f));
    }
  }
  finish(s, 0.85, 0.03);
  return s;
}

std::vector<float> wrong(int n) {
  // A low buzzer falling in two steps and sagging at the end: "wah-waah".
  std::vector<float> s(static_cast<size_t>(n));
  double phase = 0;
  const std::vector<double> weights = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12};
  for (int i = 0; i < n; ++i) {
    double t = i * Dt;
    double f;
    if (t < 0.36)
      f = 185 - 15 * t / 0.36;  // f sharp, sagging
    else
      f = 147 - 35 * (t - 0.36) / 0.57;  // d, falling further
    phase += f * Dt;
    // a smooth dip between the two steps; a hard one would click
    double gap = t > 0.32 && t < 0.40 ? 1 - 0.75 * std::pow(std::sin(Pi * (t - 0.32) / 0.08), 2) : 1;
    double wah = 0.75 + 0.25 * std::sin(2 * Pi * 3 * t);
    double env = std::min(1.0, t / 0.02) * (t > 0.7 ? std::exp(-(t - 0.7) / 0.12) : 1);
    s[size_t(i)] = float(env * gap * wah * partials(phase, weights, f));
  }
  finish(s, 0.85, 0.04);
  return s;
}

std::vector<float> fanfare(int n) {
  // "Ta-ta-ta-taaa": g' c'' e'' and a held g'' over a c major chord.
  std::vector<float> s(static_cast<size_t>(n));
  addBrass(s, 0.00, 0.11, midi(67), 1.0);
  addBrass(s, 0.13, 0.24, midi(72), 1.0);
  addBrass(s, 0.26, 0.37, midi(76), 1.0);
  addBrass(s, 0.39, 1.02, midi(79), 1.0);
  addBrass(s, 0.39, 1.02, midi(72), 0.55);
  addBrass(s, 0.39, 1.02, midi(64), 0.45);
  finish(s, 0.85, 0.04);
  return s;
}

const std::vector<Effect>& effects() {
  static const std::vector<Effect> list = {
      {"XXBA", 0.02, &click},
      {"XXBB", 1.03, &questionSignal},
      {"XXBC", 0.60, &right},
      {"XXBD", 0.93, &wrong},
      {"XXBE", 1.12, &fanfare},
  };
  return list;
}

std::string toPcm8(const std::vector<float>& samples) {
  std::string pcm;
  pcm.reserve(samples.size());
  for (float x : samples) pcm += char(uint8_t(std::clamp(std::lround(128 + x * 127.0), 0L, 255L)));
  return pcm;
}

}  // namespace sounds
