// [SECTION] index: construction | entry and leaving | the frame | the
// result's wait and the reconnect | messages | the song and its cover
#include "pvp/pvp_state_stage.h"

#include "app/connection_flow.h"
#include "app/game.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/answer_checks.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_start.h"
#include "net/game_connection.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_418_450.h"
#include "net/recon_process.h"
#include "net/request_sources.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "pvp/pvp_level_change_stage.h"
#include "pvp/pvp_state_ui.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

namespace {

// The stage made last, or null. It does not own the stage: the constructor sets it and the
// destructor clears it.
PvpStateStage* gPvpState = nullptr;

constexpr int32_t kEntryAnswer = SubId::kPvpEnterResponse;
constexpr int32_t kMatchFound = SubId::kPvpMatchFoundNotify;
constexpr int32_t kMatchResult = SubId::kPvpMatchResultNotify;
constexpr uint32_t kLoginAnswer = MsgId::kLoginResponse;

constexpr int32_t kTextNoOpponent = TextId::kVersusNoOpponent;
constexpr int32_t kTextOk = TextId::kMessageOk;
constexpr int32_t kTextErrorButton = TextId::kBoxOk;
constexpr int32_t kCoverPriority = 1;

GameConfig* Config() { return GameConfig::GetInstance(); }

void ShowErrorBox(int32_t code) {
  ShowMessageBox("", Config()->GetErrorText(code), Config()->GetTableText(kTextErrorButton));
}

// A room id is a pair of words and both must match; one alone does not identify a room.
bool SameRoom(const LongId& id, const uint32_t words[2]) { return id.word1 == words[0] && id.word2 == words[1]; }

}  // namespace

// [SECTION] construction

PvpStateStage::PvpStateStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  // The login answer has its own message id, apart from the one that carries the sub messages, so
  // it needs its own registration.
  WantMessage(static_cast<int>(kLoginAnswer));
  gPvpState = this;
}

PvpStateStage::~PvpStateStage() {
  // Cleared only when it still points here, so destroying an older stage does not wipe out a newer
  // one.
  if (gPvpState == this) gPvpState = nullptr;
  // The reconnect prompt is given a pointer to this stage, which must not outlive it.
  ConnectionFlow::GetInstance()->Forget(this);
}

PvpStateStage* PvpStateStage::GetInstance() { return gPvpState; }

PvpStateUIImpl* PvpStateStage::Screen() const { return static_cast<PvpStateUIImpl*>(window); }

// Looks the row up by the current RoomType at each use, so no pointer is kept across a table
// reload. It gives null without tables or for a type that has no row, and callers must handle
// both.
const RoomRow* PvpStateStage::FindRoomRow() const {
  const TableReader* tables = TableReader::GetInstance();
  return tables ? tables->Find<RoomRow>(RoomType) : nullptr;
}

std::string PvpStateStage::GetOpponentIconName() const {
  const PvpStateUIImpl* screen = Screen();
  // Without a window the key is empty, which ShowOpponentHead turns into the default head.
  return screen ? screen->OppHeadKey : std::string();
}

void PvpStateStage::ShowOpponentHead(MYUI::Picture* picture) const {
  if (picture == nullptr) return;
  const std::string key = GetOpponentIconName();
  PlayerDataHelper* heads = PlayerDataHelper::GetInstance();
  if (key.empty()) {
    heads->SetDefaultHead(picture);
  } else {
    heads->SetHeadPicture(key, picture, 1);
  }
}

// [SECTION] entry and leaving

void PvpStateStage::Enter() {
  ScreenKit::EnterScreen(window, &PvpStateUI::Create);
  WaitTimer = kWaitMs;
  // The rank level from before the match. OnMatchResult compares against it to tell whether the
  // match moved the player up or down.
  StartRankLevel = MessageManager::GetInstance()->PvpRankLevel();
  if (PvpStateUIImpl* screen = Screen()) screen->ShowState(MatchState);
  // The play result goes out before its wait is armed, so the time-out below measures the server's
  // answer to it.
  FinishReporting();
  if (AwaitsResult()) AwaitResult();
}

