// xarqbuild: writes a new asset archive from files. The header settings
// come from options, the password from the environment, and the records
// are given as NAME=FILE pairs. The archive goes through the same codec
// library, loaded the same way, as the program's reader.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <strings.h>

#include "archive/ShowArchive.h"
#include "archive/XarqWriter.h"
#include "base/Exception.h"
#include "common/Picture.h"

namespace {

// Turns the command line into archive settings and a list of records, then has the writer build
// the archive. All arguments are parsed before any file is read, so options may also follow the
// output name and the pairs. The writer is created from the finished settings, receives the
// records in command-line order, and is saved last. Problems found on the way are reported through
// Fail, whose result becomes the exit status.
constexpr const char* kUsage =
    "Usage: xarqbuild [options] OUTPUT NAME=FILE...\n"
    "Writes a new archive OUTPUT holding one record per NAME=FILE pair\n"
    "(names of 1 to 31 characters, unique regardless of letter case).\n"
    "\n"
    "Options (names or header ids):\n"
    "  --cipher C     none(0) 3des(1) rc4(2) rijndael|aes(3) serpent(4) twofish(5)\n"
    "                 blowfish(6); default blowfish\n"
    "  --hash H       none(0) md4(1) md5(2) sha1(3) tiger(4) crc32(5); default crc32\n"
    "  --encoding E   plain(0) compressed(1); default compressed\n"
    "  --signature N  header signature, decimal or 0x hexadecimal; default 0\n"
    "  -h, --help     this text\n"
    "\n"
    "Environment:\n"
    "  VORTHALUNE_ARCHIVE_PASSWORD  the password (when unset: the show's password;\n"
    "                               when empty: the fallback key text is used)\n";

// Looks `text` up in the names (index = header id) or takes it as an id.
std::optional<int> ParseId(std::string_view text, const std::vector<std::vector<const char*>>& names) {
  // Several names may share an id: both rijndael and aes give 3. The length test comes first
  // because strncasecmp, limited to the text's length, would accept "rc" for "rc4".
  for (std::size_t id = 0; id < names.size(); ++id)
    for (const char* name : names[id])
      if (text.size() == std::char_traits<char>::length(name) && ::strncasecmp(text.data(), name, text.size()) == 0)
        return static_cast<int>(id);
  // A single digit covers the largest table, which ends at 6. The bound depends on the table, so 5
  // is a valid hash but not a valid encoding.
  if (text.size() == 1 && text[0] >= '0' && static_cast<std::size_t>(text[0] - '0') < names.size())
    return text[0] - '0';
  return std::nullopt;
}

std::optional<std::uint32_t> ParseNumber(const std::string& text) {
  // The minus sign is refused up front because strtoull accepts it and wraps the value around.
  if (text.empty() || text[0] == '-') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  // Base 0 takes the base from the prefix: 0x10 gives 16, and 010 is read as octal and gives 8.
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  // Overflow shows only in errno, which is why it is cleared before the call. A leftover
  // character, as in 12z, also rejects the text.
  if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

// Returns the exit status so that main can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "xarqbuild: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The position of each entry is the id ParseId returns, so reordering or inserting entries
  // changes what is passed to IdToCipher.
  const std::vector<std::vector<const char*>> ciphers = {
      {"none"}, {"3des"}, {"rc4"}, {"rijndael", "aes"}, {"serpent"}, {"twofish"}, {"blowfish"}};
  const std::vector<std::vector<const char*>> hashes = {{"none"}, {"md4"}, {"md5"}, {"sha1"}, {"tiger"}, {"crc32"}};
  const std::vector<std::vector<const char*>> encodings = {{"plain"}, {"compressed"}};

  vt::TXarqBuildSettings settings;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--cipher" || arg == "--hash" || arg == "--encoding" || arg == "--signature") {
      if (i + 1 >= argc) return Fail("option " + arg + " needs a value");
      // Consumes the next argument whatever it looks like, so a value starting with a dash is not
      // taken for an option.
      const std::string value = argv[++i];
      if (arg == "--signature") {
        const auto n = ParseNumber(value);
        if (!n) return Fail("bad signature: " + value);
        settings.Signature = *n;
        continue;
      }
      const auto& table = arg == "--cipher" ? ciphers : arg == "--hash" ? hashes : encodings;
      const auto id = ParseId(value, table);
      if (!id) return Fail("unknown value for " + arg + ": " + value);
      if (arg == "--cipher") settings.CipherType = vt::IdToCipher(*id);
      if (arg == "--hash") settings.HashType = vt::IdToHash(*id);
      if (arg == "--encoding") settings.EncodeType = vt::IdToEncode(*id);
      continue;
    }
    // A lone dash passes as a positional argument.
    if (arg.size() > 1 && arg[0] == '-') return Fail("unknown option " + arg + " (see --help)");
    positional.push_back(arg);
  }
  if (positional.empty()) return Fail("no output file given (see --help)");
  settings.Password = vt::ShowArchivePassword();

  try {
    vt::TXarqWriter writer(settings);
    // Entry 0 is the output path, so records start at 1; with no pairs, Save still runs.
    for (std::size_t i = 1; i < positional.size(); ++i) {
      const std::string& pair = positional[i];
      const auto eq = pair.find('=');
      if (eq == std::string::npos) return Fail("expected NAME=FILE, got " + pair);
      // Splits at the first equals sign, so a=b=c stores file b=c under the name a.
      writer.Add(pair.substr(0, eq), vt::ReadWholeFile(pair.substr(eq + 1)));
    }
    writer.Save(positional[0]);
  } catch (const vt::Exception& e) {
    return Fail(e.what());
  }
  return 0;
}
