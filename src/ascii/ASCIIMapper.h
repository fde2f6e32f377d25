// The colour-to-character converter: a table of 4096 cells (character in
// the low byte, console attribute in the high byte) indexed by the top four
// bits of red, green and blue. Three builders fill the table by mixing
// console colour pairs with characters of known ink coverage; Convert then
// turns a whole frame into console cells with one table read per pixel.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ascii/ColorMath.h"
#include "base/Colors.h"

namespace vt {

class TBitmapEx;
class TWinConsole;

// One mixed colour with the cell that shows it.
struct TMixEntry {
  TColorVec Color;
  std::int32_t Attr = 0;  // console attribute: foreground | background << 4
  std::uint8_t Char = 0;
};

enum TGrayLevels : std::uint8_t { glLightGrayOnly, glAllGrays };

inline constexpr std::int32_t kTableSize = 4096;

class TASCIIMapper {
 public:
  using TTable = std::array<std::uint16_t, kTableSize>;

  // All entries 0 (character 0 on black).
  TASCIIMapper() = default;

  const TTable& Table() const { return Table_; }
  std::uint16_t Entry(std::int32_t index) const { return Table_[static_cast<std::size_t>(index)]; }

  // (red shr 4) or ((green shr 4) shl 4) or ((blue shr 4) shl 8) of a
  // graphics-library colour; the top byte is ignored. 0 .. 4095.
  static constexpr std::int32_t ColorIndex(TColor color) {
    return static_cast<std::int32_t>(((color >> 4) & 0x00F) | ((color >> 8) & 0x0F0) | ((color >> 12) & 0xF00));
  }
  // The colour vector of a table index: each nibble divided by 15.
  static TColorVec IndexToColor(std::int32_t index);

  // The entry of `list` nearest to `color` (earliest of equally near ones),
  // by a plain scan. An empty list raises
  // "Could not find any color for table generation!".
  static const TMixEntry& FindNearest(const TColorVec& color, std::span<const TMixEntry> list);

  // Each builder rebuilds the whole table and returns the number of
  // distinct mixed colours. With a console it prints its progress there.
  // shadeMode 0: shade weights out of 96; any other value: out of 64.
  std::int32_t BuildShadeTable(std::uint8_t shadeMode, TWinConsole* console);
  // All 256 characters by density, in every colour pair.
  std::int32_t BuildColorTable(TWinConsole* console);
  // All characters by density on black, in four greys or light grey only.
  std::int32_t BuildGrayTable(TGrayLevels grays, TWinConsole* console);

  // The progress bar: cellCount full blocks at the text position, cell g in
  // emptyColor when (g * max) div cellCount > pos, else in filledColor.
  // Keeps the console's TextColor, AutoFlush and MoveCursor; flushes once.
  static void DrawProgress(TColor filledColor, TColor emptyColor, std::int32_t pos, std::int32_t max,
                           std::int32_t cellCount, TWinConsole& console);

  // Writes the table entry of every pixel into the console's cells, over
  // the console's size: positions outside the bitmap count as colour
  // $FFFFFFFF (entry 4095). Does not flush.
  void Convert(const TBitmapEx& bitmap, TWinConsole& console) const;

  // The candidate lists the builders mix, in candidate order before any
  // duplicate is dropped (for tests and tools).
  static std::vector<TMixEntry> ShadeCandidates(std::uint8_t shadeMode);
  static std::vector<TMixEntry> ColorCandidates();
  static std::vector<TMixEntry> GrayCandidates(TGrayLevels grays);

 private:
  // Table_ as whole console cells (character, 0, attribute), which Convert
  // stores as they are. Every builder refreshes it.
  void UpdateCells();

  TTable Table_{};
  std::array<std::uint32_t, kTableSize> Cells_{};
};

// The show's five converters, in the order of the index a part names as
// its MapperIndex: 0 shades out of 64, 1 shades out of 96, 2 colour
// characters, 3 characters in four greys, 4 characters in light grey.
inline constexpr std::int32_t kShowMapperCount = 5;

// Builds the five converters in that order, printing each build's progress
// on `console` when one is given; returns their distinct-colour counts.
std::array<std::int32_t, kShowMapperCount> BuildShowMappers(std::span<TASCIIMapper, kShowMapperCount> mappers,
                                                           TWinConsole* console);

}  // namespace vt