// The song ended on the key-mode game: the play result goes now, after the
// reports again when their answer was late.
void PvpStateStage::FinishReporting() {
  // Both conditions are needed: the stage is also entered to wait for an opponent, and then there
  // is no finished song to report.
  if (game->GetPreviousStageId() != StageId::kGame || MatchState != kPlaying) return;
  // A new result has not been late yet, so its first time-out may still lead to a reconnect.
  resultLate_ = false;
  SendPlayResult(false);
}

void PvpStateStage::SendPlayResult(bool all) {
  const RoomRow* row = FindRoomRow();
  // Only key-mode rooms send a result from here; for other song kinds the call does nothing.
  if (row == nullptr || row->songKind != kGameKeyMode) return;
  MessageManager* messages = MessageManager::GetInstance();
  auto* play = dynamic_cast<GameStage*>(game->FindStage(StageId::kGame));
  // The reports are sent again in two cases: the caller asks for everything, as after a reconnect,
  // or the game stage marked their answer as timed out.
  if (all || (play != nullptr && play->reportTimedOut)) {
    // The waits of the earlier reports are dropped first, so they cannot run out while the new
    // ones are under way.
    ReconProcess::GetInstance()->RemoveResponseTimeouts(MessageManager::kReportTimeoutId);
    messages->SendReports(StartedPlay(), 0, GetRequestSources().JudgementCount());
    // Cleared once the reports are out, so the next result does not send them again.
    if (play != nullptr) play->reportTimedOut = false;
  }
  // Goes last, after the reports sent above.
  messages->SendResult(StartedPlay(), 0);
}

void PvpStateStage::AwaitResult() {
  ReconProcess::GetInstance()->AddResponseTimeout(kResultTimeoutId, this, 0, static_cast<float>(kWaitMs));
}

void PvpStateStage::Leave() {
  // Once the stage is left nobody waits for the result here, so its time-out must not fire later.
  ReconProcess::GetInstance()->RemoveResponseTimeout(kResultTimeoutId, 0);
  if (PvpStateUIImpl* screen = Screen()) screen->HideScreen();
  ScreenKit::LeaveScreen(window);
  // The play stages read the room during the song.
  if (MatchState == kWaiting || MatchState == kMatched || MatchState == kFinished) ClearRoomIdWords();
  // The cover flag and the timers belong to one visit; a leftover CoverReady would let the next
  // match start before its own cover had come.
  CoverReady = 0;
  MatchElapsed = 0;
  WaitTimer = 0;
  AwaitServerNotice(false);
}

void PvpStateStage::OnAppBecomeActive() {
  // Grants the full wait again when the app comes back to the front, so time spent away does not
  // count against the search.
  if (MatchState == kWaiting) WaitTimer = kWaitMs;
}

// [SECTION] the frame

void PvpStateStage::Update(int elapsedMs) {
  // The window is updated in each state, before the switch below, which leaves early in most of
  // them.
  if (PvpStateUIImpl* screen = Screen()) screen->UpdateScreen(elapsedMs);
  // The opponent and the match's result come when the server has them,
  // not as answers.
  AwaitServerNotice((MatchState == kWaiting || AwaitsResult()) && WaitTimer > 0);
  switch (MatchState) {
    case kIdle:
    case kWaiting:
      // The test above 0 makes the time-out fire once: with 10 ms left a 16 ms frame takes the
      // timer to -6 and ends the wait, and later frames skip the block.
      if (WaitTimer > 0) {
        WaitTimer -= elapsedMs;
        if (WaitTimer <= 0) OnWaitTimeout();
      }
      return;
    case kMatched: {
      // Keeps the opponent on screen for a minimum time. The frame that reaches the limit still
      // returns, so the start comes one frame later at the earliest.
      if (MatchElapsed < kMinMatchedMs) {
        MatchElapsed += elapsedMs;
        return;
      }
      // Asked again on each frame until the cover is on disk or its download has ended, whichever
      // way.
      if (!IsSongCoverReady()) return;
      const RoomRow* row = FindRoomRow();
      // Rooms of other song kinds have no play to start and stay matched here.
      if (row == nullptr || (row->songKind != kGameKeyMode && row->songKind != kGamePaPa)) return;
      // Set before the play starts, for two reasons: Leave clears the room id of a match that is
      // still kMatched, and FinishReporting looks for kPlaying when the song is over.
      MatchState = kPlaying;
      MatchElapsed = 0;
      if (row->songKind == kGamePaPa) {
        StartPaPaPlay(*game, PaPaPlayOf(SongId, SongDifficulty, kStageId));
      } else {
        game->playMode = kPlayNormal;
        StartPlay(*game, SelectedPlay(*game, SongId));
      }
      return;
    }
    default:
      return;
  }
}

