// The request builders of the connection manager: the request record with
// the identity head, and one builder for every request the game sends
// (below 300 in request_builders.cpp, the sub-messages of 300 in
// sub_builders.cpp). A builder fills a body prepared by its type, queues it
// on the connection and, where an answer is awaited, registers the answer's
// time-out with the reconnect procedure.
//
// [SECTION] request record, identity head and builders
// [SECTION] sub-message builders
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/play_mode.h"
#include "data/play_intent.h"
#include "net/message_record.h"
#include "net/protocol/message_codec.h"

class ResponseTimeoutHandler;

namespace GamePlay {

class GameConnection;
class ReconProcess;
struct PaPaJudgementEntry;

class RequestBuilders {
 public:
  // The login's answer time-out goes to `loginTimeouts` (the manager).
  RequestBuilders(GameConnection& connection, ResponseTimeoutHandler& loginTimeouts)
      : connection_(connection), loginTimeouts_(loginTimeouts) {}
  virtual ~RequestBuilders() = default;
  RequestBuilders(const RequestBuilders&) = delete;
  RequestBuilders& operator=(const RequestBuilders&) = delete;

  // [SECTION] request record, identity head and builders (request_builders.cpp)


  // Answer time-outs of the builders (id, code).
  static constexpr int kLoginTimeoutId = 5;
  static constexpr int kPlayTimeoutId = 6;
  static constexpr int kReportTimeoutId = 1;
  static constexpr int kReportNotesPerRequest = 500;
  // A match's comparison (442 -> 443) waits as long as the wait box does;
  // a comparison later than that is dropped.
  static constexpr int kCompareTimeoutId = 13;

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

  // A play's requests (its start, reports and result) carry the play's
  // serial in the head's word0, kept across a lost line: the server answers
  // a start or a result sent again with its first answer, so the play
  // takes its energy once and is scored once. Every play start begins a
  // new play (a new serial) but the one after SamePlayAgain, which is the
  // last start sent again because its answer never came.
  uint32_t PlaySerial() const { return playSerial_; }
  void SamePlayAgain() { samePlayAgain_ = true; }

  // Builders: each queues one request, and does nothing while not
  // connected unless it says otherwise.
  // No connected test: the request waits in the queue for the connection.
  void SendLoginRequest();
  void SendLogout();
  void SendFetchSongList();
  // Only while no song data answer is kept.
  void SendFetchSongsInfo();
  // The play's song, chart and items as its start chose them; in a
  // versus room the room's level key.
  void SendPlayRequest(const PlayIntent& play, int playedSeconds, PlayMode mode, int modeValue2, int modeValue);
  // A play's reports and result name the song of `play`; nothing goes
  // for a play without a song.
  // The judged notes from `firstIndex` on, at most 500.
  void SendReport(const PlayIntent& play, int firstIndex);
  // The judged notes from `firstIndex` up to `judged`, 500 a request.
  void SendReports(const PlayIntent& play, int firstIndex, int judged);
  void SendResult(const PlayIntent& play, int failed);
  void SendFetchRank(int rankKind, int firstIndex, int count, int value3, int value2, int value1);
  void SendFetchPaPaRank(int songId, int levelKey, int rankKind, int firstIndex, int count);
  // Another player's result on the key-mode song `songId`.
  void SendFetchSongRankDetail(int songId, const char* playerId);
  // No connected test.
  void SendActiveLoginRequest(int day);
  void SendBuyJing(int a, int b, int c);
  void SendFetchMsgBox(int kind);
  void SendFetchHeadUrl(const char* playerId);
  void SendMarkSong(int songId, int add);
  void SendFetchPost();

  // [SECTION] sub-message builders (sub_builders.cpp)

  // Answer time-outs of the PaPa play (id, code 0).
  static constexpr int kPaPaPlayTimeoutId = 9;
  static constexpr int kPaPaResultTimeoutId = 7;
  static constexpr int kPaPaReportEntriesPerRequest = 200;

