/*
 * Runs the wheel of fortune between the server, its popup and the picture downloads. An info
 * answer sets the open flag, the wait, the spin count and the keys; Tick counts the wait down and
 * asks again at zero. A spin is sent under a serial kept in unansweredSpin_ until an answer
 * reaches the shown popup, so a lost answer can be asked for again as the same spin. Pictures come
 * from the cache or are downloaded, and OnFinish puts late ones in place. Init has to run first,
 * because it registers for the messages and events that drive all this.
 */
#include "shop/wheel_fortune_manager.h"

#include <algorithm>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/game_timer.h"
#include "core/message_dispatcher.h"
#include "core/stage_id.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_451_487.h"
#include "net/received_value.h"
#include "net/recon_process.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "platform/url_log.h"
#include "screens/kit/account_request.h"
#include "screens/kit/notice_port.h"
#include "screens/kit/role_port.h"
#include "screens/main_page/main_page_stage.h"
#include "shop/key_buy_manager.h"
#include "ui/control.h"

namespace GamePlay {

namespace {

constexpr int32_t kIconPriority = 1;
constexpr int32_t kIconAttempts = 2;
constexpr int kNoticeExtraSeconds = 10;
constexpr int32_t kRoleLevel = 1;
constexpr uint16_t kServerBusy = 1210, kNoKeys = 5003, kServerRefused = 1211;
// The popup's error codes.
constexpr int32_t kErrorNoKeys = 1, kErrorBusy = 3, kErrorRefused = 4, kErrorReset = 5;

GameConfig* Config() { return GameConfig::GetInstance(); }

bool LoggedIn() { return MessageManager::GetInstance()->m_bLoggedIn.load(); }

// Leaves `value` untouched when the tables or the row are absent, so callers can tell a missing
// parameter from one that is 0.
bool FindParam(int32_t id, int32_t& value) {
  const TableReader* tables = TableReader::GetInstance();
  const SysParamRow* row = tables ? tables->Find<SysParamRow>(id) : nullptr;
  if (row == nullptr) return false;
  value = row->value;
  return true;
}

const BuyNewRow* FindBuyRow(int32_t itemId) { return TableHelper::GetInstance()->FindBuyNewByItem(itemId); }

}  // namespace

// The popup goes with the UI root that holds it; the next opening makes a
// new one.
WheelFortuneManager::WheelFortuneManager() {
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (popup_ != nullptr && c == static_cast<MYUI::Control*>(popup_)) popup_ = nullptr;
  });
}

WheelFortuneManager* WheelFortuneManager::GetInstance() {
  // Never deleted, so the `this` given to the dispatcher, the event manager and the listeners
  // stays valid.
  static WheelFortuneManager* instance = new WheelFortuneManager();
  return instance;
}

void WheelFortuneManager::Init() {
  if (initialised_) return;
  initialised_ = true;
  m_msgIds = {MsgId::kSubMessage, MsgId::kLoginResponse};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
  // The popup goes with the UI root; the manager then forgets it.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (popup_ && c == static_cast<MYUI::Control*>(popup_)) popup_ = nullptr;
  });
}

// Clears the wheel's state but keeps popup_ and initialised_: the registrations made by Init
// remain in force and need no second call.
void WheelFortuneManager::ResetForTesting() {
  open_ = false;
  leftTimeMs_ = spentCount_ = countdownMs_ = keyItemId_ = keyCount_ = 0;
  rewardKind_ = rewardId_ = 0;
  unansweredSpin_ = 0;
  pendingSlots_.clear();
  pendingResultName_.clear();
  pendingResultPath_.clear();
  pendingResultGroup_.clear();
}

bool WheelFortuneManager::PopupShown() const { return popup_ != nullptr && popup_->Visible; }

void WheelFortuneManager::ClosePopup() {
  if (PopupShown()) popup_->Close();
  // Forgotten even when the popup was already hidden, so an old reward cannot be claimed from a
  // later opening.
  rewardKind_ = rewardId_ = 0;
}

// [SECTION] entry and the frame

