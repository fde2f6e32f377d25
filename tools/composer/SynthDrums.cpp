// Unpitched synthesizers: kick (and toms), snare, hats and cymbals, the
// impact boom and the noise riser.
#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "Instrument.h"
#include "Synth.h"

namespace vt::synth {
namespace {

// Renders drum and effect sounds sample by sample, with no loop and no root note. Each generator
// reads its parameters, sizes the signal through Length, then mixes sines, square waves or
// filtered noise under fading envelopes, except Riser, whose level climbs. Phases, filters and the
// noise source carry state from one sample to the next, so samples have to be computed in order.
// Kick and Boom share the falling sine of TSweep and end in Drive.
constexpr double kSr = kSampleRate;
constexpr double kTwoPi = 2 * dsp::kPi;

std::size_t Length(TParams& p, double fallback) {
  return static_cast<std::size_t>(p.Num("seconds", fallback, 0.02, 10) * kSr);
}

dsp::TNoise NoiseOf(TParams& p) {
  return dsp::TNoise(static_cast<std::uint32_t>(p.Int("seed", 7, 0, 1000000)));
}

// Soft saturation that keeps small signals linear.
double Drive(double x, double amount) {
  // Dividing by tanh(1 + amount) maps an input of 1 to 1 whatever the drive; larger inputs flatten
  // out above it, near 1.105 at amount 0.5.
  return amount > 0 ? std::tanh(x * (1 + amount)) / std::tanh(1 + amount) : x;
}

// A falling sine: start Hz to end Hz with the time constant sweep.
struct TSweep {
  double Start, End, Tau, Phase = 0;
  double Next(double t) {
    // The phase is summed in cycles, since sin(2 pi f t) with a changing f would give the wrong
    // pitch. Call this once per sample with t rising; with the Kick defaults the pitch starts at
    // 150 Hz and is near 84 Hz after one Tau.
    Phase += (End + (Start - End) * std::exp(-t / Tau)) / kSr;
    return std::sin(kTwoPi * Phase);
  }
};

}  // namespace

TRendered Kick(TParams& p) {
  TSweep body{p.Num("start", 150, 20, 2000), p.Num("end", 45, 20, 2000), p.Num("sweep", 0.04, 0.001, 2)};
  const double decay = p.Num("decay", 0.18, 0.005, 5), click = p.Num("click", 0.3, 0, 2);
  const double drive = p.Num("drive", 0.5, 0, 10);
  const std::size_t n = Length(p, 0.5);
  auto noise = NoiseOf(p);
  dsp::TBiquad soften;
  soften.Set(dsp::TFilterKind::fkLowPass, 4000, 0.707, kSr);
  TRendered out;
  out.Signal.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSr;
    double attack = std::min(1.0, t / 0.0015);
    double x = body.Next(t) * std::exp(-t / decay) * attack;
    // The click is added outside the attack ramp, which would swallow much of its 3 ms burst.
    x += click * soften.Process(noise.Next()) * std::exp(-t / 0.003);
    out.Signal[i] = Drive(x, drive);
  }
  return out;
}

TRendered Snare(TParams& p) {
  const double tone = p.Num("tone", 185, 40, 2000), toneDecay = p.Num("tonedecay", 0.06, 0.002, 2);
  const double level = p.Num("noise", 0.8, 0, 4), noiseDecay = p.Num("noisedecay", 0.12, 0.002, 4);
  const std::size_t n = Length(p, 0.35);
  auto noise = NoiseOf(p);
  dsp::TBiquad high, body;
  high.Set(dsp::TFilterKind::fkHighPass, p.Num("cutoff", 1800, 100, 15000), 0.707, kSr);
  body.Set(dsp::TFilterKind::fkBandPass, p.Num("band", 5000, 200, 15000), 0.8, kSr);
  TRendered out;
  out.Signal.resize(n);
  double phase1 = 0, phase2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSr;
    // The pitch starts at 1.4 times tone and settles with a 10 ms constant: 259 Hz down to 185 Hz
    // by default.
    phase1 += tone * (1 + 0.4 * std::exp(-t / 0.01)) / kSr;
    phase2 += tone * 1.63 / kSr;
    double drum = (std::sin(kTwoPi * phase1) + 0.45 * std::sin(kTwoPi * phase2)) * std::exp(-t / toneDecay);
    // One noise value feeds both filters, so their outputs stay parts of the same hiss.
    double w = noise.Next();
    double hiss = (high.Process(w) + 0.6 * body.Process(w)) * level * std::exp(-t / noiseDecay);
    out.Signal[i] = (drum + hiss) * std::min(1.0, t / 0.0008);
  }
  return out;
}

