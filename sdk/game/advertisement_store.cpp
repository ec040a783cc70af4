/*
 * Turns server replies and database rows into ad and position records, and writes those records
 * back as rows. Both sources go through the same getInfoByDict functions, so a row has to use the
 * key names of the reply. Positions and ads are linked by a separate relation table, which the
 * pause query reads to find its ads. Ads should be saved before the positions that list them,
 * since the relation rows refer to both.
 */
#include "sdk/game/advertisement_store.h"

#include <cstdio>

#include "sdk/game/kf_extension.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/orvik_img_manger.h"
#include "sdk/game/orvik_logger.h"

using Json = nlohmann::json;

namespace {

// Strict on purpose of type: a number or null under the key counts as no text, unlike Key below,
// which also accepts numbers.
std::optional<std::string> TextOrNone(const Json& dict, const char* key) {
  if (!dict.is_object()) return std::nullopt;
  auto it = dict.find(key);
  if (it == dict.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// "%@" of a value: a text as it is, a number as its decimal text.
std::optional<std::string> Formatted(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // A float without a fraction is written like an integer, so an id sent as 12.0 becomes "12"
    // and matches the same id sent as 12. A value such as 1.5 fails the comparison and takes the
    // %g form, "1.5".
    if (d == static_cast<double>(static_cast<int64_t>(d))) return std::to_string(static_cast<int64_t>(d));
    char text[64];
    std::snprintf(text, sizeof text, "%g", d);
    return std::string(text);
  }
  return std::nullopt;
}

// An id that is missing, or is neither text nor number, comes back as an empty string, so the
// caller gets no separate sign of failure.
std::string Key(const Json& dict, const char* key) {
  if (!dict.is_object() || !dict.contains(key)) return std::string();
  return Formatted(dict[key]).value_or("");
}

}  // namespace

// [SECTION] AdvertisementInfo

AdvertisementInfo AdvertisementInfo::getInfoByDict(const Json& dict) {
  AdvertisementInfo ad;
  ad.adID = Key(dict, "adid");
  ad.timestamp = DoubleValue(dict, "timestamp", 0);
  ad.beginTime = DoubleValue(dict, "beginTime", 0);
  ad.endTime = DoubleValue(dict, "endTime", 0);
  ad.adJumpUrl = TextOrNone(dict, "jumpUrl");
  ad.adPicHashVal = TextOrNone(dict, "hashValue");
  ad.adPicUrl = TextOrNone(dict, "picUrl");
  // The list name is built from adID, which therefore has to be read before this point. An ad
  // without a picture address registers nothing. The hash is passed along only when the source had
  // one.
  if (ad.adPicUrl && !ad.adPicUrl->empty()) {
    Json picture = {{"picUrl", *ad.adPicUrl}};
    if (ad.adPicHashVal) picture["hashValue"] = *ad.adPicHashVal;
    OrvikImgManger::sharedImgManger()->addList(Json::array({picture}), "ad_" + ad.adID);
  }
  return ad;
}

std::optional<std::string> AdvertisementInfo::getPicLocalPath() const {
  return OrvikImgManger::sharedImgManger()->getPathForUrl(adPicUrl);
}

// Absent texts are written as "". When the row is read back, the optional holds an empty string
// instead of no value, so readers of adJumpUrl, adPicUrl and adPicHashVal must test for both.
Json AdvertisementInfo::toDict() const {
  return Json{{"adid", adID},
              {"jumpUrl", adJumpUrl.value_or("")},
              {"hashValue", adPicHashVal.value_or("")},
              {"picUrl", adPicUrl.value_or("")},
              {"timestamp", timestamp},
              {"beginTime", beginTime},
              {"endTime", endTime}};
}

bool AdvertisementInfo::saveToDB() const { return AdvertisementDBHelper::shareInstance()->saveAdInfo(toDict()); }

// [SECTION] AdvertisementPosInfo

AdvertisementPosInfo AdvertisementPosInfo::getInfoByDict(const Json& dict) {
  AdvertisementPosInfo pos;
  pos.posID = Key(dict, "posid");
  pos.loopInternal = DoubleValue(dict, "pLooptime", 0);
  pos.adPosUrl = TextOrNone(dict, "adUrl");
  // A missing list leaves adIds empty. That is also the case for a record read from a stored row,
  // since the position table has no "adids" column: the links live in the relation table.
  const Json ids = ArrayValue(dict, "adids", Json());
  if (ids.is_array()) {
    for (const Json& id : ids) {
      if (!id.is_string() && !id.is_number()) continue;
      if (std::optional<std::string> text = Formatted(id)) pos.adIds.push_back(*text);
    }
  }
  return pos;
}

// The ad ids are not part of this row; saveToDB writes them one by one as relations.
Json AdvertisementPosInfo::toDict() const {
  return Json{{"posid", posID}, {"adUrl", adPosUrl.value_or("")}, {"pLooptime", loopInternal}};
}

bool AdvertisementPosInfo::saveToDB() const {
  AdvertisementDBHelper* helper = AdvertisementDBHelper::shareInstance();
  bool all = helper->saveAdPos(toDict());
  // The save stands to the left of && so that it runs even after an earlier failure. With the
  // order swapped, the first failed row would stop the remaining relations from being written.
  for (const std::string& id : adIds) all = helper->saveAdRelation(Json{{"adid", id}, {"posid", posID}}) && all;
  return all;
}

// [SECTION] AdvertisementDBHelper

namespace {

Json Schema(const char* table, const Json& structure, const std::vector<std::string>& key) {
  return Json{{"tableName", table}, {"structure", structure}, {"primaryKey", key}};
}

std::vector<AdvertisementInfo> Ads(const char* sql) {
  std::vector<AdvertisementInfo> ads;
  for (const Json& row : AdvertisementDBHelper::shareInstance()->dbHelper->query(sql))
    ads.push_back(AdvertisementInfo::getInfoByDict(row));
  return ads;
}

// The records made here have no adIds, because the rows come from the position table alone.
std::vector<AdvertisementPosInfo> Positions(const char* sql) {
  std::vector<AdvertisementPosInfo> positions;
  for (const Json& row : AdvertisementDBHelper::shareInstance()->dbHelper->query(sql))
    positions.push_back(AdvertisementPosInfo::getInfoByDict(row));
  return positions;
}

}  // namespace

AdvertisementDBHelper* AdvertisementDBHelper::shareInstance() { return TableHelperShared<AdvertisementDBHelper>(); }

AdvertisementDBHelper::AdvertisementDBHelper() {
  adInfoSchema = Schema("ADVERTISMENTINFO",
                        {{"adid", "text"}, {"timestamp", "integer"}, {"jumpUrl", "text"}, {"picUrl", "text"},
                         {"hashValue", "text"}, {"beginTime", "text"}, {"endTime", "text"}},
                        {"adid"});
  adPosSchema = Schema("ADVERTISEMENTPOSINFO", {{"posid", "text"}, {"pLooptime", "integer"}, {"adUrl", "text"}},
                       {"posid"});
  adRelationSchema = Schema("ADVERTISEMENTPOSRELAINFO", {{"posid", "text"}, {"adid", "text"}}, {"posid", "adid"});
  // The constraints name the ad and position tables, and the loop at the end of the constructor
  // creates those two before the relation table.
  adRelationSchema["addtion"] = {"CONSTRAINT adid FOREIGN KEY (adid) REFERENCES ADVERTISMENTINFO (adid)",
                                 "CONSTRAINT posid FOREIGN KEY (posid) REFERENCES ADVERTISEMENTPOSINFO (posid)"};
  dbHelper = DBHelper::shareInstance();
  // The inherited fields describe the ad table. The save functions below don't depend on them, as
  // each passes its own schema to insert.
  schema = adInfoSchema;
  tableName = "ADVERTISMENTINFO";
  structure = adInfoSchema["structure"];
  for (const Json* s : {&adInfoSchema, &adPosSchema, &adRelationSchema}) dbHelper->createTable(*s);
}

std::vector<AdvertisementInfo> AdvertisementDBHelper::getPauseAdInfo() {
  std::vector<AdvertisementInfo> shown;
  for (AdvertisementInfo& ad : Ads("select * from ADVERTISMENTINFO where adid in (select adid from "
                                   "ADVERTISEMENTPOSRELAINFO where posid='1')")) {
    // Asked only after Ads has built the record, because building it is what registers the
    // picture. Moving the ad out is fine here: the list being walked is a temporary.
    std::optional<std::string> path = ad.getPicLocalPath();
    if (path && !path->empty()) shown.push_back(std::move(ad));
  }
  return shown;
}

std::vector<AdvertisementPosInfo> AdvertisementDBHelper::getWebRecommAdInfo() {
  std::vector<AdvertisementPosInfo> shown;
  // Tests for empty as well as none, since a position saved without a page is stored with "" in
  // adUrl.
  for (AdvertisementPosInfo& pos : Positions("select * from ADVERTISEMENTPOSINFO where posid='3'"))
    if (pos.adPosUrl && !pos.adPosUrl->empty()) shown.push_back(std::move(pos));
  return shown;
}

std::vector<AdvertisementInfo> AdvertisementDBHelper::getAllAdInfo() { return Ads("select * from ADVERTISMENTINFO"); }

std::vector<AdvertisementPosInfo> AdvertisementDBHelper::getPauseAdPosInfo() {
  return Positions("select * from ADVERTISEMENTPOSINFO where posid='1'");
}

bool AdvertisementDBHelper::saveAdInfo(const Json& row) { return dbHelper->insert(adInfoSchema, row); }
bool AdvertisementDBHelper::saveAdPos(const Json& row) { return dbHelper->insert(adPosSchema, row); }
bool AdvertisementDBHelper::saveAdRelation(const Json& row) { return dbHelper->insert(adRelationSchema, row); }

void AdvertisementDBHelper::cleanAdData() {
  const double now = OpenApiCommon::NowWithFraction();
  // Relations go first because they refer to rows of the other two tables.
  dbHelper->sqlUpdateOperation("delete from ADVERTISEMENTPOSRELAINFO", Json::array());
  // Ads dated up to now stay, so the next request lists them.
  dbHelper->sqlUpdateOperation("delete from ADVERTISMENTINFO where timestamp > ?", Json::array({now}));
  dbHelper->sqlUpdateOperation("delete from ADVERTISEMENTPOSINFO", Json::array());
}
