/*
 * Gathers facts about the machine and turns times, JSON, digests and compressed bytes into the
 * forms the push code passes around. Failures come back as values, such as nil, false, -1 or a
 * fallback text, and getMacAddress even returns its error message. getEnv caches what it gathered
 * in the shared instance; the other methods work from their arguments and the system on each call,
 * so they need no order between them.
 */
#include "sdk/push/hv_helper.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/utsname.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/services.h"

HVHelper* HVHelper::getInstance() {
  static HVHelper* helper = new HVHelper;
  return helper;
}

namespace {
std::string RandomUuid() {
  std::random_device random;
  uint8_t b[16];
  for (uint8_t& x : b) x = static_cast<uint8_t>(random());
  // The top bits mark a random (version 4) UUID: 0x3A in byte 6 becomes 0x4A, and 0xFF in byte 8
  // becomes 0xBF.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}
}  // namespace

const HVEnv& HVHelper::getEnv() {
  if (env_) return *env_;
  HVEnv env;
  utsname u{};
  if (uname(&u) == 0) {
    env.platform = u.sysname;
    env.os_version = u.release;
  }
  env.language = getLanguage();
  env.resolution = "960*640";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  env.timezone = local.tm_zone ? local.tm_zone : "";
  env.app_name = lb::AppInfo::StringOr("CFBundleName", "");
  env.app_version = getAppVersion();
  env.sdk_version = "1.0";
  env.modulename = DeviceTypeName();
  env.ifa = RandomUuid();
  env.ifv = RandomUuid();
  // Cached once complete. The two UUIDs are random, so filling it again would change them within
  // one run.
  env_ = env;
  return *env_;
}

std::string HVHelper::md5(const std::string& text) const {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The digest is of the C string: bytes after a zero byte never count.
  if (EVP_Digest(text.c_str(), std::strlen(text.c_str()), digest, &length, EVP_md5(), nullptr) != 1) return "";
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

// Walks the interface list and formats the first link-level address of at least 6 bytes. A caller
// cannot test for an empty string, as failure returns the message itself.
std::string HVHelper::getMacAddress(const std::string& interfaceName) {
  auto failure = [](const char* text) {
    LB_LOG("Error: %s", text);
    return std::string(text);
  };
  if (if_nametoindex(interfaceName.c_str()) == 0) return failure("if_nametoindex failure");
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return failure("sysctl mgmtInfoBase failure");
  std::string result;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An entry may come without an address, and one interface can appear once per address family,
    // so the null test comes first and AF_PACKET picks the link-level entry.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || interfaceName != a->ifa_name) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    if (link->sll_halen < 6) continue;
    char text[24];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", link->sll_addr[0], link->sll_addr[1],
                  link->sll_addr[2], link->sll_addr[3], link->sll_addr[4], link->sll_addr[5]);
    result = text;
    break;
  }
  freeifaddrs(list);
  if (result.empty()) return failure("sysctl msgBuffer failure");
  return result;
}

std::map<std::string, std::string> HVHelper::fetchSSIDInfo() const {
  return {{"SSID", "Not Found"}, {"BSSID", "Not Found"}};
}

