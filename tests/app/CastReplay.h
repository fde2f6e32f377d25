// A recording replayed into libvterm, up to a moment at a time, for the
// tests that compare what recordings show.
#pragma once

#include <cstdint>
#include <filesystem>

#include "CastFile.h"
#include "common/VtermScreen.h"

namespace vt::test {

// Replays a recording step by step: Until(t) feeds the events up to t.
class TReplay {
 public:
  explicit TReplay(const std::filesystem::path& path)
      : Cast_(ReadCastFile(path.string())),
        Term_(static_cast<int>(HeaderNumber(Cast_.Header, "width")), static_cast<int>(HeaderNumber(Cast_.Header, "height"))) {}
  bool Ok() const { return Cast_.Ok; }
  const TVtermScreen& Until(std::int64_t microseconds) {
    while (Next_ < Cast_.Events.size() && Cast_.Events[Next_].Microseconds <= microseconds) Term_.Feed(Cast_.Events[Next_++].Bytes);
    return Term_;
  }
  // The events one by one up to t; true once stop says so.
  template <typename Stop>
  bool AnyUntil(std::int64_t microseconds, Stop&& stop) {
    while (Next_ < Cast_.Events.size() && Cast_.Events[Next_].Microseconds <= microseconds) {
      Term_.Feed(Cast_.Events[Next_++].Bytes);
      if (stop(Term_)) return true;
    }
    return false;
  }

 private:
  TCastFile Cast_;
  TVtermScreen Term_;
  std::size_t Next_ = 0;
};

}  // namespace vt::test
