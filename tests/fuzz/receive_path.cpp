// Any bytes through the receive path as the network thread runs it: frame
// cutting, decryption under a session key, unpacking, the received queue,
// then delivery. The first byte picks the framing and how the bytes are
// split across reads, the next 16 are the session key.
#include <cstdint>
#include <cstring>

#include "core/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GamePlay::MessageManager* manager = [] {
    lb::SetLogMuted(true);
    return new GamePlay::MessageManager();
  }();
  if (size < 17) return 0;
  manager->m_bPlainFraming = (data[0] & 1) != 0;
  const size_t read = size_t{1} << (data[0] >> 4);  // 1 to 32768 bytes a read
  MessageRecord login;
  login.head.msgId = 102;
  std::memcpy(login.SetBody<LoginResponse>().sessionKey.key, data + 1, 16);
  manager->SetSessionKey(login);
  data += 17;
  size -= 17;
  while (size > 0) {
    const size_t taken = manager->ReceiveForTesting(data, size < read ? size : read);
    if (taken == 0) break;  // a full buffer: the connection would be failing now
    data += taken;
    size -= taken;
  }
  auto* dispatcher = GamePlay::MessageDispatcher::GetInstance();
  while (dispatcher->QueueSize() > 0) dispatcher->DispatchOne();
  manager->CloseConnect(0);
  return 0;
}
