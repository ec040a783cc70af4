// The builders of the sub-messages of message 300, one per request the
// game's screens and managers send. Each follows the common road of the
// request builders: the connected test, the zeroed record with the
// identity head, message 300 with the sub id, the body, an optional
// answer time-out, the queue.
//
// [SECTION] floors, races and the shop
// [SECTION] play: pause, revive, the PaPa play and the results
// [SECTION] pages, quests, versus, roles and settings
// [SECTION] guilds
#include <algorithm>
#include <ctime>

#include "core/game_services.h"
#include "core/session.h"
#include "data/song_catalogue.h"
#include "net/connection_reports.h"
#include "net/game_connection.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "net/recon_process.h"
#include "net/request_builders.h"
#include "net/request_fields.h"
#include "net/request_sources.h"
#include "net/versus_wait.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace GamePlay {

namespace {

// Both are in milliseconds, like the normalTimeOutMs setting that SendFetchPvpResult passes to the
// same AddTimeout.
constexpr int kPaPaPlayTimeoutMs = 8000;
constexpr int kPaPaResultTimeoutMs = 6000;

GameServices& Services() { return Session::CurrentServices(); }


}  // namespace

// [SECTION] floors, races and the shop

void RequestBuilders::SendFetchFloorInfo() {
  // The test stands before PrepareSub because request_ is one record shared by the builders:
  // PrepareSub clears it, and the reference it returns is good until the next builder runs. The
  // caller is not told when nothing was sent.
  if (!LineStands()) return;
  PrepareSub<FetchFloorInfoRequest>().floorId = static_cast<uint32_t>(GetRequestSources().FloorNodeId());
  connection_.SendMsg(request_);
}

// Sends the same request type as SendFetchFloorInfo but sets no floor id, so the zero of the
// cleared record goes out in its place.
void RequestBuilders::SendFetchFloorState() {
  if (!LineStands()) return;
  PrepareSub<FetchFloorInfoRequest>();
  connection_.SendMsg(request_);
}

// floorValue goes out as floorToken, while the floor's id is read from the request sources, so the
// current floor there must still be the one that was played.
void RequestBuilders::SendFloorResult(int failed, int hp, int floorValue, int modeCode) {
  if (!LineStands()) return;
  FloorResultRequest& b = PrepareSub<FloorResultRequest>();
  b.gameOver = static_cast<uint8_t>(failed);
  b.hp = static_cast<uint32_t>(hp);
  b.floorToken = static_cast<uint32_t>(floorValue);
  b.floorId = static_cast<uint32_t>(GetRequestSources().FloorNodeId());
  // The profile tells FillStatistics which kind of result the figures are for; the race, PaPa and
  // survive results pass their own.
  GetRequestSources().FillStatistics(StatsProfile::FloorResult, &b.stats);
  b.playMode = static_cast<uint8_t>(modeCode);
  // The stamp goes into the record itself, so it has to follow PrepareSub, which would clear it,
  // and precede SendMsg.
  StampPlay(request_);
  connection_.SendMsg(request_);
}

// The box is named by its index together with the current floor of the request sources, not by an
// id of its own.
void RequestBuilders::SendOpenFloorBox(int boxIndex) {
  if (!LineStands()) return;
  LB_LOG("send open floorbox msg!!!");
  OpenFloorBoxRequest& b = PrepareSub<OpenFloorBoxRequest>();
  b.boxIndex = static_cast<uint8_t>(boxIndex);
  b.floorId = static_cast<uint32_t>(GetRequestSources().FloorNodeId());
  connection_.SendMsg(request_);
}

// flag travels as the division, a field that SendSummarize also fills when it reports the race's
// result.
void RequestBuilders::SendRaceApply(int raceId, int flag) {
  if (!LineStands()) return;
  RaceApplyRequest& b = PrepareSub<RaceApplyRequest>();
  b.raceId = static_cast<uint32_t>(raceId);
  b.division = static_cast<uint8_t>(flag);
  connection_.SendMsg(request_);
}

// Entering a race is asked for as a fetch of the race's info; no separate enter request is sent
// here.
void RequestBuilders::SendEnterRace(int raceId) {
  if (!LineStands()) return;
  PrepareSub<FetchRaceInfoRequest>().raceId = static_cast<uint32_t>(raceId);
  connection_.SendMsg(request_);
}

