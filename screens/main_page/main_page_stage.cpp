/*
 * Runs the main page as a stage: it creates and refreshes the window on entry, asks the server for
 * counters, notices and rank pages, and hands the answers to the window. The mail and gift counts
 * live here rather than in the window, so answers that arrive while the page is hidden still
 * count. A rank page goes in a circle: the window asks through RequestRankPage, the answer comes
 * in through HandleSubMessage, and TakeRankPage adds the rows. The window may not exist yet at any
 * of these points, so its pointer is tested before use.
 */
#include "screens/main_page/main_page_stage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "net/received_value.h"
#include "net/request_fields.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"
#include "screens/kit/energy_present_port.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/notice_port.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/server_error.h"
#include "screens/kit/shop_popup_port.h"
#include "screens/main_page/fete_manager.h"
#include "screens/main_page/main_page.h"
#include "screens/popup_queue.h"
#include "screens/top_bar/top_bar_stage.h"

namespace GamePlay {

namespace {
constexpr int kFriendsRankKind = 18, kAllRankKind = 11;
constexpr int kMailPageKind = 7, kMailPageCount = 30;
constexpr size_t kMaxNotices = 15;
constexpr const char* kLearnKey = "IsLearn";
// Set by the constructor and cleared by the destructor; GetInstance gives null outside that time.
MainPageStage* gMainPage = nullptr;

using GamePlay::FieldText;

// Turns the entries of either rank answer into the one form the window knows, so that the rows do
// not depend on the message layout.
template <class Entry>
std::vector<MainPageRankEntry> RankEntries(const std::vector<Entry>& entries) {
  std::vector<MainPageRankEntry> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) {
    MainPageRankEntry r;
    r.score = e.score;
    r.openId = FieldText(e.openId);
    r.nickname = FieldText(e.nickName);
    // The two entry types name their fields differently, and the choice is made at compile time by
    // whether value1 and level exist. Only the other branch fills the floor; here it keeps its
    // default of 0.
    if constexpr (requires { e.value1; e.level; }) {
      r.presented = e.value1 != 0;
      r.level = static_cast<int32_t>(e.level);
      r.roleId = e.roleId;
      r.roleLevel = e.roleLevel;
      r.pvpLevel = static_cast<int32_t>(e.badgeLevel);
      r.noble = e.value3;
      r.vip = e.value4;
    } else {
      r.presented = e.flag5 != 0;
      r.level = static_cast<int32_t>(e.value6);
      r.roleId = e.value7;
      r.roleLevel = e.value8;
      r.pvpLevel = static_cast<int32_t>(e.value9);
      r.floor = static_cast<int32_t>(e.value10);
      r.noble = e.value11;
      r.vip = e.value12;
    }
    out.push_back(std::move(r));
  }
  return out;
}
}  // namespace

MainPageStage* MainPageStage::GetInstance() { return gMainPage; }

MainPageStage::MainPageStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kLoginResponse);
  WantMessage(MsgId::kSubMessage);
  ListenToEvents();
  gMainPage = this;
}

MainPageStage::~MainPageStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  // A stage created later may have taken over the pointer already; that one must stay reachable.
  if (gMainPage == this) gMainPage = nullptr;
}

// The cast is unchecked, so the window made through MainPage::Create has to be a MainPageUIImpl.
MainPageUIImpl* MainPageStage::GetWindow() const { return static_cast<MainPageUIImpl*>(window); }

// Includes the null test, so callers may use the window directly once this returns true.
bool MainPageStage::IsWindowVisible() const { return window != nullptr && window->Visible; }

// [SECTION] Entry, leave, update

void MainPageStage::Enter() {
  game->tutorialRunning = false;
  GameConfig* config = GameConfig::GetInstance();
  // The key is stored before the stage changes, so the next entry passes this test. This path
  // returns before a window is created or a request is sent.
  if (config->GetPublicConfig(kLearnKey) != "True") {
    config->SetPublicConfig(kLearnKey, "True");
    game->ChangeStage(StageId::kLearn);
    return;
  }
  if (game->GetPreviousStageId() == 0) ShowSdkNotice(0, "12");
  GamePlay::EnergyPresents().EnsurePresentEnergy();
  TopBarStage::GetInstance()->Show(false);
  // Receives both the window pointer and the factory for it; the result is still tested below
  // before each use.
  ScreenKit::EnterScreen(window, &MainPage::Create);
  MainPageUIImpl* screen = GetWindow();
  if (screen) screen->Refresh();
  // Shows the counts that may have changed while the page was hidden, when UpdateMailBadge left
  // the window alone.
  UpdateMailBadge();
  ShopPopupPort& shop = GamePlay::ShopPopups();
  // The setter is without effect while there is no window, so the current state is read again on
  // each entry.
  if (screen) screen->SetWheelFortuneIcon(shop.IsWheelFortuneOpen(), shop.IsWheelFortuneReady());
  MessageManager* manager = MessageManager::GetInstance();
  // These two go out on every entry, while the requests in PeriodicRefresh are held back by its
  // interval.
  manager->SendFetchFloorState();
  manager->SendFetchStarDaily();
  PeriodicRefresh();
  PopupQueue::GetInstance()->ShowNext();
  FeteManager::GetInstance()->RefreshIcon();
  SoundManager::GetInstance()->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  SoundManager::GetInstance()->PlaySound(SoundManager::kMenuMusic);
}

