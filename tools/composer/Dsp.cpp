// Filters, wave tables and the finishing steps of the sample synthesis.
#include "Dsp.h"

#include <algorithm>

namespace vt::dsp {

// Computes filter coefficients, builds one-cycle wave tables and turns a floating-point signal
// into 16-bit samples. Set replaces only the coefficients and leaves the filter's past inputs and
// outputs alone, so it can be called between Process calls to move the cutoff without a restart. A
// table is filled and scaled to a peak of 1 once, in its constructor; At then only reads it.
void TBiquad::Set(TFilterKind kind, double cutoff, double q, double rate) {
  // The ceiling stays below half the rate, where sin(w) and so alpha would fall to zero; at 44100
  // Hz it is 19845 Hz.
  cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
  double w = 2 * kPi * cutoff / rate;
  double cw = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.1));
  double b0, b1, b2;
  switch (kind) {
    case TFilterKind::fkLowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
    case TFilterKind::fkHighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
    default: b0 = alpha; b1 = 0; b2 = -alpha; break;
  }
  double a0 = 1 + alpha;
  B0_ = b0 / a0; B1_ = b1 / a0; B2_ = b2 / a0;
  A1_ = -2 * cw / a0; A2_ = (1 - alpha) / a0;
}

TWaveTable::TWaveTable(TWave wave, int maxHarmonic) : Table_(4096, 0.0) {
  const std::size_t n = Table_.size();
  // With no harmonics the table would stay silent and the peak division below would divide by
  // zero.
  maxHarmonic = std::max(1, maxHarmonic);
  for (std::size_t i = 0; i < n; ++i) {
    double x = 2 * kPi * static_cast<double>(i) / static_cast<double>(n), v = 0;
    if (wave == TWave::wvSine) {
      v = std::sin(x);
    } else {
      for (int h = 1; h <= maxHarmonic; ++h) {
        // A soft roll-off of the top harmonics avoids ringing (Gibbs) edges.
        double taper = std::cos(0.5 * kPi * (h - 1) / maxHarmonic);
        if (wave == TWave::wvSaw) v += taper * std::sin(h * x) / h;
        else if (wave == TWave::wvSquare && h % 2 == 1) v += taper * std::sin(h * x) / h;
        else if (wave == TWave::wvTriangle && h % 2 == 1)
          v += taper * ((h / 2) % 2 ? -1.0 : 1.0) * std::sin(h * x) / (h * h);
      }
    }
    Table_[i] = v;
  }
  double peak = 0;
  for (double v : Table_) peak = std::max(peak, std::abs(v));
  for (double& v : Table_) v /= peak;
}

double TWaveTable::At(double phase) const {
  // Subtracting the floor wraps negative phases too: -0.25 becomes 0.75, table position 3072.
  double f = (phase - std::floor(phase)) * static_cast<double>(Table_.size());
  std::size_t i = static_cast<std::size_t>(f) % Table_.size();
  double frac = f - std::floor(f);
  return Table_[i] + (Table_[(i + 1) % Table_.size()] - Table_[i]) * frac;
}

std::vector<std::int16_t> Finish(std::vector<double> signal, std::size_t fadeIn, std::size_t fadeOut,
                                 double level, bool removeMean) {
  const std::size_t n = signal.size();
  // Done before the fades, because a shift afterwards would lift the faded ends off zero.
  if (removeMean && n > 0) {
    double mean = 0;
    for (double v : signal) mean += v;
    mean /= static_cast<double>(n);
    for (double& v : signal) v -= mean;
  }
  fadeIn = std::min(fadeIn, n);
  fadeOut = std::min(fadeOut, n);
  for (std::size_t i = 0; i < fadeIn; ++i) signal[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
  // The last sample reaches exactly zero so a one-shot never ends on a step.
  for (std::size_t i = 0; i < fadeOut; ++i)
    signal[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
  double peak = 0;
  for (double v : signal) peak = std::max(peak, std::abs(v));
  // A silent signal gets gain 0 instead of a division by zero.
  double gain = peak > 0 ? level * 32767.0 / peak : 0.0;
  std::vector<std::int16_t> out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(std::lround(signal[i] * gain), -32767L, 32767L));
  return out;
}

}  // namespace vt::dsp
