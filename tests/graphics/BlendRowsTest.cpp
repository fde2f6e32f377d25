// The blend and add rows against the draws' formulas written out plainly:
// every source byte, destination byte and alpha the formulas combine, on
// the vector paths (rows of 8 and 4 with a scalar tail) as on the scalar one.
#include "graphics/BlendRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace vt::blend {
namespace {

std::uint32_t ByteOf(std::uint32_t v, int k) { return (v >> (8 * k)) & 0xFFu; }

// The blend as the draws state it: m + floor((d - m) w / 256), w = 255 - a,
// with an arithmetic shift of a signed product.
std::uint32_t ReferenceBlend(std::uint32_t s, std::uint32_t d, const TMultipliers& k) {
  const std::int32_t a = static_cast<std::int32_t>((ByteOf(s, 3) * k[3]) >> 8);
  std::uint32_t out = 0;
  for (int b = 0; b < 3; ++b) {
    const std::int32_t m = static_cast<std::int32_t>((ByteOf(s, b) * k[static_cast<std::size_t>(b)]) >> 8);
    const std::int32_t db = static_cast<std::int32_t>(ByteOf(d, b));
    out |= static_cast<std::uint32_t>(m + (((db - m) * (255 - a)) >> 8)) << (8 * b);
  }
  return out;
}

std::uint32_t ReferenceAdd(std::uint32_t s, std::uint32_t d, std::uint32_t opacity) {
  const std::uint32_t g = (ByteOf(s, 3) * opacity) >> 8;
  std::uint32_t out = 0;
  for (int b = 0; b < 3; ++b) out |= std::min(255u, ((ByteOf(s, b) * g) >> 8) + ByteOf(d, b)) << (8 * b);
  return out;
}

// Row lengths that reach the 8-pixel, 4-pixel and single-pixel steps.
constexpr std::int32_t kRowLengths[] = {1, 3, 4, 7, 8, 13, 36};

// Runs row(s, d, length) over n pixels in pieces of the lengths above, in
// turn, so every path meets every kind of input.
template <typename Row>
void InPieces(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, Row&& row) {
  for (std::int32_t i = 0, p = 0; i < n; p = (p + 1) % std::size(kRowLengths)) {
    const std::int32_t len = std::min(kRowLengths[p], n - i);
    row(s + i, d + i, len);
    i += len;
  }
}

// All 256 x 256 pairs of one varying source byte and one destination byte
// (the other bytes of both pixels fixed to distinct values), as rows.
struct TPairRows {
  std::vector<std::uint32_t> S, D;
  TPairRows(int sourceByte, int destByte, std::uint32_t alpha) {
    for (std::uint32_t sv = 0; sv < 256; ++sv) {
      for (std::uint32_t dv = 0; dv < 256; ++dv) {
        std::uint32_t s = 0xC8'6E'1Fu | (alpha << 24), d = 0x5A'B3'07u | 0x99000000u;
        s = (s & ~(0xFFu << (8 * sourceByte))) | (sv << (8 * sourceByte));
        d = (d & ~(0xFFu << (8 * destByte))) | (dv << (8 * destByte));
        S.push_back(s);
        D.push_back(d);
      }
    }
  }
};

TEST(BlendRowsTest, BlendMatchesTheDrawFormulaForEveryColourAndAlpha) {
  // Every multiplier of tints and opacities for each source alpha: the
  // colour byte against the destination byte, all 65,536 pairs.
  const std::uint32_t tints[] = {0xFFFFFFFFu, 0x80FF8040u, 0x00000000u, 0xFE01FF7Fu};
  for (std::uint32_t alpha = 0; alpha < 256; alpha += 15) {
    for (int b = 0; b < 3; ++b) {
      const TPairRows rows(b, b, alpha);
      std::vector<TMultipliers> ks;
      for (std::uint32_t t : tints) ks.push_back(TintMultipliers(t));
      for (std::uint32_t o : {0u, 1u, 128u, 255u}) ks.push_back(AlphaMultipliers(static_cast<std::uint8_t>(o)));
      for (const TMultipliers& k : ks) {
        std::vector<std::uint32_t> fast = rows.D, plain = rows.D;
        const std::int32_t n = static_cast<std::int32_t>(fast.size());
        InPieces(rows.S.data(), fast.data(), n,
                 [&](const std::uint32_t* s, std::uint32_t* d, std::int32_t len) { BlendRow(s, d, len, k); });
        BlendRowScalar(rows.S.data(), plain.data(), n, k);
        for (std::int32_t i = 0; i < n; ++i) {
          const std::uint32_t want = ReferenceBlend(rows.S[i], rows.D[i], k);
          ASSERT_EQ(plain[i], want) << "scalar, alpha " << alpha << " byte " << b << " at " << i;
          ASSERT_EQ(fast[i], want) << "vector, alpha " << alpha << " byte " << b << " at " << i;
        }
      }
    }
  }
}

TEST(BlendRowsTest, BlendMatchesForEveryAlphaAndMultiplier) {
  // The alpha byte against its multiplier (all 256 x 257), colour and
  // destination fixed: the weight the colour bytes get.
  std::vector<std::uint32_t> s(256), d(256, 0x00'5A'B3'07u);
  for (std::uint32_t a = 0; a < 256; ++a) s[a] = (a << 24) | 0xC8'6E'1Fu;
  for (std::uint16_t m = 0; m <= 256; ++m) {
    const TMultipliers k{255, 128, 256, m};
    std::vector<std::uint32_t> out = d;
    InPieces(s.data(), out.data(), 256,
             [&](const std::uint32_t* sp, std::uint32_t* dp, std::int32_t len) { BlendRow(sp, dp, len, k); });
    for (int a = 0; a < 256; ++a) ASSERT_EQ(out[a], ReferenceBlend(s[a], d[a], k)) << "alpha " << a << " x " << m;
  }
}

TEST(BlendRowsTest, AddMatchesTheDrawFormulaForEveryColourAndAlpha) {
  for (std::uint32_t opacity : {0u, 1u, 77u, 255u}) {
    for (int b = 0; b < 3; ++b) {
      for (std::uint32_t alpha : {0u, 1u, 128u, 255u}) {
        const TPairRows rows(b, b, alpha);
        std::vector<std::uint32_t> fast = rows.D, plain = rows.D;
        const std::int32_t n = static_cast<std::int32_t>(fast.size());
        InPieces(rows.S.data(), fast.data(), n, [&](const std::uint32_t* s, std::uint32_t* d, std::int32_t len) {
          AddRow(s, d, len, static_cast<std::uint8_t>(opacity));
        });
        AddRowScalar(rows.S.data(), plain.data(), n, static_cast<std::uint8_t>(opacity));
        for (std::int32_t i = 0; i < n; ++i) {
          const std::uint32_t want = ReferenceAdd(rows.S[i], rows.D[i], opacity);
          ASSERT_EQ(plain[i], want) << "scalar at " << i;
          ASSERT_EQ(fast[i], want) << "vector at " << i;
        }
      }
      // The source alpha against the colour byte (how much is added).
      const TPairRows alphas(3, b, 0);
      std::vector<std::uint32_t> out = alphas.D;
      InPieces(alphas.S.data(), out.data(), static_cast<std::int32_t>(out.size()),
               [&](const std::uint32_t* s, std::uint32_t* d, std::int32_t len) {
                 AddRow(s, d, len, static_cast<std::uint8_t>(opacity));
               });
      for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], ReferenceAdd(alphas.S[i], alphas.D[i], opacity)) << "alpha pair " << i;
    }
  }
}

