// The five converters of the show, built once per test program (without a
// console) and shared by the table and conversion tests.
#pragma once

#include <array>

#include "ascii/ASCIIMapper.h"

namespace vt::testing {

struct TShowMappers {
  std::array<TASCIIMapper, 5> Mappers;
  std::array<std::int32_t, 5> Counts{};
};

inline const TShowMappers& ShowMappers() {
  static const TShowMappers built = [] {
    TShowMappers m;
    m.Counts[0] = m.Mappers[0].BuildShadeTable(1, nullptr);
    m.Counts[1] = m.Mappers[1].BuildShadeTable(0, nullptr);
    m.Counts[2] = m.Mappers[2].BuildColorTable(nullptr);
    m.Counts[3] = m.Mappers[3].BuildGrayTable(glAllGrays, nullptr);
    m.Counts[4] = m.Mappers[4].BuildGrayTable(glLightGrayOnly, nullptr);
    return m;
  }();
  return built;
}

}  // namespace vt::testing