// value is the race id, sent with a different request type than the one SendEnterRace uses.
void RequestBuilders::SendGALA2013GetSong(int value) {
  if (!LineStands()) return;
  LB_LOG("Send MsgID_GALA2013GetSong_Request Msg ");
  PrepareSub<GALA2013GetSongRequest>().raceId = static_cast<uint32_t>(value);
  connection_.SendMsg(request_);
}

// Reports a race play; an intent without a song sends nothing and leaves request_ as it was. The
// song id comes from the intent, but ChartLevelKey is not given the intent, so both must still
// speak of the same chart.
void RequestBuilders::SendSummarize(const PlayIntent& play, int signUpState, int division, int ignored, int raceId) {
  (void)ignored;
  if (!LineStands() || !play.HasSong()) return;
  RaceResultRequest& b = PrepareSub<RaceResultRequest>();
  b.raceId = static_cast<uint32_t>(raceId);
  b.signUpState = static_cast<uint8_t>(signUpState);
  b.division = static_cast<uint8_t>(division);
  b.songId = static_cast<uint16_t>(play.songId);
  b.levelKey = static_cast<uint8_t>(ChartLevelKey());
  GetRequestSources().FillStatistics(StatsProfile::RaceResult, &b.stats);
  StampPlay(request_);
  connection_.SendMsg(request_);
}

// The pay token is a secret: it is sent, never logged.
void RequestBuilders::SendBuyGoods(int goodsId, int count) {
  if (!LineStands()) return;
  BuyGoodsRequest& b = PrepareSub<BuyGoodsRequest>();
  // The cast keeps 8 bits, so callers must hold count between 0 and 255: 256 would go out as 0.
  b.value = static_cast<uint8_t>(count);
  b.goodsId = static_cast<uint32_t>(goodsId);
  // Without a session the token stays empty and the request is still sent.
  if (gSession) CopyText(b.payToken, gSession->payToken, gSession->payTokenLength);
  connection_.SendMsg(request_);
}

// Asks for one page, count entries from firstIndex on. Both are sent in 16 bits, so neither may
// pass 65535.
void RequestBuilders::SendFetchFloorRank(int kind, int firstIndex, int count) {
  if (!LineStands()) return;
  FetchFloorRankRequest& b = PrepareSub<FetchFloorRankRequest>();
  b.kind = static_cast<uint8_t>(kind);
  b.start = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  connection_.SendMsg(request_);
}

// Sends an EnterFloorRequest, so this is not the same question as SendFetchFloorInfo, though both
// carry the current floor's id.
void RequestBuilders::SendFloorQuery() {
  if (!LineStands()) return;
  PrepareSub<EnterFloorRequest>().floorId = static_cast<uint32_t>(GetRequestSources().FloorNodeId());
  connection_.SendMsg(request_);
}

void RequestBuilders::SendMessageBoxAction(int value, const char* mailKey) {
  if (!LineStands()) return;
  MailActionRequest& b = PrepareSub<MailActionRequest>();
  CopyText(b.mailKey, mailKey);
  b.action = static_cast<uint8_t>(value);
  connection_.SendMsg(request_);
  // Reached only after the line test, so a dead line does not leave a loading display waiting for
  // an answer that cannot come.
  Services().ShowLoading();
}

