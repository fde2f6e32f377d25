// The five converters of the show, built once per test program (without a
// console) and shared by the table and conversion tests.
#pragma once

#include <array>

#include "ascii/ASCIIMapper.h"

namespace vt::test {

struct TShowMappers {
  std::array<TASCIIMapper, kShowMapperCount> Mappers;
  std::array<std::int32_t, kShowMapperCount> Counts{};
};

inline const TShowMappers& ShowMappers() {
  static const TShowMappers built = [] {
    TShowMappers m;
    m.Counts = BuildShowMappers(m.Mappers, nullptr);
    return m;
  }();
  return built;
}

}  // namespace vt::test
