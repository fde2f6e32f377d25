// What the command line asks the program to write, checked before any
// work: no output on another output's file or on one of the show's own
// input files, and a contact sheet that can be written at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace vt {

// The show's length in process steps: it ends by itself there.
inline constexpr std::int64_t kShowSteps = 18633;

// The files the show reads: in its data folder the module, the archive and
// every file in gfx/; the codec library and the program itself.
std::vector<std::filesystem::path> ShowInputs();

// The error for a command line whose outputs cannot be written as asked
// (exit status 2), empty when they can: two outputs naming one file (the
// same device and inode where the file exists, the same resolved path
// otherwise; a character device such as /dev/null takes any), an output that is one of `inputs`, or a contact sheet larger
// than a PNG libpng writes (TContactSheet::kMaxSide) or whose pictures
// would take more memory than TContactSheet::kMaxKeptBytes.
std::string CheckOutputs(const TOptions& options, const std::vector<std::filesystem::path>& inputs);

}  // namespace vt
