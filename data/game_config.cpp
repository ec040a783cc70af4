/*
 * Loads the game's settings, keeps them in one shared object and writes the player's own choices
 * back to small XML files. A table of rows ties a key to its field, default, range and the files
 * that may set it, so defaults and reading run through the same few loops. LoadAll first resets
 * the fields, then reads the shipped GameConfig.xml, then the player's files; ReadGameInfo later
 * lays the server's settings over the same fields. The setters change a field and save it at once,
 * except while ReadUserConfig collects their writes for a single save. The login control, novice
 * and public settings are read from disk at each question instead of being held in memory.
 */
#include "data/game_config.h"

#include <tinyxml.h>
#include <algorithm>
#include <cctype>

#include <iterator>
#include <cstdio>
#include <cstring>

#include "core/game_services.h"
#include "core/game_timer.h"
#include "core/session.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "platform/clock.h"
#include "platform/gaps.h"
#include "platform/key_input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/set_aside.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "platform/xml_file.h"

namespace GamePlay {
namespace {

const char kUserConfigFile[] = "cz_user_config.xml";
const char kPublicConfigFile[] = "publicconfig.xml";
const char kLoginControlFile[] = "front_logincontrol_info.xml";
const char kNoviceFile[] = "noviceinfo.xml";

bool IsRoot(TiXmlDocument& doc, const char* name) { return lb::IsXmlRoot(doc, name); }

// A new file: the declaration and an empty root.
bool CreateXmlFile(const std::string& path, const char* root) { return lb::CreateXmlWithRoot(path, root); }

// Compares names itself and gives the first match, so a second element of the same name further
// down is never reached.
TiXmlElement* FindChild(TiXmlElement* root, const std::string& name) {
  for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    if (name == e->Value()) return e;
  return nullptr;
}

int32_t AttributeInt(const TiXmlElement* e, const char* name) {
  return lb::ParseLeadingInt(e->Attribute(name));
}

}  // namespace

// [SECTION] the settings table

namespace {

using Setting = GameConfig::Setting;
// The bits are tested with & in ReadSettings: a row marked with both is read from the shipped file
// and again from the server's, and the later reading wins.
constexpr unsigned kBoth = GameConfig::kShippedFile | GameConfig::kServerFile;
constexpr int32_t kMaxPort = 65535;
// Durations of the login control are minutes; a year is far past any the
// server means.
constexpr int32_t kMaxMinutes = 525600;
// Counted in seconds, as the file gives them; ReadSettings checks this bound before it multiplies
// by 1000, so the largest time-out stored is 600000 milliseconds.
constexpr int32_t kMaxTimeOutSeconds = 600;
constexpr int32_t kMaxRetries = 100;
// The dynamic login trigger, unless the server names another.
constexpr int32_t kDefaultDynamicLoginTrigger = 1169;

}  // namespace

// The macros fill Setting by position, so their order must match its fields: kind, key, files, the
// three accessors (text, number, flag), default, low, high, reset, clamp and the text default. An
// accessor is a lambda without captures that returns the address of the field, and a row sets just
// the one its kind uses.
#define LB_TEXT(key, files, field, reset) \
  {Setting::kText, key, files, [](GameConfig& c) { return &c.field; }, nullptr, nullptr, 0, 0, 0, reset, true}
// `clamp` decides what a number out of range becomes. With it, UseFerryLogin=5 is stored as 1;
// without it, a port of 70000 is refused and the row's default 0 is stored, since the nearest
// legal port would be a wrong address.
#define LB_NUMBER(key, files, field, byDefault, low, high, reset, clamp)                                   \
  {Setting::kNumber, key, files, nullptr, [](GameConfig& c) { return &c.field; }, nullptr, byDefault, low, high, \
   reset, clamp}
// The range 0..1 with clamping turns a number above 1 into on and a negative one into off.
#define LB_FLAG(key, files, field, byDefault) \
  {Setting::kFlag, key, files, nullptr, nullptr, [](GameConfig& c) { return &c.field; }, byDefault, 0, 1, true, true}
// Low and high both carry the number of lanes here; ReadSettings passes low to ParseLaneKeys as
// the count of keys the text must name.
#define LB_LANE_KEYS(key, field, count, byDefault)                                                            \
  {Setting::kLaneKeys, key, kKeyboard, [](GameConfig& c) { return &c.field; }, nullptr, nullptr, 0, count, count, \
   true, false, byDefault}
// Default and limits are in seconds while the field holds milliseconds. Nothing is clamped: 0 or
// 601 brings the default back.
#define LB_SECONDS(key, files, field, byDefault, high)                                                     \
  {Setting::kSeconds, key, files, nullptr, [](GameConfig& c) { return &c.field; }, nullptr, byDefault, 1, high, \
   true, false}

// The one list that SetDefaults and ReadSettings walk, so a new plain setting needs a field and a
// row but no reading code. The fields are private; the lambdas may reach them because they stand
// in the initializer of a static member. Gateway lists are not here, as their length comes from
// the file: ReadEndpoints reads them.
const GameConfig::Setting GameConfig::kSettings[] = {
    // Endpoints: kept across loads unless a file names them (the two login
    // servers' are emptied by LoadAll).
    LB_TEXT("ServerIPPalaver", kBoth, palaver_.ip, false),
    LB_NUMBER("ServerPortPalaver", kBoth, palaver_.port, 0, 0, kMaxPort, false, false),
    LB_TEXT("ServerIPLumo", kBoth, lumo_.ip, false),
    LB_NUMBER("ServerPortLumo", kBoth, lumo_.port, 0, 0, kMaxPort, false, false),
    LB_TEXT("ServerIPGuest", kBoth, guest_.ip, false),
    LB_NUMBER("ServerPortGuest", kBoth, guest_.port, 0, 0, kMaxPort, false, false),
    LB_TEXT("NotifyServerIP", kBoth, notifyIp_, false),
    LB_NUMBER("NotifyServerPort", kBoth, notifyPort_, 0, 0, kMaxPort, false, false),
    LB_NUMBER("ServerPortFerryLumo", kBoth, lumo_.gatewayPort, 0, 0, kMaxPort, false, false),
    LB_NUMBER("ServerPortFerryPalaver", kBoth, palaver_.gatewayPort, 0, 0, kMaxPort, false, false),
    LB_NUMBER("ServerPortFerryGuest", kBoth, guest_.gatewayPort, 0, 0, kMaxPort, false, false),
    LB_NUMBER("UseFerryLogin", kBoth, useFerryLogin_, 0, 0, 1, true, true),
    LB_NUMBER("NotifyFerryPort", kBoth, notifyGatewayPort_, 0, 0, kMaxPort, false, false),
    LB_NUMBER("NotifyUseFerry", kBoth, notifyUseFerry_, 0, 0, 1, true, true),
    // The shipped file's addresses and version.
    LB_TEXT("HttpURL", kShippedFile, httpUrl_, false),
    LB_TEXT("Version", kShippedFile, version_, false),
    LB_TEXT("Copyright", kShippedFile, copyright_, false),
    LB_TEXT("HttpVersionPath", kShippedFile, httpVersionPath_, false),
    LB_TEXT("WebPageHost", kShippedFile, webPageHost_, false),
    LB_TEXT("FetePageHost", kShippedFile, fetePageHost_, false),
    // The server's paths, joined to HttpURL.
    LB_TEXT("HttpSongListPath", kServerFile, httpSongListPath_, false),
    LB_TEXT("HttpSongResPath", kServerFile, httpSongResPath_, false),
    LB_TEXT("HttpTablePath", kServerFile, httpTablePath_, true),
    LB_TEXT("HttpTableComPath", kServerFile, httpTableComPath_, true),
    LB_TEXT("HttpGameInfoPath", kServerFile, httpGameInfoPath_, false),
    // Login control per login platform.
    LB_FLAG("LumoLoginEnabled", kServerFile, lumoLogin_.loginEnabled, 1),
    LB_FLAG("NRLoginEnabled", kServerFile, nrLogin_.loginEnabled, 1),
    LB_FLAG("LumoDynamicLoginEnabled", kServerFile, lumoLogin_.dynamicLoginEnabled, 0),
    LB_FLAG("NRDynamicLoginEnabled", kServerFile, nrLogin_.dynamicLoginEnabled, 0),
    LB_NUMBER("LumoDynamicLoginDuration", kServerFile, lumoLogin_.dynamicLoginDuration, 0, 0, kMaxMinutes, true, true),
    LB_NUMBER("NRDynamicLoginDuration", kServerFile, nrLogin_.dynamicLoginDuration, 0, 0, kMaxMinutes, true, true),
    LB_NUMBER("LumoDynamicLoginTrigerId", kServerFile, lumoLogin_.dynamicLoginTrigerId, kDefaultDynamicLoginTrigger, 0,
              INT32_MAX, true, false),
    LB_NUMBER("NRDynamicLoginTrigerId", kServerFile, nrLogin_.dynamicLoginTrigerId, kDefaultDynamicLoginTrigger, 0, INT32_MAX,
              true, false),
    LB_FLAG("DynamicTipEnabled", kServerFile, dynamicTipEnabled_, 0),
    LB_FLAG("LumoFrontLoginControlEnabled", kServerFile, lumoLogin_.controlEnabled, 0),
    LB_FLAG("NRFrontLoginControlEnabled", kServerFile, nrLogin_.controlEnabled, 0),
    LB_NUMBER("LumoFrontLoginControlRetryTimes", kServerFile, lumoLogin_.retryTimes, 0, 0, kMaxRetries, true, true),
    LB_NUMBER("NRFrontLoginControlRetryTimes", kServerFile, nrLogin_.retryTimes, 0, 0, kMaxRetries, true, true),
    LB_NUMBER("LumoFrontLoginControlDuration", kServerFile, lumoLogin_.controlDuration, 0, 0, kMaxMinutes, true,
              true),
    LB_NUMBER("NRFrontLoginControlDuration", kServerFile, nrLogin_.controlDuration, 0, 0, kMaxMinutes, true, true),
    LB_NUMBER("LumoFrontLoginDisableDuration", kServerFile, lumoLogin_.disableDuration, 0, 0, kMaxMinutes, true,
              true),
    LB_NUMBER("NRFrontLoginDisableDuration", kServerFile, nrLogin_.disableDuration, 0, 0, kMaxMinutes, true, true),
    LB_FLAG("FrontLoginControlTipEnabled", kServerFile, frontLoginControlTipEnabled_, 0),
    // Answer time-outs, given in seconds; one that is not positive means
    // no time-out was set, so the default stands.
    LB_SECONDS("LoginTimeOutDuration", kServerFile, loginTimeOutMs_, kDefaultLoginTimeOutMs / 1000,
               kMaxTimeOutSeconds),
    LB_SECONDS("NormalTimeOutDuration", kServerFile, normalTimeOutMs_, kDefaultNormalTimeOutMs / 1000,
               kMaxTimeOutSeconds),
    // The keyboard's lanes on a desktop: what players of lane games reach
    // for first, the thumb's Space in the middle of five.
    LB_LANE_KEYS("LaneKeys4", laneKeys_[0], 4, "D F J K"),
    LB_LANE_KEYS("LaneKeys5", laneKeys_[1], 5, "D F Space J K"),
    LB_LANE_KEYS("LaneKeys6", laneKeys_[2], 6, "S D F J K L"),
};

#undef LB_TEXT
#undef LB_NUMBER
#undef LB_FLAG
#undef LB_SECONDS
#undef LB_LANE_KEYS

GameConfig* GameConfig::GetInstance() {
  // The static is initialized once, on the first call. The text source asks for the instance when
  // a word is needed, not while it is being installed: a call back into GetInstance during this
  // initialization would enter it a second time. The object is never deleted, so it can still be
  // used while the program shuts down.
  static GameConfig* instance = [] {
    // The time unit words below the data layer read this table.
    SetTimeUnitTextSource([](int32_t id) { return GameConfig::GetInstance()->GetTableText(id); });
    return new GameConfig();
  }();
  return instance;
}

// [SECTION] start-up load and texts

void GameConfig::SetDefaults() {
  info.SetStartValues();

  // The login control's elapsed minutes are kept across loads.
  for (const Setting& setting : kSettings)
    if (setting.resetOnLoad) ApplySettingDefault(setting, *this);

  playMusic_ = true;
  shake_ = true;
  useDefaultNote_ = false;
  canAppRotate_ = true;
  previousCanAppRotate_ = true;
  updatePromptDate_.clear();
  gameFeteVer_ = 0;
  serverSkillSwitch_ = true;

  // With the map empty, GetNoticeIndex answers -1 for every id.
  noticeState_.clear();
}

// Reads a numbered run of addresses. `pattern` must hold exactly one %d, which takes an index from
// 0: a count of 2 with "ServerIPFerryLumo%d" reads ServerIPFerryLumo0 and ServerIPFerryLumo1.
void GameConfig::ReadAddressList(TiXmlElement* parent, const char* countKey, const char* pattern,
                                 std::vector<std::string>& list) {
  int32_t count = 3;
  lb::ReadXmlInt(parent, countKey, count);
  // A negative count would turn into a huge size in the cast below.
  if (count < 0) count = 0;
  if (count > kMaxAddressCount) {
    LB_LOG("GameConfig::ReadAddressList %s=%d cut to %d", countKey, count, kMaxAddressCount);
    count = kMaxAddressCount;
  }
  // Resizing keeps the entries below the new count, so addresses from an earlier file stay in
  // place until the reads below replace them; a smaller count cuts off the tail.
  list.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, i);
    lb::ReadXmlString(parent, key, list[static_cast<size_t>(i)]);
  }
}

