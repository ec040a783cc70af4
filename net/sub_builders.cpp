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

#include "app/game.h"
#include "app/game_services.h"
#include "app/stage_id.h"
#include "data/song_catalogue.h"
#include "net/message_manager.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "net/recon_process.h"
#include "net/request_fields.h"
#include "net/request_sources.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

constexpr int kPaPaPlayTimeoutMs = 8000;
constexpr int kPaPaResultTimeoutMs = 6000;

GameServices& Services() { return Game::CurrentServices(); }


}  // namespace

// [SECTION] floors, races and the shop

void MessageManager::SendFetchFloorInfo() {
  if (!m_bConnected) return;
  PrepareSub<FetchFloorInfoRequest>().floorId = static_cast<uint32_t>(GetRequestSources().FloorNodeId());
  SendMsg(request_);
}

void MessageManager::SendFetchFloorState() {
  if (!m_bConnected) return;
  PrepareSub<FetchFloorInfoRequest>();
  SendMsg(request_);
}

void MessageManager::SendFloorResult(int failed, int hp, int floorValue, int modeCode) {
  if (!m_bConnected) return;
  FloorResultRequest& b = PrepareSub<FloorResultRequest>();
  b.gameOver = static_cast<uint8_t>(failed);
  b.hp = static_cast<uint32_t>(hp);
  b.floorToken = static_cast<uint32_t>(floorValue);
  b.floorId = static_cast<uint32_t>(GetRequestSources().FloorNodeId());
  GetRequestSources().FillStatistics(StatsProfile::FloorResult, &b.stats);
  b.playMode = static_cast<uint8_t>(modeCode);
  SendMsg(request_);
}

void MessageManager::SendOpenFloorBox(int boxIndex) {
  if (!m_bConnected) return;
  LB_LOG("send open floorbox msg!!!");
  OpenFloorBoxRequest& b = PrepareSub<OpenFloorBoxRequest>();
  b.boxIndex = static_cast<uint8_t>(boxIndex);
  b.floorId = static_cast<uint32_t>(GetRequestSources().FloorNodeId());
  SendMsg(request_);
}

void MessageManager::SendRaceApply(int raceId, int flag) {
  if (!m_bConnected) return;
  RaceApplyRequest& b = PrepareSub<RaceApplyRequest>();
  b.raceId = static_cast<uint32_t>(raceId);
  b.division = static_cast<uint8_t>(flag);
  SendMsg(request_);
}

void MessageManager::SendEnterRace(int raceId) {
  if (!m_bConnected) return;
  PrepareSub<FetchRaceInfoRequest>().raceId = static_cast<uint32_t>(raceId);
  SendMsg(request_);
}

void MessageManager::SendGALA2013GetSong(int value) {
  if (!m_bConnected) return;
  LB_LOG("Send MsgID_GALA2013GetSong_Request Msg ");
  PrepareSub<GALA2013GetSongRequest>().raceId = static_cast<uint32_t>(value);
  SendMsg(request_);
}

void MessageManager::SendSummarize(int signUpState, int division, int ignored, int raceId) {
  (void)ignored;
  if (!m_bConnected) return;
  const SongRecord* song = SongCatalog::GetInstance()->GetCurrentSong();
  if (!song) return;
  RaceResultRequest& b = PrepareSub<RaceResultRequest>();
  b.raceId = static_cast<uint32_t>(raceId);
  b.signUpState = static_cast<uint8_t>(signUpState);
  b.division = static_cast<uint8_t>(division);
  b.songId = static_cast<uint16_t>(song->songId);
  b.levelKey = static_cast<uint8_t>(ChartLevelKey());
  GetRequestSources().FillStatistics(StatsProfile::RaceResult, &b.stats);
  SendMsg(request_);
}

// The pay token is a secret: it is sent, never logged.
void MessageManager::SendBuyGoods(int goodsId, int count) {
  if (!m_bConnected) return;
  BuyGoodsRequest& b = PrepareSub<BuyGoodsRequest>();
  b.value = static_cast<uint8_t>(count);
  b.goodsId = static_cast<uint32_t>(goodsId);
  if (gGame) CopyText(b.payToken, gGame->payToken, gGame->payTokenLength);
  SendMsg(request_);
}

