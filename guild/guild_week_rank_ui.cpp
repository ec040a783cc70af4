/*
 * Fills and drives the window that ranks the guild's members by this week's score. Open empties
 * the list and starts the effects, so rows have to be added after it, with one AddWeekRankEntry
 * call for each member. The window sends no request itself: touches and scrolling near the end
 * become calls on the listener, and without one they do nothing more than the base handlers do.
 * Open and Close form a pair around the sprite sets, the top bar and the two looping effects.
 */
#include "guild/guild_week_rank_ui.h"

#include <cstring>

#include "app/game.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_pvp_stage.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using ScreenKit::SetShown;

const MYUI::ControlBinding<GuildWeekRankUI> kBindings[] = {
    LB_BIND_CONTROL(GuildWeekRankUI, StartSfx),       LB_BIND_CONTROL(GuildWeekRankUI, pnlRank),
    LB_BIND_CONTROL(GuildWeekRankUI, btnPvpList),     LB_BIND_CONTROL(GuildWeekRankUI, BtnMsgNum),
    LB_BIND_CONTROL(GuildWeekRankUI, BtnRankTab),     LB_BIND_CONTROL(GuildWeekRankUI, ListTotalRank),
    LB_BIND_CONTROL(GuildWeekRankUI, BtnStart),       LB_BIND_CONTROL(GuildWeekRankUI, Picture5),
    LB_BIND_CONTROL(GuildWeekRankUI, picEffBarLight), LB_BIND_CONTROL(GuildWeekRankUI, Picture6),
    LB_BIND_CONTROL(GuildWeekRankUI, PictureBgSfx),   LB_BIND_CONTROL(GuildWeekRankUI, PictureLightSfx),
};

const char* const kDigitNames[3] = {"MPRank1", "MPRank2", "MPRank3"};

// The read is bounded by the array, so an id that fills it without a terminator still ends in
// time. Without a game object the id is empty, and AddWeekRankEntry then treats no row as the
// player's own.
std::string OwnOpenId() {
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  return game ? std::string(game->openId, strnlen(game->openId, sizeof game->openId)) : std::string();
}

// The row must not be null, as it is used unchecked. The result can be null, so callers test it
// before use.
template <class T>
T* Part(MYUI::Control* row, const char* name) {
  return MYUI::ControlAs<T>(row->FindControlByName(name));
}

void StopLoop(MYUI::Control* c) {
  if (c) c->SetLoopAnimPlaying(false);
}

}  // namespace

// [SECTION] layout class

void GuildWeekRankUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildWeekRankUI>> GuildWeekRankUI::Bindings() { return kBindings; }

GuildPvpUIImpl* GuildWeekRankUI::Create() {
  return static_cast<GuildPvpUIImpl*>(ScreenKit::CreateScreen<GuildPvpUIImpl>("GuildWeekRank"));
}

// [SECTION] behaviour class

GuildPvpUIImpl* GuildPvpUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildPvpUIImpl();
}

// The set is only named here; Open loads it and Close releases it, so a closed window does not
// hold its sprites.
GuildPvpUIImpl::GuildPvpUIImpl() { AddSpriteSet("GuildWeekRank"); }

void GuildPvpUIImpl::Open() {
  if (Picture6) GamePlay::Roles().ShowCurrentRoleHd(Picture6);
  if (BtnRankTab) BtnRankTab->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kGuildWeekRankTab));
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  if (ListTotalRank) {
    // Pictures still on their way to the old rows are cancelled before those rows are removed, so
    // that none is delivered to a control that is gone.
    GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(ListTotalRank, 1);
    ListTotalRank->RemoveAllChildren(1);
    ListTotalRank->InvalidateLayout();
    ListTotalRank->SetScrollY(0);
  }
  GamePlay::TopBarStage::GetInstance()->Show(true);
  ScreenKit::PlayLoopAnimation(PictureBgSfx);
  ScreenKit::PlayLoopAnimation(PictureLightSfx);
}

// Undoes Open, except for the list: its rows stay until the next Open clears them.
void GuildPvpUIImpl::Close() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
  GamePlay::TopBarStage::GetInstance()->Hide();
  StopLoop(PictureBgSfx);
  StopLoop(PictureLightSfx);
}

