// The planet impact scene: plays the pre-rendered impact animation, a
// sheet of 80 x 50 frames in one JPEG record of the show's archive. Each
// frame is held for two steps; the step between two frames shows a
// half-and-half mix of them, so the animation runs at half the step rate.
#pragma once

#include <cstdint>

#include "graphics/BitmapEx.h"
#include "sequencing/DemoPart.h"

namespace vt {

// Record name of the impact animation in the show's archive.
inline constexpr const char* kImpactRecordName = "planethit2.jpg";
// Frame cells the scene plays (0 .. 958): a sheet with fewer wraps around.
inline constexpr std::int32_t kImpactCellsPlayed = 959;

class TDemoPartE final : public TDemoPart {
 public:
  static constexpr std::int32_t kDuration = 1920;

  // Reads the sheet from the global archive (Archive()). A missing or
  // undecodable record is not an error: the sheet stays empty and the
  // scene shows black.
  TDemoPartE();

  std::int32_t Duration() override { return kDuration; }
  void Restart() override;
  // Counts steps up to Duration and then stays there.
  void Process() override;
  // From step 1916 on the frame is frozen at the last one drawn.
  void Render() override;
  // The base's state and the composite's top 50 rows, which each Render
  // blends over rather than replaces. Not visited: the sheet (loaded once)
  // and the composite's lower rows (never drawn into).
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPartE"; }

  // Read access for tools and tests.
  const TBitmapEx& Sheet() const { return Sheet_; }
  // Result of reading the sheet: 0, or -5 when it could not be read.
  std::int32_t LoadResult() const { return LoadResult_; }

 private:
  TBitmapEx Sheet_;
  TBitmapEx Composite_;
  std::int32_t LoadResult_ = 0;
};

}  // namespace vt