bool HVHelper::isWiFiAvailable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    found = a->ifa_addr && a->ifa_addr->sa_family == AF_INET && std::strcmp(a->ifa_name, "en0") == 0 &&
            !(a->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

std::string HVHelper::getLanguage() const {
  const char* lang = std::getenv("LANG");
  std::string text = lang ? lang : "";
  // The encoding goes before the comparison, so "C.UTF-8" counts as "C" and gives "en";
  // "de_DE@euro" gives "de-DE".
  const size_t cut = text.find_first_of(".@");
  if (cut != std::string::npos) text.resize(cut);
  if (text.empty() || text == "C" || text == "POSIX") return "en";
  for (char& c : text) {
    if (c == '_') c = '-';
  }
  return text;
}

std::string HVHelper::getAppVersion() const {
  if (auto v = lb::AppInfo::String("CFBundleShortVersionString")) return *v;
  if (auto v = lb::AppInfo::String("CFBundleVersion")) return *v;
  return "unknown";
}

std::string HVHelper::DeviceTypeName() const {
  // An entry that is present but empty also falls through to the system's name.
  if (auto machine = lb::AppInfo::String("DeviceMachine"); machine && !machine->empty()) return *machine;
  return GetMachineName();
}

bool HVHelper::IsSimulatorDevice() const {
  const std::string machine = DeviceTypeName();
  return machine == "x86_64" || machine == "i386" || machine == "i586";
}

// [SECTION] Time strings

std::string HVHelper::getCurrentTime() const { return timeToStr(std::chrono::system_clock::now()); }

std::string HVHelper::timeToStr(Date date) const {
  const std::time_t t = std::chrono::system_clock::to_time_t(date);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::optional<HVHelper::Date> HVHelper::strToTime(const std::string& text) const {
  // "yyyy-MM-dd HH:mm:ss" and nothing else: strptime alone would accept
  // single digits and trailing text.
  static const char kShape[] = "dddd-dd-dd dd:dd:dd";
  // sizeof counts the closing zero: 20 - 1 = 19 characters.
  if (text.size() != sizeof kShape - 1) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  std::tm local{};
  const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &local);
  if (!end || *end) return std::nullopt;
  // -1 lets mktime work out whether daylight saving applied; the 0 left by the initializer would
  // put summer times off by an hour in zones that have it.
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

int32_t HVHelper::secondsBetweenTimes(Date start, Date end) const {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(end - start).count();
  // Spans beyond 32 bits, about 68 years, stop at the limit instead of wrapping round to the other
  // sign.
  if (seconds > INT32_MAX) return INT32_MAX;
  if (seconds < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(seconds);
}

// [SECTION] JSON

std::string HVHelper::getJson(const nlohmann::json& object) const {
  if (!object.is_object() && !object.is_array()) {
    LB_LOG("error json format");
    return "";
  }
  // replace puts U+FFFD where a string is not valid UTF-8; the default handler would throw.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> HVHelper::json2Obj(const std::string& text) const {
  // With exceptions off, bad text gives a discarded value. A lone number or string does parse, but
  // is refused at the end.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  const std::string dumped = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (value.is_object()) {
    LB_LOG("Successfully deserialized...");
    LB_LOG("Dersialized JSON Dictionary = %s", dumped.c_str());
    return value;
  }
  if (value.is_array()) {
    LB_LOG("Successfully deserialized...");
    LB_LOG("Dersialized JSON Array = %s", dumped.c_str());
    return value;
  }
  LB_LOG("An error happened while deserializing the JSON data.");
  return std::nullopt;
}

// [SECTION] gzip

int HVHelper::GZip(const std::vector<uint8_t>& data, std::vector<uint8_t>* out) {
  // zlib counts its input in a uInt, so longer data would be cut short by the cast below.
  if (data.empty() || !out || data.size() > UINT_MAX) return -1;
  z_stream z{};
  // 31 is the largest window, 15, plus 16 to ask for a gzip header and trailer.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) return -1;
  constexpr size_t kStep = 8192;
  std::vector<uint8_t> buffer(kStep);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  do {
    // Room is added before next_out is set, since resize may move the buffer; total_out gives the
    // place to go on from. An output of 20000 bytes passes through sizes 8192, 16384 and 24576.
    if (z.total_out >= buffer.size()) buffer.resize(buffer.size() + kStep);
    z.next_out = buffer.data() + z.total_out;
    z.avail_out = static_cast<uInt>(buffer.size() - z.total_out);
    status = deflate(&z, Z_FINISH);
  } while (status == Z_OK || (status == Z_BUF_ERROR && z.avail_out == 0));
  const size_t produced = z.total_out;
  deflateEnd(&z);
  if (status != Z_STREAM_END) return -1;
  buffer.resize(produced);
  *out = std::move(buffer);
  return 0;
}

int HVHelper::GUnzip(const std::vector<uint8_t>& data, std::vector<uint8_t>* out) {
  if (data.empty() || !out || data.size() > UINT_MAX) return -1;
  z_stream z{};
  // 47 is the 15-bit window plus 32, which makes inflate tell gzip from zlib by the header.
  if (inflateInit2(&z, 47) != Z_OK) {
    LB_LOG("Failed to init gunzip.");
    return -1;
  }
  // Half the input is both the extra room at the start and the step of growth: 1000 bytes begin
  // with 1500, then 2000, then 2500. A single byte gives a step of 0.
  const size_t half = data.size() / 2;
  std::vector<uint8_t> buffer(std::min(kMaxGunzipBytes, std::max<size_t>(1, data.size() + half)));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  while (status == Z_OK) {
    if (z.total_out >= buffer.size()) {
      // An output that cannot grow ends the read instead of asking
      // inflate again and again for room it will never get.
      if (half == 0) {
        status = Z_BUF_ERROR;
        break;
      }
      if (buffer.size() >= kMaxGunzipBytes) {
        LB_LOG("Gunzip output beyond %zu bytes refused", kMaxGunzipBytes);
        inflateEnd(&z);
        return -1;
      }
      buffer.resize(std::min(kMaxGunzipBytes, buffer.size() + half));
    }
    z.next_out = buffer.data() + z.total_out;
    z.avail_out = static_cast<uInt>(buffer.size() - z.total_out);
    // Z_OK means progress with more to do. Cut-off input ends in Z_BUF_ERROR when no progress is
    // left, which stops the loop and is refused by the Z_STREAM_END test below.
    status = inflate(&z, Z_SYNC_FLUSH);
  }
  const size_t produced = z.total_out;
  if (inflateEnd(&z) != Z_OK) {
    LB_LOG("Gunzip inflateEnd failed.");
    return -1;
  }
  if (status != Z_STREAM_END) {
    LB_LOG("Gunzip failed with status == %d", status);
    return -1;
  }
  // Reached on full success alone, so a failed call leaves *out as it was.
  buffer.resize(produced);
  *out = std::move(buffer);
  return 0;
}