void PvpStateStage::EndWithoutResult() {
  LB_LOG("PvpStateStage: no result of room %u/%u within %d ms; the match ends without one", RoomId[0], RoomId[1],
         kWaitMs);
  // Worked out before the state and the room are cleared, so the reset cannot change where the
  // player is sent.
  const int32_t home = HomeStage();
  MatchState = kIdle;
  ClearRoomIdWords();
  game->ChangeStage(home);
  ShowMessageBox("", Config()->GetTableText(TextId::kServerTooSlow), Config()->GetTableText(kTextOk));
}

// [SECTION] the result's wait and the reconnect

void PvpStateStage::OnResponseTimeout(int id, int code) {
  (void)code;
  // Other time-outs, a result that has already come and a player who has moved on to another stage
  // are all ignored.
  if (id != kResultTimeoutId || !AwaitsResult() || game->GetCurrentStageId() != kStageId) return;
  const bool lineStands = MessageManager::GetInstance()->m_bConnected;
  const RoomRow* row = FindRoomRow();
  const bool keyMode = row != nullptr && row->songKind == kGameKeyMode;
  // With the line up, a key-mode match gets one more try, since its result can be sent again. A
  // second time-out, or a room of another kind that has nothing to resend, ends the match.
  if (lineStands && (resultLate_ || !keyMode)) {
    EndWithoutResult();
    return;
  }
  // A lost line does not use up the extra try. With the line up, the first time-out sets this and
  // prompts; after the reconnect the result is sent again, and the next time-out ends the match.
  if (lineStands) resultLate_ = true;
  LB_LOG("PvpStateStage: the result of room %u/%u %s; the reconnect prompt", RoomId[0], RoomId[1],
         lineStands ? "is late" : "went with the line");
  ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
}

void PvpStateStage::StartReconnect() {
  // The wait box stays up until OnReconnectResult closes it or puts the prompt in its place.
  ConnectionFlow::GetInstance()->ShowReconnecting();
  ReconProcess::GetInstance()->ReqReconnect(this, ReconProcess::kReconnectLimitMs);
}

void PvpStateStage::OnReconnectResult(int result) {
  ConnectionFlow* flow = ConnectionFlow::GetInstance();
  if (result == kReconnectLoggedIn) {
    flow->CloseWaitBox();
    // The result may have come, or the player may have left, while the reconnect was running;
    // sending the play again would then be pointless.
    if (!AwaitsResult() || game->GetCurrentStageId() != kStageId) return;
    // Sends the reports and the result together, since there is no telling what the server got
    // before the line went, and then arms a fresh wait.
    SendPlayResult(true);
    AwaitResult();
  } else if (result == kReconnectLoginRefused) {
    // A refused login is not tried again, so the box just closes; other failures bring the prompt
    // back.
    flow->CloseWaitBox();
  } else {
    flow->ShowReconnectPrompt(this);
  }
}

void PvpStateStage::OnWaitTimeout() {
  gaveUp_ = true;
  // Remembers how many entries had been sent when the wait ended. With 3 sent, a match that
  // arrives while the count is still 3 belongs to the abandoned wait and is dropped; after a
  // fourth entry matches are taken again.
  gaveUpAfterEntries_ = VersusEntriesSent();
  const int32_t home = HomeStage();
  // A wait that ended must not leave a no-skill room's block behind.
  MatchState = kIdle;
  game->ChangeStage(home);
  ClearRoomIdWords();
  ShowMessageBox("", Config()->GetTableText(kTextNoOpponent), Config()->GetTableText(kTextOk));
}

void PvpStateStage::EndMatchWithError(const char* why) {
  // Logged before the fields are reset, so the line shows the values that failed. The player sees
  // the general no-opponent text, and the reason stays in the log.
  LB_LOG("PvpStateStage::EndMatch...room type %d, song %d, difficulty %d: %s", RoomType, SongId, SongDifficulty,
         why);
  const int32_t home = HomeStage();
  MatchState = kIdle;
  ClearRoomIdWords();
  game->ChangeStage(home);
  RoomType = 0;
  ShowMessageBox("", Config()->GetTableText(kTextNoOpponent), Config()->GetTableText(kTextOk));
}