int WheelFortuneManager::Enter() {
  ++enterCount;
  lb::Log("WheelFortune Enter\n");
  if (popup_ == nullptr) popup_ = static_cast<WheelFortuneImpl*>(WheelFortune::Create());
  // The popup first shows the values known from the last answer; the request below brings the
  // current ones. Without a popup the request is still sent.
  if (popup_) {
    popup_->Open(this);
    UpdateCostText();
    popup_->SetKeyCount(keyCount_);
    RefreshSlotIcons();
  }
  const int sent = SendGetInfo();
  // Has to follow Open, since it does nothing while the popup is not visible.
  AskUnansweredSpin();
  // Reports the info request alone: 1 when it was sent, 0 when not logged in.
  return sent;
}

int WheelFortuneManager::Close() {
  ClosePopup();
  return 0;
}

void WheelFortuneManager::ShowPopup() { Enter(); }

void WheelFortuneManager::Tick(int deltaMs) {
  // The popup gets its frame time even when no countdown is running.
  if (PopupShown()) popup_->Tick(deltaMs);
  if (leftTimeMs_ <= 0 || !open_) return;
  leftTimeMs_ -= deltaMs;
  countdownMs_ += deltaMs;
  // Both counters go to exactly zero, so the check above ends the following ticks early and the
  // server is asked once, not on every frame.
  if (leftTimeMs_ <= 0) {
    leftTimeMs_ = countdownMs_ = 0;
    SendGetInfo();
    return;
  }
  // The text is rewritten once per step, not per frame. While there is no popup the counter keeps
  // growing, so a new popup gets its text without waiting a full step.
  if (countdownMs_ < kCountdownStepMs || popup_ == nullptr) return;
  countdownMs_ = 0;
  // With 3,725,000 ms left, hours is 1 and seconds is 3725 - 3600 = 125, which gives 01:02:05.
  const int32_t hours = leftTimeMs_ / 3600000;
  const int32_t seconds = leftTimeMs_ / 1000 - hours * 3600;
  popup_->SetCountdownText(lb::FormatText("%02d:%02d:%02d", {hours, seconds / 60, seconds % 60}));
}

void WheelFortuneManager::ScheduleReadyNotice() {
  int32_t on = 0;
  // Without a wait, or with the parameter missing or 0, nothing is scheduled and existing
  // notifications are left alone.
  if (leftTimeMs_ <= 0 || !FindParam(kNoticeParam, on) || on == 0) return;
  // The wheel's notice is the game's only local notification: clearing
  // first replaces the one an earlier resign left instead of adding one.
  ClearLocalNotifications();
  // 90,500 ms becomes 90 + 10 = 100 seconds: the extra seconds put the notice after the end of the
  // wait, despite the rounding down.
  ScheduleLocalNotification(leftTimeMs_ / 1000 + kNoticeExtraSeconds,
                            Config()->GetTableText(TextId::kWheelReadyNotice).c_str());
}

// [SECTION] cost and spin

int32_t WheelFortuneManager::GetSpinCost() const {
  int32_t step = 0, base = 0, top = 0;
  if (!FindParam(kCostStepParam, step) || !FindParam(kBaseCostParam, base) || !FindParam(kTopCostParam, top))
    return 0;
  // Worked out in 64 bits so that the product cannot overflow, then limited to the top cost. With
  // base 10, step 5 and top 30, three spins give 25, while six give 40, cut to 30.
  const int64_t cost = static_cast<int64_t>(base) + static_cast<int64_t>(step) * spentCount_;
  return static_cast<int32_t>(std::min<int64_t>(top, cost));
}

// Returns 0 when a spin may go out, 2 when the wheel is closed and 1 when the keys do not cover
// the cost. Once the wait is over, the keys are not looked at.
int32_t WheelFortuneManager::CheckSpin() const {
  if (!open_) return 2;
  if (leftTimeMs_ > 0 && keyCount_ < GetSpinCost()) return 1;
  return 0;
}

void WheelFortuneManager::UpdateCostText() {
  if (popup_ == nullptr) return;
  // No wait left means a free spin, so the panel shows no price.
  if (leftTimeMs_ == 0) {
    popup_->SetCostPanel(true, "");
    return;
  }
  const BuyNewRow* item = FindBuyRow(keyItemId_);
  // An unknown key item leaves the name empty; the cost is still shown.
  const std::string name = item ? item->t7.str() : std::string();
  popup_->SetCostPanel(false, lb::FormatText("%s %s x%d", {Config()->GetTableText(TextId::kWheelCostPrefix), name,
                                                           GetSpinCost()}));
}

