// The sequencer's set-up, process steps and frame composition.
#include "sequencing/DemoMain.h"

#include <exception>

#include "ascii/ShowMapperIndex.h"
#include "console/WinConsole.h"

namespace vt {

TDemoMain::TDemoMain(const TPartFactory& createParts)
    : Parts_(createParts ? createParts() : TPartList{}),
      Trans_(std::make_unique<TDemoTrans>()),
      Frame_(std::make_unique<TBitmapEx>(kFrameWidth, kFrameHeight, pf32bit)) {}

TDemoMain::~TDemoMain() = default;

void TDemoMain::Initialize() {
  BuildShowMappers(Mappers_, Console_);
  RestartAll();
  if (Console_ != nullptr) {
    // From here on text output shows only with a Flush.
    Console_->SetAutoFlush(false);
    Console_->SetMoveCursor(false);
    SizeConsole();
  }
  RestartAll();
}

void TDemoMain::SizeConsole() {
  // A console that cannot take the size keeps whatever size it has; the
  // conversion copes with any size.
  try {
    Console_->SetWidth(kFrameWidth);
    Console_->SetHeight(kFrameHeight);
    Console_->SetWindowRect(TConsoleRect{0, 0, kFrameWidth - 1, kFrameHeight - 1});
  } catch (const std::exception&) {
  }
}

void TDemoMain::RestartAll() {
  for (auto& part : Parts_) part->Restart();
}

// A step first ends a hand-over that has run out, then tests for a new one, steps the parts, and
// only then renders and advances the tiles. Finished is raised one step after Current passes the
// last part, so the step that blanks the frame is not the one that ends the show.
void TDemoMain::DoProcess() {
  if (Current_ >= PartCount()) {
    Finished_ = true;
    return;
  }
  if (InTransition_) {
    --TransCountdown_;
    // A countdown of 120 set at the hand-over reaches 0 on the 120th step after it, so both parts
    // step 120 times together. The last part starts from 0, which becomes -1 here and moves
    // Current past the end on the very next step.
    if (TransCountdown_ <= 0) {
      ++Current_;
      InTransition_ = false;
      TransCountdown_ = 0;
    }
  }
  // Tested again because Current may just have moved past the last part, where Parts_ must not be
  // indexed.
  if (Current_ >= PartCount()) {
    Frame_->Fill(0);
    return;
  }

  TDemoPart& p = *Parts_[static_cast<std::size_t>(Current_)];
  const bool last = IsLast(Current_);
  // Tested before p's step: the hand-over starts half a transition before
  // p's end.
  if (!InTransition_ && p.Duration() - TransLength_ / 2 == p.Counter()) {
    // Reached only on an exact match, so a part must become current before its Counter passes the
    // mark. With a Duration of 600 the mark is 540. A later part that counts every step arrives
    // with 120 already counted, so it needs a Duration of at least 180.
    if (!last) {
      InTransition_ = true;
      TransCountdown_ = TransLength_;
      Trans_->SetSource(&p.Image());
      Trans_->SetTarget(&Parts_[static_cast<std::size_t>(Current_) + 1]->Image());
      Trans_->SetSteps(TransLength_);
      Trans_->Prepare();
    } else {
      // The end sequence: the last picture over itself, the old tiles kept.
      Trans_->SetSource(&p.Image());
      Trans_->SetTarget(&p.Image());
      InTransition_ = true;
      TransCountdown_ = 0;
    }
  }
  p.Process();
  if (InTransition_ && !last) Parts_[static_cast<std::size_t>(Current_) + 1]->Process();
  if (InTransition_) {
    Trans_->Render();
    Trans_->Step();
  }
}

std::int32_t TDemoMain::ActiveMapper() const {
  if (Current_ >= PartCount()) return kShades64Mapper;
  const std::int32_t m = Parts_[static_cast<std::size_t>(Current_)]->MapperIndex();
  return m >= 0 && m < kMapperCount ? m : kShades64Mapper;
}

void TDemoMain::DoRender() {
  ComposeFrame();
  ShowFrame();
}

void TDemoMain::ComposeFrame() {
  // The converter is read before the part renders.
  ShownMapper_ = ActiveMapper();
  // Once the last part is over, Frame keeps the zero fill from DoProcess.
  if (Current_ < PartCount()) {
    TDemoPart& p = *Parts_[static_cast<std::size_t>(Current_)];
    p.RenderForFrame();
    if (InTransition_) {
      if (!IsLast(Current_)) Parts_[static_cast<std::size_t>(Current_) + 1]->Render();
      Trans_->Render();
      Trans_->Image().DrawToDC(*Frame_, 0, 0, 0);
    } else {
      p.Image().DrawToDC(*Frame_, 0, 0, 0);
    }
  }
}

void TDemoMain::ShowFrame() {
  if (Console_ == nullptr) return;
  Mappers_[static_cast<std::size_t>(ShownMapper_)].Convert(*Frame_, *Console_);
  Console_->Flush();
}

std::int32_t TDemoMain::PartOfImage(const TBitmapEx* image) const {
  for (std::int32_t i = 0; i < PartCount(); ++i) {
    if (&Parts_[static_cast<std::size_t>(i)]->Image() == image) return i;
  }
  return -1;
}

TBitmapEx* TDemoMain::ImageOfPart(std::int32_t index) {
  return index >= 0 && index < PartCount() ? &Part(index).Image() : nullptr;
}

// Image addresses differ between two copies of the show, so the pictures travel as part indices.
// When loading, the two locals are overwritten with the saved numbers and turned back into this
// show's pointers; -1 becomes nullptr, which makes the transition's Render do nothing.
void TDemoMain::VisitState(TStateVisitor& state) {
  state.Fields(Current_, InTransition_, TransCountdown_, TransLength_, Finished_, ShownMapper_);
  std::int32_t source = PartOfImage(Trans_->Source());
  std::int32_t target = PartOfImage(Trans_->Target());
  state.Fields(source, target);
  if (state.Loading()) {
    Trans_->SetSource(ImageOfPart(source));
    Trans_->SetTarget(ImageOfPart(target));
  }
  Trans_->VisitState(state);
  Frame_->VisitState(state);
}

}  // namespace vt
