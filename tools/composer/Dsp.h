// The small signal-processing pieces the sample synthesis is made of: a
// seeded noise source, a biquad filter, band-limited oscillators and the
// finishing steps every sample goes through.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace vt::dsp {

inline constexpr double kPi = std::numbers::pi;

// White noise in [-1, 1), reproducible from its seed.
class TNoise {
 public:
  explicit TNoise(std::uint32_t seed) : State_(seed * 2654435761u + 1u) {}
  double Next() {
    State_ ^= State_ << 13;
    State_ ^= State_ >> 17;
    State_ ^= State_ << 5;
    return static_cast<double>(State_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t State_;
};

enum class TFilterKind { fkLowPass, fkHighPass, fkBandPass };

// Second-order filter (the usual audio cookbook forms), direct form I.
class TBiquad {
 public:
  void Set(TFilterKind kind, double cutoff, double q, double rate);
  double Process(double x) {
    double y = B0_ * x + B1_ * X1_ + B2_ * X2_ - A1_ * Y1_ - A2_ * Y2_;
    X2_ = X1_; X1_ = x; Y2_ = Y1_; Y1_ = y;
    return y;
  }

 private:
  double B0_ = 1, B1_ = 0, B2_ = 0, A1_ = 0, A2_ = 0;
  double X1_ = 0, X2_ = 0, Y1_ = 0, Y2_ = 0;
};

enum class TWave { wvSine, wvSaw, wvSquare, wvTriangle };

// One cycle of a wave with only the harmonics below maxHarmonic, so pitched
// samples carry no aliasing; read with linear interpolation.
class TWaveTable {
 public:
  TWaveTable(TWave wave, int maxHarmonic);
  double At(double phase) const;  // phase in cycles, any value

 private:
  std::vector<double> Table_;
};

// Finishing: removes the mean, fades the first and last samples
// (fadeIn/fadeOut in samples), scales the peak to level and rounds to 16 bit.
std::vector<std::int16_t> Finish(std::vector<double> signal, std::size_t fadeIn, std::size_t fadeOut,
                                 double level, bool removeMean);

}  // namespace vt::dsp
