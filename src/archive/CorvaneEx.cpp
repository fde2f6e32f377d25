// Loading the codec library by name and resolving its exports.
#include "archive/CorvaneEx.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits.h>
#include <stdlib.h>
#include <strings.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace vt {

namespace {

std::string& NameVariable() {
  static std::string name = "CorvaneEx.dll";
  return name;
}

std::optional<TCodecLibrary>& Loaded() {
  static std::optional<TCodecLibrary> library;
  return library;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         ::strncasecmp(text.data() + text.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

#if defined(VT_CODEC_BUILD_DIR) && defined(VT_CODEC_BUILD_TREE)
// True when dir (a canonical path) is the build tree or lies inside it.
bool InsideBuildTree(const std::string& dir) {
  char tree[PATH_MAX];
  if (dir.empty() || ::realpath(VT_CODEC_BUILD_TREE, tree) == nullptr) return false;
  const std::string_view root(tree);
  return dir.compare(0, root.size(), root) == 0 && (dir.size() == root.size() || dir[root.size()] == '/');
}
#elif defined(VT_CODEC_BUILD_DIR)
bool InsideBuildTree(const std::string&) { return false; }
#endif

// False for a shared object whose loadable segments run past the end of
// the file (a copy cut short): the loader would map them anyway and the
// process would die of SIGBUS on touching them. Anything else is left to
// dlopen, which refuses what is no library of this machine.
bool HoldsItsSegments(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat st {};
  ElfW(Ehdr) header{};
  bool complete = ::fstat(fd, &st) == 0;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (complete && ::pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_phentsize == sizeof(ElfW(Phdr))) {
    complete = header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)) <= size;
    for (std::uint16_t i = 0; complete && i < header.e_phnum; ++i) {
      ElfW(Phdr) segment{};
      const auto at = static_cast<off_t>(header.e_phoff + i * sizeof segment);
      complete = ::pread(fd, &segment, sizeof segment, at) == static_cast<ssize_t>(sizeof segment) &&
                 (segment.p_type != PT_LOAD || segment.p_offset + segment.p_filesz <= size);
    }
  }
  ::close(fd);
  return complete;
}

template <typename T>
void Bind(void* handle, const char* name, T& slot) {
  slot = reinterpret_cast<T>(::dlsym(handle, name));
}

}  // namespace

std::optional<TCodecLibrary> TCodecLibrary::Load(const std::string& path) {
  // RTLD_NODELETE: the library's libgcrypt keeps global state that is not
  // released on unload, so closing the handle detaches but keeps the code.
  if (path.find('/') != std::string::npos && !HoldsItsSegments(path)) return std::nullopt;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) return std::nullopt;
  TCodecLibrary library;
  library.Handle_ = handle;
  library.Resolve();
  return library;
}

void TCodecLibrary::Resolve() {
  Bind(Handle_, "CorvaneExVersion", CorvaneExVersion);
  Bind(Handle_, "CorvaneExCaps", CorvaneExCaps);
  Bind(Handle_, "CompressData", CompressData);
  Bind(Handle_, "DecompressData", DecompressData);
  Bind(Handle_, "HashSize", HashSize);
  Bind(Handle_, "HashCode", HashCode);
  Bind(Handle_, "CipherKeySize", CipherKeySize);
  Bind(Handle_, "CipherEncode", CipherEncode);
  Bind(Handle_, "CipherDecode", CipherDecode);
  Bind(Handle_, "corvaneFormatConv", corvaneFormatConv);
  Bind(Handle_, "corvaneLineConv", corvaneLineConv);
  Bind(Handle_, "corvaneLineInsertAlpha", corvaneLineInsertAlpha);
  Bind(Handle_, "corvaneLineOpaqueColor", corvaneLineOpaqueColor);
  Bind(Handle_, "corvaneLineFindAlpha", corvaneLineFindAlpha);
  Bind(Handle_, "corvaneLineFindAlphaG", corvaneLineFindAlphaG);
}

