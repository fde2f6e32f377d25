// Program entry: the command line, then the show. Exit status 0 when the
// show ends or Escape is pressed, 1 for an error or a start-up that stops
// (HaltDemo; the message readable once the terminal has been given back, on
// stderr offline), 2 for a bad command line (outputs that clash included:
// CheckOutputs). A signal ends the process by that signal (the shell
// reports 128 + the signal), offline once the outputs are complete.
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "app/HaltDemo.h"
#include "app/Options.h"
#include "app/OutputCheck.h"
#include "app/Program.h"
#include "app/ShowFolder.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const vt::TParseResult parsed = vt::ParseCommandLine(args);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "vorthalune: %s\n", parsed.Error.c_str());
    return 2;
  }
  if (parsed.Options.Help) {
    std::fputs(vt::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.Options.Version) {
    std::printf("%s\n", vt::VersionText().c_str());
    return 0;
  }
  // The show's files are taken in the data folder found here; the user's
  // own paths stay relative to the current folder.
  vt::UseShowFolder(vt::FindShowFolder(vt::TShowSearch::ForThisProgram()));
  if (parsed.Options.Offline()) {
    const std::string refused = vt::CheckOutputs(parsed.Options, vt::ShowInputs());
    if (!refused.empty()) {
      std::fprintf(stderr, "vorthalune: %s\n", refused.c_str());
      return 2;
    }
  }
  try {
    return vt::RunProgram(parsed.Options);
  } catch (const std::exception& error) {
    vt::FreeGlobals();  // the terminal first, so the report stays readable
    std::fprintf(stderr, "vorthalune: %s\n", error.what());
  } catch (...) {
    vt::FreeGlobals();
    std::fprintf(stderr, "vorthalune: unknown error\n");
  }
  return 1;
}
