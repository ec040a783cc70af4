// [SECTION] index: bindings | opening and closing | summary and rewards |
// rows | touches
#include "ranks/last_week_rank_ui.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screenbase/pic_download.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/window_kit.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<LastWeekRank> kBindings[] = {
    LB_BIND_CONTROL(LastWeekRank, ButtonOK),      LB_BIND_CONTROL(LastWeekRank, ListBoxAdv1),
    LB_BIND_CONTROL(LastWeekRank, Label1),        LB_BIND_CONTROL(LastWeekRank, ListBoxAdv2),
    LB_BIND_CONTROL(LastWeekRank, Panel1),        LB_BIND_CONTROL(LastWeekRank, PanelGold),
    LB_BIND_CONTROL(LastWeekRank, PanelEngery),   LB_BIND_CONTROL(LastWeekRank, PanelDiamond),
    LB_BIND_CONTROL(LastWeekRank, PictureGold),   LB_BIND_CONTROL(LastWeekRank, PictureEngery),
    LB_BIND_CONTROL(LastWeekRank, PictureDiamond), LB_BIND_CONTROL(LastWeekRank, LabelGold),
    LB_BIND_CONTROL(LastWeekRank, LabelEngery),   LB_BIND_CONTROL(LastWeekRank, LabelDiamond),
    LB_BIND_CONTROL(LastWeekRank, LabelTitle),    LB_BIND_CONTROL(LastWeekRank, Label2),
};

// Nicknames are fitted to this width by SetName.
constexpr int32_t kNameWidth = 130;
// Scores above this show in ten-thousands with the unit's text.
constexpr int32_t kLargestPlainScore = 99999;
constexpr int32_t kScoreUnit = 10000;
constexpr const char* kDigitNames[3] = {"MPRank1", "MPRank2", "MPRank3"};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::SetText;

using ScreenKit::Child;

using GamePlay::FieldText;

}  // namespace

