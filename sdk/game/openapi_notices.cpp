// The notice answer of the device-information report (tag 6004): the
// notices are stored per account, the withdrawn ones and those that ended
// before the server's time go, and picture notices hand their pictures to
// the picture manager. The answer comes from outside: it is checked whole
// before anything is stored, and only counts and ids are logged.
#include <cmath>
#include <memory>
#include <vector>

#include "sdk/game/db_helper.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_img_manger.h"
#include "sdk/game/orvik_jobs.h"
#include "sdk/game/orvik_logger.h"
#include "sdk/game/push_helper.h"

using Json = nlohmann::json;

namespace {

// Why the answer cannot be used, or empty: every list and text in it is
// within its bound (walked without recursion, whatever the nesting).
std::string Refusal(const Json& answer) {
  // Text that is no valid JSON ends here too: the caller parses without exceptions, and the
  // discarded value that yields is not an object.
  if (!answer.is_object()) return "the answer is not an object";
  // The stack holds pointers into `answer`, which stays unchanged during the walk, so they remain
  // valid. Deep nesting costs heap memory here instead of call stack.
  std::vector<const Json*> pending = {&answer};
  while (!pending.empty()) {
    const Json* v = pending.back();
    pending.pop_back();
    if (v->is_string() && v->get_ref<const std::string&>().size() > OpenApiHttp::kMaxNoticeText)
      return "a text is over " + std::to_string(OpenApiHttp::kMaxNoticeText) + " bytes";
    // The bound is inclusive: 200 entries pass and 201 refuse the answer. The test comes before
    // the elements are pushed, so an oversized list never swells the stack.
    if (v->is_array() && v->size() > OpenApiHttp::kMaxNoticeEntries)
      return "a list holds " + std::to_string(v->size()) + " entries";
    if (v->is_object()) {
      for (auto it = v->begin(); it != v->end(); ++it) {
        // Keys are not values and never reach the stack, so their length has to be tested here.
        if (it.key().size() > OpenApiHttp::kMaxNoticeText) return "a key is over the text bound";
        pending.push_back(&it.value());
      }
    } else if (v->is_array()) {
      for (const Json& e : *v) pending.push_back(&e);
    }
  }
  return std::string();
}

// "sendTime" as whole seconds: a number, or a text of decimal digits.
std::optional<int64_t> SendTime(const Json& answer) {
  auto it = answer.find("sendTime");
  if (it == answer.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number_unsigned()) {
    const uint64_t v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(v);
  }
  if (it->is_number_float()) {
    const double v = it->get<double>();
    // The limit lies below the int64_t maximum of about 9.22e18, which keeps the cast below
    // defined. The cast drops the fraction: 1700000000.9 becomes 1700000000.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18) return std::nullopt;
    return static_cast<int64_t>(v);
  }
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    // Eighteen digits give at most 999999999999999999, which fits int64_t, so std::stoll cannot
    // throw. A sign, a space or a decimal point fails the digit test: "-5" is refused, while "007"
    // reads as 7.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    return std::stoll(text);
  }
  return std::nullopt;
}

}  // namespace

// [SECTION] the notice answer

void OpenApiHttp::parserMSGDataWithData(const std::string& data) {
  static const char* kName = "-[OpenApiHttp parserMSGDataWithData:]";
  const Json answer = Json::parse(data, nullptr, false);
  if (std::string why = Refusal(answer); !why.empty()) {
    OrvikLogf("%s*** the notice answer (%zu bytes) is refused: %s; nothing stored", kName, data.size(), why.c_str());
    return;
  }
  const Json list = ArrayValue(answer, "list", Json::array());
  const Json invalid = ArrayValue(answer, "invalidMsgid", Json::array());
  OrvikLogf("%s*** 从服务器收到的公告消息内容 ret %d, %zu notices, %zu withdrawn", kName, IntValue(answer, "ret", -1),
            list.size(), invalid.size());
  // The presence test must come first, because operator[] on a const object needs an existing key.
  // A null "sendTime" counts as absent and ends the call quietly, unlike one of the wrong kind,
  // which is logged as a refusal.
  const bool hasSendTime = answer.contains("sendTime") && !answer["sendTime"].is_null();
  if (IntValue(answer, "ret", -1) != 0 || !hasSendTime) return;
  const std::optional<int64_t> sendTime = SendTime(answer);
  if (!sendTime) {
    OrvikLogf("%s*** the notice answer is refused: \"sendTime\" is not a number; nothing stored", kName);
    return;
  }
  OrvikJobManger::sharedInstance()->addJob(std::make_shared<OrvikAnnouncementJob>());
  // The order matters: rows go in first, then withdrawals are applied, so a notice both listed and
  // withdrawn in one answer does not stay. Expiry comes last and is given the server's time, not
  // the device's clock, so it also covers rows just inserted.
  setMsgDataWithArray(list, *sendTime, StringValue(answer, "appid", "", 2));
  setInvalidMsgDataWithArray(invalid);
  PushHelper::sharedInstance()->cleanExpiredMSGWithCurrentTime(*sendTime);
}

