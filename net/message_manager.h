// The connection singleton: one game or notify connection at a time,
// opened directly or through a list of gateways (first socket to connect
// wins), ticked by the network thread, with the send queue, the framing
// and the session key.
//
// [SECTION] connection targets
// [SECTION] the manager
//   connection, queue and pumps (message_manager.cpp)
//   request record, identity head and builders (request_builders.cpp)
//   sub-message builders (sub_builders.cpp)
//   kept records and their setters (request_builders.cpp)
//   the manager's own messages (own_messages.cpp)
//   song records (song_records.cpp)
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
#include "data/song_catalogue.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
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

struct PaPaJudgementEntry;

class MessageManager : public MsgHander,
                       public ResponseTimeoutHandler,
                       public EventManagerHandler,
                       public SongCatalogHost {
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

  // ---- sub-message builders (sub_builders.cpp)

  // Answer time-outs of the PaPa play (id, code 0).
  static constexpr int kPaPaPlayTimeoutId = 9;
  static constexpr int kPaPaResultTimeoutId = 7;
  static constexpr int kPaPaReportEntriesPerRequest = 200;

  void SendFetchFloorInfo();
  void SendFetchFloorState();
  void SendFloorResult(int failed, int hp, int floorValue, int modeCode);
  void SendOpenFloorBox(int boxIndex);
  void SendRaceApply(int raceId, int flag);
  void SendEnterRace(int raceId);
  void SendGALA2013GetSong(int value);
  void SendSummarize(int signUpState, int division, int ignored, int raceId);
  void SendBuyGoods(int goodsId, int count);
  void SendFetchFloorRank(int kind, int firstIndex, int count);
  void SendFloorQuery();
  void SendMessageBoxAction(int value, const char* mailKey);
  void SendFetchMusicInfo(int a, int b);
  void SendFetchFriendGifts();
  void SendActivityEvent(int kind, int value);
  void SendSelectSong(int songId, int difficulty);
  void SendGamePause();
  void SendGameResume();
  void SendMainPageQuery();
  void SendRevive(int value, int flag);
  // The song id argument is not used: the PaPa selection's row names it.
  void SendPaPaPlay(int songId, int playedSeconds, int itemCount);
  void SendPaPaReport(const std::vector<PaPaJudgementEntry>& judgements, int firstIndex);
  void SendPaPaResult(int flag);
  void SendPaPaPageQuery(int kind, int firstIndex, int count);
  void SendFetchItems();
  void SendSelectModeQuery();
  void SendFetchQuests();
  void SendReceiveQuestPrize(int a, int b);
  void SendMainPageFlag(int value);
  void SendOperationReport(int operationId, int value);
  void SendPvpEnter(int roomType);
  void SendOpenPvpBox(int value);
  void SendFetchPvpInfo(int kind);
  void SendFetchPvpResult(uint32_t a, uint32_t b);
  void SendPvpMainQuery();
  void SendFetchSurviveActInfo();
  void SendSurviveBegin(int activityId, int first, int count);
  void SendSurviveResult(int a, int b);
  void SendFetchRoleData();
  void SendRoleInfoRequest(int roleId);
  void SendRoleUpgrade(int roleId);
  void SendChangeRole(int roleId);
  void SendPvpScoreQuery(int value);
  // Sends the state turned over: 1 for 0, 0 for 1.
  void SendSettingSwitch(int state);
  void SendReceiveReward(uint32_t a, uint32_t b);
  void SendRefreshToken();
  // No connected test: it waits in the queue, and a new connection drops it.
  void SendMapEnter();
  void SendFriendsFloorAction(int a, int b);
  void SendFriendsFloorInvite(const char* friendId);
  void SendFetchFriendFloorRank(int kind, int firstIndex, int count, int value);
  void SendCreateGuild(const char* name, int value);
  void SendGuildApply(uint32_t a, uint32_t b);
  void SendGuildListRefresh();
  void SendGuildApplyCancel(uint32_t a, uint32_t b);
  void SendFetchMyGuildInfo();
  void SendModifyGuild(const char* text, int a, int b);
  void SendGuildJoinSetting(int a, int b, int c, const char* text);
  void SendFetchGuildList(int area);
  void SendFindGuild(const char* text);
  void SendFetchGuildRank(int area, int firstIndex, int count);
  // The guild chat pair: their head carries the message id and the open
  // id only. Nothing without the game object.
  void SendGuildMsgRequest(const char* text);
  void SendGetGuildMsg();
  void SendFetchGuildHeroes();
  void SendGuildPraise(const char* text, int value);
  void SendFetchGuildPage(int a, int b, int c);
  // Mail count (368) and a mail page (427); the daily-star query (557);
  // the friends' present list (334), a present or an ask of energy to a
  // friend (329, 403) and the own receive-energy switch (336).
  void SendFetchMailCount();
  void SendFetchMailPage(int kind, int firstIndex, int count);
  void SendFetchStarDaily();
  void SendFetchPresentList();
  void SendPresentEnergy(const char* friendOpenId);
  void SendAskEnergy(const char* friendOpenId);
  void SendReceiveSwitch(int value);

  // ---- kept records and their setters (request_builders.cpp)

  // The Part's form: the body of a 113 record; nothing without one.
  void SetUserInfo(const MessageRecord* record);
  // Keeps the first eight fields of a result answer (215); the rest of
  // the kept copy stays 0.
  void SetLastResult(const MessageRecord* record);
  const GameScoreResponse& GetLastResult() const { return lastResult_; }
  // A race's grade takes the kept result's place.
  void SetLastGrade(int grade) { lastResult_.grade = static_cast<uint8_t>(grade); }
  // The song rank position a 216 brought; the result screen's back button
  // clears it with the kept rank value.
  int32_t songRankPosition = 0;
  void ClearRankValues() {
    songRankPosition = 0;
    lastResult_.rankValue = 0;
  }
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

  // ---- the manager's own messages (own_messages.cpp)

  // Event 1 for notice alert 36: opens the newest pending link.
  void OnEvent(int eventId) override;
  // After a successful login: the balances of kind 0, then 1 (351).
  void SendFollowUps();
  // The values of the last successful survival entry (451).
  struct SurvivalEntry {
    int32_t value = 0;
    uint16_t songId = 0;
    uint8_t level = 0;
  };
  const SurvivalEntry& GetSurvivalEntry() const { return survivalEntry_; }
  // Links of the notices shown (145), newest last; empty for a notice
  // without one.
  const std::vector<std::string>& PendingNoticeLinks() const { return noticeLinks_; }

  // ---- song records (song_records.cpp)

  // Room of the lists the records are appended to.
  static constexpr size_t kMaxSongRecords = 300;
  static constexpr size_t kMaxChartRecords = 16;
  static constexpr size_t kMaxHiddenSongs = 1000;
  // From this client version on, the song data answer (168) holds the
  // records; before it, the login answer does.
  static constexpr int32_t kSongDataVersion = 10110003;

  // The records and marked songs in use, or null.
  SongRecordList* GetSongRecordBase();
  SongIdList* GetMarkedSongIds();
  // The chart record of the song for that difficulty in the current key
  // mode; FindSongRecord takes the selected chart's difficulty.
  ChartRecordInfo* FindSongEntry(int songId, int difficulty);
  ChartRecordInfo* FindSongRecord(int songId);
  bool IsSongLevelBought(int songId, int difficulty);
  // Difficulties 1 and 2 of a lock-tagged song stay locked until the
  // grade of the one below reaches the configured grade, unless bought.
  bool IsSongLevelLocked(int songId, int difficulty);
  bool IsSongBought(int songId);
  bool HasOwnedSongLevel(int songId, int level);
  void MarkSongBought(int songId, int modeKey);
  void UpdateSongRecord(int songId, int score, int grade);
  void CountSongPlay(int songId);
  bool IsModeUnlocked();
  void SetModeUnlocked();
  int32_t GetTotalPlayCount() const { return totalPlayCount_; }
  const FetchSongResponse* GetKeptSongs() const { return keptSongs_.get(); }
  // The entries of the kept song list answer (106) at catalogue positions
  // 0 to 4, or null.
  const SongListEntry* GetSongListSlot(int position) const;
  const int32_t* GetVersusValues() const { return versusValues_; }
  void SetSongList(const MessageRecord& answer);
  void SetSongListResponse(const MessageRecord& answer);
  void OnSongRecordUpdate(const ChartStateChangeNotify& update);
  void AddOwnedSongLevels(const OwnedSongLevelsNotify& levels);
  // SongCatalogHost: the catalogue's hidden and limited songs from the
  // kept login answer, and the marked songs in use.
  void ApplyHiddenSongs(SongCatalog& catalog) override;
  bool GetSongRecords(MarkedSongList& out) override;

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
  // The key of the running play, from its play-start answer (108).
  int32_t playKey = 0;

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
  // The sub-message's record with the identity head, message 300 and the
  // sub id; its body, zeroed.
  template <class T>
  T& PrepareSub(int32_t subId);
  bool UseKeptSongs();
  SongRecordInfo* FindSong(int songId);
  ChartRecordInfo* FindChart(SongRecordInfo& song, int modeKey);
  SongRecordInfo* AppendSong(SongRecordList& list, int songId, int playCount);
  ChartRecordInfo* AppendChart(SongRecordInfo& song, int modeKey);
  void AppendOwnedLevels(const std::vector<SongLevelInfo>& levels, size_t count);
  void UpdateTotals();
  void HandleLoginAnswer(const MessageRecord& record, const LoginResponse& answer);
  void HandleSubMessage(const MessageRecord& record);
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
  SurvivalEntry survivalEntry_;
  std::vector<std::string> noticeLinks_;
  int32_t totalPlayCount_ = 0;
  MessageRecord songListAnswer_;
  const SongListEntry* songListSlots_[5] = {};
  int32_t versusValues_[2] = {};
  PaPaResultResponse papaRecord_;

  // Written and read by the network thread only.
  uint8_t sessionKey_[16] = {};
  uint8_t encryptCount_ = 0;
  int16_t encryptIds_[kMaxEncryptIds] = {};
};

template <class T>
T& MessageManager::PrepareSub(int32_t subId) {
  MessageRecord& r = PrepareRequest();
  return *static_cast<T*>(proto::PrepareBody(r, static_cast<int32_t>(kSubMessageId), subId));
}

}  // namespace GamePlay
