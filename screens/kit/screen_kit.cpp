/*
 * Shared steps for the screens: entering and leaving a window, null-tolerant control helpers,
 * closing popups and filling rank lists. AddPlayerRankRow builds a list row by finding its
 * children by name, and passes the role part to ShowRankRowRole; ClearRankRows empties the list
 * again. A player's place is drawn separately, by SetRankMedal and SetRankDigits. Everything acts
 * on live controls, and nothing is kept here between calls.
 */
#include "screens/kit/screen_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/game_timer.h"
#include "data/game_config.h"
#include "engine/sprite_animation.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_instances.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/role_port.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/ui_manager.h"

namespace ScreenKit {

void PlayButtonSound() { SoundManager::GetInstance()->PlaySound(kButtonSound); }
void PlayBackSound() { SoundManager::GetInstance()->PlaySound(kBackSound); }

// The window pointer is the caller's, taken by reference, so create runs on the first entry and
// later entries reuse what it made. LoadSpriteSets runs on each entry, even for a window already
// visible, and LeaveScreen holds the matching release.
MYUI::Window* EnterScreen(MYUI::Window*& window, MYUI::Window* (*create)()) {
  if (window == nullptr && create != nullptr) window = create();
  if (window == nullptr) return nullptr;
  window->LoadSpriteSets();
  if (!window->Visible) window->SetVisible(true);
  return window;
}

// Hides before releasing, so the window is not still shown when its sprite sets go.
void LeaveScreen(MYUI::Window* window) {
  if (window == nullptr) return;
  if (window->Visible) window->SetVisible(false);
  window->ReleaseSpriteSets();
}

// Null is accepted here and in the helpers below, so a child lookup's result can be passed
// straight on.
void SetShown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}

void SetText(MYUI::Label* label, int32_t textId) {
  if (label) label->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(textId));
}

void SetPressable(MYUI::Control* c, bool pressable) {
  if (c) c->SetCanPress(pressable);
}

void PlayLoopAnimation(MYUI::Control* c) {
  if (c == nullptr) return;
  c->SetLoopAnimOption(1);
  c->SetLoopAnimPlaying(true);
  c->SetCanPress(false);
}

}  // namespace ScreenKit

void CloseOpenPopups() {
  MYUI::UIManager* root = MYUI::UIManager::GetInstance();
  if (root == nullptr) return;
  // Hiding a popup may reorder the root's children.
  const std::vector<MYUI::Control*> windows = root->Children;
  // Alerts (kept in front of every screen) go only with their answer: one
  // hidden here would leave its message unread and its answer pending, as
  // when a failed login's alert comes just before the logout that resets
  // the login screen.
  for (MYUI::Control* w : windows)
    if (MYUI::ControlAs<MYUI::PopupWindow>(w) && w->Visible && !w->KeepFront) w->SetVisible(false);
}

namespace {
constexpr int32_t kLargestShownRank = 999;
}  // namespace

// Places 1 to 3 show the medal in state 0 to 2; later places show three digits with leading zeros,
// so 57 gives 0, 5 and 7. If one of the four named children is missing, the row is left as it was.
void SetRankMedal(MYUI::Control* row, int32_t rank) {
  if (row == nullptr) return;
  MYUI::MultiPicture* digits[3];
  const char* names[3] = {"mpicRank1", "mpicRank2", "mpicRank3"};
  for (int i = 0; i < 3; ++i) digits[i] = MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName(names[i]));
  MYUI::MultiPicture* medal = MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName("mpicTop3"));
  if (!digits[0] || !digits[1] || !digits[2] || !medal) return;
  if (rank > 3) {
    // Three digits cannot tell 1234 from 234: any place past them reads 999.
    const int32_t shown = rank > kLargestShownRank ? kLargestShownRank : rank;
    const int32_t states[3] = {shown / 100 % 10, shown / 10 % 10, shown % 10};
    for (int i = 0; i < 3; ++i) {
      digits[i]->SetVisible(true);
      digits[i]->SetState(static_cast<uint32_t>(states[i]));
    }
    medal->SetVisible(false);
    return;
  }
  for (MYUI::MultiPicture* p : digits) p->SetVisible(false);
  medal->SetVisible(true);
  medal->SetState(static_cast<uint32_t>(rank - 1));
}