// [SECTION] messages

void PvpStateStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == kLoginAnswer) {
    // A reconnect logs in as well, in the middle of a match. Only a login made from the login
    // stage starts afresh, otherwise the reconnect would throw away the room whose result is
    // awaited.
    if (game->GetCurrentStageId() != StageId::kLogin) return;
    ClearRoomIdWords();
    RoomType = 0;
    MatchState = kIdle;
    return;
  }
  if (record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case kEntryAnswer:
      // The wait box goes before the message is handled, so the early returns in the handlers
      // cannot leave it standing, and a box that the cover download opens later is not closed by
      // mistake.
      HideLoading();
      OnEntryAnswer(*record);
      return;
    case kMatchFound:
      HideLoading();
      OnMatchFound(*record);
      return;
    case kMatchResult:
      HideLoading();
      OnMatchResult(*record);
      return;
    default:
      return;
  }
}

// Has to run before the stage change, because Enter shows the MatchState set here. It also clears
// the song and the room, so a match's own values must be filled in afterwards.
void PvpStateStage::ResetForEntry(int32_t roomType) {
  gaveUp_ = false;
  MatchElapsed = 0;
  BackFromGame = 0;
  SongId = 0;
  SongDifficulty = 0;
  ClearRoomIdWords();
  RoomType = roomType;
  MatchState = kWaiting;
}

void PvpStateStage::OnEntryAnswer(const MessageRecord& record) {
  const auto* answer = record.Body<PvpEnterResponse>();
  if (answer == nullptr) {
    LB_LOG("PvpStateStage::HanderMessage...an entry answer without its body is ignored");
    return;
  }
  if (answer->result != 0) {
    // The error box is for a player still on one of the two screens named here; on another stage
    // the refusal passes in silence.
    const int current = game->GetCurrentStageId();
    if (current == StageId::kPvpMain || current == StageId::kGuildPvp) ShowErrorBox(answer->result);
    return;
  }
  // The match of this entry can come first (the server sends both at
  // once and they cross): it is kept, and goes on as it started. Resetting
  // the entry here would drop it and leave the wait to time out.
  // Leaving this stage clears a match that has not started, so a held one
  // here is this entry's.
  if (MatchState == kMatched && HoldsRoomId() && game->GetCurrentStageId() == kStageId &&
      RoomType == static_cast<int32_t>(answer->roomType)) {
    LB_LOG("PvpStateStage::HanderMessage...the entry answer of room type %d came after its match: the match is kept",
           RoomType);
    return;
  }
  // A room the tables do not know has no song, no cost and no screen: the
  // wait would lead nowhere.
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr || tables->Find<RoomRow>(static_cast<int32_t>(answer->roomType)) == nullptr) {
    RefuseAnswer("PvpStateStage::HanderMessage", "an entry into room type " + std::to_string(answer->roomType) +
                                                     ", which no room row names");
    return;
  }
  ResetForEntry(static_cast<int32_t>(answer->roomType));
  game->ChangeStage(kStageId);
}

void PvpStateStage::OnMatchFound(const MessageRecord& record) {
  const auto* found = record.Body<PvpMatchFoundNotify>();
  if (found == nullptr) {
    LB_LOG("PvpStateStage::HanderMessage...a match notice without its body is ignored");
    return;
  }
  if (gaveUp_ && VersusEntriesSent() == gaveUpAfterEntries_) {
    // The player was told no opponent was found: taking this match now
    // would pull the player from wherever it went into a match it gave up.
    LB_LOG("PvpStateStage::HanderMessage...a match of room %u/%u found after the wait for it ended: not taken",
           found->room.roomId.word1, found->room.roomId.word2);
    return;
  }
  // A notice that gets past the test above belongs to a newer entry, so the earlier give-up no
  // longer matters.
  gaveUp_ = false;
  if (found->result != 0) {
    ShowErrorBox(found->result);
    const int32_t home = HomeStage();
    MatchState = kIdle;
    RoomType = 0;
    game->ChangeStage(home);
    return;
  }
  // Taking a repeat would set the state back to kMatched, and the frame loop would start the same
  // song a second time.
  if (SameRoom(found->room.roomId, RoomId)) return;  // a repeated notice
  // The match can overtake the entry answer, so the entry is made up for here. The song and the
  // room are stored below it because ResetForEntry clears them.
  if (game->GetCurrentStageId() != kStageId) {
    ResetForEntry(static_cast<int32_t>(found->roomType));
    game->ChangeStage(kStageId);
  }
  SongId = found->room.songId;
  SongDifficulty = found->room.levelKey;
  RoomId[0] = found->room.roomId.word1;
  RoomId[1] = found->room.roomId.word2;
  MatchState = kMatched;
  RoomType = static_cast<int32_t>(found->roomType);
  const RoomRow* row = FindRoomRow();
  if (row == nullptr) {
    EndMatchWithError("the room has no row");
    return;
  }
  // On false the match has already been ended and the player sent home, so nothing more may be
  // done with it here.
  if (!SelectMatchSong(*row)) return;
  PvpStateUIImpl* screen = Screen();
  if (screen != nullptr && screen->Visible) {
    const PvpMatchPlayerInfo& opp = found->player2;
    screen->ShowOpponentFound(opp, MatchState);
    PrepareSongCover(*row);
  }
}