TRendered Hat(TParams& p) {
  // The metallic part: six square waves at inharmonic ratios, as the classic
  // analogue cymbal circuits do, mixed with noise and high-passed.
  static constexpr double kRatios[6] = {2.0, 3.0, 4.16, 5.43, 6.79, 8.21};
  const double pitch = p.Num("pitch", 40, 10, 400), metal = p.Num("metal", 0.5, 0, 1);
  const double decay = p.Num("decay", 0.04, 0.002, 5);
  const double cutoff = p.Num("cutoff", 7000, 500, 16000);
  const std::size_t n = Length(p, 0.2);
  auto noise = NoiseOf(p);
  // Two equal high-passes in series double the slope; each needs its own object for its own
  // history.
  dsp::TBiquad hp1, hp2;
  hp1.Set(dsp::TFilterKind::fkHighPass, cutoff, 0.707, kSr);
  hp2.Set(dsp::TFilterKind::fkHighPass, cutoff, 0.707, kSr);
  TRendered out;
  out.Signal.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSr, m = 0;
    // The phase can come straight from t because these pitches are fixed. Six signs add up to
    // -6..6, hence the division by 6 below.
    for (double r : kRatios) m += std::sin(kTwoPi * pitch * r * t) >= 0 ? 1.0 : -1.0;
    double x = metal * m / 6 + (1 - metal) * noise.Next();
    out.Signal[i] = hp2.Process(hp1.Process(x)) * std::exp(-t / decay) * std::min(1.0, t / 0.0005);
  }
  return out;
}

TRendered Boom(TParams& p) {
  TSweep body{p.Num("start", 90, 20, 2000), p.Num("end", 28, 20, 2000), p.Num("sweep", 0.6, 0.001, 5)};
  const double decay = p.Num("decay", 1.2, 0.01, 10), rumble = p.Num("rumble", 0.6, 0, 4);
  const double noiseDecay = p.Num("noisedecay", 0.8, 0.01, 10), drive = p.Num("drive", 1.0, 0, 10);
  const std::size_t n = Length(p, 3.0);
  auto noise = NoiseOf(p);
  dsp::TBiquad dark;
  TRendered out;
  out.Signal.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSr;
    // i = 0 passes the test, so the filter is set before its first use. The cutoff falls from 3150
    // Hz towards 150 Hz.
    if (i % 32 == 0) dark.Set(dsp::TFilterKind::fkLowPass, 150 + 3000 * std::exp(-t / 0.15), 0.9, kSr);
    double x = body.Next(t) * std::exp(-t / decay);
    x += rumble * dark.Process(noise.Next()) * std::exp(-t / noiseDecay);
    out.Signal[i] = Drive(x * std::min(1.0, t / 0.002), drive);
  }
  return out;
}

TRendered Riser(TParams& p) {
  const double start = p.Num("start", 300, 20, 15000), end = p.Num("end", 6000, 20, 15000);
  const double q = p.Num("q", 2.0, 0.3, 20);
  const std::size_t n = Length(p, 4.0);
  auto noise = NoiseOf(p);
  dsp::TBiquad band;
  TRendered out;
  out.Signal.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double u = static_cast<double>(i) / static_cast<double>(n);
    // Equal times give equal pitch ratios: 300 to 6000 Hz passes about 1342 Hz halfway, where the
    // u * u level is a quarter.
    if (i % 32 == 0) band.Set(dsp::TFilterKind::fkBandPass, start * std::pow(end / start, u), q, kSr);
    out.Signal[i] = band.Process(noise.Next()) * u * u;
  }
  return out;
}

}  // namespace vt::synth