int WheelFortuneManager::SendGetInfo() {
  if (!LoggedIn()) return 0;
  MessageRecord& r = MessageManager::GetInstance()->PrepareRequest();
  proto::PrepareBody<GetWFInfoRequest>(r);
  MessageManager::GetInstance()->SendMsg(r);
  lb::Log("WheelFortune Send GetWFInfo Msg\n");
  return 1;
}

int WheelFortuneManager::SendSpin() {
  if (!LoggedIn()) return 0;
  // A new serial is drawn only when no spin is pending. A repeat reuses the old one, which is what
  // makes it the same spin and not a second one.
  if (unansweredSpin_ == 0) {
    unansweredSpin_ = ScreenKit::NewAccountSerial();
    spinAsks_ = 0;
  }
  // Counts the sends under the current serial; OnResponseTimeout reads it to limit its own
  // repeats.
  ++spinAsks_;
  ScreenKit::SendWithAccountSerial(unansweredSpin_, [] {
    MessageRecord& r = MessageManager::GetInstance()->PrepareRequest();
    // The box message's floor stays 0: the box index alone names the wheel.
    proto::PrepareBody<OpenFloorBoxRequest>(r).boxIndex = static_cast<uint8_t>(kSpinBoxIndex);
    MessageManager::GetInstance()->SendMsg(r);
  });
  // OnSpinAnswer removes this timeout; if no answer comes, OnResponseTimeout is called with the
  // same id.
  ReconProcess::GetInstance()->AddResponseTimeout(kSpinTimeoutId, this, 0, kSpinTimeoutMs);
  return 1;
}

void WheelFortuneManager::AskUnansweredSpin() {
  // The popup must be visible because OnSpinAnswer ignores answers that arrive without it.
  if (unansweredSpin_ == 0 || !PopupShown() || !LoggedIn()) return;
  lb::Log("WheelFortune the spin %u was not answered; asked again\n", unansweredSpin_);
  SendSpin();
}

int WheelFortuneManager::RequestSpin() {
  // The spin pressed before was paid when it reached the server: asking
  // again costs nothing, whatever the keys show now.
  if (unansweredSpin_ != 0) return SendSpin();
  // Only a new spin is checked against the wheel's state and the keys.
  const int32_t check = CheckSpin();
  if (check != 0) {
    // The check's code is passed on as the popup's error code; 1 is the same value as
    // kErrorNoKeys.
    if (popup_) popup_->ShowError(check);
    return 0;
  }
  return SendSpin();
}

// [SECTION] answers

void WheelFortuneManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kLoginResponse) {
    const LoginResponse* login = record->Body<LoginResponse>();
    if (login && login->result == 0) {
      // A new login refreshes the wheel's state and also picks up a spin whose answer was lost
      // with the earlier connection.
      SendGetInfo();
      AskUnansweredSpin();
    }
    return;
  }
  if (record->head.msgId != MsgId::kSubMessage) return;
  if (record->subId == SubId::kGetWFInfoResponse) OnInfo(*record);
  else if (record->subId == SubId::kOpenFloorBoxResponse) OnSpinAnswer(*record);
}