  void SendFetchFloorInfo();
  void SendFetchFloorState();
  void SendFloorResult(int failed, int hp, int floorValue, int modeCode);
  void SendOpenFloorBox(int boxIndex);
  void SendRaceApply(int raceId, int flag);
  // The race sign-up (314): the division id and the option taken.
  void SendRaceSignUp(int divisionId, int kind) { SendRaceApply(divisionId, kind); }
  void SendEnterRace(int raceId);
  void SendGALA2013GetSong(int value);
  void SendSummarize(const PlayIntent& play, int signUpState, int division, int ignored, int raceId);
  void SendBuyGoods(int goodsId, int count);
  void SendFetchFloorRank(int kind, int firstIndex, int count);
  void SendFloorQuery();
  void SendMessageBoxAction(int value, const char* mailKey);
  // The race song information of `songId`; nothing for a song the catalogue does not hold.
  void SendFetchMusicInfo(int songId, int a, int b);
  void SendFetchFriendGifts();
  void SendActivityEvent(int kind, int value);
  void SendSelectSong(int songId, int difficulty);
  void SendGamePause();
  void SendGameResume();
  void SendMainPageQuery();
  // Asks for a finished short floor to start again from its first node.
  void SendResetShortFloor(int floorId);
  void SendRevive(int value, int flag);
  // The PaPa play's requests carry the song and difficulty (1-3) of the
  // play the caller started; a pair the request cannot carry (an id
  // outside 1-65535, a difficulty outside 1-255) sends nothing.
  void SendPaPaPlay(int songId, int difficulty, int playedSeconds, int itemCount);
  void SendPaPaReport(int songId, int difficulty, const std::vector<PaPaJudgementEntry>& judgements, int firstIndex);
  void SendPaPaResult(int songId, int difficulty, int flag);
  // The random-luck draw after a won PaPa song; its caller arms the time-out.
  void SendPaPaLuckDraw();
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
  void SendSurviveResult(const PlayIntent& play, int a, int b);
  void SendFetchRoleData();
  void SendRoleInfoRequest(int roleId);
  void SendRoleUpgrade(int roleId);
  void SendChangeRole(int roleId);
  // A player's profile values (382); the open id is cut to its 63 bytes.
  void SendFetchPersonalInfo(const std::string& openId);
  void SendPvpScoreQuery(int value);
  // Sends the state turned over: 1 for 0, 0 for 1.
  void SendSettingSwitch(int state);
  void SendReceiveReward(uint32_t a, uint32_t b);
  void SendRefreshToken();
  // A key shop offer (486), by its id.
  void SendKeyBuy(int buyId);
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
  // The chat pair, the heroes and a praise tell whether the request was
  // queued, so a caller waits (or echoes) only for what went out.
  bool SendGuildMsgRequest(const char* text);
  bool SendGetGuildMsg();
  bool SendFetchGuildHeroes();
  bool SendGuildPraise(const char* text, int value);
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

  // Where the guild chat's next fetch starts (-1: from the newest line).
  int32_t guildChatMarker = 0;

 protected:
  // A song data answer is kept: the song list is not asked for again.
  virtual bool HasKeptSongs() const = 0;
  // A login was accepted on some connection of this run.
  virtual bool HasLoggedIn() const = 0;
  // The builders' guard: true while connected. A request asked for on a
  // closed line (no connect attempt running) after a login, outside the
  // login and logo stages, hands the player to the reconnect prompt:
  // dropping it silently would leave the screen waiting for an answer that
  // cannot come.
  bool LineStands();
  // The sub-message's record with the identity head, message 300 and the
  // sub id T carries; its body, zeroed. Only a sub-message body compiles.
  template <SubBodyType T>
  T& PrepareSub() {
    return proto::PrepareBody<T>(PrepareRequest());
  }
  void AddTimeout(int id, ResponseTimeoutHandler* owner, int code, float ms);

  GameConnection& connection_;
  ResponseTimeoutHandler& loginTimeouts_;
  MessageRecord request_;

 private:
  void SendRankRequest(int songId, int levelKey, int rankKind, int firstIndex, int count, int value1, int value2,
                       int value3);

  // The play start's record gets the play's serial, a new one unless
  // SamePlayAgain asked for the last; the play's other requests get it as
  // it stands.
  void StampPlayStart(MessageRecord& record);
  void StampPlay(MessageRecord& record) const { record.head.word0 = playSerial_; }

  ReconProcess* recon_ = nullptr;
  bool lineLossNoted_ = false;  // logged once per closed line
  uint32_t playSerial_ = 0;
  bool samePlayAgain_ = false;
  int32_t reportCounter_ = 0;
  int32_t papaReportCounter_ = 0;
};

}  // namespace GamePlay
