// Players: the addresses of head pictures (140 -> 141). Every player asked
// for gets the one head picture served under http/head/, so the game's
// head road runs to the end: address, download, picture.
#include <cstdio>
#include <cstring>

#include "net/protocol/bodies_116_160.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr const char* kHeadPicture = "head/player_100x60.png";

void AnswerHeadUrls(Context& ctx, const MessageRecord& req) {
  const auto* asked = req.Body<FetchHeadUrlRequest>();
  if (asked == nullptr) return;
  MessageRecord a = AnswerTo(req, 141);
  FetchHeadUrlResponse& r = a.SetBody<FetchHeadUrlResponse>();
  r.value1 = 0;
  char url[sizeof(HeadUrlInfo::headUrl)];
  std::snprintf(url, sizeof url, "http://127.0.0.1:%d/%s", ServedHttpPort(), kHeadPicture);
  for (const OpenIdInfo& player : asked->players) {
    HeadUrlInfo info;
    std::memcpy(info.openId, player.openId, sizeof info.openId);
    info.openId[sizeof info.openId - 1] = '\0';
    std::memcpy(info.headUrl, url, sizeof info.headUrl);
    r.players.push_back(info);
  }
  r.playerCount = static_cast<uint8_t>(r.players.size());
  Reply(ctx, a);
}

}  // namespace

bool AddPlayerAnswers(AnswerTable& table, const std::string&) {
  table.Add(140, &AnswerHeadUrls);
  return true;
}

}  // namespace localserver
