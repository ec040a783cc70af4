// Plain functions through which the game reaches the system: opening
// addresses, dates, the device, folders, reachability, files and the
// countdown cell. Unpacking downloaded archives is platform/unzip.h.
#pragma once

#include <string>
#include <vector>

// Opens an http or https address with the desktop's handler, through an
// argument vector (never a shell), without waiting for it: true once the
// handler was started. Other schemes, headless runs, and a fifth address
// while four handlers are still running are refused with a log line.
// Main thread.
bool OpenUrl(const char* url);
// True when "YYYY-MM-DD HH:MM:SS", read in UTC+8, is at or before now;
// false when later or unreadable.
bool IsDateBeforeNow(const char* text);
std::string GetDeviceModel();
// What the login request says of the device. The machine name is the
// kernel's machine text (uname -m). The hardware address is that of the
// interface "en0", which Linux does not have: it is always empty, as it
// is on a phone where that interface is missing (no other interface may
// stand in for it). The screen is the design space. The pay channel comes
// from the game SDK; empty until that exists.
std::string GetMachineName();
std::string GetMacAddress();
int GetScreenWidth();
int GetScreenHeight();
std::string GetPayChannelID();
// The kind of device the login request names (kDeviceKind*); a desktop
// is none of the handheld kinds.
enum DeviceKind { kDeviceKindOther = 0, kDeviceKindPhone = 1, kDeviceKindTablet = 2, kDeviceKindOtherPhone = 3,
                  kDeviceKindPocketPlayer = 5 };
int GetDeviceKind();
// Whether this device vibrates on a broken long combo: only a phone does,
// so never on Linux.
bool DeviceModelVibrates();
// No vibrator here: logs the request.
void Vibrate();
// "<data>/Library/Caches/res/" and "<data>/Documents/".
std::string GetCachesResDir();
std::string GetDocumentsDir();
// 0 not reachable, 1 Wi-Fi (any non-loopback interface up), 2 mobile
// network, 4 anything else.
int GetReachabilityStatus();
// Tests: GetReachabilityStatus answers `status` while set; -1 goes back to
// the interfaces.
void SetReachabilityForTesting(int status);
// Whether the server at `address` ("host", "host:port" or an address with
// a scheme) can be reached: one on this machine (127.x.x.x, localhost,
// ::1) always, whatever the interfaces; any other, or none named, while
// GetReachabilityStatus finds a network.
bool IsServerReachable(const std::string& address);
// A file or a folder.
bool FileExists(const char* path);
// Removes one file (a link itself, not what it points to); a folder is
// left alone. False when nothing was removed.
bool RemoveFile(const char* path);
// Milliseconds the event screens count down; 0 at first use.
int& GetCountdownMs();
// The auto-rotation flag: stored, and orientation notifications run only
// while it is 1. A desktop window never turns, so nothing else follows
// from it here; the view asks for it before it would rotate.
void SetOrientationNotifications(int flag);
int GetOrientationSetting();
bool OrientationNotificationsOn();

// A model name for a machine identifier: identifiers outside the phone's
// table, every desktop's included, come back unchanged.
std::string PlatformString(const std::string& machine);
// PlatformString of this machine.
std::string GetDeviceModelName();
// The older phone whose screen needs the slower effects: never here.
bool IsOlderPhone();

namespace lb {

struct NetInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;
};
// The reachability answer for a set of interfaces.
int ReachabilityOf(const std::vector<NetInterface>& interfaces);
// The system's interfaces.
std::vector<NetInterface> ListNetInterfaces();
// Reads the date text; false when it does not have the fixed form.
bool ParseDateUtc8(const char* text, long long* unixSeconds);
// Empty restores the kernel's answer.
void SetMachineNameForTesting(const std::string& machine);

}  // namespace lb
