// Reference builders: plain loops over the candidate list.
#include "ReferenceTables.h"

#include <cmath>
#include <stdexcept>

#include "ascii/GlyphTables.h"

namespace vt::reference {

namespace {

// Builds tables that map each 12-bit colour index to a character and attribute, by exhaustive
// search. The builders mix palette colours into candidates, AddCandidate keeps the distinct ones,
// and Fill picks the nearest kept colour for every index. Both stages favour the earlier
// candidate, so the loop nesting in the builders is part of the result.
struct TVec {
  double R, G, B;
};

const TVec kPalette[16] = {{0, 0, 0},   {0, 0, 0.5},   {0, 0.5, 0},   {0, 0.5, 0.5},
                           {0.5, 0, 0}, {0.5, 0, 0.5}, {0.5, 0.5, 0}, {0.75, 0.75, 0.75},
                           {0.5, 0.5, 0.5}, {0, 0, 1}, {0, 1, 0},     {0, 1, 1},
                           {1, 0, 0},   {1, 0, 1},     {1, 1, 0},     {1, 1, 1}};

// The weights apply before squaring, so black to white measures about 0.619, not 1.
double Dist(double r1, double g1, double b1, double r2, double g2, double b2) {
  return std::sqrt(std::pow(0.3125 * (r1 - r2), 2) + std::pow(0.5 * (g1 - g2), 2) + std::pow(0.1875 * (b1 - b2), 2));
}

// Weight 0 gives a and weight equal to steps gives b; navy to red at 40 of 64 gives red 0.625,
// blue 0.1875.
TMixEntry Mix(const TVec& a, const TVec& b, int weight, int steps, int attr, std::uint8_t ch) {
  TMixEntry e;
  e.Color = {a.R + (b.R - a.R) * weight / steps, a.G + (b.G - a.G) * weight / steps,
             a.B + (b.B - a.B) * weight / steps};
  e.Attr = attr;
  e.Char = ch;
  return e;
}

// Candidates are compared with kept colours only, so one close to a dropped colour may still get
// in.
void AddCandidate(std::vector<TMixEntry>& kept, const TMixEntry& c) {
  for (const TMixEntry& k : kept) {
    if (Dist(c.Color.R, c.Color.G, c.Color.B, k.Color.R, k.Color.G, k.Color.B) < 0.00001) return;
  }
  kept.push_back(c);
}

void Fill(TReferenceBuild& build) {
  for (int i = 0; i < 4096; ++i) {
    // Red sits in the low four bits: index 143 (0x08F) is red 1, green 8/15, blue 0.
    const double r = (i & 15) / 15.0, g = ((i >> 4) & 15) / 15.0, b = ((i >> 8) & 15) / 15.0;
    double best = 2147483647.0;
    int chosen = -1;
    for (std::size_t j = 0; j < build.Kept.size(); ++j) {
      const TColorVec& c = build.Kept[j].Color;
      const double d = Dist(r, g, b, c.R, c.G, c.B);
      // The strict comparison leaves a tie with the earliest kept entry.
      if (d < best) {
        best = d;
        chosen = static_cast<int>(j);
      }
    }
    if (chosen < 0) throw std::runtime_error("empty list");
    const TMixEntry& e = build.Kept[static_cast<std::size_t>(chosen)];
    // Character in the low byte, attribute in the high: 219 with attribute 12 gives 3291.
    build.Table[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(e.Char + 256 * (e.Attr & 255));
  }
}

}  // namespace

TReferenceBuild ShadeTable(std::uint8_t shadeMode) {
  static const std::uint8_t kChars[5] = {32, 176, 177, 178, 219};
  static const int kWeights64[5] = {0, 16, 32, 40, 64};
  static const int kWeights96[5] = {0, 32, 48, 64, 96};
  TReferenceBuild build;
  for (int b = 0; b <= 15; ++b) {
    for (int f = 0; f <= 15; ++f) {
      for (int s = 0; s <= 4; ++s) {
        const int w = shadeMode != 0 ? kWeights64[s] : kWeights96[s];
        AddCandidate(build.Kept, Mix(kPalette[b], kPalette[f], w, shadeMode != 0 ? 64 : 96, f | (b << 4), kChars[s]));
      }
    }
  }
  Fill(build);
  return build;
}

TReferenceBuild ColorTable() {
  std::vector<TGlyphClass> classes = MakeGlyphClasses();
  TReferenceBuild build;
  for (int b = 0; b <= 15; ++b) {
    for (int f = 0; f <= 15; ++f) {
      for (TGlyphClass& k : classes) {
        const auto ch = static_cast<std::uint8_t>(k.Chars[static_cast<std::size_t>(k.Position)]);
        // The rotation moves on even when AddCandidate then drops the candidate.
        k.Position = (k.Position + 1) % static_cast<int>(k.Chars.size());
        AddCandidate(build.Kept, Mix(kPalette[b], kPalette[f], k.Weight, 64, f | (b << 4), ch));
      }
    }
  }
  Fill(build);
  return build;
}

TReferenceBuild GrayTable(bool allGrays) {
  static const TVec kLevels[4] = {{0, 0, 0}, {0.75, 0.75, 0.75}, {0.5, 0.5, 0.5}, {1, 1, 1}};
  static const int kAttrs[4] = {0, 7, 8, 15};
  std::vector<TGlyphClass> classes = MakeGlyphClasses();
  TReferenceBuild build;
  for (int g = 0; g <= 3; ++g) {
    // Without all greys, the four passes repeat level 1 with other characters; their colours are
    // already kept, so the first pass's characters stay.
    const int level = allGrays ? g : 1;
    for (TGlyphClass& k : classes) {
      const auto ch = static_cast<std::uint8_t>(k.Chars[static_cast<std::size_t>(k.Position)]);
      k.Position = (k.Position + 1) % static_cast<int>(k.Chars.size());
      AddCandidate(build.Kept, Mix(kPalette[0], kLevels[level], k.Weight, 64, kAttrs[level], ch));
    }
  }
  Fill(build);
  return build;
}

// The order must match the mapper array, since the table test compares the two by position.
std::vector<TReferenceBuild> ShowTables() {
  std::vector<TReferenceBuild> all;
  all.push_back(ShadeTable(1));
  all.push_back(ShadeTable(0));
  all.push_back(ColorTable());
  all.push_back(GrayTable(true));
  all.push_back(GrayTable(false));
  return all;
}

}  // namespace vt::reference
