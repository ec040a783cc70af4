// [SECTION] index: bindings | entry | rows | own rank | touches and
// scrolling | sharing
#include "modes/floor/floor_rank_ui.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "modes/floor/floor_rank.h"
#include "platform/text_format.h"
#include "screens/kit/floor_rank_row.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<FloorRankUI> kBindings[] = {
    LB_BIND_CONTROL(FloorRankUI, ListBoxAdv1),   LB_BIND_CONTROL(FloorRankUI, Label12),
    LB_BIND_CONTROL(FloorRankUI, Label10),       LB_BIND_CONTROL(FloorRankUI, Label15),
    LB_BIND_CONTROL(FloorRankUI, MultiPicture1), LB_BIND_CONTROL(FloorRankUI, MultiPicture2),
    LB_BIND_CONTROL(FloorRankUI, MultiPicture3), LB_BIND_CONTROL(FloorRankUI, MultiPicture4),
    LB_BIND_CONTROL(FloorRankUI, Picture1),      LB_BIND_CONTROL(FloorRankUI, Label2),
    LB_BIND_CONTROL(FloorRankUI, Picture2),      LB_BIND_CONTROL(FloorRankUI, Picture6),
    LB_BIND_CONTROL(FloorRankUI, Picture8),      LB_BIND_CONTROL(FloorRankUI, Button4),
    LB_BIND_CONTROL(FloorRankUI, Label3),        LB_BIND_CONTROL(FloorRankUI, Button7),
    LB_BIND_CONTROL(FloorRankUI, btnGlobalRank), LB_BIND_CONTROL(FloorRankUI, Button5),
    LB_BIND_CONTROL(FloorRankUI, ShareBtn),      LB_BIND_CONTROL(FloorRankUI, LabelNoRankTips),
    LB_BIND_CONTROL(FloorRankUI, lblOnceMore),   LB_BIND_CONTROL(FloorRankUI, Panel1),
    LB_BIND_CONTROL(FloorRankUI, Picture30),     LB_BIND_CONTROL(FloorRankUI, Picture31),
    LB_BIND_CONTROL(FloorRankUI, Picture32),
};

constexpr int kTabSound = 7;
// Rows drawn around the visible ones while scrolling.
constexpr int32_t kRowsAround = 5;

using ScreenKit::SetText;



using ScreenKit::Child;

}  // namespace

// The base class loads first; only then are the layout's controls tied to the members.
void FloorRankUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<FloorRankUI>> FloorRankUI::Bindings() { return kBindings; }

MYUI::Window* FloorRankUI::Create() { return ScreenKit::CreateScreen<FloorRankImpl>("FloorRank"); }

FloorRankImpl* FloorRankImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FloorRankImpl();
}

FloorRankImpl::FloorRankImpl() { AddSpriteSet("FloorRank"); }

// [SECTION] entry

