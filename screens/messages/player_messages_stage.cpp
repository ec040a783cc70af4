/*
 * Caches the messages of each tab and fetches them page by page. Entering empties the cache and
 * asks for the tab list; that answer leads to a page request for the selected kind, and the page
 * is added to its tab and drawn if the tab is still selected. The screen calls back for a change
 * of tab, for more rows and for a tapped message, which leads to the ranks or to an alert that
 * OnEvent finishes. busy_ keeps a second page request from starting while one is under way.
 */
#include "screens/messages/player_messages_stage.h"

#include <cstring>

#include "app/game.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/rank_open_context.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/song_selection_port.h"
#include "screens/main_page/fete_manager.h"
#include "screens/messages/player_messages_ui.h"
#include "screens/music_info/music_info_stage.h"

namespace GamePlay {

namespace {

// The price kind of a song that can be played only once it is bought.
constexpr int32_t kPackPriceKind = 3;
// Owned pairs that stand for the privilege kinds 1 and 2.
constexpr int32_t kPrivilegeLevel[3] = {0, 52, 53};

// A chart key becomes an array index and a bit shift: the nine charts only.
bool IsChartKey(int32_t key) { return key >= 1 && key <= 15 && (key - 1) % 5 <= 2; }

std::string Text(int32_t id) { return GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

// Filled by OpenMessage before it replaces the chart choice and read by the next Enter, which puts
// the choice back.
int32_t MsgBoxStage::pendingKeyMode = -1;
int32_t MsgBoxStage::pendingDifficulty = -1;

MsgBoxStage::MsgBoxStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kFetchMsgBoxResponse);
  WantMessage(MsgId::kFetchMsgBoxPageResponse);
  ListenToEvents();
}

MsgBoxUIImpl* MsgBoxStage::GetWindow() const { return static_cast<MsgBoxUIImpl*>(window); }

void MsgBoxStage::Enter() {
  ShowLoading(false);
  // HanderMessage drops a page that arrives while another stage is current, and busy_ then stays
  // set. Without this reset no page would be requested again.
  busy_ = false;
  ScreenKit::EnterScreen(window, &MsgBoxUI::Create);
  MsgBoxUIImpl* w = GetWindow();
  if (w) {
    w->SetStage(this);
    w->Init();
  }
  // Only messages and paging go; kind and name stay, since they are learned from the first list
  // alone. Loaded and total both at 0 is what makes RequestMore ask for a first page.
  for (Tab& t : tabs_) {
    t.messages.clear();
    t.loaded = 0;
    t.total = 0;
  }
  SongChart* chart = SongChart::GetInstance();
  if (pendingKeyMode != -1) chart->keyMode = pendingKeyMode;
  if (pendingDifficulty != -1) chart->difficulty = pendingDifficulty;
  // Later lists do not bring the names to the screen again, so they come from the cache here.
  if (ready_ && w)
    for (int32_t i = 0; i < kTabCount; ++i) w->SetTabName(i, tabs_[static_cast<size_t>(i)].name);
  ShowLoading(false);
  MessageManager::GetInstance()->SendFetchMsgBox(0);
}

void MsgBoxStage::Leave() { ScreenKit::LeaveScreen(window); }

void MsgBoxStage::Update(int elapsedMs) { (void)elapsedMs; }

// If two tabs had the same kind, the first would win.
int32_t MsgBoxStage::TabOfKind(int32_t kind) const {
  for (int32_t i = 0; i < kTabCount; ++i)
    if (tabs_[static_cast<size_t>(i)].kind == kind) return i;
  return -1;
}

void MsgBoxStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || game->GetCurrentStageId() != kStageId) return;
  if (const auto* tabs = record->Body<FetchMsgBoxResponse>()) {
    HideLoading();
    if (tabs->result == 0) OnTabList(*tabs);
  } else if (const auto* page = record->Body<FetchMsgBoxPageResponse>()) {
    busy_ = false;
    HideLoading();
    if (page->result == 0) OnPage(*page);
  }
}