// Replaces the whole wheel state from one answer, then updates whatever displays it. The wait
// arrives in seconds and is limited to INT32_MAX / 1000 = 2,147,483, which is 2,147,483,000 ms and
// still fits in int32.
void WheelFortuneManager::OnInfo(const MessageRecord& record) {
  const auto* a = record.Body<GetWFInfoResponse>();
  // A failed answer keeps the state from the last good one.
  if (a == nullptr || a->result != 0) return;
  // The wire's words are unsigned; a time or count that reads negative
  // counts as none.
  const auto nonNegative = [](uint32_t v) { return std::max<int32_t>(static_cast<int32_t>(v), 0); };
  open_ = a->open != 0;
  // Counted down in int32 milliseconds: at most what those hold.
  leftTimeMs_ = static_cast<int32_t>(
      ReceivedSecondsAsMs("WheelFortuneManager::OnInfo", "leftTime", nonNegative(a->leftTime), INT32_MAX / 1000));
  spentCount_ = nonNegative(a->spendTime);
  keyItemId_ = static_cast<int32_t>(a->itemId);
  keyCount_ = nonNegative(a->itemNum);
  lb::Log("WheelFortune m_bOpen=%d, m_iLeftTime=%d, m_iSpendTime=%d, itemid=%d, itemnum=%d\n", open_ ? 1 : 0,
          leftTimeMs_, spentCount_, keyItemId_, keyCount_);
  UpdateCostText();
  if (popup_) popup_->SetKeyCount(keyCount_);
  // The second argument tells the icon whether the wait is over.
  if (MainPageStage* page = MainPageStage::GetInstance()) page->SetWheelFortuneIcon(open_, leftTimeMs_ == 0);
  // A free spin puts the wheel in the popup queue, unless the player already has it open.
  if (open_ && leftTimeMs_ == 0 && !PopupShown()) PopupQueue::GetInstance()->Add(this);
  if (open_) return;
  // Reached only when the server reports the wheel closed, which also takes down a popup still
  // showing.
  ClosePopup();
}

void WheelFortuneManager::OnSpinAnswer(const MessageRecord& record) {
  ReconProcess::GetInstance()->RemoveResponseTimeout(kSpinTimeoutId, 0);
  const auto* a = record.Body<OpenFloorBoxResponse>();
  // With the wheel down this is a floor box's answer, or one the wheel asks
  // for again once it is up.
  if (a == nullptr || !PopupShown()) return;
  // A refusal is an answer too: the serial is finished, and the next press starts a new spin.
  unansweredSpin_ = 0;
  if (a->result != 0) {
    switch (a->result) {
      case kServerBusy:
        popup_->ShowError(kErrorBusy);
        break;
      case kNoKeys:
        popup_->ShowError(kErrorNoKeys);
        break;
      case kServerRefused:
        popup_->ShowError(kErrorRefused);
        break;
      // Every other refusal code is shown in the same way as a timeout.
      default:
        popup_->ShowError(kErrorReset);
        break;
    }
    return;
  }
  const int32_t rewardId = static_cast<int32_t>(a->rewardId);
  ShowSpinResult(TableHelper::GetInstance()->FindLuckyTurntableReward(rewardId));
  lb::Log("WheelFortune rewardID=%d\n", rewardId);
  // Kept for OnReceiveReward, which sends these two numbers back when the player takes the reward.
  rewardKind_ = static_cast<int32_t>(a->extra.word1);
  rewardId_ = static_cast<int32_t>(a->extra.word2);
  // The spin changed the keys, the count or the wait, so the state is fetched again.
  SendGetInfo();
}

// The first send leaves spinAsks_ at 1, so its timeout asks again and raises it to 2; the timeout
// of that repeat then asks no more.
void WheelFortuneManager::OnResponseTimeout(int id, int code) {
  (void)code;
  if (id != kSpinTimeoutId) return;
  if (PopupShown()) popup_->ShowError(kErrorReset);
  SendGetInfo();
  // Once by itself: a server that answers no spin is not asked every few
  // seconds; the next login, opening or press asks again.
  if (spinAsks_ < 2) AskUnansweredSpin();
}

void WheelFortuneManager::OnEvent(int eventId) {
  // The next login's info answer fills these values again.
  if (eventId == GameEvent::kLoggedOut) {
    open_ = false;
    leftTimeMs_ = spentCount_ = 0;
    // The serial is the player's: another login's copy would be a new spin.
    unansweredSpin_ = 0;
    return;
  }
  if (eventId != GameEvent::kAlertConfirmed || gGame == nullptr ||
      gGame->currentAlertId != WheelFortuneImpl::kNoKeysAlert)
    return;
  // Cleared before the key shop opens, so this confirmation is not handled a second time.
  gGame->currentAlertId = 0;
  ShowKeyBuy();
}

// [SECTION] the popup's buttons

int WheelFortuneManager::OnClose() {
  // Unlike ClosePopup, this also asks for the message count again whenever the popup exists,
  // visible or not.
  if (popup_) {
    Notices().SendFetchMessageCount();
    if (popup_->Visible) popup_->Close();
  }
  rewardKind_ = rewardId_ = 0;
  return 0;
}

