// The connection to the game or notify server and its pumps: one connection
// at a time, opened directly or through a list of gateways (first socket to
// connect wins), ticked by the network thread, with the send queue, the
// framing and the session key. Received messages are unpacked once, here,
// and queued whole for the main thread's dispatcher.
//
// Threads and locks: the network thread runs Update under the connection
// mutex; the main thread opens, closes and queues. Lock order: connection
// mutex, then send mutex; connection mutex, then the dispatcher's mutex.
// The dispatcher runs message handlers without its mutex, so a handler may
// open or close the connection. Open operations build their sockets first
// and swap them in under the connection mutex.
//
// [SECTION] connection targets
// [SECTION] the connection
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "net/answer_ledger.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/socket.h"

namespace GamePlay {

// ---------------------------------------------------------------------------
// [SECTION] connection targets

struct ConnectTarget {
  bool useGateways = false;
  std::string host;  // direct connection
  int32_t port = 0;
  std::vector<std::string> gateways;
  int32_t gatewayPort = 0;
};

// Where the connections go. The game reads GameConfig; tests inject
// loopback addresses.
class ConnectTargets {
 public:
  virtual ~ConnectTargets() = default;
  // False for a platform that has no server (not 1, 2 or 5).
  virtual bool GameTarget(int32_t platform, ConnectTarget& out) = 0;
  virtual ConnectTarget NotifyTarget() = 0;
};

// The configuration's endpoints (GameConfig).
ConnectTargets* GameConfigTargets();

// How long (real time, in microseconds) the game has been waiting on the
// game server: since the latest request whose answer has not come was
// queued; 0 when no request waits. A stepped clock paces itself
// by it, so the game's own waits never run out before a busy server could
// answer.
int64_t MicrosAwaitingGameServer();

// A screen that waits for a notice the server sends on its own time (a
// versus opponent found) says so every frame; false ends the wait. A stepped
// clock paces itself by it as by an answer, so the screen's own wait does not
// run out before the server's notice could come.
void AwaitServerNotice(bool waiting);
// Real microseconds since that wait began; 0 when no screen waits.
int64_t MicrosAwaitingServerNotice();

// ---------------------------------------------------------------------------
// [SECTION] the connection

class GameConnection {
 public:
  static constexpr size_t kSendBufferSize = 20480;
  static constexpr size_t kRecvBufferSize = 81920;
  static constexpr int kConnectLimitMs = 5000;
  static constexpr int kMaxEncryptIds = static_cast<int>(std::extent_v<decltype(SessionKeyInfo::encryptIds)>);

  GameConnection();
  ~GameConnection();
  GameConnection(const GameConnection&) = delete;
  GameConnection& operator=(const GameConnection&) = delete;

  // Wiring. Null targets restore the configuration's; the lost reporter
  // defaults to the game object's relogin-pending flag.
  void SetTargets(ConnectTargets* targets);
  void SetLostReporter(std::function<void(bool lost)> reporter);
  // What a gateway open for a platform without a server does instead of
  // connecting; the default hides the loading indicator and logs the
  // player out to the login stage.
  void SetUnknownPlatformHandler(std::function<void()> handler);
  // Waits inside a tick: a pending socket's connect check (1 s) and the
  // gateway select (5 s).
  void SetWaitsForTesting(long connectCheckUs, long gatewaySelectUs);

  void OpenConnectFerry(int platform);
  void OpenConnect(int platform);
  void OpenNotifyConnectFerry();
  void OpenNotifyConnect();
  // The network-thread tick, `elapsedMs` being its step (50).
  void Update(int elapsedMs);
  // With reportLost 1 the loss is reported (unless a logout was sent).
  void CloseConnect(int reportLost);
  // Before the process ends: sends what is still queued over a standing
  // connection for at most `limitMs` (real time), then closes it without
  // reporting a loss. Answers how many requests were left unsent.
  size_t FlushAndClose(int limitMs);
  // The receive step on bytes handed in rather than read from the socket:
  // as many as the buffer takes are cut into frames, decrypted and queued
  // as the network thread would. Answers the count taken. For fuzzing.
  size_t ReceiveForTesting(const uint8_t* data, size_t size);