void MessageManager::SendFetchFloorRank(int kind, int firstIndex, int count) {
  if (!m_bConnected) return;
  FetchFloorRankRequest& b = PrepareSub<FetchFloorRankRequest>();
  b.kind = static_cast<uint8_t>(kind);
  b.start = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  SendMsg(request_);
}

void MessageManager::SendFloorQuery() {
  if (!m_bConnected) return;
  PrepareSub<EnterFloorRequest>().floorId = static_cast<uint32_t>(GetRequestSources().FloorNodeId());
  SendMsg(request_);
}

void MessageManager::SendMessageBoxAction(int value, const char* mailKey) {
  if (!m_bConnected) return;
  MailActionRequest& b = PrepareSub<MailActionRequest>();
  CopyText(b.mailKey, mailKey);
  b.action = static_cast<uint8_t>(value);
  SendMsg(request_);
  Services().ShowLoading();
}

void MessageManager::SendFetchMusicInfo(int a, int b) {
  if (!m_bConnected) return;
  const SongRecord* song = SongCatalog::GetInstance()->GetCurrentSong();
  if (!song) return;
  FetchMusicInfoRequest& body = PrepareSub<FetchMusicInfoRequest>();
  body.raceId = static_cast<uint32_t>(gGame ? gGame->raceId : 0);
  body.signUpState = static_cast<uint8_t>(a);
  body.division = static_cast<uint8_t>(b);
  body.songId = static_cast<uint16_t>(song->songId);
  body.levelKey = static_cast<uint8_t>(ChartLevelKey());
  SendMsg(request_);
}

void MessageManager::SendFetchFriendGifts() {
  if (!m_bConnected) return;
  PrepareSub<FetchFriendGiftsRequest>();
  SendMsg(request_);
}

void MessageManager::SendActivityEvent(int kind, int value) {
  if (!m_bConnected) return;
  ActivityEventRequest& b = PrepareSub<ActivityEventRequest>();
  b.kind = static_cast<uint16_t>(kind);
  b.value = static_cast<uint16_t>(value);
  SendMsg(request_);
}

void MessageManager::SendSelectSong(int songId, int difficulty) {
  if (!m_bConnected) return;
  BuySongLevelRequest& b = PrepareSub<BuySongLevelRequest>();
  b.songId = static_cast<uint16_t>(songId);
  b.levelKey = static_cast<uint8_t>(GetRequestSources().ChartKeyMode() * 5 + difficulty + 1);
  SendMsg(request_);
}

// [SECTION] play: pause, revive, the PaPa play and the results

void MessageManager::SendGamePause() {
  if (!m_bConnected) return;
  PrepareSub<GamePauseRequest>();
  SendMsg(request_);
}

void MessageManager::SendGameResume() {
  if (!m_bConnected) return;
  PrepareSub<GameResumeRequest>();
  SendMsg(request_);
}

void MessageManager::SendMainPageQuery() {
  if (!m_bConnected) return;
  PrepareSub<FetchShortFloorRequest>();
  SendMsg(request_);
}

void MessageManager::SendRevive(int value, int flag) {
  if (!m_bConnected) return;
  ReviveRequest& b = PrepareSub<ReviveRequest>();
  b.songId = static_cast<uint16_t>(value);
  b.flag = static_cast<uint8_t>(flag);
  SendMsg(request_);
}

void MessageManager::SendPaPaPlay(int songId, int playedSeconds, int itemCount) {
  (void)songId;
  if (!m_bConnected) return;
  LB_LOG("send play msg!!!");
  const RequestSources& sources = GetRequestSources();
  uint16_t rowSong = 0;
  uint8_t rowLevel = 0;
  if (!sources.PaPaSongRow(rowSong, rowLevel)) return;
  PaPaPlayRequest& b = PrepareSub<PaPaPlayRequest>();
  b.songId = rowSong;
  b.difficulty = rowLevel;
  b.playedSeconds = static_cast<uint8_t>(playedSeconds);
  FillPlayItems(b.itemCount, b.itemIds, itemCount, sources.SelectedItems(), "MessageManager::SendPaPaPlay");
  b.startTime = static_cast<uint32_t>(std::time(nullptr));
  b.flag = 1;
  b.roomId = sources.MatchRoomId();
  AddTimeout(kPaPaPlayTimeoutId, StageTimeoutOwner(StageId::kPaPaGame), 0, kPaPaPlayTimeoutMs);
  SendMsg(request_);
  Services().ShowLoading();
}