void GuildPvpUIImpl::AddWeekRankEntry(const std::string& openId, int32_t rank, const std::string& name, int32_t level,
                                      int32_t roleId, int32_t roleLevel, int32_t score) {
  if (ListTotalRank == nullptr) return;
  MYUI::ListBoxAdvItem* row = ListTotalRank->AddItem();
  if (row == nullptr) return;
  // SetRankMedal is given these same four names, so they are all checked before it runs. The row
  // has been added by then and keeps its place in the list even when it is left blank.
  for (const char* medal : {"MPRank1", "MPRank2", "MPRank3", "MPTop3"}) {
    if (Part<MYUI::MultiPicture>(row, medal) == nullptr) {
      LB_LOG("GuildPvpUIImpl::AddWeekRankEntry...the row template lacks %s: the row stays empty", medal);
      return;
    }
  }
  SetRankMedal(row, rank, kDigitNames, "MPTop3");

  // The row's parts are filled in template order and stop at the first one
  // the template lacks.
  MYUI::Control* profile = row->FindControlByName("picPlayerProfile");
  if (profile == nullptr) return;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->SetHeadPicture(openId, profile, 0);
  auto* levelLabel = Part<MYUI::Label>(row, "LabelLevel");
  if (levelLabel == nullptr) return;
  levelLabel->SetText(lb::FormatTextW("LV%d", {level}));
  auto* nameLabel = Part<MYUI::Label>(row, "userName");
  if (nameLabel == nullptr) return;
  // The name fills its box before it is cut.
  TextUtil::GetInstance()->FitWTextToBox(nameLabel, Utf8ToWString(name));
  auto* scoreLabel = Part<MYUI::Label>(row, "lblScore");
  if (scoreLabel == nullptr) return;
  scoreLabel->SetText(lb::FormatTextW("%d", {score}));
  auto* scoreCaption = Part<MYUI::Label>(row, "lblScoreTxt");
  if (scoreCaption == nullptr) return;
  scoreCaption->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kGuildWeekRankScore));
  auto* role = Part<MYUI::Picture>(row, "PictureRole");
  auto* roleLevelButton = Part<MYUI::Button>(row, "ButtonRoleLevel");
  if (role == nullptr || roleLevelButton == nullptr) return;
  // The player's own row shows the role chosen now, not the one the week's
  // scores were played with.
  const bool own = !openId.empty() && openId == OwnOpenId();
  const int32_t pictureId = own ? GamePlay::Roles().GetCurrentRolePictureId() : GamePlay::Roles().GetRolePictureId(roleId);
  const int32_t shownLevel = own ? GamePlay::Roles().GetCurrentRoleLevel() : roleLevel;
  // Picture ids count from 1. For 0 or less both the role and its level are hidden, while the
  // name, score and head filled in above stay.
  if (pictureId < 1) {
    role->SetVisible(false);
    roleLevelButton->SetVisible(false);
    return;
  }
  role->SetVisible(true);
  GamePlay::Roles().ShowRoleHead(role, pictureId);
  roleLevelButton->SetVisible(true);
  roleLevelButton->SetText(lb::FormatTextW("Lv %d", {shownLevel}));
}

void GuildPvpUIImpl::SetPendingCount(int32_t count) {
  if (BtnMsgNum == nullptr) return;
  // The layout's x can be read only before the first shift, so the first call keeps it for all
  // later ones.
  if (!badgePlaced_) {
    badgeX_ = BtnMsgNum->Position.x;
    badgePlaced_ = true;
  }
  // Placed from the layout each time: a count of 0 leaves the badge where
  // it is, so shifting from there would walk it off on every answer.
  ScreenKit::SetControlX(BtnMsgNum, badgeX_);
  SetCountBadge(BtnMsgNum, count, 0, 0);
  // With a layout x of 200 and a count that does not move the badge, it ends at 190 on each call;
  // without the reset above, the second call would end at 180.
  ScreenKit::SetControlX(BtnMsgNum, BtnMsgNum->Position.x + kBadgeShift);
  BtnMsgNum->SetVisible(false);
}

void GuildPvpUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  GuildWeekRankUI::OnTouchUp(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  // The sender has to be tested first: a control that the layout lacks is null as well, and a null
  // sender would match it below.
  if (s == nullptr || listener_ == nullptr) return;
  if (s == BtnStart || s == Picture5) {
    listener_->OnStartMatch();
  } else if (s == btnPvpList) {
    listener_->OnShowResultList();
  }
}

void GuildPvpUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  GuildWeekRankUI::OnScrollY(args);
  // No record of the pages asked for is kept here, so telling a repeated request from a new one is
  // up to the listener.
  if (ScreenKit::ScrolledNearEnd(ListTotalRank, args, kRowHeight, kRowsAround) && listener_) listener_->OnLoadMore();
}