void MainPageStage::Leave() {
  LB_LOG("MainPageStage::Leave");
  MainPageUIImpl* screen = GetWindow();
  // There may be no window yet, as Enter can move on to the learn stage before creating one.
  if (screen == nullptr) return;
  screen->HideSettings();
  ScreenKit::LeaveScreen(screen);
  TopBarStage::GetInstance()->Hide();
  ShopPopups().CloseMainPagePopups();
  Ranks().CloseMainPagePopups();
  Notices().CloseMainPagePopups();
}

void MainPageStage::Update(int elapsedMs) {
  if (MainPageUIImpl* screen = GetWindow()) screen->TickNotices(elapsedMs);
  // The login rewards run as a popup over the main page.
  if (IStage* activeLogin = game->GetStage(StageId::kActiveLogin)) activeLogin->Update(elapsedMs);
}

void MainPageStage::OnEvent(int eventId) {
  // Tested without regard to visibility, because the player can log out while another screen is
  // shown.
  if (eventId == GameEvent::kLoggedOut && GetWindow()) GetWindow()->RequestReinit();
  // The role list usually comes after the main page is first shown.
  if (eventId == GameEvent::kRoleDataChanged && IsWindowVisible()) GetWindow()->RefreshRolePicture();
}

// [SECTION] Setters of other managers

void MainPageStage::SetWheelFortuneIcon(bool shown, bool ready) {
  // Without a window the call is dropped, not remembered; Enter asks the shop port for the state
  // again.
  if (GetWindow()) GetWindow()->SetWheelFortuneIcon(shown, ready);
}

void MainPageStage::SetFeteIcon(bool visible) {
  if (GetWindow()) GetWindow()->SetFeteIcon(visible);
}

void MainPageStage::SetFeteNew(bool visible) {
  if (GetWindow()) GetWindow()->SetFeteNew(visible);
}

// [SECTION] Counters, the periodic refresh, the rank pages

void MainPageStage::UpdateMailBadge() {
  // The answers count down without a test, so a count can drop to -1 here. It is put back to 0
  // before the sum, or one negative count would hide an item of the other.
  if (mailCount_ < 0) mailCount_ = 0;
  if (presentCount_ < 0) presentCount_ = 0;
  // The counts are corrected even when the page is hidden; only the display waits for the next
  // entry.
  if (IsWindowVisible()) GetWindow()->SetMailCount(mailCount_ + presentCount_);
}

void MainPageStage::PeriodicRefresh() {
  const uint32_t now = GetTimeMs();
  LB_LOG("MainPage::curTime=%lu", static_cast<unsigned long>(now));
  LB_LOG("MainPage::curTime-old==%lu", static_cast<unsigned long>(lastRefresh_));
  // A stored time of 0 means that nothing holds the requests back. The login and several answers
  // set it to 0 to let the next call through.
  if (lastRefresh_ != 0 && now - lastRefresh_ < kRefreshIntervalMs) return;
  // Noted before sending, so the interval runs from the requests and not from their answers.
  lastRefresh_ = now;
  MessageManager* manager = MessageManager::GetInstance();
  manager->SendMainPageFlag(0);
  manager->SendFetchSurviveActInfo();
  manager->SendFetchQuests();
  manager->SendMainPageQuery();
  manager->SendFetchFriendGifts();
  manager->SendFetchMailCount();
  manager->SendFetchMailPage(kMailPageKind, 0, kMailPageCount);
  manager->SendFetchMyGuildInfo();
}

