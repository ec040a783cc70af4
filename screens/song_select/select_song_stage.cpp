/*
 * Turns the song catalogue into an ordered vector of rows, has the window show them, and passes
 * one accepted song on to the information stage. The display list feeds OrderSongs, OrderSongs
 * fills rowSongs_, and FillList makes one list item per entry; the window addresses rows by their
 * position in rowSongs_, so the vector and the items have to be renewed together. A press on a row
 * leaves its song id here, and Update polls for it and changes the stage. Server answers and
 * confirmed alerts return through HanderMessage and OnEvent, which check the current stage or the
 * alert id before acting.
 */
#include "screens/song_select/select_song_stage.h"

#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/game_services.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screens/kit/account_request.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/song_selection_port.h"
#include "screens/main_page/fete_manager.h"
#include "screens/messages/player_messages_stage.h"
#include "screens/music_info/music_info_stage.h"
#include "screens/song_select/select_song_ui.h"
#include "ui/list_box.h"

#include "platform/gaps.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {

SelectSongStage* gInstance = nullptr;

// Title pictures go at priority 0: the first to be dropped when the list
// changes.
constexpr int32_t kCoverPriority = 0;
constexpr const char* kTitleMusic = "title_bgm";
constexpr int kSoundTitleMusic = 15;

SongCatalog* Catalog() { return SongCatalog::GetInstance(); }

}  // namespace

int32_t SelectSongStage::messageCount = 0;

// [SECTION] stage

SelectSongStage::SelectSongStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kFetchRankResponse);
  WantMessage(MsgId::kMsgBoxCountNotify);
  // The unlock answer is subscribed to through this general id; HanderMessage then switches on its
  // sub id, kBuySongLevelResponse.
  WantMessage(MsgId::kSubMessage);
  ListenToEvents();
  gInstance = this;
}

SelectSongStage::~SelectSongStage() {
  // Another stage object may have taken the slot since, and clearing it regardless would lose that
  // one.
  if (gInstance == this) gInstance = nullptr;
  // RequestCover passes this stage as the listener of its downloads, so it has to be taken off
  // before the object is gone.
  DownloadManager::GetInstance()->RemoveListener(this);
}

SelectSongStage* SelectSongStage::GetInstance() { return gInstance; }

SelectSongUIImpl* SelectSongStage::GetWindow() const { return static_cast<SelectSongUIImpl*>(window); }

void SelectSongStage::Enter() {
  SongSelection().SetSongSelectionKind(kGameKeyMode);
  game->playMode = kPlayNormal;
  updated_ = false;
  LB_LOG("SelectSongStage.Enter");
  // A key mode or difficulty left by the message box is taken over here, -1 meaning none. Both are
  // reset so they count for one entry, and this comes before Refresh because the rows' locks
  // depend on the difficulty.
  if (game->GetPreviousStageId() == StageId::kMsgBox) {
    SongChart* chart = SongChart::GetInstance();
    if (MsgBoxStage::pendingKeyMode != -1) chart->keyMode = MsgBoxStage::pendingKeyMode;
    if (MsgBoxStage::pendingDifficulty != -1) chart->difficulty = MsgBoxStage::pendingDifficulty;
    MsgBoxStage::pendingKeyMode = -1;
    MsgBoxStage::pendingDifficulty = -1;
  }
  Refresh(true);
}

