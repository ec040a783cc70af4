/*
 * Fills a popup with one result summary and lays three labels out as a single sentence whose
 * middle part is the match count. Show does all the work on each call: sprites, numbers, texts,
 * then positions measured from those texts. Close undoes the showing and is reached by touching
 * the close button or the mask.
 */
#include "pvp/pvp_reward_ui.h"

#include <string>

#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/protocol/subs_418_450.h"
#include "platform/log.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/text_util.h"

namespace {

const MYUI::ControlBinding<PvpRewardUI> kBindings[] = {
    LB_BIND_CONTROL(PvpRewardUI, btnClose), LB_BIND_CONTROL(PvpRewardUI, Label1), LB_BIND_CONTROL(PvpRewardUI, Label2),
    LB_BIND_CONTROL(PvpRewardUI, Label3),   LB_BIND_CONTROL(PvpRewardUI, Label4), LB_BIND_CONTROL(PvpRewardUI, Label5),
    LB_BIND_CONTROL(PvpRewardUI, Label6),   LB_BIND_CONTROL(PvpRewardUI, picMask),
};

void SetNumber(MYUI::Label* label, int32_t n) {
  if (label) label->SetText(TextUtil::IntToWString(n));
}

}  // namespace

void PvpRewardUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PvpRewardUI>> PvpRewardUI::Bindings() { return kBindings; }

MYUI::Window* PvpRewardUI::Create() { return ScreenKit::CreateScreen<PvpRewardUIImpl>("PvpReward"); }

PvpRewardUIImpl* PvpRewardUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PvpRewardUIImpl();
}

PvpRewardUIImpl::PvpRewardUIImpl() { AddSpriteSet("PvpReward"); }

void PvpRewardUIImpl::Show(const PvpMainQueryResponse& summary) {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // The values do not follow the label numbers: Label5 takes value2 and Label4 takes value3.
  SetNumber(Label5, static_cast<int32_t>(summary.value2));
  SetNumber(Label4, static_cast<int32_t>(summary.value3));
  SetNumber(Label6, static_cast<int32_t>(summary.value4));
  LB_LOG("PvpRewardUIImpl: shows %u gold, %u diamonds, %u score from %u matches", summary.value2, summary.value3,
         summary.value4, unsigned{summary.value6});
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  const std::string start = config->GetTableText(TextId::kVersusRewardFrom);
  const std::string count = TextUtil::IntToString(summary.value6);
  if (Label1) Label1->SetText(config->GetTableTextW(TextId::kVersusRewardFrom));
  // Only a count of exactly 1 takes the singular text; 0 takes the plural.
  if (Label2)
    Label2->SetText(
        config->GetTableTextW(summary.value6 == 1 ? TextId::kVersusRewardMatch : TextId::kVersusRewardMatches));
  SetNumber(Label3, summary.value6);
  // The labels that exist have their texts by now; only the placing needs all three.
  if (Label1 == nullptr || Label2 == nullptr || Label3 == nullptr) return;
  // One line: the count right after the first text, the second text right
  // after the count's digits.
  TextUtil* text = TextUtil::GetInstance();
  // Measures the same strings the labels show, so a change to either text above has to be made
  // here as well.
  const int32_t w1 = text->MeasureText(Label1, start.c_str());
  const int32_t w3 = text->MeasureText(Label3, count.c_str());
  ScreenKit::SetControlX(Label3, Label1->Position.x + w1);
  // With Label1 at 20, a first text 90 wide and digits 16 wide, the count starts at 110 and the
  // second text at 126.
  ScreenKit::SetControlX(Label2, Label1->Position.x + w1 + w3);
}

void PvpRewardUIImpl::Close() {
  // A second close, such as another touch on the mask, must not release the sprite sets again.
  if (!Visible) return;
  SetVisible(false);
  ReleaseSpriteSets();
}

void PvpRewardUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  if (args->Sender == btnClose || args->Sender == picMask) Close();
}
