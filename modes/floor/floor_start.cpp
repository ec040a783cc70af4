// [SECTION] index: construction | entry and leaving | the node | the cover |
// messages | events
#include "modes/floor/floor_start.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_reader.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/score_calculator.h"
#include "modes/floor/floor_start_ui.h"
#include "modes/floor/floor_sum.h"
#include "modes/floor/reward_box_stage.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/account_request.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/item_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/level_up_stage.h"
#include "screens/top_bar/top_bar_stage.h"

namespace GamePlay {

namespace {

// Set by the constructor and handed out by Current(), so it is null before the stage is built and
// after it is destroyed.
FloorStart* gFloorStart = nullptr;

// Result codes of the floor answers.
constexpr int32_t kNoGold = 1008;
constexpr int32_t kNoEnergy = 1140;
// These two codes are non-zero yet still mean the pass succeeded: OnPassAnswer shows the server's
// text and then goes on to the next floor as it does for 0.
constexpr int32_t kPassedWithNotice1 = 1205, kPassedWithNotice2 = 5003;

// Alerts this stage raises and answers.
constexpr int32_t kBoxFirstAlert = 3;
constexpr int32_t kPassOfferAlert = 4;
constexpr int32_t kGoldAlert = 6;
constexpr int32_t kEnergyAlert = 8;
constexpr int32_t kFloorsClosedAlert = 17;
constexpr int32_t kPassNoticeAlert = 43;

constexpr int kSoundTitleMusic = 15;
// A pass offer's text fills a buffer of this size on the wire's side.
constexpr size_t kOfferTextBytes = 128;
// Owning at least one of this item makes OnPassOffer ask about using it instead of naming a price.
constexpr int32_t kPassItem = 403;
constexpr int32_t kBoxEvery = 5;
// The cover and the title picture share the middle download queue.
constexpr int32_t kPicturePriority = 1;

GameConfig* Config() { return GameConfig::GetInstance(); }

// Raises a two-button alert without a title. The id is what ties the answer back to the question:
// OnAlertConfirmed compares it with game->currentAlertId.
void ConfirmAlert(int32_t id, const std::string& message) {
  ShowConfirmAlert(id, "", message, Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
}

// The name goes straight into a path, so callers test it with lb::IsSafeComponent first.
std::string CoverPath(const std::string& resName) { return SongFiles::LocalPath(resName, ".png"); }

}  // namespace

// [SECTION] construction

FloorStart::FloorStart(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
  gFloorStart = this;
  // From here on the play reads node, floor and challenge values through this object, so the
  // destructor has to take the view back.
  SetFloorPlayView(this);
}

FloorStart::~FloorStart() {
  // If a newer stage has registered itself since, the pointer and the play view belong to that one
  // and must survive this destruction.
  if (gFloorStart != this) return;
  gFloorStart = nullptr;
  SetFloorPlayView(nullptr);
}

FloorStart* FloorStart::Current() { return gFloorStart; }

FloorStartImpl* FloorStart::GetWindow() const { return static_cast<FloorStartImpl*>(window); }

bool FloorStart::IsStartLocked() const { return GetWindow() != nullptr && GetWindow()->startLocked; }

// On false nodeId is left untouched, so the caller must test the return value before using it.
bool FloorStart::GetCurrentNodeId(int32_t& nodeId) const {
  if (nodeCount == 0) return false;
  nodeId = nodes[0].nodeId;
  return true;
}

// The interface is const; the restart of a play only lowers the flag.
FloorServerResult FloorStart::GetServerResult() const {
  const FloorSum* sum = FloorSum::GetInstance();
  // Without a stored floor result the play gets a value-initialised struct rather than stale
  // counts.
  if (sum == nullptr || !sum->hasResult) return {};
  const FloorResultResponse& r = sum->lastResult;
  return {r.value4, r.value5, r.value6, r.value7};
}

// Lowering replay makes GetFloorValue report 0 again. The cast is needed because the play holds
// this object only through a const interface.
void FloorStart::ClearStartFlag() const { const_cast<FloorStart*>(this)->replay = false; }

// [SECTION] entry and leaving

void FloorStart::Enter() {
  SetCurrentGameKind(kGameKeyMode);
  // Cancelling and clearing coverDownloading belong together: with the flag left true,
  // CheckSongCover would return early and wait for a download that no longer runs.
  DownloadManager::GetInstance()->CancelAll();
  coverReady = false;
  coverDownloading = false;
  replay = false;
  ScreenKit::EnterScreen(window, &FloorStartUI::Create);
  if (FloorStartImpl* w = GetWindow()) {
    w->Init();
    // The play speed lives in the game, so it is copied into the window on each entry.
    w->SetSpeed(game->playSpeed);
    w->InitBoxTexts();
  }
  TopBarStage::GetInstance()->Show(true);
  ShowLoading(false);
  // Nothing known yet (an earlier answer failed): there is no node to show.
  if (fetchOnEnter || nodeCount == 0) {
    // Cleared as the request goes out, so a later entry reuses the nodes already held.
    // OnSongInited then runs from OnFloorInfo once the answer is there, not from here.
    fetchOnEnter = false;
    MessageManager::GetInstance()->SendFetchFloorInfo();
  } else {
    OnSongInited();
  }
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
  // Set when a rank change arrived while the reward box was showing. It is shown now, and
  // fetchOnEnter is raised so that coming back asks the server for the floor again.
  if (rankChangePending) {
    HideLoading();
    game->ChangeStage(StageId::kRankChange);
    Ranks().ShowFloorRankChange(rankChange, kStageId);
    rankChangePending = false;
    fetchOnEnter = true;
  }
}

void FloorStart::Leave() {
  FloorStartImpl* w = GetWindow();
  if (w) w->Close();
  ScreenKit::LeaveScreen(window);
  TopBarStage::GetInstance()->Hide();
  // A start spent one energy: only the loading stage keeps it.
  if (nextStage_ != StageId::kLoading) GiveBackSpentEnergyShown();
  // Reset so that a later Leave cannot act on this departure's target.
  nextStage_ = -1;
}

void FloorStart::Update(int elapsedMs) {
  FloorStartImpl* w = GetWindow();
  // The start is polled, not triggered: a pressed start waits here frame by frame until both the
  // window reports startReady and the cover is usable, whichever comes last.
  if (GetSongRecord() != nullptr && w != nullptr && w->startReady && coverReady) {
    StartFloorPlay();
  }
  if (w) w->Update(elapsedMs);
}

void FloorStart::StartFloorPlay() {
  // Update does not look at nodePlayable_, so a node that failed CheckNode is stopped here.
  if (!nodePlayable_) return;
  // The chart object is shared, so key mode and difficulty are written again right before the play
  // is put together.
  ApplyNodeSong();
  game->playMode = kPlayFloor;
  replay = false;
  StartPlay(*game, SelectedPlay(*game, nodes[0].songId));
  HideLoading();
}

// [SECTION] the node

SongRecord* FloorStart::GetSongRecord() const {
  return nodeCount == 0 ? nullptr : SongCatalog::GetInstance()->FindSong(nodes[0].songId);
}

// Splits the one-based key. Key 8 gives 7 / 5 = 1 as key mode and 7 % 5 = 2 as difficulty. The key
// must lie in 1 to 15; key 0 would give difficulty -1, which is why CheckNode tests the range
// first.
void FloorStart::ApplyNodeSong() {
  SongChart* chart = SongChart::GetInstance();
  chart->keyMode = (nodeKey - 1) / 5;
  chart->difficulty = (nodeKey - 1) % 5;
}

// Common end for a node that cannot be shown as a song: blocks the start, logs the reason and puts
// the node id on the screen, 0 when there is no node. The closing ApplyNodeStyle replaces the
// style an earlier node left in the play options.
void FloorStart::ShowMissingNode(const char* why) {
  nodePlayable_ = false;
  coverReady = false;
  const int32_t nodeId = nodeCount == 0 ? 0 : nodes[0].nodeId;
  LB_LOG("FloorStart::OnSongInited...node %d (key %u) %s: the floor cannot start", nodeId, nodeKey, why);
  if (FloorStartImpl* w = GetWindow()) {
    w->HideCover();
    w->ShowNodeMissing(nodeId);
  }
  ApplyNodeStyle();
}

// Tests run in a fixed order and the first failure decides what the player sees: a node, its table
// row, the key range, the song, the resource name. Later steps rely on the earlier ones, as the
// song lookup needs a node.
bool FloorStart::CheckNode() {
  if (nodeCount == 0) {
    ShowMissingNode("is not given");
    return false;
  }
  const FloorNodeRow* row = TableReader::GetInstance()->Find<FloorNodeRow>(nodes[0].nodeId);
  if (row == nullptr) {
    ShowMissingNode("has no floor-node row");
    return false;
  }
  // Copied only when a row was found, so after a failed lookup nodeRow still holds the previous
  // node's row.
  nodeRow = *row;
  if (nodeKey < 1 || nodeKey > kMaxNodeKey) {
    ShowMissingNode("names no key mode and difficulty");
    return false;
  }
  // Unlike the failures above, the node itself is known here, so its goal and floor are still
  // drawn and a message box tells the player about the song.
  if (GetSongRecord() == nullptr) {
    nodePlayable_ = false;
    coverReady = false;
    LB_LOG("FloorStart::OnSongInited...SongId Not Find %d", nodes[0].songId);
    // The goal and the floor still show; no song name stands over them.
    if (FloorStartImpl* w = GetWindow()) w->HideCover();
    ShowNodes();
    ShowMessageBox(Config()->GetTableText(TextId::kDownloadFailed), Config()->GetTableText(TextId::kPicturesNotDownloaded),
                   Config()->GetTableText(TextId::kMessageOk));
    return false;
  }
  // Names come from a downloaded table and become paths and addresses.
  if (!lb::IsSafeComponent(GetSongRecord()->resName)) {
    coverReady = false;
    LB_LOG("FloorStart::OnSongInited...song %d's resource name is not one path component: no cover, no start",
           nodes[0].songId);
    ApplyNodeSong();
    if (FloorStartImpl* w = GetWindow()) w->HideCover();
    ShowNodes();
    return false;
  }
  return true;
}

void FloorStart::OnSongInited() {
  // The result is stored before anything else happens because IsNodePlayable and StartFloorPlay
  // both depend on it.
  nodePlayable_ = CheckNode();
  if (nodePlayable_) {
    ApplyNodeSong();
    CheckSongCover();
    ShowNodes();
    ApplyNodeStyle();
  }
  HideLoading();
}

void FloorStart::ShowNodes() {
  FloorStartImpl* w = GetWindow();
  if (w == nullptr) return;
  w->ShowNodeInfo();
  w->ShowFloorProgress(floorNumber, boxPending);
}

void FloorStart::ApplyNodeStyle() {
  const FloorNodeRow* row =
      nodeCount == 0 ? nullptr : TableReader::GetInstance()->Find<FloorNodeRow>(nodes[0].nodeId);
  const int32_t style = row == nullptr ? 0 : row->style;
  // Styles 1 to 3 are note effects and 4 is the mirror; any other value counts as no style. Style
  // 2 gives effect 2 and mirror 0, style 4 gives effect 0 and mirror 1.
  const int32_t shown = style >= 1 && style <= 4 ? style : 0;
  PlayStyle* options = PlayStyle::GetInstance();
  // Both options are written every time, zero included, so that nothing of the previous node's
  // style carries over into this one.
  options->SetModeNoteEffect(shown >= 1 && shown <= 3 ? shown : 0);
  options->SetModeMirror(shown == 4 ? 1 : 0);
  if (FloorStartImpl* w = GetWindow()) w->ShowStyle(shown);
}

std::wstring FloorStart::GetNodeGoalText() const {
  if (nodeCount == 0) return {};
  // Looked up afresh instead of reading nodeRow, which may still belong to an earlier node.
  const FloorNodeRow* row = TableReader::GetInstance()->Find<FloorNodeRow>(nodes[0].nodeId);
  if (row == nullptr) return {};
  std::wstring text;
  ScoreCalculator::GetInstance()->FormatRequirement(text, row->goalKind, row->goalValue);
  return text;
}

// [SECTION] the cover

void FloorStart::CheckSongCover() {
  const SongRecord* song = GetSongRecord();
  if (song == nullptr) return;
  const std::string& name = song->resName;
  // Names come from a downloaded table and become paths and addresses.
  if (!lb::IsSafeComponent(name)) {
    coverReady = false;
    LB_LOG("FloorStart::CheckSongCover...\"%s\" is not one path component: no cover, no start", name.c_str());
    return;
  }
  if (lb::IsRegularFile(CoverPath(name))) {
    FloorStartImpl* w = GetWindow();
    // ShowCover returns false when the picture cannot be decoded. Without a window there is
    // nothing to draw on, so the file on disk is enough to count as ready.
    if (w == nullptr || w->ShowCover()) {
      coverReady = true;
      SongFiles::RequestPicture(name, SongFiles::kTitle, this, kPicturePriority);
      return;
    }
    // A file that does not decode is fetched again.
    LB_LOG("FloorStart::CheckSongCover...%s does not decode: fetched again", CoverPath(name).c_str());
    // The file has to go, or the next check would find it on disk and fail on it again.
    RemoveFile(CoverPath(name).c_str());
  }
  // One cover request at a time: a second call while one is under way must not cancel and restart
  // it.
  if (coverDownloading) return;
  coverReady = false;
  DownloadManager::GetInstance()->CancelAll();
  // The download callbacks are matched by this name, so it is set before the request. A resource
  // name "abc" waits for "abc.png".
  coverFileName = name + ".png";
  SongFiles::RequestPicture(name, SongFiles::kCover, this, kPicturePriority);
  coverDownloading = true;
  ShowLoading(false);
}

void FloorStart::OnFinish(const std::string& name) {
  FloorStartImpl* w = GetWindow();
  // Other downloads report here too, such as the title picture. Only the awaited cover may make
  // the start possible.
  if (w == nullptr || name != coverFileName) return;
  if (!w->ShowCover()) {
    OnCoverFailed("does not decode");
    // OnCoverFailed has already cleared the flags; removing the file as well lets the next
    // CheckSongCover download it instead of reading it again.
    const SongRecord* song = GetSongRecord();
    if (song && lb::IsSafeComponent(song->resName)) RemoveFile(CoverPath(song->resName).c_str());
    return;
  }
  coverReady = true;
  HideLoading();
}

void FloorStart::OnCoverFailed(const std::string& why) {
  LB_LOG("FloorStart::OnError=%s %s", coverFileName.c_str(), why.c_str());
  coverDownloading = false;
  coverReady = false;
  // A download can fail after the player has moved on, and the message box should not appear over
  // another stage.
  if (game->GetCurrentStageId() == kStageId) {
    ShowMessageBox(Config()->GetTableText(TextId::kDownloadFailed), Config()->GetTableText(TextId::kPicturesNotDownloaded),
                   Config()->GetTableText(TextId::kMessageOk));
  }
  HideLoading();
}

void FloorStart::OnError(const std::string& name) {
  if (name == coverFileName) {
    OnCoverFailed("could not be downloaded");
    return;
  }
  // The title picture: this screen does not show it.
  LB_LOG("FloorStart::OnError=%s", name.c_str());
  HideLoading();
}

void FloorStart::OnFileError(const std::string& name) {
  if (name == coverFileName) {
    LB_LOG("FloorStart::OnFileError=%s: asked again at the next start", name.c_str());
    // Clearing the flag is what lets CheckSongCover send a new request. coverReady is not touched
    // here.
    coverDownloading = false;
  }
  HideLoading();
}

// [SECTION] messages

void FloorStart::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  const int current = game->GetCurrentStageId();
  if (record->subId == SubId::kFloorPlayerInfoNotify) {
    // A rank change is also taken while the reward box shows, since passing a floor can lead
    // there. It is then kept for the next Enter.
    if (current == kStageId || current == StageId::kRewardBox) OnRankChange(*record);
    return;
  }
  // The remaining answers act on this screen or change the stage, so they are dropped once another
  // stage is current.
  if (current != kStageId) return;
  switch (record->subId) {
    case SubId::kFetchItemsResponse:
      if (FloorStartImpl* w = GetWindow()) w->RefreshPassItems();
      return;
    case SubId::kFetchFloorInfoResponse:
      OnFloorInfo(*record);
      return;
    case SubId::kEnterFloorResponse:
      OnPassAnswer(*record);
      return;
    case SubId::kFloorStartResponse:
      OnPassOffer(*record);
      return;
    case SubId::kLevelUpNotify:
      OnLevelUp(*record);
      return;
    default:
      return;
  }
}

void FloorStart::OnRankChange(const MessageRecord& record) {
  const auto* change = record.Body<FloorPlayerInfoNotify>();
  if (change == nullptr) {
    LB_LOG("FloorStart::HanderMessage...a floor rank change without its body is ignored");
    return;
  }
  // The latest notice wins: one with flag 0 withdraws a change that was still waiting to be shown.
  rankChangePending = change->flag != 0;
  rankChange = *change;
  // In the reward box the flag stays raised and Enter shows the change later. On this stage it is
  // shown at once and the flag is lowered.
  if (!rankChangePending || game->GetCurrentStageId() != kStageId) return;
  game->ChangeStage(StageId::kRankChange);
  Ranks().ShowFloorRankChange(rankChange, kStageId);
  rankChangePending = false;
}

void FloorStart::OnFloorInfo(const MessageRecord& record) {
  const auto* info = record.Body<FetchFloorInfoResponse>();
  if (info == nullptr) {
    LB_LOG("FloorStart::HanderMessage...a floor information without its body is ignored");
    HideLoading();
    return;
  }
  const int32_t result = info->result;
  // On an error the nodes and floor held so far are kept. Closed or full play leads to the short
  // floor mode, closed floors raise an alert whose confirmation leads to the main page, and an
  // unchanged floor passes silently.
  if (result != 0) {
    HideLoading();
    if (result == ErrorId::kPlayClosed || result == ErrorId::kPlayFull) {
      ScreenKit::ShowServerError(result);
      game->ChangeStage(StageId::kShortFloorMode);
    } else if (result == ErrorId::kFloorNotOpen) {
      ShowAlertWithId(kFloorsClosedAlert, "", Config()->GetErrorText(result), Config()->GetTableText(TextId::kMessageOk));
    } else if (result != ErrorId::kFloorUnchanged) {
      ScreenKit::ShowServerError(result);
    }
    return;
  }
  replay = false;
  floorClosed = false;
  // The count is the smallest of what the message claims, what it carries and what fits. A claim
  // of 5 with 2 entries gives 2; with 5 entries it gives 3. This keeps both arrays within bounds
  // below.
  nodeCount = static_cast<uint8_t>(
      std::min<size_t>({info->nodeCount, info->nodes.size(), static_cast<size_t>(kMaxNodes)}));
  for (int i = 0; i < kMaxNodes; ++i) {
    // Slots past the new count are emptied too, so no node of the previous floor remains readable.
    nodes[i] = FloorNodeRef{};
    if (i >= nodeCount) continue;
    nodes[i].nodeId = static_cast<int32_t>(info->nodes[i].nodeId);
    nodes[i].songId = info->nodes[i].value2;
    nodes[i].key = info->nodes[i].flag3;
  }
  floorNumber = static_cast<int32_t>(info->floorToken);
  boxPending = info->flag != 0;
  nodeKey = nodeCount == 0 ? 0 : nodes[0].key;
  // The old song's cover goes before the new node is checked, since the new cover may still have
  // to be downloaded.
  if (FloorStartImpl* w = GetWindow()) w->HideCover();
  OnSongInited();
}

void FloorStart::GoToRewardBox(bool withShortFloorFlag, uint8_t flag) {
  auto* box = dynamic_cast<RewardBoxStage*>(game->FindStage(StageId::kRewardBox));
  const int32_t type = shortFloorId != 0 ? RewardBoxStage::kShortFloorNodeBox : RewardBoxStage::kFloorBox;
  if (box != nullptr) {
    // The way back to the short floor is set only for a short floor box whose pass answer carried
    // the flag. OpenRewardBox and the box alert pass false and leave it alone.
    if (withShortFloorFlag && type == RewardBoxStage::kShortFloorNodeBox && flag != 0) box->returnToShortFloor = true;
    // The type is set before the stage change so that the box stage already knows it on entry.
    box->SetBoxType(type);
  }
  game->ChangeStage(StageId::kRewardBox);
}

void FloorStart::OnPassAnswer(const MessageRecord& record) {
  const auto* answer = record.Body<EnterFloorResponse>();
  if (answer == nullptr) {
    LB_LOG("FloorStart::HanderMessage...a pass answer without its body is refused");
    HideLoading();
    return;
  }
  const int32_t result = answer->result;
  switch (result) {
    case kNoGold:
      HideLoading();
      ConfirmAlert(kGoldAlert, Config()->GetTableText(TextId::kNotEnoughGold));
      return;
    case kNoEnergy:
      HideLoading();
      ConfirmAlert(kEnergyAlert, Config()->GetTableText(TextId::kNoEnergy));
      return;
    case kPassedWithNotice1:
    case kPassedWithNotice2:
      HideLoading();
      ConfirmAlert(kPassNoticeAlert, Config()->GetErrorText(result));
      // Breaks out rather than returning: the notice is only information, and the steps after the
      // switch still have to run.
      break;
    case 0:
      break;
    case ErrorId::kTakenAlready:
      // A pass sent again whose first copy passed (that answer lost): the
      // floor the account stands on is asked for, not shown as an error.
      HideLoading();
      ShowLoading(false);
      MessageManager::GetInstance()->SendFetchFloorInfo();
      return;
    default:
      HideLoading();
      ScreenKit::ShowServerError(result);
      return;
  }
  const int32_t next = static_cast<int32_t>(answer->value2);
  if (next <= 0) {
    LB_LOG("FloorStart::HanderMessage...a pass to floor %d is refused", next);
    HideLoading();
    return;
  }
  // A box is due each time five floors are completed. Passing to floor 6 gives 5 % 5 = 0 and opens
  // it, as does floor 11; floor 5 gives 4 and does not. Floor 1 also gives 0, so the second test
  // excludes it.
  if ((next - 1) % kBoxEvery == 0 && next > kBoxEvery) {
    HideLoading();
    GoToRewardBox(true, answer->flag);
  } else if (FloorStartImpl* w = GetWindow()) {
    w->PlayPassEffect();
  }
  // The next floor brings another song, and a flag left over from this one would keep
  // CheckSongCover from requesting its cover.
  coverDownloading = false;
  HideLoading();
}

void FloorStart::OnPassOffer(const MessageRecord& record) {
  HideLoading();
  const auto* offer = record.Body<FloorStartResponse>();
  if (offer == nullptr) {
    LB_LOG("FloorStart::HanderMessage...a pass offer without its body is ignored");
    return;
  }
  if (offer->result != 0) {
    ScreenKit::ShowServerError(offer->result);
    return;
  }
  const int32_t count = offer->value1;
  const int32_t amount = static_cast<int32_t>(offer->value2);
  const int32_t kind = offer->flag;
  // An owned pass item goes before any price. All branches raise the same alert id, so one
  // confirmation sends the same request whichever text was shown.
  if (Items().GetOwnedItemCount(kPassItem) > 0) {
    ConfirmAlert(kPassOfferAlert, Config()->GetTableText(TextId::kFloorUsePassItem));
  } else if (amount == 10 && kind == 1) {
    NativeAlert::ShowConfirm(kPassOfferAlert, Config()->GetTableText(TextId::kFloorPassFor10Diamonds));
  } else if (amount == 100 && kind == 0) {
    NativeAlert::ShowConfirm(kPassOfferAlert, Config()->GetTableText(TextId::kFloorPassFor100Gold));
  } else {
    // The texts come from a downloaded table: filled, never run as formats.
    std::string message;
    // For an unknown kind the message stays empty, but the alert still appears.
    if (kind == 1 || kind == 0) {
      message = lb::FormatText(Config()->GetTableText(kind == 1 ? TextId::kFloorPassForDiamonds : TextId::kFloorPassForGold),
                               {count, amount});
      // Cuts to 127 bytes, one less than the buffer size.
      lb::CutUtf8(message, kOfferTextBytes - 1);
    }
    ConfirmAlert(kPassOfferAlert, message);
  }
}

void FloorStart::OnLevelUp(const MessageRecord& record) {
  const auto* notice = record.Body<LevelUpNotify>();
  if (notice == nullptr) return;
  // Read before the change, because afterwards the current stage would be the level-up stage
  // itself and it could not lead back here.
  const int back = game->GetCurrentStageId();
  game->ChangeStage(StageId::kLevelUp);
  if (LevelUpStage* levelUp = LevelUpStage::GetInstance()) {
    levelUp->SetNextStage(back);
    const uint16_t values[5] = {notice->value1, notice->value2, notice->value3, notice->value4, notice->value5};
    levelUp->ShowLevelUp(values);
  }
}

// [SECTION] events

void FloorStart::OnEvent(int eventId) {
  const bool current = game->GetCurrentStageId() == kStageId;
  switch (eventId) {
    case GameEvent::kMembershipChanged:
      if (current && GetWindow()) GetWindow()->ShowVipMark(Privileges().GetOwnVipKind());
      return;
    case GameEvent::kAppActive:
      // The floor may have moved on while the game was in the background. The answer also runs
      // OnSongInited, which gives a failed cover another try.
      if (current) MessageManager::GetInstance()->SendFetchFloorInfo();
      return;
    case GameEvent::kAlertConfirmed:
      // Not limited to the current stage: the alert id alone decides whether this stage has
      // anything to answer.
      OnAlertConfirmed();
      return;
    default:
      return;
  }
}

void FloorStart::OnAlertConfirmed() {
  const int32_t id = game->currentAlertId;
  switch (id) {
    case kBoxFirstAlert:
      // Each alert handled here has its id cleared before its action runs, so the same
      // confirmation is not answered twice and an alert raised by the action is not wiped.
      game->currentAlertId = 0;
      GoToRewardBox(false, 0);
      return;
    case kPassOfferAlert:
      game->currentAlertId = 0;
      // A pass is paid for: one per confirmation, under the wait box, and
      // the same serial when the player passes again after a time-out.
      ScreenKit::SendConfirmedAccountRequest([] { MessageManager::GetInstance()->SendFloorQuery(); });
      return;
    case kGoldAlert:
      game->currentAlertId = 0;
      if (FloorStartImpl* w = GetWindow()) w->OpenGoldExchange();
      return;
    case kEnergyAlert:
      game->currentAlertId = 0;
      Energy().ShowBuyEnergy();
      return;
    case kFloorsClosedAlert:
      game->currentAlertId = 0;
      game->ChangeStage(StageId::kMainPage);
      return;
    default:
      return;  // another owner's alert (43 among them): its id stays
  }
}

void FloorStart::OnEventParam(int eventId, int param) {
  // Leave needs to know where the change goes but gets no argument, so the target is remembered
  // from this event, which has to come before Leave.
  if (eventId == GameEvent::kStageChanging) nextStage_ = param;
}

}  // namespace GamePlay
