// Which of the show's five converters a part is shown with: the index it
// passes to SetMapperIndex. BuildShowMappers builds them in index order.
#pragma once

#include <cstdint>

namespace vt {

inline constexpr std::int32_t kShades64Mapper = 0;    // shade characters, weights out of 64
inline constexpr std::int32_t kShades96Mapper = 1;    // shade characters, weights out of 96
inline constexpr std::int32_t kColorCharsMapper = 2;  // all 256 characters in all colour pairs
inline constexpr std::int32_t kFourGraysMapper = 3;   // characters in four grey levels on black
inline constexpr std::int32_t kLightGrayMapper = 4;   // characters in light grey on black

}  // namespace vt
