// The SDK server's social requests: the player's profile and friends on
// either platform, messages to friends sent through the server, feedback,
// and the player's position (nearby players, storing and clearing it).
// Bodies carry no common fields; each builder refuses (logged, false)
// without the login, open id or application id it needs.
#include <cstdlib>

#include "platform/app_info.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_logger.h"

using Json = nlohmann::json;

namespace {

// The outer loop runs over the stored tokens, so the record's order decides, not the order of
// types: with stored tokens NR, Lumo and types Lumo, NR, the NR token is returned. The pointer
// points into ret, so it is good only while ret lives and its token list is unchanged.
const TokenRet* FirstOf(const LoginRet& ret, std::initializer_list<int> types) {
  for (const TokenRet& t : ret.token)
    for (int type : types)
      if (t.type == type) return &t;
  return nullptr;
}

// A login without a matching token leaves the key out of the body; the builders below still send
// the request then.
void SetToken(Json& body, const char* key, const LoginRet& ret, std::initializer_list<int> types) {
  if (const TokenRet* t = FirstOf(ret, types)) body[key] = t->value;
}

// A given but empty text is still written, as ""; an absent value leaves the key out.
// SetIfNotEmpty below drops both.
void SetIfGiven(Json& body, const char* key, const std::optional<std::string>& value) {
  if (value) body[key] = *value;
}

void SetIfNotEmpty(Json& body, const char* key, const std::optional<std::string>& value) {
  if (value && !value->empty()) body[key] = *value;
}

// An unknown id turns into the empty text, which is what the builders test for.
std::string AppId(int platform) { return OpenApiCommon::getAppIdByPlatform(platform).value_or(""); }

// Returns false so that a builder can log and refuse in one return statement; NoOpenId and NoAppId
// work the same way.
bool NotLoggedIn(const char* name) {
  OrvikLogf("%s*** 没有登录", name);
  return false;
}
bool NoOpenId(const char* name) {
  OrvikLogf("%s*** r~~~~~et.open_id ==empty", name);
  return false;
}
bool NoAppId(const char* name) {
  OrvikLogf("%s*** ~ appid 为空", name);
  return false;
}

// The application id as the number it spells (its leading digits; 0 for
// none), as the share's signature fields want it.
int64_t AppIdNumber(const std::string& appId) { return std::strtoll(appId.c_str(), nullptr, 10); }

}  // namespace

// [SECTION] relations

bool OpenApiHttp::SendRelationQuery(const char* name, const char* path, int tag, int platform, bool withAppId) {
  // Shared by the four relation queries below, which differ in path, tag, platform and whether the
  // application id goes along. StoredLogin fills ret and returns the login's platform, so ret is
  // read only after that call.
  LoginRet ret;
  // A login on the other platform is refused like no login: an NR query with a stored Lumo login
  // ends here.
  if (StoredLogin(ret) != platform) return NotLoggedIn(name);
  // The request stays a local until sendQueryWithRequest takes it, so the refusals below drop it
  // without handing it on.
  OrvikRequest request = makeRequestWith(path, tag, platform, "");
  if (ret.open_id.empty()) return NoOpenId(name);
  const bool lumo = platform == ePlatform_Lumo;
  Json body = {{"openid", ret.open_id}};
  SetToken(body, "accessToken", ret, {lumo ? eToken_LumoAccess : eToken_NRAccess});
  if (withAppId && lumo) {
    const std::string appId = AppId(ePlatform_Lumo);
    if (appId.empty()) return NoAppId(name);
    body["appid"] = appId;
  } else if (withAppId) {
    // The NR profile names the application as configured, checked by the
    // server rather than here.
    body["appid"] = lb::AppInfo::StringOr("NRAppID", "");
  }
  sendQueryWithRequest(std::move(request), body);
  return true;
}

bool OpenApiHttp::sendRelationLumoProfileQuery() {
  return SendRelationQuery("-[OpenApiHttp sendRelationLumoProfileQuery]", "/relation/lumoprofile/", 6006,
                           ePlatform_Lumo, true);
}

bool OpenApiHttp::sendRelationLumoFriendsQuery() {
  return SendRelationQuery("-[OpenApiHttp sendRelationLumoFriendsQuery]", "/relation/lumofriends_detail/", 6007,
                           ePlatform_Lumo, true);
}

bool OpenApiHttp::sendRelationNRProfileQuery() {
  return SendRelationQuery("-[OpenApiHttp sendRelationNRProfileQuery]", "/relation/nruserinfo", 6036,
                           ePlatform_NR, true);
}

// The one relation query without an application id: its body holds the open id and, if the login
// has one, the NR access token.
bool OpenApiHttp::sendRelationNRFriendsQuery() {
  return SendRelationQuery("-[OpenApiHttp sendRelationNRFriendsQuery]", "/relation/nrfriends_profile/", 6009,
                           ePlatform_NR, false);
}

// [SECTION] shares through the server