void PvpStateStage::OnMatchResult(const MessageRecord& record) {
  const auto* result = record.Body<PvpMatchResultNotify>();
  if (result == nullptr) {
    LB_LOG("PvpStateStage::HanderMessage...a match result without its body is ignored");
    return;
  }
  // Compared before anything is cleared, since the branches below reset the room id.
  const bool sameRoom = SameRoom(result->room.roomId, RoomId);
  if (result->result != 0) {
    // Another room's error must not break the song being played.
    if (!sameRoom && MatchState == kPlaying) {
      LB_LOG("PvpStateStage::HanderMessage...error %u about another room ignored during the song", result->result);
      return;
    }
    if (sameRoom) ShowErrorBox(result->result);
    const int32_t home = HomeStage();
    ClearRoomIdWords();
    MatchState = kIdle;
    RoomType = 0;
    game->ChangeStage(home);
    return;
  }
  if (!sameRoom) {
    // Garbled, or another match's: it cannot end this one, whose wait goes
    // on to its time-out.
    LB_LOG("PvpStateStage::HanderMessage...a match result of room %u/%u, not of this match (%u/%u): ignored",
           result->room.roomId.word1, result->room.roomId.word2, RoomId[0], RoomId[1]);
    return;
  }
  // Marks the match as over, which lets Leave clear the room id; the wait for the result is
  // dropped with it.
  MatchState = kFinished;
  ReconProcess::GetInstance()->RemoveResponseTimeout(kResultTimeoutId, 0);
  const int current = game->GetCurrentStageId();
  // On a stage that has no part in the match there is nothing to show, so the room is forgotten
  // and the result dropped.
  if (current != kStageId && current != StageId::kGame && current != StageId::kPaPaGame &&
      current != StageId::kSummarize && current != StageId::kPaPaSummarize) {
    ClearRoomIdWords();
    return;
  }
  PvpStateUIImpl* screen = Screen();
  if (screen == nullptr) return;
  screen->ShowResult(*result);
  const int32_t level = MessageManager::GetInstance()->PvpRankLevel();
  if (current == kStageId && level != StartRankLevel) {
    // Positive for a rise and negative for a fall: from 5 to 6 gives 1, from 5 to 4 gives -1.
    // Storing the new level keeps the same change from being shown twice.
    const int32_t delta = level - StartRankLevel;
    StartRankLevel = level;
    const int32_t from = current;
    game->ChangeStage(StageId::kPvpLevelChange);
    if (auto* change = dynamic_cast<PvpLevelChangeStage*>(game->FindStage(StageId::kPvpLevelChange))) {
      change->SetReturnStage(from);
      change->SetLevelDelta(delta);
    }
  }
}

// [SECTION] the song and its cover