// Empties both lists but asks only for the tab in view; the other is asked for when SelectRankTab
// finds it without rows.
void MainPageStage::ReloadRankLists() {
  MainPageUIImpl* screen = GetWindow();
  if (screen == nullptr) return;
  screen->ClearRankList(1);
  screen->ClearRankList(2);
  // On another stage the lists just stay empty, and no loading sign appears there.
  if (game->GetCurrentStageId() == kStageId) screen->EnsureRankList(screen->GetCurrentRankTab());
}

void MainPageStage::RequestRankPage(int32_t tab) {
  MainPageUIImpl* screen = GetWindow();
  // A complete list has nothing more to fetch, and guests get no ranks. This test also ends the
  // paging that OnScrollY starts.
  if (screen == nullptr || screen->IsRankListComplete(tab) || GetLoginPlatform() == kPlatformGuest) return;
  // The row count is the next start: 25 rows ask for the page at 25. TakeRankPage compares the
  // answer's start with the count again, so the two must keep the same meaning.
  const int32_t start = screen->GetRankRowCount(tab);
  if (tab == 1) MessageManager::GetInstance()->SendFetchFriendFloorRank(kFriendsRankKind, start, kRankPageRows, 0);
  else MessageManager::GetInstance()->SendFetchFloorRank(kAllRankKind, start, kRankPageRows);
  // The loading sign is taken down by the rank answers in HandleSubMessage.
  ShowLoading();
}

// [SECTION] Answers

void MainPageStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kLoginResponse) {
    // Happens before the result is looked at, so even a failed login drops the old counts.
    mailCount_ = presentCount_ = 0;
    lastRefresh_ = 0;
    const auto* answer = record->Body<LoginResponse>();
    if (answer == nullptr || answer->result != 0) return;
    // The time was set to 0 above, so the interval cannot stop this refresh.
    if (IsWindowVisible()) PeriodicRefresh();
    // The ranks' renewal, shown by the PaPa and short-floor rank screens
    // (the energy countdown beside it is the energy monitor's); a time past
    // what the cell holds counts down from its largest.
    GetCountdownMs() = static_cast<int>(ReceivedSecondsAsMs("MainPageStage::HanderMessage", "rankRenewSeconds",
                                                            answer->rankRenewSeconds,
                                                            std::numeric_limits<int>::max() / 1000));
    // Whether a row is the own one was decided when it was built, so rows from before the login
    // may carry the wrong buttons and values.
    ReloadRankLists();
    return;
  }
  if (record->head.msgId == MsgId::kSubMessage) HandleSubMessage(record);
}