void WheelFortuneManager::OnReceiveReward() {
  if (!LoggedIn()) return;
  MessageManager::GetInstance()->SendReceiveReward(static_cast<uint32_t>(rewardKind_),
                                                   static_cast<uint32_t>(rewardId_));
}

void WheelFortuneManager::OnBuyKeys() { ShowKeyBuy(); }

void WheelFortuneManager::ShowKeyBuy() {
  // The wheel is closed first, so the key shop does not open over it.
  ClosePopup();
  KeyBuyManager::GetInstance()->ShowKeyBuyUI();
}

// [SECTION] the result and the pictures

void WheelFortuneManager::ShowSpinResult(const LuckyTurntableRewardRow* row) {
  if (row == nullptr || popup_ == nullptr) return;
  const int32_t slot = row->slot;
  if (slot < 1 || slot > WheelFortuneImpl::kSlots) {
    // No slot the wheel could stop at: it spins out without a result.
    lb::Log("WheelFortune reward %d names slot %d\n", row->id, slot);
    return;
  }
  // Set before the lookups below, so the wheel stops at the right slot even when one of them fails
  // and the name or picture is left out.
  popup_->SetStopSlot(slot);
  const LuckyTurntableTypeShowRow* shown = TableHelper::GetInstance()->FindLuckyTurntableTypeShow(slot);
  if (shown == nullptr) {
    lb::Log("WheelFortune not find type %d\n", slot);
    return;
  }
  const int32_t type = row->rewardType;
  lb::Log("WheelFortune belongtype=%d rewardtype=%d \n", slot, type);
  // For timed songs and roles the row's count is the length of the limit; for items it is the
  // quantity.
  const std::string limit = lb::FormatText(Config()->GetTableText(TextId::kWheelLimit), {row->count});
  switch (type) {
    case kRewardSong:
    case kRewardTimedSong: {
      const SongRecord* song = SongCatalog::GetInstance()->FindSong(row->targetId);
      if (song == nullptr) return;
      // The remote file is a .jpg, but LoadRewardIcon looks for it and stores it under a .png
      // name.
      LoadRewardIcon("MusicBg", song->resName, "song/" + song->resName, ".jpg");
      // A song given for good shows only its name; a timed one shows a title with the limit below.
      if (type == kRewardSong) {
        popup_->SetRewardName(song->name);
      } else {
        popup_->SetRewardTitle(song->name);
        popup_->SetRewardLimit(limit);
      }
      return;
    }
    case kRewardItem: {
      const BuyNewRow* item = FindBuyRow(row->targetId);
      // An item missing from the table falls back to icon 0 and an empty name, with the count
      // still shown.
      LoadRewardIcon("ItemIcon", std::to_string(item ? item->iconId : 0), "icon/item", ".png");
      popup_->SetRewardName(lb::FormatText("%s x%d", {item ? item->t7.str() : std::string(), row->count}));
      return;
    }
    case kRewardRole: {
      std::string name;
      // Without a name, neither picture nor text is set for this reward.
      if (!Roles().FindOwnedRoleName(row->targetId, name)) return;
      LoadRewardIcon("RoleHead", std::to_string(Roles().GetRolePictureId(row->targetId)) + "_head", "icon/role",
                     ".png");
      // The unit word carries its own leading space where it follows a
      // number directly; here the line puts one in.
      std::string unit = GamePlay::TimeUnitWord(TextId::kDays, row->count);
      // Removes leading spaces, so " days" becomes "days". A word made only of spaces, or an empty
      // one, ends up empty, since the search then finds no position.
      unit.erase(0, unit.find_first_not_of(' ') == std::string::npos ? unit.size() : unit.find_first_not_of(' '));
      popup_->SetRewardName(lb::FormatText("Lv%d %s（%d %s）", {kRoleLevel, name, row->count, unit}));
      return;
    }
    case kRewardTimedRole: {
      // The picture is asked for before the name lookup, so it appears even when that lookup
      // fails.
      LoadRewardIcon("RoleHead", std::to_string(Roles().GetRolePictureId(row->targetId)) + "_head", "icon/role",
                     ".png");
      std::string name;
      int32_t level = 0;
      if (!Roles().FindTimeLimitRole(row->targetId, name, level)) return;
      popup_->SetRewardTitle(lb::FormatText(Config()->GetTableText(TextId::kWheelTimedRole), {level, name}));
      popup_->SetRewardLimit(limit);
      return;
    }
    default:
      // All other kinds use the picture and name of the slot itself, which is why the slot's row
      // was needed above.
      LoadRewardIcon("WheelFortuneIcon", std::to_string(shown->iconId), "icon/luckyturn", ".png");
      popup_->SetRewardName(lb::FormatText("%s x%d", {shown->name.str(), row->count}));
      return;
  }
}

