// The base behaviour of the part contract: an 80 by 50 picture and a step
// counter.
#include "sequencing/DemoPart.h"

namespace vt {

namespace {
constexpr std::int32_t kPartWidth = 80;
constexpr std::int32_t kPartHeight = 50;
}  // namespace

TDemoPart::TDemoPart() : Image_(std::make_unique<TBitmapEx>(kPartWidth, kPartHeight, pf32bit)) {}

TDemoPart::~TDemoPart() = default;

void TDemoPart::Restart() { Counter_ = 0; }

void TDemoPart::Process() { ++Counter_; }

void TDemoPart::Render() {}

void TDemoPart::RenderForFrame() {
  Render();
  if (!RepeatedRenderChangesNothing()) Render();
}

void TDemoPart::VisitState(TStateVisitor& state) {
  state.Fields(Counter_, MapperIndex_);
  Image_->VisitState(state);
}

}  // namespace vt