// The server endpoints: the shipped configuration and the server settings
// file carry the same keys, the latter overriding what it names.
void GameConfig::ReadEndpoints(TiXmlElement* e) {
  ReadAddressList(e, "ServerIPFerryLumoCnt", "ServerIPFerryLumo%d", lumo_.gateways);
  ReadAddressList(e, "ServerIPFerryPalaverCnt", "ServerIPFerryPalaver%d", palaver_.gateways);
  ReadAddressList(e, "ServerIPFerryGuestCnt", "ServerIPFerryGuest%d", guest_.gateways);
  ReadAddressList(e, "NotifyIpFerryCnt", "NotifyIpFerry%d", notifyGateways_);
}


// Used for the reset before a load and for a refused value, so both end in the same state. Texts
// have no default of their own and become empty; lane keys do have one.
void GameConfig::ApplySettingDefault(const Setting& s, GameConfig& config) {
  switch (s.kind) {
    case Setting::kText: s.text(config)->clear(); break;
    case Setting::kLaneKeys: *s.text(config) = s.textDefault; break;
    case Setting::kNumber: *s.number(config) = s.byDefault; break;
    case Setting::kFlag: *s.flag(config) = s.byDefault != 0; break;
    // Multiplied just as ReadSettings does, so the field holds milliseconds whichever of the two
    // set it.
    case Setting::kSeconds: *s.number(config) = s.byDefault * 1000; break;
  }
}