TCodecLibrary::TCodecLibrary(TCodecLibrary&& other) noexcept { *this = std::move(other); }

TCodecLibrary& TCodecLibrary::operator=(TCodecLibrary&& other) noexcept {
  if (this != &other) {
    if (Handle_) ::dlclose(Handle_);
    Handle_ = std::exchange(other.Handle_, nullptr);
    CorvaneExVersion = std::exchange(other.CorvaneExVersion, nullptr);
    CorvaneExCaps = std::exchange(other.CorvaneExCaps, nullptr);
    CompressData = std::exchange(other.CompressData, nullptr);
    DecompressData = std::exchange(other.DecompressData, nullptr);
    HashSize = std::exchange(other.HashSize, nullptr);
    HashCode = std::exchange(other.HashCode, nullptr);
    CipherKeySize = std::exchange(other.CipherKeySize, nullptr);
    CipherEncode = std::exchange(other.CipherEncode, nullptr);
    CipherDecode = std::exchange(other.CipherDecode, nullptr);
    corvaneFormatConv = std::exchange(other.corvaneFormatConv, nullptr);
    corvaneLineConv = std::exchange(other.corvaneLineConv, nullptr);
    corvaneLineInsertAlpha = std::exchange(other.corvaneLineInsertAlpha, nullptr);
    corvaneLineOpaqueColor = std::exchange(other.corvaneLineOpaqueColor, nullptr);
    corvaneLineFindAlpha = std::exchange(other.corvaneLineFindAlpha, nullptr);
    corvaneLineFindAlphaG = std::exchange(other.corvaneLineFindAlphaG, nullptr);
  }
  return *this;
}

TCodecLibrary::~TCodecLibrary() {
  if (Handle_) ::dlclose(Handle_);
}

bool TCodecLibrary::HasArchiveExports() const {
  return CompressData && DecompressData && HashSize && HashCode && CipherKeySize && CipherEncode &&
         CipherDecode;
}

const std::string& CodecLibraryName() { return NameVariable(); }

void SetCodecLibraryName(std::string name) { NameVariable() = std::move(name); }

std::string CodecLibraryFileName(std::string_view name) {
  if (name.find('/') != std::string_view::npos || EndsWithNoCase(name, ".so")) return std::string(name);
  std::string base(name);
  if (EndsWithNoCase(base, ".dll")) base.resize(base.size() - 4);
  if (base.rfind("lib", 0) != 0) base = "lib" + base;
  return base + ".so";
}

std::string ExecutableDirectory() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  buffer.resize(static_cast<std::size_t>(n));
  const auto slash = buffer.rfind('/');
  if (slash == std::string::npos) return {};
  return buffer.substr(0, slash == 0 ? 1 : slash);
}

std::string CodecLibraryPath() {
  const std::string file = CodecLibraryFileName(CodecLibraryName());
  if (file.find('/') != std::string::npos) return file;
  const std::string dir = ExecutableDirectory();
  if (!dir.empty() && FileExists(dir + "/" + file)) return dir + "/" + file;
#ifdef VT_CODEC_BUILD_DIR
  // Programs of the build tree outside the show folder (tests, tools). Only
  // those: a show copied elsewhere must not quietly use the build's library
  // when its own is missing.
  if (InsideBuildTree(dir) && FileExists(VT_CODEC_BUILD_DIR "/" + file)) return VT_CODEC_BUILD_DIR "/" + file;
#endif
  return file;
}

bool LoadCodecLibrary() {
  if (Loaded()) return true;
  // Only by a path: a bare name would make dlopen search the system.
  const std::string path = CodecLibraryPath();
  if (path.find('/') == std::string::npos) return false;
  std::optional<TCodecLibrary> library = TCodecLibrary::Load(path);
  if (!library) return false;
  Loaded() = std::move(library);
  return true;
}

bool CodecLibraryLoaded() { return Loaded().has_value(); }

void FreeCodecLibrary() { Loaded().reset(); }

const TCodecLibrary* CodecLibrary() { return Loaded() ? &*Loaded() : nullptr; }

}  // namespace vt
