#include "screens/main_page/main_page_stage.h"

#include "app/event_manager.h"
#include "app/game.h"
#include "app/login_platform.h"
#include "app/message_dispatcher.h"
#include "app/native_alert.h"
#include "app/shell_bridge.h"
#include "app/sound/sound_manager.h"
#include "data/game_config.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/services.h"
#include "screens/kit/screen_links.h"
#include "screens/main_page/fete_manager.h"
#include "screens/main_page/main_page.h"
#include "screens/popup_queue.h"
#include "screens/top_bar/top_bar_stage.h"

namespace GamePlay {

namespace {
constexpr int32_t kLoginAnswer = 102;
constexpr int32_t kOkText = 1062;
constexpr int32_t kSilentRankResult = 1012;
constexpr int32_t kFloorClosedResult = 1166, kFloorQuietResult = 1002;
constexpr int kFriendsRankKind = 18, kAllRankKind = 11;
constexpr int kMailPageKind = 7, kMailPageCount = 30;
constexpr size_t kMaxNotices = 15;
constexpr const char* kLearnKey = "IsLearn";
MainPageStage* gMainPage = nullptr;

void ShowErrorBox(int32_t result) {
  GameConfig* config = GameConfig::GetInstance();
  ShowMessageBox("", config->GetErrorText(result), config->GetTableText(kOkText));
}

// A fixed text field of an answer, cut at its terminator.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string(field, n);
}

template <class Entry>
std::vector<MainPageRankEntry> RankEntries(const std::vector<Entry>& entries) {
  std::vector<MainPageRankEntry> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) {
    MainPageRankEntry r;
    r.score = e.score;
    r.openId = FieldText(e.openId);
    r.nickname = FieldText(e.nickName);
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
  WantMessage(kLoginAnswer);
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
  gMainPage = this;
}

MainPageStage::~MainPageStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  if (gMainPage == this) gMainPage = nullptr;
}

MainPageUIImpl* MainPageStage::GetWindow() const { return static_cast<MainPageUIImpl*>(window); }

bool MainPageStage::IsWindowVisible() const { return window != nullptr && window->Visible; }

// [SECTION] Entry, leave, update

void MainPageStage::Enter() {
  game->tutorialRunning = false;
  GameConfig* config = GameConfig::GetInstance();
  if (config->GetPublicConfig(kLearnKey) != "True") {
    config->SetPublicConfig(kLearnKey, "True");
    game->ChangeStage(StageId::kLearn);
    return;
  }
  if (game->GetPreviousStageId() == 0) ShowSdkNotice(0, "12");
  ScreenLinks& links = Links();
  links.EnsurePresentEnergy();
  TopBarStage::GetInstance()->Show(false);
  ScreenKit::EnterScreen(window, &MainPage::Create);
  MainPageUIImpl* screen = GetWindow();
  if (screen) screen->Refresh();
  UpdateMailBadge();
  if (screen) screen->SetWheelFortuneIcon(links.IsWheelFortuneOpen(), links.IsWheelFortuneReady());
  MessageManager* manager = MessageManager::GetInstance();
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
  if (screen == nullptr) return;
  screen->HideSettings();
  ScreenKit::LeaveScreen(screen);
  TopBarStage::GetInstance()->Hide();
  Links().CloseMainPagePopups();
}

void MainPageStage::Update(int elapsedMs) {
  if (MainPageUIImpl* screen = GetWindow()) screen->TickNotices(elapsedMs);
  // The login rewards run as a popup over the main page.
  if (IStage* activeLogin = game->GetStage(StageId::kActiveLogin)) activeLogin->Update(elapsedMs);
}

void MainPageStage::OnEvent(int eventId) {
  if (eventId == GameEvent::kLoggedOut && GetWindow()) GetWindow()->RequestReinit();
}

// [SECTION] Setters of other managers

void MainPageStage::SetWheelFortuneIcon(bool shown, bool ready) {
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
  if (mailCount_ < 0) mailCount_ = 0;
  if (presentCount_ < 0) presentCount_ = 0;
  if (IsWindowVisible()) GetWindow()->SetMailCount(mailCount_ + presentCount_);
}

void MainPageStage::PeriodicRefresh() {
  const uint32_t now = GetTimeMs();
  LB_LOG("MainPage::curTime=%lu", static_cast<unsigned long>(now));
  LB_LOG("MainPage::curTime-old==%lu", static_cast<unsigned long>(lastRefresh_));
  if (lastRefresh_ != 0 && now - lastRefresh_ < kRefreshIntervalMs) return;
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

void MainPageStage::ReloadRankLists() {
  MainPageUIImpl* screen = GetWindow();
  if (screen == nullptr) return;
  screen->ClearRankList(1);
  screen->ClearRankList(2);
  if (game->GetCurrentStageId() == kStageId) screen->EnsureRankList(screen->GetCurrentRankTab());
}

void MainPageStage::RequestRankPage(int32_t tab) {
  MainPageUIImpl* screen = GetWindow();
  if (screen == nullptr || screen->IsRankListComplete(tab) || GetLoginPlatform() == kPlatformGuest) return;
  const int32_t start = screen->GetRankRowCount(tab);
  if (tab == 1) MessageManager::GetInstance()->SendFetchFriendFloorRank(kFriendsRankKind, start, kRankPageRows, 0);
  else MessageManager::GetInstance()->SendFetchFloorRank(kAllRankKind, start, kRankPageRows);
  ShowLoading();
}

// [SECTION] Answers

void MainPageStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == static_cast<uint32_t>(kLoginAnswer)) {
    mailCount_ = presentCount_ = 0;
    lastRefresh_ = 0;
    const auto* answer = record->Body<LoginResponse>();
    if (answer == nullptr || answer->result != 0) return;
    if (IsWindowVisible()) PeriodicRefresh();
    GetCountdownMs() = answer->player.energyCountdown * 1000;
    ReloadRankLists();
    return;
  }
  if (record->head.msgId == kSubMessageId) HandleSubMessage(record);
}

