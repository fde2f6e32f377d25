// Timeline of the opening scene: drop counts, rain glyphs, the group's
// name and the fade-out, all written against the half-rate Counter.
#include "parts/DemoPartMatrix.h"

#include <cstdlib>

#include "ascii/ShowMapperIndex.h"
#include "base/Colors.h"
#include "base/Numeric.h"
#include "base/Random.h"
#include "parts/PartFonts.h"

namespace vt {
namespace {

// The group's name: first word at steps 460 .. 490, second at 500 .. 520.
struct TNameGlyph {
  std::int32_t Step;
  char Letter;
  std::int32_t X;
  std::int32_t StopY;
};

constexpr std::array<TNameGlyph, 12> kNameGlyphs = {{
    {460, 'V', -1, 2},
    {465, 'E', 9, 2},
    {470, 'L', 22, 2},
    {475, 'T', 28, 2},
    {480, 'R', 44, 2},
    {485, 'I', 56, 2},
    {490, 'S', 68, 2},
    {500, 'V', 7, 20},
    {505, 'A', 22, 20},
    {510, 'S', 37, 20},
    {515, 'H', 45, 20},
    {520, 'T', 60, 20},
}};

// |colour - d * 2^24| in wider signed arithmetic, stored back as 32 bits:
// takes d off the alpha byte, folding an underflow back to a small value.
std::uint32_t FadeAlpha(std::uint32_t color, std::int32_t d) {
  const std::int64_t v = static_cast<std::int64_t>(color) - static_cast<std::int64_t>(d) * (1LL << 24);
  return static_cast<std::uint32_t>(std::llabs(v));
}

}  // namespace

TDemoPartMatrix::TDemoPartMatrix() {
  RainBitmap_.SetPixelFormat(pf32bit);
  RainBitmap_.SetSize(90, 60);
  Fx_.SetWidth(RainBitmap_.Width());
  Fx_.SetHeight(RainBitmap_.Height());
  Fx_.SetDefaultKernels();
  // The draws happen here, drop by drop, in this order; Restart reseeds and
  // re-draws only the columns.
  for (TMatrixCode& code : Codes_) {
    code.SetWidth(80);
    code.SetHeight(55);
    code.SetColumn(RandomInt(80));
    code.SetRow(0);
    code.SetSpeed(RandomInt(100) / 100.0 + 1);
    code.SetTrailLength(RandomInt(20) + 5);
  }
  LoadFont(Font_, FontImage_, kFont0);
  LoadFont(BigFont_, BigFontImage_, kFont0A);
  Letters_.SetFont(&Font_);
  Letters_.SetAltFont(&BigFont_);
  Letters_.SetTarget(&Image());
  SetMapperIndex(kFourGraysMapper);
}

void TDemoPartMatrix::Restart() {
  TDemoPart::Restart();
  Phase_ = 0;
  RandSeed() = kRestartSeed;
  RainBitmap_.FillRect(Rect(-1, -1, 161, 101), clBlack);
  for (TMatrixCode& code : Codes_) {
    code.SetColumn(RandomInt(80));
    code.SetRow(0);
  }
  Letters_.Clear();
  BrightTicks_ = 0;
  BrightCount_ = 0;
  DimTicks_ = 0;
  DimCount_ = 0;
}

void TDemoPartMatrix::Process() {
  ++Phase_;
  if (Phase_ % 2 != 0) return;
  if (Counter() >= Duration()) return;
  TDemoPart::Process();
  const std::int32_t t = Counter();

  std::int32_t n = Round32(static_cast<double>(t) * t / 650.0);
  if (t < 240) n = n / 3;
  if (n > 300) n = 600 - n;
  ActiveCodes_ = n;
  for (std::int32_t i = 0; i <= n; ++i) Codes_[static_cast<std::size_t>(i)].Process();

  if (t > 300 && t < 540) {
    const std::int32_t m = Round32(n * 2.5);
    for (std::int32_t r = 0; r <= m; ++r) {
      if ((static_cast<std::int64_t>(DimTicks_) * 709) % 877 == 823) {
        CreateDimGlyph(DimCount_);
        ++DimCount_;
      }
      ++DimTicks_;
    }
  }
  if (t > 240 && t < 540) {
    for (std::int32_t r = 0; r <= n; ++r) {
      if ((static_cast<std::int64_t>(BrightTicks_) * 991) % 3433 == 991) {
        CreateBrightGlyph(BrightCount_);
        ++BrightCount_;
      }
      ++BrightTicks_;
    }
  }
  CreateNameGlyphs(t);
  if (t > 630) FadeGlyphs(t);
  Letters_.Process();
}

void TDemoPartMatrix::CreateDimGlyph(std::int32_t k) {
  TMatrixLetter& g = Letters_.Add();
  g.SetColor1(0x4F00FFFFu + static_cast<std::uint32_t>(((k * 991) % 51) * 2) * (1u << 24));
  g.SetColor2(0x8FFFFF00u);
  g.SetFontIndex(0);
  g.SetX((k * 991) % 80);
  g.SetLetter(static_cast<char>((k * 97) % 90));
  g.SetSpeed(2.0);
}

void TDemoPartMatrix::CreateBrightGlyph(std::int32_t k) {
  TMatrixLetter& g = Letters_.Add();
  g.SetColor1(0xFFFF7FFFu);
  g.SetColor2(0xFFFFFFFFu);
  g.SetFontIndex(1);
  g.SetX((k * 991) % 80);
  g.SetLetter(static_cast<char>((k * 101) % 94));
  g.SetSpeed(3.0);
}

void TDemoPartMatrix::CreateNameGlyphs(std::int32_t t) {
  for (const TNameGlyph& name : kNameGlyphs) {
    if (name.Step != t) continue;
    TMatrixLetter& g = Letters_.Add();
    g.SetColor1(0xFFFFFFFFu);
    g.SetColor2(0xFFFFFFFFu);
    g.SetFontIndex(0);
    g.SetX(name.X);
    g.SetLetter(name.Letter);
    g.SetSpeed(1.5);
    g.SetY(-60);
    g.SetStopY(name.StopY);
  }
}

void TDemoPartMatrix::FadeGlyphs(std::int32_t t) {
  SetMapperIndex(kShades96Mapper);
  const std::int32_t d = (t - 620) / 12;
  for (std::int32_t i = Letters_.Count() - 1; i >= 0; --i) {
    TMatrixLetter& g = Letters_.Items(i);
    g.SetColor1(FadeAlpha(g.Color1(), d));
    g.SetColor2(FadeAlpha(g.Color2(), d));
    if ((g.Color1() >> 24) < 5 || (g.Color2() >> 24) < 5) Letters_.Delete(i);
  }
}

void TDemoPartMatrix::Render() {
  TDemoPart::Render();
  for (std::int32_t i = 0; i <= ActiveCodes_; ++i) {
    Codes_[static_cast<std::size_t>(i)].Render(RainBitmap_);
  }
  // The filter leaves row 0 as it is, so anything drawn there would stay
  // for ever and drip into row 1; it is blacked before every pass.
  RainBitmap_.FillRect(Rect(0, 0, 80, 1), clBlack);
  Fx_.Apply(RainBitmap_);
  RainBitmap_.DrawToDC(Image(), -1, -1, 0);
  Letters_.Render();
}

}  // namespace vt