void SelectSongStage::Refresh(bool playEntrySound) {
  built_ = true;
  DownloadManager::GetInstance()->CancelAll();
  ScreenKit::EnterScreen(window, &SelectSongUI::Create);
  SelectSongUIImpl* w = GetWindow();
  if (w) w->SetMessageCount(messageCount);
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic(kTitleMusic, 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
  if (w) w->SetSpeed(game->playSpeed);
  // Unlike built_, this stays true after Leave: it records that the screen has been set up at
  // least once, which SetSongType and OnAppActive test.
  entered_ = true;
  // The order is fixed: OrderSongs reads the display list this call prepares, and FillList reads
  // the rowSongs_ that OrderSongs leaves.
  Catalog()->BuildFilteredList(songType_);
  OrderSongs();
  FillList();
  HideLoading();
  if (w) {
    w->Init(playEntrySound);
    w->MarkSongType(songType_);
  }
}

void SelectSongStage::Leave() {
  DownloadManager::GetInstance()->CancelAll();
  if (SelectSongUIImpl* w = GetWindow()) {
    if (w->Visible) w->SetVisible(false);
    w->ClearLists();
    w->ReleaseSpriteSets();
  }
  built_ = false;
  GameConfig::GetInstance()->ApplyHiddenSongs();
}

void SelectSongStage::Update(int elapsedMs) {
  (void)elapsedMs;
  updated_ = true;
  // Leave clears built_, so a stage that is updated again without passing through Enter still gets
  // its screen and list back.
  if (!built_) Refresh(true);
  SelectSongUIImpl* w = GetWindow();
  // Both tests are needed. SelectSongRow stores the song id before its song pack check and sets
  // its start flag after it, so a song stopped by the pack alert has an id here but must not open.
  if (ChosenSong() != nullptr && w != nullptr && w->IsStartSet()) ShowChosenSong();
}

const SongRecord* SelectSongStage::ChosenSong() const {
  // Null also covers an id the catalogue no longer knows, so a song removed by a new list cannot
  // be opened.
  return chosenSongId_ < 0 ? nullptr : Catalog()->FindSong(chosenSongId_);
}

void SelectSongStage::ShowChosenSong() {
  // The song is handed over before the stage change, so the information stage already has it when
  // it is entered.
  if (auto* info = dynamic_cast<MusicInfoStage*>(game->FindStage(StageId::kMusicInfo))) info->ShowSong(chosenSongId_);
  game->ChangeStage(StageId::kMusicInfo);
}

void SelectSongStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  GameConfig* config = GameConfig::GetInstance();
  const int current = game->GetCurrentStageId();
  switch (record->KeyId()) {
    case MsgId::kFetchRankResponse:
      // An answer that arrives after the player has moved on must not close another screen's wait
      // box or raise an alert over it.
      if (current != kStageId) return;
      HideLoading();
      if (const auto* answer = record->Body<FetchRankResponse>(); answer && answer->result != 0)
        ShowMessageAlert("", config->GetErrorText(static_cast<int16_t>(answer->result)),
                         config->GetTableText(TextId::kMessageOk));
      return;
    case MsgId::kMsgBoxCountNotify:
      if (const auto* notice = record->Body<MsgBoxCountNotify>()) {
        // The count is kept whichever stage is current; Refresh gives it to the window at the next
        // entry.
        messageCount = notice->count;
        if (current == kStageId && GetWindow()) GetWindow()->SetMessageCount(messageCount);
      }
      return;
    case SubId::kBuySongLevelResponse:
      // On the floor sum stage the purchase is recorded too, but HandleUnlockAnswer returns before
      // the row refresh and the alert, which belong to this screen.
      if (current == kStageId || current == StageId::kFloorSum) HandleUnlockAnswer(*record);
      return;
    default:
      return;
  }
}