void MessageManager::SendPaPaReport(const std::vector<PaPaJudgementEntry>& judgements, int firstIndex) {
  if (!m_bConnected) return;
  uint16_t rowSong = 0;
  uint8_t rowLevel = 0;
  if (!GetRequestSources().PaPaSongRow(rowSong, rowLevel)) return;
  PaPaReportRequest& b = PrepareSub<PaPaReportRequest>();
  b.songId = rowSong;
  b.difficulty = rowLevel;
  const int total = static_cast<int>(judgements.size());
  const int first = std::max(firstIndex, 0);
  const int n = first >= total ? 0 : std::min(total - first, kPaPaReportEntriesPerRequest);
  for (int i = 0; i < n; ++i) {
    const PaPaJudgementEntry& e = judgements[static_cast<size_t>(first + i)];
    PaPaNoteJudgement& j = b.notes.emplace_back();
    j.noteIndex = static_cast<uint16_t>(first + i);
    j.judgement = static_cast<uint8_t>(e.grade + 1);
    static_assert(kPaPaJudgementByte3 == PaPaJudgementByte3::RandomMark);
    j.noteKind = e.randomMark;
    j.flag = e.head != 0 ? 1 : 2;
  }
  b.noteCount = static_cast<uint16_t>(b.notes.size());
  b.reportSeq = static_cast<uint32_t>(++papaReportCounter_);
  SendMsg(request_);
}

void MessageManager::SendPaPaResult(int flag) {
  if (!m_bConnected) return;
  uint16_t rowSong = 0;
  uint8_t rowLevel = 0;
  if (!GetRequestSources().PaPaSongRow(rowSong, rowLevel)) return;
  LB_LOG("send paparesult msg!!!");
  PaPaResultRequest& b = PrepareSub<PaPaResultRequest>();
  b.songId = rowSong;
  b.difficulty = rowLevel;
  b.gameOver = static_cast<uint8_t>(flag);
  GetRequestSources().FillStatistics(StatsProfile::PaPaResult, &b.stats);
  SendMsg(request_);
  if (flag == 0) AddTimeout(kPaPaResultTimeoutId, StageTimeoutOwner(StageId::kPaPaGame), 0, kPaPaResultTimeoutMs);
}

void MessageManager::SendSurviveResult(int a, int b) {
  if (!m_bConnected) return;
  const SongRecord* song = SongCatalog::GetInstance()->GetCurrentSong();
  if (!song) return;
  LB_LOG("MessageManager:send result msg!!!");
  SurviveResultRequest& body = PrepareSub<SurviveResultRequest>();
  body.activityId = static_cast<uint32_t>(a);
  body.songId = static_cast<uint16_t>(song->songId);
  body.levelKey = static_cast<uint8_t>(ChartLevelKey());
  body.playSeconds = static_cast<uint32_t>(b);
  GetRequestSources().FillStatistics(StatsProfile::SurviveResult, &body.stats);
  SendMsg(request_);
}

// [SECTION] pages, quests, versus, roles and settings

void MessageManager::SendPaPaPageQuery(int kind, int firstIndex, int count) {
  if (!m_bConnected) return;
  FetchPaPaMsgBoxRequest& b = PrepareSub<FetchPaPaMsgBoxRequest>();
  b.kind = static_cast<uint8_t>(kind);
  b.start = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  SendMsg(request_);
}

void MessageManager::SendFetchItems() {
  if (!m_bConnected) return;
  PrepareSub<FetchItemsRequest>();
  SendMsg(request_);
}

void MessageManager::SendSelectModeQuery() {
  if (!m_bConnected) return;
  PrepareSub<SelectModeQueryRequest>();
  SendMsg(request_);
}