TEST(BlendRowsTest, RowsTouchExactlyTheirPixelsAtEveryLength) {
  // A row of n pixels inside a longer guarded buffer: the n pixels change
  // as the formula says, the guards do not.
  for (std::int32_t n : kRowLengths) {
    std::vector<std::uint32_t> s(64), d(64);
    for (std::uint32_t i = 0; i < 64; ++i) {
      s[i] = 0x40'00'00'00u * (i % 4) + 0x00'3F'A1'17u * i;
      d[i] = 0xFF'FF'FF'FFu - 0x00'05'09'0Du * i;
    }
    for (int op = 0; op < 2; ++op) {
      std::vector<std::uint32_t> out = d;
      const TMultipliers k = TintMultipliers(0xC0'80'FF'20u);
      if (op == 0) BlendRow(s.data() + 2, out.data() + 2, n, k);
      else AddRow(s.data() + 2, out.data() + 2, n, 200);
      for (std::int32_t i = 0; i < 64; ++i) {
        const bool inside = i >= 2 && i < 2 + n;
        const std::uint32_t want = !inside ? d[i] : op == 0 ? ReferenceBlend(s[i], d[i], k) : ReferenceAdd(s[i], d[i], 200);
        ASSERT_EQ(out[i], want) << "op " << op << " n " << n << " at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace vt::blend
