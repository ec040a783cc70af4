/*
 * Collects device, player and app values into JSON reports for the HTTP singleton, and reads and
 * prunes the stored notices. The notice report builds on DeviceFacts and adds the newest stored
 * update time, so the notice table feeds back into what is sent. Reading goes the other way: SQL
 * narrows the rows by player, type, app id and scene, the code then checks the running time, and
 * PushMessageDataModel turns the remaining rows into models or rejects them. The push reports use
 * numbered keys and are built separately.
 */
#include "sdk/game/push_helper.h"

#include <cstdio>

#include "platform/app_info.h"
#include "platform/defaults.h"
#include "platform/services.h"
#include "sdk/game/db_helper.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_img_manger.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/push/hv_push.h"

using Json = nlohmann::json;

// [SECTION] reports
// [SECTION] stored notices
// [SECTION] the server note

// [SECTION] reports

PushHelper* PushHelper::sharedInstance() {
  static PushHelper* instance = new PushHelper();
  return instance;
}

namespace {

std::string Resolution() {
  char text[64];
  const float scale = 1.0f;
  // "%0.f" prints no decimals, so a 1920 by 1080 screen gives "1920*1080".
  std::snprintf(text, sizeof text, "%0.f*%0.f", GetScreenWidth() * scale, GetScreenHeight() * scale);
  return text;
}

// The network description without its escapes; empty when there is none.
std::string Apn() { return LQCommonMethods::replacingCFURLPercentEscapes(LQCommonMethods::getAPN()).value_or(""); }

void SetIfNotEmpty(Json& dict, const char* key, const std::string& value) {
  // An empty value leaves the key out altogether, so code that reads a report back must allow for
  // a missing key.
  if (!value.empty()) dict[key] = value;
}

std::string OpenIdOf(const std::optional<std::string>& openId) { return openId.value_or(""); }

}  // namespace

Json PushHelper::DeviceFacts(const std::optional<std::string>& openId) {
  Json d = Json::object();
  SetIfNotEmpty(d, "appid", LQCommonMethods::getPushReqAppID(openId));
  SetIfNotEmpty(d, "openid", OpenIdOf(openId));
  SetIfNotEmpty(d, "matid", LQCommonMethods::stringWithUUID());
  d["os"] = 2;
  d["osVersion"] = GetMachineName();
  d["tradeMark"] = LQCommonMethods::getCurrentDeviceModel();
  d["screenDpi"] = 1.0f;
  d["resolution"] = Resolution();
  SetIfNotEmpty(d, "apn", Apn());
  return d;
}

void PushHelper::sendDeviceAndUserInfo(const std::optional<std::string>& openId) {
  // With the notice switch off nothing is gathered or sent, whoever calls.
  if (!LQCommonMethods::getNoticedFromInfo()) return;
  Json report = DeviceFacts(openId);
  report["noticeVersion"] = OpenApiCommon::kNoticeVersion;
  report["orvikVersion"] = OpenApiCommon::kSdkVersion;
  // DeviceFacts leaves "appid" out when it is empty, hence the default. The time is looked up
  // under the same app id that the report carries.
  const std::string appId = report.value("appid", "");
  report["lastTime"] = std::to_string(getLastUpdateTime(appId));
  report["screenDir"] = LQCommonMethods::getScreenDir();
  // The report is a local passed by address, so the pointer is good only until this method
  // returns.
  OpenApiHttp::sharedInstance()->sendDeviceInfoWithDict(&report);
}

void PushHelper::sendPushDeviceInfoWithopenId(const std::optional<std::string>& openId) {
  Json report = Json::object();
  std::string appId;
  // With an open id, the app id follows the platform of the stored login; without one it comes
  // from getPushReqAppID.
  if (!OpenIdOf(openId).empty()) {
    LoginRet ret;
    appId = OpenApiCommon::getAppIdByPlatform(LQPlatform::GetInstance()->LQGetLoginRecord(ret)).value_or("");
  } else {
    appId = LQCommonMethods::getPushReqAppID(openId);
  }
  // Keys 1, 2, 3, 8 and 10 are missing when their value is empty; the other keys are always set.
  SetIfNotEmpty(report, "1", appId);
  SetIfNotEmpty(report, "2", OpenIdOf(openId));
  SetIfNotEmpty(report, "3", LQCommonMethods::stringWithUUID());
  report["4"] = "i";
  // The system version and the model share key 5 ("version;model").
  report["5"] = GetMachineName() + ";" + LQCommonMethods::getCurrentDeviceModel();
  report["7"] = Resolution();
  SetIfNotEmpty(report, "8", Apn());
  report["9"] = OpenApiCommon::kSdkVersion;
  SetIfNotEmpty(report, "10", lb::Defaults::Standard().GetString("orvikDeviceToken").value_or(""));
  report["62"] = "20005";
  report["60"] = "1.0";
  OpenApiHttp::sharedInstance()->sendPushDeviceInfoWithDict(&report);
}