void MessageManager::SendFetchQuests() {
  if (!m_bConnected) return;
  PrepareSub<FetchQuestsRequest>();
  SendMsg(request_);
}

void MessageManager::SendReceiveQuestPrize(int a, int b) {
  if (!m_bConnected) return;
  ReceiveQuestPrizeRequest& body = PrepareSub<ReceiveQuestPrizeRequest>();
  body.value1 = static_cast<uint32_t>(b);
  body.questId = static_cast<uint32_t>(a);
  SendMsg(request_);
}

void MessageManager::SendMainPageFlag(int value) {
  if (!m_bConnected) return;
  PrepareSub<MainPageFlagRequest>().flag = static_cast<uint8_t>(value);
  SendMsg(request_);
}

void MessageManager::SendOperationReport(int operationId, int value) {
  if (!m_bConnected) return;
  OperationReportRequest& b = PrepareSub<OperationReportRequest>();
  b.operationId = static_cast<uint32_t>(operationId);
  b.value = static_cast<uint32_t>(value);
  b.count = 1;
  SendMsg(request_);
}

void MessageManager::SendPvpEnter(int roomType) {
  if (!m_bConnected) return;
  PrepareSub<PvpEnterRequest>().roomType = static_cast<uint32_t>(roomType);
  SendMsg(request_);
  Services().ShowLoading();
}

void MessageManager::SendOpenPvpBox(int value) {
  if (!m_bConnected) return;
  LB_LOG("send open floorbox msg!!!");
  PrepareSub<OpenPvpBoxRequest>().boxId = static_cast<uint32_t>(value);
  SendMsg(request_);
}

void MessageManager::SendFetchPvpInfo(int kind) {
  if (!m_bConnected) return;
  PrepareSub<FetchPvpInfoRequest>().kind = static_cast<uint8_t>(kind);
  SendMsg(request_);
  Services().ShowLoading();
}

void MessageManager::SendFetchPvpResult(uint32_t a, uint32_t b) {
  if (!m_bConnected) return;
  PrepareSub<FetchPvpResultRequest>().matchId = LongId{a, b};
  SendMsg(request_);
  Services().ShowLoading();
}

void MessageManager::SendPvpMainQuery() {
  if (!m_bConnected) return;
  PrepareSub<PvpMainQueryRequest>();
  SendMsg(request_);
  Services().ShowLoading();
}

void MessageManager::SendFetchSurviveActInfo() {
  if (!m_bConnected) return;
  PrepareSub<FetchSurviveActInfoRequest>();
  SendMsg(request_);
}

void MessageManager::SendSurviveBegin(int activityId, int first, int count) {
  if (!m_bConnected) return;
  SurviveBeginRequest& b = PrepareSub<SurviveBeginRequest>();
  b.activityId = static_cast<uint32_t>(activityId);
  b.first = static_cast<uint16_t>(first);
  b.count = static_cast<uint16_t>(count);
  SendMsg(request_);
}

void MessageManager::SendFetchRoleData() {
  if (!m_bConnected) return;
  PrepareSub<FetchRoleDataRequest>();
  SendMsg(request_);
}

void MessageManager::SendRoleInfoRequest(int roleId) {
  if (!m_bConnected) return;
  PrepareSub<RoleInfoRequest>().roleId = static_cast<uint16_t>(roleId);
  SendMsg(request_);
}

void MessageManager::SendRoleUpgrade(int roleId) {
  if (!m_bConnected) return;
  PrepareSub<RoleUpgradeRequest>().roleId = static_cast<uint16_t>(roleId);
  SendMsg(request_);
}

void MessageManager::SendChangeRole(int roleId) {
  if (!m_bConnected) return;
  PrepareSub<ChangeRoleRequest>().roleId = static_cast<uint16_t>(roleId);
  SendMsg(request_);
}

void MessageManager::SendPvpScoreQuery(int value) {
  if (!m_bConnected) return;
  PrepareSub<PvpScoreQueryRequest>().value = static_cast<uint32_t>(value);
  SendMsg(request_);
}

