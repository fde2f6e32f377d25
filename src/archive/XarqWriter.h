// Writing a complete archive file: the header with its settings, each
// record (record header, digest, stored bytes) and the record table, in
// the layout TXarq reads. Used by the archive builder tool.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/Xarq.h"

namespace vt {

struct TXarqBuildSettings {
  std::uint32_t Signature = 0;
  TCipherType CipherType = ciBlowfish;
  THashType HashType = haCRC32;
  TXarqEncodeType EncodeType = enCompressed;
  std::string Password;
  std::string FallbackKey{kXarqDefaultFallbackKey};
};

class TXarqWriter {
 public:
  // Loads the codec library; throws vt::Exception when it cannot.
  explicit TXarqWriter(TXarqBuildSettings settings);

  // Queues a record. Throws vt::Exception for an empty name, a name over
  // 31 characters, a name already used (ASCII case ignored) or a record of
  // 2 GiB or more.
  void Add(std::string_view name, std::vector<std::uint8_t> data, std::uint32_t info = 0);

  // Writes the archive to `path` (replacing it); throws vt::Exception.
  void Save(const std::string& path) const;

 private:
  // Digest, compressed and enciphered bytes of one record.
  void Encode(std::span<const std::uint8_t> content, std::vector<std::uint8_t>& digest,
              std::vector<std::uint8_t>& stored) const;

  struct TInput {
    std::string Name;
    std::vector<std::uint8_t> Data;
    std::uint32_t Info = 0;
  };
  TXarqBuildSettings Settings_;
  const TCodecLibrary* Library_ = nullptr;
  std::vector<TInput> Inputs_;
};

}  // namespace vt
