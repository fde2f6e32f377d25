#include "base/Numeric.h"

#include <limits>

namespace vt {

namespace {
template <typename Int>
Int Saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(v);
}
}  // namespace

std::int64_t RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-
  // even unless someone changed it; std::rint would too. Do it by hand so a
  // changed mode cannot alter the show.
  const double floor = std::floor(value);
  const double diff = value - floor;
  double r;
  if (diff > 0.5) {
    r = floor + 1.0;
  } else if (diff < 0.5) {
    r = floor;
  } else {
    r = (std::fmod(floor, 2.0) == 0.0) ? floor : floor + 1.0;
  }
  return Saturate<std::int64_t>(r);
}

std::int32_t Round32(double value) {
  return Saturate<std::int32_t>(static_cast<double>(RoundHalfEven(value)));
}

std::int32_t Trunc32(double value) { return Saturate<std::int32_t>(std::trunc(value)); }

}  // namespace vt