// Turns each notice into a table row. `updateTime` is the answer's send time, the same for all its
// rows, and `appId` stands in for notices that carry no "appid" of their own. One bad entry or
// failed insert does not stop the rest.
void OpenApiHttp::setMsgDataWithArray(const Json& list, int64_t updateTime, const std::string& appId) {
  static const char* kName = "-[OpenApiHttp setMsgDataWithArray:andUpdataTime:andAppid:]";
  if (!list.is_array() || list.empty()) return;
  MessageDBHelper* table = MessageDBHelper::shareInstance();
  for (const Json& notice : list) {
    if (!notice.is_object() || notice.empty()) continue;
    std::string appid = StringValue(notice, "appid", "", 2);
    if (appid.empty()) appid = appId;
    const std::string msgId = StringValue(notice, "msgid", "", 2);
    // The server's names are mapped to the table's here. "messageId" must keep matching the key
    // that setInvalidMsgDataWithArray deletes by, or withdrawn notices would stay stored.
    const Json row = {{"appid", appid},
                      {"messageId", msgId},
                      {"messageContent", StringValue(notice, "msgContent", "", 2)},
                      {"messageUrl", StringValue(notice, "msgUrl", "", 2)},
                      {"messageTitle", StringValue(notice, "title", "", 2)},
                      {"noticeType", IntValue(notice, "noticeType", -1)},
                      {"beginTime", LongLongValue(notice, "beginTime", 0)},
                      {"endTime", LongLongValue(notice, "endTime", 0)},
                      {"updateTime", updateTime},
                      {"openId", StringValue(notice, "openid", "", 2)},
                      {"scene", StringValue(notice, "scene", "", 2)},
                      {"contentType", IntValue(notice, "contentType", 0)},
                      {"contentUrl", StringValue(notice, "contentUrl", "", 2)}};
    OrvikLogf("%s*** msg insert dictData msgid %s scene %s type %d content %d", kName,
              DescribeIdForLog(msgId).c_str(), DescribeIdForLog(row["scene"].get<std::string>()).c_str(),
              row["noticeType"].get<int>(), row["contentType"].get<int>());
    const Json pictures = ArrayValue(notice, "picUrlList", Json());
    // Only content type 1 hands over pictures, filed under the notice's id. This happens before
    // the insert and does not depend on its result.
    if (row["contentType"] == 1 && pictures.is_array() && !pictures.empty())
      OrvikImgManger::sharedImgManger()->addList(pictures, msgId);
    if (!table->insert(row)) OrvikLogf("%s*** messagedbhelper insert dictdata failed", kName);
  }
}

void OpenApiHttp::setInvalidMsgDataWithArray(const Json& list) {
  static const char* kName = "-[OpenApiHttp setInvalidMsgDataWithArray:]";
  if (!list.is_array() || list.empty()) return;
  MessageDBHelper* table = MessageDBHelper::shareInstance();
  for (const Json& withdrawn : list) {
    // The entry is passed on as received, ahead of the shape check below, so cleanPicInfo can be
    // given something that is not an object.
    OrvikImgManger::sharedImgManger()->cleanPicInfo(withdrawn);
    // The tests run from outside in: the lookup by key is reached only once the entry is known to
    // be an object holding it. Without a text or number id there is nothing to delete by, and the
    // loop moves on.
    if (!withdrawn.is_object() || !withdrawn.contains("invalidMsgid") ||
        !(withdrawn["invalidMsgid"].is_string() || withdrawn["invalidMsgid"].is_number())) {
      OrvikLogf("%s*** an entry names no notice: skipped", kName);
      continue;
    }
    // Every account's copy goes.
    if (!table->deleteWith(Json{{"messageId", StringValue(withdrawn, "invalidMsgid", "", 2)}}))
      OrvikLogf("%s*** messagedbhelper delete msgid failed", kName);
  }
}
