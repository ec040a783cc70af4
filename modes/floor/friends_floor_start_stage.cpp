// [SECTION] index: construction | entry and leaving | the step and its song
// | the cover | friend ranks | play | events
#include "modes/floor/friends_floor_start_stage.h"

#include <cstring>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/score_calculator.h"
#include "modes/floor/friends_floor_start_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/top_bar/top_bar_stage.h"

namespace GamePlay {

namespace {

// Set by the constructor and cleared by the destructor, so GetInstance gives null while no such
// stage exists.
FriendsFloorStartStage* gFriendsFloorStart = nullptr;

constexpr int kSoundTitleMusic = 15;
constexpr int32_t kPicturePriority = 1;
constexpr int32_t kGoldAlert = 6;
constexpr int32_t kEnergyAlert = 8;
constexpr int32_t kFloorsClosedAlert = 17;
constexpr int32_t kGoldExchangeTab = 2;

GameConfig* Config() { return GameConfig::GetInstance(); }

// Copies a fixed-size message field up to its first zero, or whole when it is full and has no
// terminator.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

// [SECTION] construction

FriendsFloorStartStage::FriendsFloorStartStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
  gFriendsFloorStart = this;
}

FriendsFloorStartStage::~FriendsFloorStartStage() {
  // The test keeps the pointer intact if a newer stage has already put itself there.
  if (gFriendsFloorStart == this) gFriendsFloorStart = nullptr;
}

FriendsFloorStartStage* FriendsFloorStartStage::GetInstance() { return gFriendsFloorStart; }

FriendsFloorStartUIImpl* FriendsFloorStartStage::GetWindow() const {
  return static_cast<FriendsFloorStartUIImpl*>(window);
}

bool FriendsFloorStartStage::IsBusy() const {
  const FriendsFloorStartUIImpl* w = GetWindow();
  return w && w->busy;
}

// [SECTION] entry and leaving

void FriendsFloorStartStage::Enter() {
  SetCurrentGameKind(kGameKeyMode);
  // Downloads are dropped and the cover flags cleared together. A coverRequested left true would
  // make CheckSongFiles return without asking for the new cover, and a coverReady left true could
  // let Update start too early.
  DownloadManager::GetInstance()->CancelAll();
  coverReady = false;
  coverRequested = false;
  rankRenewal = false;
  // A total of an earlier visit (maybe another floor) must not stop this
  // visit's first request.
  friendRankTotal = -1;
  // Read before EnterScreen, which fills in the window; afterwards a first visit could not be told
  // from a later one. The fixed texts are thus set once per window.
  const bool first = window == nullptr;
  ScreenKit::EnterScreen(window, &FriendsFloorStartUI::Create);
  if (FriendsFloorStartUIImpl* w = GetWindow()) {
    if (first) w->InitTexts();
    w->Show();
  }
  TopBarStage::GetInstance()->Show(true);
  ShowLoading(false);
  // Must come before RequestFriendRanks, because it sets the floorNumber that the rank request
  // sends.
  OnSongInited();
  RequestFriendRanks();
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
}

void FriendsFloorStartStage::Leave() {
  if (FriendsFloorStartUIImpl* w = GetWindow()) {
    w->Hide();
    w->ClearRankList();
  }
  ScreenKit::LeaveScreen(window);
  TopBarStage::GetInstance()->Hide();
  // A start spent one energy: only the loading stage keeps it.
  if (nextStage_ != StageId::kLoading) GiveBackSpentEnergyShown();
  // Cleared after the energy check, so that the next visit does not judge its own leaving by this
  // destination. OnEventParam sets it again when a stage change begins.
  nextStage_ = -1;
}

// [SECTION] the step and its song

const MapRow* FriendsFloorStartStage::PlayableStepRow() const {
  // Null means either that no step is selected or that its key mode or difficulty is outside 1 to
  // 3. Callers subtract 1 from both and so get 0 to 2. OnSongInited reads the selection separately
  // to log the two cases apart.
  const MapRow* row = MapProgress::GetInstance()->GetSelectedStepRow();
  if (row == nullptr) return nullptr;
  if (row->keyMode < 1 || row->keyMode > 3 || row->difficulty < 1 || row->difficulty > 3) {
    LB_LOG("FriendsFloorStartStage::OnSongInited...map row %d has key mode %d and difficulty %d (1 to 3 each): not played",
           row->rowId, row->keyMode, row->difficulty);
    return nullptr;
  }
  return row;
}

void FriendsFloorStartStage::OnSongInited() {
  // Cleared first, so that the failing exits below leave no song from an earlier step. Update and
  // StartGame do nothing while it is null.
  song = nullptr;
  const MapRow* selected = MapProgress::GetInstance()->GetSelectedStepRow();
  const MapRow* row = PlayableStepRow();
  if (row == nullptr) {
    if (selected == nullptr) LB_LOG("FriendsFloorStartStage::OnSongInited...no map step is selected");
    ShowMessageBox("", Config()->GetTableText(TextId::kSongUnavailable), Config()->GetTableText(TextId::kMessageOk));
    HideLoading();
    return;
  }
  SongCatalog* catalog = SongCatalog::GetInstance();
  song = catalog->FindSong(row->songId);
  if (song == nullptr) {
    // Start could never complete without the song: say so instead of
    // waiting for a cover that is never asked for.
    LB_LOG("FriendsFloorStartStage::OnSongInited...SongId Not Find %d", row->songId);
    ShowMessageBox("", Config()->GetTableText(TextId::kSongUnavailable), Config()->GetTableText(TextId::kMessageOk));
    HideLoading();
    return;
  }
  floorNumber = row->FloorNumber();
  rankRenewal = row->rankRenewal != 0;
  SongChart* chart = SongChart::GetInstance();
  // The map row counts from 1 and the chart from 0: key mode 3 in the row becomes 2 here.
  chart->keyMode = row->keyMode - 1;
  chart->difficulty = row->difficulty - 1;
  ApplyPlayStyle(row->playStyle);
  CheckSongFiles();
  if (FriendsFloorStartUIImpl* w = GetWindow()) {
    w->SetSongInfo(row->keyMode - 1, row->difficulty - 1);
    w->SetFloorInfo(floorNumber, rankRenewal);
  }
  HideLoading();
}

// Styles 1 to 3 are note effects, 4 is mirror, and anything else counts as 0. Style 2 gives effect
// 2 without mirror, 4 gives effect 0 with mirror, and 9 gives neither. Both options are written at
// each call, which removes what an earlier step had set.
void FriendsFloorStartStage::ApplyPlayStyle(int32_t style) {
  const int32_t shown = style >= 1 && style <= 4 ? style : 0;
  PlayStyle* options = PlayStyle::GetInstance();
  options->SetModeNoteEffect(shown >= 1 && shown <= 3 ? shown : 0);
  options->SetModeMirror(shown == 4 ? 1 : 0);
  if (FriendsFloorStartUIImpl* w = GetWindow()) w->ShowPlayStyleMarks(shown);
}

std::wstring FriendsFloorStartStage::GetConditionText() const {
  // Uses the selected row without the range test of PlayableStepRow, so a step that can't be
  // played still has its goal text. Without a selection the text is empty.
  const MapRow* row = MapProgress::GetInstance()->GetSelectedStepRow();
  if (row == nullptr) return {};
  std::wstring text;
  ScoreCalculator::GetInstance()->FormatRequirement(text, row->GoalKind(), row->GoalValue());
  return text;
}

// [SECTION] the cover

void FriendsFloorStartStage::CheckSongFiles() {
  if (song == nullptr) return;
  const std::string& name = song->resName;
  // The name becomes part of a local path, so it has to be a single path component. Otherwise
  // coverReady stays false and Update does not start the song.
  if (!lb::IsSafeComponent(name)) {
    coverReady = false;
    LB_LOG("FriendsFloorStartStage::CheckSongFiles...\"%s\" is not one path component: no cover, no start",
           name.c_str());
    return;
  }
  // With the cover on disk the start need not wait. The title picture is still requested, but
  // coverReady is already true and does not depend on it.
  if (lb::IsRegularFile(SongFiles::LocalPath(name, ".png"))) {
    coverReady = true;
    if (FriendsFloorStartUIImpl* w = GetWindow()) w->SetSongCover();
    SongFiles::RequestPicture(name, SongFiles::kTitle, this, kPicturePriority);
    return;
  }
  // The cover was already asked for in this visit, so the request is not cancelled and repeated.
  // OnError clears the flag, which lets a later call try again.
  if (coverRequested) return;
  coverReady = false;
  DownloadManager::GetInstance()->CancelAll();
  // Set before the request so that OnFinish and OnError can recognise the file. A song whose
  // resName is "abc" waits for "abc.png".
  awaitedCover = name + ".png";
  SongFiles::RequestPicture(name, SongFiles::kCover, this, kPicturePriority);
  coverRequested = true;
  ShowLoading(false);
}

void FriendsFloorStartStage::OnFinish(const std::string& name) {
  FriendsFloorStartUIImpl* w = GetWindow();
  // Other finished files, such as the title picture, are passed over; the awaited cover alone
  // makes the stage ready and ends the loading display.
  if (w == nullptr || name != awaitedCover) return;
  coverReady = true;
  w->SetSongCover();
  HideLoading();
}

void FriendsFloorStartStage::OnError(const std::string& name) {
  LB_LOG("FriendsFloorStartStage::OnError=%s", name.c_str());
  // The flag is cleared even if another stage is current by now, while the message box below is
  // limited to this stage.
  if (name == awaitedCover) coverRequested = false;
  if (game->GetCurrentStageId() != kStageId) return;
  ShowMessageBox(Config()->GetTableText(TextId::kDownloadFailed), Config()->GetTableText(TextId::kPicturesNotDownloaded),
                 Config()->GetTableText(TextId::kMessageOk));
}

// [SECTION] friend ranks

void FriendsFloorStartStage::RequestFriendRanks() {
  FriendsFloorStartUIImpl* w = GetWindow();
  if (w == nullptr) return;
  const int32_t held = w->GetRankCount();
  // A total of -1 means not known yet, so the first request goes out even with no rows held. After
  // that, with a total of 40, holding 20 rows asks on from position 20 and holding 40 asks
  // nothing.
  if (friendRankTotal != -1 && held >= friendRankTotal) return;
  if (GetLoginPlatform() == kPlatformGuest) return;
  MessageManager::GetInstance()->SendFetchFriendFloorRank(kRankKind, held, kPageSize, floorNumber);
  ShowLoading(false);
}

void FriendsFloorStartStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  if (record->subId != SubId::kFetchFriendFloorRankResponse) return;
  // An answer that arrives after the player has moved on is dropped, as its list is no longer on
  // screen.
  if (game->GetCurrentStageId() != kStageId) return;
  OnFriendRanks(*record);
}