// Applies what `parent` names and leaves the other fields alone, which is how the server's file
// can override a part of the shipped one. `file` is a single source bit; rows not marked with it
// are skipped even when the key is present, so the server's file cannot replace HttpURL, for
// example.
void GameConfig::ReadSettings(const TiXmlElement* parent, unsigned file) {
  for (const Setting& s : kSettings) {
    if (!(s.files & file)) continue;
    const TiXmlElement* e = parent->FirstChildElement(s.key);
    const char* text = e ? e->GetText() : nullptr;
    // An element that is absent or has no text changes nothing, so an empty element cannot be used
    // to clear a setting.
    if (!text) continue;
    if (s.kind == Setting::kText) {
      *s.text(*this) = text;
      continue;
    }
    if (s.kind == Setting::kLaneKeys) {
      std::string why;
      // The parse here is a check; the text itself is stored and GetLaneKeys parses it again.
      // Refused texts never reach the field, which GetLaneKeys counts on.
      if (lb::ParseLaneKeys(text, s.low, nullptr, &why)) {
        *s.text(*this) = text;
      } else {
        LB_LOG("GameConfig setting %s=\"%s\" refused (%s): \"%s\" stands", s.key, text,
               why.c_str(), s.textDefault);
        ApplySettingDefault(s, *this);
      }
      continue;
    }
    int32_t v = lb::ParseLeadingInt(text);
    if (v < s.low || v > s.high) {
      // A refusal puts back the row's default, not the value held before. If the shipped file set
      // ServerPortLumo to 8000 and the server's file says 70000, the port is 0 afterwards.
      if (!s.clamp) {
        LB_LOG("GameConfig setting %s=%d is outside %d..%d: refused, %d stands", s.key, v, s.low, s.high,
               s.byDefault);
        ApplySettingDefault(s, *this);
        continue;
      }
      // The nearer bound is taken: 250 retry times become 100, -3 become 0.
      const int32_t bound = v < s.low ? s.low : s.high;
      LB_LOG("GameConfig setting %s=%d is outside %d..%d: clamped to %d", s.key, v, s.low, s.high, bound);
      v = bound;
    }
    // The value is within its range by now. For a kSeconds row 30 is stored as 30000.
    if (s.kind == Setting::kFlag)
      *s.flag(*this) = v != 0;
    else
      *s.number(*this) = s.kind == Setting::kSeconds ? v * 1000 : v;
  }
}