  // Queues a copy of a filled request (any thread).
  void SendMsg(const MessageRecord& record);
  size_t SendQueueSize();
  // Copies of the queued requests, oldest first.
  std::vector<MessageRecord> QueuedRequests();
  // Sees every request as it is queued (tests capture what a screen asks);
  // it runs under the send lock and must not queue.
  void SetSendObserver(std::function<void(const MessageRecord&)> observer);
  // While set, every queued request carries the serial it answers in its
  // head's word0 (a request the server must answer once: a resend carries
  // its first serial). Set and cleared on the main thread around a send.
  void SetSerialChooser(std::function<uint32_t(const MessageRecord&)> chooser);
  // The requests waiting for this counted answer timed out (AnswerLedger).
  void WriteOffAnswers(int32_t answerId) { answers_.WriteOff(answerId); }
  bool IsEncryptedMsg(const MessageRecord& record) const;
  // From a login answer: the key (its four 4-byte groups reversed) and the
  // encrypt list.
  void SetSessionKey(const MessageRecord& record);
  const uint8_t* SessionKey() const { return sessionKey_; }
  // Address of the connection that stands (the gateway that won, or the
  // direct one).
  const std::string& ServerHost() const { return serverHost_; }
  // An open operation's sockets are trying to connect.
  bool IsConnecting() const { return attemptRunning_ && !m_bConnected; }
  int32_t ServerPort() const { return serverPort_; }

  // Read across threads.
  std::atomic<bool> m_bConnected{false};
  std::atomic<bool> m_bCloseConnect{false};
  std::atomic<bool> m_bConnectFail{false};
  std::atomic<bool> m_bClosing{false};
  std::atomic<bool> m_bLogoutSent{false};
  std::atomic<bool> m_bLoggedIn{false};
  std::atomic<bool> m_bFirstLogin{true};
  std::atomic<bool> m_bUseFerry{false};
  std::atomic<bool> m_bPlainFraming{false};
  int32_t m_connectTime = 0;

 private:
  std::atomic<bool> attemptRunning_{false};
  struct Opening {
    std::unique_ptr<Socket> direct;
    std::vector<std::unique_ptr<Socket>> gateways;
    bool useFerry = false;
    bool plain = false;
    bool failNow = false;
  };
  void BeginOpen(const char* logLine);
  void Install(Opening&& o);
  std::unique_ptr<Socket> MakeSocket(const std::string& host, int port);
  void FailAttempt();
  void UpdateConnect(int elapsedMs);
  void UpdateConnectFerry(int elapsedMs);
  void CountConnectTime(int elapsedMs);
  void Pump(int elapsedMs);
  bool SendPending();
  // Reads what the socket has and cuts whole frames; answers the bytes read.
  size_t Receive();
  void CutFrames();
  void ReportConnected();

  ConnectTargets* targets_ = nullptr;
  std::function<void(bool)> reportLost_;
  std::function<void(const MessageRecord&)> sendObserver_;
  std::function<uint32_t(const MessageRecord&)> serialChooser_;
  std::function<void()> unknownPlatform_;
  long connectCheckUs_ = 1000000;
  long gatewaySelectUs_ = 5000000;

  std::mutex connMutex_;
  std::mutex sendMutex_;
  std::deque<MessageRecord> sendQueue_;
  AnswerLedger answers_;  // one answer per purchase-like request

  std::unique_ptr<Socket> m_pSocket;
  std::vector<std::unique_ptr<Socket>> m_pFerrySocket;
  bool failAtOnce_ = false;  // an attempt that cannot start (no gateways)
  std::string serverHost_;
  int32_t serverPort_ = 0;

  // One outgoing frame; what a short send left is sent first next tick.
  uint8_t sendBuf_[kSendBufferSize];
  uint8_t packBuf_[kSendBufferSize];
  size_t pendingLength_ = 0;
  size_t pendingSent_ = 0;

  uint8_t recvBuf_[kRecvBufferSize];
  size_t recvCount_ = 0;
  int stalledMs_ = 0;  // ticks' time with an unfinished frame and no new byte
  uint8_t msgBuf_[kRecvBufferSize];

  // Written and read by the network thread only.
  uint8_t sessionKey_[16] = {};
  uint8_t encryptCount_ = 0;
  int16_t encryptIds_[kMaxEncryptIds] = {};
};

}  // namespace GamePlay
