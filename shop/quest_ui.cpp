/*
 * Draws the quest popup from the slots QuestStage holds and requests the prize of a completed
 * quest. Show loads the sprites and calls Refresh, which throws the old cards away, sets the noble
 * panels, builds a card for each slot with a table row and centres the row. Each card carries its
 * quest id in UserValue, and OnClick reads it back to find the quest. No quest state is kept here:
 * after a claim the card stays as it is until the stage receives new quest data and calls Refresh
 * again.
 */
#include "shop/quest_ui.h"

#include "screens/kit/account_request.h"

#include <algorithm>
#include <vector>

#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "shop/noble_data_manager.h"
#include "shop/quest_stage.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"

namespace {

// The lines lblNotNoble1 and lblNotNoble3 are not bound here; Refresh looks them up by name under
// pnlNotNoble.
const MYUI::ControlBinding<QuestUI> kBindings[] = {
    LB_BIND_CONTROL(QuestUI, pnlNotNoble),
    LB_BIND_CONTROL(QuestUI, lblNotNoble2),
    LB_BIND_CONTROL(QuestUI, pnlNoble),
    LB_BIND_CONTROL(QuestUI, mpicNoble),
    LB_BIND_CONTROL(QuestUI, lblNoble2),
    LB_BIND_CONTROL(QuestUI, lblNoble1),
    LB_BIND_CONTROL(QuestUI, Label1),
    LB_BIND_CONTROL(QuestUI, PicEff),
    LB_BIND_CONTROL(QuestUI, ListBoxAdv1),
    LB_BIND_CONTROL(QuestUI, Picture6),
};

constexpr int32_t kNobleSwitchParam = 191;
constexpr int32_t kTopNobleLevel = 2;
constexpr int32_t kPrizeValue = 1;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// A card without a label of that name is left as it is.
void SetCardText(MYUI::Control* card, const char* name, std::string_view text) {
  if (auto* label = ScreenKit::Child<MYUI::Label>(card, name)) label->SetText(Utf8ToWString(text));
}

}  // namespace

// [SECTION] the layout class

void QuestUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<QuestUI>> QuestUI::Bindings() { return kBindings; }

QuestUIImpl* QuestUI::Create() {
  return static_cast<QuestUIImpl*>(ScreenKit::CreateScreen<QuestUIImpl>("Quest"));
}

// [SECTION] showing

QuestUIImpl* QuestUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new QuestUIImpl();
}

QuestUIImpl::QuestUIImpl() { AddSpriteSet("quest"); }

void QuestUIImpl::Show() {
  // Loaded before the window becomes visible, and released in Hide only after it is hidden, so the
  // window is not on show without its sprites.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  if (ListBoxAdv1) {
    // The cards run sideways. CentreCards relies on this when it adds up their widths, so it is
    // set before Refresh.
    ListBoxAdv1->Vertical = false;
    ListBoxAdv1->FollowScrollY = false;
  }
  Refresh();
  ScreenKit::PlayLoopAnimation(Picture6);
}

void QuestUIImpl::Hide() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
  if (Picture6) Picture6->SetLoopAnimPlaying(false);
}

// The row of cards stands in the middle of its room, under the glow: two
// quests left at the left end left the glow over empty space and the rest
// of the row blank.
void QuestUIImpl::CentreCards() {
  if (ListBoxAdv1 == nullptr) return;
  // Taken once, while the list still has its layout size; a width of 0 means not taken yet. The
  // steps below narrow and move the list, so measuring it again would take the last row for the
  // whole room.
  if (listRoom_.Width() == 0) {
    const MYUI::Point at = ListBoxAdv1->Position;
    listRoom_ = {at.x, at.y, at.x + ListBoxAdv1->CurrentSize.width, at.y + ListBoxAdv1->CurrentSize.height};
  }
  int32_t row = 0;
  for (const MYUI::Control* card : ListBoxAdv1->Items) row += card->CurrentSize.width;
  // In a room 1000 wide starting at 40, two cards of 200 make a row of 400 placed at 40 + 300 =
  // 340. Four cards of 300 are held to 1000 and start at 40. An empty list gets a width of 1.
  row = std::clamp(row, 1, listRoom_.Width());
  ScreenKit::SetControlWidth(ListBoxAdv1, row);
  ScreenKit::SetControlX(ListBoxAdv1, listRoom_.left + (listRoom_.Width() - row) / 2);
}

float QuestUIImpl::BarValue(int32_t progress, int32_t target) {
  // A target of 0 would divide by zero; such a quest is done at any
  // progress it can have.
  if (target <= 0) return progress >= target ? 1.0f : 0.0f;
  // Divided as floats, since whole numbers would give 0 until the target is reached: 7 of 10 gives
  // 0.7, and 12 of 10 is held at 1.
  return std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.0f, 1.0f);
}

