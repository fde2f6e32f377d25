// The tables' colour vectors come from the console's RGB palette: both
// headers in one file, and every colour's vector is its RGB bytes as the
// levels 0, 0.5, 0.75 and 1.
#include <gtest/gtest.h>

#include "ascii/ColorMath.h"
#include "ascii/GlyphTables.h"
#include "console/Cp437.h"

namespace vt {
namespace {

double Level(std::uint8_t byte) {
  switch (byte) {
    case 0: return 0.0;
    case 128: return 0.5;
    case 192: return 0.75;
    case 255: return 1.0;
    default: ADD_FAILURE() << "console byte " << int{byte}; return -1.0;
  }
}

TEST(Palette, ColorVectorsAreTheConsoleRgbLevels) {
  for (std::size_t c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    const TRgb& rgb = kConsolePalette[c];
    EXPECT_EQ(kConsoleColorVecs[c].R, Level(rgb.R));
    EXPECT_EQ(kConsoleColorVecs[c].G, Level(rgb.G));
    EXPECT_EQ(kConsoleColorVecs[c].B, Level(rgb.B));
  }
}

TEST(Palette, GrayLevelsShowTheirOwnConsoleColor) {
  for (const TGrayLevel& g : kGrayLevels) {
    SCOPED_TRACE(g.Attr);
    const TRgb& rgb = kConsolePalette[g.Attr];
    EXPECT_EQ(g.Color.R, Level(rgb.R));
    EXPECT_EQ(g.Color.G, Level(rgb.G));
    EXPECT_EQ(g.Color.B, Level(rgb.B));
    EXPECT_TRUE(rgb.R == rgb.G && rgb.G == rgb.B);
  }
}

}  // namespace
}  // namespace vt
