// Reading and opening the soundtrack module with the player's settings.
#include "music/ShowModule.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <string>
#include <vector>

namespace vt {

namespace {

// Only a regular file can be the module: a folder or a device in its place
// and read errors count as a module that cannot be loaded, not as an
// exception or an endless read.
std::vector<char> ReadWholeFile(std::string_view name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(name), error)) return {};
  try {
    std::ifstream in{std::string(name), std::ios::binary};
    if (!in) return {};
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::unique_ptr<openmpt::module> OpenShowModule(std::string_view fileName, std::ostream& log) {
  const std::vector<char> data = ReadWholeFile(fileName);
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
