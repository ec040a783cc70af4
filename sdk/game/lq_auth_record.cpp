/*
 * Keeps the SDK's logins: converts a LoginRet to a table row and back, picks the newest usable row
 * at start, judges its tokens and answers permission questions. Logins live in one table per
 * platform, and SaveLoginRecord also moves the current platform, which LoadLoginRecord later uses
 * to choose the table. The guest account has a second home in the keychain, from which
 * loadGuestLoginInfo can rebuild a login when its row is missing or lacks a token. The log helpers
 * here describe dictionaries and ids without printing secret values.
 */
#include "sdk/game/lq_auth_record.h"

#include <algorithm>
#include <cctype>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "sdk/game/db_helper.h"
#include "sdk/game/keychain_item_wrapper.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_interface.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/push/hv_push.h"
#include "platform/url_log.h"

using nlohmann::json;

namespace {

// A platform without a table gives null, and SaveLoginRecord then stores nothing.
OrvikDBHelper* TableOf(int platform) {
  switch (platform) {
    case ePlatform_NR:
      return NRDBHelper::shareInstance();
    case ePlatform_Lumo:
      return LumoDBHelper::shareInstance();
    case ePlatform_Guest:
      return GuestDBHelper::shareInstance();
    default:
      return nullptr;
  }
}

// A row names an account only with an open id; earlier versions stored
// rows without one, which must never pass for the newest login.
bool HasOpenId(const json& row) {
  const auto id = row.find("openId");
  // The type is checked before get_ref, which throws when the value is not a string.
  return id != row.end() && id->is_string() && !id->get_ref<const std::string&>().empty();
}

// The newest row with an open id of the table into `ret`.
void LoadNewest(OrvikDBHelper* table, LoginRet& ret, const char* operation, const char* name) {
  // Sorted newest first, so the first row that passes the check wins and older ones are not looked
  // at. If none passes, ret stays as the caller gave it.
  const json rows = table->query(json(nullptr), json{{"by", "updateTime"}, {"type", "desc"}});
  if (!rows.is_array()) return;
  for (const json& row : rows) {
    if (!row.is_object() || !HasOpenId(row)) continue;
    OrvikLogf("%s*** %s query dict ==%s", operation, name, DescribeKeysForLog(row).c_str());
    LQAuthRecord::FillLoginRetFromDict(row, ret);
    return;
  }
}

// The guest items live under the application's own prefix.
std::string GuestItemName(const char* suffix) { return LQCommonMethods::getPushReqAppID(std::nullopt) + suffix; }

std::string ServiceText(const std::string& identifier) {
  // A missing item and an empty one both read as an empty text, so callers need a single test.
  return KeychainItemWrapper(identifier, std::nullopt).objectForKey(KeychainItemWrapper::kService).value_or("");
}

// Replaces the text under `field`; an item that holds another value is
// reset first so nothing of the old account stays with it.
void SetItemText(const std::string& identifier, const char* field, const std::string& text) {
  KeychainItemWrapper item(identifier, std::nullopt);
  const std::optional<std::string> held = item.objectForKey(field);
  // An equal text ends the call here, so saving the same value again neither resets nor writes the
  // item.
  if (held && *held == text) return;
  if (held && !held->empty()) item.resetKeychainItem();
  item.setObject(text, field);
}

bool NamesSecret(const std::string& name) { return lb::IsSecretParameter(name); }

size_t LengthOf(const json& value) {
  // A text counts its own bytes without quotes, null counts 0, and other values count the length
  // of their JSON text, so 12345 gives 5.
  if (value.is_string()) return value.get_ref<const std::string&>().size();
  return value.is_null() ? 0 : value.dump().size();
}

}  // namespace

// [SECTION] log descriptions

const char* LoginTypeName(int platform) {
  switch (platform) {
    case ePlatform_NR:
      return "Palaver";
    case ePlatform_Lumo:
      return "Lumo";
    case ePlatform_Guest:
      return "Guest";
    default:
      return "None";
  }
}

