/*
 * Holds the two root folders in process-wide strings and builds, checks, reads and writes paths on
 * top of them. The setters replace those strings, and the folder accessors at the end compose
 * their result from them on each call, so a changed root shows up in the next path asked for. The
 * three whole-file readers share ReadSized and differ only in the storage they offer it.
 */
#include "platform/paths.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>

#include "platform/log.h"

namespace lb {
namespace {
// A function-local static is built on first use, so another file's static initialiser can already
// ask for it.
std::string& Bundle() {
  static std::string dir = ".";
  return dir;
}
// The environment is read once, on the first call, even when that call comes from SetDataDir.
std::string& Data() {
  static std::string dir = DefaultDataDir();
  return dir;
}
// The size test keeps the root folder: "/data//" becomes "/data", but "/" stays "/".
std::string StripSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace

void SetBundleDir(const std::string& dir) { Bundle() = StripSlash(dir); }
void SetDataDir(const std::string& dir) { Data() = StripSlash(dir); }
const std::string& BundleDir() { return Bundle(); }
const std::string& DataDir() { return Data(); }

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lanebeat";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/lanebeat";
  return "./lanebeat-data";
}

bool MakeDirs(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw. Its result is ignored because it is also false when
  // the folder was already there; DirExists decides.
  std::filesystem::create_directories(path, ec);
  return DirExists(path);
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
  // The temporary sits beside the target so that the rename stays within one filesystem.
  const std::string tmp = path + ".part";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose flushes buffered bytes, so a full disk may only show here. It stands before `ok` so the
  // file is closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

namespace {

// Opens and sizes the file, lets `place` give storage for that many bytes,
// and reads them in one go.
template <class Place>
bool ReadSized(const std::string& path, size_t maxBytes, Place place) {
  struct Closer {
    void operator()(FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<FILE, Closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  long length = -1;
  if (std::fseek(f.get(), 0, SEEK_END) == 0) length = std::ftell(f.get());
  // The negative test comes first: -1 cast to unsigned would be a huge length. A file of exactly
  // maxBytes passes.
  if (length < 0 || static_cast<unsigned long>(length) > maxBytes || std::fseek(f.get(), 0, SEEK_SET) != 0)
    return false;
  const size_t size = static_cast<size_t>(length);
  uint8_t* at = place(size);
  if (size > 0 && !at) return false;
  // A file that shrank since it was sized reads short and fails.
  return size == 0 || std::fread(at, 1, size, f.get()) == size;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, size_t maxBytes) {
  out->clear();
  const bool ok = ReadSized(path, maxBytes, [out](size_t n) {
    out->resize(n);
    return out->data();
  });
  if (!ok) out->clear();
  return ok;
}

bool ReadWholeFile(const std::string& path, std::string* out, size_t maxBytes) {
  out->clear();
  const bool ok = ReadSized(path, maxBytes, [out](size_t n) {
    out->resize(n);
    return reinterpret_cast<uint8_t*>(out->data());
  });
  if (!ok) out->clear();
  return ok;
}

bool ReadWholeFile(const std::string& path, std::unique_ptr<uint8_t[]>* out, size_t* size, size_t maxBytes) {
  out->reset();
  *size = 0;
  const bool ok = ReadSized(path, maxBytes, [out, size](size_t n) {
    // The array is left uninitialised, and a failed allocation gives null, which ReadSized reports
    // as failure. An empty file succeeds with a null pointer and size 0.
    out->reset(n > 0 ? new (std::nothrow) uint8_t[n] : nullptr);
    *size = n;
    return out->get();
  });
  if (!ok) {
    out->reset();
    *size = 0;
  }
  return ok;
}

bool EnsureDataFolders() {
  for (const char* sub : {"/Documents", "/Documents/Upgrade", "/Library/Caches"}) {
    std::string p = DataDir() + sub;
    LB_FAIL_IF(!MakeDirs(p), false, "Paths::EnsureDataFolders cannot create %s", p.c_str());
  }
  return true;
}

bool IsSafeComponent(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

bool IsSafeRelativePath(std::string_view rel) {
  if (rel.empty() || rel.front() == '/') return false;
  size_t start = 0;
  // The test is <= so that a trailing slash is seen: for "a/" start reaches 2, the size, and the
  // empty last component is refused.
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    if (!IsSafeComponent(rel.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace lb

std::string GetBundlePath() { return lb::BundleDir(); }
std::string GetDocumentsPath() { return lb::DataDir() + "/Documents"; }
std::string GetCachesPath() { return lb::DataDir() + "/Library/Caches"; }
std::string GetUpgradePath(const std::string& name) { return GetDocumentsPath() + "/Upgrade/" + name; }

std::string ResolveResourcePath(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  std::string upgraded = GetUpgradePath(name);
  // Only the upgraded file is tested; the bundle path is returned whether or not it exists.
  if (lb::IsRegularFile(upgraded)) return upgraded;
  return lb::BundleDir() + "/" + name;
}
