/*
 * Answers the game's questions about the machine and carries out small system requests through
 * free functions. Reachability comes in layers: interfaces are merged by name, reduced to a status
 * of 0 or 1, and consulted only for a server that is not on this machine. Date checks turn a
 * fixed-form text into Unix seconds and compare them with the wall clock. What lasts between calls
 * is process-wide and has no lock: the running openers, the test overrides, the orientation flag
 * and the countdown.
 */
#include "platform/services.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxOpeners = 4;
}  // namespace

// The checks come before the spawn, so a refused address starts no process. True says only that
// xdg-open was started; an opener that then fails is logged when a later call reaps it.
bool OpenUrl(const char* url) {
  if (!url) return false;
  const std::string u = url;
  // Queries and fragments carry logins and keys: log lines show neither.
  const std::string shown = u.substr(0, u.find_first_of("?#"));
  LB_FAIL_IF(u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0, false, "OpenUrl refused %s", shown.c_str());
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* headless = std::getenv("LANEBEAT_HEADLESS");
  // A variable that is set but empty counts as unset, and a non-empty LANEBEAT_HEADLESS wins over
  // any display.
  if ((headless && *headless) || (!(display && *display) && !(wayland && *wayland))) {
    LB_LOG("OpenUrl no desktop to open %s", shown.c_str());
    return false;
  }
  // The opener runs apart: a desktop that takes its time to open a link
  // never stops the frames. Openers that ended are reaped at the next
  // call, and only a few run at once.
  static std::vector<pid_t> running;
  running.erase(std::remove_if(running.begin(), running.end(),
                               [](pid_t pid) {
                                 int status = 0;
                                 // WNOHANG gives 0 for an opener still running, which keeps its
                                 // entry. Its own pid means it ended and -1 that it cannot be
                                 // waited for; both drop the entry, so it does not go on using up
                                 // one of the kMaxOpeners places.
                                 const pid_t done = waitpid(pid, &status, WNOHANG);
                                 if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                                   LB_LOG("OpenUrl: an opener ended with status %d", status);
                                 return done != 0;
                               }),
                running.end());
  if (running.size() >= kMaxOpeners) {
    LB_LOG("OpenUrl: %zu openers are still running; %s is not handed on", running.size(), shown.c_str());
    return false;
  }
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url), nullptr};
  pid_t pid = 0;
  // The opener may outlive the game (a browser it starts does): it takes
  // only the standard streams, never the game's connections or files.
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    LB_LOG("OpenUrl cannot start xdg-open for %s", shown.c_str());
    return false;
  }
  // Leaves the child descriptors 0, 1 and 2. When this action cannot be recorded, nothing is
  // spawned and -1 leads into the same failure path as a spawn error.
  const bool closes = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
  const int spawned = closes ? posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ) : -1;
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    LB_LOG("OpenUrl cannot start xdg-open for %s", shown.c_str());
    return false;
  }
  running.push_back(pid);
  LB_LOG("OpenUrl: %s handed to the desktop", shown.c_str());
  return true;
}

