// The SDK server: the game SDK's login server under "/sdk" on the HTTP port.
//
// Requests are POSTs with a signed query (appid, timestamp, sig = md5 of the
// application key and the timestamp) and a TEA-enciphered JSON body; the
// answers are enciphered the same way. Application ids and keys come from
// the game's information file (Info.xml), so a change there reaches both.
// Guests are kept in memory for the life of the process: an id the server
// has not seen is adopted at its first login, so a game that keeps its guest
// id across a server restart still logs in.
//
// One line per request: "sdk <path> sig ok|bad|none body ok|bad <what>".
// Tokens, keys and request ids appear as lengths only.
//
// [SECTION] settings and state
// [SECTION] checks and ciphers
// [SECTION] answers by path
// [SECTION] routes and the game login's check
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "net/tea.h"
#include "platform/app_info.h"
#include "platform/log.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

// [SECTION] settings and state

constexpr const char* kDefaultBodyKey = "vexavexavexavexa";
constexpr const char* kDefaultNoticeAppId = "qiccpk725440";
constexpr const char* kDefaultNoticeKey = "promptTagmmnnoopp";
constexpr int64_t kSignatureWindowSeconds = 300;
constexpr int64_t kGuestLifetimeSeconds = 86400;
constexpr size_t kMaxGuestIdBytes = 64;
constexpr size_t kMaxTokenBytes = 256;
constexpr const char* kRegisterChannel = "9528";

struct Guest {
  std::string reqid;  // the decimal request id the guest registered with
  std::string token;
  int64_t expiration = 0;
};

struct Settings {
  std::string bodyKey = kDefaultBodyKey;
  std::string noticeAppId = kDefaultNoticeAppId;  // its requests on the notice path ask for notices
  std::map<std::string, std::string> keyByAppId;  // signing keys
  std::string guestKey;                           // the guest request id's cipher key
};

struct State {
  std::mutex mutex;
  Settings settings;
  std::map<std::string, Guest> guests;
  std::map<std::string, std::deque<int>> forcedStatus;  // by path under /sdk
  std::mt19937_64 rng{std::random_device{}()};
};

State& Sdk() {
  static State state;
  return state;
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Lower-case hex of `count` random bytes.
std::string RandomHex(std::mt19937_64& rng, size_t count) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<uint8_t>(rng());
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

// [SECTION] checks and ciphers

std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string out;
  char hex[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", digest[i]);
    out += hex;
  }
  return out;
}

// The cipher takes the key text's first 16 bytes; a shorter key cannot key it.
bool KeyBytes(const std::string& key, uint8_t out[16]) {
  if (key.size() < 16) return false;
  std::memcpy(out, key.data(), 16);
  return true;
}

std::optional<std::string> Decipher(const std::string& cipher, const std::string& keyText) {
  uint8_t key[16];
  if (!KeyBytes(keyText, key) || cipher.empty()) return std::nullopt;
  std::string plain(cipher.size(), '\0');
  size_t length = plain.size();
  if (!PacketDecrypt(reinterpret_cast<const uint8_t*>(cipher.data()), cipher.size(), key,
                     reinterpret_cast<uint8_t*>(plain.data()), &length))
    return std::nullopt;
  plain.resize(length);
  return plain;
}

std::string Encipher(const std::string& plain, const std::string& keyText) {
  uint8_t key[16];
  if (!KeyBytes(keyText, key)) return {};
  std::string out(PacketEncryptedLength(plain.size()), '\0');
  size_t length = 0;
  PacketEncrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), key,
                reinterpret_cast<uint8_t*>(out.data()), &length);
  out.resize(length);
  return out;
}

std::optional<std::string> FromHex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int byte = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (v < 0) return std::nullopt;
      byte = byte * 16 + v;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