void FloorRankImpl::Init() {
  if (Picture30) {
    Picture30->SetVisible(true);
    ScreenKit::PlayLoopAnimation(Picture30);
  }
  ClearRankList();
  GamePlay::Shares().ResetShareState(kShareId);
  ShowShareControlsIfAllowed();
  ScreenKit::OpenFloorRankCorner(Corner(), ListBoxAdv1, Label2, Picture1);
  SetText(lblOnceMore, TextId::kFloorRetryCaption);
  ScreenKit::SetPressable(lblOnceMore, false);
  SetText(Label3, TextId::kBack);
  for (MYUI::Control* c : {Picture32, Picture31, Picture30}) ScreenKit::PlayLoopAnimation(c);

  // Without a stage the screen falls back to tab 0 and kind 0, the friends' list of the floor
  // ranks.
  const int32_t tab = stage ? stage->tab : 0;
  const int32_t kind = stage ? stage->kind : 0;
  // A friends' floor has a single list, so btnGlobalRank is hidden and Button7 stays as a caption
  // that cannot be pressed. On the other tabs one button is disabled and the other left enabled to
  // switch lists: btnGlobalRank is the disabled one on tab 1, Button7 on tabs 0 and 2.
  if (tab == GamePlay::FloorRank::kFriendsFloorTab) {
    if (Button7) {
      Button7->SetEnabled(false);
      Button7->SetCanPress(false);
    }
    if (btnGlobalRank) {
      btnGlobalRank->SetVisible(false);
      btnGlobalRank->SetCanPress(false);
    }
  } else if (tab == 1) {
    if (btnGlobalRank) {
      btnGlobalRank->SetVisible(true);
      btnGlobalRank->SetEnabled(false);
      btnGlobalRank->SetCanPress(true);
    }
    if (Button7) {
      Button7->SetEnabled(true);
      Button7->SetCanPress(true);
    }
  } else {
    if (btnGlobalRank) {
      btnGlobalRank->SetVisible(true);
      btnGlobalRank->SetEnabled(true);
      btnGlobalRank->SetCanPress(true);
    }
    if (Button7) {
      Button7->SetEnabled(false);
      Button7->SetCanPress(true);
    }
  }
  // Kind 3 sets no caption for btnGlobalRank, which tab 3 hides.
  if (kind == 1) {
    SetText(Button7, TextId::kShortFloorRankFriendsTab);
    SetText(btnGlobalRank, TextId::kShortFloorRankAllTab);
  } else if (kind == 3) {
    SetText(Button7, TextId::kFriendsFloorRankTab);
  } else {
    SetText(Button7, TextId::kFloorRankFriendsTab);
    SetText(btnGlobalRank, TextId::kFloorRankAllTab);
  }
  SetShown(Panel1, false);
  ShowGuestTip();
}

// A guest's lists stay empty: the line says why, in the words of the tab
// shown (friends, or all players).
void FloorRankImpl::ShowGuestTip() {
  const bool guest = GamePlay::GetLoginPlatform() == GamePlay::kPlatformGuest;
  SetShown(LabelNoRankTips, guest);
  if (!guest) return;
  const int32_t tab = stage ? stage->tab : 0;
  const int32_t kind = stage ? stage->kind : 0;
  // The same tab number means different lists by kind. For kind 0, tab 0 is friends and tab 1
  // everyone; for kind 1, tab 2 is friends and tab 0 everyone. OnClick uses the same pairs, so a
  // change in one must be made in both.
  const bool everyone = (kind == 0 && tab == 1) || (kind == 1 && tab == 0);
  SetText(LabelNoRankTips, everyone ? TextId::kGuestCannotRankEveryone : TextId::kGuestCannotRank);
}

// [SECTION] rows

void FloorRankImpl::ClearRankList() {
  ClearRankRows(ListBoxAdv1);
  // The map's keys are controls inside the rows, so it is emptied together with them; otherwise it
  // would keep pointers to rows that are gone.
  rowIndex.clear();
}