void MessageManager::SendSettingSwitch(int state) {
  if (!m_bConnected) return;
  PrepareSub<SettingSwitchRequest>().switchOn = static_cast<uint8_t>(state ^ 1);
  SendMsg(request_);
}

void MessageManager::SendReceiveReward(uint32_t a, uint32_t b) {
  if (!m_bConnected) return;
  PrepareSub<ReceiveRewardRequest>().rewardKey = LongId{a, b};
  SendMsg(request_);
}

// The access token is a secret: it is sent, never logged.
void MessageManager::SendRefreshToken() {
  if (!m_bConnected) return;
  RefreshTokenRequest& b = PrepareSub<RefreshTokenRequest>();
  if (gGame) CopyText(b.openKey, gGame->accessToken, gGame->accessTokenLength);
  SendMsg(request_);
}

void MessageManager::SendMapEnter() {
  Services().ShowLoading();
  PrepareSub<MapEnterRequest>();
  SendMsg(request_);
}

void MessageManager::SendFriendsFloorAction(int a, int b) {
  if (!m_bConnected) return;
  FetchFloorFriendsRequest& body = PrepareSub<FetchFloorFriendsRequest>();
  body.first = static_cast<uint16_t>(a);
  body.count = static_cast<uint16_t>(b);
  SendMsg(request_);
}

void MessageManager::SendFriendsFloorInvite(const char* friendId) {
  if (!m_bConnected) return;
  CopyText(PrepareSub<FriendsFloorInviteRequest>().friendOpenId, friendId);
  SendMsg(request_);
}

void MessageManager::SendFetchFriendFloorRank(int kind, int firstIndex, int count, int value) {
  if (!m_bConnected) return;
  FetchFriendFloorRankRequest& b = PrepareSub<FetchFriendFloorRankRequest>();
  b.kind = static_cast<uint8_t>(kind);
  b.floor = static_cast<uint16_t>(value);
  b.first = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  SendMsg(request_);
}

// [SECTION] guilds

void MessageManager::SendCreateGuild(const char* name, int value) {
  if (!m_bConnected) return;
  CreateGuildRequest& b = PrepareSub<CreateGuildRequest>();
  CopyText(b.guildName, name);
  b.area = static_cast<uint8_t>(value);
  SendMsg(request_);
}

void MessageManager::SendGuildApply(uint32_t a, uint32_t b) {
  if (!m_bConnected) return;
  PrepareSub<GuildApplyRequest>().guildId = LongId{a, b};
  SendMsg(request_);
}

void MessageManager::SendGuildListRefresh() {
  if (!m_bConnected) return;
  PrepareSub<FetchAppliedGuildsRequest>();
  SendMsg(request_);
}

void MessageManager::SendGuildApplyCancel(uint32_t a, uint32_t b) {
  if (!m_bConnected) return;
  PrepareSub<GuildApplyCancelRequest>().guildId = LongId{a, b};
  SendMsg(request_);
}

void MessageManager::SendFetchMyGuildInfo() {
  if (!m_bConnected) return;
  PrepareSub<FetchMyGuildInfoRequest>();
  SendMsg(request_);
}

// The optional values travel as a presence byte and the value: callers
// pass the byte and the value in order.
void MessageManager::SendModifyGuild(const char* text, int a, int b) {
  if (!m_bConnected) return;
  ModifyGuildRequest& body = PrepareSub<ModifyGuildRequest>();
  CopyText(body.guildName, text);
  body.hasArea = static_cast<uint8_t>(a);
  body.area[0] = static_cast<uint8_t>(b);
  SendMsg(request_);
}

void MessageManager::SendGuildJoinSetting(int a, int b, int c, const char* text) {
  if (!m_bConnected) return;
  GuildJoinSettingRequest& body = PrepareSub<GuildJoinSettingRequest>();
  body.hasJoinSetting = static_cast<uint8_t>(a);
  body.joinSetting[0] = static_cast<uint8_t>(b);
  body.hasAnnouncement = static_cast<uint8_t>(c);
  CopyText(body.announcement[0], text);
  SendMsg(request_);
}

void MessageManager::SendFetchGuildList(int area) {
  if (!m_bConnected) return;
  PrepareSub<FetchGuildListRequest>().area = static_cast<uint8_t>(area);
  SendMsg(request_);
}