bool OpenApiHttp::sendShareToLumoQuery(const std::string& title, const std::string& summary,
                                       const std::string& picUrl, const std::string& targetUrl,
                                       const std::vector<std::string>& openids,
                                       const std::optional<std::string>& preview,
                                       const std::optional<std::string>& gameTag, int act,
                                       const std::optional<std::string>& extInfo) {
  static const char* kName = "-[OpenApiHttp sendShareToLumoQuery:summary:picUrl:targetUrl:openids:preview:game_tag:andAct:extInfo:]";
  LoginRet ret;
  if (StoredLogin(ret) != ePlatform_Lumo) return NotLoggedIn(kName);
  // extInfo is used twice: it goes to makeRequestWith, as the empty text when absent, and below
  // into the body as orvikExtInfo when it is not empty.
  OrvikRequest request = makeRequestWith("/share/lumo/", 6011, ePlatform_Lumo, extInfo.value_or(""));
  Json body = {{"act", act}};
  if (ret.open_id.empty()) return NoOpenId(kName);
  body["openid"] = ret.open_id;
  SetToken(body, "access_token", ret, {eToken_LumoAccess});
  const std::string appId = AppId(ePlatform_Lumo);
  if (appId.empty()) return NoAppId(kName);
  // A number here, while the other builders send the id as text. "1234" becomes 1234; an id that
  // starts with a letter passes the empty test above and becomes 0.
  body["appid"] = AppIdNumber(appId);
  body["oauth_consumer_key"] = AppIdNumber(appId);
  body["dst"] = 1001;
  body["flag"] = 1;
  body["image_url"] = picUrl;
  body["src"] = 0;
  body["summary"] = summary;
  body["target_url"] = targetUrl;
  body["title"] = title;
  SetIfNotEmpty(body, "orvikExtInfo", extInfo);
  Json friends = Json::array();
  // Each friend becomes an object of the open id and type 0. With no friends the array stays empty
  // and the share is still sent.
  for (const std::string& id : openids) friends.push_back(Json{{"openid", id}, {"type", 0}});
  // The server gets fopenids as a string that holds JSON, not as a nested array, so the list is
  // dumped here. The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; under
  // the default strict handler dump would throw on such an open id.
  body["fopenids"] = friends.dump(2, ' ', false, Json::error_handler_t::replace);
  SetIfGiven(body, "previewText", preview);
  SetIfGiven(body, "game_tag", gameTag);
  OrvikLogf("%s*** sendShareToLumoQuery dict == %s", kName, DescribeKeysForLog(body).c_str());
  sendQueryWithRequest(std::move(request), body);
  return true;
}

bool OpenApiHttp::sendShareToNRQuery(const std::string& title, const std::string& desc,
                                     const std::optional<std::string>& mediaTag, const std::string& fopenid,
                                     const std::string& mediaId, const std::optional<std::string>& messageExt,
                                     const std::optional<std::string>& extOrvikInfo) {
  static const char* kName = "-[OpenApiHttp sendShareToNRQuery:desc:mediaTag:fopenid:mediaId:andExtinfo:extOrvikInfo:]";
  LoginRet ret;
  if (StoredLogin(ret) != ePlatform_NR) return NotLoggedIn(kName);
  OrvikRequest request = makeRequestWith("/share/nr/", 6012, ePlatform_NR, extOrvikInfo.value_or(""));
  if (ret.open_id.empty()) return NoOpenId(kName);
  // Goes to one friend, where the Lumo share takes a list, and carries no application id.
  Json body = {{"openid", ret.open_id}, {"fopenid", fopenid}};
  SetToken(body, "access_token", ret, {eToken_NRAccess});
  // Two separate extras: messageExt goes out as extinfo, even when empty, while extOrvikInfo goes
  // to makeRequestWith and, when not empty, into orvikExtInfo.
  SetIfGiven(body, "extinfo", messageExt);
  body["title"] = title;
  body["description"] = desc;
  SetIfGiven(body, "media_tag_name", mediaTag);
  body["thumb_media_id"] = mediaId;
  SetIfNotEmpty(body, "orvikExtInfo", extOrvikInfo);
  sendQueryWithRequest(std::move(request), body);
  return true;
}