// Takes either the payload itself or launch options that wrap it.
// {"UIApplicationLaunchOptionsRemoteNotificationKey": {"custom": {"msgId": "7"}}} and plain
// {"custom": {"msgId": "7"}} both end up as "25": "7" in the report.
void PushHelper::handlePushWithMessage(const Json& message) {
  static const char* kName = "-[PushHelper handlePushWithMessage:]";
  // Comes before the checks, so local notifications are cleared even when the message has no
  // "custom" object and no report follows.
  HVPush::clearLocalNotifications();
  const Json* source = &message;
  if (message.is_object()) {
    auto launched = message.find("UIApplicationLaunchOptionsRemoteNotificationKey");
    if (launched != message.end() && launched->is_object()) source = &*launched;
  }
  // The null default makes a missing "custom" fail the is_object test, the same way out as for a
  // value of another type.
  const Json custom = DictionaryValue(*source, "custom", Json());
  if (!custom.is_object()) {
    OrvikLogf("%s*** custom == nil, return", kName);
    return;
  }
  Json report = Json::object();
  // A message without an id is still reported, just without key 25.
  if (custom.contains("msgId")) SetIfNotEmpty(report, "25", StringValue(custom, "msgId", "", 2));
  SetIfNotEmpty(report, "3", LQCommonMethods::stringWithUUID());
  report["62"] = "20009";
  SetIfNotEmpty(report, "10", lb::Defaults::Standard().GetString("orvikDeviceToken").value_or(""));
  report["4"] = "i";
  OrvikLogf("%s*** dictReport == %s", kName, DescribeKeysForLog(report).c_str());
  OpenApiHttp::sharedInstance()->reportReceivedMsg(&report);
}

void PushHelper::cleanBadgeNumber() {
  Json report = Json::object();
  report["62"] = "20010";
  // The app id is looked up for the fixed platform value 2, whatever the stored login says.
  SetIfNotEmpty(report, "1", OpenApiCommon::getAppIdByPlatform(2).value_or(""));
  SetIfNotEmpty(report, "3", LQCommonMethods::stringWithUUID());
  SetIfNotEmpty(report, "10", lb::Defaults::Standard().GetString("orvikDeviceToken").value_or(""));
  report["60"] = "1.0";
  OpenApiHttp::sharedInstance()->cleanAPNSBadgeNumber(&report);
}

// [SECTION] stored notices

int64_t PushHelper::getLastUpdateTime(const std::string& appId) {
  // The player comes from the stored login, not from the open id the caller reports for. With no
  // login the open id is empty, and the query matches rows stored under an empty one.
  LoginRet ret;
  const std::string openId =
      LQPlatform::GetInstance()->LQGetLoginRecord(ret) != ePlatform_None ? ret.open_id : std::string();
  // Both values come from outside (the server gave the open id): bound.
  Json rows = MessageDBHelper::shareInstance()->dbHelper->sqlQueryOperation(
      "SELECT * FROM MESSAGEINFO WHERE appid = ? AND (openId = ?) ORDER BY updateTime DESC", Json::array({appId, openId}));
  // The query sorts newest first, so the first row holds the largest time; no rows gives 0.
  return rows.empty() ? 0 : LongLongValue(rows[0], "updateTime", 0);
}

