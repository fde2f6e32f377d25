// Small parts written for the sequencer tests and a sequencer built from
// them over a memory console of 80 by 50 cells.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "sequencing/DemoMain.h"

namespace vt::test {

struct TPartEntry {
  std::int32_t Duration;
  std::int32_t Mapper = 0;
  std::uint32_t Color = 0xFF000000u;  // raw pixel value each Render fills with
  std::int32_t StopCountingAt = -1;   // Counter stays here once reached
  bool RepeatChangesNothing = false;  // what RepeatedRenderChangesNothing says
};

// A part that fills its picture with one colour and logs its calls.
class TTestPart final : public TDemoPart {
 public:
  TTestPart(std::int32_t index, const TPartEntry& partEntry, std::vector<std::string>& log)
      : Index_(index), Entry_(partEntry), Log_(log) {
    SetMapperIndex(partEntry.Mapper);
  }
  std::int32_t Duration() override { return Entry_.Duration; }
  void Restart() override {
    TDemoPart::Restart();
    ++Restarts;
    Log_.push_back("R" + std::to_string(Index_));
  }
  void Process() override {
    if (Entry_.StopCountingAt < 0 || Counter() < Entry_.StopCountingAt) TDemoPart::Process();
    ++Processed;
  }
  void Render() override {
    ++Renders;
    Image().Fill(Entry_.Color);
    if (MapperAfterRender >= 0) SetMapperIndex(MapperAfterRender);
  }
  bool RepeatedRenderChangesNothing() const override { return Entry_.RepeatChangesNothing; }
  const char* ClassName() const override { return "TTestPart"; }

  int Restarts = 0;
  int Processed = 0;
  int Renders = 0;
  std::int32_t MapperAfterRender = -1;

 private:
  std::int32_t Index_;
  TPartEntry Entry_;
  std::vector<std::string>& Log_;
};

class TSequencerFixture {
 public:
  explicit TSequencerFixture(std::vector<TPartEntry> entries) {
    auto host = std::make_unique<TMemoryHost>(DefaultSettings());
    Host = host.get();
    Console = std::make_unique<TWinConsole>(std::move(host));
    Main = std::make_unique<TDemoMain>([&] {
      TPartList parts;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        parts.push_back(std::make_unique<TTestPart>(static_cast<std::int32_t>(i), entries[i], Log));
      }
      return parts;
    });
    Main->SetConsole(Console.get());
  }

  static TMemoryHostSettings DefaultSettings() {
    TMemoryHostSettings s;
    s.Size = {80, 50};
    s.MaximumWindowSize = {80, 50};
    return s;
  }

  TTestPart& Part(std::int32_t i) { return static_cast<TTestPart&>(Main->Part(i)); }

  // Runs DoProcess until `step` steps (counted from 0) have been made.
  void RunTo(int step) {
    while (Steps < step) {
      Main->DoProcess();
      ++Steps;
    }
  }

  std::vector<std::string> Log;
  TMemoryHost* Host = nullptr;
  std::unique_ptr<TWinConsole> Console;
  std::unique_ptr<TDemoMain> Main;
  int Steps = 0;
};

}  // namespace vt::test
