/*
 * Keeps the membership popup's two gift rows in step with the noble data and tells the player's
 * membership level. Each row is on one gift at a time: the first until it is received, then the
 * next. Showing the popup, a noble data event and a user info message all lead to the same two
 * refreshes, which set the row's state, counts and icons. The collect buttons use the same
 * first-then-next choice, so they ask for the gift their row is on. Messages and events arrive
 * only after Init.
 */
#include "shop/lumo_vip_manager.h"

#include <algorithm>

#include "app/game.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/byte_reader.h"
#include "platform/log.h"
#include "screenbase/icon_manager.h"
#include "shop/noble_data_manager.h"
#include "ui/control.h"
#include "ui/label.h"

namespace GamePlay {

namespace {

constexpr int32_t kGiftEntries = 5;
// One type byte, a four-byte id at offset 1 and a four-byte count at offset 5: 1 + 4 + 4 = 9.
constexpr size_t kGiftEntrySize = 9;

}  // namespace

LumoVIPManager* LumoVIPManager::GetInstance() {
  static LumoVIPManager* instance = new LumoVIPManager();
  return instance;
}

// The popup goes with the UI root that holds it; the next show makes a new
// one.
LumoVIPManager::LumoVIPManager() {
  // The manager is never deleted, so the captured `this` outlives every control.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (popup_ && c == static_cast<MYUI::Control*>(popup_)) popup_ = nullptr;
  });
}

// Registering twice changes nothing: both lists keep one entry.
void LumoVIPManager::Init() {
  m_msgIds = {MsgId::kLoginResponse, MsgId::kUserInfoNotify};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
}

bool LumoVIPManager::IsMembershipEnabled() const {
  // Both conditions must hold: on another login platform the parameter is not even read, and a
  // parameter of 0 or less switches membership off.
  return GetLoginPlatform() == kPlatformLumo && TableHelper::GetInstance()->GetSysParam(kMembershipParam) > 0;
}

int32_t LumoVIPManager::GetVipLevel() const {
  if (!IsMembershipEnabled()) return 0;
  const UserInfoNotify& info = MessageManager::GetInstance()->GetUserInfo();
  // Tested before flag4, so a player with both flags set gets level 2, not 1. With membership
  // disabled the flags are not looked at and the level is 0.
  if (info.flag7 != 0) return 2;
  return info.flag4 != 0 ? 1 : 0;
}

// [SECTION] the popup

void LumoVIPManager::ShowVIPUI() {
  if (popup_ == nullptr) popup_ = static_cast<LumoVIPUIImpl*>(LumoVIPUI::Create());
  if (popup_ == nullptr) {
    LB_LOG("LumoVIPManager::ShowVIPUI...the membership popup cannot be made");
    return;
  }
  popup_->SetListener(this);
  popup_->Show();
  // Both rows are filled at each show, because OnEvent and HanderMessage skip a hidden popup and
  // what it last displayed may be out of date.
  RefreshVipGift();
  RefreshHaloGift();
}

void LumoVIPManager::RefreshVipGift() {
  RefreshRow(LumoVIPUIImpl::kVipFirstGift, LumoVIPUIImpl::kVipNextGift, true);
}

void LumoVIPManager::RefreshHaloGift() {
  RefreshRow(LumoVIPUIImpl::kHaloFirstGift, LumoVIPUIImpl::kHaloNextGift, false);
}

// Works out which gift the row is on and its state. First not received: the first gift,
// collectable if available. First received, next not: the next gift's items, with the next gift's
// own availability. Both received: the next gift's items stay up, marked collected.
void LumoVIPManager::RefreshRow(int32_t firstGift, int32_t nextGift, bool vipRow) {
  if (popup_ == nullptr) return;
  const NobleDataManager* noble = NobleDataManager::GetInstance();
  auto setState = [&](int32_t gift, int32_t state) {
    if (vipRow) popup_->SetVipGiftState(gift, state);
    else popup_->SetHaloGiftState(gift, state);
  };
  int32_t gift = firstGift;
  bool available = noble->IsGiftAvailable(firstGift);
  if (noble->IsGiftReceived(firstGift)) {
    gift = nextGift;
    ShowGiftItems(nextGift);
    available = noble->IsGiftAvailable(nextGift);
    if (noble->IsGiftReceived(nextGift)) {
      // Returns at once, since the setState at the end would replace the collected mark with one
      // based on availability.
      setState(nextGift, LumoVIPUIImpl::kCollected);
      return;
    }
  } else {
    ShowGiftItems(firstGift);
  }
  setState(gift, available ? LumoVIPUIImpl::kCanCollect : LumoVIPUIImpl::kNotAvailable);
}

