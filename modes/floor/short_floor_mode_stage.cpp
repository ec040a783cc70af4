// [SECTION] index: the list entry | entry and leaving | answers | title
// pictures | ranks | actions | events and time-out
#include "app/connection_flow.h"
#include "modes/floor/short_floor_mode_stage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/reward_box_stage.h"
#include "modes/floor/short_floor_mode_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/recon_process.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "screens/kit/energy_present_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/kit/song_selection_port.h"

namespace GamePlay {

namespace {

// Holds the short floor list and point totals the server sends, and turns server messages into
// calls on the window. Entering the stage empties the window and asks for the list under a
// time-out; the answer replaces floors_ in sorted order, then refreshes and refills the window.
// The window's touches come back through GetInstance() to start floors, open boxes or ask for rank
// pages. Rank pages are appended by row count, and rankTotal_ tells when to stop asking. A lost
// answer leads to the reconnect prompt, and a successful login asks for the list again.
ShortFloorModeStage* gShortFloorStage = nullptr;

GameConfig* Config() { return GameConfig::GetInstance(); }

using GamePlay::FieldText;

bool IsGuest() { return GetLoginPlatform() == kPlatformGuest; }

}  // namespace

// [SECTION] the list entry

bool ShortFloorEntry::IsFinished() const {
  // Progress is the number of the node being played, counted from 1, so a floor of 10 nodes is
  // still open at 10 and finished at 11. Both sides are widened to 64 bits, so the compare doesn't
  // depend on their own width or sign.
  return row != nullptr && int64_t{info.progress} > int64_t{row->NodeCount()};
}

// [SECTION] entry and leaving

ShortFloorModeStage::ShortFloorModeStage(Game* game) : IStage(game) {
  gShortFloorStage = this;
  WantMessage(MsgId::kSubMessage);
  WantMessage(MsgId::kLoginResponse);
  ListenToEvents();
}

ShortFloorModeStage::~ShortFloorModeStage() {
  // The stage was handed to the download manager and to the time-out as a raw pointer, so both
  // must let go of it before it is destroyed.
  DownloadManager::GetInstance()->RemoveListener(this);
  ReconProcess::GetInstance()->RemoveResponseTimeout(kListTimeoutId, 0);
  // If a newer stage has already registered itself, its pointer stays.
  if (gShortFloorStage == this) gShortFloorStage = nullptr;
}

ShortFloorModeStage* ShortFloorModeStage::GetInstance() { return gShortFloorStage; }

ShortFloorModeImpl* ShortFloorModeStage::GetWindow() const { return static_cast<ShortFloorModeImpl*>(window); }

void ShortFloorModeStage::Enter() {
  SongSelection().SetSongSelectionKind(kGameKeyMode);
  ScreenKit::EnterScreen(window, &ShortFloorMode::Create);
  // Empties the rows before the query goes out, so an earlier visit's floors aren't on screen
  // while the answer is pending.
  if (ShortFloorModeImpl* w = GetWindow()) w->Refresh();
  ShowLoading(false);
  QueryFloors();
}

void ShortFloorModeStage::Leave() { ScreenKit::LeaveScreen(window); }

void ShortFloorModeStage::Update(int elapsedMs) {
  if (ShortFloorModeImpl* w = GetWindow()) w->Update(elapsedMs);
}

void ShortFloorModeStage::QueryFloors() {
  ShowLoading(false);
  // Armed before the query is sent. OnFloorList takes it away by the same id; if no answer comes
  // within 6000 ms, OnResponseTimeout offers to reconnect.
  ReconProcess::GetInstance()->AddResponseTimeout(kListTimeoutId, this, 0, kListTimeoutMs);
  MessageManager::GetInstance()->SendMainPageQuery();
}

void ShortFloorModeStage::ShowScreen() {
  if (window == nullptr) window = ShortFloorMode::Create();
  ShortFloorModeImpl* w = GetWindow();
  if (w == nullptr) return;
  if (!w->Visible) {
    w->SetVisible(true);
    w->Rise();
  }
  // Refresh empties the floor rows and goes back to the first tab, so a caller that wants floors
  // on screen must call ShowFloors afterwards.
  w->Refresh();
}

void ShortFloorModeStage::ShowFloors() {
  ShortFloorModeImpl* w = GetWindow();
  if (w == nullptr) return;
  // Rows come before downloads: SetFloors records which picture control waits for which picture
  // id, and a finished download is matched against that record.
  w->SetFloors(floors_);
  w->SetBoxPoints(collected_, needed_);
  for (const ShortFloorEntry& e : floors_) DownloadTitlePicture(lb::FormatText("%d", {e.row->titlePictureId}));
}

// [SECTION] answers

void ShortFloorModeStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  // A login, an entered floor and a floor result are handled before the stage check below, so the
  // old ranks are cleared even while another stage is current.
  if (record->head.msgId == MsgId::kLoginResponse) {
    const auto* answer = record->Body<LoginResponse>();
    if (answer != nullptr && answer->result == 0) ReloadRanks();
    return;
  }
  if (record->head.msgId != MsgId::kSubMessage) return;
  if (record->subId == SubId::kEnterFloorResponse) {
    const auto* answer = record->Body<EnterFloorResponse>();
    if (answer != nullptr && answer->result == 0) ReloadRanks();
    return;
  }
  if (record->subId == SubId::kFloorResultResponse) {
    const auto* answer = record->Body<FloorResultResponse>();
    if (answer != nullptr && answer->result == 0) ReloadRanks();
    return;
  }
  // The remaining answers change what is on screen, so they count only while this stage is
  // current.
  if (game->GetCurrentStageId() != kStageId) return;
  switch (record->subId) {
    case SubId::kFetchFloorRankResponse: OnRankPage(*record); break;
    case SubId::kShortFloorActionResponse: OnResetAnswer(*record); break;
    case SubId::kFetchShortFloorResponse: OnFloorList(*record); break;
    default: break;
  }
}

