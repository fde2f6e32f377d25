// The sequencer: owns the parts, the five converters, the transition and
// the 80 by 50 frame. Its DoProcess and DoRender are the frame timer's
// handlers: a process step advances the current part (and during a
// transition the next one), a render composes the frame, converts it with
// the current part's converter and shows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ascii/ASCIIMapper.h"
#include "graphics/BitmapEx.h"
#include "sequencing/DemoPart.h"
#include "sequencing/DemoTrans.h"

namespace vt {

class TWinConsole;

using TPartList = std::vector<std::unique_ptr<TDemoPart>>;
// Creates the parts in play order (the show passes CreateShowParts).
using TPartFactory = std::function<TPartList()>;

class TDemoMain {
 public:
  static constexpr std::int32_t kMapperCount = kShowMapperCount;
  static constexpr std::int32_t kFrameWidth = 80;
  static constexpr std::int32_t kFrameHeight = 50;

  // Create: the parts (from the factory, in play order), the transition,
  // then the 80 by 50 32-bit frame. Exceptions of the parts pass through.
  explicit TDemoMain(const TPartFactory& createParts);
  ~TDemoMain();
  TDemoMain(const TDemoMain&) = delete;
  TDemoMain& operator=(const TDemoMain&) = delete;

  // Not owned; set before Initialize.
  void SetConsole(TWinConsole* console) { Console_ = console; }
  TWinConsole* Console() const { return Console_; }

  // Builds the five converters (printing their progress), restarts every
  // part, turns the console's AutoFlush and MoveCursor off, sizes it to
  // 80 by 50 (a sizing failure is swallowed and ends the sizing) and
  // restarts every part again.
  void Initialize();
  // Restart on every part in play order.
  void RestartAll();

  // One fixed-rate step (the timer's OnProcess).
  void DoProcess();
  // One frame (the timer's OnRender): ComposeFrame, then ShowFrame.
  void DoRender();
  // The rendering half of DoRender: the parts render and the frame is
  // composed; the converter it is shown with is read first and kept.
  void ComposeFrame();
  // The converting half: the composed frame through the kept converter
  // into the console, then Flush. Nothing without a console.
  void ShowFrame();

  // The sequencer's own state for a checkpoint: Current, the transition's
  // flags, tiles, steps and image (its pictures as part indices), the kept
  // converter and Frame. The parts' states are visited separately.
  void VisitState(TStateVisitor& state);

  // Read-only view for the program, tools and tests.
  std::int32_t Current() const { return Current_; }
  std::int32_t PartCount() const { return static_cast<std::int32_t>(Parts_.size()); }
  const TPartList& Parts() const { return Parts_; }
  TDemoPart& Part(std::int32_t index) { return *Parts_[static_cast<std::size_t>(index)]; }
  bool InTransition() const { return InTransition_; }
  std::int32_t TransCountdown() const { return TransCountdown_; }
  std::int32_t TransLength() const { return TransLength_; }
  bool Finished() const { return Finished_; }
  const TBitmapEx& Frame() const { return *Frame_; }
  const TASCIIMapper& Mappers(std::int32_t index) const { return Mappers_[static_cast<std::size_t>(index)]; }
  const TDemoTrans& Trans() const { return *Trans_; }
  // The converter DoRender would use now: the current part's MapperIndex,
  // 0 past the end (and for an index outside 0 .. 4).
  std::int32_t ActiveMapper() const;

 private:
  bool IsLast(std::int32_t index) const { return index == PartCount() - 1; }
  void SizeConsole();
  // The index of the part whose Image is `image`; -1 for none.
  std::int32_t PartOfImage(const TBitmapEx* image) const;
  TBitmapEx* ImageOfPart(std::int32_t index);

  TPartList Parts_;
  std::unique_ptr<TDemoTrans> Trans_;
  std::unique_ptr<TBitmapEx> Frame_;
  std::array<TASCIIMapper, kMapperCount> Mappers_{};
  TWinConsole* Console_ = nullptr;
  std::int32_t Current_ = 0;
  bool InTransition_ = false;
  std::int32_t TransCountdown_ = 0;
  std::int32_t TransLength_ = 120;
  bool Finished_ = false;
  std::int32_t ShownMapper_ = 0;  // the converter ComposeFrame read
};

}  // namespace vt