// Fills the digits from the right, padding with zeros: three pictures and rank 45 give 0, 4, 5.
// The cap is ten to the number of pictures, so 1234 on three of them shows 999. A negative rank
// hides them all and returns false.
bool SetRankDigits(std::span<MYUI::MultiPicture* const> digits, int32_t rank) {
  int32_t cap = 1;
  // Stops at 1000000000, since one more multiplication would overflow int32_t; from nine pictures
  // on, the largest number shown is 999999999.
  for (size_t i = 0; i < digits.size() && cap < 1000000000; ++i) cap *= 10;
  const bool shown = rank >= 0 && !digits.empty();
  int32_t value = std::min(rank, cap - 1);
  for (size_t i = digits.size(); i-- > 0;) {
    MYUI::MultiPicture* p = digits[i];
    if (p) {
      p->SetVisible(shown);
      if (shown) p->SetState(static_cast<uint32_t>(value % 10));
    }
    // Runs for a null picture as well, so the remaining digits keep their places.
    value /= 10;
  }
  return shown;
}

// Differs from the two-argument form: missing children are tolerated one by one, and a rank below
// 1 hides both medal and digits.
void SetRankMedal(MYUI::Control* row, int32_t rank, const char* const (&digitNames)[3], const char* medalName) {
  if (row == nullptr) return;
  MYUI::MultiPicture* digits[3];
  for (int i = 0; i < 3; ++i) digits[i] = MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName(digitNames[i]));
  MYUI::MultiPicture* medal = MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName(medalName));
  const bool onMedal = rank >= 1 && rank <= 3;
  if (medal) {
    medal->SetVisible(onMedal);
    if (onMedal) medal->SetState(static_cast<uint32_t>(rank - 1));
  }
  SetRankDigits(digits, rank > 3 ? rank : -1);
}

// Centres prefix, gap and time as one group in the panel, or the refreshing text alone once
// remainingMs is at or under RankRenewHour hours. The prefix's text is measured but not set here,
// so the label must already carry the text of prefixTextId.
void ShowRankRenewCountdown(const MYUI::Control* panel, MYUI::Label* prefix, MYUI::Label* time, int32_t prefixTextId,
                            int32_t remainingMs) {
  constexpr int32_t kGap = 2;
  constexpr int64_t kMsPerHour = 3600 * 1000;
  if (time == nullptr) return;
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  TextUtil* text = TextUtil::GetInstance();
  const int32_t panelWidth = panel ? panel->CurrentSize.width : 0;
  std::wstring shown;
  int32_t x = 0, width = 0;
  // The product is 64-bit because 597 hours in milliseconds already exceed int32_t.
  if (remainingMs > int64_t{config->info.RankRenewHour} * kMsPerHour) {
    shown = GamePlay::FormatLargestTimeUnit(remainingMs / 1000);
    const int32_t prefixWidth =
        prefix ? text->MeasureText(prefix, config->GetTableText(prefixTextId).c_str()) : 0;
    width = text->MeasureText(time, WStringToUtf8(shown).c_str());
    // With a panel of 200, a prefix of 60 and a time of 36, prefixX is (200 - 2 - 60 - 36) / 2 =
    // 51 and the time starts at 51 + 60 + 2 = 113.
    const int32_t prefixX = (panelWidth - kGap - prefixWidth - width) / 2;
    if (prefix) {
      prefix->SetVisible(true);
      ScreenKit::SetControlX(prefix, prefixX);
      ScreenKit::SetControlWidth(prefix, prefixWidth);
    }
    x = prefixX + prefixWidth + kGap;
  } else {
    const std::string& refreshing = config->info.WeekFloorRefreashTextNew;
    shown = Utf8ToWString(refreshing);
    width = text->MeasureText(time, refreshing.c_str());
    x = (panelWidth - width) / 2;
    ScreenKit::SetShown(prefix, false);
  }
  ScreenKit::SetControlX(time, x);
  ScreenKit::SetControlWidth(time, std::max(panelWidth - x, width));
  if (time->Text != shown) time->SetText(shown);
}