// The first list defines the tabs and selects the kind of its first record. Later ones keep the
// selection and refresh the counts. Both ways end in RequestMore: directly the first time,
// afterwards through the screen's SelectTab, which calls this stage's SelectTab.
void MsgBoxStage::OnTabList(const FetchMsgBoxResponse& answer) {
  MsgBoxUIImpl* w = GetWindow();
  // Six records are read whatever the count byte says; missing ones name no
  // kind.
  auto record = [&answer](int32_t i) {
    if (static_cast<size_t>(i) < answer.tabs.size()) return answer.tabs[static_cast<size_t>(i)];
    MsgBoxTabInfo none;
    none.kind = 255;
    return none;
  };
  if (!ready_) {
    selectedKind_ = record(0).kind;
    for (int32_t i = 0; i < kTabCount; ++i) {
      const MsgBoxTabInfo r = record(i);
      Tab& t = tabs_[static_cast<size_t>(i)];
      t.kind = r.kind;
      // A name may fill its field without a terminator, so the read is bounded by the field's
      // size.
      t.name.assign(r.name, strnlen(r.name, sizeof r.name));
      if (w) w->SetTabName(i, t.name);
      t.newCount = r.count;
    }
    if (w) w->SetBadges(tabs_[0].newCount, tabs_[1].newCount, tabs_[2].newCount);
    ready_ = true;
    RequestMore();
    return;
  }
  const int32_t selected = TabOfKind(selectedKind_);
  if (w) w->SelectTab(selected < 0 ? 0 : selected);
  // Stored for OnPage, which marks that many rows as new once the page arrives.
  for (int32_t i = 0; i < kTabCount; ++i) tabs_[static_cast<size_t>(i)].newCount = record(i).count;
  if (w) w->SetBadges(tabs_[0].newCount, tabs_[1].newCount, tabs_[2].newCount);
}

void MsgBoxStage::OnPage(const FetchMsgBoxPageResponse& answer) {
  const int32_t index = TabOfKind(answer.kind);
  if (index < 0) {
    // Cached under another tab it would skew that tab's paging.
    LB_LOG("MsgBoxStage::HanderMessage...a page of kind %d, which no tab has, is dropped", answer.kind);
    return;
  }
  Tab& t = tabs_[static_cast<size_t>(index)];
  t.messages.insert(t.messages.end(), answer.entries.begin(), answer.entries.end());
  const int32_t count = static_cast<int32_t>(answer.entries.size());
  // A page for a tab the player has left meanwhile is only cached; SelectTab draws it later.
  if (answer.kind == selectedKind_) {
    if (MsgBoxUIImpl* w = GetWindow()) {
      // loaded still excludes this page, so it is the index of the page's first message: with 25
      // loaded, the next 25 become 25 to 49. It must grow only after this call.
      w->FillList(answer.entries, t.loaded);
      // The new count is used up by the first page drawn, so later pages mark nothing.
      w->MarkNew(t.newCount, true);
      t.newCount = 0;
      w->SetBadges(tabs_[0].newCount, tabs_[1].newCount, tabs_[2].newCount);
    }
  }
  t.loaded += count;
  t.total = answer.total;
}

void MsgBoxStage::SelectTab(int32_t tab) {
  if (tab < 0 || tab >= kTabCount) return;
  Tab& t = tabs_[static_cast<size_t>(tab)];
  if (MsgBoxUIImpl* w = GetWindow()) {
    w->ClearList();
    w->FillList(t.messages, 0);
  }
  // Must change before RequestMore, which finds its tab through the selected kind.
  selectedKind_ = t.kind;
  RequestMore();
}

void MsgBoxStage::RequestMore() {
  ShowLoading(false);
  const int32_t found = TabOfKind(selectedKind_);
  Tab& t = tabs_[static_cast<size_t>(found < 0 ? 0 : found)];
  // Both counts at 0 mean that nothing has been received yet, so an empty tab is asked for again
  // each time. Otherwise the total must exceed what is loaded: 25 of 60 asks for more, 60 of 60
  // does not.
  if (!busy_ && ((t.loaded == 0 && t.total == 0) || t.total > t.loaded)) {
    busy_ = true;
    t.loaded = static_cast<int32_t>(t.messages.size());
    // Whatever its name says, this call carries the page request: the kind, the number of messages
    // already held and the page size.
    MessageManager::GetInstance()->SendBuyJing(selectedKind_, t.loaded, kPageSize);
    return;
  }
  HideLoading();
}

