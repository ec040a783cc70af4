// One short TCP exchange with the push server per operation. Registration
// sends one request; unregistration, tags and click reports first send a
// reconnect request and send their own message after its reply, whatever
// that reply's result. Each object keeps itself alive until its socket has
// disconnected; exactly one of its blocks is called, once, unless neither
// is set. A reply is gathered by its length field; 15 s without progress
// ends the exchange as a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/push/hv_store.h"

class HVWexObject;
namespace lb {
class Sock;
}

// What a connection needs of its copy.
struct HVPushRoute {
  const HVCopy* copy;
  HVConfigBase* config;
  HVStoreBase* store;
  HVSqliteBase* sqlite;
  // The push server as "host" or "host:port" (8080 when none is given);
  // empty when the copy has none yet.
  std::function<std::string()> server;
  // The second copy sends fewer register fields.
  bool fewerFields = false;

  static const HVPushRoute& First();
  static const HVPushRoute& Second();
};

// "HVPushServer" of the information file, "host:port".
std::string HVPushServerSetting();

class HVRuvoConnection : public std::enable_shared_from_this<HVRuvoConnection> {
 public:
  static constexpr int64_t kTimeoutMs = 15000;
  virtual ~HVRuvoConnection();

  std::function<void()> successCallback;
  std::function<void()> errorCallback;

  // False (logged "socket get error: <why>", the error block called) when
  // the attempt fails at once.
  bool connect();

 protected:
  explicit HVRuvoConnection(const HVPushRoute& route) : route_(route) {}
  void Send(const HVWexObject& message, uint8_t cmd, int tag);
  // The reply of the read tagged `tag`: its body, or nil for a failure code.
  virtual void OnReply(int tag, const std::optional<std::vector<uint8_t>>& body) = 0;
  void Finish(bool ok);
  std::string Prefix() const { return route_.copy->logPrefix; }

  const HVPushRoute& route_;

 private:
  void OnRead(const std::vector<uint8_t>& bytes);
  void OnDisconnected(const std::string& error);

  std::shared_ptr<lb::Sock> socket_;
  std::shared_ptr<HVRuvoConnection> self_;
  std::vector<uint8_t> gathered_;
  int readTag_ = 0;
  bool finished_ = false;
  bool failed_ = false;
};

class HVRuvoRegister : public HVRuvoConnection {
 public:
  static std::shared_ptr<HVRuvoRegister> Make(const HVPushRoute& route = HVPushRoute::First());
  std::optional<std::string> Account;
  void send(const std::string& token, uint32_t appId, const std::string& appkey,
            const std::optional<std::string>& account);

 private:
  using HVRuvoConnection::HVRuvoConnection;
  void OnReply(int tag, const std::optional<std::vector<uint8_t>>& body) override;
};

// The two-step exchanges: a reconnect request, then their own message.
class HVRuvoTwoStep : public HVRuvoConnection {
 protected:
  using HVRuvoConnection::HVRuvoConnection;
  void SendReconnect();
  virtual void sendSecond() = 0;
  void OnReply(int tag, const std::optional<std::vector<uint8_t>>& body) override;
  // The token the reconnect request carries; the second message uses the
  // same one even if a new token is stored in between.
  std::optional<std::string> token_;
};

class HVRuvoUnregister : public HVRuvoTwoStep {
 public:
  static std::shared_ptr<HVRuvoUnregister> Make(const HVPushRoute& route = HVPushRoute::First());
  // `token` is what the caller knew; the exchange uses the stored token.
  void send(const std::optional<std::string>& token);
  void sendSecond() override;

 private:
  using HVRuvoTwoStep::HVRuvoTwoStep;
};

class HVRuvoTokenTag : public HVRuvoTwoStep {
 public:
  static std::shared_ptr<HVRuvoTokenTag> Make(const HVPushRoute& route = HVPushRoute::First());
  std::string tag;
  uint8_t flag = 0;  // 1 set, 2 delete
  void send(const std::string& tag, uint8_t flag);
  void sendSecond() override;

 private:
  using HVRuvoTwoStep::HVRuvoTwoStep;
};

class HVRuvoPushClick : public HVRuvoTwoStep {
 public:
  static std::shared_ptr<HVRuvoPushClick> Make(const HVPushRoute& route = HVPushRoute::First());
  uint32_t bid = 0;
  uint32_t ts = 0;
  uint32_t type = 0;  // 1 opened, 2 received while active
  void send(uint32_t type);
  void sendSecond() override;

 private:
  using HVRuvoTwoStep::HVRuvoTwoStep;
};
