// A logged-in client of one local server process, driven from the test's
// own thread through the real connection manager: fill a request with Ask,
// wait for its answer with Answer.
#pragma once

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/message_dispatcher.h"
#include "net/message_manager.h"
#include "net/protocol/message_codec.h"
#include "support/local_server.h"

namespace nettest {

struct Targets : GamePlay::ConnectTargets {
  int gamePort = 0;
  bool GameTarget(int32_t, GamePlay::ConnectTarget& out) override {
    out.host = "127.0.0.1";
    out.port = gamePort;
    return true;
  }
  GamePlay::ConnectTarget NotifyTarget() override { return {}; }
};

struct Inbox : GamePlay::MsgHander {
  std::vector<std::shared_ptr<MessageRecord>> got;
  void HanderMessage(const MessageRecord* r) override { got.push_back(std::make_shared<MessageRecord>(*r)); }
};

// A logged-in client of one server process.
class RoadClient {
 public:
  explicit RoadClient(lbtest::LocalServerProcess& server, const char* openId = "ROADPLAYER") {
    targets_.gamePort = server.GamePort();
    mgr_.SetTargets(&targets_);
    mgr_.SetLostReporter([](bool) {});
    inbox_.m_msgIds = {102, 108, 110, 112, 119, 136, 138, 139, 144, 191, 215, 216, 300};
    GamePlay::MessageDispatcher::GetInstance()->RegisterHandler(&inbox_);
    login_.head.platform = 1;
    std::strncpy(login_.head.openId, openId, sizeof login_.head.openId - 1);
    proto::PrepareBody(login_, 101);
    Connect();
  }
  // A new line and a login on it, as the game's reconnect makes them.
  void Connect() {
    const size_t from = inbox_.got.size();
    mgr_.OpenConnectFerry(1);
    TickUntil([&] { return mgr_.m_bConnected.load(); });
    mgr_.SendMsg(login_);
    TickUntil([&] { return Find(102, from) && Find(139, from); });
  }
  // False once the server closed the line (ticking until it is seen).
  bool WaitLineClosed() {
    TickUntil([&] { return !mgr_.m_bConnected.load(); });
    return !mgr_.m_bConnected.load();
  }
  // The client's connection, for what a test sends through it as the
  // game's screens do.
  GamePlay::MessageManager& Manager() { return mgr_; }
  ~RoadClient() {
    GamePlay::MessageDispatcher::GetInstance()->UnregisterHandler(&inbox_);
    mgr_.CloseConnect(0);
  }
  template <class Body>
  Body& Ask(int32_t msgId, int32_t subId = 0) {
    request_ = MessageRecord{};
    request_.head = login_.head;
    return *static_cast<Body*>(proto::PrepareBody(request_, msgId, subId));
  }
  // The request being filled, for its head: a play's requests carry the
  // play's serial in word0.
  MessageRecord& Request() { return request_; }
  // Sends the request filled without waiting for anything.
  void Send() { mgr_.SendMsg(request_); }
  // Sends the request filled and waits for the answer of that key id.
  std::shared_ptr<MessageRecord> Answer(int32_t keyId) {
    const size_t before = inbox_.got.size();
    mgr_.SendMsg(request_);
    TickUntil([&] { return Find(keyId, before) != nullptr; });
    return Find(keyId, before);
  }
  // Waits for a message of that key id among those from index `from` on
  // (what came unasked after an answer).
  std::shared_ptr<MessageRecord> Await(int32_t keyId, size_t from) {
    TickUntil([&] { return Find(keyId, from) != nullptr; });
    return Find(keyId, from);
  }
  size_t ReceivedCount() const { return inbox_.got.size(); }
  std::shared_ptr<MessageRecord> At(size_t i) const { return inbox_.got[i]; }
  std::shared_ptr<MessageRecord> Find(int32_t keyId, size_t from = 0) const {
    for (size_t i = from; i < inbox_.got.size(); ++i)
      if (inbox_.got[i]->KeyId() == keyId) return inbox_.got[i];
    return nullptr;
  }

  // Runs the client (its line and its handlers) until `done`, or about a
  // second of ticks.
  template <class Done>
  void TickUntil(Done done) {
    GamePlay::MessageDispatcher* dispatcher = GamePlay::MessageDispatcher::GetInstance();
    for (int i = 0; i < 400 && !done(); ++i) {
      mgr_.Update(50);
      // Everything that came, as frames would take it over a few frames.
      for (size_t queued = dispatcher->QueueSize(); queued > 0 && !done(); --queued) dispatcher->DispatchOne();
      if (!done()) ::usleep(2000);
    }
  }

 private:
  Targets targets_;
  GamePlay::MessageManager mgr_;
  Inbox inbox_;
  MessageRecord login_;
  MessageRecord request_;
};

}  // namespace nettest
