#include "sdk/game/advertisement_helper.h"

#include <memory>

#include "platform/defaults.h"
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
  // "adInfoList" names the stored advertisements; none are stored until the
  // advertisement store is built, so it is left out as for an empty store.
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
  if (StringValue(reply, "msg", "", 2) == "success" && IntValue(reply, "ret", -1) == 0) {
    const size_t ads = ArrayValue(reply, "adInfoList", Json::array()).size();
    const size_t positions = ArrayValue(reply, "adPosList", Json::array()).size();
    if (ads + positions > 0)
      OrvikLogf("%s*** %zu advertisements and %zu positions not stored: the advertisement store is not built", kName,
                ads, positions);
  }
  OrvikJobManger::sharedInstance()->addJob(std::make_shared<OrvikAdvertisementJob>());
}

void AdvertisementHelper::cleanAdData() {
  OrvikLogf("%s*** nothing to clean: the advertisement store is not built", "-[AdvertisementHelper cleanAdData]");
}
