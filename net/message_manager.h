// The connection singleton: one game or notify connection at a time,
// opened directly or through a list of gateways (first socket to connect
// wins), ticked by the network thread, with the send queue, the framing
// and the session key.
//
// [SECTION] connection targets
// [SECTION] the manager
//   connection, queue and pumps (message_manager.cpp)
//   request record, identity head and builders (request_builders.cpp)
//   kept records and their setters (request_builders.cpp)
//
// Threads and locks: the network thread runs Update under the connection
// mutex; the main thread opens, closes and queues. Lock order: connection
// mutex, then send mutex; connection mutex, then the dispatcher's mutex.
// The dispatcher runs message handlers without its mutex, so a handler may
// open or close the connection. Open operations build their sockets first
// and swap them in under the connection mutex.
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

#include "app/event_manager.h"
#include "app/msg_hander.h"
#include "app/response_timeout_handler.h"
#include "net/message_record.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_391_417.h"
#include "net/socket.h"

namespace GamePlay {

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

// [SECTION] the manager

class ReconProcess;

class MessageManager : public MsgHander, public ResponseTimeoutHandler, public EventManagerHandler {
 public:
  static constexpr size_t kSendBufferSize = 20480;
  static constexpr size_t kRecvBufferSize = 81920;
  static constexpr int kConnectLimitMs = 5000;
  static constexpr int kMaxEncryptIds = static_cast<int>(std::extent_v<decltype(SessionKeyInfo::encryptIds)>);

  // The game's manager: constructed and initialised on first use.
  static MessageManager* GetInstance();

  // Tests make their own; the game uses GetInstance.
  MessageManager();
  ~MessageManager() override;
  // Registers with the dispatcher for the manager's own messages and with
  // the event manager, and starts with no owned levels.
  void Init();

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
  // The receive step on bytes handed in rather than read from the socket:
  // as many as the buffer takes are cut into frames, decrypted and queued
  // as the network thread would. Answers the count taken. For fuzzing.
  size_t ReceiveForTesting(const uint8_t* data, size_t size);

  // Queues a copy of a filled request (any thread).
  void SendMsg(const MessageRecord& record);
  size_t SendQueueSize();
  // Copies of the queued requests, oldest first.
  std::vector<MessageRecord> QueuedRequests();
  bool IsEncryptedMsg(const MessageRecord& record) const;
  // From a login answer: the key (its four 4-byte groups reversed) and the
  // encrypt list.
  void SetSessionKey(const MessageRecord& record);
  const uint8_t* SessionKey() const { return sessionKey_; }
  // Address of the connection that stands (the gateway that won, or the
  // direct one).
  const std::string& ServerHost() const { return serverHost_; }
  int32_t ServerPort() const { return serverPort_; }

  void HanderMessage(const MessageRecord* record) override;
  // A login answer that never came takes the player back to the login
  // stage; every other late answer is left to its own owner.
  void OnResponseTimeout(int id, int code) override;

  // The login answer unlocked the PaPa mode whatever the player's level.
  bool IsModeUnlocked() const { return m_bModeUnlocked.load(); }
  std::atomic<bool> m_bModeUnlocked{false};

  // The player's song data: the login screens empty it before a new login.
  void ClearSongList();
  static constexpr size_t kMaxOwnedLevels = 1000;
  const std::vector<SongLevelInfo>& OwnedLevels() const { return m_ownedLevels; }

  // The player's own data the screens show: the user information of
  // message 113 (nickname, head address), the PVP rank level (0: none) and
  // the progress within it.
  void SetUserInfo(const UserInfoNotify& info) { userInfo_ = info; }
  const UserInfoNotify& GetUserInfo() const { return userInfo_; }
  // The nickname of the kept user information, cut at its terminator.
  std::string GetNickname() const;
  int32_t pvpRankLevel = 0;
  int32_t pvpRankProgress = 0;
  // Sees every request as it is queued (tests capture what a screen asks);
  // it runs under the send lock and must not queue.
  void SetSendObserver(std::function<void(const MessageRecord&)> observer);

  // ---- request record, identity head and builders (request_builders.cpp)

  // Answer time-outs of the builders (id, code).
  static constexpr int kLoginTimeoutId = 5;
  static constexpr int kPlayTimeoutId = 6;
  static constexpr int kReportTimeoutId = 1;
  static constexpr int kReportNotesPerRequest = 500;

  // The reconnect procedure the builders register time-outs with (null:
  // the game's).
  void SetRecon(ReconProcess* recon) { recon_ = recon; }
  ReconProcess& Recon();