void ShowRankRowRole(MYUI::Control* row, bool own, int32_t roleId, int32_t roleLevel) {
  const int32_t pictureId = own ? GamePlay::Roles().GetCurrentRolePictureId() : GamePlay::Roles().GetRolePictureId(roleId);
  auto* role = ScreenKit::Child<MYUI::Picture>(row, "PictureRole");
  auto* level = ScreenKit::Child<MYUI::Label>(row, "ButtonRoleLevel");
  if (pictureId < 1) {
    ScreenKit::SetShown(role, false);
    ScreenKit::SetShown(level, false);
    return;
  }
  if (role) {
    role->SetVisible(true);
    role->UserValue = pictureId;
    GamePlay::Roles().ShowRoleHead(role, pictureId);
  }
  if (level) {
    // An own row shows the current role's level rather than the one passed in, except that a
    // passed 0 is shown as 0.
    const int32_t shownLevel = own && roleLevel != 0 ? GamePlay::Roles().GetCurrentRoleLevel() : roleLevel;
    level->SetVisible(true);
    level->SetText(lb::FormatTextW("Lv %d", {shownLevel}));
  }
}

bool IsOwnOpenId(const std::string& openId) {
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  // The length is bounded by the array, so an openId that fills it without a terminator is not
  // read past its end.
  return game != nullptr && openId == std::string(game->openId, strnlen(game->openId, sizeof game->openId));
}

// Returns null when there is no list or no new item; the player's place is not set here and is
// left to the caller.
MYUI::ListBoxAdvItem* AddPlayerRankRow(MYUI::ListBoxAdv* list, const PlayerRankRow& facts, int32_t nameWidth) {
  if (list == nullptr) return nullptr;
  MYUI::ListBoxAdvItem* row = list->AddItem();
  if (row == nullptr) return nullptr;
  row->UserString = facts.openId;
  const bool own = IsOwnOpenId(facts.openId);
  ScreenKit::SetShown(ScreenKit::Child(row, "picSelfBG"), own);
  ScreenKit::SetShown(ScreenKit::Child(row, "picBG"), !own);
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->SetHeadPicture(facts.openId, ScreenKit::Child(row, "picPlayerProfile"), 0);
  if (auto* label = ScreenKit::Child<MYUI::Label>(row, "userName")) {
    heads->SetName(label, facts.name.c_str(), nameWidth);
    label->UserString = facts.name;
  }
  if (auto* label = ScreenKit::Child<MYUI::Label>(row, "lblScore"))
    label->SetText(lb::FormatTextW("%d", {static_cast<long long>(facts.score)}));
  if (auto* label = ScreenKit::Child<MYUI::Label>(row, "lblScoreTxt"))
    label->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(facts.scoreCaption));
  ShowRankRowRole(row, own, facts.roleId, facts.roleLevel);
  if (auto* frame = ScreenKit::Child<MYUI::MultiPicture>(row, "MPicPlayerProfileBG")) frame->SetState(0);
  ScreenKit::SetShown(ScreenKit::Child(row, "MultiPictureNoble"), false);
  list->InvalidateLayout();
  return row;
}

void ClearRankRows(MYUI::ListBoxAdv* list) {
  GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(list, 1);
  if (list == nullptr) return;
  // Has to come before the removal below, while the rows can still be reached through Items: role
  // heads are loaded per control, and a loader would otherwise keep its picture for a row that has
  // left the list.
  for (MYUI::Control* row : list->Items)
    if (auto* role = ScreenKit::Child<MYUI::Picture>(row, "PictureRole")) {
      GamePlay::Roles().ResetRoleHead(role);
      role->UserValue = 0;
    }
  // Walks a copy, since RemoveChild changes Items and would upset a loop over it.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(list->Items)) list->RemoveChild(row, 1);
  list->InvalidateLayout();
  list->SetScrollY(0);
}
