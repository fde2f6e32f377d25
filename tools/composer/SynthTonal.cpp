// Pitched synthesizers: the looped oscillator bank, the pluck and the bell.
//
// A looped tone is made exactly periodic over its loop: every oscillator runs
// a whole number of cycles in the loop length, so the loop joins without a
// step and needs no cross-fade. The small pitch error this rounding causes
// is given back through the sample's playback rate.
#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "Instrument.h"
#include "Synth.h"

namespace vt::synth {
namespace {

constexpr double kSr = kSampleRate;

dsp::TWave WaveOf(TParams& p, const std::string& key, const std::string& fallback) {
  std::string name = p.Text(key, fallback);
  if (name == "saw") return dsp::TWave::wvSaw;
  if (name == "square") return dsp::TWave::wvSquare;
  if (name == "triangle") return dsp::TWave::wvTriangle;
  if (name == "sine") return dsp::TWave::wvSine;
  p.Fail("unknown wave '" + name + "'");
}

int Harmonics(double hz) { return std::max(1, static_cast<int>(12000.0 / hz)); }

// The oscillator bank shared by Tone and Pluck: frequencies in Hz per voice.
struct TBank {
  TBank(TParams& p, double baseHz, bool quantize, double loopSamples)
      : Main(WaveOf(p, "wave", "saw"), Harmonics(baseHz)),
        Second(WaveOf(p, "wave2", "sine"), Harmonics(baseHz * 2)) {
    int voices = p.Int("voices", 1, 1, 9);
    double detune = p.Num("detune", 0, 0, 100);
    Mix2 = p.Has("wave2") ? p.Num("mix2", 0.5, 0, 1) : 0.0;
    int octave2 = p.Int("octave2", 0, -2, 2);
    Sub = p.Num("sub", 0, 0, 1);
    dsp::TNoise noise(static_cast<std::uint32_t>(p.Int("seed", 1, 0, 1000000)));
    auto q = [&](double hz) {
      return quantize ? std::max(1.0, std::round(hz * loopSamples / kSr)) * kSr / loopSamples : hz;
    };
    double base = baseHz;
    if (quantize) {
      // A multiple of 4 cycles keeps the octaves below whole as well.
      double cycles = std::max(4.0, 4.0 * std::round(baseHz * loopSamples / kSr / 4.0));
      base = cycles * kSr / loopSamples;
    }
    PitchFactor = base / baseHz;
    for (int v = 0; v < voices; ++v) {
      double cents = voices > 1 ? detune * (static_cast<double>(v) / (voices - 1) - 0.5) : 0.0;
      Voices.push_back({q(base * std::pow(2.0, cents / 1200.0)), voices > 1 ? (noise.Next() + 1) / 2 : 0.0});
    }
    SecondHz = base * std::pow(2.0, octave2);
    SubHz = base / 2;
    Gain = 1.0 / std::sqrt(static_cast<double>(voices));
  }

  double At(double t) const {
    double v = 0;
    for (const auto& [hz, phase] : Voices) v += Main.At(phase + hz * t);
    v *= Gain;
    if (Mix2 > 0) v = v * (1 - Mix2) + Mix2 * Second.At(SecondHz * t);
    if (Sub > 0) v += Sub * std::sin(2 * dsp::kPi * SubHz * t);
    return v;
  }

  dsp::TWaveTable Main, Second;
  std::vector<std::pair<double, double>> Voices;  // Hz, start phase
  double Mix2 = 0, Sub = 0, SecondHz = 0, SubHz = 0, Gain = 1, PitchFactor = 1;
};

}  // namespace

TRendered Tone(TParams& p, double rootHz) {
  const double loop = std::round(p.Num("cycle", 1.0, 0.1, 4.0) * kSr);
  TBank bank(p, rootHz, true, loop);
  dsp::TBiquad filter;
  filter.Set(dsp::TFilterKind::fkLowPass, p.Num("cutoff", 18000, 20, 20000), p.Num("q", 0.707, 0.3, 8), kSr);
  // The filter runs in for a while before the kept part so its start-up
  // transient is gone by the loop (the input itself is periodic).
  const std::size_t preroll = static_cast<std::size_t>(0.5 * kSr);
  const std::size_t head = static_cast<std::size_t>(0.01 * kSr);
  const std::size_t total = preroll + head + static_cast<std::size_t>(loop);
  TRendered out;
  out.Signal.reserve(total - preroll);
  for (std::size_t i = 0; i < total; ++i) {
    double y = filter.Process(bank.At(static_cast<double>(i) / kSr));
    if (i >= preroll) out.Signal.push_back(y);
  }
  out.Loop = true;
  out.LoopBegin = head;
  out.PitchFactor = bank.PitchFactor;
  return out;
}

TRendered Pluck(TParams& p, double rootHz) {
  TBank bank(p, rootHz, false, 1.0);
  const double seconds = p.Num("seconds", 1.0, 0.05, 8);
  const double decay = p.Num("decay", 0.3, 0.005, 10);
  const double start = p.Num("cutoff", 6000, 20, 20000), end = p.Num("cutoffend", 800, 20, 20000);
  const double sweep = p.Num("sweep", 0.15, 0.001, 10), q = p.Num("q", 0.707, 0.3, 8);
  dsp::TBiquad filter;
  const std::size_t n = static_cast<std::size_t>(seconds * kSr);
  TRendered out;
  out.Signal.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSr;
    if (i % 16 == 0) filter.Set(dsp::TFilterKind::fkLowPass, end + (start - end) * std::exp(-t / sweep), q, kSr);
    out.Signal[i] = filter.Process(bank.At(t)) * std::exp(-t / decay);
  }
  return out;
}

TRendered Bell(TParams& p, double rootHz) {
  const double ratio = p.Num("ratio", 3.5, 0.1, 16), index = p.Num("index", 2.0, 0, 20);
  const double idecay = p.Num("idecay", 0.4, 0.005, 10), decay = p.Num("decay", 1.2, 0.01, 10);
  const double seconds = p.Num("seconds", 2.5, 0.05, 8);
  const std::size_t n = static_cast<std::size_t>(seconds * kSr);
  TRendered out;
  out.Signal.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSr;
    double mod = index * std::exp(-t / idecay) * std::sin(2 * dsp::kPi * rootHz * ratio * t);
    double body = std::sin(2 * dsp::kPi * rootHz * t + mod);
    double shimmer = 0.2 * std::sin(2 * dsp::kPi * rootHz * 4.0 * t) * std::exp(-t / (decay * 0.3));
    out.Signal[i] = (body + shimmer) * std::exp(-t / decay);
  }
  return out;
}

}  // namespace vt::synth
