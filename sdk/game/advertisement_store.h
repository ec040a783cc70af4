// The advertisements the SDK server sends and the screen positions where
// they show (1 the pause advertisement, 3 the web view's recommendation):
// three tables of the SDK database, the ad record and the position record.
// An ad's picture goes through the picture manager under "ad_" + its id,
// every time a record is made, also from a stored row.
//
// [SECTION] AdvertisementInfo
// [SECTION] AdvertisementPosInfo
// [SECTION] AdvertisementDBHelper
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/game/db_helper.h"

// [SECTION] AdvertisementInfo

struct AdvertisementInfo {
  std::string adID;
  std::optional<std::string> adJumpUrl;
  std::optional<std::string> adPicUrl;
  std::optional<std::string> adPicHashVal;
  double timestamp = 0;
  double beginTime = 0;
  double endTime = 0;

  // Reads an ad from a reply or a row and registers its picture.
  static AdvertisementInfo getInfoByDict(const nlohmann::json& dict);
  // Where the picture lives; none while it is not registered.
  std::optional<std::string> getPicLocalPath() const;
  // The ADVERTISMENTINFO row.
  nlohmann::json toDict() const;
  bool saveToDB() const;
};

// [SECTION] AdvertisementPosInfo

struct AdvertisementPosInfo {
  std::string posID;
  std::optional<std::string> adPosUrl;
  std::vector<std::string> adIds;
  double loopInternal = 0;  // seconds between the gallery's pictures

  // "adids" keeps its texts and numbers (as decimal text) and drops the rest.
  static AdvertisementPosInfo getInfoByDict(const nlohmann::json& dict);
  // The ADVERTISEMENTPOSINFO row.
  nlohmann::json toDict() const;
  // The position, then one relation per ad id in order.
  bool saveToDB() const;
};

// [SECTION] AdvertisementDBHelper

class AdvertisementDBHelper : public OrvikDBHelper {
 public:
  static constexpr const char* kPausePosition = "1";
  static constexpr const char* kWebRecommendPosition = "3";

  static AdvertisementDBHelper* shareInstance();
  AdvertisementDBHelper();

  // Ads of position 1 whose picture is registered (it may still be on its
  // way), in stored order.
  static std::vector<AdvertisementInfo> getPauseAdInfo();
  // Position 3 when it has a page.
  static std::vector<AdvertisementPosInfo> getWebRecommAdInfo();
  static std::vector<AdvertisementInfo> getAllAdInfo();
  static std::vector<AdvertisementPosInfo> getPauseAdPosInfo();

  bool saveAdInfo(const nlohmann::json& row);
  bool saveAdPos(const nlohmann::json& row);
  bool saveAdRelation(const nlohmann::json& row);
  // Before new data: every relation and position goes, and the ads dated
  // after now.
  void cleanAdData();

  nlohmann::json adInfoSchema;
  nlohmann::json adPosSchema;
  nlohmann::json adRelationSchema;
};