bool OpenApiHttp::SendMessageToNRPlayhall(const std::string& fopenid, const std::string& title,
                                          const std::string& content, const std::optional<std::string>& messageType,
                                          const std::optional<std::string>& typeInfo,
                                          const std::optional<std::string>& action,
                                          const std::optional<std::string>& extInfo) {
  static const char* kName = "-[OpenApiHttp SendMessageToNRPlayhall:title:content:messageType:typeInfo:action:extInfo:]";
  LoginRet ret;
  if (StoredLogin(ret) != ePlatform_NR) return NotLoggedIn(kName);
  OrvikRequest request = makeRequestWith("/share/nrgame", 6019, ePlatform_NR, extInfo.value_or(""));
  if (ret.open_id.empty()) return NoOpenId(kName);
  Json body = {{"openid", ret.open_id}};
  SetToken(body, "access_token", ret, {eToken_NRAccess});
  const std::string appId = AppId(ePlatform_NR);
  if (appId.empty()) return false;
  body["appid"] = appId;
  body["touser"] = fopenid;
  body["title"] = title;
  body["content"] = content;
  // msgtype and button are sent once given, even as empty text; type_info and orvikExtInfo are
  // left out when empty.
  SetIfGiven(body, "msgtype", messageType);
  SetIfNotEmpty(body, "type_info", typeInfo);
  SetIfNotEmpty(body, "orvikExtInfo", extInfo);
  SetIfGiven(body, "button", action);
  sendQueryWithRequest(std::move(request), body);
  return true;
}

// [SECTION] feedback

bool OpenApiHttp::sendFeedBack(const std::optional<std::string>&, const std::string& text) {
  static const char* kName = "-[OpenApiHttp sendFeedBack:text:]";
  LoginRet ret;
  // Works for either platform: the platform of the stored record picks the application id and the
  // platID below.
  const int platform = LQAuthRecord::LoadLoginRecord(ret);
  if (platform == ePlatform_None) return false;
  OrvikRequest request = makeRequestWith("/feedback/views/", 6018, platform, "");
  if (ret.open_id.empty()) return NoOpenId(kName);
  Json body = {{"openid", ret.open_id}};
  // Either platform's access token will do; if the record holds both, the one that comes first in
  // its list is sent.
  SetToken(body, "accessToken", ret, {eToken_LumoAccess, eToken_NRAccess});
  // platID is sent as a number, so the platform's text is converted; atoi gives 0 for text that
  // does not start with one.
  body["platID"] = std::atoi(OpenApiCommon::getPlatStrByType(platform).c_str());
  const std::string appId = AppId(platform);
  if (appId.empty()) return NoAppId(kName);
  body["appid"] = appId;
  // Empty feedback is still sent, without the question key.
  if (!text.empty()) body["question"] = text;
  body["device"] = "ios";
  sendQueryWithRequest(std::move(request), body);
  return true;
}

// [SECTION] location

bool OpenApiHttp::sendNearbyFriendsQuery(const std::string& location) {
  static const char* kName = "-[OpenApiHttp sendNearbyFriendsQuery:]";
  LoginRet ret;
  const int platform = StoredLogin(ret);
  const std::string platformText = OpenApiCommon::getPlatStrByType(platform);
  OrvikRequest request = makeRequestWith("/relation/nearby/", 6014, platform, "");
  if (ret.open_id.empty()) return NoOpenId(kName);
  // The platform goes out as its text here, where sendFeedBack sends it as a number under another
  // key.
  Json body = {{"platform", platformText}, {"openid", ret.open_id}};
  SetToken(body, "accessToken", ret, {eToken_LumoAccess, eToken_NRAccess});
  const std::string appId = AppId(platform);
  if (appId.empty()) return NoAppId(kName);
  body["appid"] = appId;
  body["pf"] = "opentrellis_ios";
  body["location"] = location;
  sendQueryWithRequest(std::move(request), body);
  return true;
}

bool OpenApiHttp::sendSetLocationQuery(const std::string& locInfo) {
  static const char* kName = "-[OpenApiHttp sendSetLocationQuery:]";
  LoginRet ret;
  const int platform = StoredLogin(ret);
  if (platform == ePlatform_None) {
    OrvikLogf("%s*** 没用登录", kName);
    return false;
  }
  if (ret.open_id.empty()) return NoOpenId(kName);
  Json body = {{"openid", ret.open_id}};
  // The application id is optional for this query: without one the key is left out and the
  // position is still sent. The body carries no access token.
  if (const std::string appId = AppId(platform); !appId.empty()) body["appid"] = appId;
  body["locInfo"] = locInfo;
  sendQueryWithRequest(makeRequestWith("/relation/set_location/", 6025, platform, ""), body);
  return true;
}

bool OpenApiHttp::clearLocationInfo() {
  static const char* kName = "-[OpenApiHttp clearLocationInfo]";
  LoginRet ret;
  const int platform = StoredLogin(ret);
  if (platform == ePlatform_None) return NotLoggedIn(kName);
  // Unlike storing the position, clearing it sends the access token, if the login has one, and
  // refuses without an application id.
  OrvikRequest request = makeRequestWith("/relation/clear_location/", 6017, platform, "");
  if (ret.open_id.empty()) return NoOpenId(kName);
  Json body = {{"openid", ret.open_id}};
  SetToken(body, "accessToken", ret, {eToken_LumoAccess, eToken_NRAccess});
  const std::string appId = AppId(platform);
  if (appId.empty()) return NoAppId(kName);
  body["appid"] = appId;
  sendQueryWithRequest(std::move(request), body);
  return true;
}