void MessageManager::SendFindGuild(const char* text) {
  if (!m_bConnected) return;
  CopyText(PrepareSub<FindGuildRequest>().text, text);
  SendMsg(request_);
}

void MessageManager::SendFetchGuildRank(int area, int firstIndex, int count) {
  if (!m_bConnected) return;
  FetchGuildRankRequest& b = PrepareSub<FetchGuildRankRequest>();
  b.area = static_cast<uint8_t>(area);
  b.first = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  SendMsg(request_);
}

// The chat pair's head is the message id and the open id, no more.
void MessageManager::SendGuildMsgRequest(const char* text) {
  if (!m_bConnected || !gGame) return;
  LB_LOG("SendGuildMsgRequest");
  ClearRequest(request_);
  CopyText(request_.head.openId, gGame->openId, gGame->openIdLength);
  GuildMsgRequest& b = proto::PrepareBody<GuildMsgRequest>(request_);
  b.guildId = GetRequestSources().GuildId();
  CopyText(b.text, text);
  SendMsg(request_);
}

void MessageManager::SendGetGuildMsg() {
  if (!m_bConnected || !gGame) return;
  ClearRequest(request_);
  CopyText(request_.head.openId, gGame->openId, gGame->openIdLength);
  GetGuildMsgRequest& b = proto::PrepareBody<GetGuildMsgRequest>(request_);
  b.guildId = GetRequestSources().GuildId();
  b.msgCursor = static_cast<uint32_t>(guildChatMarker);
  SendMsg(request_);
}

void MessageManager::SendFetchGuildHeroes() {
  if (!m_bConnected) return;
  PrepareSub<FetchGuildHeroesRequest>();
  SendMsg(request_);
}

void MessageManager::SendGuildPraise(const char* text, int value) {
  if (!m_bConnected) return;
  GuildPraiseRequest& b = PrepareSub<GuildPraiseRequest>();
  CopyText(b.openId, text);
  b.kind = static_cast<uint8_t>(value);
  SendMsg(request_);
}

void MessageManager::SendFetchGuildPage(int a, int b, int c) {
  if (!m_bConnected) return;
  FetchGuildPageRequest& body = PrepareSub<FetchGuildPageRequest>();
  body.kind = static_cast<uint8_t>(c);
  body.first = static_cast<uint16_t>(a);
  body.count = static_cast<uint16_t>(b);
  SendMsg(request_);
}

// [SECTION] mail, daily stars, energy presents (the main page's requests)

void MessageManager::SendFetchMailCount() {
  if (!m_bConnected) return;
  PrepareSub<FetchMailListRequest>();
  SendMsg(request_);
}

void MessageManager::SendFetchMailPage(int kind, int firstIndex, int count) {
  if (!m_bConnected) return;
  FetchMailPageRequest& b = PrepareSub<FetchMailPageRequest>();
  b.kind = static_cast<uint8_t>(kind);
  b.first = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  SendMsg(request_);
}

void MessageManager::SendFetchStarDaily() {
  if (!m_bConnected) return;
  PrepareSub<FetchStarDailyRequest>();
  SendMsg(request_);
}

void MessageManager::SendFetchPresentList() {
  if (!m_bConnected) return;
  PrepareSub<FetchPresentListRequest>();
  SendMsg(request_);
}

void MessageManager::SendPresentEnergy(const char* friendOpenId) {
  if (!m_bConnected) return;
  CopyText(PrepareSub<PresentEnergyRequest>().friendOpenId, friendOpenId);
  SendMsg(request_);
}

void MessageManager::SendAskEnergy(const char* friendOpenId) {
  if (!m_bConnected) return;
  CopyText(PrepareSub<AskEnergyRequest>().friendOpenId, friendOpenId);
  SendMsg(request_);
}

void MessageManager::SendReceiveSwitch(int value) {
  if (!m_bConnected) return;
  PrepareSub<SetReceiveSwitchRequest>().value = static_cast<uint8_t>(value);
  SendMsg(request_);
}

}  // namespace GamePlay
