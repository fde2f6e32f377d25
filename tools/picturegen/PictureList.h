// Every picture file the generator writes besides the glyph pictures:
// name inside gfx/, size, how it is stored and where the show uses it.
// The sizes follow from the scenes: the planet maps take two texture
// columns per map pixel of circumference (46 and 50 pixel spheres), the
// member pictures fill the frame from where they are drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/Targa.h"

namespace vt {

struct TPictureInfo {
  std::string_view FileName;
  std::int32_t Width;
  std::int32_t Height;
  TTargaEncoding Encoding;
  TTargaDepth Depth;
  TTargaRowOrder RowOrder;
  std::string_view Identification;
  std::string_view Use;
  // Two-colour tint the show draws the picture with (graphics-library
  // order, red in the low byte); 0 and 0 when it is drawn untinted.
  std::uint32_t TintTop;
  std::uint32_t TintBottom;
};

// The member picture of the music card (the first author card).
inline constexpr std::string_view kMusicCardPicture = "Nardun.tga";

inline constexpr std::array<TPictureInfo, 9> kPictureList{{
    {"iniTop.tga", 80, 10, teRunLength, td32Bit, toTopDown, "", "title banner, row 6, from the right",
     0xFFDEAD00u, 0xFFFFDEADu},
    {"iniBottom.tga", 80, 10, teUncompressed, td32Bit, toBottomUp, "",
     "title banner, row 38, from the left", 0xFF0000FFu, 0xFFFF00FFu},
    {"test1.tga", 92, 46, teUncompressed, td24Bit, toBottomUp, "Vorthalune planet",
     "planet texture, both cloud scenes", 0, 0},
    {"test2.tga", 92, 46, teRunLength, td24Bit, toTopDown, "", "second planet texture", 0, 0},
    {"clouds1.tga", 100, 50, teRunLength, td24Bit, toBottomUp, "", "cloud shell texture", 0, 0},
    {"clouds2.tga", 100, 50, teUncompressed, td24Bit, toTopDown, "", "second cloud shell texture", 0,
     0},
    {kMusicCardPicture, 45, 50, teRunLength, td32Bit, toBottomUp, "",
     "music card, slides in to column 35", 0, 0},
    {"Kelvaspin.tga", 65, 50, teRunLength, td24Bit, toTopDown, "", "second card, copied at (15, 0)",
     0, 0},
    {"Tavik2.tga", 85, 50, teUncompressed, td32Bit, toTopDown, "", "third card, drawn at (-5, 0)", 0,
     0},
}};

}  // namespace vt
