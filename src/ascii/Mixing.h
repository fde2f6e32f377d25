// The candidate order of the three builders. Each mixer calls add(entry)
// for every candidate in the builder's order and progress(pos) where the
// builder updates its progress bar; the builders and the candidate lists
// for tests share these loops so the order is written once.
#pragma once

#include <cstdint>

#include "ascii/ASCIIMapper.h"
#include "ascii/GlyphTables.h"

namespace vt {

// For background b, foreground f, shade s; progress after each b (max 15).
template <typename Add, typename Progress>
void MixShades(std::uint8_t shadeMode, Add&& add, Progress&& progress) {
  const std::int32_t scale = shadeMode != 0 ? 64 : 96;
  for (std::int32_t b = 0; b < 16; ++b) {
    for (std::int32_t f = 0; f < 16; ++f) {
      for (const TShadeGlyph& s : kShadeGlyphs) {
        const std::int32_t weight = shadeMode != 0 ? s.Weight64 : s.Weight96;
        add(TMixEntry{MixColors(kConsoleColorVecs[b], kConsoleColorVecs[f], weight, scale), f | (b << 4), s.Char});
      }
    }
    progress(b);
  }
}

// For background b, foreground f, class k; every candidate takes the next
// character of its class, kept or not. Progress after each b (max 15).
template <typename Add, typename Progress>
void MixColorGlyphs(Add&& add, Progress&& progress) {
  std::vector<TGlyphClass> classes = MakeGlyphClasses();
  for (std::int32_t b = 0; b < 16; ++b) {
    for (std::int32_t f = 0; f < 16; ++f) {
      for (TGlyphClass& k : classes) {
        const TColorVec color = MixColors(kConsoleColorVecs[b], kConsoleColorVecs[f], k.Weight, 64);
        add(TMixEntry{color, f | (b << 4), k.Next()});
      }
    }
    progress(b);
  }
}

// Four passes over the classes: grey level g, or light grey in every pass
// when only light grey is wanted. Progress after every candidate (max 3).
template <typename Add, typename Progress>
void MixGrayGlyphs(TGrayLevels grays, Add&& add, Progress&& progress) {
  std::vector<TGlyphClass> classes = MakeGlyphClasses();
  for (std::int32_t g = 0; g < 4; ++g) {
    const TGrayLevel& level = kGrayLevels[grays == glAllGrays ? static_cast<std::size_t>(g) : 1u];
    for (TGlyphClass& k : classes) {
      const TColorVec color = MixColors(kConsoleColorVecs[0], level.Color, k.Weight, 64);
      add(TMixEntry{color, level.Attr, k.Next()});
      progress(g);
    }
  }
}

}  // namespace vt