std::string DescribeKeysForLog(const json& dict) {
  if (!dict.is_object()) return dict.is_null() ? "(none)" : "(not a dictionary)";
  std::string out = "{";
  for (auto it = dict.begin(); it != dict.end(); ++it) {
    // The opening brace is one character, so a longer text means a key is already there and needs
    // a comma.
    if (out.size() > 1) out += ", ";
    out += it.key();
    // A secret's value is replaced by its size: a 32-byte text under a secret name "x" shows as
    // "x(32 bytes)". Other keys appear by name alone.
    if (NamesSecret(it.key())) out += "(" + std::to_string(LengthOf(it.value())) + " bytes)";
  }
  return out + "}";
}

std::string DescribeIdForLog(const std::string& id) {
  constexpr size_t kShown = 64;
  std::string out;
  for (size_t i = 0; i < id.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(id[i]);
    out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  if (id.size() > kShown) out += "...";
  return out;
}

std::string DescribeUrlForLog(const std::string& url) { return lb::UrlForLog(url); }

// [SECTION] stored logins

int LQAuthRecord::LoadLoginRecord(LoginRet& ret) {
  // The current platform alone picks the loader. With none set, ret is left untouched and
  // ePlatform_None is returned.
  switch (LQPlatform::GetInstance()->CurrentPlatform()) {
    case ePlatform_NR:
      return loadNRLoginInfo(ret);
    case ePlatform_Lumo:
      return loadLumoLoginInfo(ret);
    case ePlatform_Guest:
      return loadGuestLoginInfo(ret);
    default:
      return ePlatform_None;
  }
}

int LQAuthRecord::loadLumoLoginInfo(LoginRet& ret) {
  LoadNewest(LumoDBHelper::shareInstance(), ret, "static int LQAuthRecord::loadLumoLoginInfo(LoginRet &)", "Lumo");
  // With no usable row this is the platform the caller had in ret, so pass a fresh LoginRet to
  // tell a found login from none. That also matters because loading appends tokens to the list and
  // does not clear it.
  return ret.platform;
}

int LQAuthRecord::loadNRLoginInfo(LoginRet& ret) {
  LoadNewest(NRDBHelper::shareInstance(), ret, "static int LQAuthRecord::loadNRLoginInfo(LoginRet &)", "NR");
  return ret.platform;
}

int LQAuthRecord::loadGuestLoginInfo(LoginRet& ret) {
  LoadNewest(GuestDBHelper::shareInstance(), ret, "static int LQAuthRecord::loadGuestLoginInfo(LoginRet &)",
             "Guest");
  // The row's id has priority; the keychain's id is used when the row gave none.
  if (ret.open_id.empty()) {
    const std::string id = GetGuestID();
    if (!id.empty()) ret.open_id = id;
  }
  const TokenRet* token = FindToken(ret, eToken_GuestAccess);
  // A token from the row is returned even when it is past its time; judging the expiry is left to
  // CheckTokens.
  if (token != nullptr && !token->value.empty()) return ret.platform;
  const std::string stored = GetGuestToken();
  if (!stored.empty()) {
    // The keychain holds no expiry, so the lifetime starts again from now. Appending is enough
    // even when the row left an empty guest token in the list, since LoginRetToDict keeps the last
    // access token it meets.
    ret.token.push_back(TokenRet{eToken_GuestAccess, stored, OpenApiCommon::Now() + kGuestTokenLifetime});
    ret.flag = eFlag_Succ;
  }
  // Set before saving, because SaveLoginRecord chooses the table by this field. With an open id, a
  // successful save also makes guest the current platform.
  ret.platform = ePlatform_Guest;
  SaveLoginRecord(ret);
  return ePlatform_Guest;
}

bool LQAuthRecord::SaveLoginRecord(const LoginRet& ret) {
  const json row = LoginRetToDict(ret);
  OrvikLogf("%s*** !!insert login ==  %s", "static bool LQAuthRecord::SaveLoginRecord(const LoginRet &)",
            DescribeKeysForLog(row).c_str());
  bool saved = false;
  if (ret.open_id.empty()) {
    // A login without an account is no login: storing it would make it
    // the newest row the next start reads.
    OrvikLogf("%s*** no open id; nothing stored", "static bool LQAuthRecord::SaveLoginRecord(const LoginRet &)");
  } else if (OrvikDBHelper* table = TableOf(ret.platform)) {
    // Rows an earlier version stored without an open id go with this save.
    table->deleteWith(json{{"openId", ""}});
    saved = table->insert(row);
    // The current platform moves only after the insert succeeded; otherwise the next start would
    // read a table without this login.
    if (saved) LQPlatform::GetInstance()->SetCurrentPlatform(ret.platform);
  }
  // Where the SDK's own push channel does not serve the device, the push
  // service must know the account. The device token is not registered
  // again here: the push glue keeps it as text, never as the raw bytes
  // that registration takes.
  if (lb::AppInfo::StringOr("ORVIK_PUSH_SWITCH", "") == "ON" && !CheckPermission("LQPushOrvik")) {
    HVMPush::setAccount(ret.open_id);
  }
  // Tells whether the row was stored; the push service's part does not change it.
  return saved;
}

// Walks the tokens in list order and stops at the deciding type, so a token listed after it is not
// looked at. Take a Lumo login with an expired pay token followed by a valid access token: the
// flag becomes eFlag_LumoPayTokenExpired, then the access token sets valid and ends the walk, and
// the result is true with that flag kept. A platform outside the three returns false and leaves
// the flag alone.
bool LQAuthRecord::CheckTokens(LoginRet& ret) {
  // Per platform: a token type that is looked at on the way, and the type
  // whose token decides and ends the walk, each with its expiry flag.
  struct Walk {
    int passingType, passingFlag, decidingType, decidingFlag;
  };
  Walk walk{};
  switch (ret.platform) {
    case ePlatform_NR:
      walk = {eToken_NRAccess, eFlag_NRAccessTokenExpired, eToken_NRRefresh, eFlag_NRRefreshTokenExpired};
      break;
    case ePlatform_Lumo:
      walk = {eToken_LumoPay, eFlag_LumoPayTokenExpired, eToken_LumoAccess, eFlag_LumoAccessTokenExpired};
      break;
    case ePlatform_Guest:
      walk = {-1, 0, eToken_GuestAccess, eFlag_GuestTokenExpired};
      break;
    default:
      return false;
  }
  const int64_t now = OpenApiCommon::Now();
  bool valid = false;
  for (const TokenRet& t : ret.token) {
    const bool deciding = t.type == walk.decidingType;
    if (!deciding && t.type != walk.passingType) continue;
    // A valid token never clears a flag set before it.
    if (t.expiration < now || t.value.empty()) {
      // An expiration equal to now still counts as valid, while an empty value counts as expired
      // whatever its time.
      ret.flag = deciding ? walk.decidingFlag : walk.passingFlag;
    } else {
      valid = true;
    }
    if (deciding) break;
  }
  return valid;
}

void LQAuthRecord::CheckAndReport(LoginRet& ret) {
  // CheckTokens comes first so that ret.flag is brought up to date even when there is no open id
  // and nothing is uploaded.
  if (CheckTokens(ret) && !ret.open_id.empty()) LQInterfaceImpl::UploadDeviceInfo(ret.open_id);
}

bool LQAuthRecord::CheckPermission(const char* name) {
  if (name == nullptr) return false;
  const json rows = PermissionDBHeper::shareInstance()->query(json(nullptr), json(nullptr));
  // Before a permission row has been stored, everything is granted, even with "allPermissionDeny"
  // set, which is read further down.
  if (!rows.is_array() || rows.empty()) return true;
  const json& row = rows.front();
  OrvikLogf("%s*** dictPer = %s", "static bool LQAuthRecord::CheckPermission(const char *)",
            DescribeKeysForLog(row).c_str());
  // The deny switch overrides the row. A permission the row does not name, or names with a value
  // that is not usable as a bool, is refused.
  const bool granted = !lb::Defaults::Standard().GetBool("allPermissionDeny") && BoolValue(row, name, false);
  if (!granted) OrvikLogf("%s*** %s无权限", "static bool LQAuthRecord::CheckPermission(const char *)", name);
  return granted;
}

// [SECTION] rows

void LQAuthRecord::FillLoginRetFromDict(const json& row, LoginRet& ret) {
  // The plain fields are overwritten but tokens are appended, so ret should come with an empty
  // token list. Operation 2 keeps the texts exactly as stored, without trimming or unescaping.
  ret.open_id = StringValue(row, "openId", "", 2);
  ret.pf = StringValue(row, "pf", "", 2);
  ret.pf_key = StringValue(row, "pfKey", "", 2);
  ret.flag = IntValue(row, "flag", 0);
  ret.platform = IntValue(row, "platform", 0);
  // The access token is added even when its value is empty, so one entry is there after a load;
  // CheckTokens treats an empty value as expired.
  ret.token.push_back(TokenRet{IntValue(row, "accessTokenType", 0), StringValue(row, "accessTokenValue", "", 2),
                               LongLongValue(row, "accessTokenExpiration", 0)});
  for (const char* kind : {"refreshToken", "payToken"}) {
    const std::string k = kind;
    const std::string value = StringValue(row, k + "Value", "", 2);
    // LoginRetToDict leaves these keys out when there is no such token, so an empty value means
    // none and adds no entry.
    if (value.empty()) continue;
    ret.token.push_back(TokenRet{IntValue(row, k + "Type", 0), value, LongLongValue(row, k + "Expiration", 0)});
  }
}

json LQAuthRecord::LoginRetToDict(const LoginRet& ret) {
  const TokenRet* access = nullptr;
  const TokenRet* refresh = nullptr;
  const TokenRet* pay = nullptr;
  // The last token of each kind wins. The pointers lead into ret.token, which stays unchanged
  // while they are in use.
  for (const TokenRet& t : ret.token) {
    if (t.type == eToken_LumoAccess || t.type == eToken_NRAccess || t.type == eToken_GuestAccess) access = &t;
    if (t.type == eToken_NRRefresh) refresh = &t;
    if (t.type == eToken_LumoPay) pay = &t;
  }
  // Without an access token the type and expiration are stored as -1 and the value as an empty
  // text. The update time is the moment of this call, and LoadNewest sorts by it.
  json row = {{"openId", ret.open_id},
              {"pf", ret.pf},
              {"pfKey", ret.pf_key},
              {"flag", ret.flag},
              {"platform", ret.platform},
              {"accessTokenType", access ? access->type : -1},
              {"accessTokenValue", access ? access->value : std::string()},
              {"accessTokenExpiration", access ? access->expiration : int64_t{-1}},
              {"updateTime", OpenApiCommon::Now()}};
  if (refresh != nullptr && !refresh->value.empty()) {
    row["refreshTokenValue"] = refresh->value;
    row["refreshTokenExpiration"] = refresh->expiration;
    row["refreshTokenType"] = refresh->type;
  }
  if (pay != nullptr && !pay->value.empty()) {
    row["payTokenValue"] = pay->value;
    row["payTokenExpiration"] = pay->expiration;
    row["payTokenType"] = pay->type;
  }
  return row;
}

// The same open id is not enough: the last pay token must match too, so a login with a renewed pay
// token counts as different. An empty pay token equals a missing one, so two logins without any
// compare by open id alone.
bool LQAuthRecord::IsSameAccount(const LoginRet& a, const LoginRet& b) {
  if (a.open_id != b.open_id) return false;
  auto payOf = [](const LoginRet& r) -> std::optional<std::string> {
    const TokenRet* last = nullptr;
    for (const TokenRet& t : r.token)
      if (t.type == eToken_LumoPay) last = &t;
    if (last == nullptr || last->value.empty()) return std::nullopt;
    return last->value;
  };
  return payOf(a) == payOf(b);
}

int LQAuthRecord::PlatformOfUrl(const std::string& url) {
  auto startsWith = [&url](const char* prefix) { return url.rfind(prefix, 0) == 0; };
  if (startsWith("Lumo") || startsWith("karvane")) return ePlatform_Lumo;
  if (startsWith("nr")) return ePlatform_NR;
  return ePlatform_None;
}

// [SECTION] the guest account's keychain items

std::string LQAuthRecord::GetGuestID() { return ServiceText(GuestItemName("ORVIKGuestID")); }

void LQAuthRecord::SetGuestID(const std::string& id) {
  SetItemText(GuestItemName("ORVIKGuestID"), KeychainItemWrapper::kService, id);
}

std::string LQAuthRecord::GetGuestToken() { return ServiceText(GuestItemName("ORVIKGuestToken")); }

void LQAuthRecord::SetGuestToken(const std::string& token) {
  SetItemText(GuestItemName("ORVIKGuestToken"), KeychainItemWrapper::kService, token);
}

bool LQAuthRecord::HasGuestKey() {
  const std::optional<std::string> key =
      KeychainItemWrapper(GuestItemName("ORVIKGuestKey"), std::nullopt).objectForKey(KeychainItemWrapper::kValueData);
  return !(key && key->empty());
}

std::optional<std::string> LQAuthRecord::GetGuestKey() {
  if (!HasGuestKey()) {
    const std::string key = NewUUIDString();
    SetGuestKey(key);
    return key;
  }
  return KeychainItemWrapper(GuestItemName("ORVIKGuestKey"), std::nullopt).objectForKey(KeychainItemWrapper::kValueData);
}

void LQAuthRecord::SetGuestKey(const std::string& key) {
  // The key is kept under kValueData, while the guest id and token are kept under kService;
  // reading it through ServiceText would look in the wrong field.
  SetItemText(GuestItemName("ORVIKGuestKey"), KeychainItemWrapper::kValueData, key);
}

// The items and the table are cleared together because loadGuestLoginInfo draws on both: with the
// rows alone gone, it would rebuild the login from the id and token left in the keychain.
void LQAuthRecord::ResetGuest() {
  for (const char* suffix : {"ORVIKGuestID", "ORVIKGuestKey", "ORVIKGuestToken"})
    KeychainItemWrapper(GuestItemName(suffix), std::nullopt).resetKeychainItem();
  GuestDBHelper::shareInstance()->deleteWith(json(nullptr));
}

// Moves the three guest items from their bare names to names under the application's prefix, once
// for each installation's defaults.
void LQAuthRecord::MigrateGuestKeychain() {
  lb::Defaults& defaults = lb::Defaults::Standard();
  if (defaults.GetBool("ORVIKguestImgrateFlag")) return;
  struct Old {
    const char* name;
    void (*store)(const std::string&);
  };
  for (const Old& old : {Old{"ORVIKGuestID", SetGuestID}, Old{"ORVIKGuestKey", SetGuestKey},
                         Old{"ORVIKGuestToken", SetGuestToken}}) {
    KeychainItemWrapper item(old.name, std::nullopt);
    // The old items are read from kService for all three, the key included; SetGuestKey then puts
    // it under kValueData, where GetGuestKey looks.
    const std::string text = item.objectForKey(KeychainItemWrapper::kService).value_or("");
    // The copy is made before the old item is reset, so the value is not lost between the two
    // steps. An empty old item is skipped and cannot overwrite a newer value.
    if (!text.empty()) old.store(text);
    item.resetKeychainItem();
  }
  // The flag is set last, so a run that was cut short is repeated at the next call.
  defaults.SetBool("ORVIKguestImgrateFlag", true);
  defaults.Synchronize();
}

std::string LQAuthRecord::NewUUIDString() { return NewUUIDText(); }
