// The impact scene: the sheet from the archive and the two-cell mix.
#include "parts/DemoPartE.h"

#include <span>

#include "ascii/ShowMapperIndex.h"
#include "sequencing/DemoFx.h"

namespace vt {

namespace {
// Rows of the composite that the sheet's 80 x 50 cells are drawn into.
constexpr std::int32_t kFrameRows = 50;
}  // namespace

TDemoPartE::TDemoPartE() {
  LoadResult_ = Sheet_.LoadFromArchive(Archive(), kImpactRecordName);
  Sheet_.SetPatternWidth(80);
  Sheet_.SetPatternHeight(50);
  Sheet_.Ensure32Bit();
  Sheet_.SetAlphaChannel(255);
  // Only the top 50 rows are ever drawn into. A new bitmap is white; the
  // composite starts black so that a missing sheet shows black.
  Composite_.SetSize(80, 80);
  Composite_.Fill(0);
  SetMapperIndex(kShades64Mapper);
}

void TDemoPartE::Restart() { TDemoPart::Restart(); }

void TDemoPartE::Process() {
  if (Counter_ < kDuration) TDemoPart::Process();
}

void TDemoPartE::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  for (std::int32_t y = 0; y < kFrameRows; ++y) {
    const std::span<std::uint8_t> row = Composite_.Row(y);
    state.Bytes(row.data(), row.size());
  }
}

void TDemoPartE::Render() {
  const std::int32_t n = Counter_;
  const std::int32_t k = n / 2;
  if (k >= kImpactCellsPlayed - 1) return;  // keeps the last frame drawn
  Sheet_.DrawAlpha(Composite_, 0, 0, k, 255);
  // Weight 127 on even steps (a mix of cells k and k + 1), 255 on odd ones.
  Sheet_.DrawAlpha(Composite_, 0, 0, k + 1, static_cast<std::uint8_t>(255 - ((n + 1) % 2) * 128));
  Composite_.DrawToDC(*Image_, 0, 0, 0);
}

}  // namespace vt
