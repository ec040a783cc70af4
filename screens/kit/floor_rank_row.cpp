/*
 * Fills the rows of a floor rank list and drives the corner with the player's own rank.
 * OpenFloorRankCorner prepares the corner with its words and digits hidden, and ShowOwnFloorRank
 * reveals the right ones when the rank is known. FillFloorRankRow works on one row at a time and
 * shares no state with the corner.
 */
#include "screens/kit/floor_rank_row.h"

#include "data/text_ids.h"
#include "platform/text_format.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace ScreenKit {

void FillFloorRankRow(MYUI::ListBoxAdvItem* row, const std::string& openId, const std::string& nickname,
                      long long score, int32_t scoreCaption, int32_t index) {
  if (row == nullptr) return;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  SetText(Child<MYUI::Label>(row, "userScoreTxt"), scoreCaption);
  SetText(Child<MYUI::Label>(row, "userRankTxt"), TextId::kRankCaption);
  if (auto* name = Child<MYUI::Label>(row, "userName")) {
    name->SetVisible(true);
    heads->SetName(name, nickname.c_str(), kFloorRankNameWidth);
    name->SetCanPress(false);
  }
  heads->SetHeadPicture(openId, Child(row, "titlePic"), 0);
  if (auto* label = Child<MYUI::Label>(row, "userScore")) {
    label->SetVisible(true);
    label->SetText(lb::FormatTextW("%d", {score}));
    label->SetCanPress(false);
  }
  MYUI::MultiPicture* const digits[4] = {
      Child<MYUI::MultiPicture>(row, "MultiPicture1"), Child<MYUI::MultiPicture>(row, "MultiPicture2"),
      Child<MYUI::MultiPicture>(row, "MultiPicture3"), Child<MYUI::MultiPicture>(row, "MultiPicture4")};
  // The index counts from zero, so index 0 shows place 1 and index 11 shows place 12.
  SetRankDigits(digits, index + 1);
  for (MYUI::MultiPicture* d : digits) SetPressable(d, false);
  SetShown(Child(row, "BtnSendInfo"), false);
}

namespace {

constexpr int32_t kSelfNameWidth = 115;
constexpr float kListInertia = 3.0f;

}  // namespace

void OpenFloorRankCorner(const OwnFloorRank& own, MYUI::ListBoxAdv* list, MYUI::Label* selfName,
                         MYUI::Picture* selfHead) {
  SetText(own.notRanked, TextId::kNotRanked);
  SetText(own.before, TextId::kOwnRankBefore);
  SetText(own.after, TextId::kOwnRankAfter);
  // The texts are set above but stay hidden, as the rank is not known at this point.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{own.notRanked, own.before, own.after})
    SetShown(c, false);
  for (MYUI::MultiPicture* d : own.digits) SetShown(d, false);
  if (list) {
    list->SetDragScrollY(true);
    list->SetInertiaY(kListInertia);
  }
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->SetSelfName(selfName, kSelfNameWidth);
  heads->SetSelfHead(selfHead);
}

void ShowOwnFloorRank(const OwnFloorRank& own, std::initializer_list<MYUI::Control*> frame, int32_t rank) {
  // Everything that depends on the rank is hidden first, so a second call with another rank leaves
  // nothing of the earlier answer, such as "not ranked" beside digits.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{own.before, own.after, own.notRanked})
    SetShown(c, false);
  for (MYUI::MultiPicture* d : own.digits) SetShown(d, false);
  for (MYUI::Control* c : frame) SetShown(c, true);
  // Zero is handled before the digits because it means "no rank" and is not a place to draw.
  if (rank == 0) {
    SetText(own.notRanked, TextId::kNotRanked);
    SetShown(own.notRanked, true);
    return;
  }
  // When SetRankDigits refuses the rank, the words around the digits stay hidden too, and only the
  // frame is left showing.
  if (!SetRankDigits(own.digits, rank)) return;
  SetShown(own.before, true);
  SetShown(own.after, true);
}

}  // namespace ScreenKit