void RequestBuilders::SendFetchMusicInfo(int songId, int a, int b) {
  if (!LineStands()) return;
  // Looked up before PrepareSub, so an unknown song sends nothing and leaves request_ untouched.
  const SongRecord* song = SongCatalog::GetInstance()->FindSong(songId);
  if (!song) return;
  FetchMusicInfoRequest& body = PrepareSub<FetchMusicInfoRequest>();
  // Without a session the race id goes out as 0.
  body.raceId = static_cast<uint32_t>(gSession ? gSession->raceId : 0);
  body.signUpState = static_cast<uint8_t>(a);
  body.division = static_cast<uint8_t>(b);
  body.songId = static_cast<uint16_t>(song->songId);
  body.levelKey = static_cast<uint8_t>(ChartLevelKey());
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchFriendGifts() {
  if (!LineStands()) return;
  PrepareSub<FetchFriendGiftsRequest>();
  connection_.SendMsg(request_);
}

// kind and value must fit 16 bits without a sign; -1 would go out as 65535.
void RequestBuilders::SendActivityEvent(int kind, int value) {
  if (!LineStands()) return;
  ActivityEventRequest& b = PrepareSub<ActivityEventRequest>();
  b.kind = static_cast<uint16_t>(kind);
  b.value = static_cast<uint16_t>(value);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendSelectSong(int songId, int difficulty) {
  if (!LineStands()) return;
  BuySongLevelRequest& b = PrepareSub<BuySongLevelRequest>();
  b.songId = static_cast<uint16_t>(songId);
  // Must stay the same formula as ModeKeyOf in net/song_records.cpp, or a bought chart would be
  // looked up under another key. Key mode 2 with difficulty 0 gives 2 * 5 + 0 + 1 = 11.
  b.levelKey = static_cast<uint8_t>(GetRequestSources().ChartKeyMode() * 5 + difficulty + 1);
  connection_.SendMsg(request_);
}

// [SECTION] play: pause, revive, the PaPa play and the results

void RequestBuilders::SendGamePause() {
  if (!LineStands()) return;
  PrepareSub<GamePauseRequest>();
  connection_.SendMsg(request_);
}

void RequestBuilders::SendGameResume() {
  if (!LineStands()) return;
  PrepareSub<GameResumeRequest>();
  connection_.SendMsg(request_);
}

// The main page's query is the fetch of the short floor; no field beyond the head is set.
void RequestBuilders::SendMainPageQuery() {
  if (!LineStands()) return;
  PrepareSub<FetchShortFloorRequest>();
  connection_.SendMsg(request_);
}

void RequestBuilders::SendResetShortFloor(int floorId) {
  if (!LineStands()) return;
  PrepareSub<ShortFloorActionRequest>().floorId = static_cast<uint32_t>(floorId);
  connection_.SendMsg(request_);
}

// value is sent as the song id, in 16 bits.
void RequestBuilders::SendRevive(int value, int flag) {
  if (!LineStands()) return;
  ReviveRequest& b = PrepareSub<ReviveRequest>();
  b.songId = static_cast<uint16_t>(value);
  b.flag = static_cast<uint8_t>(flag);
  connection_.SendMsg(request_);
}

namespace {

// The requests hold the id in 16 bits and the difficulty in 8: a pair that
// does not fit would name another song, so it goes nowhere.
bool PaPaSongFits(const char* who, int songId, int difficulty) {
  // Cut to 16 bits, 65537 would become song 1, and difficulty 256 would become 0 in 8 bits. Zero
  // and negative values fail too, as both numbers start at 1 here.
  if (songId >= 1 && songId <= 0xFFFF && difficulty >= 1 && difficulty <= 0xFF) return true;
  LB_LOG("%s...PaPa song %d of difficulty %d cannot be sent; nothing sent", who, songId, difficulty);
  return false;
}

}  // namespace

void RequestBuilders::SendPaPaPlay(int songId, int difficulty, int playedSeconds, int itemCount) {
  if (!LineStands()) return;
  // Tested before anything changes, so a refused play leaves no time-out and no loading display
  // behind.
  if (!PaPaSongFits("RequestBuilders::SendPaPaPlay", songId, difficulty)) return;
  LB_LOG("send play msg!!!");
  const RequestSources& sources = GetRequestSources();
  PaPaPlayRequest& b = PrepareSub<PaPaPlayRequest>();
  b.songId = static_cast<uint16_t>(songId);
  b.difficulty = static_cast<uint8_t>(difficulty);
  // One byte, so 255 seconds is the longest time it can carry.
  b.playedSeconds = static_cast<uint8_t>(playedSeconds);
  // The count field and the id array are handed over together, with the wanted count and the items
  // selected now, so that one call sets both sides of the list.
  FillPlayItems(b.itemCount, b.itemIds, itemCount, sources.SelectedItems(), "RequestBuilders::SendPaPaPlay");
  // Seconds since 1970 by this device's clock.
  b.startTime = static_cast<uint32_t>(std::time(nullptr));
  b.flag = 1;
  b.roomId = sources.MatchRoomId();
  StampPlayStart(request_);
  // The handler given for the time-out is the waiter registered for the PaPa play, the same one
  // that SendPaPaResult uses under another time-out id.
  AddTimeout(kPaPaPlayTimeoutId, GetConnectionReports().WaiterOf(PlayWaiter::kPaPa), 0, kPaPaPlayTimeoutMs);
  connection_.SendMsg(request_);
  Services().ShowLoading();
}

// Sends one slice of the judgements; later slices need further calls with a higher firstIndex.
// With 250 judgements, firstIndex 200 and a limit of, say, 100 per request, n is min(50, 100) =
// 50. A negative firstIndex counts as 0. One at or past the end gives n = 0, and the report still
// goes out, without notes.
void RequestBuilders::SendPaPaReport(int songId, int difficulty, const std::vector<PaPaJudgementEntry>& judgements,
                                     int firstIndex) {
  if (!LineStands()) return;
  if (!PaPaSongFits("RequestBuilders::SendPaPaReport", songId, difficulty)) return;
  PaPaReportRequest& b = PrepareSub<PaPaReportRequest>();
  b.songId = static_cast<uint16_t>(songId);
  b.difficulty = static_cast<uint8_t>(difficulty);
  const int total = static_cast<int>(judgements.size());
  const int first = std::max(firstIndex, 0);
  const int n = first >= total ? 0 : std::min(total - first, kPaPaReportEntriesPerRequest);
  for (int i = 0; i < n; ++i) {
    const PaPaJudgementEntry& e = judgements[static_cast<size_t>(first + i)];
    PaPaNoteJudgement& j = b.notes.emplace_back();
    // Counts from the start of the whole list and not of this slice, so notes of different slices
    // keep different numbers: with first at 200, the third note sent is 202.
    j.noteIndex = static_cast<uint16_t>(first + i);
    // Shifted up by one, so grade 0 is sent as 1.
    j.judgement = static_cast<uint8_t>(e.grade + 1);
    // Stops the build if the constant that says what this byte means is changed while the next
    // line still sends the random mark.
    static_assert(kPaPaJudgementByte3 == PaPaJudgementByte3::RandomMark);
    j.noteKind = e.randomMark;
    // An entry with head set is sent as 1, one without as 2; 0 is not used.
    j.flag = e.head != 0 ? 1 : 2;
  }
  b.noteCount = static_cast<uint16_t>(b.notes.size());
  // Raised before use, so successive reports carry different numbers. A refused report returns
  // earlier and leaves no gap in the sequence.
  b.reportSeq = static_cast<uint32_t>(++papaReportCounter_);
  StampPlay(request_);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendPaPaResult(int songId, int difficulty, int flag) {
  if (!LineStands()) return;
  if (!PaPaSongFits("RequestBuilders::SendPaPaResult", songId, difficulty)) return;
  LB_LOG("send paparesult msg!!!");
  PaPaResultRequest& b = PrepareSub<PaPaResultRequest>();
  b.songId = static_cast<uint16_t>(songId);
  b.difficulty = static_cast<uint8_t>(difficulty);
  b.gameOver = static_cast<uint8_t>(flag);
  GetRequestSources().FillStatistics(StatsProfile::PaPaResult, &b.stats);
  StampPlay(request_);
  connection_.SendMsg(request_);
  // Only a result sent with flag 0 waits for an answer; a game over registers no time-out.
  if (flag == 0) AddTimeout(kPaPaResultTimeoutId, GetConnectionReports().WaiterOf(PlayWaiter::kPaPa), 0, kPaPaResultTimeoutMs);
}

void RequestBuilders::SendPaPaLuckDraw() {
  if (!LineStands()) return;
  PrepareSub<PaPaRandomLuckRequest>().flag = 0;
  connection_.SendMsg(request_);
}

// a is the activity id and b the seconds played. As in SendSummarize, an intent without a song
// sends nothing, and the level key comes from ChartLevelKey.
void RequestBuilders::SendSurviveResult(const PlayIntent& play, int a, int b) {
  if (!LineStands() || !play.HasSong()) return;
  LB_LOG("MessageManager:send result msg!!!");
  SurviveResultRequest& body = PrepareSub<SurviveResultRequest>();
  body.activityId = static_cast<uint32_t>(a);
  body.songId = static_cast<uint16_t>(play.songId);
  body.levelKey = static_cast<uint8_t>(ChartLevelKey());
  body.playSeconds = static_cast<uint32_t>(b);
  GetRequestSources().FillStatistics(StatsProfile::SurviveResult, &body.stats);
  StampPlay(request_);
  connection_.SendMsg(request_);
}

// [SECTION] pages, quests, versus, roles and settings

void RequestBuilders::SendPaPaPageQuery(int kind, int firstIndex, int count) {
  if (!LineStands()) return;
  FetchPaPaMsgBoxRequest& b = PrepareSub<FetchPaPaMsgBoxRequest>();
  b.kind = static_cast<uint8_t>(kind);
  b.start = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchItems() {
  if (!LineStands()) return;
  PrepareSub<FetchItemsRequest>();
  connection_.SendMsg(request_);
}

void RequestBuilders::SendSelectModeQuery() {
  if (!LineStands()) return;
  PrepareSub<SelectModeQueryRequest>();
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchQuests() {
  if (!LineStands()) return;
  PrepareSub<FetchQuestsRequest>();
  connection_.SendMsg(request_);
}

// a is the quest id and b goes into value1, although the fields are filled the other way round.
void RequestBuilders::SendReceiveQuestPrize(int a, int b) {
  if (!LineStands()) return;
  ReceiveQuestPrizeRequest& body = PrepareSub<ReceiveQuestPrizeRequest>();
  body.value1 = static_cast<uint32_t>(b);
  body.questId = static_cast<uint32_t>(a);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendMainPageFlag(int value) {
  if (!LineStands()) return;
  PrepareSub<MainPageFlagRequest>().flag = static_cast<uint8_t>(value);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendOperationReport(int operationId, int value) {
  if (!LineStands()) return;
  OperationReportRequest& b = PrepareSub<OperationReportRequest>();
  b.operationId = static_cast<uint32_t>(operationId);
  b.value = static_cast<uint32_t>(value);
  // One call reports one operation, so the count is fixed.
  b.count = 1;
  connection_.SendMsg(request_);
}

namespace {
// Counts the versus entries handed to the connection since the program started. Two readings of
// VersusEntriesSent show whether a SendPvpEnter between them got past the line test, as that
// method returns nothing.
uint32_t gVersusEntriesSent = 0;
}  // namespace

uint32_t VersusEntriesSent() { return gVersusEntriesSent; }

void RequestBuilders::SendPvpEnter(int roomType) {
  if (!LineStands()) return;
  PrepareSub<PvpEnterRequest>().roomType = static_cast<uint32_t>(roomType);
  connection_.SendMsg(request_);
  ++gVersusEntriesSent;
  Services().ShowLoading();
}

void RequestBuilders::SendOpenPvpBox(int value) {
  if (!LineStands()) return;
  LB_LOG("send open floorbox msg!!!");
  PrepareSub<OpenPvpBoxRequest>().boxId = static_cast<uint32_t>(value);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchPvpInfo(int kind) {
  if (!LineStands()) return;
  PrepareSub<FetchPvpInfoRequest>().kind = static_cast<uint8_t>(kind);
  connection_.SendMsg(request_);
  Services().ShowLoading();
}

// a and b are the two parts of the match id and keep their order in LongId.
void RequestBuilders::SendFetchPvpResult(uint32_t a, uint32_t b) {
  if (!LineStands()) return;
  PrepareSub<FetchPvpResultRequest>().matchId = LongId{a, b};
  connection_.SendMsg(request_);
  Services().ShowLoading();
  // The wait is filed with loginTimeouts_ as its handler, under an id of its own, and its length
  // comes from the settings, not from a constant as for the PaPa play.
  AddTimeout(kCompareTimeoutId, &loginTimeouts_, 0, static_cast<float>(Services().Settings().normalTimeOutMs));
}

void RequestBuilders::SendPvpMainQuery() {
  if (!LineStands()) return;
  PrepareSub<PvpMainQueryRequest>();
  connection_.SendMsg(request_);
  Services().ShowLoading();
}

void RequestBuilders::SendFetchSurviveActInfo() {
  if (!LineStands()) return;
  PrepareSub<FetchSurviveActInfoRequest>();
  connection_.SendMsg(request_);
}

void RequestBuilders::SendSurviveBegin(int activityId, int first, int count) {
  if (!LineStands()) return;
  SurviveBeginRequest& b = PrepareSub<SurviveBeginRequest>();
  b.activityId = static_cast<uint32_t>(activityId);
  b.first = static_cast<uint16_t>(first);
  b.count = static_cast<uint16_t>(count);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchRoleData() {
  if (!LineStands()) return;
  PrepareSub<FetchRoleDataRequest>();
  connection_.SendMsg(request_);
}

// The role id is sent in 16 bits here and in the upgrade and change requests below, so 65535 is
// the highest id they can name.
void RequestBuilders::SendRoleInfoRequest(int roleId) {
  if (!LineStands()) return;
  PrepareSub<RoleInfoRequest>().roleId = static_cast<uint16_t>(roleId);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendRoleUpgrade(int roleId) {
  if (!LineStands()) return;
  PrepareSub<RoleUpgradeRequest>().roleId = static_cast<uint16_t>(roleId);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendChangeRole(int roleId) {
  if (!LineStands()) return;
  PrepareSub<ChangeRoleRequest>().roleId = static_cast<uint16_t>(roleId);
  connection_.SendMsg(request_);
}

// openId names the player asked about; the sender's own identity is already in the head that
// PrepareSub fills.
void RequestBuilders::SendFetchPersonalInfo(const std::string& openId) {
  if (!LineStands()) return;
  CopyText(PrepareSub<FetchPersonalInfoRequest>().openId, openId);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendPvpScoreQuery(int value) {
  if (!LineStands()) return;
  PrepareSub<PvpScoreQueryRequest>().value = static_cast<uint32_t>(value);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendSettingSwitch(int state) {
  if (!LineStands()) return;
  // state must be 0 or 1. The exclusive or swaps the two, so the request carries the opposite of
  // what was passed: state 1 goes out as switchOn 0, and state 0 as 1.
  PrepareSub<SettingSwitchRequest>().switchOn = static_cast<uint8_t>(state ^ 1);
  connection_.SendMsg(request_);
}

// As with the match id, both parts of the key must come in the order that LongId takes them.
void RequestBuilders::SendReceiveReward(uint32_t a, uint32_t b) {
  if (!LineStands()) return;
  PrepareSub<ReceiveRewardRequest>().rewardKey = LongId{a, b};
  connection_.SendMsg(request_);
}

// The access token is a secret: it is sent, never logged.
void RequestBuilders::SendRefreshToken() {
  if (!LineStands()) return;
  RefreshTokenRequest& b = PrepareSub<RefreshTokenRequest>();
  // As with the pay token, no session means an empty key and not a request held back.
  if (gSession) CopyText(b.openKey, gSession->accessToken, gSession->accessTokenLength);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendMapEnter() {
  Services().ShowLoading();
  PrepareSub<MapEnterRequest>();
  connection_.SendMsg(request_);
}

// a is the first entry and b the number of entries wanted.
void RequestBuilders::SendFriendsFloorAction(int a, int b) {
  if (!LineStands()) return;
  FetchFloorFriendsRequest& body = PrepareSub<FetchFloorFriendsRequest>();
  body.first = static_cast<uint16_t>(a);
  body.count = static_cast<uint16_t>(b);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFriendsFloorInvite(const char* friendId) {
  if (!LineStands()) return;
  CopyText(PrepareSub<FriendsFloorInviteRequest>().friendOpenId, friendId);
  connection_.SendMsg(request_);
}

// value is the floor. It comes last in the arguments, after the page, so mind the order when
// calling.
void RequestBuilders::SendFetchFriendFloorRank(int kind, int firstIndex, int count, int value) {
  if (!LineStands()) return;
  FetchFriendFloorRankRequest& b = PrepareSub<FetchFriendFloorRankRequest>();
  b.kind = static_cast<uint8_t>(kind);
  b.floor = static_cast<uint16_t>(value);
  b.first = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  connection_.SendMsg(request_);
}

// [SECTION] guilds

namespace {

// A guild name fills its member up to the last whole character: a cut
// inside a character would reach the server as broken text.
template <size_t N>
void CopyGuildName(char (&dst)[N], const char* name) {
  // strnlen looks at no more than N bytes, so a long name is not read to its end; null gives an
  // empty name. N is one byte more than fits, which lets the cut see whether the last character is
  // split. With N = 8 and three characters of 3 bytes, 8 bytes are taken and the cut to 7 leaves
  // two characters, 6 bytes.
  std::string whole = name ? std::string(name, strnlen(name, N)) : std::string();
  lb::CutUtf8(whole, N - 1);
  CopyText(dst, whole);
}

}  // namespace

// value is sent as the guild's area, in one byte.
void RequestBuilders::SendCreateGuild(const char* name, int value) {
  if (!LineStands()) return;
  CreateGuildRequest& b = PrepareSub<CreateGuildRequest>();
  CopyGuildName(b.guildName, name);
  b.area = static_cast<uint8_t>(value);
  connection_.SendMsg(request_);
}

// a and b are the two parts of the guild id; SendGuildApplyCancel takes the pair in the same
// order.
void RequestBuilders::SendGuildApply(uint32_t a, uint32_t b) {
  if (!LineStands()) return;
  PrepareSub<GuildApplyRequest>().guildId = LongId{a, b};
  connection_.SendMsg(request_);
}

// What is refreshed is the list of guilds applied to, not the list by area that SendFetchGuildList
// asks for.
void RequestBuilders::SendGuildListRefresh() {
  if (!LineStands()) return;
  PrepareSub<FetchAppliedGuildsRequest>();
  connection_.SendMsg(request_);
}

void RequestBuilders::SendGuildApplyCancel(uint32_t a, uint32_t b) {
  if (!LineStands()) return;
  PrepareSub<GuildApplyCancelRequest>().guildId = LongId{a, b};
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchMyGuildInfo() {
  if (!LineStands()) return;
  PrepareSub<FetchMyGuildInfoRequest>();
  connection_.SendMsg(request_);
}

// The optional values travel as a presence byte and the value: callers
// pass the byte and the value in order.
void RequestBuilders::SendModifyGuild(const char* text, int a, int b) {
  if (!LineStands()) return;
  ModifyGuildRequest& body = PrepareSub<ModifyGuildRequest>();
  CopyGuildName(body.guildName, text);
  // a is the presence byte and b the area, which sits at index 0 because the optional value is an
  // array. The name has no presence byte set here and is filled in on each call.
  body.hasArea = static_cast<uint8_t>(a);
  body.area[0] = static_cast<uint8_t>(b);
  connection_.SendMsg(request_);
}

// a tells whether the join setting b counts, and c whether text counts as the announcement. Both
// values are written whatever the presence bytes say, so the bytes alone tell the receiver what to
// use.
void RequestBuilders::SendGuildJoinSetting(int a, int b, int c, const char* text) {
  if (!LineStands()) return;
  GuildJoinSettingRequest& body = PrepareSub<GuildJoinSettingRequest>();
  body.hasJoinSetting = static_cast<uint8_t>(a);
  body.joinSetting[0] = static_cast<uint8_t>(b);
  body.hasAnnouncement = static_cast<uint8_t>(c);
  CopyText(body.announcement[0], text);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchGuildList(int area) {
  if (!LineStands()) return;
  PrepareSub<FetchGuildListRequest>().area = static_cast<uint8_t>(area);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFindGuild(const char* text) {
  if (!LineStands()) return;
  CopyText(PrepareSub<FindGuildRequest>().text, text);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchGuildRank(int area, int firstIndex, int count) {
  if (!LineStands()) return;
  FetchGuildRankRequest& b = PrepareSub<FetchGuildRankRequest>();
  b.area = static_cast<uint8_t>(area);
  b.first = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  connection_.SendMsg(request_);
}

// The chat pair's head is the message id and the open id, no more.
bool RequestBuilders::SendGuildMsgRequest(const char* text) {
  // The open id is read from the session, so without one nothing is sent. True means that the
  // request was handed to the connection, not that the text arrived.
  if (!LineStands() || !gSession) return false;
  LB_LOG("SendGuildMsgRequest");
  // PrepareSub is left out because it would fill the fuller head of message 300. The clearing
  // comes first, since it would wipe an open id written before it.
  ClearRequest(request_);
  CopyText(request_.head.openId, gSession->openId, gSession->openIdLength);
  GuildMsgRequest& b = proto::PrepareBody<GuildMsgRequest>(request_);
  b.guildId = GetRequestSources().GuildId();
  CopyText(b.text, text);
  connection_.SendMsg(request_);
  return true;
}

// Uses the same short head and the same return values as SendGuildMsgRequest, and asks for
// messages instead of sending one.
bool RequestBuilders::SendGetGuildMsg() {
  if (!LineStands() || !gSession) return false;
  ClearRequest(request_);
  CopyText(request_.head.openId, gSession->openId, gSession->openIdLength);
  GetGuildMsgRequest& b = proto::PrepareBody<GetGuildMsgRequest>(request_);
  b.guildId = GetRequestSources().GuildId();
  // The marker is read at the moment of the call, so it has to be up to date before this runs.
  b.msgCursor = static_cast<uint32_t>(guildChatMarker);
  connection_.SendMsg(request_);
  return true;
}

// Returns false when the line is down, so the caller learns that nothing was sent, which the void
// builders do not tell.
bool RequestBuilders::SendFetchGuildHeroes() {
  if (!LineStands()) return false;
  PrepareSub<FetchGuildHeroesRequest>();
  connection_.SendMsg(request_);
  return true;
}

// text is copied into the open id and value becomes the kind.
bool RequestBuilders::SendGuildPraise(const char* text, int value) {
  if (!LineStands()) return false;
  GuildPraiseRequest& b = PrepareSub<GuildPraiseRequest>();
  CopyText(b.openId, text);
  b.kind = static_cast<uint8_t>(value);
  connection_.SendMsg(request_);
  return true;
}

// The arguments come as first entry, count and then kind, while SendFetchFloorRank and
// SendFetchMailPage take the kind first.
void RequestBuilders::SendFetchGuildPage(int a, int b, int c) {
  if (!LineStands()) return;
  FetchGuildPageRequest& body = PrepareSub<FetchGuildPageRequest>();
  body.kind = static_cast<uint8_t>(c);
  body.first = static_cast<uint16_t>(a);
  body.count = static_cast<uint16_t>(b);
  connection_.SendMsg(request_);
}

// [SECTION] mail, daily stars, energy presents (the main page's requests)

void RequestBuilders::SendFetchMailCount() {
  if (!LineStands()) return;
  PrepareSub<FetchMailListRequest>();
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchMailPage(int kind, int firstIndex, int count) {
  if (!LineStands()) return;
  FetchMailPageRequest& b = PrepareSub<FetchMailPageRequest>();
  b.kind = static_cast<uint8_t>(kind);
  b.first = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchStarDaily() {
  if (!LineStands()) return;
  PrepareSub<FetchStarDailyRequest>();
  connection_.SendMsg(request_);
}

void RequestBuilders::SendFetchPresentList() {
  if (!LineStands()) return;
  PrepareSub<FetchPresentListRequest>();
  connection_.SendMsg(request_);
}

// friendOpenId names the friend who gets the energy; in SendAskEnergy it names the friend who is
// asked for it.
void RequestBuilders::SendPresentEnergy(const char* friendOpenId) {
  if (!LineStands()) return;
  CopyText(PrepareSub<PresentEnergyRequest>().friendOpenId, friendOpenId);
  connection_.SendMsg(request_);
}

void RequestBuilders::SendAskEnergy(const char* friendOpenId) {
  if (!LineStands()) return;
  CopyText(PrepareSub<AskEnergyRequest>().friendOpenId, friendOpenId);
  connection_.SendMsg(request_);
}

// value is sent as given, not turned round as SendSettingSwitch does.
void RequestBuilders::SendReceiveSwitch(int value) {
  if (!LineStands()) return;
  PrepareSub<SetReceiveSwitchRequest>().value = static_cast<uint8_t>(value);
  connection_.SendMsg(request_);
}

// Unlike SendBuyGoods, this puts no pay token into the request.
void RequestBuilders::SendKeyBuy(int buyId) {
  if (!LineStands()) return;
  PrepareSub<KeyBuyRequest>().buyId = static_cast<uint32_t>(buyId);
  connection_.SendMsg(request_);
}

}  // namespace GamePlay
