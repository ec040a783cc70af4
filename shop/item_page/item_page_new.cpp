#include "shop/item_page/item_page_new.h"

#include "app/event_manager.h"
#include "app/game.h"
#include "data/text_ids.h"
#include "screens/kit/player_data_updater.h"
#include "app/sound/sound_manager.h"
#include "data/game_config.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/skill_effect_state.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "shop/item_manager.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/window_kit.h"

namespace GamePlay {

namespace {

const MYUI::ControlBinding<ItemPageNew> kBindings[] = {
    LB_BIND_CONTROL(ItemPageNew, pnlNotNoble), LB_BIND_CONTROL(ItemPageNew, lblNotNoble3),
    LB_BIND_CONTROL(ItemPageNew, lblNotNoble2), LB_BIND_CONTROL(ItemPageNew, lblNotNobel1),
    LB_BIND_CONTROL(ItemPageNew, pnlNoble), LB_BIND_CONTROL(ItemPageNew, mpicNoble),
    LB_BIND_CONTROL(ItemPageNew, lblNoble5), LB_BIND_CONTROL(ItemPageNew, lblNoble4),
    LB_BIND_CONTROL(ItemPageNew, lblNoble3), LB_BIND_CONTROL(ItemPageNew, lblNoble2),
    LB_BIND_CONTROL(ItemPageNew, lblNoble1), LB_BIND_CONTROL(ItemPageNew, picEffect),
    LB_BIND_CONTROL(ItemPageNew, Label2), LB_BIND_CONTROL(ItemPageNew, btnStart),
    LB_BIND_CONTROL(ItemPageNew, Picture2), LB_BIND_CONTROL(ItemPageNew, Label1),
    LB_BIND_CONTROL(ItemPageNew, lstItem), LB_BIND_CONTROL(ItemPageNew, btnClose),
    LB_BIND_CONTROL(ItemPageNew, m_pLblDiamond), LB_BIND_CONTROL(ItemPageNew, lblCoin),
    LB_BIND_CONTROL(ItemPageNew, lblTitle), LB_BIND_CONTROL(ItemPageNew, Picture1),
    LB_BIND_CONTROL(ItemPageNew, picMask),
};

constexpr int kButtonSound = 2, kBuySound = 29;

template <class C>
void SetShown(C* c, bool visible) {
  if (c) c->SetVisible(visible);
}

int CurrentStage() {
  Game* game = Game::GetInstance();
  return game ? game->GetCurrentStageId() : StageId::kNone;
}

// The key-mode play stage's item-page-open mark (the PaPa stage keeps its
// own once it is built).
void SetPageOpenMark(bool open) {
  if (CurrentStage() != StageId::kGame) return;
  if (GameStage* stage = GameStage::GetInstance()) stage->itemPageShown = open;
}

}  // namespace

ItemPageNewUIImpl* ItemPageNew::Create() {
  return static_cast<ItemPageNewUIImpl*>(ScreenKit::CreateScreen<ItemPageNewUIImpl>(kScreen));
}

void ItemPageNew::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<ItemPageNew>> ItemPageNew::Bindings() { return kBindings; }

ItemPageNewUIImpl* ItemPageNewUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new ItemPageNewUIImpl();
}

ItemPageNewUIImpl::ItemPageNewUIImpl() {
  AddSpriteSet("ItemPage");
  AddSpriteSet("ItemPage2");
  AddSpriteSet("PaPaGaming");
}

void ItemPageNewUIImpl::Show() {
  Rise();
  PlayerDataUpdater* values = PlayerDataUpdater::GetInstance();
  values->ClearPendingAmount();
  GameConfig* config = GameConfig::GetInstance();
  if (lblTitle) lblTitle->SetText(config->GetTableTextW(TextId::kItemsTitle));
  if (btnStart) btnStart->SetText(config->GetTableTextW(TextId::kStart));
  SetPageOpenMark(true);
  values->BindLabel(PlayerDataUpdater::kGold, lblCoin);
  values->BindLabel(PlayerDataUpdater::kDiamonds, m_pLblDiamond);
  SetShown(Picture2, false);
  SetShown(Label1, false);
  SetShown(Label2, false);
  BuildItemList();
  ItemManager::GetInstance()->ClearSelectedItems();
}

void ItemPageNewUIImpl::BuildItemList() {}

void ItemPageNewUIImpl::UpdateItemCount(int32_t goodsId) { (void)goodsId; }

void ItemPageNewUIImpl::PlayBuyEffect() {
  if (picEffect) {
    picEffect->SetVisible(true);
    picEffect->RestartLoopAnim();
    picEffect->SetCanPress(false);
    picEffect->SetLoopAnimOption(1);
  }
  SoundManager::GetInstance()->PlaySound(kBuySound);
}

void ItemPageNewUIImpl::Leave() {
  SetPageOpenMark(false);
  SoundManager::GetInstance()->PlaySound(kButtonSound);
  if (Visible) SetVisible(false);
  if (GameStage* stage = GameStage::GetInstance()) stage->itemChoiceDone = true;
}

void ItemPageNewUIImpl::EndingStep() {
  if (CurrentStage() == StageId::kGame && !SkillEffectState::GetInstance()->IsSkillMode()) {
    ItemManager::GetInstance()->SendPlayMessage();
    return;
  }
  EventManager::GetInstance()->PostEvent(GameEvent::kItemBuyPressed);
}

void ItemPageNewUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnClose) {
    Leave();
    ItemManager::GetInstance()->ClearSelectedItems();
    PlayerDataUpdater::GetInstance()->ClearPendingAmount();
    EndingStep();
  } else if (s == btnStart) {
    Leave();
    PlayerDataUpdater::GetInstance()->ClearPendingAmount();
    MessageManager::GetInstance()->SendFetchItems();
    EndingStep();
  }
}

void ItemPageNewUIImpl::OnFinish(const std::string& name) { LB_LOG("FloorRewardBoxImpl::OnFinish=%s", name.c_str()); }
void ItemPageNewUIImpl::OnError(const std::string& name) { LB_LOG("FloorRewardBoxImpl::OnError=%s", name.c_str()); }
void ItemPageNewUIImpl::OnFileError(const std::string& name) {
  LB_LOG("FloorRewardBoxImpl::OnFileError=%s", name.c_str());
}

}  // namespace GamePlay