void FriendsFloorStartStage::OnFriendRanks(const MessageRecord& record) {
  // Comes before the checks, so that a refused or unusable answer also ends the loading display
  // that RequestFriendRanks put up.
  HideLoading();
  const auto* a = record.Body<FetchFriendFloorRankResponse>();
  FriendsFloorStartUIImpl* w = GetWindow();
  if (a == nullptr || a->kind != kRankKind || w == nullptr) return;
  // Ranks that are not ready yet are no error to the player: the list stays as it is and no
  // message appears.
  if (a->result == ErrorId::kRankNotReady) return;
  if (a->result != 0) {
    LB_LOG("FriendsFloorStartStage::HanderMessage...friend ranks refused: %d", a->result);
    ScreenKit::ShowServerError(a->result);
    return;
  }
  if (a->first == 0) w->ClearRankList();
  friendRankTotal = a->total;
  // first is a position counted from 0 and ranks count from 1, hence the increment before use: a
  // page with first 20 begins at rank 21.
  int32_t rank = a->first;
  for (const FloorRankPlayerInfo& e : a->entries) {
    w->AddRankRow(++rank, FieldText(e.openId, sizeof e.openId), static_cast<int32_t>(e.badgeLevel),
                  FieldText(e.nickName, sizeof e.nickName), static_cast<int64_t>(e.score), e.roleId, e.roleLevel);
  }
  PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

// [SECTION] play

void FriendsFloorStartStage::Update(int elapsedMs) {
  FriendsFloorStartUIImpl* w = GetWindow();
  if (w) w->Update(elapsedMs);
  // The start waits for the song, the window's startDone and the cover, in whatever order they
  // come. If the player presses start before the cover has arrived, play begins on the first
  // update after OnFinish.
  if (song != nullptr && w != nullptr && w->startDone && coverReady)
    StartGame();
}

void FriendsFloorStartStage::StartGame() {
  // The row is looked up and checked again, and the chart set from it again, so play follows the
  // step selected at this moment.
  const MapRow* row = PlayableStepRow();
  if (row == nullptr || song == nullptr) return;
  SongChart* chart = SongChart::GetInstance();
  chart->keyMode = row->keyMode - 1;
  chart->difficulty = row->difficulty - 1;
  // Set before SelectedPlay and StartPlay, which both receive the game and may read the mode from
  // it.
  game->playMode = kPlayFriendsFloor;
  StartPlay(*game, SelectedPlay(*game, song->songId));
  HideLoading();
}

// [SECTION] events

void FriendsFloorStartStage::OnEvent(int eventId) {
  // currentAlertId tells which alert was confirmed. A handled alert sets it to 0, while an id not
  // known here is left alone for other listeners. The energy alert is answered whatever stage is
  // current; the gold and closed-floors alerts need this one.
  if (eventId != GameEvent::kAlertConfirmed) return;
  const int32_t id = game->currentAlertId;
  switch (id) {
    case kEnergyAlert:
      game->currentAlertId = 0;
      Energy().ShowBuyEnergy();
      return;
    case kGoldAlert:
      if (game->GetCurrentStageId() != kStageId) return;
      game->currentAlertId = 0;
      if (FriendsFloorStartUIImpl* w = GetWindow()) w->OpenBuyGold(kGoldExchangeTab);
      return;
    case kFloorsClosedAlert:
      if (game->GetCurrentStageId() != kStageId) return;
      game->currentAlertId = 0;
      game->ChangeStage(StageId::kMainPage);
      return;
    default:
      return;
  }
}

void FriendsFloorStartStage::OnEventParam(int eventId, int param) {
  // Records the destination while the change is under way, since Leave has no parameter to tell
  // it. Leave keeps the energy spent if this is the loading stage.
  if (eventId == GameEvent::kStageChanging) nextStage_ = param;
}

}  // namespace GamePlay
