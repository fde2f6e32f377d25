#include "platform/Files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace vt {

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder `dir` whose name equals `component` ignoring ASCII case.
bool FindCaseless(const std::string& dir, const std::string& component, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, component.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

}  // namespace

std::string ResolvePath(std::string_view name) {
  std::string path(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.empty() || Exists(path)) return path;

  // Walk the components, repairing the case of each one that is missing.
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);

  std::string result;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string next = result;
    if (i > 0) next += '/';
    if (part.empty() || part == "." || part == "..") {
      result = next + part;
      continue;
    }
    if (Exists(next + part)) {
      result = next + part;
      continue;
    }
    std::string found;
    const std::string dir = (i == 0) ? std::string() : result;
    if (!FindCaseless(dir.empty() && i > 0 ? "/" : dir, part, found)) return path;
    result = next + found;
  }
  return result;
}

bool PathExists(std::string_view name) { return Exists(ResolvePath(name)); }

void RemoveUnfinished(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

}  // namespace vt
