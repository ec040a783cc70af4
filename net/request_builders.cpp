// The request record, the identity head, the level keys and the builders
// of the requests below 300 (request_builders.h).
//
// [SECTION] request record and identity head
// [SECTION] login and log-out
// [SECTION] songs and play
// [SECTION] ranks, mail and marks
#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>

#include "core/game_services.h"
#include "core/login_platform.h"
#include "core/session.h"
#include "data/song_catalogue.h"
#include "net/connection_reports.h"
#include "net/game_connection.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/recon_process.h"
#include "net/request_builders.h"
#include "net/request_fields.h"
#include "net/request_sources.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"

namespace GamePlay {

namespace {

// Goes into the head of each request built here, both by FillIdentityHead and by SendFetchPost,
// which fills its head on its own.
constexpr uint16_t kRequestVersion = 155;
constexpr int kLoginTimeoutMs = 10000;
constexpr int kPlayTimeoutMs = 8000;
constexpr int kReportTimeoutMs = 15000;
// Taken from the body type itself, so the span loop in SendReport cannot run past the array if its
// size changes.
constexpr size_t kReportSpanRoom = std::size(ReportRequest{}.spans);
static_assert(std::size(PlayRequest{}.itemIds) == PlayIntent::kItemRoom, "a play's items fill the request's room");

GameServices& Services() { return Session::CurrentServices(); }

}  // namespace

// [SECTION] request record and identity head

ReconProcess& RequestBuilders::Recon() { return recon_ ? *recon_ : *ReconProcess::GetInstance(); }

// Recon() is asked on each call, so a procedure set later through SetRecon gets the time-outs
// registered from then on.
void RequestBuilders::AddTimeout(int id, ResponseTimeoutHandler* owner, int code, float ms) {
  Recon().AddResponseTimeout(id, owner, code, ms);
}

// All builders share one record; assigning a fresh one keeps fields of the last request, such as a
// play's serial in word0, out of the next.
void RequestBuilders::ClearRequest(MessageRecord& record) { record = MessageRecord{}; }

// Serials start at a random place, so a new run of the game never repeats
// those of an earlier one for the same player.
void RequestBuilders::StampPlayStart(MessageRecord& record) {
  // A serial of 0 means no play has started yet, so SamePlayAgain before the first start still
  // draws a new serial.
  if (!samePlayAgain_ || playSerial_ == 0) {
    static std::mt19937 random{std::random_device{}()};
    // Only the first play draws at random; later ones count on from it, so after 41 comes 42.
    playSerial_ = playSerial_ == 0 ? static_cast<uint32_t>(random()) : playSerial_ + 1;
    // Keeps 0 free for "no play yet": a random draw of 0, or 4294967295 + 1 wrapping to 0, becomes
    // 1.
    if (playSerial_ == 0) playSerial_ = 1;
  } else {
    LB_LOG("RequestBuilders: the play start sent again keeps its serial %u", playSerial_);
  }
  // The mark serves one start. A start refused by LineStands never gets here, so the mark stays
  // set for the next attempt.
  samePlayAgain_ = false;
  record.head.word0 = playSerial_;
}

bool RequestBuilders::LineStands() {
  if (connection_.m_bConnected) {
    // An open line arms the log again, so the next loss is noted once more.
    lineLossNoted_ = false;
    return true;
  }
  // An open that runs reports its own outcome.
  if (connection_.IsConnecting() || GetLoginPlatform() == 0 || !HasLoggedIn()) return false;
  // Only the log line is held to once per loss; the report below goes out for each refused
  // request.
  if (!lineLossNoted_) LB_LOG("RequestBuilders: a request on a closed line after a login; the game is told");
  lineLossNoted_ = true;
  GetConnectionReports().RequestOnClosedLine();
  return false;
}

// Writes only the fields named here and leaves word0 alone, so a play's serial has to be stamped
// after this has run.
void RequestBuilders::FillIdentityHead(MessageHead& head) {
  head.version = kRequestVersion;
  head.extraLength = 0;
  head.platform = static_cast<uint8_t>(GetLoginPlatform());
  // Without a session the head still carries version and platform; the identity fields keep what
  // they held, which after PrepareRequest is the cleared state.
  if (!gSession) return;
  head.openIdHash = gSession->openIdHash;
  CopyText(head.openId, gSession->openId, gSession->openIdLength);
  CopyText(head.openKey, gSession->accessToken, gSession->accessTokenLength);
}

// Hands out the one shared record, so a builder must finish filling it and call SendMsg before
// another builder runs; the next call wipes it.
MessageRecord& RequestBuilders::PrepareRequest() {
  ClearRequest(request_);
  FillIdentityHead(request_.head);
  return request_;
}

int32_t RequestBuilders::ChartLevelKey() {
  const RequestSources& s = GetRequestSources();
  // Key mode 1 with difficulty 2 gives 1 * 5 + 2 + 1 = 8. With both indexes in 0-2 the keys are
  // 1-3, 6-8 and 11-13, so 0 never names a chart.
  return s.ChartKeyMode() * 5 + s.ChartDifficulty() + 1;
}

int32_t RequestBuilders::MatchLevelKey() {
  const RequestSources& s = GetRequestSources();
  const LongId room = s.MatchRoomId();
  // Both words must be set for a room to count; with either at 0 the loaded chart decides.
  return room.word1 != 0 && room.word2 != 0 ? s.MatchLevelKey() : ChartLevelKey();
}

// [SECTION] login and log-out

void RequestBuilders::SendLoginRequest() {
  if (connection_.m_bLoggedIn) return;
  LB_LOG("send login msg!!!");
  GameServices& services = Services();
  // Tested before the loading display is shown, as no answer would come to end it.
  if (GetLoginPlatform() == 0) {
    GetConnectionReports().LoginWithoutPlatform();
    return;
  }
  services.ShowLoading();
  services.SetMapRefreshPending();
  MessageRecord& r = PrepareRequest();
  LoginRequest& b = proto::PrepareBody<LoginRequest>(r);
  // Tokens are secrets: only their lengths reach the log.
  LB_LOG("send openId %s\n", r.head.openId);
  LB_LOG("send openkey (%zu bytes)\n", strnlen(r.head.openKey, sizeof r.head.openKey));
  // The session may be absent; the request then goes out with an empty pay token.
  const long payLength = gSession ? gSession->payTokenLength : 0;
  LB_LOG("send paytoken (%ld bytes)\n", payLength);

  b.deviceType = static_cast<uint8_t>(GetDeviceKind());
  b.netStatus = static_cast<uint8_t>(services.GetReachabilityStatus());
  b.value2 = 2;
  b.clientVersion = services.GetVersionNumber();
  if (gSession) CopyText(b.payToken, gSession->payToken, gSession->payTokenLength);
  CopyText(b.channelId, GetPayChannelID());
  CopyText(b.machineName, GetMachineName());
  b.screenWidth = GetScreenWidth();
  b.screenHeight = GetScreenHeight();
  CopyText(b.macAddress, GetMacAddress());
  // Registered before the message is queued. Unlike the play requests, whose waiter comes from the
  // connection reports, a login's time-out goes to the handler given at construction.
  AddTimeout(kLoginTimeoutId, &loginTimeouts_, 0, kLoginTimeoutMs);
  // Must be read before m_bFirstLogin is cleared below: the first login sends 0, each later one 1.
  // Clearing it first would mark even the first as a relogin.
  b.relogin = connection_.m_bFirstLogin ? 0 : 1;
  connection_.SendMsg(r);
  if (gSession) gSession->loginRequestTime = GetTimeMs();
  connection_.m_bFirstLogin = false;
}

void RequestBuilders::SendLogout() {
  // Cleared even on a closed line; otherwise SendLoginRequest would take the player as still
  // logged in and return at once.
  connection_.m_bLoggedIn = false;
  // Leaving needs no line: a closed one brings no prompt here.
  if (!connection_.m_bConnected) return;
  LB_LOG("MessageManager:send logout msg!!!");
  MessageRecord& r = PrepareRequest();
  LogoutRequest& b = proto::PrepareBody<LogoutRequest>(r);
  if (gSession) CopyText(b.openId, gSession->openId, gSession->openIdLength);
  connection_.SendMsg(r);
  // Set only when a log-out was really queued; the closed-line return above leaves it as it was.
  connection_.m_bLogoutSent = true;
}

// [SECTION] songs and play

void RequestBuilders::SendFetchSongList() {
  if (!LineStands()) return;
  LB_LOG("MessageManager:send fetch song list msg!!!");
  MessageRecord& r = PrepareRequest();
  proto::PrepareBody<FetchSongListRequest>(r);
  connection_.SendMsg(r);
}

void RequestBuilders::SendFetchSongsInfo() {
  // The line is tested first, so a closed one is reported even when the kept songs make the
  // request needless.
  if (!LineStands() || HasKeptSongs()) return;
  LB_LOG("MessageManager:send fetch songs info!!!");
  MessageRecord& r = PrepareRequest();
  proto::PrepareBody<FetchSongRequest>(r).clientVersion = Services().GetVersionNumber();
  connection_.SendMsg(r);
}

void RequestBuilders::SendPlayRequest(const PlayIntent& play, int playedSeconds, PlayMode mode, int modeValue2,
                                     int modeValue) {
  if (!LineStands()) return;
  LB_LOG("MessageManager:send play msg!!!");
  const RequestSources& sources = GetRequestSources();
  MessageRecord& r = PrepareRequest();
  PlayRequest& b = proto::PrepareBody<PlayRequest>(r);
  // A negative id becomes 0; the bare cast would turn -1 into 65535, which looks like a real song.
  b.songId = static_cast<uint16_t>(std::max(play.songId, 0));
  const LongId room = sources.MatchRoomId();
  // Same room rule as MatchLevelKey, but outside a match the key comes from the play's own intent
  // and not from the loaded chart.
  b.levelKey = static_cast<uint8_t>(room.word1 != 0 && room.word2 != 0 ? sources.MatchLevelKey() : play.LevelKey());
  b.playedSeconds = static_cast<uint8_t>(playedSeconds);
  b.mode = static_cast<uint8_t>(mode);
  FillPlayItems(b.itemCount, b.itemIds, play.itemCount, play.Items(), "RequestBuilders::SendPlayRequest");
  // A friends' floor carries its map step, a floor its floor value and a
  // floor node challenge (asking as a race) both.
  if (mode == kPlayFriendsFloor) {
    b.modeValue2 = modeValue2;
  } else if (mode == kPlayFloor || mode == kPlayRace) {
    b.modeValue2 = modeValue2;
    b.modeValue = static_cast<uint32_t>(modeValue);
  } else {
    // The other modes send modeValue alone; modeValue2 stays at the zero the prepared body starts
    // with.
    b.modeValue = static_cast<uint32_t>(modeValue);
  }
  b.startTime = static_cast<int32_t>(std::time(nullptr));
  b.playSpeed = static_cast<uint8_t>(gSession ? gSession->playSpeed : 0);
  b.flag = 1;
  b.roomId = sources.MatchRoomId();
  // Copied as a raw block: a name that fills the member leaves no terminator.
  CopyBytes(b.songName, sources.ChartSongName());
  // Has to follow PrepareRequest, which clears the head, and come before SendMsg. The reports and
  // the result of this play then reuse the serial set here.
  StampPlayStart(r);
  AddTimeout(kPlayTimeoutId, GetConnectionReports().WaiterOf(PlayWaiter::kKeyMode), 0, kPlayTimeoutMs);
  connection_.SendMsg(r);
  // Reached only once the request is queued, so a refused start leaves no loading display behind.
  Services().ShowLoading();
}

// Sends one page of judged notes, plus the super-time spans in full, whichever page it is. The
// level key comes from the match or the loaded chart, while the song id comes from `play`.
void RequestBuilders::SendReport(const PlayIntent& play, int firstIndex) {
  if (!LineStands() || !play.HasSong()) return;
  LB_LOG("MessageManager:send report msg!!!");
  const RequestSources& sources = GetRequestSources();
  MessageRecord& r = PrepareRequest();
  ReportRequest& b = proto::PrepareBody<ReportRequest>(r);
  b.songId = static_cast<uint16_t>(play.songId);
  b.levelKey = static_cast<uint8_t>(MatchLevelKey());
  const int32_t total = sources.JudgementCount();
  const int32_t first = std::max(firstIndex, 0);
  // With 1203 judgements, first = 1000 gives 203 notes and first = 0 gives 500. From 1203 on it
  // gives 0, and the request goes out without notes.
  const int32_t n = first >= total ? 0 : std::min(total - first, kReportNotesPerRequest);
  for (int32_t i = 0; i < n; ++i) {
    // The index sent counts from the start of the play, not of this page, so pages can be joined.
    const int32_t j = first + i;
    const int32_t g = sources.ReportGrade(j);
    b.notes.push_back(JudgedNoteInfo{static_cast<uint16_t>(j), static_cast<uint8_t>(g)});
    // Sums the report codes of this request's notes only, not of the whole play.
    b.gradeSum += g;
    int32_t grade = 0;
    int32_t recorded[3] = {};
    // A detail is added only when the judgement exists and its first recorded value is 0, so
    // detailCount may be smaller than noteCount.
    if (sources.Judgement(j, grade, recorded) && recorded[0] == 0)
      b.details.push_back(JudgedNoteDetailInfo{static_cast<uint16_t>(recorded[2]), static_cast<uint32_t>(recorded[1]),
                                               static_cast<uint8_t>(g)});
  }
  b.noteCount = static_cast<uint16_t>(b.notes.size());
  b.detailCount = static_cast<uint16_t>(b.details.size());
  for (int i = 0; i < static_cast<int>(kReportSpanRoom); ++i) {
    // Preset to -1 so that a value the source leaves unwritten fails the test below.
    int32_t span[4] = {-1, -1, -1, -1};
    if (!sources.SuperTimeSpan(i, span)) continue;
    // Drops a span that has not fully started; cast to 16 bits, its -1 would be sent as 65535.
    if (span[0] < 0 || span[1] < 0 || span[2] < 0 || span[3] < 0) continue;
    // spanCount moves only for accepted spans, so they are packed: if slots 0 and 2 pass, they
    // land at 0 and 1.
    b.spans[b.spanCount++] = SuperTimeSpanInfo{static_cast<uint16_t>(span[0]), static_cast<uint16_t>(span[1]),
                                               static_cast<uint16_t>(span[2]), static_cast<uint16_t>(span[3])};
  }
  // Raised before use, so the first report carries 1. The same number is the time-out's code,
  // which tells reports apart although they share one time-out id.
  b.reportSeq = ++reportCounter_;
  StampPlay(r);
  AddTimeout(kReportTimeoutId, GetConnectionReports().WaiterOf(PlayWaiter::kKeyMode), b.reportSeq, kReportTimeoutMs);
  connection_.SendMsg(r);
}

void RequestBuilders::SendReports(const PlayIntent& play, int firstIndex, int judged) {
  // With judged = 1203 from 0 the requests start at 0, 500 and 1000. If nothing was judged from
  // firstIndex on, none is sent.
  for (int first = std::max(firstIndex, 0); first < judged; first += kReportNotesPerRequest) SendReport(play, first);
}

// Registers no time-out here, unlike the start and the reports.
void RequestBuilders::SendResult(const PlayIntent& play, int failed) {
  if (!LineStands() || !play.HasSong()) return;
  LB_LOG("MessageManager:send result msg!!!");
  MessageRecord& r = PrepareRequest();
  GameScoreRequest& b = proto::PrepareBody<GameScoreRequest>(r);
  b.songId = static_cast<uint16_t>(play.songId);
  b.modeKey = static_cast<uint8_t>(MatchLevelKey());
  b.gameOver = static_cast<uint8_t>(failed);
  b.playSpeed = static_cast<uint8_t>(gSession ? gSession->playSpeed : 0);
  GetRequestSources().FillStatistics(StatsProfile::GameScore, &b.stats);
  // Takes the serial as the last start left it, tying the result to that play.
  StampPlay(r);
  connection_.SendMsg(r);
}

// [SECTION] ranks, mail and marks

void RequestBuilders::SendFetchRank(int rankKind, int firstIndex, int count, int value3, int value2, int value1) {
  const RequestSources& sources = GetRequestSources();
  // The three values arrive here in the order 3, 2, 1 and are passed on as 1, 2, 3; keep the swap
  // when changing either signature.
  SendRankRequest(sources.SelectionSongId(), sources.SelectionLevelKey(), rankKind, firstIndex, count, value1, value2,
                  value3);
}

void RequestBuilders::SendFetchPaPaRank(int songId, int levelKey, int rankKind, int firstIndex, int count) {
  SendRankRequest(songId, levelKey, rankKind, firstIndex, count, 0, 0, 0);
}

void RequestBuilders::SendRankRequest(int songId, int levelKey, int rankKind, int firstIndex, int count, int value1,
                                     int value2, int value3) {
  if (!LineStands()) return;
  LB_LOG("MessageManager:send fetch rank msg!!!");
  MessageRecord& r = PrepareRequest();
  FetchRankRequest& b = proto::PrepareBody<FetchRankRequest>(r);
  b.songId = static_cast<uint16_t>(songId);
  b.levelKey = static_cast<uint8_t>(levelKey);
  b.rankKind = static_cast<uint8_t>(rankKind);
  b.value1 = static_cast<uint16_t>(value1);
  b.value2 = static_cast<uint8_t>(value2);
  b.value3 = static_cast<uint8_t>(value3);
  b.firstIndex = static_cast<uint16_t>(firstIndex);
  b.count = static_cast<uint16_t>(count);
  connection_.SendMsg(r);
}

void RequestBuilders::SendFetchSongRankDetail(int songId, const char* playerId) {
  if (!LineStands()) return;
  MessageRecord& r = PrepareRequest();
  FetchSongRankDetailRequest& b = proto::PrepareBody<FetchSongRankDetailRequest>(r);
  b.songId = static_cast<uint16_t>(std::max(songId, 0));
  // Reads the loaded chart even during a match, as it does not go through MatchLevelKey.
  b.modeKey = static_cast<uint8_t>(ChartLevelKey());
  CopyText(b.openId, playerId);
  connection_.SendMsg(r);
}

// Skips LineStands, so on a closed line it neither drops the request nor raises the reconnect
// prompt.
void RequestBuilders::SendActiveLoginRequest(int day) {
  MessageRecord& r = PrepareRequest();
  proto::PrepareBody<ActiveLoginRequest>(r).day = static_cast<uint8_t>(day);
  connection_.SendMsg(r);
}

void RequestBuilders::SendBuyJing(int a, int b, int c) {
  if (!LineStands()) return;
  LB_LOG("MessageManager:Send buy jing Msg ");
  MessageRecord& r = PrepareRequest();
  // The body is that of a message box page: `a` is its kind, `b` the start and `c` the page size.
  FetchMsgBoxPageRequest& body = proto::PrepareBody<FetchMsgBoxPageRequest>(r);
  body.kind = static_cast<uint8_t>(a);
  body.start = static_cast<uint16_t>(b);
  body.pageSize = static_cast<uint16_t>(c);
  connection_.SendMsg(r);
}

void RequestBuilders::SendFetchMsgBox(int kind) {
  if (!LineStands()) return;
  MessageRecord& r = PrepareRequest();
  proto::PrepareBody<FetchMsgBoxRequest>(r).kind = static_cast<uint8_t>(kind);
  connection_.SendMsg(r);
}

void RequestBuilders::SendFetchHeadUrl(const char* playerId) {
  if (!LineStands()) return;
  MessageRecord& r = PrepareRequest();
  FetchHeadUrlRequest& b = proto::PrepareBody<FetchHeadUrlRequest>(r);
  b.playerCount = 1;
  // The list must hold its entry before players[0] is written, and its size must agree with
  // playerCount.
  b.players.resize(1);
  CopyText(b.players[0].openId, playerId);
  connection_.SendMsg(r);
}

void RequestBuilders::SendMarkSong(int songId, int add) {
  if (!LineStands()) return;
  MessageRecord& r = PrepareRequest();
  MarkSongRequest& b = proto::PrepareBody<MarkSongRequest>(r);
  b.songId = static_cast<uint16_t>(songId);
  b.mark = static_cast<uint8_t>(add);
  connection_.SendMsg(r);
}

// The post request carries no platform and no identity but the hash.
void RequestBuilders::SendFetchPost() {
  if (!LineStands()) return;
  // Goes round PrepareRequest because that would fill in platform, open id and key; the shared
  // record must therefore be cleared by hand.
  MessageRecord& r = request_;
  ClearRequest(r);
  r.head.version = kRequestVersion;
  if (gSession) r.head.openIdHash = gSession->openIdHash;
  proto::PrepareBody<YARN_FetchPostRequest>(r).flag = 1;
  connection_.SendMsg(r);
}

}  // namespace GamePlay
