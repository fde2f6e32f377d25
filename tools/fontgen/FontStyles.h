// How each glyph picture is drawn: the font file (from the Debian font
// packages the set-up installs), where the capitals sit in the cell and
// how glyphs are fitted to their advances.
#pragma once

#include <array>
#include <string_view>

#include "fontgen/GlyphLayout.h"

namespace vt {

struct TFontStyle {
  const TFontAsset* Font;  // the show's font: file, cell size, advances
  std::string_view FontPath;
  double CapTop;        // cell row of the top of the capitals
  double CapHeight;     // capital height in pixels
  double GapLeft;       // clear pixels before the ink within the advance
  double GapRight;      // clear pixels after the ink within the advance
  double Embolden;      // extra stroke width in pixels
  double Slant;         // 0 upright
  bool CapitalsOnly;    // small letters drawn as capitals (their advances are the capitals')
  int HaloWidth = 0;          // reach of the dark halo in pixels (GlyphHalo.h); 0: none
  double HaloOpacity = 0.0;   // the halo's alpha next to full ink
};

// font0: the small text font (rain glyphs, names, handles): a compact bold sans.
// font0A: the large title font: a heavy condensed serif.
// Font1: the name font of the title scene: a slanted bold sans for the sliding words.
// font2A: the captions (MUSIC, CODE, GFX): a wide heavy sans.
// FontOrbit: the greetings, drawn at four times size and reduced: a round geometric face.
// font0 and font2A, whose letters the author cards blend into their swirled
// effect layer, carry a dark halo of one pixel at half opacity: blended
// there it pulls the layer back toward black around every letter, so the
// names stay readable; over black it leaves the letters as they are.
inline constexpr std::array<TFontStyle, 5> kFontStyles{{
    {&kFont0, "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", 3, 14, 1, 1, 0.4,
     0.0, true, 1, 0.5},
    {&kFont0A, "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf", 6, 19, 1.5, 1.5,
     0.5, 0.0, true},
    {&kFont1, "/usr/share/fonts/truetype/freefont/FreeSansBoldOblique.ttf", 5, 15, 1, 1, 0.8, 0.0,
     true},
    {&kFont2A, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 4, 23, 1.5, 1.5, 1.0, 0.0,
     false, 1, 0.5},
    {&kFontOrbit, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 4, 26, 2, 2, 2.0, 0.0,
     false},
}};

}  // namespace vt
