// Login: the login answer with a fresh session key and its encrypt list. A
// guest's login (platform 5) is checked against the SDK server's guests and
// logged; it is answered the same either way, so a --dev-login identity
// still plays.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "net/framing.h"
#include "net/protocol/core_bodies.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// Requests the client must send encrypted once logged in.
const int16_t kEncryptIds[] = {167, 109};
static_assert(std::size(kEncryptIds) <= std::extent_v<decltype(SessionKeyInfo::encryptIds)>);

constexpr uint8_t kGuestPlatform = 5;

void AnswerLogin(Context& ctx, const MessageRecord& req) {
  if (req.head.platform == kGuestPlatform) {
    const std::string id(req.head.openId, strnlen(req.head.openId, sizeof req.head.openId));
    const std::string token(req.head.openKey, strnlen(req.head.openKey, sizeof req.head.openKey));
    std::printf("localserver: game login of guest %s: token %s by the SDK\n", id.c_str(),
                SdkIssuedGuestToken(id, token) ? "issued" : "not issued");
  }
  MessageRecord a = AnswerTo(req, 102);
  LoginResponse& r = a.SetBody<LoginResponse>();
  r.result = 0;
  r.serverVersion1 = 1;
  r.serverVersion2 = 1;
  for (uint8_t& b : r.sessionKey.key) b = static_cast<uint8_t>(ctx.rng());
  r.sessionKey.encryptCount = static_cast<uint8_t>(std::size(kEncryptIds));
  std::copy(std::begin(kEncryptIds), std::end(kEncryptIds), r.sessionKey.encryptIds);
  proto::StoreSessionKey(r.sessionKey.key, ctx.client.key);
  ctx.client.haveKey = true;
  Reply(ctx, a);
}

}  // namespace

bool AddLoginAnswers(AnswerTable& table, const std::string&) {
  table.Add(101, &AnswerLogin);
  return true;
}

}  // namespace localserver