void MainPageStage::HandleSubMessage(const MessageRecord* record) {
  MainPageUIImpl* screen = GetWindow();
  const bool current = game->GetCurrentStageId() == kStageId;
  switch (record->subId) {
    case 424:
    case 426:
      lastRefresh_ = 0;
      break;
    case 451:
      if (const auto* a = record->Body<FetchSurviveActInfoResponse>()) {
        LB_LOG("\nMainPageStage::FetchSurviveActInfo_Response.wM_ushResultID=%d\n", a->wM_ushResultID);
        if (screen) screen->SetSurviveVisible(a->wM_ushResultID == 0);
      }
      break;
    case 458:
      if (IsWindowVisible()) screen->InvalidateRowPictures();
      break;
    case 539:
    case 541:
      if (IsWindowVisible()) screen->RefreshNobleGift();
      break;
    case 558:
      if (const auto* a = record->Body<FetchStarDailyResponse>(); a && a->value1 == 0 && screen)
        screen->RefreshDailyStars();
      break;
    case 560:
      if (const auto* a = record->Body<ReceiveTaskRewardResponse>(); a && a->result == 0 && screen)
        screen->RefreshDailyStars();
      break;
    case 311:
      if (const auto* a = record->Body<FloorResultResponse>(); a && a->result == 0) ReloadRankLists();
      break;
    case 327:
      if (const auto* a = record->Body<EnterFloorResponse>(); a && a->result == 0) ReloadRankLists();
      break;
    case 333:
      if (const auto* a = record->Body<MailActionResponse>(); a && a->result == 0) {
        presentCount_ = a->clearAll != 0 ? 0 : presentCount_ - 1;
        UpdateMailBadge();
        lastRefresh_ = 0;
      }
      break;
    case 348:
      if (const auto* a = record->Body<FetchFriendGiftsResponse>(); a && a->result == 0) {
        presentCount_ = a->giftCount;
        UpdateMailBadge();
      }
      break;
    case 356:
      ++presentCount_;
      UpdateMailBadge();
      lastRefresh_ = 0;
      break;
    case 369:
      HideLoading();
      if (const auto* a = record->Body<FetchMailListResponse>(); a && a->result == 0) {
        mailCount_ = a->idCount + a->mailCount;
        UpdateMailBadge();
      }
      break;
    case 372:
      if (const auto* a = record->Body<MailOperateResponse>(); a && a->mailIndex == 0) {
        --mailCount_;
        UpdateMailBadge();
        lastRefresh_ = 0;
      }
      break;
    case 483:
      if (const auto* a = record->Body<ReceiveRewardResponse>(); a && a->result == 0) {
        --mailCount_;
        UpdateMailBadge();
        lastRefresh_ = 0;
      }
      break;
    case 374:
      if (IsWindowVisible()) screen->RefreshModeNew();
      break;
    case 419:
      if (screen) screen->RefreshItemMarker();
      break;
    case 428:
      HideLoading();
      break;
    case 430:
      if (const auto* a = record->Body<MainPageFlagResponse>(); a && a->result == 0 && a->kind == 0 && screen) {
        std::vector<MainPageNotice> notices;
        for (const MainPageEntryInfo& e : a->entries) {
          if (notices.size() == kMaxNotices) break;
          notices.push_back({static_cast<int32_t>(e.value4), FieldText(e.text4), FieldText(e.openId), FieldText(e.content)});
        }
        screen->SetScrollNotices(std::move(notices));
      }
      break;
    case 500:
      if (!current) break;
      HideLoading();
      if (const auto* a = record->Body<FetchFriendFloorRankResponse>()) {
        if (a->result != 0) {
          if (a->result != kSilentRankResult) ShowErrorBox(a->result);
        } else if (screen) {
          screen->TakeRankPage(1, a->total, a->first, RankEntries(a->entries));
        }
      }
      break;
    case 325:
      if (!current) break;
      HideLoading();
      if (const auto* a = record->Body<FetchFloorRankResponse>()) {
        if (a->result != 0) {
          if (a->result != kSilentRankResult) ShowErrorBox(a->result);
        } else if (screen) {
          screen->TakeRankPage(2, a->total, a->start, RankEntries(a->entries));
        }
      }
      break;
    case 309:
      if (!current) break;
      if (const auto* a = record->Body<FetchFloorInfoResponse>()) {
        if (a->result == 0) {
          Links().SetFloorClosed(false);
          HideLoading();
        } else if (a->result == kFloorClosedResult) {
          Links().SetFloorClosed(true);
        } else if (a->result != kFloorQuietResult) {
          ShowErrorBox(a->result);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace GamePlay
