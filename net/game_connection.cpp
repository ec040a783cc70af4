// The connection and its pumps (game_connection.h): opening directly or
// through gateways, the network thread's tick, closing, the send queue,
// the session key, and the receive path that decodes every message once.
//
// [SECTION] wiring
// [SECTION] opening
// [SECTION] the tick and the connect polls
// [SECTION] closing
// [SECTION] send queue, session key and the pumps
#include "net/game_connection.h"

#include <sys/select.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/game_services.h"
#include "core/message_dispatcher.h"
#include "core/session.h"
#include "net/connection_reports.h"
#include "net/framing.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/message_ids.h"
#include "platform/frame_driver.h"
#include "platform/log.h"

namespace GamePlay {

namespace {
constexpr int kPackVersion = 155;
}  // namespace

// [SECTION] wiring

GameConnection::GameConnection() {
  reportLost_ = [](bool lost) {
    if (gSession) gSession->SetReloginPending(lost);
  };
  unknownPlatform_ = [] { GetConnectionReports().PlatformUnknown(); };
}

GameConnection::~GameConnection() {
  std::lock_guard<std::mutex> lock(connMutex_);
  m_pSocket.reset();
  m_pFerrySocket.clear();
}

void GameConnection::SetTargets(ConnectTargets* targets) { targets_ = targets; }

void GameConnection::SetLostReporter(std::function<void(bool)> reporter) { reportLost_ = std::move(reporter); }

void GameConnection::SetUnknownPlatformHandler(std::function<void()> handler) { unknownPlatform_ = std::move(handler); }

void GameConnection::SetWaitsForTesting(long connectCheckUs, long gatewaySelectUs) {
  connectCheckUs_ = connectCheckUs;
  gatewaySelectUs_ = gatewaySelectUs;
}

// [SECTION] opening

std::unique_ptr<Socket> GameConnection::MakeSocket(const std::string& host, int port) {
  auto s = std::make_unique<Socket>(host, port);
  s->SetConnectWaitUs(connectCheckUs_);
  return s;
}

// Every open first closes what stands and forgets the received messages.
void GameConnection::BeginOpen(const char* logLine) {
  CloseConnect(0);
  if (logLine) LB_LOG("%s", logLine);
  MessageDispatcher::GetInstance()->ClearQueue();
  answers_.Clear();
}

// The new sockets replace the old under the connection mutex, so a tick
// never sees a half-built gateway list.
void GameConnection::Install(Opening&& o) {
  std::lock_guard<std::mutex> lock(connMutex_);
  m_pSocket = std::move(o.direct);
  m_pFerrySocket = std::move(o.gateways);
  m_bUseFerry = o.useFerry;
  m_bPlainFraming = o.plain;
  failAtOnce_ = o.failNow;
  attemptRunning_ = m_pSocket != nullptr || !m_pFerrySocket.empty() || failAtOnce_;
  m_bLoggedIn = false;
  recvCount_ = 0;
  stalledMs_ = 0;
  pendingLength_ = pendingSent_ = 0;
  m_connectTime = 0;
  m_bConnected = false;
  m_bCloseConnect = false;
  m_bConnectFail = false;
}

void GameConnection::OpenConnectFerry(int platform) {
  ConnectTargets* t = targets_ ? targets_ : GameConfigTargets();
  ConnectTarget target;
  bool known = t->GameTarget(platform, target);
  if (known && !target.useGateways) {
    OpenConnect(platform);
    return;
  }
  BeginOpen("GameConnection::OpenConnectFerry.clear!!!");
  if (!known) {
    LB_LOG("GameConnection::OpenConnectFerry no server for platform %d", platform);
    Install(Opening{});
    if (unknownPlatform_) unknownPlatform_();
    return;
  }
  Opening o;
  o.useFerry = true;
  o.failNow = target.gateways.empty();
  for (size_t i = 0; i < target.gateways.size(); ++i) {
    o.gateways.push_back(MakeSocket(target.gateways[i], target.gatewayPort));
    LB_LOG("ConnertGameFERRYServer  Socket create: index = %d  ip = %s  port = %d", static_cast<int>(i),
           target.gateways[i].c_str(), target.gatewayPort);
  }
  Install(std::move(o));
}

void GameConnection::OpenConnect(int platform) {
  ConnectTargets* t = targets_ ? targets_ : GameConfigTargets();
  ConnectTarget target;
  bool known = t->GameTarget(platform, target);
  BeginOpen("GameConnection::OpenConnect...Clear");
  LB_FAIL_IF(!known, , "GameConnection::OpenConnect no server for platform %d", platform);
  LB_LOG("IP: %s, PORT: %d", target.host.c_str(), target.port);
  Opening o;
  o.direct = MakeSocket(target.host, target.port);
  serverHost_ = target.host;
  serverPort_ = target.port;
  Install(std::move(o));
}

void GameConnection::OpenNotifyConnectFerry() {
  ConnectTarget target = (targets_ ? targets_ : GameConfigTargets())->NotifyTarget();
  if (!target.useGateways) {
    OpenNotifyConnect();
    return;
  }
  BeginOpen("GameConnection::OpenNotifyConnectFerry.clear!!!!");
  Opening o;
  o.useFerry = true;
  o.plain = true;
  o.failNow = target.gateways.empty();
  for (size_t i = 0; i < target.gateways.size(); ++i) {
    o.gateways.push_back(MakeSocket(target.gateways[i], target.gatewayPort));
    LB_LOG("ConnertNotifyFERRYServer  Socket create: index = %d  ip = %s  port = %d", static_cast<int>(i),
           target.gateways[i].c_str(), target.gatewayPort);
  }
  Install(std::move(o));
}

void GameConnection::OpenNotifyConnect() {
  ConnectTarget target = (targets_ ? targets_ : GameConfigTargets())->NotifyTarget();
  BeginOpen("GameConnection::OpenNotifyConnect");
  Opening o;
  o.direct = MakeSocket(target.host, target.port);
  o.plain = true;
  serverHost_ = target.host;
  serverPort_ = target.port;
  Install(std::move(o));
}

// [SECTION] the tick and the connect polls

void GameConnection::Update(int elapsedMs) {
  if (m_bClosing) return;
  {
    std::lock_guard<std::mutex> lock(connMutex_);
    if (m_bConnected) Pump(elapsedMs);
    else if (m_bUseFerry) UpdateConnectFerry(elapsedMs);
    else UpdateConnect(elapsedMs);
  }
  if (m_bCloseConnect) CloseConnect(1);
}

void GameConnection::FailAttempt() {
  m_bCloseConnect = true;
  m_bConnectFail = true;
}

// Steps of 100 ms or more (a held-up thread) do not count.
void GameConnection::CountConnectTime(int elapsedMs) {
  if (elapsedMs >= 0 && elapsedMs < 100) m_connectTime += elapsedMs;
  if (!m_bConnected && !m_bCloseConnect && m_connectTime > kConnectLimitMs) {
    m_connectTime = 0;
    FailAttempt();
  }
}

void GameConnection::ReportConnected() {
  m_connectTime = 0;
  if (reportLost_) reportLost_(false);
}

void GameConnection::UpdateConnect(int elapsedMs) {
  if (!m_pSocket) return;
  if (elapsedMs >= 0 && elapsedMs < 100) m_connectTime += elapsedMs;
  LB_LOG("m_connectTime delte time = %d\n", elapsedMs);
  Socket& s = *m_pSocket;
  LB_LOG("connection..%d\n", s.State());
  LB_LOG("MegUpdate 1");
  switch (s.State()) {
    case Socket::kConnected:
      m_bConnected = true;
      break;
    case Socket::kPending: {
      int rc = s.CheckConnect();
      if (rc == 1) m_bConnected = true;
      else if (rc < 0) FailAttempt();
      break;
    }
    default:
      // The socket retries its own host; a peer that turned it down ends
      // the attempt at once.
      LB_LOG("/n/nConnect ServerIp %s:%d", s.Host().c_str(), s.Port());
      if (s.Reconnect() == 0 && s.Refused()) FailAttempt();
      else if (s.State() == Socket::kConnected) m_bConnected = true;
      break;
  }
  if (m_bConnected) {
    ReportConnected();
  } else if (!m_bCloseConnect && m_connectTime > kConnectLimitMs) {
    m_connectTime = 0;
    FailAttempt();
  }
}

void GameConnection::UpdateConnectFerry(int elapsedMs) {
  if (failAtOnce_) {
    LB_LOG("Ferry list empty m_bCloseConnect");
    failAtOnce_ = false;
    FailAttempt();
    return;
  }
  enum Status { kWaiting, kFailed, kWon };
  std::vector<Status> status(m_pFerrySocket.size(), kFailed);
  fd_set r, w, e;
  FD_ZERO(&r);
  FD_ZERO(&w);
  FD_ZERO(&e);
  int maxFd = -1;
  bool any = false;
  for (size_t i = 0; i < m_pFerrySocket.size(); ++i) {
    Socket* s = m_pFerrySocket[i].get();
    if (!s) continue;
    any = true;
    if (s->State() == Socket::kIdle) {
      LB_LOG("\n Ferry Start Connect ip: %s port: %d \n", s->Host().c_str(), s->Port());
      if (s->Reconnect() == 0) {
        status[i] = s->Refused() ? kFailed : kWaiting;
        continue;
      }
    }
    if (s->State() == Socket::kConnected) {
      status[i] = kWon;
    } else if (s->Fd() >= 0 && s->Fd() < FD_SETSIZE) {
      FD_SET(s->Fd(), &r);
      FD_SET(s->Fd(), &w);
      FD_SET(s->Fd(), &e);
      maxFd = std::max(maxFd, s->Fd());
      status[i] = kWaiting;
    }
  }
  bool someoneWon = std::find(status.begin(), status.end(), kWon) != status.end();
  if (!someoneWon && maxFd >= 0) {
    timeval tv{gatewaySelectUs_ / 1000000, gatewaySelectUs_ % 1000000};
    int n = ::select(maxFd + 1, &r, &w, &e, &tv);
    if (n > 0) {
      for (size_t i = 0; i < m_pFerrySocket.size(); ++i) {
        Socket* s = m_pFerrySocket[i].get();
        if (!s || status[i] != kWaiting || s->State() != Socket::kPending) continue;
        int fd = s->Fd();
        if (FD_ISSET(fd, &e)) {
          status[i] = kFailed;
        } else if (FD_ISSET(fd, &w)) {
          int err = 0;
          socklen_t len = sizeof err;
          status[i] = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0 ? kWon : kFailed;
        }
      }
    }
  }
  size_t winner = m_pFerrySocket.size();
  for (size_t i = 0; i < status.size() && winner == status.size(); ++i)
    if (m_pFerrySocket[i] && status[i] == kWon) winner = i;

  if (winner < m_pFerrySocket.size()) {
    Socket* s = m_pFerrySocket[winner].get();
    LB_LOG("\n\n m_pFerrySocket[ %d ] connected ip: %s port: %d \n\n", static_cast<int>(winner), s->Host().c_str(),
           s->Port());
    if (s->State() != Socket::kConnected) s->CheckConnect();
    m_pSocket = std::move(m_pFerrySocket[winner]);
    for (auto& other : m_pFerrySocket) other.reset();
    m_bConnected = true;
    serverHost_ = m_pSocket->Host();
    serverPort_ = m_pSocket->Port();
    LB_LOG("\n\n ferry connected ip: %s port: %d \n\n", serverHost_.c_str(), serverPort_);
    ReportConnected();
    return;
  }
  if (any && std::find(status.begin(), status.end(), kWaiting) == status.end()) {
    LB_LOG("Ferry All Error m_bCloseConnect!!!!!!!!!!! ");
    FailAttempt();
    return;
  }
  if (any) CountConnectTime(elapsedMs);
}

// [SECTION] closing

void GameConnection::CloseConnect(int reportLost) {
  m_bClosing = true;
  {
    std::lock_guard<std::mutex> lock(connMutex_);
    {
      std::lock_guard<std::mutex> sendLock(sendMutex_);
      sendQueue_.clear();
    }
    pendingLength_ = pendingSent_ = 0;
    if (m_pSocket) m_pSocket->Close();
    m_pSocket.reset();
    for (auto& s : m_pFerrySocket) {
      if (s) s->Close();
      s.reset();
    }
    failAtOnce_ = false;
    attemptRunning_ = false;
    m_bConnected = false;
    m_bCloseConnect = false;
    m_bLoggedIn = false;
    m_connectTime = 0;
    recvCount_ = 0;
    stalledMs_ = 0;
    // What the closed connection delivered goes with it, now rather than at
    // the next open.
    MessageDispatcher::GetInstance()->ClearQueue();
    m_bClosing = false;
  }
  if (m_bLogoutSent.exchange(false)) return;
  if (reportLost == 1 && reportLost_) reportLost_(true);
}

// A play's last report and its result are queued in its last frames; a
// game that quits right then must not take them down with the line.
size_t GameConnection::FlushAndClose(int limitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(limitMs, 0));
  size_t left = 0;
  for (;;) {
    bool standing = false;
    {
      std::lock_guard<std::mutex> lock(connMutex_);
      standing = m_bConnected && !m_bCloseConnect && m_pSocket;
      if (standing) standing = SendPending() && !m_bCloseConnect;
      std::lock_guard<std::mutex> sendLock(sendMutex_);
      left = sendQueue_.size() + (pendingSent_ < pendingLength_ ? 1 : 0);
    }
    if (left == 0 || !standing || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (left > 0) LB_LOG("MessageManager::FlushAndClose %zu requests left unsent", left);
  CloseConnect(0);
  return left;
}

// [SECTION] send queue, session key and the pumps

namespace {
std::atomic<int64_t> gNoticeWaitSinceUs{0};

// Requests whose answers have not come, by the answer's id (a request's id
// plus one). An earlier request's answer arriving after a later request was
// sent must not end the later one's wait, so each answer ends only its own.
struct AwaitedAnswer {
  int32_t answerId;
  int64_t sentUs;
};
std::mutex gAwaitedMutex;
std::vector<AwaitedAnswer> gAwaited;
// An answer this late is not waited for any more; dropping it keeps the list
// short when a server leaves requests unanswered.
constexpr int64_t kAwaitForgottenUs = 10'000'000;

// Requests the protocol never answers.
bool IsAnswered(int32_t requestId) {
  switch (requestId) {
    case SubId::kActivityEventRequest:
    case SubId::kGamePauseRequest:
    case SubId::kGameResumeRequest:
    case SubId::kRankFlagRequest:
    case SubId::kOperationReportRequest:
    case SubId::kOpenVipRequest:
      return false;
    default:
      return true;
  }
}

// A message the game says moves the player to a stage (one the server
// sends unasked) carries the print of its bytes, by which the dispatcher
// drops a copy of it: a copy would enter the stage again and reset what it
// holds, or take the player back there after they left it. The answers
// that move the player come once per request through the answer ledger.
StageMove MoveOf(int32_t keyId, const uint8_t* bytes, size_t n) {
  const int stage = GetConnectionReports().StageMovedTo(keyId);
  if (stage < 0) return StageMove{};
  uint64_t print = 1469598103934665603ull;  // FNV-1a
  for (size_t i = 0; i < n; ++i) print = (print ^ bytes[i]) * 1099511628211ull;
  return StageMove{stage, keyId, print};
}

void ForgetStaleAnswers(int64_t now) {
  std::erase_if(gAwaited, [now](const AwaitedAnswer& a) { return now - a.sentUs > kAwaitForgottenUs; });
}

void AnswerAwaited(int32_t requestId) {
  if (!IsAnswered(requestId)) return;
  const int64_t now = lb::MonotonicMicros();
  std::lock_guard<std::mutex> lock(gAwaitedMutex);
  ForgetStaleAnswers(now);
  gAwaited.push_back({requestId + 1, now});
}

void AnswerCame(int32_t answerId) {
  std::lock_guard<std::mutex> lock(gAwaitedMutex);
  auto it = std::find_if(gAwaited.begin(), gAwaited.end(),
                         [answerId](const AwaitedAnswer& a) { return a.answerId == answerId; });
  if (it != gAwaited.end()) gAwaited.erase(it);
}
}  // namespace

void AwaitServerNotice(bool waiting) {
  if (!waiting) {
    gNoticeWaitSinceUs.store(0);
    return;
  }
  int64_t none = 0;
  gNoticeWaitSinceUs.compare_exchange_strong(none, lb::MonotonicMicros());
}

int64_t MicrosAwaitingServerNotice() {
  const int64_t since = gNoticeWaitSinceUs.load();
  return since == 0 ? 0 : std::max<int64_t>(1, lb::MonotonicMicros() - since);
}

int64_t MicrosAwaitingGameServer() {
  const int64_t now = lb::MonotonicMicros();
  std::lock_guard<std::mutex> lock(gAwaitedMutex);
  ForgetStaleAnswers(now);
  if (gAwaited.empty()) return 0;
  // The latest request sets the pace: its wait is the one still young.
  int64_t latest = 0;
  for (const AwaitedAnswer& a : gAwaited) latest = std::max(latest, a.sentUs);
  return std::max<int64_t>(1, now - latest);
}

void GameConnection::SendMsg(const MessageRecord& record) {
  AnswerAwaited(record.KeyId());
  std::lock_guard<std::mutex> lock(sendMutex_);
  LB_LOG("\nSend Msg to Queue: MsgID = %d\n", record.KeyId());
  sendQueue_.push_back(record);
  // A request that carries its own serial (a play's) keeps it.
  if (serialChooser_ && record.head.word0 == 0) sendQueue_.back().head.word0 = serialChooser_(record);
  answers_.RequestSent(record.KeyId());
  if (sendObserver_) sendObserver_(sendQueue_.back());
}

void GameConnection::SetSerialChooser(std::function<uint32_t(const MessageRecord&)> chooser) {
  std::lock_guard<std::mutex> lock(sendMutex_);
  serialChooser_ = std::move(chooser);
}

void GameConnection::SetSendObserver(std::function<void(const MessageRecord&)> observer) {
  std::lock_guard<std::mutex> lock(sendMutex_);
  sendObserver_ = std::move(observer);
}

size_t GameConnection::SendQueueSize() {
  std::lock_guard<std::mutex> lock(sendMutex_);
  return sendQueue_.size();
}

std::vector<MessageRecord> GameConnection::QueuedRequests() {
  std::lock_guard<std::mutex> lock(sendMutex_);
  return std::vector<MessageRecord>(sendQueue_.begin(), sendQueue_.end());
}

bool GameConnection::IsEncryptedMsg(const MessageRecord& record) const {
  if (encryptCount_ != 0 && encryptIds_[0] < 0) return true;
  int32_t key = record.KeyId();
  for (int i = 0; i < encryptCount_; ++i)
    if (encryptIds_[i] == key) return true;
  return false;
}

void GameConnection::SetSessionKey(const MessageRecord& record) {
  const LoginResponse* answer = record.Body<LoginResponse>();
  SessionKeyInfo info;
  if (answer) info = answer->sessionKey;
  proto::StoreSessionKey(info.key, sessionKey_);
  encryptCount_ = std::min<uint8_t>(info.encryptCount, kMaxEncryptIds);
  std::copy(info.encryptIds, info.encryptIds + encryptCount_, encryptIds_);
}

void GameConnection::Pump(int elapsedMs) {
  m_connectTime = 0;
  if (!SendPending()) return;
  const size_t got = Receive();
  // A frame that stops arriving half-way would hold the connection open
  // for good: with no new byte for the connect limit, it counts as lost.
  if (recvCount_ == 0 || got > 0) {
    stalledMs_ = 0;
  } else if (elapsedMs >= 0 && elapsedMs < 100 && (stalledMs_ += elapsedMs) > kConnectLimitMs && !m_bCloseConnect) {
    LB_LOG("GameConnection::Pump %zu bytes of an unfinished frame, nothing more for %d ms, closing", recvCount_,
           stalledMs_);
    stalledMs_ = 0;
    FailAttempt();
  }
}

// Sends the frame left over from the last tick, then every queued request.
// A socket that takes only part of a frame, or none of it, keeps the rest
// for the next tick. False when the connection failed.
bool GameConnection::SendPending() {
  const bool plain = m_bPlainFraming;
  for (;;) {
    if (pendingSent_ < pendingLength_) {
      int n = m_pSocket ? m_pSocket->SendEx(sendBuf_ + pendingSent_, pendingLength_ - pendingSent_) : -1;
      if (n < 0) {
        LB_LOG("\n\n m_pSocket->SendEx ret = %d \n\n", n);
        FailAttempt();
        return false;
      }
      pendingSent_ += static_cast<size_t>(n);
      if (pendingSent_ < pendingLength_) return true;  // the rest next tick
      pendingLength_ = pendingSent_ = 0;
    }
    MessageRecord request;
    {
      std::lock_guard<std::mutex> lock(sendMutex_);
      if (sendQueue_.empty()) return true;
      request = std::move(sendQueue_.front());
      sendQueue_.pop_front();
    }
    const bool encrypt = !plain && request.head.msgId != MsgId::kLoginRequest && IsEncryptedMsg(request);
    size_t frameLength = 0;
    int rc = proto::BuildFrame(request, kPackVersion, plain, encrypt ? sessionKey_ : nullptr, sendBuf_,
                               kSendBufferSize, packBuf_, &frameLength);
    if (rc != 0) {
      LB_LOG("GameConnection::SendPending pack error %d, %s dropped", rc,
             proto::MessageName(static_cast<int32_t>(request.head.msgId), request.subId).c_str());
      continue;
    }
    pendingLength_ = frameLength;
    pendingSent_ = 0;
  }
}

size_t GameConnection::Receive() {
  size_t got = 0;
  if (m_bConnected && m_pSocket && recvCount_ < kRecvBufferSize) {
    int n = m_pSocket->Recv(recvBuf_ + recvCount_, kRecvBufferSize - recvCount_);
    if (n == 0) {
      LB_LOG("m_bCloseConnect1");
      FailAttempt();
    } else if (n > 0) {
      got = static_cast<size_t>(n);
      recvCount_ += got;
    }
  }
  CutFrames();
  return got;
}

size_t GameConnection::ReceiveForTesting(const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> lock(connMutex_);
  const size_t taken = std::min(size, kRecvBufferSize - recvCount_);
  if (taken > 0) std::memcpy(recvBuf_ + recvCount_, data, taken);
  recvCount_ += taken;
  CutFrames();
  return taken;
}

void GameConnection::CutFrames() {
  const bool plain = m_bPlainFraming;
  while (recvCount_ > 7) {
    const proto::ReceivedFrame frame =
        proto::CutFrame(recvBuf_, recvCount_, plain, sessionKey_, msgBuf_, kRecvBufferSize);
    const size_t length = frame.length;
    if (frame.status == proto::ReceivedFrame::kBadLength) {
      LB_LOG("GameConnection::CutFrames bad frame length %zu, closing", length);
      recvCount_ = 0;
      FailAttempt();
      return;
    }
    if (frame.status == proto::ReceivedFrame::kNeedMore) return;
    LB_LOG(plain ? "\nNew.packet unpack size = %zu! \n" : "\n New.packet unpack size = %zu! \n", length);
    const uint8_t* message = frame.message;
    const size_t messageLength = frame.messageLength;
    const bool ok = frame.status == proto::ReceivedFrame::kWhole;
    if (!ok) LB_LOG("GameConnection::CutFrames decryption failed, frame dropped");
    if (ok) {
      auto record = std::make_shared<MessageRecord>();
      proto::UnpackBuffer in{message, 0, messageLength};
      int rc = UnpackMsg(*record, in);
      if (rc != 0) {
        LB_LOG(plain ? "\nPacket unpack error! %d\n" : "\n new packet unpack error! %d\n", rc);
      } else {
        if (!plain && record->head.msgId == MsgId::kLoginResponse) SetSessionKey(*record);
        const int32_t keyId = record->KeyId();
        if (!answers_.TakeAnswer(keyId)) {
          LB_LOG("GameConnection::CutFrames a second copy of answer %d (no request waits for it): ignored", keyId);
          std::memmove(recvBuf_, recvBuf_ + length, recvCount_ - length);
          recvCount_ -= length;
          continue;
        }
        const int32_t msgId = static_cast<int32_t>(record->head.msgId);
        const size_t bytes = record->Footprint();
        // Queued as it was decoded: the main thread hands this very record
        // to the handlers.
        auto* dispatcher = MessageDispatcher::GetInstance();
        bool queued;
        {
          std::lock_guard<std::mutex> lock(dispatcher->GetMutex());
          queued = dispatcher->PushMessage(msgId, std::move(record), bytes, MoveOf(keyId, message, messageLength));
        }
        if (!queued) {
          LB_LOG("GameConnection::CutFrames received queue full, closing");
          recvCount_ = 0;
          FailAttempt();
          return;
        }
        AnswerCame(keyId);
        if (!plain) LB_LOG("\nPushReceiveMsgToQuene = %d。 \n", keyId);
      }
    }
    std::memmove(recvBuf_, recvBuf_ + length, recvCount_ - length);
    recvCount_ -= length;
  }
}

}  // namespace GamePlay