// False means that GameConfig.xml could not be read, has another root or holds no tip text. The
// fields then keep their defaults, or what an earlier load left in those that are not reset, and
// the player's files have not been read. A failure in those files does not change the result.
bool GameConfig::LoadAll() {
  // Must come before ReadUserConfig, which writes the current field values into a fresh file and
  // leaves fields alone that the file does not name.
  SetDefaults();
  TiXmlDocument doc;
  if (!lb::LoadXmlFile(doc, "GameConfig.xml")) return false;
  TiXmlElement* root = doc.RootElement();
  if (!root || std::strcmp(root->Value(), "GameConfig") != 0) return false;
  TiXmlElement* text = root->FirstChildElement("Text");
  TiXmlElement* tip = text ? text->FirstChildElement("TipText") : nullptr;
  TiXmlElement* item = tip ? tip->FirstChildElement("Item") : nullptr;
  // The chain above passes null along, so this one test covers a missing Text, TipText or Item;
  // past it `text` and `root` are known to exist.
  if (!item) return false;
  for (; item; item = item->NextSiblingElement("Item")) {
    const char* key = item->Attribute("name");
    if (!key) continue;  // an item without a key cannot be asked for
    // emplace adds a key that is not there yet, so of two items with the same name the first one
    // stands.
    texts_.emplace(key, item->GetText() ? item->GetText() : "");
  }

  // The table does not reset the endpoints, so these are emptied by hand: if the file no longer
  // names a login server, the address of an earlier load must not live on.
  info.MicroBlog.clear();
  palaver_.ip.clear();
  lumo_.ip.clear();
  palaver_.port = 0;
  lumo_.port = 0;

  // Searched among the siblings after Text, so Network has to follow Text in the file; Keyboard
  // below is found anywhere under the root.
  if (TiXmlElement* net = text->NextSiblingElement("Network")) {
    ReadSettings(net, kShippedFile);
    ReadEndpoints(net);
  }
  if (TiXmlElement* keyboard = root->FirstChildElement("Keyboard")) ReadSettings(keyboard, kKeyboard);

  ReadUserConfig();
  // The public settings' writers leave a file they cannot read alone, so a
  // damaged one would hold off every write of the run: it goes aside now,
  // and an empty one takes its place.
  const std::string publicConfig = GetPublicConfigPath(kPublicConfigFile);
  // Noted before the call that may move the file away. A file that never existed is not created
  // here; SetPublicConfig makes it at the first write.
  const bool hadPublicConfig = lb::IsRegularFile(publicConfig);
  if (lb::SetAsideUnlessWhole(publicConfig, "PublicConfig", "GameConfig::LoadAll") && hadPublicConfig &&
      !lb::IsRegularFile(publicConfig))
    CreateXmlFile(publicConfig, "PublicConfig");
  ReadNotifyConfig();
  ReadInnerNotifyConfig();
  ReadInnerRaceConfig();
  ReadNoviceFile();
  ReadHiddenSongFile();
  return true;
}

// Index 0 holds the keys for four lanes, so five lanes read laneKeys_[1]. Other lane counts, for
// which no keys are kept, give an empty list.
std::vector<int> GameConfig::GetLaneKeys(int laneCount) const {
  std::vector<int> keys;
  if (laneCount < 4 || laneCount > 6) return keys;
  // Only a text that reads was kept; the default is one.
  lb::ParseLaneKeys(laneKeys_[laneCount - 4], laneCount, &keys, nullptr);
  return keys;
}

int32_t GameConfig::VersionNumberOf(const std::string& version) {
  int a = 0, b = 0, c = 0, d = 0;
  std::sscanf(version.c_str(), "%d.%d.%d.%d", &a, &b, &c, &d);
  // Summed in 64 bits and cut to 32 through the unsigned type, because the products could overflow
  // an int, which is undefined for signed numbers.
  int64_t n = int64_t{a} * 10000000 + int64_t{b} * 1000000 + int64_t{c} * 10000 + d;
  return static_cast<int32_t>(static_cast<uint32_t>(n));
}

int32_t GameConfig::GetVersionNumber() const { return VersionNumberOf(version_); }

// The number is the path's place in the list, counted from 1, so "VersionTestIOS/" is 2 and
// "Ver2.5.3_Root_IOS/" is 12. Inserting or reordering entries would renumber those after them; a
// new path belongs at the end. The match is exact, closing slash included, and an unknown path
// gives 0.
int32_t GameConfig::VersionPathNumberOf(const std::string& versionPath) {
  static const char* const kPaths[] = {
      "InternalTest_Root_IOS/", "VersionTestIOS/",    "Ver2.0.2_Root_IOS/", "Ver2.0.4_Root_IOS/",
      "Ver2.2.1_Root_IOS/",     "Ver2.3.1_Root_IOS/", "Ver2.3.2_Root_IOS/", "Ver2.4.1_Root_IOS/",
      "Ver2.4.2_Root_IOS/",     "Ver2.5.1_Root_IOS/", "Ver2.5.2_Root_IOS/", "Ver2.5.3_Root_IOS/",
  };
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kPaths)); ++i)
    if (versionPath == kPaths[i]) return i + 1;
  return 0;
}

// Joins a host from the settings with a path. A host without a scheme gives an empty string, which
// callers must take as no address. Slashes at the end of the host are dropped and none is added,
// so `path` has to begin with its own.
std::string GameConfig::WebAddress(const std::string& host, const std::string& path) {
  if (host.rfind("http://", 0) != 0 && host.rfind("https://", 0) != 0) return std::string();
  std::string base = host;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}

int32_t GameConfig::GetVersionPathNumber() const { return VersionPathNumberOf(httpVersionPath_); }

// An unknown key and a key with an empty text both give an empty string.
std::string GameConfig::GetText(const std::string& key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string() : it->second;
}

std::string GameConfig::GetTableText(int32_t id) const {
  TableReader* reader = TableReader::GetInstance();
  // The reader is tested as well as the row, so a text asked for while there is no table reader
  // comes back empty.
  const TextRow* row = reader ? reader->Find<TextRow>(id) : nullptr;
  return row ? row->text.str() : std::string();
}

std::wstring GameConfig::GetTableTextW(int32_t id) const { return Utf8ToWString(GetTableText(id)); }