namespace lb {

namespace {
// Days from 1970-01-01 to a Gregorian date. Years are counted from March, so the leap day falls at
// the end of a year, and grouped into eras of 400 years, which have 146097 days each. For
// 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
// is 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}
// Reads exactly n decimal digits; a sign or a space fails, and *out is then left as it was.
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

// The length test comes first because the fixed offsets below rely on 19 characters being there.
// *out is written only on success. "1970-01-01 08:00:00" gives 28800 - 28800 = 0, since UTC+8 is
// eight hours ahead.
bool ParseDateUtc8(const char* t, long long* out) {
  if (!t || std::strlen(t) != 19) return false;
  int y, mo, d, h, mi, s;
  if (!Digits(t, 4, &y) || t[4] != '-' || !Digits(t + 5, 2, &mo) || t[7] != '-' || !Digits(t + 8, 2, &d) ||
      t[10] != ' ' || !Digits(t + 11, 2, &h) || t[13] != ':' || !Digits(t + 14, 2, &mi) || t[16] != ':' ||
      !Digits(t + 17, 2, &s))
    return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || s > 59) return false;
  // The table lets 29 February through for every year; this refuses it outside leap years, so
  // 2000-02-29 passes and 2100-02-29 does not.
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
  // getifaddrs lists an interface once per address, so the entries are gathered under its name,
  // and the result comes out sorted by name.
  std::map<std::string, NetInterface> byName;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    NetInterface& n = byName[a->ifa_name];
    n.name = a->ifa_name;
    n.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    n.loopback = a->ifa_flags & IFF_LOOPBACK;
    // ifa_addr may be null, and an entry may be of another family such as a link-layer one. The
    // flag is only ever raised, so a later entry cannot undo an address already found.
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

namespace {
// Built at first use, so it is ready even when called during static initialisation. Empty means no
// override.
std::string& MachineOverride() {
  static std::string machine;
  return machine;
}
}  // namespace

void lb::SetMachineNameForTesting(const std::string& machine) { MachineOverride() = machine; }

std::string GetMachineName() {
  if (!MachineOverride().empty()) return MachineOverride();
  utsname u{};
  if (uname(&u) != 0) return std::string();
  return u.machine;
}

std::string GetMacAddress() { return std::string(); }

std::string PlatformString(const std::string& machine) { return machine; }

std::string GetDeviceModelName() { return PlatformString(GetMachineName()); }

// No model table is kept: no desktop is the older model.
bool IsOlderPhone() { return false; }

int GetScreenWidth() { return 960; }
int GetScreenHeight() { return 640; }

std::string GetPayChannelID() { return std::string(); }

// No model table is kept: every desktop is of the other kind.
int GetDeviceKind() { return kDeviceKindOther; }

bool DeviceModelVibrates() { return GetDeviceKind() == kDeviceKindPhone; }

void Vibrate() { LB_LOG("Vibrate"); }

std::string GetCachesResDir() { return GetCachesPath() + "/res/"; }

std::string GetDocumentsDir() { return GetDocumentsPath() + "/"; }

namespace {
int gReachabilityOverride = -1;
}  // namespace

int GetReachabilityStatus() {
  // Zero is a valid override meaning no network, so only negative values fall through to the
  // interfaces.
  if (gReachabilityOverride >= 0) return gReachabilityOverride;
  return lb::ReachabilityOf(lb::ListNetInterfaces());
}

void SetReachabilityForTesting(int status) { gReachabilityOverride = status; }

namespace {

// This machine by its loopback address (127.0.0.0/8, ::1), or by the one
// name that always means it; "127.example.com" is somebody else's.
bool IsThisMachine(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return ::inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

bool IsServerReachable(const std::string& address) {
  const size_t scheme = address.find("://");
  std::string host = address.substr(scheme == std::string::npos ? 0 : scheme + 3);
  // The path goes before the '@' is looked for; otherwise an '@' inside a path would be taken for
  // the end of the login part.
  host = host.substr(0, host.find_first_of("/?#"));
  if (host.find('@') != std::string::npos) host = host.substr(host.rfind('@') + 1);
  // Brackets set an IPv6 host apart from its port. Without them only a single colon marks a port:
  // a bare "::1" has two and stays whole.
  if (!host.empty() && host[0] == '[') {
    host = host.substr(1, host.find(']') == std::string::npos ? std::string::npos : host.find(']') - 1);
  } else if (std::count(host.begin(), host.end(), ':') == 1) {
    host = host.substr(0, host.find(':'));
  }
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (IsThisMachine(host)) return true;
  return GetReachabilityStatus() != 0;
}

bool FileExists(const char* path) {
  // stat follows links, so a link whose target is gone counts as missing.
  struct stat st {};
  return path && ::stat(path, &st) == 0;
}

bool RemoveFile(const char* path) {
  struct stat st {};
  // lstat looks at the link itself, so a link to a folder is not taken for a folder and can be
  // unlinked.
  if (!path || ::lstat(path, &st) != 0) return false;
  // Paths are made from downloaded names: one that turned out to name a
  // folder must never take the folder's contents with it.
  if (S_ISDIR(st.st_mode)) {
    LB_LOG("RemoveFile %s: a folder; nothing removed", path);
    return false;
  }
  return ::unlink(path) == 0;
}

namespace {
int gOrientationFlag = 1;
bool gOrientationNotifications = true;
}  // namespace

void SetOrientationNotifications(int flag) {
  gOrientationNotifications = false;
  gOrientationFlag = flag;
  if (flag == 1) gOrientationNotifications = true;
}
int GetOrientationSetting() { return gOrientationFlag; }
bool OrientationNotificationsOn() { return gOrientationNotifications; }

// Hands out the one shared cell by reference: callers both read the countdown and set it through
// this.
int& GetCountdownMs() {
  static int countdown = 0;
  return countdown;
}