void FloorRankImpl::AddRows(const std::vector<GamePlay::FloorRankEntry>& entries, int32_t first, int32_t scoreText) {
  SetShown(ListBoxAdv1, true);
  HideLoading();
  if (ListBoxAdv1 == nullptr) return;
  for (size_t i = 0; i < entries.size(); ++i) {
    const GamePlay::FloorRankEntry& e = entries[i];
    // Counts from 0 over the whole list, not the page: the third entry of a page that starts at 25
    // gets index 27.
    const int32_t index = first + static_cast<int32_t>(i);
    MYUI::ListBoxAdvItem* row = ListBoxAdv1->AddItem();
    if (row == nullptr) return;
    // The row carries its player's open id, so the player can be told from the row alone.
    row->UserString = e.openId;
    if (MYUI::Control* back = Child(row, "bgImg4")) {
      rowIndex[back] = index;
      back->SetCanPress(false);
      back->SetVisible(true);
    }
    ScreenKit::FillFloorRankRow(row, e.openId, e.nickname, static_cast<long long>(e.score), scoreText, index);
  }
  // Layout and head pictures are handled once after the loop, for the whole page instead of row by
  // row.
  ListBoxAdv1->InvalidateLayout();
  GamePlay::PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

void FloorRankImpl::FillRankList(const std::vector<GamePlay::FloorRankEntry>& entries, int32_t first, int32_t ownRank,
                                 int32_t tab) {
  (void)ownRank;
  // Only tab 1 labels its scores as weekly. The own rank is not drawn here: the stage sends it
  // through SetSelfRank.
  AddRows(entries, first, tab == 1 ? TextId::kRankWeeklyScore : TextId::kRankFloorScore);
}

void FloorRankImpl::FillFriendRankList(const std::vector<GamePlay::FloorRankEntry>& entries, int32_t first,
                                       int32_t ownRank, int32_t tab) {
  (void)ownRank;
  (void)tab;
  // A friends' floor has one score caption, so the tab makes no difference.
  AddRows(entries, first, TextId::kRankFloorScore);
}

// [SECTION] own rank

ScreenKit::OwnFloorRank FloorRankImpl::Corner() const {
  return {Label12, Label10, Label15, {MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4}};
}

void FloorRankImpl::SetSelfRank(int32_t rank) {
  // Share controls are checked again with each rank shown, as this runs on every page request and
  // answer.
  ShowShareControlsIfAllowed();
  ScreenKit::ShowOwnFloorRank(Corner(),
                              {Picture2, Picture6, Button5, Picture8, Picture32, Label2, Picture1}, rank);
}

// [SECTION] touches and scrolling

void FloorRankImpl::OnClick(MYUI::UIEventArgs* args) {
  FloorRankUI::OnClick(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  const int32_t kind = stage ? stage->kind : 0;
  // The button and its caption both lead back to the floor result, for every kind.
  if (s == Button4 || s == Label3) {
    ScreenKit::PlayBackSound();
    GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kFloorSum);
  } else if (s == Button7) {
    SoundManager::GetInstance()->PlaySound(kTabSound);
    // The pressed tab is disabled and the other enabled, so the player can only switch to the list
    // not shown. This comes before SelectTab, which redraws the rows and may send a request.
    if (Button7) Button7->SetEnabled(false);
    if (btnGlobalRank) btnGlobalRank->SetEnabled(true);
    // Button7 is the friends' side: tab 2 for kind 1, tab 0 for kind 0. Kind 3 has no second list
    // and selects nothing.
    if (stage && kind == 1) stage->SelectTab(2);
    else if (stage && kind == 0) stage->SelectTab(0);
    // Called after SelectTab because the words of the tip depend on the new tab.
    ShowGuestTip();
  } else if (s == btnGlobalRank) {
    SoundManager::GetInstance()->PlaySound(kTabSound);
    if (Button7) Button7->SetEnabled(true);
    if (btnGlobalRank) btnGlobalRank->SetEnabled(false);
    // The side of all players: tab 0 for kind 1, tab 1 for kind 0.
    if (stage && kind == 1) stage->SelectTab(0);
    else if (stage && kind == 0) stage->SelectTab(1);
    ShowGuestTip();
  } else if (s == Button5) {
    ScreenKit::PlayButtonSound();
    // A tab outside 0 to 3 reads the rank of tab 0, which keeps the index inside the array.
    const int32_t own = stage ? stage->ownRank[stage->tab < 0 || stage->tab > 3 ? 0 : stage->tab] : 0;
    // Ranks count from 1 and rows from 0: rank 1 scrolls to 0, rank 3 to two row heights. A rank
    // of 0 or below has no row, so the list stays where it is.
    if (own >= 1 && ListBoxAdv1) ListBoxAdv1->ScrollToY(own * kRowHeight - kRowHeight);
  } else if (s == ShareBtn) {
    ScreenKit::PlayButtonSound();
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  }
}

void FloorRankImpl::OnScrollY(MYUI::UIEventArgs* args) {
  FloorRankUI::OnScrollY(args);
  // This can hold for many scroll events in a row near the end of the list. RequestNextPage sends
  // only one request per list length, so the repeats cost no traffic.
  if (ScreenKit::ScrolledNearEnd(ListBoxAdv1, args, kRowHeight, kRowsAround) && stage) stage->RequestNextPage();
}

// [SECTION] sharing

FloorRankImpl::ShareParts FloorRankImpl::PartsOfShare() { return {{Button5}, kShareId}; }

// Only ShareBtn is switched here; Button5, named in PartsOfShare, is left alone.
void FloorRankImpl::ShowShareControls(bool shown) { SetShown(ShareBtn, shown); }
