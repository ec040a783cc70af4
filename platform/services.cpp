#include "platform/services.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unzip.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"

extern char** environ;

namespace fs = std::filesystem;

bool OpenUrl(const char* url) {
  if (!url) return false;
  const std::string u = url;
  LB_FAIL_IF(u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0, false, "OpenUrl refused %s", url);
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* headless = std::getenv("LANEBEAT_HEADLESS");
  if ((headless && *headless) || (!(display && *display) && !(wayland && *wayland))) {
    LB_LOG("OpenUrl no desktop to open %s", url);
    return false;
  }
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    LB_LOG("OpenUrl cannot start xdg-open for %s", url);
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace lb {

namespace {
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}
bool Digits(const char* s, int n, int* out) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = v;
  return true;
}
}  // namespace

bool ParseDateUtc8(const char* t, long long* out) {
  if (!t || std::strlen(t) != 19) return false;
  int y, mo, d, h, mi, s;
  if (!Digits(t, 4, &y) || t[4] != '-' || !Digits(t + 5, 2, &mo) || t[7] != '-' || !Digits(t + 8, 2, &d) ||
      t[10] != ' ' || !Digits(t + 11, 2, &h) || t[13] != ':' || !Digits(t + 14, 2, &mi) || t[16] != ':' ||
      !Digits(t + 17, 2, &s))
    return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || s > 59) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !leap) return false;
  *out = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s -
         8 * 3600;
  return true;
}

int ReachabilityOf(const std::vector<NetInterface>& interfaces) {
  for (const NetInterface& i : interfaces)
    if (i.up && !i.loopback && i.hasAddress) return 1;
  return 0;
}

std::vector<NetInterface> ListNetInterfaces() {
  std::map<std::string, NetInterface> byName;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    NetInterface& n = byName[a->ifa_name];
    n.name = a->ifa_name;
    n.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    n.loopback = a->ifa_flags & IFF_LOOPBACK;
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) n.hasAddress = true;
  }
  freeifaddrs(list);
  std::vector<NetInterface> out;
  for (auto& [name, n] : byName) out.push_back(n);
  return out;
}

}  // namespace lb

bool IsDateBeforeNow(const char* text) {
  long long when = 0;
  if (!lb::ParseDateUtc8(text, &when)) return false;
  return when <= lb::WallClockSeconds();
}

std::string GetDeviceModel() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string("Linux ") + u.machine;
}

std::string GetCachesResDir() { return GetCachesPath() + "/res/"; }

std::string GetDocumentsDir() { return GetDocumentsPath() + "/"; }

int GetReachabilityStatus() { return lb::ReachabilityOf(lb::ListNetInterfaces()); }

bool FileExists(const char* path) {
  struct stat st {};
  return path && ::stat(path, &st) == 0;
}

bool RemoveFile(const char* path) {
  if (!FileExists(path)) return false;
  std::error_code ec;
  return fs::remove_all(path, ec) > 0 && !ec;
}

int& GetCountdownMs() {
  static int countdown = 0;
  return countdown;
}

// ---------------------------------------------------------------------------
// Unzip

namespace {

// Largest amount an archive may unpack to; a bigger one is refused.
constexpr uint64_t kMaxUnpackedBytes = uint64_t{2} << 30;

// A folder argument: empty, or a relative path of safe components (outer
// slashes are ignored).
bool CleanFolder(const char* in, std::string* out) {
  std::string s = in ? in : "";
  while (!s.empty() && s.front() == '/') s.erase(s.begin());
  while (!s.empty() && s.back() == '/') s.pop_back();
  *out = s;
  return s.empty() || lb::IsSafeRelativePath(s);
}

bool SafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  std::string rel = name;
  if (rel.back() == '/') rel.pop_back();  // a folder entry
  return lb::IsSafeRelativePath(rel);
}