namespace {
bool IsBlank(const std::string& text) {
  // isspace is defined for values of unsigned char, and the bytes of UTF-8 text can be negative as
  // plain char. An empty text counts as blank.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

// A row whose message is nothing but white space is treated like a missing row, so that callers
// need to test for empty alone.
std::string GameConfig::GetErrorRowText(int32_t code) const {
  TableReader* reader = TableReader::GetInstance();
  const ErrorRow* row = reader ? reader->Find<ErrorRow>(code) : nullptr;
  std::string text = row ? row->message.str() : std::string();
  return IsBlank(text) ? std::string() : text;
}

std::string GameConfig::GetErrorText(int32_t code) const {
  std::string text = GetErrorRowText(code);
  if (!text.empty()) return text;
  // A code the tables do not know (a newer server, a proxy's own number)
  // still tells the player that the server refused, and which code it was.
  LB_LOG("GameConfig::GetErrorText...error %d has no text: the general one is shown", code);
  std::string general = GetTableText(TextId::kUnknownErrorCode);
  // The general text comes from a table too, so its placeholders are checked before one number is
  // put into it. If they do not fit, the fixed English line is used: code 4321 then reads "The
  // server refused this (error 4321)."
  if (lb::PlaceholderKinds(general) != "d") general = "The server refused this (error %d).";
  return lb::FormatText(general, {code});
}

// [SECTION] endpoints and addresses

GameConfig::Endpoint* GameConfig::EndpointOf(int32_t platform) {
  // Unknown platforms, 0 included, have no endpoint; the getters below turn that null into an
  // empty address, port 0 or a count of 0.
  switch (platform) {
    case kPlatformPalaver: return &palaver_;
    case kPlatformLumo: return &lumo_;
    case kPlatformGuest: return &guest_;
    default: return nullptr;
  }
}
const GameConfig::Endpoint* GameConfig::EndpointOf(int32_t platform) const {
  // Shares the switch above, which changes nothing; the const return type keeps callers from
  // writing through the pointer.
  return const_cast<GameConfig*>(this)->EndpointOf(platform);
}

std::string GameConfig::GetServerIP(int32_t platform) const {
  const Endpoint* e = EndpointOf(platform);
  return e ? e->ip : std::string();
}
int32_t GameConfig::GetServerPort(int32_t platform) const {
  const Endpoint* e = EndpointOf(platform);
  return e ? e->port : 0;
}
std::string GameConfig::GetGatewayIP(int32_t platform, uint32_t index) const {
  const Endpoint* e = EndpointOf(platform);
  // The index is unsigned, so one test covers both ends: a negative number passed in arrives as a
  // very large one and gives an empty address.
  return e && index < e->gateways.size() ? e->gateways[index] : std::string();
}
int32_t GameConfig::GetGatewayPort(int32_t platform) const {
  const Endpoint* e = EndpointOf(platform);
  return e ? e->gatewayPort : 0;
}
int32_t GameConfig::GetGatewayCount(int32_t platform) const {
  const Endpoint* e = EndpointOf(platform);
  return e ? static_cast<int32_t>(e->gateways.size()) : 0;
}
std::string GameConfig::GetNotifyGatewayIP(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= notifyGateways_.size()) return std::string();
  return notifyGateways_[static_cast<size_t>(index)];
}

int32_t GameConfig::GetServerIndexFor(int32_t platform) const {
  const Endpoint* e = EndpointOf(platform);
  // The last decimal digit of the gateway port is the index: port 8003 gives 3. An unset port
  // gives 0.
  return e ? e->gatewayPort % 10 : 0;
}
int32_t GameConfig::GetServerIndex() const { return GetServerIndexFor(LoginPlatform()); }

int32_t GameConfig::GetNoticeIndex(int32_t noticeId) const {
  auto it = noticeState_.find(noticeId);
  return it == noticeState_.end() ? -1 : it->second;
}

// The session's own platform goes first; while that is 0, the platform services are asked. Without
// a session the answer is 0, for which EndpointOf and FrontLoginOf have nothing.
int32_t GameConfig::LoginPlatform() const {
  if (identityOverride_) return testPlatform_;
  Session* game = gSession;
  if (!game) return 0;
  return game->loginPlatform ? game->loginPlatform : game->Services().GetLoginPlatform();
}

std::string GameConfig::OpenId() const {
  if (identityOverride_) return testOpenId_;
  Session* game = gSession;
  if (!game) return std::string();
  // The length is bounded by the array, so an id that fills it without a closing zero is not read
  // past its end.
  return std::string(game->openId, strnlen(game->openId, sizeof game->openId));
}

void GameConfig::SetIdentityForTesting(int32_t platform, const std::string& openId) {
  identityOverride_ = true;
  testPlatform_ = platform;
  testOpenId_ = openId;
}

int64_t GameConfig::NowMinutes() const {
  // Whole minutes, the unit of the login control's durations and of the times in its records. A
  // source that was set replaces the clock.
  return minutesSource_ ? minutesSource_() : lb::WallClockSeconds() / 60;
}

// [SECTION] server settings and front login control

GameConfig::FrontLogin* GameConfig::FrontLoginOf(int32_t platform) {
  // The settings whose keys begin with NR belong to the Palaver platform. Other platforms, guest
  // included, have no front login control: for them login counts as enabled and
  // CheckFrontLoginControl lets it through.
  return platform == kPlatformLumo ? &lumoLogin_ : platform == kPlatformPalaver ? &nrLogin_ : nullptr;
}
const GameConfig::FrontLogin* GameConfig::FrontLoginOf(int32_t platform) const {
  return const_cast<GameConfig*>(this)->FrontLoginOf(platform);
}

bool GameConfig::IsLoginEnabled(int32_t platform) const {
  const FrontLogin* f = FrontLoginOf(platform);
  return !f || f->loginEnabled;
}

int32_t GameConfig::GetDynamicLoginTriggerId(int32_t platform) const {
  const FrontLogin* f = FrontLoginOf(platform);
  return f ? f->dynamicLoginTrigerId : 0;
}

// Returns false before any field is touched when the file does not read or has another root. There
// is no reset to defaults here, so a key that the server stops sending keeps its last value until
// the next LoadAll.
bool GameConfig::ReadGameInfo(const std::string& path) {
  TiXmlDocument doc;
  if (!lb::LoadXmlFile(doc, path) || !IsRoot(doc, "GameInfo")) return false;
  TiXmlElement* g = doc.RootElement();
  ReadSettings(g, kServerFile);
  ReadEndpoints(g);
  return true;
}

// True lets the login go ahead. Say retryTimes is 3, disableDuration 10 and controlDuration 30,
// and the third time-out was recorded at minute 1000. At 1004 the login is refused with 6 minutes
// remaining; from 1010 it is allowed, but the records stay, so one more time-out blocks again at
// once; from 1030 the records are removed and the count starts afresh.
bool GameConfig::CheckFrontLoginControl(int32_t platform) {
  FrontLogin* f = FrontLoginOf(platform);
  if (!f || !f->controlEnabled) return true;
  if (CountLoginControlRecords(platform) < f->retryTimes) return true;
  const int64_t now = NowMinutes();
  const int32_t t = GetLoginControlTime(platform);
  // Zero means that there is no record for the platform or that its time reads as zero. This is
  // reached with no records at all when retryTimes is 0, since a count of 0 is not below it.
  if (t == 0) {
    RemoveLoginControlRecords(platform);
    return true;
  }
  if (t < 0) return true;
  const int64_t e = now - t;
  // Tested before disableDuration, so a block ends at controlDuration even when disableDuration is
  // set longer.
  if (e >= f->controlDuration) {
    RemoveLoginControlRecords(platform);
    return true;
  }
  if (e >= f->disableDuration) return true;
  // Stored for GetFrontLoginRemaining, and only when the login is refused.
  f->elapsed = static_cast<int32_t>(e);
  return false;
}

// Works from the elapsed minutes of the last refused check, not from the clock, so
// CheckFrontLoginControl must have refused the platform just before. With a disableDuration of 10
// and 4 minutes elapsed it gives 6.
int32_t GameConfig::GetFrontLoginRemaining(int32_t platform) const {
  const FrontLogin* f = FrontLoginOf(platform);
  if (!f || !f->controlEnabled) return 0;
  return f->disableDuration - f->elapsed;
}

// Leaves the hours out below 60 minutes but keeps a zero for the minutes: 135 gives 2 hours and 15
// minutes, 60 gives 1 hour and 0 minutes, 45 gives just the minutes.
std::string GameConfig::FormatFrontLoginTip(int32_t minutes) const {
  std::string out;
  const int32_t hours = minutes / 60;
  if (minutes >= 60) out += std::to_string(hours) + GetTableText(TextId::kHoursShort);
  out += std::to_string(minutes - 60 * hours) + GetTableText(TextId::kMinutesShort);
  return out;
}

bool GameConfig::RecordLoginTimeout(int32_t platform) { return AddLoginControlRecord(platform); }

std::string GameConfig::GetLoginControlPath() const { return GetPublicConfigPath(kLoginControlFile); }

// One time-out is one record, and their number is what CheckFrontLoginControl compares with
// retryTimes. A missing file is created first; one that does not parse or has another root is left
// as it is and the record is not made.
bool GameConfig::AddLoginControlRecord(int32_t platform) {
  const std::string path = GetLoginControlPath();
  TiXmlDocument doc;
  if (!lb::IsRegularFile(path)) CreateXmlFile(path, "Info");
  if (!lb::LoadXmlPath(doc, path) || !IsRoot(doc, "Info")) return false;
  TiXmlElement child("child");
  child.SetAttribute("plat", platform);
  child.SetAttribute("time", static_cast<int>(NowMinutes()));
  // Added at the end, which keeps the records in the order they were made; GetLoginControlTime
  // depends on it.
  doc.RootElement()->InsertEndChild(child);
  return lb::SaveXmlFile(doc, path);
}

bool GameConfig::RemoveLoginControlRecords(int32_t platform) {
  const std::string path = GetLoginControlPath();
  TiXmlDocument doc;
  if (!lb::LoadXmlPath(doc, path) || !IsRoot(doc, "Info")) return false;
  TiXmlElement* root = doc.RootElement();
  for (TiXmlElement* e = root->FirstChildElement(); e;) {
    // Taken before the removal, because RemoveChild deletes the element and its sibling link with
    // it.
    TiXmlElement* next = e->NextSiblingElement();
    if (AttributeInt(e, "plat") == platform) root->RemoveChild(e);
    e = next;
  }
  return lb::SaveXmlFile(doc, path);
}

int32_t GameConfig::CountLoginControlRecords(int32_t platform) const {
  TiXmlDocument doc;
  const std::string path = GetLoginControlPath();
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path) || !IsRoot(doc, "Info")) return 0;
  int32_t n = 0;
  for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    n += AttributeInt(e, "plat") == platform ? 1 : 0;
  return n;
}