  // The request record, zeroed, with the identity head filled in except
  // `msgId`. The caller sets `msgId` (and the sub id), fills the body and
  // calls SendMsg; the record may be reused at once.
  MessageRecord& PrepareRequest();
  static void ClearRequest(MessageRecord& record);
  // Version, open-id hash, login platform, open id and open key of the
  // game object.
  static void FillIdentityHead(MessageHead& head);
  // The played chart's level key: key mode x 5 + difficulty + 1 of the
  // loaded chart; during a versus match, the match's level key.
  static int32_t ChartLevelKey();
  static int32_t MatchLevelKey();
  int32_t ReportCounter() const { return reportCounter_; }
  int32_t PaPaReportCounter() const { return papaReportCounter_; }

  // Builders: each queues one request, and does nothing while not
  // connected unless it says otherwise.
  // No connected test: the request waits in the queue for the connection.
  void SendLoginRequest();
  void SendLogout();
  void SendFetchSongList();
  // Only while no song data answer is kept.
  void SendFetchSongsInfo();
  void SendPlayRequest(int songId, int playedSeconds, int mode, int itemCount, int modeValue2, int modeValue);
  // The judged notes from `firstIndex` on, at most 500.
  void SendReport(int firstIndex);
  void SendResult(int failed);
  void SendFetchRank(int rankKind, int firstIndex, int count, int value3, int value2, int value1);
  void SendFetchPaPaRank(int songId, int levelKey, int rankKind, int firstIndex, int count);
  void SendFetchSongRankDetail(const char* playerId);
  // No connected test.
  void SendActiveLoginRequest(int day);
  void SendBuyJing(int a, int b, int c);
  void SendFetchMsgBox(int kind);
  void SendFetchHeadUrl(const char* playerId);
  void SendMarkSong(int songId, int add);
  void SendFetchPost();

  // ---- kept records and their setters (request_builders.cpp)

  // The Part's form: the body of a 113 record; nothing without one.
  void SetUserInfo(const MessageRecord* record);
  // Keeps the first eight fields of a result answer (215); the rest of
  // the kept copy stays 0.
  void SetLastResult(const MessageRecord* record);
  const GameScoreResponse& GetLastResult() const { return lastResult_; }
  void SetPaPaRecord(const MessageRecord* record);
  const PaPaResultResponse& GetPaPaRecord() const { return papaRecord_; }
  // Keeps a successful login answer.
  void SetLoginResponse(const MessageRecord& answer);
  const LoginResponse* GetLoginResponse() const { return loginAnswer_.Body<LoginResponse>(); }
  // The login-activity block of the kept login answer: its first byte, and
  // bit 2 of its fourth byte (the popup was shown).
  int GetActiveLoginFlag() const;
  void SetActiveLoginShown();
  // Leaves only bit 2 of the fourth byte and answers it (0 or 1).
  int TakeActiveLoginShown();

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
  int32_t guildChatMarker = 0;

 protected:
  // Pairs from message 166 and from the kept song answer.
  std::vector<SongLevelInfo> m_ownedLevels;

 private:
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
  // The dispatcher's decoder of queued messages.
  static std::shared_ptr<const MessageRecord> DecodeQueued(const uint8_t* bytes, size_t size);
  bool SendPending();
  // Reads what the socket has and cuts whole frames; answers the bytes read.
  size_t Receive();
  void CutFrames();
  void ReportConnected();
  void AddTimeout(int id, ResponseTimeoutHandler* owner, int code, float ms);
  void SendRankRequest(int songId, int levelKey, int rankKind, int firstIndex, int count, int value1, int value2,
                       int value3);

  ConnectTargets* targets_ = nullptr;
  std::function<void(bool)> reportLost_;
  std::function<void(const MessageRecord&)> sendObserver_;
  UserInfoNotify userInfo_;
  std::function<void()> unknownPlatform_;
  long connectCheckUs_ = 1000000;
  long gatewaySelectUs_ = 5000000;

  std::mutex connMutex_;
  std::mutex sendMutex_;
  std::deque<MessageRecord> sendQueue_;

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

  // Builders (main thread).
  ReconProcess* recon_ = nullptr;
  MessageRecord request_;
  int32_t reportCounter_ = 0;
  int32_t papaReportCounter_ = 0;
  MessageRecord loginAnswer_;
  std::unique_ptr<FetchSongResponse> keptSongs_;
  GameScoreResponse lastResult_;
  PaPaResultResponse papaRecord_;

  // Written and read by the network thread only.
  uint8_t sessionKey_[16] = {};
  uint8_t encryptCount_ = 0;
  int16_t encryptIds_[kMaxEncryptIds] = {};
};

}  // namespace GamePlay