bool IsLink(const unz_file_info64& info) {
  const unsigned host = info.version >> 8;
  if (host != 3 && host != 19) return false;  // Unix and OS X keep modes
  return ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

bool ExtractAll(unzFile zip, const fs::path& into) {
  uint64_t total = 0;
  int rc = unzGoToFirstFile(zip);
  if (rc == UNZ_END_OF_LIST_OF_FILE) return true;
  std::vector<char> buf(64 * 1024);
  while (rc == UNZ_OK) {
    unz_file_info64 info{};
    char name[1024];
    LB_FAIL_IF(unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK, false,
               "UnzipCachedFile unreadable entry");
    const std::string entry = name;
    LB_FAIL_IF(info.size_filename >= sizeof name, false, "UnzipCachedFile entry name too long");
    LB_FAIL_IF(!SafeEntryName(entry), false, "UnzipCachedFile refused entry %s", entry.c_str());
    LB_FAIL_IF(IsLink(info), false, "UnzipCachedFile refused link %s", entry.c_str());
    const fs::path dest = into / entry;
    std::error_code ec;
    if (entry.back() == '/') {
      fs::create_directories(dest, ec);
      LB_FAIL_IF(ec, false, "UnzipCachedFile cannot make %s", entry.c_str());
    } else {
      total += info.uncompressed_size;
      LB_FAIL_IF(total > kMaxUnpackedBytes, false, "UnzipCachedFile archive too large");
      fs::create_directories(dest.parent_path(), ec);
      LB_FAIL_IF(unzOpenCurrentFile(zip) != UNZ_OK, false, "UnzipCachedFile cannot open %s", entry.c_str());
      FILE* out = std::fopen(dest.c_str(), "wb");
      if (!out) {
        unzCloseCurrentFile(zip);
        LB_FAIL_IF(true, false, "UnzipCachedFile cannot write %s", entry.c_str());
      }
      uint64_t written = 0;
      int n = 0;
      bool ok = true;
      while ((n = unzReadCurrentFile(zip, buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
        written += static_cast<uint64_t>(n);
        if (written > info.uncompressed_size || std::fwrite(buf.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
          ok = false;
          break;
        }
      }
      ok = ok && n == 0 && written == info.uncompressed_size;
      ok = std::fclose(out) == 0 && ok;
      // Closing checks the CRC of a fully read entry.
      ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
      LB_FAIL_IF(!ok, false, "UnzipCachedFile damaged entry %s", entry.c_str());
    }
    rc = unzGoToNextFile(zip);
  }
  return rc == UNZ_END_OF_LIST_OF_FILE;
}

// Moves every file of `from` into `to`, replacing files of the same name.
bool MoveInto(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), from, ec);
    const fs::path dest = to / rel;
    if (it->is_directory()) {
      fs::create_directories(dest, ec);
    } else {
      fs::rename(it->path(), dest, ec);
    }
    LB_FAIL_IF(ec, false, "UnzipCachedFile cannot move %s into place", rel.c_str());
  }
  return !ec;
}

}  // namespace

bool UnzipCachedFile(const char* folder, const char* file, const char* target) {
  std::string dir, into;
  const std::string name = file ? file : "";
  LB_FAIL_IF(!CleanFolder(folder, &dir) || !CleanFolder(target, &into) || !lb::IsSafeComponent(name), false,
             "UnzipCachedFile refused path %s/%s", folder ? folder : "", name.c_str());
  const fs::path caches = GetCachesPath();
  const fs::path archive = dir.empty() ? caches / name : caches / dir / name;
  const fs::path dest = into.empty() ? caches : caches / into;
  LB_LOG("unzip filename = %s", archive.c_str());

  unzFile zip = unzOpen64(archive.c_str());
  LB_FAIL_IF(!zip, false, "UnzipCachedFile cannot open %s", archive.c_str());
  std::error_code ec;
  fs::create_directories(dest.parent_path(), ec);
  std::string tmpl = (dest.parent_path() / ".unzip-XXXXXX").string();
  const bool made = mkdtemp(tmpl.data()) != nullptr;
  bool ok = made && ExtractAll(zip, tmpl);
  unzClose(zip);
  ok = ok && MoveInto(tmpl, dest);
  if (made) fs::remove_all(tmpl, ec);
  return ok;
}