void MainPageStage::HandleSubMessage(const MessageRecord* record) {
  MainPageUIImpl* screen = GetWindow();
  // The rank and floor answers are used only while this stage is current, so they put no error
  // message over another screen.
  const bool current = game->GetCurrentStageId() == kStageId;
  switch (record->subId) {
    case SubId::kQuestUpdateNotify:
    case SubId::kReceiveQuestPrizeResponse:
      // Sends nothing by itself; it only lets the next PeriodicRefresh ask again before the
      // interval is over.
      lastRefresh_ = 0;
      break;
    case SubId::kFetchSurviveActInfoResponse:
      if (const auto* a = record->Body<FetchSurviveActInfoResponse>()) {
        LB_LOG("\nMainPageStage::FetchSurviveActInfo_Response.wM_ushResultID=%d\n", a->wM_ushResultID);
        // Any result other than 0 hides the button, so a failed answer is not skipped here.
        if (screen) screen->SetSurviveVisible(a->wM_ushResultID == 0);
      }
      break;
    case SubId::kFetchRoleDataResponse:
      // Rows already drawn are marked as current and would keep their old heads without this.
      if (IsWindowVisible()) screen->InvalidateRowPictures();
      break;
    case SubId::kNobleGiftListNotify:
    case SubId::kReceiveNobleGiftResponse:
      if (IsWindowVisible()) screen->RefreshNobleGift();
      break;
    case SubId::kFetchStarDailyResponse:
      if (const auto* a = record->Body<FetchStarDailyResponse>(); a && a->value1 == 0 && screen)
        screen->RefreshDailyStars();
      break;
    case SubId::kReceiveTaskRewardResponse:
      if (const auto* a = record->Body<ReceiveTaskRewardResponse>(); a && a->result == 0 && screen)
        screen->RefreshDailyStars();
      break;
    case SubId::kFloorResultResponse:
      // A finished floor can change the ranking, so the loaded rows are given up; a failed answer
      // leaves them in place.
      if (const auto* a = record->Body<FloorResultResponse>(); a && a->result == 0) ReloadRankLists();
      break;
    case SubId::kEnterFloorResponse:
      if (const auto* a = record->Body<EnterFloorResponse>(); a && a->result == 0) ReloadRankLists();
      break;
    case SubId::kMailActionResponse:
      if (const auto* a = record->Body<MailActionResponse>(); a && a->result == 0) {
        // One action either clears all gifts or uses up one. Should the count fall below 0,
        // UpdateMailBadge corrects it.
        presentCount_ = a->clearAll != 0 ? 0 : presentCount_ - 1;
        UpdateMailBadge();
        lastRefresh_ = 0;
      }
      break;
    case SubId::kFetchFriendGiftsResponse:
      if (const auto* a = record->Body<FetchFriendGiftsResponse>(); a && a->result == 0) {
        // The server's number replaces the running count, which ends any drift from the single
        // steps in the other cases.
        presentCount_ = a->giftCount;
        UpdateMailBadge();
      }
      break;
    case SubId::kFriendInfo:
      // Counted up at once without a request; the next gift list answer sets the exact number.
      ++presentCount_;
      UpdateMailBadge();
      lastRefresh_ = 0;
      break;
    case SubId::kFetchMailListResponse:
      // Stands before the result test, so a failed answer also takes the loading sign down.
      HideLoading();
      if (const auto* a = record->Body<FetchMailListResponse>(); a && a->result == 0) {
        mailCount_ = a->idCount + a->mailCount;
        UpdateMailBadge();
      }
      break;
    case SubId::kMailOperateResponse:
      if (const auto* a = record->Body<MailOperateResponse>(); a && a->mailIndex == 0) {
        --mailCount_;
        UpdateMailBadge();
        lastRefresh_ = 0;
      }
      break;
    case SubId::kReceiveRewardResponse:
      if (const auto* a = record->Body<ReceiveRewardResponse>(); a && a->result == 0) {
        --mailCount_;
        UpdateMailBadge();
        lastRefresh_ = 0;
      }
      break;
    case SubId::kFetchShortFloorResponse:
      if (IsWindowVisible()) screen->RefreshModeNew();
      break;
    case SubId::kFetchItemsResponse:
      if (screen) screen->RefreshItemMarker();
      break;
    case SubId::kFetchMailPageResponse:
      HideLoading();
      break;
    case SubId::kMainPageFlagResponse:
      if (const auto* a = record->Body<MainPageFlagResponse>(); a && a->result == 0 && a->kind == 0 && screen) {
        std::vector<MainPageNotice> notices;
        for (const MainPageEntryInfo& e : a->entries) {
          // Entries past the first 15 are dropped in the order the server sent them.
          if (notices.size() == kMaxNotices) break;
          // Filled by position: action, argument, picture owner, text. A change to the field order
          // of MainPageNotice has to be made here too.
          notices.push_back({static_cast<int32_t>(e.value4), FieldText(e.text4), FieldText(e.openId), FieldText(e.content)});
        }
        screen->SetScrollNotices(std::move(notices));
      }
      break;
    case SubId::kFetchFriendFloorRankResponse:
      if (!current) break;
      HideLoading();
      if (const auto* a = record->Body<FetchFriendFloorRankResponse>()) {
        if (a->result != 0) {
          // Ranks that are not ready yet are no error for the player; the list just gets no rows.
          if (a->result != ErrorId::kRankNotReady) ScreenKit::ShowServerError(a->result);
        } else if (screen) {
          // Here the start of the page is called first. A page that no longer fits the row count
          // is dropped by TakeRankPage.
          screen->TakeRankPage(1, a->total, a->first, RankEntries(a->entries));
        }
      }
      break;
    case SubId::kFetchFloorRankResponse:
      if (!current) break;
      HideLoading();
      if (const auto* a = record->Body<FetchFloorRankResponse>()) {
        if (a->result != 0) {
          // As for the friends' ranks, only other errors are shown.
          if (a->result != ErrorId::kRankNotReady) ScreenKit::ShowServerError(a->result);
        } else if (screen) {
          screen->TakeRankPage(2, a->total, a->start, RankEntries(a->entries));
        }
      }
      break;
    case SubId::kFetchFloorInfoResponse:
      if (!current) break;
      if (const auto* a = record->Body<FetchFloorInfoResponse>()) {
        if (a->result == 0) {
          Floors().SetFloorClosed(false);
          HideLoading();
        } else if (a->result == ErrorId::kFloorNotOpen) {
          // A floor that is not open is kept as a state instead of being reported; a later answer
          // with result 0 lifts it again.
          Floors().SetFloorClosed(true);
        } else if (a->result != ErrorId::kFloorUnchanged) {
          ScreenKit::ShowServerError(a->result);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace GamePlay
