/*
 * Converts a notice row into a model and a model into the NoticeInfo the game receives. For
 * content type 1 the parser also queries the picture table by message id, and screenCompare
 * decides over the whole set of rows whether the pictures may be used. A rejected set leaves the
 * model without pictures and the parser returns nothing, which PushHelper's reader takes as "skip
 * this notice".
 */
#include "sdk/game/push_message_data_model.h"

#include "sdk/game/db_helper.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_common_methods.h"
#include "sdk/game/orvik_logger.h"

using Json = nlohmann::json;

std::optional<PushMessageDataModel> PushMessageDataModel::parserDataFromJSON(const Json& row) {
  static const char* kName = "+[PushMessageDataModel parserDataFromJSON:]";
  if (!row.is_object()) {
    OrvikLogf("%s*** PushMessageDataModel json error!!!", kName);
    return std::nullopt;
  }
  PushMessageDataModel m;
  m.msgID = StringValue(row, "messageId", "", 2);
  m.openID = StringValue(row, "openId", "", 2);
  m.msgContent = StringValue(row, "messageContent", "", 2);
  m.msgUrl = StringValue(row, "messageUrl", "", 2);
  m.msgTitle = StringValue(row, "messageTitle", "", 2);
  m.showTime = IntValue(row, "showTime", 0);
  m.showStyle = IntValue(row, "showStyle", 0);
  // Goes through the setter, which folds any value but 0 into 1: a stored 2 becomes 1.
  m.setNoticeType(IntValue(row, "noticeType", 0));
  m.messageScene = StringValue(row, "scene", "", 2);
  m.startTime = StringValue(row, "beginTime", "", 2);
  m.endTime = StringValue(row, "endTime", "", 2);
  m.contentType = IntValue(row, "contentType", 0);
  m.contentUrl = StringValue(row, "contentUrl", "", 2);
  if (m.contentType == 1) {
    // Needs msgID, so the id has to be read from the row before this query.
    const Json pictures = PicDBHelper::shareInstance()->query(Json{{"messageId", m.msgID}}, Json::object());
    if (screenCompare(pictures)) {
      for (const Json& picture : pictures)
        if (std::optional<PicDataModel> p = PicDataModel::parserDataFromJSON(picture)) m.picArray.push_back(*p);
    }
    // A picture notice whose pictures are not ready is not shown.
    if (m.picArray.empty()) return std::nullopt;
  }
  return m;
}

bool PushMessageDataModel::screenCompare(const Json& rows) {
  static const char* kName = "+[PushMessageDataModel screenCompare:]";
  if (!rows.is_array()) return false;
  bool portrait = false, landscape = false, mismatch = false;
  for (const Json& row : rows) {
    // One picture that is not downloaded rejects the whole set at once, so a notice never appears
    // with part of its pictures.
    if (StringValue(row, "picStatus", "", 2) != "success") return false;
    const int dir = IntValue(row, "screenDir", 0);
    portrait = portrait || dir == 1;
    landscape = landscape || dir == 2;
    if (StringValue(row, "hashValue", "", 2) != StringValue(row, "localHashValue", "", 2)) {
      OrvikLogf("%s*** different hashValue", kName);
      // Sets a flag instead of returning, so further mismatches are logged too; the check after
      // the loop then rejects the set.
      mismatch = true;
    }
  }
  // An empty array ends here, having set neither direction, as do rows whose screenDir is neither
  // 1 nor 2.
  if ((!portrait && !landscape) || mismatch) return false;
  // Direction 0 needs pictures for both orientations. Rows with screenDir 1 alone pass for a game
  // set to 1 but fail for 0 and 2.
  switch (LQCommonMethods::getScreenDir()) {
    case 0: return portrait && landscape;
    case 1: return portrait;
    case 2: return landscape;
    default: return false;
  }
}

NoticeInfo PushMessageDataModel::toNoticeInfo() const {
  NoticeInfo info;
  info.msg_id = getCString(msgID);
  info.open_id = getCString(openID);
  info.msg_url = getCString(msgUrl);
  // The cast relies on setNoticeType having kept the value to 0 or 1.
  info.msg_type = static_cast<eMSG_NOTICETYPE>(noticeType_);
  info.msg_scene = getCString(messageScene);
  info.start_time = getCString(startTime);
  info.end_time = getCString(endTime);
  info.content_type = contentType;
  info.content_url = getCString(contentUrl);
  info.msg_title = getCString(msgTitle);
  info.msg_content = getCString(msgContent);
  for (const PicDataModel& p : picArray) info.picture.push_back(PicInfo{p.screenDir, getCString(p.picPath), getCString(p.hashValue)});
  return info;
}

std::string PushMessageDataModel::getCString(const std::optional<std::string>& text) {
  return text && !text->empty() ? *text : std::string();
}

std::string PushMessageDataModel::getHashValue(const std::optional<std::string>& picPath) {
  static const char* kName = "+[PushMessageDataModel getHashValue:]";
  if (!picPath || picPath->empty()) {
    OrvikLogf("%s*** picPath is null", kName);
    return std::string();
  }
  const size_t slash = picPath->rfind('/');
  const std::string last = slash == std::string::npos ? *picPath : picPath->substr(slash + 1);
  // A path that ends in a slash, such as "a/b/", has no file name and gives an empty result.
  if (last.empty()) {
    OrvikLogf("%s*** picName is null", kName);
    return std::string();
  }
  // Without a dot, find returns npos and the whole name is kept. "abc.tar.png" gives "abc", and
  // ".png" gives an empty text.
  return last.substr(0, last.find('.'));
}
