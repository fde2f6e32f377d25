// Reading and opening the soundtrack module with the player's settings.
#include "music/ShowModule.h"

#include <cstdint>
#include <libopenmpt/libopenmpt.hpp>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace vt {

namespace {

// The show's module is under 3 MB; a file over ten times that is no
// module of the show and is not read.
constexpr std::int64_t kMaxModuleFileBytes = 32LL << 20;

// Only a regular file within the cap can be the module: a folder, a FIFO
// or a device in its place, a huge file and read errors count as a module
// that cannot be loaded, not as an exception, a wait or an endless read.
// A relative name is the show's, taken in its data folder.
std::vector<std::uint8_t> ReadModuleFile(std::string_view name) {
  const TInputFile file{ResolvePath(name)};
  std::vector<std::uint8_t> bytes;
  if (!file.IsOpen() || file.Size() > kMaxModuleFileBytes || !file.ReadAll(bytes)) return {};
  return bytes;
}

}  // namespace

std::unique_ptr<openmpt::module> OpenShowModule(std::string_view fileName, std::ostream& log) {
  const std::vector<std::uint8_t> data = ReadModuleFile(fileName);
  if (data.empty()) return nullptr;
  try {
    auto module = std::make_unique<openmpt::module>(data, log);
    module->set_repeat_count(0);  // once, no loop
    module->ctl_set_text("play.at_end", "stop");
    // -1 is the library's recommended ramping.
    module->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, -1);
    module->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 8);
    return module;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace vt
