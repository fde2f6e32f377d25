// The fire scene's three operations.
#include "parts/DemoPart3.h"

#include "ascii/ShowMapperIndex.h"

namespace vt {

void TDemoPart3::Restart() {
  TDemoPart::Restart();
  SetMapperIndex(kShades64Mapper);
}

void TDemoPart3::Process() {
  TDemoPart::Process();
  Fire_.Process();
}

void TDemoPart3::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  Fire_.VisitState(state);
}

void TDemoPart3::Render() {
  Image().Fill(0);
  // The palette's alpha takes part: cold heat and the black band near heat
  // 953 come out dark, opaque colours at full strength.
  Fire_.Output().DrawAlpha(Image(), 0, 0, 0, 255);
}

}  // namespace vt