std::vector<PushMessageDataModel> PushHelper::getMSGDataModelArrayWithOpenId(const std::optional<std::string>& openId,
                                                                             int type,
                                                                             const std::optional<std::string>& scene) {
  OrvikLogf("%s*** openid == %s", "-[PushHelper getMSGDataModelArrayWithOpenId:andType:scene:]",
            OpenIdOf(openId).c_str());
  std::vector<PushMessageDataModel> models;
  // No scene selects nothing.
  if (!scene) return models;
  // Notices stored with an empty open id are returned along with the player's own.
  std::string sql = "SELECT * FROM MESSAGEINFO WHERE (openId = ? OR openId = ?) AND ";
  // The values must be appended in the order of the placeholders. For type 2 they are "", the open
  // id, 0, 1, the app id pattern and the scene, six for six question marks.
  Json args = Json::array({"", OpenIdOf(openId)});
  if (type == 2) {
    sql += "(noticeType = ? OR noticeType = ?)";
    args.push_back(0);
    args.push_back(1);
  } else {
    sql += "(noticeType = ?)";
    args.push_back(type);
  }
  // The stored app id need only contain the player's; its wildcards are
  // taken literally.
  std::string pattern = "%";
  for (char c : LQCommonMethods::getPushReqAppID(openId)) {
    // For the app id "a_b" the final pattern is "%a\_b%"; unescaped, the underscore would match
    // any character. An empty app id gives "%%", which matches any stored text.
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  sql += " AND appid LIKE ? ESCAPE '\\' AND scene = ? ORDER BY updateTime DESC";
  args.push_back(pattern + "%");
  args.push_back(*scene);
  const int64_t now = OpenApiCommon::Now();
  bool pictures = false;
  for (const Json& row : MessageDBHelper::shareInstance()->dbHelper->sqlQueryOperation(sql, args)) {
    // Both ends are exclusive: a notice from 100 to 200 is returned from 101 to 199. A missing end
    // time reads as 0 and drops the row.
    if (!(LongLongValue(row, "beginTime", 0) < now && now < LongLongValue(row, "endTime", 0))) continue;
    std::optional<PushMessageDataModel> m = PushMessageDataModel::parserDataFromJSON(row);
    // A web page notice without an address is dropped here, since the parser accepts it; an
    // unready picture notice already comes back as no model.
    if (!m || (m->contentType == 2 && m->contentUrl.empty())) continue;
    pictures = pictures || m->contentType == 1;
    models.push_back(std::move(*m));
  }
  if (pictures) OrvikImgManger::sharedImgManger()->reLoadFailedPic();
  return models;
}

void PushHelper::cleanExpiredMSGWithCurrentTime(int64_t now) {
  static const char* kName = "-[PushHelper cleanExpiredMSGWithCurrentTime:]";
  MessageDBHelper* table = MessageDBHelper::shareInstance();
  for (const Json& row : table->query(Json::object(), Json{{"by", "updateTime"}, {"type", "desc"}})) {
    // With now at 200, a notice that ended at 199 goes and one ending at 200 stays. A missing end
    // time reads as 0 and counts as expired.
    if (LongLongValue(row, "endTime", 0) >= now) continue;
    OrvikImgManger::sharedImgManger()->cleanPicInfo(row);
    const std::string id = StringValue(row, "messageId", "", 2);
    // A failed delete is only logged and the loop goes on; the row remains in the table, so a
    // later call tries it again.
    if (!table->deleteWith(Json{{"messageId", id}}))
      OrvikLogf("%s*** clean expired msgs failed and msgId = %s", kName, DescribeIdForLog(id).c_str());
  }
}

// [SECTION] the server note

void PushHelper::alertMessage() {
  static const char* kName = "-[PushHelper alertMessage]";
  std::optional<std::string> server = lb::AppInfo::String("ORVIK_URL");
  if (!server) OrvikLogf("%s*** 没有在info里面配置orvik Server URL，不能访问", kName);
  const std::string url = server.value_or("(null)");
  // The single space is what remains when neither note applies; it counts as one character and
  // stays below the limit of 4 at the end.
  std::string message = " ";
  if (!server || server->empty() || url.find("test") != std::string::npos || url.find("dev") != std::string::npos)
    message = "使用的ORVIK服务器地址为：\n" + url;
  // Added whatever the SDK server is, so a configured push address gets logged even next to a
  // production server.
  if (std::optional<std::string> push = lb::AppInfo::String("ORVIK_HVPUSH_URL"))
    message += "\n使用的推送测试服务器地址为:\n" + *push;
  // Counted in characters; a production build says nothing.
  size_t characters = 0;
  // Counts the bytes that do not continue a UTF-8 character (10xxxxxx): "服务" has 6 bytes but adds
  // 2.
  for (unsigned char c : message) characters += (c & 0xC0) != 0x80;
  if (characters >= 4) OrvikLogf("%s*** %s", kName, message.c_str());
}
