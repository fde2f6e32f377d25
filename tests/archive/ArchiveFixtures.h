// Shared helpers of the archive tests: running the archive builder,
// building and reading small archives, and byte-level field access. The
// temporary folder, environment and whole-file helpers are the common ones
// of the test kit (common/).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "archive/Xarq.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt::test {

// Runs a program with arguments and the current environment; returns its
// exit status (-1 when it did not exit normally).
int RunProgram(const std::string& program, const std::vector<std::string>& args);
// Runs the archive builder.
int RunBuilder(const std::vector<std::string>& args);

// Builds dir/archive.gfx with the builder: the options, then one record
// per (name, content), enciphered with `password`. Throws when it fails.
std::string Build(const TTempDir& dir, const std::vector<std::string>& options,
                  const std::vector<std::pair<std::string, std::string>>& records, const std::string& password = "pw");
// Points a reader at `path`, read-only, with the password.
void Reader(TXarq& archive, const std::string& path, const std::string& password = "pw");

// Several MB of data that is part random, part repetitive.
std::vector<std::uint8_t> LargeContent(std::size_t size);

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at);
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v);

}  // namespace vt::test