void LastWeekRank::OnLoaded() {
  // The base class loads first, then the fields are bound. Until BindControls has run they are
  // null, and a control the layout lacks may leave its field null for good, so the methods below
  // test a pointer before using it.
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<LastWeekRank>> LastWeekRank::Bindings() { return kBindings; }

MYUI::Window* LastWeekRank::Create() { return ScreenKit::CreateScreen<LastWeekRankUIImpl>("LastWeekRank"); }

LastWeekRankUIImpl* LastWeekRankUIImpl::Create() {
  // The sprite roots are set before the constructor runs, because the constructor already names
  // its sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new LastWeekRankUIImpl();
}

LastWeekRankUIImpl::LastWeekRankUIImpl() { AddSpriteSet("LastWeekRank"); }

// [SECTION] opening and closing

void LastWeekRankUIImpl::ClearLists() {
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  for (MYUI::ListBoxAdv* list : {ListBoxAdv1, ListBoxAdv2}) {
    if (list == nullptr) continue;
    // The cancel call comes while the list still holds its rows, before the role heads are reset
    // and the rows removed.
    heads->CancelPicture(list, 1);
    // The loop walks a copy of Items, so RemoveChild can change the list without upsetting the
    // iteration.
    for (MYUI::Control* row : std::vector<MYUI::Control*>(list->Items)) {
      if (auto* role = Child<MYUI::Picture>(row, "PictureRole")) GamePlay::Roles().ResetRoleHead(role);
      list->RemoveChild(row, 1);
    }
    list->InvalidateLayout();
  }
}

void LastWeekRankUIImpl::Open() {
  // Rows left from an earlier showing go first, since AddRankRow appends. The caller fills the
  // popup after Open: the summary and the reward layout may hide Panel1, and Open shows it again.
  ClearLists();
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  BringToFront();
  if (ListBoxAdv1) ListBoxAdv1->SetDragScrollY(true);
  SetText(Label1, TextId::kWeeklyRanking);
  SetText(LabelTitle, TextId::kLastWeekTitle);
  if (ButtonOK) ButtonOK->SetText(Config()->GetTableTextW(TextId::kBoxOk));
  // A record with rewards shows them again after one that had none.
  SetShown(Panel1, true);
}

void LastWeekRankUIImpl::Close() {
  // The rows leave the lists before the sprite sets are released, and the popup is hidden last.
  ClearLists();
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// [SECTION] summary and rewards

void LastWeekRankUIImpl::SetSummary(int32_t mode, int32_t number, int32_t rank) {
  if (Label2 == nullptr) return;
  // Mode 4 has no numbers to show. A value other than 2 and 4 ends up with the rewarded sentence.
  if (mode == 4) {
    SetText(Label2, TextId::kLastWeekAbsent);
    SetShown(Panel1, false);
  } else {
    // The sentence comes from a downloadable table: only its two numbers
    // are filled in, never anything it asks for beyond them.
    // The shipped sentence places the rank as an ordinal ("%s": "7th");
    // a downloaded one with two "%d" still gets the plain number.
    const int32_t text = mode == 2 ? TextId::kLastWeekPlaced : TextId::kLastWeekRewarded;
    const std::string pattern = Config()->GetTableText(text);
    // The kinds are compared in order: "ds" means a number followed by a string. With number 3 and
    // rank 7 such a pattern receives 3 and "7th", while one with two numbers receives 3 and 7.
    if (lb::PlaceholderKinds(pattern) == "ds")
      Label2->SetText(lb::FormatTextW(pattern, {number, lb::OrdinalNumber(rank)}));
    else
      Label2->SetText(lb::FormatTextW(pattern, {number, rank}));
  }
  Label2->SetVisible(true);
}

void LastWeekRankUIImpl::SetRewardCount(int32_t slot, int32_t count) {
  // The array order ties slot 0 to gold, 1 to LabelEngery and 2 to LabelDiamond. SlotPicture and
  // LayoutRewardPanels use the same order, and all three must change together or a count would
  // stand beside another reward's icon.
  MYUI::Label* const labels[kSlots] = {LabelGold, LabelEngery, LabelDiamond};
  if (slot < 0 || slot >= kSlots || labels[slot] == nullptr) return;
  labels[slot]->SetText(lb::FormatTextW("%d", {count}));
}

MYUI::Picture* LastWeekRankUIImpl::SlotPicture(int32_t slot) const {
  MYUI::Picture* const pictures[kSlots] = {PictureGold, PictureEngery, PictureDiamond};
  // The range is tested before the array is read, so a slot outside 0 to 2 gives null and
  // SetRewardIcon returns early.
  return slot >= 0 && slot < kSlots ? pictures[slot] : nullptr;
}

void LastWeekRankUIImpl::SetRewardIcon(int32_t slot, const std::string& container, const std::string& alias,
                                       const std::string& path) {
  MYUI::Picture* picture = SlotPicture(slot);
  if (picture == nullptr) return;
  // The picture comes from path alone; container and alias serve the log line when
  // ShowStoredPicture reports failure.
  if (!GamePlay::ShowStoredPicture(picture, path))
    LB_LOG("LastWeekRankUIImpl::SetRewardIcon...icon %s of %s does not decode; the slot keeps its picture",
           alias.c_str(), container.c_str());
}

void LastWeekRankUIImpl::LayoutRewardPanels(int32_t count) {
  // The count is clamped to 0 to 3, so 5 lays out three panels and -1 counts as none. Zero hides
  // the whole area and returns before the division by n below.
  const int32_t n = count < 0 ? 0 : count > kSlots ? kSlots : count;
  if (n == 0) {
    SetShown(Panel1, false);
    return;
  }
  MYUI::Panel* const panels[kSlots] = {PanelGold, PanelEngery, PanelDiamond};
  for (int32_t i = 0; i < kSlots; ++i) SetShown(panels[i], i < n);
  if (Panel1 == nullptr) return;
  // The area is cut into n equal columns and a panel is centred in its own. With an area 300 wide,
  // two rewards and panels 80 wide, a column is 150, and the panels stand at x = 35 and x = 185.
  const int32_t width = static_cast<int32_t>(static_cast<float>(Panel1->CurrentSize.width) / static_cast<float>(n));
  for (int32_t i = 0; i < n; ++i) {
    MYUI::Panel* p = panels[i];
    if (p == nullptr) continue;
    const int32_t x = i * width + (width - p->CurrentSize.width) / 2;
    const int32_t y = (Panel1->CurrentSize.height - p->CurrentSize.height) / 2;
    // Comparing first means that laying out the same count again moves nothing.
    if (p->Position.x != x) ScreenKit::SetControlX(p, x);
    if (p->Position.y != y) ScreenKit::SetControlY(p, y);
  }
}

// [SECTION] rows

void LastWeekRankUIImpl::FillRankList(std::span<const FriendFloorRankEntry> entries) {
  // Ranks follow the order of the entries, with index 0 as rank 1. Nothing is sorted here, so the
  // caller must pass them best first.
  for (size_t i = 0; i < entries.size(); ++i) AddRankRow(entries[i], false, static_cast<int32_t>(i + 1), ListBoxAdv1);
  // Requested once after the loop, so one call serves the whole batch of rows.
  GamePlay::PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

void LastWeekRankUIImpl::SetSelfRow(const FriendFloorRankEntry& entry, int32_t rank) {
  // This appends too: a second call without Open or Close between them leaves two rows in the
  // list.
  AddRankRow(entry, true, rank, ListBoxAdv2);
}

void LastWeekRankUIImpl::AddRankRow(const FriendFloorRankEntry& entry, bool own, int32_t rank,
                                    MYUI::ListBoxAdv* list) {
  if (list == nullptr) return;
  MYUI::ListBoxAdvItem* row = list->AddItem();
  if (row == nullptr) return;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  const std::string openId = FieldText(entry.openId);
  row->UserString = openId;
  if (auto* name = Child<MYUI::Label>(row, "userName")) heads->SetName(name, FieldText(entry.nickName).c_str(), kNameWidth);
  heads->SetHeadPicture(openId, Child(row, "picPlayerProfile"), 0);
  if (auto* level = Child<MYUI::Button>(row, "btnLevel"))
    level->SetText(lb::FormatTextW("Lv %d", {static_cast<int64_t>(entry.level)}));
  const int32_t score = static_cast<int32_t>(entry.score);
  if (auto* label = Child<MYUI::Label>(row, "lblScore")) {
    // 99999 is written in full, while 100000 becomes 10 and 123456 becomes 12, each followed by
    // the unit's text. The division drops the remainder and does not round.
    if (score <= kLargestPlainScore)
      label->SetText(lb::FormatTextW("%d", {score}));
    else
      label->SetText(lb::FormatTextW("%d%s", {score / kScoreUnit, Config()->GetTableText(TextId::kTenThousand)}));
  }
  SetText(Child<MYUI::Label>(row, "lblScoreTxt"), TextId::kScoreColumn);
  // The two backgrounds are set as opposites, so a row shows one of them whatever the layout's
  // defaults are.
  SetShown(Child(row, "picSelfBG"), own);
  SetShown(Child(row, "picBG"), !own);
  SetRankMedal(row, rank, kDigitNames, "MPTop3");
  const int32_t pictureId = GamePlay::Roles().GetRolePictureId(entry.roleId);
  auto* role = Child<MYUI::Picture>(row, "PictureRole");
  auto* roleLevel = Child<MYUI::Button>(row, "ButtonRoleLevel");
  // An id below 1 means there is no picture for this role. The level button is hidden with it, so
  // no level stands beside an empty place.
  if (pictureId < 1) {
    SetShown(role, false);
    SetShown(roleLevel, false);
  } else {
    SetShown(role, true);
    if (role) GamePlay::Roles().ShowRoleHead(role, pictureId);
    SetShown(roleLevel, true);
    if (roleLevel) roleLevel->SetText(lb::FormatTextW("Lv %d", {static_cast<int32_t>(entry.roleLevel)}));
  }
  list->InvalidateLayout();
}

// [SECTION] touches

void LastWeekRankUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  // The button is matched by pointer, the mask by name, because picMask is not among the bound
  // fields of this class. Other touches are ignored.
  if (args->Sender != ButtonOK && args->Sender->name != "picMask") return;
  // The popup does not close itself: the owner gets the event and decides when to call Close.
  if (listener_) listener_->OnClose();
}