// Shows a cached picture at once, or queues its download and remembers where it belongs. It uses
// popup_ unchecked, so the caller must have made sure that it exists.
void WheelFortuneManager::LoadRewardIcon(const std::string& group, const std::string& name,
                                         const std::string& folder, const std::string& extension) {
  // Song key names and picture numbers come from downloaded tables.
  if (!lb::IsSafeComponent(name)) {
    lb::Log("WheelFortuneManager::LoadRewardIcon icon name \"%s\" is not one path component\n", name.c_str());
    return;
  }
  const std::string path = DownloadFile::CachesResRoot() + "/" + folder + "/" + name + ".png";
  if (FileExists(path.c_str())) {
    // Forgets a download still pending for an earlier reward, which would otherwise replace this
    // picture when it finishes.
    pendingResultName_.clear();
    popup_->SetRewardIcon(group, name, path);
    return;
  }
  const std::string url = Config()->GetSongResUrl() + folder + "/" + name + extension;
  lb::Log("WheelFortuneManager Icon Path=%s\n", lb::UrlForLog(url).c_str());
  // There is room for one pending result: a newer reward overwrites the older one, whose finished
  // download then no longer matches.
  pendingResultName_ = name;
  pendingResultPath_ = path;
  pendingResultGroup_ = group;
  DownloadManager::GetInstance()->AddRequest(url, name + ".png", "res/" + folder, this, kIconPriority, kIconAttempts,
                                             0, 0);
}

void WheelFortuneManager::RefreshSlotIcons() {
  if (popup_ == nullptr) return;
  for (int32_t slot = 1; slot <= WheelFortuneImpl::kSlots; ++slot) {
    const LuckyTurntableTypeShowRow* row = TableHelper::GetInstance()->FindLuckyTurntableTypeShow(slot);
    // A slot without a table row keeps the name and picture it has.
    if (row == nullptr) continue;
    popup_->SetSlotName(slot, row->name.str());
    const std::string icon = std::to_string(row->iconId);
    const std::string path = DownloadFile::CachesResRoot() + "/icon/luckyturn/" + icon + ".png";
    if (FileExists(path.c_str())) {
      popup_->SetSlotIcon(slot, icon, path);
      continue;
    }
    const std::string url = Config()->GetSongResUrl() + "icon/luckyturn/" + icon + ".png";
    lb::Log("WheelFortuneManager Icon Path=%s\n", lb::UrlForLog(url).c_str());
    // Stored under the icon's name, because OnFinish is given only a file name to find the slot
    // by.
    pendingSlots_.emplace(icon, PendingSlotIcon{slot, icon, path});
    DownloadManager::GetInstance()->AddRequest(url, icon + ".png", "res/icon/luckyturn", this, kIconPriority,
                                               kIconAttempts, 0, 0);
  }
}

void WheelFortuneManager::OnFinish(const std::string& name) {
  // Names shorter than the four characters of ".png" are dropped, as the subtraction below would
  // wrap around. "12.png" gives the key "12".
  if (name.size() < 4) return;
  const std::string key = name.substr(0, name.size() - 4);
  if (auto it = pendingSlots_.find(key); it != pendingSlots_.end()) {
    if (popup_) popup_->SetSlotIcon(it->second.slot, it->second.iconName, it->second.path);
    // Removed even when the popup is gone; the next opening looks in the cache again.
    pendingSlots_.erase(it);
  }
  // Tested separately from the slots, because one picture can serve both a slot and the reward
  // just won.
  if (!pendingResultName_.empty() && key == pendingResultName_) {
    if (popup_) popup_->SetRewardIcon(pendingResultGroup_, pendingResultName_, pendingResultPath_);
    pendingResultName_.clear();
  }
}

}  // namespace GamePlay
