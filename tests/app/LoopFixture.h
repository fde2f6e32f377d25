// The main loop's test bench: a timer on a virtual clock that counts its
// renders and steps, and a console on the memory host.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "platform/Clock.h"
#include "sequencing/Timing.h"

namespace vt::test {

struct LoopFixture : ::testing::Test {
  LoopFixture() {
    auto owned = std::make_unique<TMemoryHost>();
    host = owned.get();
    console = std::make_unique<TWinConsole>(std::move(owned));
    timer.SetMayRender(true);
    timer.SetMayProcess(true);
    timer.SetOnRender([this](TPowerTimer&) { ++renders; });
    timer.SetOnProcess([this](TPowerTimer&) { ++steps; });
    host->ClearCalls();
  }
  std::size_t Count(TConsoleCall call) const {
    return static_cast<std::size_t>(std::count(host->Calls().begin(), host->Calls().end(), call));
  }

  TVirtualClock clock;
  TPowerTimer timer{clock};
  TMemoryHost* host = nullptr;
  std::unique_ptr<TWinConsole> console;
  int renders = 0;
  int steps = 0;
};

}  // namespace vt::test