void QuestUIImpl::Refresh() {
  const GamePlay::QuestStage* stage = GamePlay::QuestStage::GetInstance();
  if (ListBoxAdv1 == nullptr || stage == nullptr) return;
  // The loop walks a copy, because removing a child changes the list it would otherwise be
  // walking.
  for (MYUI::Control* item : std::vector<MYUI::Control*>(ListBoxAdv1->Items)) ListBoxAdv1->RemoveChild(item, 1);
  ListBoxAdv1->Invalidate();
  ScreenKit::SetText(Label1, TextId::kQuestTitle);

  int32_t level = 0;
  const int32_t value = GamePlay::NobleDataManager::GetInstance()->GetBestPrivilege(kQuestPrivilege, &level);
  // Only the top level gets the noble panel. A level 1 noble still sees the advert, which quotes
  // the top level's value from the table, though the cards already show that player's own bonus.
  if (level == kTopNobleLevel) {
    ScreenKit::SetShown(pnlNotNoble, false);
    ScreenKit::SetShown(pnlNoble, true);
    ScreenKit::SetText(lblNoble1, TextId::kQuestNobleNotice);
    // The privilege value is the percentage that leaves the bonus when taken from 100: 80 shows as
    // +20%.
    if (lblNoble2) lblNoble2->SetTextA(lb::FormatText("+%d%%", {100 - value}));
  } else {
    ScreenKit::SetShown(pnlNoble, false);
    ScreenKit::SetShown(pnlNotNoble, true);
    MYUI::Label* first = ScreenKit::DirectChild<MYUI::Label>(pnlNotNoble, "lblNotNoble1");
    MYUI::Label* third = ScreenKit::DirectChild<MYUI::Label>(pnlNotNoble, "lblNotNoble3");
    if (first == nullptr || third == nullptr || lblNotNoble2 == nullptr) {
      LB_LOG("QuestUIImpl::Refresh...the noble advert lacks a line: no cards\n");
      return;
    }
    ScreenKit::SetText(first, TextId::kNobleAdvertFirst);
    ScreenKit::SetText(lblNotNoble2, TextId::kNobleAdvertSecond);
    const int32_t topValue = GamePlay::TableHelper::GetInstance()->GetNobleValue(kTopNobleLevel, kQuestPrivilege);
    // A downloaded text: filled by the checked formatter, never printf.
    third->SetTextA(lb::FormatText(Config()->GetTableText(TextId::kQuestNobleAdvert), {100 - topValue}));
  }

  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  for (const GamePlay::QuestEntry& quest : stage->Quests()) {
    const GamePlay::QuestConfigRow* row = tables ? tables->Find<GamePlay::QuestConfigRow>(quest.questId) : nullptr;
    // An empty slot, or a quest the table does not describe, has nothing
    // to show: no card rather than a blank one.
    if (row == nullptr) continue;
    MYUI::Control* card = ListBoxAdv1->AddItem();
    if (card == nullptr) continue;
    // OnClick finds the quest through this id. 0 never gets this far as a claim, since it is the
    // id of an empty slot and OnClick ignores it.
    card->UserValue = quest.questId;
    FillCard(card, quest);
  }
  // Runs after the loop because the row's width is the sum of the cards now in the list.
  CentreCards();
  // Comes last because it overrides the choice made above: with the parameter set, neither noble
  // panel is shown, whatever the level.
  if (GamePlay::TableHelper::GetInstance()->GetSysParam(kNobleSwitchParam) != 0) {
    ScreenKit::SetShown(pnlNoble, false);
    ScreenKit::SetShown(pnlNotNoble, false);
  }
}

