// A stored notice (a MESSAGEINFO row) as the notice readers see it, with
// the pictures of a picture notice, and its form for the game (NoticeInfo).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/game/lq_records.h"
#include "sdk/game/orvik_img_manger.h"

struct PushMessageDataModel {
  std::string msgID, openID, msgContent, msgUrl, msgTitle, messageScene, startTime, endTime, contentUrl;
  int showTime = 0;
  int showStyle = 0;
  int contentType = 0;  // 0 text, 1 pictures, 2 web page
  std::vector<PicDataModel> picArray;

  // 0 stays 0, every other value is 1.
  void setNoticeType(int type) { noticeType_ = type == 0 ? 0 : 1; }
  int noticeType() const { return noticeType_; }

  // A row → a model; none for a row that is not a dictionary, and for a
  // picture notice whose pictures are not ready.
  static std::optional<PushMessageDataModel> parserDataFromJSON(const nlohmann::json& row);
  // Whether a picture notice's PICINFO rows are all downloaded, verified
  // and fit the screen directions the game supports.
  static bool screenCompare(const nlohmann::json& rows);
  NoticeInfo toNoticeInfo() const;
  // Empty for none or an empty text, else the UTF-8 bytes as they are.
  static std::string getCString(const std::optional<std::string>& text);
  // The picture file's name before its first "." ("a/b/abc.png" → "abc").
  static std::string getHashValue(const std::optional<std::string>& picPath);

 private:
  int noticeType_ = 1;
};