// Gives the time of the platform's last record. The loop runs to the end on purpose: later records
// overwrite earlier ones, and the last in the file is the newest.
int32_t GameConfig::GetLoginControlTime(int32_t platform) const {
  TiXmlDocument doc;
  const std::string path = GetLoginControlPath();
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path) || !IsRoot(doc, "Info")) return 0;
  int32_t t = 0;
  for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    if (AttributeInt(e, "plat") == platform) t = AttributeInt(e, "time");
  return t;
}

std::string GameConfig::GetNovicePath() const { return GetPublicConfigPath(kNoviceFile); }

// Makes sure that there is a file for SetNoviceDone to write into, since that one does not create
// it. A file that does not parse is replaced by an empty one, after which the novice part counts
// as not done.
bool GameConfig::ReadNoviceFile() {
  TiXmlDocument doc;
  const std::string path = GetNovicePath();
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path)) CreateXmlFile(path, "NoviceConfig");
  return true;
}

void GameConfig::SetNoviceDone() {
  TiXmlDocument doc;
  const std::string path = GetNovicePath();
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path) || !IsRoot(doc, "NoviceConfig")) return;
  TiXmlElement* novice = doc.RootElement()->FirstChildElement("novice");
  // InsertEndChild stores a copy of the temporary and returns that copy, so the attribute must be
  // set on the returned node.
  if (!novice) novice = doc.RootElement()->InsertEndChild(TiXmlElement("novice"))->ToElement();
  novice->SetAttribute("version", version_.c_str());
  lb::SaveXmlFile(doc, path);
}