bool PvpStateStage::SelectMatchSong(const RoomRow& row) {
  if (row.songKind == kGamePaPa) {
    SongSelectionView* selection = CurrentSelectionView();
    if (selection) selection->SelectPaPaSong(SongId, SongDifficulty, kGamePaPa);
    // The selection call reports nothing back here, so looking up the selected row is the test of
    // whether there is a song to play.
    if (SelectedPaPaSongRow() == nullptr) {
      EndMatchWithError("the PaPa song has no row");
      return false;
    }
    return true;
  }
  if (row.songKind == kGameKeyMode) {
    SongRecord* song = SongCatalog::GetInstance()->FindSong(SongId);
    if (song == nullptr) {
      EndMatchWithError("the song is not in the catalogue");
      return false;
    }
    // The key holds three key modes of five levels. A 0 would pass the division below but give a
    // remainder of -1, a difficulty that does not exist.
    if (SongDifficulty < 1 || SongDifficulty > 15) {
      EndMatchWithError("the difficulty names no key mode and level");
      return false;
    }
    SetCurrentGameKind(kGameKeyMode);
    SongChart* chart = SongChart::GetInstance();
    // Counted from 0 after taking off 1: 1 gives mode 0 and level 0, 8 gives mode 1 and level 2,
    // 15 gives mode 2 and level 4.
    chart->keyMode = (SongDifficulty - 1) / 5;
    chart->difficulty = (SongDifficulty - 1) % 5;
    return true;
  }
  // Rooms of other song kinds select nothing; the match waits on this stage.
  LB_LOG("PvpStateStage::HanderMessage...room type %d has song kind %u: no song selected", RoomType, row.songKind);
  return true;
}

std::string PvpStateStage::CoverName(const RoomRow& row) const {
  if (row.songKind == kGamePaPa) {
    const PapaSongRow* papa = SelectedPaPaSongRow();
    return papa ? papa->resName.str() : std::string();
  }
  if (row.songKind == kGameKeyMode) {
    const SongRecord* song = KeyModeSong();
    return song ? song->resName : std::string();
  }
  // An empty name means there is no cover; PrepareSongCover then lets the match go on without one.
  return {};
}

const SongRecord* PvpStateStage::KeyModeSong() const {
  const RoomRow* row = FindRoomRow();
  if (row == nullptr || row->songKind != kGameKeyMode) return nullptr;
  return SongCatalog::GetInstance()->FindSong(SongId);
}

bool PvpStateStage::IsSongCoverReady() {
  const RoomRow* row = FindRoomRow();
  const std::string name = row ? CoverName(*row) : std::string();
  // The name is checked before a path is built from it, so the disk is not searched with a name
  // that could lead out of the cache folder.
  const bool exists = !name.empty() && lb::IsSafeComponent(name) && lb::IsRegularFile(SongFiles::LocalPath(name, ".png"));
  LB_LOG("PvpStateStage::IsSongCoverReady %d, %d", exists ? 1 : 0, CoverReady);
  // True as well when the cover has been given up, so a picture that cannot be had does not hold
  // the match back.
  return exists || CoverReady != 0;
}

void PvpStateStage::PrepareSongCover(const RoomRow& row) {
  const std::string name = CoverName(row);
  // Names come from downloaded tables and become cache paths.
  if (name.empty() || !lb::IsSafeComponent(name)) {
    LB_LOG("PvpStateStage::PrepareSongCover...\"%s\" is not one path component: no cover", name.c_str());
    CoverReady = 1;
    return;
  }
  // CoverReady can stay as it is: IsSongCoverReady finds the file itself.
  if (lb::IsRegularFile(SongFiles::LocalPath(name, ".png"))) return;
  coverFile_ = name + ".png";
  // Set back before the request, because the end of the download is what raises it again and lets
  // Update start the song.
  CoverReady = 0;
  // The box opens only for a request that was accepted, since it is the download's callbacks that
  // close it. A refused request counts as finished at once.
  if (SongFiles::RequestPicture(name, SongFiles::kCover, this, kCoverPriority)) {
    ShowLoading(false);
  } else {
    CoverReady = 1;
  }
}

// Success and failure both end here: the box closes and the match may start, with or without the
// picture.
void PvpStateStage::OnCoverEnded() {
  HideLoading();
  CoverReady = 1;
}

void PvpStateStage::OnFinish(const std::string& name) {
  (void)name;
  OnCoverEnded();
}

void PvpStateStage::OnError(const std::string& name) {
  LB_LOG("PvpStateStage::OnError=%s", name.c_str());
  // A failed download must release the match just like a finished one, or Update would wait for
  // the cover without end.
  OnCoverEnded();
}

void PvpStateStage::OnFileError(const std::string& name) {
  LB_LOG("PvpStateStage::OnFileError=%s", name.c_str());
  OnCoverEnded();
}

}  // namespace GamePlay