bool IsDecimal(const std::string& text) {
  return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// "ok", "bad" or "none" (the push endpoint is not signed).
std::string CheckSignature(const httplib::Request& req, const std::string& path, const Settings& settings) {
  if (path.rfind("/push/", 0) == 0) return "none";
  const std::string appid = req.get_param_value("appid");
  const std::string timestamp = req.get_param_value("timestamp");
  const std::string sig = req.get_param_value("sig");
  auto key = settings.keyByAppId.find(appid);
  if (key == settings.keyByAppId.end() || key->second.empty() || !IsDecimal(timestamp)) return "bad";
  const int64_t when = std::stoll(timestamp);
  if (when < Now() - kSignatureWindowSeconds || when > Now() + kSignatureWindowSeconds) return "bad";
  return Md5Hex(key->second + timestamp) == sig ? "ok" : "bad";
}

std::optional<Json> ReadBody(const httplib::Request& req, const Settings& settings) {
  std::optional<std::string> plain = Decipher(req.body, settings.bodyKey);
  if (!plain) return std::nullopt;
  Json body = Json::parse(*plain, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

std::string Text(const Json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// [SECTION] answers by path

struct Answer {
  int status = 200;
  Json body = Json::object();
  std::string what;  // the log line's tail
};

Answer Refused(int status, std::string what) { return {status, nullptr, std::move(what)}; }

std::string Lengths(const std::string& id, const Guest& guest) {
  return "guest " + id + " token " + std::to_string(guest.token.size()) + " bytes reqid " +
         std::to_string(guest.reqid.size()) + " bytes";
}

Json GuestAnswer(const std::string& id, const Guest& guest) {
  return {{"ret", 0}, {"msg", "success"}, {"guestid", id}, {"accessToken", guest.token},
          {"expiration", guest.expiration}};
}

Answer Register(State& s, const Json& body) {
  std::string reqid;
  if (std::string hex = Text(body, "reqid"); !hex.empty()) {
    std::optional<std::string> cipher = FromHex(hex);
    std::optional<std::string> plain = cipher ? Decipher(*cipher, s.settings.guestKey) : std::nullopt;
    if (!plain || !IsDecimal(*plain)) return Refused(400, "register: reqid does not decipher");
    reqid = *plain;
  }
  std::string id;
  do id = "g" + RandomHex(s.rng, 8);
  while (s.guests.count(id));
  Guest& guest = s.guests[id];
  guest.reqid = reqid;
  guest.token = "gtok_" + RandomHex(s.rng, 16);
  NoteIssuedSecret(guest.token);
  guest.expiration = Now() + kGuestLifetimeSeconds;
  return {200, GuestAnswer(id, guest), "register " + Lengths(id, guest)};
}

Answer Login(State& s, const Json& body) {
  const std::string id = Text(body, "guestid");
  const std::string reqid = Text(body, "reqid");
  if (id.empty() || id.size() > kMaxGuestIdBytes) return Refused(400, "login: no usable guestid");
  if (!reqid.empty() && !IsDecimal(reqid)) return Refused(400, "login: reqid is not decimal");
  auto known = s.guests.find(id);
  std::string how = "login";
  if (known == s.guests.end()) {
    // A guest registered before this server started.
    lb::Log("localserver: sdk guest %s unknown here: adopted\n", id.c_str());
    known = s.guests.emplace(id, Guest{reqid, {}, 0}).first;
    how = "login (adopted)";
  } else if (known->second.reqid != reqid) {
    return Refused(403, "login: guest " + id + " refused: another reqid (" + std::to_string(reqid.size()) +
                            " bytes)");
  }
  Guest& guest = known->second;
  guest.token = "gtok_" + RandomHex(s.rng, 16);
  NoteIssuedSecret(guest.token);
  guest.expiration = Now() + kGuestLifetimeSeconds;
  return {200, GuestAnswer(id, guest), how + " " + Lengths(id, guest)};
}

Answer LoginInfo(State& s, const Json& body) {
  const std::string userid = Text(body, "userid");
  const std::string token = Text(body, "accessToken");
  auto flag = body.find("flag");
  const int platform = flag != body.end() && flag->is_number_integer() ? flag->get<int>() : 0;
  const char* kind = platform == 5 ? "guest" : platform == 2 ? "lumo" : platform == 1 ? "nr" : nullptr;
  if (kind == nullptr) return Refused(400, "getlogin_info: no usable flag");
  if (platform == 5) {
    auto guest = s.guests.find(userid);
    if (guest == s.guests.end() || guest->second.token != token || guest->second.expiration < Now())
      return {200, {{"ret", -1}, {"msg", "token not issued"}},
              "getlogin_info: guest " + userid + " token " + std::to_string(token.size()) + " bytes not issued"};
  }
  if (platform == 2 && !LumoIssuedToken(userid, token))
    return {200, {{"ret", -1}, {"msg", "token not issued"}},
            "getlogin_info: lumo " + userid + " token " + std::to_string(token.size()) + " bytes not issued"};
  const std::string pfKey = "pfk_" + RandomHex(s.rng, 16);
  NoteIssuedSecret(pfKey);
  Json answer = {{"ret", 0}, {"msg", "success"}, {"pf", std::string("lb-") + kRegisterChannel + "-" + kind},
                 {"pfKey", pfKey}, {"regChannel", kRegisterChannel}};
  // A Lumo player may share to the Lumo app (the SDK asks before a news share).
  if (platform == 2) answer["funcs"] = {{"LQSendToLumo", 1}};
  return {200, answer,
          std::string("getlogin_info ") + kind + " " + userid + " pfKey " + std::to_string(pfKey.size()) + " bytes"};
}

// The push reports: nothing to tell.
Answer EmptySuccess(State&, const Json&) { return {200, {{"ret", 0}, {"msg", "success"}}, "empty success"}; }

// The notice path serves two requests: the device report signed for the
// notice service (its notices), and the ad query signed for a platform.
Answer NoticesOrAds(State& s, const httplib::Request& req, const Json& body) {
  std::string what;
  if (req.get_param_value("appid") == s.settings.noticeAppId) {
    Json answer = SdkNoticeAnswer(Text(body, "appid"), what);
    return {200, answer, what};
  }
  Json answer = SdkAdAnswer(what);
  return {200, answer, what};
}

// The relation, share, location and feedback requests: each succeeds. The
// profiles name the player after the open id; friend lists and nearby
// players are empty (the simulated players live on the game server).
Json Success() { return {{"ret", 0}, {"msg", "success"}}; }

std::string Who(const Json& body) { return "openid " + Text(body, "openid"); }

Answer LumoProfile(State&, const Json& body) {
  Json a = Success();
  a["nickName"] = Text(body, "openid");
  return {200, a, "lumoprofile " + Who(body)};
}
Answer NrProfile(State&, const Json& body) {
  Json a = Success();
  a["nickname"] = Text(body, "openid");
  return {200, a, "nruserinfo " + Who(body)};
}
Answer Friends(State&, const Json& body) {
  Json a = Success();
  a["lists"] = Json::array();
  return {200, a, "friends " + Who(body) + ": none"};
}
Answer Share(State&, const Json& body) { return {200, Success(), "share " + Who(body)}; }
Answer Feedback(State&, const Json& body) {
  // The player's text is not echoed: its length only.
  return {200, Success(),
          "feedback " + Who(body) + " question " + std::to_string(Text(body, "question").size()) + " bytes"};
}
Answer Nearby(State&, const Json& body) {
  Json a = Success();
  a["lists"] = Json::array();
  return {200, a, "nearby " + Who(body) + ": none"};
}
Answer SetLocation(State&, const Json& body) {
  return {200, Success(), "set_location " + Who(body) + " locInfo " + std::to_string(Text(body, "locInfo").size()) +
                              " bytes"};
}
// An answer without "lists" would be read as a person itself.
Answer ClearLocation(State&, const Json& body) {
  Json a = Success();
  a["lists"] = Json::array();
  return {200, a, "clear_location " + Who(body)};
}

Answer NrFirstLogin(State&, const Json& body) {
  std::string what;
  Json answer = NrFirstLoginAnswer(body, what);
  return {200, answer, what};
}
Answer NrExpiredLogin(State&, const Json& body) {
  std::string what;
  Json answer = NrExpiredLoginAnswer(body, what);
  return {200, answer, what};
}

using PathAnswer = Answer (*)(State&, const Json&);
const std::map<std::string, PathAnswer> kPaths = {
    {"/auth/guest_register/", &Register},
    {"/auth/guest_login/", &Login},
    {"/auth/getlogin_info/", &LoginInfo},
    {"/push/", &EmptySuccess},
    {"/relation/lumoprofile/", &LumoProfile},
    {"/relation/lumofriends_detail/", &Friends},
    {"/relation/nruserinfo", &NrProfile},
    {"/relation/nrfriends_profile/", &Friends},
    {"/share/lumo/", &Share},
    {"/share/nr/", &Share},
    {"/share/nrgame", &Share},
    {"/feedback/views/", &Feedback},
    {"/relation/nearby/", &Nearby},
    {"/relation/set_location/", &SetLocation},
    {"/relation/clear_location/", &ClearLocation},
    {"/auth/nrfirst_login/", &NrFirstLogin},
    {"/auth/nrexpired_login/", &NrExpiredLogin},
};

// [SECTION] routes and the game login's check

void Serve(const httplib::Request& req, httplib::Response& res) {
  State& s = Sdk();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::string path = req.matches[1];
  const std::string sig = CheckSignature(req, path, s.settings);
  std::optional<Json> body = ReadBody(req, s.settings);
  std::string line = "localserver: sdk " + path + " sig " + sig + " body " + (body ? "ok" : "bad");
  Answer answer;
  auto forced = s.forcedStatus.find(path);
  if (forced != s.forcedStatus.end() && !forced->second.empty()) {
    answer = Refused(forced->second.front(), "answered as asked");
    forced->second.pop_front();
  } else if (sig == "bad" || !body) {
    answer = Refused(400, sig == "bad" ? "refused: bad signature" : "refused: body does not decipher to JSON");
  } else if (path == "/notice/gather_data/") {
    answer = NoticesOrAds(s, req, *body);
  } else if (auto route = kPaths.find(path); route != kPaths.end()) {
    answer = route->second(s, *body);
  } else {
    answer = Refused(404, "not served");
  }
  lb::Log("%s %s -> %d\n", line.c_str(), answer.what.c_str(), answer.status);
  res.status = answer.status;
  if (answer.body.is_null()) return;
  res.set_header("Content-Encrypt", "orviktea");
  res.set_content(Encipher(answer.body.dump(-1, ' ', false, Json::error_handler_t::replace), s.settings.bodyKey),
                  "application/octet-stream");
}

}  // namespace

void AddSdkAnswers(httplib::Server& server, const SdkSwitches& switches) {
  State& s = Sdk();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    Settings& set = s.settings;
    auto value = [&](const char* key) { return lb::AppInfo::StringOr(key, "", switches.infoPath); };
    // As the game reads it: a key under 16 bytes cannot key the cipher.
    set.bodyKey = lb::AppInfo::StringOr("SdkBodyKey", "", switches.infoPath);
    if (set.bodyKey.size() < 16) set.bodyKey = kDefaultBodyKey;
    const std::string lumoId = value("LumoAppID"), nrId = value("NRAppID");
    const std::string lumoKey = value("LumoAppKey"), nrKey = value("NRAppKey");
    set.guestKey = lumoKey.empty() ? nrKey : lumoKey;
    if (!lumoId.empty()) set.keyByAppId[lumoId] = lumoKey;
    if (!nrId.empty()) set.keyByAppId[nrId] = nrKey;
    if (!lumoId.empty() || !nrId.empty()) set.keyByAppId["G_" + (lumoId.empty() ? nrId : lumoId)] = set.guestKey;
    set.noticeAppId = lb::AppInfo::StringOr("SdkNoticeAppID", kDefaultNoticeAppId, switches.infoPath);
    set.keyByAppId[set.noticeAppId] = lb::AppInfo::StringOr("SdkNoticeKey", kDefaultNoticeKey, switches.infoPath);
    s.forcedStatus = switches.answers;
    std::printf("localserver: sdk ids and keys from %s (%zu application ids, body key %zu bytes)\n",
                switches.infoPath.c_str(), set.keyByAppId.size(), set.bodyKey.size());
  }
  server.Post(R"(/sdk(/.*))", &Serve);
}

bool SdkIssuedGuestToken(const std::string& guestId, const std::string& token) {
  State& s = Sdk();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto guest = s.guests.find(guestId);
  return guest != s.guests.end() && !token.empty() && token.size() <= kMaxTokenBytes &&
         guest->second.token == token && guest->second.expiration >= Now();
}

}  // namespace localserver
