/*
 * Builds the query that asks the SDK server for advertisements and files the answer in the ad
 * tables. The request path gathers device facts, the ads already stored and a few fixed settings
 * into one JSON object and hands it to the HTTP layer. The answer path turns each entry into a
 * record that saves itself, then queues the advertisement job.
 */
#include "sdk/game/advertisement_helper.h"

#include <memory>

#include "platform/defaults.h"
#include "sdk/game/advertisement_store.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_jobs.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"

using Json = nlohmann::json;

AdvertisementHelper* AdvertisementHelper::sharedInstance() {
  static AdvertisementHelper* instance = new AdvertisementHelper();
  return instance;
}

void AdvertisementHelper::getAdvertiseData(const std::optional<std::string>& openId) {
  if (!LQCommonMethods::shouldUpdateAdOrNot()) return;
  Json query = PushHelper::DeviceFacts(openId);
  // The stored ads by id and time stamp, so the server sends what changed.
  Json stored = Json::array();
  // Reading the stored ads is more than a lookup: each row passes through getInfoByDict, which
  // registers the ad's picture with the picture manager again.
  for (const AdvertisementInfo& ad : AdvertisementDBHelper::getAllAdInfo())
    stored.push_back(Json{{"adid", ad.adID}, {"timestamp", ad.timestamp}});
  // With nothing stored the key is left out, so no empty list is sent.
  if (!stored.empty()) query["adInfoList"] = stored;
  query["adVersion"] = 1;
  query["rptType"] = 2;
  query["noticeVersion"] = 10;
  query["orvikVersion"] = OpenApiCommon::kSdkVersion;
  query["screenDir"] = LQCommonMethods::getScreenDir();
  const std::string token = lb::Defaults::Standard().GetString("orvikDeviceToken").value_or("");
  if (!token.empty()) query["iosDeviceToken"] = token;
  OrvikLogf("%s*** dict = %s", "-[AdvertisementHelper getAdvertiseData:]", DescribeKeysForLog(query).c_str());
  OpenApiHttp::sharedInstance()->queryAdvertiseData(&query);
}

void AdvertisementHelper::parserAdvertiseData(const Json& reply) {
  static const char* kName = "-[AdvertisementHelper parserAdvertiseData:]";
  if (reply.is_null()) {
    OrvikLogf("%s*** parserAdvertiseData == nil", kName);
    return;
  }
  // Both fields must agree. The fallbacks, an empty text and -1, are not success values.
  if (StringValue(reply, "msg", "", 2) == "success" && IntValue(reply, "ret", -1) == 0) {
    const Json ads = ArrayValue(reply, "adInfoList", Json::array());
    const Json positions = ArrayValue(reply, "adPosList", Json::array());
    size_t savedAds = 0, savedPositions = 0;
    // Ads go in before positions, because saving a position also writes relation rows whose
    // foreign keys name the ad table.
    for (const Json& ad : ads)
      if (ad.is_object()) savedAds += AdvertisementInfo::getInfoByDict(ad).saveToDB() ? 1 : 0;
    for (const Json& pos : positions)
      if (pos.is_object()) savedPositions += AdvertisementPosInfo::getInfoByDict(pos).saveToDB() ? 1 : 0;
    OrvikLogf("%s*** stored %zu of %zu advertisements and %zu of %zu positions", kName, savedAds, ads.size(),
              savedPositions, positions.size());
  }
  // Outside the success branch, so a refused answer queues the job as well.
  OrvikJobManger::sharedInstance()->addJob(std::make_shared<OrvikAdvertisementJob>());
}

void AdvertisementHelper::cleanAdData() { AdvertisementDBHelper::shareInstance()->cleanAdData(); }