void MsgBoxStage::OpenMessage(int32_t index) {
  const int32_t found = TabOfKind(selectedKind_);
  const int32_t tab = found < 0 ? 0 : found;
  const Tab& t = tabs_[static_cast<size_t>(tab)];
  if (index < 0 || static_cast<size_t>(index) >= t.messages.size()) return;
  const MsgBoxEntryInfo& message = t.messages[static_cast<size_t>(index)];
  const int32_t key = message.flag5;
  if (!IsChartKey(key)) {
    LB_LOG("MsgBoxStage::OpenMessage...chart key %d of song %d is not a chart; ignored", key, message.value4);
    return;
  }
  RankOpenContext& challenge = CurrentRankOpen();
  challenge.entry = message;
  SongCatalog* catalog = SongCatalog::GetInstance();
  SongRecord* song = catalog->FindSong(message.value4);
  if (song == nullptr) return;
  openedSongId_ = song->songId;
  ShareChosenSong(song->songId);
  int32_t price = 0, kind = 0;
  catalog->GetLevelCost(song, price, kind);

  SongChart* chart = SongChart::GetInstance();
  // Saved only while nothing is held. Opening a second message would otherwise store the first
  // message's chart as the player's own choice.
  if (pendingKeyMode == -1) pendingKeyMode = chart->keyMode;
  if (pendingDifficulty == -1) pendingDifficulty = chart->difficulty;
  // Key 8 gives key mode 7 / 5 = 1 and difficulty 7 % 5 = 2. Key 4 would leave remainder 3, which
  // IsChartKey has already refused.
  chart->keyMode = (key - 1) / 5;
  chart->difficulty = (key - 1) % 5;

  challenge.tab = tab;
  challenge.songId = message.value4;
  challenge.chartKey = key;
  std::memcpy(challenge.playerKey, message.text6, sizeof challenge.playerKey);
  // The copied bytes may lack a terminator, so the last one is given up for it.
  challenge.playerKey[sizeof challenge.playerKey - 1] = '\0';
  challenge.callerStage = kStageId;

  MessageManager* connection = MessageManager::GetInstance();
  // With a record the ranks open at once; the checks below concern only playing the song.
  if (connection->FindSongRecord(song->songId)) {
    SongSelection().SetSongSelectionKind(kGameKeyMode);
    game->ChangeStage(StageId::kRank);
    return;
  }
  const int32_t privilege = song->PrivilegeKind();
  // The first reason that applies is the one shown, so a locked chart of an unbought song is
  // reported as locked. The lock is looked up for the difficulty just taken from the message.
  if (connection->IsSongLevelLocked(song->songId, chart->difficulty)) {
    ShowAlertWithId(kNoticeAlertId, "", Text(TextId::kChartLocked), Text(TextId::kMessageOk));
  } else if (kind == kPackPriceKind && !connection->IsSongBought(song->songId)) {
    ShowAlertWithId(kNoticeAlertId, "", Text(TextId::kSongPackOnly), Text(TextId::kMessageOk));
  } else if ((privilege == 1 || privilege == 2) &&
             !connection->HasOwnedSongLevel(song->songId, kPrivilegeLevel[privilege])) {
    // The one refusal with a way forward: confirming it opens the activity page from OnEvent.
    ShowConfirmAlert(kActivityAlertId, "", Text(privilege == 1 ? TextId::kMembersOnly : TextId::kNoblesOnly),
                     Text(TextId::kGo), Text(TextId::kNotNow));
  } else if (catalog->IsSongInactive(song->songId)) {
    ShowAlertWithId(kNoticeAlertId, "", Text(TextId::kSongUnavailable), Text(TextId::kMessageOk));
  } else {
    ShowConfirmAlert(kPlayAlertId, "", Text(tab == 2 ? TextId::kPlayToAnswer : TextId::kPlayForChallenge),
                     Text(TextId::kGo), Text(TextId::kNotNow));
  }
}

void MsgBoxStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed) return;
  // Ids that belong to other stages are left as they are for their owners.
  switch (game->currentAlertId) {
    case kPlayAlertId:
      game->currentAlertId = 0;
      // The song is handed over before the stage changes, so that the music info stage already has
      // it on entry.
      if (auto* info = dynamic_cast<MusicInfoStage*>(game->FindStage(StageId::kMusicInfo)))
        info->ShowSong(openedSongId_);
      game->ChangeStage(StageId::kMusicInfo);
      return;
    case kActivityAlertId:
      game->currentAlertId = 0;
      FeteManager::GetInstance()->OpenPage();
      return;
    case kNoticeAlertId:
      game->currentAlertId = 0;
      return;
    default:
      return;
  }
}

}  // namespace GamePlay