void QuestUIImpl::FillCard(MYUI::Control* card, const GamePlay::QuestEntry& quest) {
  const GamePlay::QuestConfigRow* row = GamePlay::TableReader::GetInstance()->Find<GamePlay::QuestConfigRow>(quest.questId);
  if (row == nullptr) return;
  SetCardText(card, "lblQuestName", row->name);
  SetCardText(card, "lblDesc", row->description);
  // Id 9999 is labelled daily, 10000 special.
  ScreenKit::SetText(ScreenKit::Child<MYUI::Label>(card, "lblQuestType"),
                     quest.questId < kFirstSpecialQuest ? TextId::kQuestDaily : TextId::kQuestSpecial);

  const bool received = quest.prizeTaken != 0;
  auto* receive = ScreenKit::Child<MYUI::Button>(card, "btnReceivePrize");
  auto* got = ScreenKit::Child<MYUI::Button>(card, "btnHasGotReward");
  // A card has three looks: unfinished shows the progress panel and no button, finished shows
  // btnReceivePrize, finished and taken shows btnHasGotReward with picDone. prizeTaken counts only
  // for a finished quest. Both buttons get the same text, as only one of them is visible.
  if (GamePlay::QuestStage::IsQuestComplete(&quest)) {
    ScreenKit::SetShown(ScreenKit::Child(card, "pnlProgress"), false);
    ScreenKit::SetShown(receive, !received);
    ScreenKit::SetShown(got, received);
    if (got) got->SetCanPress(received);
    const int32_t text = received ? TextId::kQuestClaimed : TextId::kQuestClaim;
    ScreenKit::SetText(receive, text);
    ScreenKit::SetText(got, text);
    if (auto* state = ScreenKit::Child<MYUI::MultiPicture>(card, "MultiPicture1")) state->SetState(received ? 1 : 0);
    ScreenKit::SetShown(ScreenKit::Child(card, "picDone"), received);
  } else {
    ScreenKit::SetShown(got, false);
    ScreenKit::SetShown(receive, false);
    ScreenKit::SetShown(ScreenKit::Child(card, "picDone"), false);
    ScreenKit::SetShown(ScreenKit::Child(card, "pnlProgress"), true);
    SetCardText(card, "lblProgress", lb::FormatText("%d/%d", {quest.progress, row->target}));
    if (auto* bar = ScreenKit::Child<MYUI::ProgressBar>(card, "questProgressBar"))
      bar->Progress = BarValue(quest.progress, row->target);
  }

  // The card holds a picture for each of these types and only the one matching rewardType is
  // shown; a type that is not listed, such as 3, shows none.
  const struct {
    const char* name;
    int32_t type;
  } marks[] = {{"picExp", 6}, {"picEnergy", 2}, {"picGold", 1}, {"picItem", 5}, {"PicDiamond", 7}};
  for (const auto& m : marks) ScreenKit::SetShown(ScreenKit::Child(card, m.name), m.type == row->rewardType);
  // The quest row names an item, not a picture, so the BuyNewRow table is searched for that item
  // and its iconId becomes the picture's name.
  if (row->rewardType == 5) {
    const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
    auto* item = ScreenKit::Child<MYUI::Picture>(card, "picItem");
    const int32_t items = tables->Count<GamePlay::BuyNewRow>();
    for (int32_t i = 0; i < items; ++i) {
      const GamePlay::BuyNewRow* r = tables->Row<GamePlay::BuyNewRow>(i);
      if (r && r->itemId == row->rewardItemId)
        GamePlay::PlayerDataHelper::GetInstance()->SetTitlePicture(lb::FormatText("%d", {r->iconId}), item);
    }
    GamePlay::PlayerDataHelper::GetInstance()->RequestPendingHeads();
  }
  auto* amount = ScreenKit::Child<MYUI::Label>(card, "lblRewardNum");
  if (amount) amount->SetTextA(lb::FormatText("X%d", {row->rewardAmount}));

  int32_t level = 0;
  const int32_t value = GamePlay::NobleDataManager::GetInstance()->GetBestPrivilege(kQuestPrivilege, &level);
  MYUI::Control* noble = ScreenKit::Child(card, "pnlNoble");
  // Without a noble level the card shows one plain amount; with any level the noble panel takes
  // its place and splits it into base and bonus.
  ScreenKit::SetShown(amount, level == 0);
  ScreenKit::SetShown(noble, level != 0);
  if (level != 0) {
    if (auto* base = ScreenKit::Child<MYUI::Label>(noble, "lblNoble1"))
      base->SetTextA(lb::FormatText("%d", {row->rewardAmount}));
    // Multiplied before dividing, and the fraction is dropped: a value of 80 on a reward of 55
    // gives 20 * 55 / 100 = 11, on a reward of 7 it gives 1.
    if (auto* extra = ScreenKit::Child<MYUI::Label>(noble, "lblNoble2"))
      extra->SetTextA(lb::FormatText("+%d", {(100 - value) * row->rewardAmount / 100}));
  }
}

// [SECTION] the prize

void QuestUIImpl::OnClick(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr || ListBoxAdv1 == nullptr) return;
  MYUI::Control* s = args->Sender;
  // The name alone is not enough: the button must also sit inside the list, or the climb below
  // would not end at a card.
  if (s->name != "btnReceivePrize" || !ListBoxAdv1->ContainsDescendant(s)) return;
  MYUI::Control* card = s;
  while (card->Parent != nullptr && card->Parent != ListBoxAdv1) card = card->Parent;
  const int32_t questId = card->UserValue;
  if (questId == 0) return;
  const GamePlay::QuestEntry* quest = GamePlay::QuestStage::GetInstance()->FindQuest(questId);
  // The stage's entry decides, not the look of the card, so a quest that has left the slots or
  // whose prize is taken sends nothing.
  if (quest == nullptr || !GamePlay::QuestStage::IsQuestComplete(quest) || quest->prizeTaken != 0) return;
  ScreenKit::PlayButtonSound();
  // The id is captured by value, so the request does not depend on the card. QuestStage looks for
  // btnReceivePrize by name to release the button after a refusal, so the name must stay the same
  // in both places.
  if (!ScreenKit::SendAccountRequest(
          s, [questId] { GamePlay::MessageManager::GetInstance()->SendReceiveQuestPrize(questId, kPrizeValue); }))
    return;
  // The special effect starts with the request, not with the server's answer, and is skipped when
  // SendAccountRequest returns false.
  if (questId >= kFirstSpecialQuest && PicEff) {
    PicEff->SetLoopAnimOption(1);
    if (!PicEff->Visible) PicEff->SetVisible(true);
    PicEff->RestartLoopAnim();
  }
}