// Done holds for the version it was stored with: after the game's version text changes, this
// answers false until SetNoviceDone is called again.
bool GameConfig::IsNoviceDone() const {
  TiXmlDocument doc;
  const std::string path = GetNovicePath();
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path) || !IsRoot(doc, "NoviceConfig")) return false;
  const TiXmlElement* novice = doc.RootElement()->FirstChildElement("novice");
  const char* version = novice ? novice->Attribute("version") : nullptr;
  return version && version_ == version;
}

// [SECTION] player settings and public configuration

std::string GameConfig::GetPublicConfigPath(const std::string& fileName) const {
  return GetDocumentsPath() + "/" + fileName;
}

// Keys become element names, and a name with a space or a leading digit would save a file that no
// longer parses. Accepted are ASCII letters, digits, '_', '-' and '.', beginning with a letter or
// '_'. Names that start with "xml" in any case are reserved by the XML standard and refused.
bool GameConfig::IsValidElementName(const std::string& name) {
  if (name.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  if (name.size() >= 3 && (name[0] == 'x' || name[0] == 'X') && (name[1] == 'm' || name[1] == 'M') &&
      (name[2] == 'l' || name[2] == 'L'))
    return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  return true;
}

// Returns whether the document changed, not whether the call worked: a value that is already there
// gives false, which lets ReadUserConfig skip a needless save. The document must have a root.
bool GameConfig::SetRootValue(TiXmlDocument& doc, const std::string& name, const std::string& value) {
  TiXmlElement* root = doc.RootElement();
  if (TiXmlElement* e = FindChild(root, name)) {
    const char* old = e->Attribute("value");
    if (old && value == old) return false;
    e->SetAttribute("value", value.c_str());
  } else {
    TiXmlElement element(name.c_str());
    element.SetAttribute("value", value.c_str());
    root->InsertEndChild(element);
  }
  return true;
}

// Reads the whole file, changes one value and saves it again, so the other keys survive. The file
// must exist with the expected root; it is not created here.
bool GameConfig::WriteXmlValue(const std::string& rootName, const std::string& name, const std::string& value,
                               const std::string& fileName) {
  LB_FAIL_IF(!IsValidElementName(name), false, "GameConfig::WriteXmlValue refuses the element name [%s]",
             name.c_str());
  const std::string path = GetPublicConfigPath(fileName);
  TiXmlDocument doc;
  if (!lb::LoadXmlPath(doc, path) || !IsRoot(doc, rootName.c_str())) return false;
  SetRootValue(doc, name, value);
  return lb::SaveXmlFile(doc, path);
}

bool GameConfig::WriteUserConfigValue(const std::string& name, const std::string& value) {
  // While ReadUserConfig runs, the value goes into its document and not to disk. True then means
  // that the value was accepted; the save comes later and its result is not reported here.
  if (userConfigFill_) {
    LB_FAIL_IF(!IsValidElementName(name), false, "GameConfig::WriteXmlValue refuses the element name [%s]",
               name.c_str());
    if (SetRootValue(*userConfigFill_, name, value)) userConfigFillChanged_ = true;
    return true;
  }
  return WriteXmlValue("UserConfig", name, value, kUserConfigFile);
}

bool GameConfig::ReadUserConfig() {
  const std::string path = GetPublicConfigPath(kUserConfigFile);
  TiXmlDocument doc;
  // Every setter the fill calls writes into `doc`; one save at the end
  // replaces the save each of them would make.
  userConfigFill_ = &doc;
  userConfigFillChanged_ = false;
  // Ends the fill on every way out of the function. It clears the pointer, which would otherwise
  // be left aimed at a local document, and saves if something changed. It is declared after `doc`
  // and so is destroyed before it, while the document still exists.
  struct FillEnd {
    GameConfig* config;
    TiXmlDocument& doc;
    const std::string& path;
    ~FillEnd() {
      config->userConfigFill_ = nullptr;
      if (config->userConfigFillChanged_) lb::SaveXmlFile(doc, path);
      config->userConfigFillChanged_ = false;
    }
  } fillEnd{this, doc, path};
  // The player's settings are not thrown away unseen: a damaged file stays
  // beside the fresh one.
  if (!lb::SetAsideUnlessWhole(path, "UserConfig", "GameConfig::ReadUserConfig")) return false;
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path)) {
    // Missing or set aside: a fresh file with the current settings.
    doc.Clear();
    // LinkEndChild takes ownership of the nodes, so they are not deleted here.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    doc.LinkEndChild(new TiXmlElement("UserConfig"));
    userConfigFillChanged_ = true;
    // Written directly and not through the setters: the fields already hold these values, and the
    // setters would also restart the music and switch the orientation notices.
    WriteUserConfigValue("PlayMusic", playMusic_ ? "1" : "0");
    WriteUserConfigValue("CanAppRotate", canAppRotate_ ? "1" : "0");
    WriteUserConfigValue("Shake", shake_ ? "1" : "0");
    WriteUserConfigValue("UseDefaultNote", useDefaultNote_ ? "1" : "0");
    WriteUserConfigValue("PlaySpeed", "2");
    // The play speed has no field in this class; the session holds the running value, so file and
    // session are both given the same 2.
    if (Session* game = gSession) game->playSpeed = 2;
    WriteUserConfigValue("UpdatePromptDate", updatePromptDate_);
    return true;
  }
  TiXmlElement* root = doc.RootElement();
  // Tells whether the element is there, so that a missing key leaves the default from SetDefaults
  // alone and is not taken as 0.
  auto value = [root](const char* name, int32_t& v) {
    TiXmlElement* e = root->FirstChildElement(name);
    v = e ? AttributeInt(e, "value") : 0;
    return e != nullptr;
  };
  int32_t v = 0;
  // The field takes the loaded value before its setter runs, so the
  // previous rotation setting equals the loaded one too.
  if (value("PlayMusic", v)) SetPlayMusic(playMusic_ = (v == 1));
  if (value("CanAppRotate", v)) SetCanAppRotate(canAppRotate_ = (v == 1));
  // Anything but 1 means off. The setter writes back "1" or "0", so a stored 1 changes nothing and
  // causes no save, while a stored 2 is rewritten as 0.
  if (value("Shake", v)) SetShake(v == 1);
  if (value("UseDefaultNote", v)) SetUseDefaultNote(v == 1);
  if (value("PlaySpeed", v)) {
    if (Session* game = gSession) game->playSpeed = v;
  } else {
    WriteUserConfigValue("PlaySpeed", "2");
    if (Session* game = gSession) game->playSpeed = 2;
  }
  if (TiXmlElement* e = root->FirstChildElement("UpdatePromptDate"); e && e->Attribute("value"))
    SetUpdatePromptDate(e->Attribute("value"));
  if (TiXmlElement* e = root->FirstChildElement("GameFeteVer")) {
    int n = 0;
    // Assigned without its setter, as there is nothing to write back. A value that is not a number
    // leaves the 0 from SetDefaults.
    if (e->QueryIntAttribute("value", &n) == TIXML_SUCCESS) gameFeteVer_ = n;
  }
  return true;
}

