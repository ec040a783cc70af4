// The game SDK's result records and the observer the game implements.
//
// Records are plain values (texts are UTF-8 byte strings) passed by
// reference to one observer operation; an observer that keeps data copies
// it. Expirations are whole seconds since 1970 UTC in 64 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum ePlatform : int32_t {
  ePlatform_None = 0,
  ePlatform_NR = 1,
  ePlatform_Lumo = 2,
  ePlatform_Guest = 5,
};

enum eTokenType : int32_t {
  eToken_LumoAccess = 1,
  eToken_LumoPay = 2,
  eToken_NRAccess = 3,
  eToken_NRCode = 4,
  eToken_NRRefresh = 5,
  eToken_GuestAccess = 6,
};

// One numbering for every result's flag.
enum eFlag : int32_t {
  eFlag_Succ = 0,
  eFlag_Unset = -1,
  eFlag_LocalNoRecord = -2,
  eFlag_GuestShareRefused = -7,
  eFlag_LumoLoginFailed = 1000,
  eFlag_LoginCancelled = 1001,
  eFlag_LoginFailed = 1002,
  eFlag_NetworkError = 1003,
  eFlag_LumoNotInstalled = 1004,
  eFlag_LumoNotSupportApi = 1005,
  eFlag_LumoAccessTokenExpired = 1006,
  eFlag_LumoPayTokenExpired = 1007,
  eFlag_LumoAppNotRegistered = 1008,
  eFlag_LumoMessageTypeInvalid = 1009,
  eFlag_LumoMessageContentEmpty = 1010,
  eFlag_LumoMessageContentInvalid = 1011,
  eFlag_NRNotInstalled = 2000,
  eFlag_NRNotSupportApi = 2001,
  eFlag_NRUserCancel = 2002,
  eFlag_NRUserDeny = 2003,
  eFlag_NRLoginFailed = 2004,
  eFlag_NRRefreshSucc = 2005,
  eFlag_NRRefreshFailed = 2006,
  eFlag_NRAccessTokenExpired = 2007,
  eFlag_NRRefreshTokenExpired = 2008,
  eFlag_UrlNeedLogin = 3001,
  eFlag_UrlLogin = 3002,
  eFlag_UrlNeedSelectAccount = 3003,
  eFlag_UrlAccountRefresh = 3004,
  eFlag_GuestTokenExpired = 4001,
  eFlag_GuestLoginFailed = 4002,
  eFlag_GuestRegisterFailed = 4003,
};

// The description of every login failure the SDK server's answers end in
// (its refusal, an error status, a body that does not read), so the game
// can tell them from a refusal by the platform app.
inline constexpr const char* kSdkServerFailureDesc = "Orvik数据失败";

struct KVPair {
  std::string key;
  std::string value;
};

struct TokenRet {
  int32_t type = 0;
  std::string value;
  int64_t expiration = 0;
};

// A login result, and the shape of a stored login record.
struct LoginRet {
  int32_t flag = eFlag_Unset;
  std::string desc;
  int32_t platform = ePlatform_None;
  std::string open_id;
  std::vector<TokenRet> token;
  std::string user_id;
  std::string pf;
  std::string pf_key;
};

struct ShareRet {
  int32_t platform = ePlatform_None;
  int32_t flag = eFlag_Unset;
  std::string desc;
  std::string extInfo;
};

struct WakeupRet {
  int32_t flag = 0;
  int32_t platform = ePlatform_None;
  std::string media_tag_name;
  std::string open_id;
  std::string desc;
  std::string lang;
  std::string country;
  std::string messageExt;
  std::vector<KVPair> extInfo;
};

struct PersonInfo {
  std::string nickName;
  std::string openId;
  std::string gender;
  std::string pictureSmall;
  std::string pictureMiddle;
  std::string pictureLarge;
  std::string provice;
  std::string city;
  bool isFriend = true;
  int32_t distance = 0;
  std::string lang;
  std::string country;
  std::string gpsCity;
};

struct RelationRet {
  int32_t flag = eFlag_Unset;
  std::string desc;
  std::vector<PersonInfo> persons;
  std::string extInfo;
};

struct LocationRet {
  int32_t flag = eFlag_Unset;
  std::string desc;
  double longitude = 0;
  double latitude = 0;
};

struct PicInfo {
  int32_t screen_dir = 0;
  std::string pic_path;
  std::string hash_value;
};

// 2 selects both alerts and scrolling notices in a query.
enum eMSG_NOTICETYPE : int32_t {
  eMSG_NOTICETYPE_ALERT = 0,
  eMSG_NOTICETYPE_SCROLL = 1,
  eMSG_NOTICETYPE_ALL = 2,
};

struct NoticeInfo {
  std::string msg_id;
  std::string open_id;
  std::string msg_url;
  eMSG_NOTICETYPE msg_type = eMSG_NOTICETYPE_ALERT;
  std::string msg_scene;
  std::string start_time;
  std::string end_time;
  int32_t content_type = 0;
  std::string content_url;
  std::vector<PicInfo> picture;
  std::string msg_title;
  std::string msg_content;
};

// What the game implements; the SDK calls it on the main thread only.
class LQPlatformObserver {
 public:
  virtual void OnLoginNotify(LoginRet& ret) = 0;
  virtual void OnShareNotify(ShareRet& ret) = 0;
  virtual void OnWakeupNotify(WakeupRet& ret) = 0;
  virtual void OnRelationNotify(RelationRet& ret) = 0;
  virtual void OnLocationNotify(RelationRet& ret) = 0;
  virtual void OnGetLocationNotify(LocationRet& ret) = 0;
  virtual void OnFeedbackNotify(int flag, const std::string& desc) = 0;
  virtual std::string OnExtCrashMessageNotify() = 0;
  virtual ~LQPlatformObserver() = default;
};

// The first token of `type` in `ret`, or null.
inline const TokenRet* FindToken(const LoginRet& ret, int32_t type) {
  for (const TokenRet& t : ret.token) {
    if (t.type == type) return &t;
  }
  return nullptr;
}
