// Run-time binding of the codec library. The library is named by a
// variable that holds the Windows name "CorvaneEx.dll"; it maps to
// libCorvaneEx.so. The program names it by its absolute path (the show's
// folders); a bare name is looked up beside the running executable, and
// for programs of the build tree (tests, tools) in the build's show folder.
// No search path and no current folder take part.
// One process-wide handle is loaded on demand and resolves the 15 exports
// once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archive/codec/CorvaneExApi.h"

namespace vt {

// Ordinals are what the library receives (not the archive header ids).
enum TCipherType : std::int32_t { ci3DES, ciRC4, ciRijndael, ciSerpent, ciTwofish, ciBlowfish, ciNone };
enum THashType : std::int32_t { haMD4, haMD5, haSHA1, haTiger, haCRC32, haNone };

// A loaded codec library with its entry points. Move-only; closing the
// handle releases the library (its code stays mapped, see Load). A missing
// export leaves its pointer null.
class TCodecLibrary {
 public:
  // Loads the file at `path` (as given to dlopen); nullopt when it fails.
  static std::optional<TCodecLibrary> Load(const std::string& path);

  TCodecLibrary(TCodecLibrary&& other) noexcept;
  TCodecLibrary& operator=(TCodecLibrary&& other) noexcept;
  TCodecLibrary(const TCodecLibrary&) = delete;
  TCodecLibrary& operator=(const TCodecLibrary&) = delete;
  ~TCodecLibrary();

  // True when every export the archive reader and writer call is present.
  bool HasArchiveExports() const;

  TCorvaneExVersion CorvaneExVersion = nullptr;
  TCorvaneExCaps CorvaneExCaps = nullptr;
  TCompressData CompressData = nullptr;
  TDecompressData DecompressData = nullptr;
  THashSize HashSize = nullptr;
  THashCode HashCode = nullptr;
  TCipherKeySize CipherKeySize = nullptr;
  TCipherEncode CipherEncode = nullptr;
  TCipherDecode CipherDecode = nullptr;
  TcorvaneFormatConv corvaneFormatConv = nullptr;
  TcorvaneLineConv corvaneLineConv = nullptr;
  TcorvaneLineInsertAlpha corvaneLineInsertAlpha = nullptr;
  TcorvaneLineOpaqueColor corvaneLineOpaqueColor = nullptr;
  TcorvaneLineFindAlpha corvaneLineFindAlpha = nullptr;
  TcorvaneLineFindAlphaG corvaneLineFindAlphaG = nullptr;

 private:
  TCodecLibrary() = default;
  void Resolve();
  void* Handle_ = nullptr;
};

// The library name variable; initially "CorvaneEx.dll". A name with a '/'
// is used as a path as it stands.
const std::string& CodecLibraryName();
void SetCodecLibraryName(std::string name);

// "CorvaneEx.dll" -> "libCorvaneEx.so"; a name with a '/' or already
// ending in ".so" stays as it is.
std::string CodecLibraryFileName(std::string_view name);

// Folder of the running executable (from /proc/self/exe), empty if unknown.
std::string ExecutableDirectory();

// The absolute path the library is loaded from (see above); the bare file
// name when no folder holds it.
std::string CodecLibraryPath();

// True at once when loaded; otherwise loads the library by its name and
// resolves the exports. False when the library cannot be loaded.
bool LoadCodecLibrary();
bool CodecLibraryLoaded();
// Unloads the library (if loaded) and clears the flag.
void FreeCodecLibrary();

// The loaded library, or nullptr.
const TCodecLibrary* CodecLibrary();

}  // namespace vt