// As in the setters below that keep a field, the field changes first and the result tells only
// about the write: after a false the new value still holds for this run.
bool GameConfig::SetPlayMusic(bool on) {
  playMusic_ = on;
  // The menu music follows the switch at once (it does nothing before any
  // music started, which is the case during the start-up load).
  if (gSession) gSession->RestartTitleMusic();
  return WriteUserConfigValue("PlayMusic", on ? "1" : "0");
}

bool GameConfig::SetCanAppRotate(bool on) {
  // Must be taken before the next line overwrites the current setting.
  previousCanAppRotate_ = canAppRotate_;
  canAppRotate_ = on;
  SetOrientationNotifications(on ? 1 : 0);
  return WriteUserConfigValue("CanAppRotate", on ? "1" : "0");
}

bool GameConfig::SetShake(bool on) {
  shake_ = on;
  return WriteUserConfigValue("Shake", on ? "1" : "0");
}

bool GameConfig::SetUseDefaultNote(bool on) {
  useDefaultNote_ = on;
  return WriteUserConfigValue("UseDefaultNote", on ? "1" : "0");
}

// Changes just the file. The session's playSpeed, which the running game uses, is left for the
// caller to set.
bool GameConfig::SetPlaySpeed(int32_t speed) { return WriteUserConfigValue("PlaySpeed", std::to_string(speed)); }

bool GameConfig::SetUpdatePromptDate(const std::string& text) {
  updatePromptDate_ = text;
  return WriteUserConfigValue("UpdatePromptDate", text);
}

bool GameConfig::SetGameFeteVer(int32_t value) {
  gameFeteVer_ = value;
  return WriteUserConfigValue("GameFeteVer", std::to_string(value));
}

bool GameConfig::SetPublicConfig(const std::string& key, const std::string& value) {
  LB_FAIL_IF(!IsValidElementName(key), false, "GameConfig::SetPublicConfig refuses the key [%s]", key.c_str());
  const std::string path = GetPublicConfigPath(kPublicConfigFile);
  // Only a missing file is created; one that exists but does not parse is
  // left alone rather than replaced by a file that drops its other keys.
  if (!lb::IsRegularFile(path) && !CreateXmlFile(path, "PublicConfig")) return false;
  return WriteXmlValue("PublicConfig", key, value, kPublicConfigFile);
}

// A missing file, a missing key and a stored empty value all give an empty string;
// IsPublicConfigChanged can tell an empty value from a missing one.
std::string GameConfig::GetPublicConfig(const std::string& key) const {
  const std::string path = GetPublicConfigPath(kPublicConfigFile);
  TiXmlDocument doc;
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path) || !IsRoot(doc, "PublicConfig")) return std::string();
  TiXmlElement* e = FindChild(doc.RootElement(), key);
  const char* v = e ? e->Attribute("value") : nullptr;
  return v ? v : std::string();
}

// Tells whether storing `value` would make a difference. A missing or unreadable file, a missing
// key and an element without a value all count as changed, even against an empty `value`; a file
// with another root gives false.
bool GameConfig::IsPublicConfigChanged(const std::string& key, const std::string& value) const {
  const std::string path = GetPublicConfigPath(kPublicConfigFile);
  TiXmlDocument doc;
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path)) return true;
  if (!IsRoot(doc, "PublicConfig")) return false;
  TiXmlElement* e = FindChild(doc.RootElement(), key);
  const char* v = e ? e->Attribute("value") : nullptr;
  return !e || !v || value != v;
}

std::string GameConfig::GetPlayerKeyId() const {
  std::string id = OpenId();
  for (char& c : id)
    if (c == '@') c = '-';
  return id;
}

// Builds an element name from the key and the player's id. Characters that are not plain become
// '_' and two hex digits, and so does '_' itself, to keep an escape apart from a real underscore:
// key "Notice" with id "a_b@c" gives "Notice_a_5Fb-c". The key is not escaped and must be a valid
// name already.
std::string GameConfig::PlayerConfigName(const std::string& key) const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string name = key + "_";
  for (char ch : GetPlayerKeyId()) {
    // Unsigned, because a negative char shifted right would index outside kHex.
    unsigned char c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (plain) {
      name += ch;
    } else {
      name += '_';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  return name;
}

// The name depends on who is logged in at the time of the call. Without an open id it ends at the
// underscore after the key, so a value stored then is not found again once an id is known.
bool GameConfig::SetPlayerPublicConfig(const std::string& key, const std::string& value) {
  return SetPublicConfig(PlayerConfigName(key), value);
}

std::string GameConfig::GetPlayerPublicConfig(const std::string& key) const {
  return GetPublicConfig(PlayerConfigName(key));
}

}  // namespace GamePlay