void SelectSongStage::HandleUnlockAnswer(const MessageRecord& record) {
  // The unlock this screen sent is answered: its wait box goes, and its
  // button answers the next press.
  HideLoading();
  if (SelectSongUIImpl* w = GetWindow()) ScreenKit::ReleaseAccountButtons(w, "btnReceiveEnergy");
  const auto* answer = record.Body<BuySongLevelResponse>();
  if (answer == nullptr) return;
  GameConfig* config = GameConfig::GetInstance();
  // The code is narrowed to a signed 16-bit value before it is compared, so 0xFFFF reads as -1.
  int32_t code = static_cast<int16_t>(answer->result);
  // The level is the player's: bought by a first copy whose answer was
  // lost, or before.
  if (code == ErrorId::kTakenAlready) code = 0;
  if (code == ErrorId::kNoGold) {
    ShowConfirmAlert(kNoGoldAlertId, "", config->GetTableText(TextId::kNotEnoughGold),
                     config->GetTableText(TextId::kConfirmOk), config->GetTableText(TextId::kConfirmCancel));
    return;
  }
  if (code != 0) {
    ScreenKit::ShowServerError(code);
    return;
  }
  // The key becomes an array index and a bit shift: only the nine charts.
  const int32_t key = answer->levelKey;
  // Keys run in groups of five with the first three of each in use: 1-3, 6-8 and 11-13. Key 8
  // gives 7 % 5 = 2 and passes, key 9 gives 3 and is refused.
  if (key < 1 || key > 15 || (key - 1) % 5 > 2) {
    LB_LOG("SelectSongStage::HanderMessage...unlock of song %d with chart key %d ignored", answer->songId, key);
    return;
  }
  // Recorded before the stage check, so the purchase counts even when this screen is no longer
  // current. RefreshRowLock below reads the lock again and needs it as well.
  MessageManager::GetInstance()->MarkSongBought(answer->songId, key);
  if (game->GetCurrentStageId() != kStageId) return;
  if (SelectSongUIImpl* w = GetWindow()) w->RefreshRowLock(answer->songId);
  ShowAlertWithId(kUnlockedAlertId, "", config->GetTableText(TextId::kUnlocked),
                  config->GetTableText(TextId::kMessageOk));
}

void SelectSongStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed) return;
  SelectSongUIImpl* w = GetWindow();
  switch (game->currentAlertId) {
    case kLogoutAlertId:
      if (w == nullptr) return;
      // The id is cleared before the action, in this case and the others, so a repeated confirm
      // event does not run it twice.
      game->currentAlertId = 0;
      if (w->Visible) w->SetVisible(false);
      game->Services().LogoutAll();
      return;
    case kUnlockedAlertId:
      game->currentAlertId = 0;
      if (w) w->ShowUnlockPanel(false);
      return;
    case kShopAlertId:
      game->currentAlertId = 0;
      game->ChangeStage(StageId::kShopping);
      return;
    case kPrivilegeAlertId:
      game->currentAlertId = 0;
      FeteManager::GetInstance()->OpenPage();
      return;
    default:
      return;
  }
}

void SelectSongStage::OnAppActive() {
  if (!entered_) return;
  // Drops a selection in progress: the pressed button works again, and with the id at -1 Update
  // has nothing to open.
  if (SelectSongUIImpl* w = GetWindow()) w->ReleasePendingRow();
  chosenSongId_ = -1;
}

void SelectSongStage::OnSongListChanged() {
  // Neither OrderSongs nor FillList is called here; the next Refresh filters by type 0.
  songType_ = 0;
  if (SelectSongUIImpl* w = GetWindow()) w->ResetTypeText();
}

// [SECTION] song list

void SelectSongStage::OrderSongs() {
  // Each song gets one place, active being tested ahead of tagged. For a list of A (key 2), B
  // (tagged), C (active, key 1), D and E (key 0), with A, D and E listed, the rows become B, C, A,
  // E, D.
  rowSongs_.clear();
  SongCatalog* catalog = Catalog();
  MessageManager* connection = MessageManager::GetInstance();
  const std::vector<SongRecord*>& list = catalog->GetDisplayList();
  auto active = [catalog](const SongRecord* s) { return catalog->IsSongActive(s->songId); };
  auto tagged = [catalog](const SongRecord* s) { return catalog->IsSongTagged(s->songId); };
  auto shown = [connection](const SongRecord* s) { return !s->IsBoughtOnly() || connection->IsSongBought(s->songId); };

  std::vector<SongRecord*> keyed;
  // An activity song counts even when it is not listed, and with key 0 it sorts ahead of the
  // positive keys.
  for (SongRecord* s : list)
    if (active(s)) keyed.push_back(s);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    SongRecord* s = *it;
    if (s->IsListed() && s->OrderKey() != 0 && !active(s) && !tagged(s)) keyed.push_back(s);
  }
  // Equal keys may come out in either order.
  std::sort(keyed.begin(), keyed.end(),
            [](const SongRecord* a, const SongRecord* b) { return a->OrderKey() < b->OrderKey(); });

  // Tagged songs skip the shown() test, so a bought-only song appears here before it is bought.
  for (SongRecord* s : list)
    if (tagged(s) && !active(s)) rowSongs_.push_back(s);
  for (SongRecord* s : keyed)
    if (shown(s)) rowSongs_.push_back(s);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    SongRecord* s = *it;
    if (s->IsListed() && s->OrderKey() == 0 && !tagged(s) && !active(s) && shown(s)) rowSongs_.push_back(s);
  }
}

