/*
 * Keeps the player's winner rank and reward between the messages that bring them and the popup
 * that shows them. HanderMessage stores the rank from a winner list, which it also passes to the
 * weekly summary, and the amount from a reward message. ShowRewardDesc puts both into one popup,
 * made on first need and reused. Pressing the popup's button or mask ends in Reset, which clears
 * both values and hides it.
 */
#include "social/winner_reward_pop.h"

#include <string>
#include <vector>

#include "core/message_dispatcher.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_391_417.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

const MYUI::ControlBinding<WinnerRewardDesc> kBindings[] = {
    LB_BIND_CONTROL(WinnerRewardDesc, btnOnceMore), LB_BIND_CONTROL(WinnerRewardDesc, Label4),
    LB_BIND_CONTROL(WinnerRewardDesc, Label5),      LB_BIND_CONTROL(WinnerRewardDesc, Label1),
    LB_BIND_CONTROL(WinnerRewardDesc, Label2),      LB_BIND_CONTROL(WinnerRewardDesc, picMask),
};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

}  // namespace

// [SECTION] The reward description

void WinnerRewardDesc::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  for (const std::string& name : MYUI::UnboundNames(*this, Bindings()))
    LB_LOG("WinnerRewardDesc::OnLoaded...control \"%s\" is missing or of another class", name.c_str());
}

std::span<const MYUI::ControlBinding<WinnerRewardDesc>> WinnerRewardDesc::Bindings() { return kBindings; }

// Builds the Impl class behind a Window pointer; ShowRewardDesc depends on this for its cast.
MYUI::Window* WinnerRewardDesc::Create() {
  return ScreenKit::CreateScreen<WinnerRewardDescUIImpl>("WinnerRewardDesc");
}

WinnerRewardDescUIImpl* WinnerRewardDescUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new WinnerRewardDescUIImpl();
}

WinnerRewardDescUIImpl::WinnerRewardDescUIImpl() { AddSpriteSet("WeekWinner"); }

void WinnerRewardDescUIImpl::Show(int32_t rank, int32_t reward) {
  // Paired with the ReleaseSpriteSets call in WinnerRewardPop::Reset.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  Rise();
  // Kept as narrow text because MeasureText below needs it in that form, while Label1 gets the
  // same table entry as wide text.
  const std::string rankCaption = Config()->GetTableText(TextId::kWinnerRewardRankCaption);
  if (Label4) Label4->SetText(Config()->GetTableTextW(TextId::kWinnerRewardCaption));
  if (Label1) Label1->SetText(Config()->GetTableTextW(TextId::kWinnerRewardRankCaption));
  if (btnOnceMore) btnOnceMore->SetText(Config()->GetTableTextW(TextId::kWinnerRewardOk));
  // The table's words are arguments, never the pattern.
  if (Label2)
    Label2->SetText(lb::FormatTextW("%s%d%s", {Config()->GetTableText(TextId::kWinnerRewardRankBefore), rank,
                                               Config()->GetTableText(TextId::kWinnerRewardRankAfter)}));
  if (Label5) Label5->SetText(lb::FormatTextW("%d", {reward}));
  // Places the rank right behind its caption, whatever the caption's length: with Label1 at x 100
  // and a measured width of 60, Label2 goes to 162.
  if (Label1 && Label2)
    ScreenKit::SetControlX(Label2, Label1->Position.x +
                                       TextUtil::GetInstance()->MeasureText(Label1, rankCaption.c_str()) + kRankGap);
}

void WinnerRewardDescUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  // The null test comes first, so a null sender cannot match an unbound button or mask.
  if (sender == nullptr || (sender != btnOnceMore && sender != picMask)) return;
  ScreenKit::PlayButtonSound();
  GamePlay::WinnerRewardPop::GetInstance()->Reset();
}

// [SECTION] The handler

namespace GamePlay {

// The instance is made on the first call and is never deleted, so the dispatcher and the destroy
// listener can keep its pointer. Messages reach it only after that first call.
WinnerRewardPop* WinnerRewardPop::GetInstance() {
  static WinnerRewardPop* instance = new WinnerRewardPop();
  return instance;
}

WinnerRewardPop::WinnerRewardPop() {
  // The id is listed before registering, so the dispatcher receives a handler that already names
  // what it wants.
  m_msgIds.push_back(MsgId::kSubMessage);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  // Tests rebuild the UI tree; a popup gone with it is made again.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (rewardPopup_ && c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(rewardPopup_)))
      rewardPopup_ = nullptr;
  });
}

void WinnerRewardPop::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (const auto* list = record->Body<WinnerListNotify>()) {
    // An empty list is dropped whole: the summary does not open and a rank stored earlier stays.
    if (record->KeyId() != SubId::kWinnerListNotify || list->winnerCount == 0) return;
    std::vector<RankPort::SummaryPlace> places;
    for (const RankPlayerInfo& w : list->winners)
      places.push_back({FieldText(w.openId), FieldText(w.nickName), static_cast<int32_t>(w.score)});
    // The rank is kept for the reward popup later on; value3 just passes through to the summary.
    ownRank_ = static_cast<int32_t>(list->value2);
    LB_LOG("WinnerRewardPop::HanderMessage...%zu winners, own rank %d", places.size(), ownRank_);
    Ranks().ShowWeekRankSummary(kWinnerKind, places, ownRank_, static_cast<int32_t>(list->value3));
    return;
  }
  if (const auto* reward = record->Body<WinnerRewardNotify>()) {
    if (record->KeyId() != SubId::kWinnerRewardNotify) return;
    // A second reward replaces the first and is not added to it: 50 followed by 30 leaves 30
    // waiting.
    reward_ = reward->rewardValue;
    LB_LOG("WinnerRewardPop::HanderMessage...reward %d waits", reward_);
  }
}

void WinnerRewardPop::ShowRewardDesc() {
  // With no reward waiting nothing opens, and the stored rank stays as it is.
  if (reward_ < 1) return;
  if (rewardPopup_ == nullptr) rewardPopup_ = static_cast<WinnerRewardDescUIImpl*>(WinnerRewardDesc::Create());
  if (rewardPopup_) rewardPopup_->Show(ownRank_, reward_);
}

void WinnerRewardPop::Reset() {
  // Both values are cleared even if no popup was made, so a second ShowRewardDesc shows nothing
  // until a new reward comes.
  ownRank_ = 0;
  reward_ = 0;
  if (rewardPopup_ && rewardPopup_->Visible) {
    rewardPopup_->SetVisible(false);
    rewardPopup_->ReleaseSpriteSets();
  }
}

}  // namespace GamePlay
