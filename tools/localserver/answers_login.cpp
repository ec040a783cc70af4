// Login: the login answer with a fresh session key and its encrypt list.
#include <algorithm>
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

void AnswerLogin(Context& ctx, const MessageRecord& req) {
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