void SelectSongStage::FillList() {
  SelectSongUIImpl* w = GetWindow();
  if (w == nullptr) {
    HideLoading();
    return;
  }
  // Needed before adding: AddSongRow skips the ids it has already filled, so leftover ids would
  // leave new rows blank.
  w->ClearSongRows();
  for (size_t i = 0; i < rowSongs_.size(); ++i) w->AddSongRow(rowSongs_[i], static_cast<int32_t>(i), true);
  // The anchor is a row position, so it can be turned into a scroll offset once the items exist.
  const int32_t y = w->RestoreScrollAnchor();
  LB_LOG("UpdateItemShow.m_ItemDataList.size()=%d", static_cast<int>(rowSongs_.size()));
  LB_LOG("UpdateItemShow.srollPos=%d", y);
  w->ShowRows(y);
  w->ShowEmptyLine(rowSongs_.empty());
  HideLoading();
}

void SelectSongStage::RebuildList() {
  OrderSongs();
  FillList();
}

void SelectSongStage::SearchSongs(const std::wstring& text) {
  // Each search starts from the full order, so going from "abc" back to "ab" brings rows back.
  OrderSongs();
  // Plain substring tests: the text is never a pattern or a format.
  rowSongs_.erase(std::remove_if(rowSongs_.begin(), rowSongs_.end(),
                                 [&text](const SongRecord* s) {
                                   // The match is case-sensitive. An empty text is found in every
                                   // string and removes nothing.
                                   return s->wideName.find(text) == std::wstring::npos &&
                                          s->artist.find(text) == std::wstring::npos;
                                 }),
                  rowSongs_.end());
  FillList();
}

void SelectSongStage::SetSongType(int32_t type) {
  songType_ = type;
  DownloadManager::GetInstance()->CancelAll();
  ShowLoading(false);
  if (SelectSongUIImpl* w = GetWindow()) {
    w->ClearSongRows();
    w->MarkSongType(type);
    w->CloseTypePanel();
  }
  // Before the first Refresh the type is just stored; Refresh then builds the list with it.
  if (entered_) {
    Catalog()->BuildFilteredList(type);
    OrderSongs();
    FillList();
  }
  chosenSongId_ = -1;
}

SongRecord* SelectSongStage::GetRowSong(uint32_t index) const {
  // Scrolling asks for rows past the end and relies on this null, which AddSongRow ignores.
  return index < rowSongs_.size() ? rowSongs_[index] : nullptr;
}

void SelectSongStage::RequestCover(const std::string& resName) {
  SongFiles::RequestPicture(resName, SongFiles::kTitle, this, kCoverPriority);
}

// [SECTION] downloads

void SelectSongStage::OnFinish(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  SongRecord* s = Catalog()->FindSongByName(SongFiles::ResourceNameOf(name));
  SelectSongUIImpl* w = GetWindow();
  // listItem is null once the rows are destroyed, so a picture that arrives late touches no dead
  // control.
  if (s && s->listItem && w) w->FillRowCover(static_cast<MYUI::Control*>(s->listItem), s);
}

void SelectSongStage::OnError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  // Only title pictures name this stage: the row stays without its picture.
  LB_LOG("SelectSongStage::OnError=%s: the row stays without its title picture", name.c_str());
}

void SelectSongStage::OnFileError(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  const SongRecord* chosen = ChosenSong();
  // For a resource name "abc" just "abc.png" matches. The chosen song then opens without that
  // file, and failures of other files change nothing.
  if (chosen == nullptr || name != chosen->resName + ".png") return;
  ShowChosenSong();
  HideLoading();
}

}  // namespace GamePlay
