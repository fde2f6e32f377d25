// Per-frame draws on the show's bitmap sizes (80 x 50 frames, 320 x 200
// text bitmaps) and the pixel filter on 90 x 60. Every run also counts heap
// allocations inside the timed loop and fails if there is any: these paths
// run every frame and must not allocate.
#include <benchmark/benchmark.h>

#include "common/AllocationCounter.h"
#include "graphics/BitmapEx.h"
#include "graphics/BitmapFx.h"

namespace vt {
namespace {

// The first call may size buffers (the filter's copy).
template <typename Body>
void Measure(benchmark::State& state, Body&& body) {
  MeasureWithoutAllocations(state, "allocation on a per-frame draw path", body);
}

TBitmapEx Noise(int w, int h, std::uint32_t seed) {
  TBitmapEx b(w, h);
  for (int y = 0; y < h; ++y)
    for (std::uint32_t& p : b.Row32(y)) p = seed = seed * 134775813u + 1;
  return b;
}

void BM_BlendRect(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TBitmapEx src = Noise(w, h, 1), dst = Noise(w, h, 2);
  Measure(state, [&] { src.BlendRect(dst, Point(0, 0), Rect(0, 0, w, h), 200); });
  state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_AddRect(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TBitmapEx src = Noise(w, h, 3), dst = Noise(w, h, 4);
  Measure(state, [&] { src.AddRect(dst, Point(-1, -1), Rect(0, 0, w, h), 255); });
  state.SetItemsProcessed(state.iterations() * w * h);
}

// One 31 x 36 glyph cell (the large font's size) drawn with the gradient.
void BM_DrawGradientGlyph(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TBitmapEx sheet = Noise(31 * 16, 36 * 6, 5), dst = Noise(w, h, 6);
  sheet.SetPatternWidth(31);
  sheet.SetPatternHeight(36);
  int glyph = 0;
  Measure(state, [&] {
    sheet.DrawGradient(dst, 20, 7, glyph, 0xFF40C0FFu, 0xFF2010A0u);
    glyph = (glyph + 1) % 94;
  });
  state.SetItemsProcessed(state.iterations() * 31 * 36);
}

void BM_DrawToDC(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TBitmapEx src = Noise(w + 10, h + 10, 7), dst = Noise(w, h, 8);
  Measure(state, [&] { src.DrawToDC(dst, -5, -5, 0); });
  state.SetItemsProcessed(state.iterations() * w * h);
}

// Destination w x h from a source twice as large.
void BM_ShrinkHalf(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TBitmapEx src = Noise(2 * w, 2 * h, 9), dst(w, h);
  Measure(state, [&] { src.ShrinkHalf(dst); });
  state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_FxApply(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TBitmapEx b = Noise(w, h, 10);
  TFxObject fx;
  fx.SetWidth(w);
  fx.SetHeight(h);
  switch (state.range(2)) {
    case 0: fx.SetDefaultKernels(); break;
    case 1: fx.SetRadialKernels(); break;
    default: fx.SetSwirlKernels(); break;
  }
  Measure(state, [&] { fx.Apply(b); });
  state.SetItemsProcessed(state.iterations() * w * h);
}

#define VT_SIZES ->Args({80, 50})->Args({320, 200})
BENCHMARK(BM_BlendRect) VT_SIZES;
BENCHMARK(BM_AddRect) VT_SIZES;
BENCHMARK(BM_DrawGradientGlyph) VT_SIZES;
BENCHMARK(BM_DrawToDC) VT_SIZES;
BENCHMARK(BM_ShrinkHalf) VT_SIZES;
BENCHMARK(BM_FxApply)->ArgNames({"w", "h", "kernels"})->Args({90, 60, 0})->Args({90, 60, 1})->Args({90, 60, 2})
    ->Args({160, 110, 2});

}  // namespace
}  // namespace vt