void LumoVIPManager::ShowGiftItems(int32_t giftId) {
  if (popup_ == nullptr) return;
  const NobleGiftRow* row = TableHelper::GetInstance()->FindNobleGift(giftId);
  if (row == nullptr) return;
  // The row is told from the gift's id alone; an id that is neither of the two VIP gifts is drawn
  // in the halo row.
  const bool vipRow = giftId == LumoVIPUIImpl::kVipFirstGift || giftId == LumoVIPUIImpl::kVipNextGift;
  // The smallest of the three keeps the loop within the five entries and the popup's slots. With
  // f258 at 0 nothing is read and the second loop blanks every slot.
  const int32_t entries = std::min<int32_t>({row->f258, kGiftEntries, kShownEntries});
  lb::ByteReader reader(row->b259.data(), row->b259.size());
  for (int32_t i = 0; i < entries; ++i) {
    // Entry 2 starts at byte 18, so its type is at 18, its id at 19 and its count at 23. Such
    // offsets are not multiples of four, hence the reader for the two integers.
    const size_t at = static_cast<size_t>(i) * kGiftEntrySize;
    const int32_t type = row->b259[at];
    const int32_t id = reader.I32At(at + 1);
    const int32_t count = reader.I32At(at + 5);
    if (vipRow) popup_->SetVipGiftCount(i, count);
    else popup_->SetHaloGiftCount(i, count);
    MYUI::Picture* icon = vipRow ? popup_->GetVipGiftIcon(i) : popup_->GetHaloGiftIcon(i);
    // A shorter gift shown earlier may have hidden this slot in the loop below.
    if (icon) icon->SetVisible(true);
    IconManager::GetInstance()->RequestIcon(type, id, icon);
  }
  // A gift of fewer entries leaves no stale slot of the row's other gift.
  for (int32_t i = entries; i < kShownEntries; ++i) {
    MYUI::Label* count = vipRow ? popup_->MemberGiftCount(i) : popup_->HaloGiftCount(i);
    MYUI::Picture* icon = vipRow ? popup_->GetVipGiftIcon(i) : popup_->GetHaloGiftIcon(i);
    if (count) count->SetTextA("");
    if (icon) icon->SetVisible(false);
  }
}

// [SECTION] the popup's buttons

void LumoVIPManager::SendRowGift(int32_t firstGift, int32_t nextGift) {
  NobleDataManager* noble = NobleDataManager::GetInstance();
  // Has to stay the same choice as in RefreshRow, or a button would ask for a gift other than the
  // one displayed.
  noble->SendReceiveGift(noble->IsGiftReceived(firstGift) ? nextGift : firstGift);
}

void LumoVIPManager::OnReceiveVipGift() { SendRowGift(LumoVIPUIImpl::kVipFirstGift, LumoVIPUIImpl::kVipNextGift); }

void LumoVIPManager::OnReceiveHaloGift() {
  SendRowGift(LumoVIPUIImpl::kHaloFirstGift, LumoVIPUIImpl::kHaloNextGift);
}

void LumoVIPManager::OnClose() {
  if (popup_) popup_->Hide();
}

void LumoVIPManager::OnEvent(int eventId) {
  // A hidden popup needs no work here; ShowVIPUI refreshes both rows when it opens.
  if (eventId != GameEvent::kNobleDataChanged || popup_ == nullptr || !popup_->Visible) return;
  RefreshVipGift();
  RefreshHaloGift();
}

// [SECTION] messages

void LumoVIPManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kUserInfoNotify) {
    // Stored first, so that whoever handles the membership event below reads the new flags through
    // GetVipLevel. The event is posted whether or not the popup is open.
    MessageManager::GetInstance()->SetUserInfo(record);
    if (popup_ && popup_->Visible) {
      RefreshVipGift();
      RefreshHaloGift();
    }
    EventManager::GetInstance()->PostEvent(GameEvent::kMembershipChanged);
    return;
  }
  if (record->head.msgId != MsgId::kLoginResponse) return;
  const LoginResponse* answer = record->Body<LoginResponse>();
  if (answer == nullptr || answer->result != 0) return;
  // Opening a membership is the platform's own page; the game only says
  // that nothing is pending.
  const Game* game = Game::GetInstance();
  LB_LOG("Send Open Vip Msg0");
  LB_LOG("Send Open Vip Msg%s", game ? game->openId : "");
  LB_LOG("Send Open Vip Msg.m_bNeedSendOpenVip=%s", "false");
}

}  // namespace GamePlay