void ShortFloorModeStage::OnFloorList(const MessageRecord& record) {
  ReconProcess* recon = ReconProcess::GetInstance();
  // The time-out, wait box and loading sign go first, before the body and result are checked, so
  // that an answer carrying an error doesn't also end in the reconnect prompt.
  recon->RemoveResponseTimeout(kListTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  HideLoading();
  const auto* answer = record.Body<FetchShortFloorResponse>();
  if (answer == nullptr) {
    LB_LOG("ShortFloorModeStage::HanderMessage...a floor list without its body keeps the old list");
    return;
  }
  if (answer->result != 0) {
    ScreenKit::ShowServerError(static_cast<int16_t>(answer->result));
    return;
  }
  collected_ = static_cast<int32_t>(answer->collected);
  needed_ = static_cast<int32_t>(answer->needed);
  // Cleared only after both checks above, so a failed answer leaves the previous list in place.
  floors_.clear();
  // The cap applies in the server's order, before sorting: of 40 floors the first 32 are kept and
  // 8 are logged as dropped. The test also keeps the unsigned subtraction from wrapping.
  if (answer->floors.size() > kMaxFloors)
    LB_LOG("ShortFloorModeStage::HanderMessage...%zu floors, the last %zu dropped", answer->floors.size(),
           answer->floors.size() - kMaxFloors);
  TableReader* tables = TableReader::GetInstance();
  for (size_t i = 0; i < answer->floors.size() && i < kMaxFloors; ++i) {
    const ShortFloorInfo& info = answer->floors[i];
    const MissionRow* row = tables->Find<MissionRow>(static_cast<int32_t>(info.floorId));
    if (row == nullptr) {
      LB_LOG("ShortFloorModeStage::HanderMessage...short floor %u has no mission row, left out", info.floorId);
      continue;
    }
    floors_.push_back({info, row});
  }
  // Orders by the table's sortKey, then by floor id: (key 2, id 5), (1, 9), (1, 7) become ids 7,
  // 9, 5. The window uses the position in this list as its row index.
  std::stable_sort(floors_.begin(), floors_.end(), [](const ShortFloorEntry& a, const ShortFloorEntry& b) {
    if (a.row->sortKey != b.row->sortKey) return a.row->sortKey < b.row->sortKey;
    return a.info.floorId < b.info.floorId;
  });
  ShowScreen();
  ShowFloors();
}

void ShortFloorModeStage::OnResetAnswer(const MessageRecord& record) {
  const auto* answer = record.Body<ShortFloorActionResponse>();
  if (answer == nullptr) return;
  // Read as a signed 16-bit number, so a field holding 65535 is compared as -1.
  const auto result = static_cast<int16_t>(answer->result);
  if (result == ErrorId::kNoGold) {
    ShowConfirmAlert(kNoGoldAlert, "", Config()->GetTableText(TextId::kNotEnoughGold),
                     Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
    return;
  }
  if (result != 0) {
    ScreenKit::ShowServerError(result);
    return;
  }
  auto it = std::find_if(floors_.begin(), floors_.end(),
                         [&](const ShortFloorEntry& e) { return e.info.floorId == answer->floor.floorId; });
  if (it == floors_.end()) {
    LB_LOG("ShortFloorModeStage::HanderMessage...a reset of short floor %u, which is not listed, is dropped",
           answer->floor.floorId);
    return;
  }
  // Only the server's part is replaced. The table row and floor id stay as they were, so the list
  // is still in order and needs no new sort.
  it->info = answer->floor;
  ShowFloors();
}

// [SECTION] title pictures

std::string ShortFloorModeStage::TitlePicturePath(int32_t pictureId) {
  return GetCachesResPath() + "/shortfloor/" + lb::FormatText("%d", {pictureId}) + ".png";
}

void ShortFloorModeStage::DownloadTitlePicture(const std::string& name) {
  // The name is always a number's decimal text, so it stays one component.
  if (!lb::IsSafeComponent(name)) return;
  const std::string path = GetCachesResPath() + "/shortfloor/" + name + ".png";
  LB_LOG("down title check png = %s\n", path.c_str());
  if (lb::IsRegularFile(path)) return;
  // Fetched as .jpg but stored as .png, the name TitlePicturePath builds. Both must agree, or a
  // finished download is not found and is asked for again.
  DownloadManager::GetInstance()->AddRequest(Config()->GetSongResUrl() + "shortfloor/" + name + ".jpg",
                                             name + ".png", "res/shortfloor", this, 1, 2, 0, 0);
}

void ShortFloorModeStage::OnFinish(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  ShortFloorModeImpl* w = GetWindow();
  if (w == nullptr) return;
  int32_t id = 0;
  // Takes the id from the file name: "123.png" gives 123. A name that doesn't start with a number
  // is ignored.
  const std::string number = name.substr(0, name.find('.'));
  if (number.empty() || std::sscanf(number.c_str(), "%d", &id) != 1) return;
  w->OnTitlePictureReady(id);
}

// [SECTION] ranks

void ShortFloorModeStage::OnRankPage(const MessageRecord& record) {
  HideLoading();
  const auto* page = record.Body<FetchFloorRankResponse>();
  // The window's periodic request uses kind 13; its answers stop here and add no rows.
  if (page == nullptr || page->kind != kRankKind) return;
  const auto result = static_cast<int16_t>(page->result);
  if (result == ErrorId::kRankNotReady) return;
  if (result != 0) {
    ScreenKit::ShowServerError(result);
    return;
  }
  ShortFloorModeImpl* w = GetWindow();
  if (w == nullptr) return;
  // A page at 0 starts the list over; any other must begin where the rows end. With 25 rows, a
  // page at 25 is appended and one at 50 is dropped.
  if (page->start == 0) {
    w->ClearRankList();
  } else if (page->start != w->GetRankRowCount()) {
    // A page asked for before the list was cleared (or asked for twice)
    // would repeat or skip places.
    LB_LOG("ShortFloorModeStage::HanderMessage...a rank page at %u dropped, the list holds %d rows", page->start,
           w->GetRankRowCount());
    return;
  }
  rankTotal_ = page->total;
  const size_t count = std::min<size_t>(page->entries.size(), kRankPage);
  for (size_t i = 0; i < count; ++i) {
    const WeekRankPlayerInfo& e = page->entries[i];
    // Places count from 1 across pages: the first entry of the page at 25 is place 26.
    w->AddRankRow(page->start + static_cast<int32_t>(i) + 1, FieldText(e.openId), FieldText(e.nickName),
                  static_cast<int32_t>(e.value6), e.flag5 == 0, static_cast<int32_t>(e.score),
                  static_cast<int32_t>(e.value9), e.value7, e.value8);
  }
  EnergyPresents().SendFetchPresentList();
}

void ShortFloorModeStage::RequestRankPage() {
  ShortFloorModeImpl* w = GetWindow();
  if (w == nullptr || IsGuest()) return;
  // With the total unknown (-1) a page is always asked for. With a total of 60, 50 rows ask for
  // the page at 50, and 60 rows ask for nothing.
  if (rankTotal_ != -1 && w->GetRankRowCount() >= rankTotal_) return;
  MessageManager::GetInstance()->SendFetchFloorRank(kRankKind, w->GetRankRowCount(), kRankPage);
}

// The total of the old list no longer says when the new one is complete.
void ShortFloorModeStage::ReloadRanks() {
  rankTotal_ = -1;
  if (ShortFloorModeImpl* w = GetWindow()) w->ClearRankList();
  // Away from this stage the list is only emptied; opening the rank tab later asks for the first
  // page.
  if (game->GetCurrentStageId() == kStageId) RequestRankPage();
}

// [SECTION] actions

const ShortFloorEntry* ShortFloorModeStage::FindFloor(int32_t floorId) const {
  for (const ShortFloorEntry& e : floors_)
    if (static_cast<int32_t>(e.info.floorId) == floorId) return &e;
  return nullptr;
}

void ShortFloorModeStage::StartFloor(int32_t floorId) {
  const ShortFloorEntry* entry = FindFloor(floorId);
  // A finished floor must be reset before it can start again. A floor id that isn't listed is let
  // through.
  if (entry != nullptr && entry->IsFinished()) return;
  if (FloorStart* floor = FloorStart::Current()) {
    floor->shortFloorId = floorId;
    floor->fetchOnEnter = true;
  }
  game->ChangeStage(StageId::kFloorStart);
  // Marks the floor as started. AddFloorItem reads the same key, such as "ShortFloorNew12", to
  // hide the new sign, so both must build it alike.
  Config()->SetPublicConfig(lb::FormatText("ShortFloorNew%d", {floorId}), "True");
}

void ShortFloorModeStage::OpenFloorBox(int32_t floorId) {
  auto* box = dynamic_cast<RewardBoxStage*>(game->GetStage(StageId::kRewardBox));
  if (box) box->SetBoxType(RewardBoxStage::kShortFloorNodeBox);
  if (FloorStart* floor = FloorStart::Current()) floor->shortFloorId = floorId;
  const ShortFloorEntry* entry = FindFloor(floorId);
  // Set before the stage change, like the box type and floor id, so the reward box finds them on
  // entry. It is set for finished floors only.
  if (box && entry != nullptr && entry->IsFinished()) box->returnToShortFloor = true;
  game->ChangeStage(StageId::kRewardBox);
}

void ShortFloorModeStage::OpenPointsBox() {
  auto* box = dynamic_cast<RewardBoxStage*>(game->GetStage(StageId::kRewardBox));
  // With 30 of 50 points the box opens as the one for a price; with 50 of 50 as the full one.
  if (box)
    box->SetBoxType(collected_ < needed_ ? RewardBoxStage::kPointsBoxForPrice : RewardBoxStage::kPointsBoxFull);
  game->ChangeStage(StageId::kRewardBox);
}

void ShortFloorModeStage::SendResetFloor(int32_t floorId) {
  MessageManager::GetInstance()->SendResetShortFloor(floorId);
}

// [SECTION] events and time-out

void ShortFloorModeStage::OnEvent(int eventId) {
  // The event doesn't say which alert was confirmed, so the game's current alert id decides. It is
  // zeroed before sending, so a repeated event can't send a second reset.
  if (eventId != GameEvent::kAlertConfirmed || game->currentAlertId != kResetAlert) return;
  game->currentAlertId = 0;
  const ShortFloorModeImpl* w = GetWindow();
  SendResetFloor(w ? w->pendingResetFloorId : 0);
}

void ShortFloorModeStage::OnResponseTimeout(int id, int code) {
  (void)id;
  (void)code;
  ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
}

void ShortFloorModeStage::OnReconnectResult(int result) {
  // After a login the whole list is asked for again. A refused login only closes the wait box, and
  // any other result shows the prompt once more.
  if (result == kReconnectLoggedIn) QueryFloors();
  else if (result == kReconnectLoginRefused) ConnectionFlow::GetInstance()->CloseWaitBox();
  else ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
}

void ShortFloorModeStage::StartReconnect() {
  ReconProcess* recon = ReconProcess::GetInstance();
  ConnectionFlow::GetInstance()->ShowReconnecting();
  recon->ReqReconnect(this, kListTimeoutMs);
}

}  // namespace GamePlay
