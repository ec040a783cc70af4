/*
 * Drives the main page: icons and badges, the activity list, the notice ticker, the rank box and
 * the button presses. Refresh brings the page up to date and, on its first run, has SetUpOnce
 * measure the layout for the ticker. Code that shows or hides an activity button follows with
 * LayoutActivity, which recounts the rows, sets the red marker and places the panel; the tiles
 * have LayoutTileRow for the same purpose. TickNotices moves the ticker frame by frame, and
 * OnTouchUp sorts presses by their sender.
 */
#include "screens/main_page/main_page.h"

#include <algorithm>

#include "app/action_router.h"
#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "screens/kit/guild_port.h"
#include "screens/kit/item_port.h"
#include "screens/kit/notice_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_port.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/race_notice_port.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/role_port.h"
#include "screens/kit/share_port.h"
#include "screens/kit/shop_popup_port.h"
#include "screens/main_page/fete_manager.h"
#include "screens/main_page/new_flag_manager.h"
#include "screens/main_page/setting.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/ui_manager.h"
#include "ui/window_kit.h"

namespace {

using ScreenKit::Bind;
using ScreenKit::SetShown;
using namespace GamePlay;

const ScreenKit::ControlBinding<MainPage> kBindings[] = {
    Bind<&MainPage::PvpIconAddEffect>("PvpIconAddEffect"),
    Bind<&MainPage::PvpIconEffect>("PvpIconEffect"),
    Bind<&MainPage::PanelScroll>("PanelScroll"),
    Bind<&MainPage::PictureSpeaker>("PictureSpeaker"),
    Bind<&MainPage::PicturePlayIconBG>("PicturePlayIconBG"),
    Bind<&MainPage::PlayerIcon>("PlayerIcon"),
    Bind<&MainPage::PictureMask>("PictureMask"),
    Bind<&MainPage::LabelScroll1>("LabelScroll1"),
    Bind<&MainPage::LabelScroll0>("LabelScroll0"),
    Bind<&MainPage::NoticeNew>("NoticeNew"),
    Bind<&MainPage::BtnNotice>("BtnNotice"),
    Bind<&MainPage::BtnInvite>("BtnInvite"),
    Bind<&MainPage::BtnDailyActivity>("BtnDailyActivity"),
    Bind<&MainPage::ButtonQuestNum>("ButtonQuestNum"),
    Bind<&MainPage::BtnFloor>("BtnFloor"),
    Bind<&MainPage::BtnMore>("BtnMore"),
    Bind<&MainPage::ModeNew>("ModeNew"),
    Bind<&MainPage::LabelSetting>("LabelSetting"),
    Bind<&MainPage::LabelInvite>("LabelInvite"),
    Bind<&MainPage::LabelNotice>("LabelNotice"),
    Bind<&MainPage::LabelQuest>("LabelQuest"),
    Bind<&MainPage::BtnSetting>("BtnSetting"),
    Bind<&MainPage::PanelRank>("PanelRank"),
    Bind<&MainPage::LabelNoRankTips>("LabelNoRankTips"),
    Bind<&MainPage::BtnMsg>("BtnMsg"),
    Bind<&MainPage::BtnMsgNum>("BtnMsgNum"),
    Bind<&MainPage::BtnWeekRankTab>("BtnWeekRankTab"),
    Bind<&MainPage::BtnTotalRankTab>("BtnTotalRankTab"),
    Bind<&MainPage::ListWeekRank>("ListWeekRank"),
    Bind<&MainPage::ListTotalRank>("ListTotalRank"),
    Bind<&MainPage::PanelActivity>("PanelActivity"),
    Bind<&MainPage::PanelButtons>("PanelButtons"),
    Bind<&MainPage::BtnFete>("BtnFete"),
    Bind<&MainPage::Button4>("Button4"),
    Bind<&MainPage::BtnMatch>("BtnMatch"),
    Bind<&MainPage::ButtonSurvive>("ButtonSurvive"),
    Bind<&MainPage::BtnWheelFortune>("BtnWheelFortune"),
    Bind<&MainPage::Button1>("Button1"),
    Bind<&MainPage::ButtonActivity>("ButtonActivity"),
    Bind<&MainPage::ButtonActivityRed>("ButtonActivityRed"),
    Bind<&MainPage::ButtonNoble>("ButtonNoble"),
    Bind<&MainPage::ButtonNobleRed>("ButtonNobleRed"),
    Bind<&MainPage::ButtonGuild>("ButtonGuild"),
    Bind<&MainPage::BtnMap>("BtnMap"),
    Bind<&MainPage::Button2>("Button2"),
    Bind<&MainPage::PictureLock>("PictureLock"),
    Bind<&MainPage::BtnPvp>("BtnPvp"),
    Bind<&MainPage::BtnItemNum>("BtnItemNum"),
    Bind<&MainPage::ButtonRole>("ButtonRole"),
    Bind<&MainPage::PictureRole>("PictureRole"),
    Bind<&MainPage::PictureDefaultRole>("PictureDefaultRole"),
    Bind<&MainPage::PicBGEffect>("PicBGEffect"),
};

// Texts of the table.
// System parameters.
constexpr int32_t kRankTabParam = 169, kActivityOffParam = 192;
// Actions of the action router.
constexpr int kOpenUrlAction = 1, kModeAction = 2, kFloorAction = 6, kNoticeAction = 14, kRaceAction = 15,
              kSurvivalAction = 19;
constexpr int32_t kMarkerWidth = 27;
constexpr int kTabSound = 7;
constexpr const char* kClickDayKey = "ClickActivityIcon";

bool IsGuest() { return GetLoginPlatform() == kPlatformGuest; }

// Shows an effect and starts its loop, or hides and stops it; either way it takes no presses. The
// option is set before the restart, so the new run begins with it.
void PlayEffect(MYUI::Control* c, uint8_t option, bool play) {
  if (c == nullptr) return;
  c->SetCanPress(false);
  c->SetVisible(play);
  c->SetLoopAnimPlaying(play);
  if (!play) return;
  c->SetLoopAnimOption(option);
  c->RestartLoopAnim();
}

void SetCaption(MYUI::Label* label, int32_t text) {
  if (label) label->SetText(GameConfig::GetInstance()->GetTableTextW(text));
}

}  // namespace

// [SECTION] MainPage

void MainPage::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<MainPage>> MainPage::Bindings() { return kBindings; }

MYUI::Window* MainPage::Create() { return ScreenKit::CreateScreen<MainPageUIImpl>("MainPage"); }

MainPageUIImpl* MainPageUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new MainPageUIImpl();
}

MainPageUIImpl::MainPageUIImpl() { AddSpriteSet("MainPage"); }

// Whole days in elapsedSeconds: 172,799 gives 1 and 172,800 gives 2. Without a game the day is 0.
int32_t MainPageUIImpl::Today() { return gGame ? gGame->elapsedSeconds / 86400 : 0; }

// [SECTION] Refresh and set-up

void MainPageUIImpl::Refresh() {
  // Comes first because its first run measures the ticker's base position and spacing, which
  // ShowCurrentNotices uses further down.
  RefreshIcons();
  if (reinit_) {
    reinit_ = false;
    // A page marked for a new start takes its tab from the parameter: 0 opens the friends' tab
    // (1), another value the tab of all players (2). Otherwise the current tab stays and only its
    // list is ensured.
    SelectRankTab(TableHelper::GetInstance()->GetSysParam(kRankTabParam) == 0 ? 1 : 2);
  } else {
    EnsureRankList(GetCurrentRankTab());
  }
  InvalidateRowPictures();
  SetShown(NoticeNew, GamePlay::Notices().HasNewInnerNotices());
  GamePlay::Ranks().HideWeekRankSummary();
  SetShown(BtnMatch, GamePlay::RaceNotices().HasRaceNotices());
  LayoutActivity();
  // The three go back together: an old step or elapsed time would start the first notice in the
  // middle of a scroll.
  tickerIndex_ = tickerStep_ = tickerElapsed_ = 0;
  ShowCurrentNotices();
  RefreshRolePicture();
  RefreshModeNew();
  LayoutActivity();
  const bool noble = !IsGuest() && GamePlay::Privileges().IsNobleEnabled();
  SetShown(ButtonNoble, noble);
  if (ButtonNoble) ButtonNoble->SetCanPress(noble);
  if (noble) RefreshNobleGift();
  LayoutTileRow();
  SetShown(Button2, MapProgress::GetInstance()->CanUnlockNext());
  // The layouts above only size and place the list; whether it is open is settled here, and a
  // refresh closes it.
  SetShown(PanelActivity, false);
  ShowRankTip();
}

// The rank box never stays a blank box: a guest is told why it has no
// ranking, and a list whose answer came back empty says so in one line.
void MainPageUIImpl::ShowRankTip() {
  if (IsGuest()) {
    SetShown(LabelNoRankTips, true);
    SetCaption(LabelNoRankTips, TextId::kGuestCannotRank);
    return;
  }
  const int32_t tab = GetCurrentRankTab();
  // An empty list counts only once its answer is complete, so the line does not show while the
  // rows are still on their way.
  const bool empty = IsRankListComplete(tab) && GetRankRowCount(tab) == 0;
  SetShown(LabelNoRankTips, empty);
  if (empty) SetCaption(LabelNoRankTips, tab == 1 ? TextId::kFriendsRankEmpty : TextId::kAllPlayersRankEmpty);
}

void MainPageUIImpl::RefreshIcons() {
  // The same limit decides the press on BtnPvp in OnTouchUp, so the two must change together. With
  // a limit of 10, level 9 shows the lock and level 10 the effects.
  const bool pvpLocked = Players().GetPlayerLevel() < GameConfig::GetInstance()->info.PvpEnterLevel;
  SetShown(PictureLock, pvpLocked);
  PlayEffect(PvpIconEffect, 0, !pvpLocked);
  PlayEffect(PvpIconAddEffect, 1, !pvpLocked);
  PlayEffect(PicBGEffect, 1, true);
  RefreshDailyStars();
  SetUpOnce();
}

// Once per window (one for the process): what only needs the layout.
void MainPageUIImpl::SetUpOnce() {
  if (setUpDone_) return;
  setUpDone_ = true;
  SetShown(ButtonActivity, TableHelper::GetInstance()->GetSysParam(kActivityOffParam) == 0);
  SetShown(ButtonSurvive, false);
  LayoutActivity();
  LayoutTileRow();
  for (MYUI::Label* label : {LabelScroll0, LabelScroll1})
    if (label) label->SetCanPress(false);
  // Read once, before TickNotices has moved the labels; a later reading could take a scrolled
  // place for the home one. Labels at y 10 and 40 give a base of 10 and a spacing of 30.
  if (LabelScroll0) tickerBaseY_ = LabelScroll0->Position.y;
  if (LabelScroll0 && LabelScroll1) tickerSpacing_ = LabelScroll1->Position.y - tickerBaseY_;
  // The settings window is made once and kept closed, so BtnSetting only has to show it.
  if (settings_ == nullptr) settings_ = static_cast<SettingImpl*>(Setting::Create());
  if (settings_) settings_->Close();
  if (publicNotice_ == nullptr) publicNotice_ = GamePlay::Notices().GetPublicNoticeWindow();
  if (publicNotice_) {
    // Hidden before its sprite sets are released, so it is not left on screen without them.
    if (publicNotice_->Visible) publicNotice_->SetVisible(false);
    publicNotice_->ReleaseSpriteSets();
  }
  SetCaption(LabelSetting, TextId::kSettings);
  SetCaption(LabelInvite, TextId::kInvite);
  SetCaption(LabelNotice, TextId::kNotices);
  SetCaption(LabelQuest, TextId::kDailyStars);
  SetCaption(ButtonRole, TextId::kRole);
  SetCaption(BtnWeekRankTab, TextId::kFriendsTab);
  SetCaption(BtnTotalRankTab, TextId::kAllPlayersTab);
  for (MYUI::Control* effect : {static_cast<MYUI::Control*>(PvpIconEffect), static_cast<MYUI::Control*>(PvpIconAddEffect)})
    if (effect) {
      // Position is written directly here, so the move has to be announced by hand, with the
      // effect as the sender.
      effect->Position = {24, 10};
      MYUI::UIEventArgs a;
      a.Sender = effect;
      effect->NotifyMoved(&a);
    }
  for (MYUI::ListBoxAdv* list : {ListWeekRank, ListTotalRank})
    if (list) list->SetInertiaY(2.0f);
  RefreshItemMarker();
}

void MainPageUIImpl::HideSettings() {
  if (settings_) settings_->Close();
}

// [SECTION] Activity layout and the setters of the stage

void MainPageUIImpl::LayoutActivity() {
  // Counted afresh on each layout. The running count is the row number below, and OnTouchUp reads
  // the total to keep an empty list closed.
  activityCount_ = 0;
  for (MYUI::Control* b : std::initializer_list<MYUI::Control*>{BtnWheelFortune, ButtonSurvive, BtnMatch, BtnFete}) {
    if (b == nullptr || !b->Visible) continue;
    // Hidden buttons take no row, so the visible ones close up, each centred in its own. Were
    // kActivityRow 100, a button 80 high in the second row would get y = 100 + 10 = 110.
    const int32_t y = activityCount_ * kActivityRow + (kActivityRow - b->CurrentSize.height) / 2;
    if (b->Position.y != y) {
      b->Position.y = y;
      MYUI::UIEventArgs a;
      a.Sender = b;
      b->NotifyMoved(&a);
    }
    ++activityCount_;
  }
  if (PanelButtons) {
    ScreenKit::SetControlHeight(PanelButtons, std::max(activityCount_ * kActivityRow, kActivityMinHeight));
    const int32_t panelHeight = PanelActivity ? PanelActivity->CurrentSize.height : 0;
    // This centring lasts only when PlaceActivityPanel returns early for want of the panel or its
    // button; otherwise that method sets the y again.
    ScreenKit::SetControlY(PanelButtons, (panelHeight - PanelButtons->CurrentSize.height) / 2);
  }
  auto shown = [](MYUI::Control* c) { return c && c->Visible; };
  bool red = false;
  // A marker counts only while its own button is visible. The wheel and fete markers light the red
  // one whatever was pressed before; a race or survival button lights it only until the list's
  // button has been pressed on the current day.
  if ((shown(BtnWheelFortune) && shown(Button1)) || (shown(BtnFete) && shown(Button4))) {
    red = true;
  } else if (shown(BtnMatch) || shown(ButtonSurvive)) {
    const int32_t clicked = TextUtil::StringToInt(GameConfig::GetInstance()->GetPlayerPublicConfig(kClickDayKey));
    red = clicked != Today();
  }
  SetShown(ButtonActivityRed, red);
  PlaceActivityPanel();
}

// Like the setters after it, this ends in LayoutActivity, because the rows, the count and the red
// marker depend on which buttons are visible.
void MainPageUIImpl::SetSurviveVisible(bool visible) {
  SetShown(ButtonSurvive, visible);
  LayoutActivity();
}

void MainPageUIImpl::SetMatchVisible(bool visible) {
  SetShown(BtnMatch, visible);
  LayoutActivity();
}

void MainPageUIImpl::SetWheelFortuneIcon(bool shown, bool ready) {
  SetShown(BtnWheelFortune, shown);
  // The ready marker needs the icon as well: shown false with ready true hides both.
  SetShown(Button1, shown && ready);
  LayoutActivity();
}

void MainPageUIImpl::SetFeteIcon(bool visible) {
  SetShown(BtnFete, visible);
  LayoutActivity();
}

void MainPageUIImpl::SetFeteNew(bool visible) {
  ScreenKit::SetControlWidth(Button4, kMarkerWidth);
  // FeteManager leaves this marker alone when it hides the icon, which does no harm to the red
  // marker, as LayoutActivity looks at Button4 only together with BtnFete.
  SetShown(Button4, visible);
  LayoutActivity();
}

// [SECTION] Notice ticker

void MainPageUIImpl::SetScrollNotices(std::vector<MainPageNotice> notices) {
  notices_ = std::move(notices);
  noticeTexts_.clear();
  // noticeTexts_ matches notices_ index for index, so the two must be refilled together.
  // Converting here saves doing it at each change of notice.
  for (const MainPageNotice& n : notices_) noticeTexts_.push_back(Utf8ToWString(n.text));
  // The old index may lie beyond the new list, so the ticker starts over with the first notice.
  tickerIndex_ = tickerStep_ = tickerElapsed_ = 0;
  ShowCurrentNotices();
}

void MainPageUIImpl::ShowCurrentNotices() {
  // Must come before the index is used: with no notices there is no element 0 to fall back on.
  if (notices_.empty()) {
    SetShown(PanelScroll, false);
    return;
  }
  SetShown(PanelScroll, true);
  // This is also where the ticker wraps: TickNotices steps past the last notice, so with three of
  // them index 3 becomes 0.
  if (tickerIndex_ < 0 || tickerIndex_ >= static_cast<int32_t>(notices_.size())) tickerIndex_ = 0;
  const MainPageNotice& current = notices_[static_cast<size_t>(tickerIndex_)];
  SetShown(PlayerIcon, true);
  if (!current.pictureOwner.empty()) {
    SetShown(PictureMask, true);
    SetShown(PictureSpeaker, false);
    if (PlayerIcon) PlayerDataHelper::GetInstance()->SetHeadPicture(current.pictureOwner, PlayerIcon, 1);
  } else {
    // A notice without a picture owner shows the speaker in place of the head picture and its
    // mask.
    SetShown(PictureMask, false);
    SetShown(PlayerIcon, false);
    SetShown(PictureSpeaker, true);
  }
  TextUtil* text = TextUtil::GetInstance();
  if (LabelScroll0) {
    LabelScroll0->SetVisible(true);
    text->FitWText(LabelScroll0, noticeTexts_[static_cast<size_t>(tickerIndex_)], kNoticeWidth);
    ScreenKit::SetControlY(LabelScroll0, tickerBaseY_);
  }
  if (LabelScroll1) {
    LabelScroll1->SetVisible(false);
    // The following notice waits hidden one spacing below. After the last it is the first again:
    // index 2 of three gives 3 % 3 = 0.
    const size_t next = (static_cast<size_t>(tickerIndex_) + 1) % notices_.size();
    text->FitWText(LabelScroll1, noticeTexts_[next], kNoticeWidth);
    ScreenKit::SetControlY(LabelScroll1, tickerBaseY_ + tickerSpacing_);
  }
}

// The time always adds up, so a short frame during the scroll cannot send
// it back to its start; each notice is still held 5,000 ms.
void MainPageUIImpl::TickNotices(int32_t frameMs) {
  // A single notice has nothing to scroll to, so it stays in place and no time is added up.
  if (notices_.size() < 2) return;
  tickerElapsed_ += frameMs;
  // With a hold of 5,000 ms, 4,999 still waits and 5,000 starts the scroll.
  if (tickerElapsed_ <= kNoticeHoldMs - 1) {
    tickerStep_ = 0;
    return;
  }
  // The scroll goes by calls and not by time, one step each. At step 5 of 20, with base 10 and
  // spacing 40, the share is 0.25, so the first label stands at y = 0 and the second at 40.
  if (tickerStep_ < kNoticeScrollFrames) {
    const float share = static_cast<float>(tickerStep_) / static_cast<float>(kNoticeScrollFrames);
    const int32_t y0 = static_cast<int32_t>(static_cast<float>(tickerBaseY_) - share * static_cast<float>(tickerSpacing_));
    ScreenKit::SetControlY(LabelScroll0, y0);
    ScreenKit::SetControlY(LabelScroll1, y0 + tickerSpacing_);
    SetShown(LabelScroll1, true);
    ++tickerStep_;
    return;
  }
  // The last step leaves the second label just short of the base. ShowCurrentNotices finishes the
  // move by putting that text into the first label at the base and hiding the second.
  tickerStep_ = tickerElapsed_ = 0;
  ++tickerIndex_;
  ShowCurrentNotices();
}

void MainPageUIImpl::RunCurrentNotice() {
  // An empty list is turned away here too, since no index is in range for it.
  if (tickerIndex_ < 0 || tickerIndex_ >= static_cast<int32_t>(notices_.size())) return;
  const MainPageNotice& notice = notices_[static_cast<size_t>(tickerIndex_)];
  if (notice.action == 0) return;
  if (notice.action == kOpenUrlAction) {
    // The router opens http and https addresses only.
    if (!notice.argument.empty()) ActionRouter::GetInstance()->DoAction(kOpenUrlAction, notice.argument);
    return;
  }
  // Other actions go to the router by number alone; the notice's argument is used only for an
  // address.
  ActionRouter::GetInstance()->DoAction(notice.action);
}

// [SECTION] Markers and badges

void MainPageUIImpl::SetMailCount(int32_t count) { SetCountBadge(BtnMsgNum, count, 0, 0); }

void MainPageUIImpl::SetNoticeNewVisible(bool visible) { SetShown(NoticeNew, visible); }

void MainPageUIImpl::RefreshRolePicture() {
  const bool role = Roles().HasCurrentRole();
  SetShown(PictureRole, role);
  SetShown(ButtonRole, role);
  // After the showing: the loader hides the picture again while it is
  // still being fetched.
  if (role) Roles().ShowCurrentRolePicture(PictureRole, PictureDefaultRole);
  // A picture that is on disk but does not decode, or a loader busy with
  // another screen, leaves both hidden: the tile keeps the default face
  // rather than an empty half. The loader hides it when the picture lands.
  const bool pictured = PictureRole && PictureRole->Visible && !PictureRole->BackImageA.IsEmpty();
  SetShown(PictureDefaultRole, role && !pictured);
  LayoutTileRow();
}

// The row's tiles come and go (no role yet, no noble tier, the activities
// switched off). Left in their own slots, a lone tile stood at the far end
// of an empty row; closed up from the left they read as one row that
// continues the tiles above.
void MainPageUIImpl::LayoutTileRow() {
  MYUI::Control* const tiles[] = {ButtonRole, ButtonNoble, ButtonActivity};
  // The home places are stored once, before the first tile is moved. Read later, they would be the
  // closed-up places, and a tile that comes back would have no slot of its own.
  if (tileSlots_.empty()) {
    for (MYUI::Control* tile : tiles) {
      if (tile == nullptr) return;
      tileSlots_.push_back(tile->Position.x);
    }
  }
  size_t slot = 0;
  for (MYUI::Control* tile : tiles) {
    // A hidden tile uses up no slot. With slots at 0, 200 and 400 and no role tile, the noble tile
    // goes to 0 and the activity tile to 200.
    if (!tile->Visible) continue;
    // Kept as a distance because the role's two faces must shift by the same amount to stay beside
    // their tile.
    const int32_t dx = tileSlots_[slot++] - tile->Position.x;
    if (dx == 0) continue;
    ScreenKit::SetControlX(tile, tile->Position.x + dx);
    // The role's face lies beside its tile, not in it.
    if (tile == ButtonRole)
      for (MYUI::Control* face : {static_cast<MYUI::Control*>(PictureRole), static_cast<MYUI::Control*>(PictureDefaultRole)})
        if (face) ScreenKit::SetControlX(face, face->Position.x + dx);
  }
  // The list is placed by its button, which may just have moved, so it follows after the row.
  PlaceActivityPanel();
}

// The events list opens at its own button, wherever the row closed the
// button up to: above it, as tall as its rows, or beside it towards the
// page when the rows do not fit between the button and the top bar. It is
// drawn over the tiles while it is open, as a list dropped from a button
// is; opened over the friends' ranks far from its button, it read as part
// of them.
void MainPageUIImpl::PlaceActivityPanel() {
  if (PanelActivity == nullptr || ButtonActivity == nullptr) return;
  if (PanelButtons) {
    // The height comes from PanelButtons, which LayoutActivity sizes by the number of rows before
    // it calls this. With 300 of buttons and an inset of 10 the panel is 320 high, which leaves 10
    // above and 10 below.
    ScreenKit::SetControlHeight(PanelActivity, PanelButtons->CurrentSize.height + 2 * kActivityInset);
    ScreenKit::SetControlY(PanelButtons, kActivityInset);
  }
  const int32_t w = PanelActivity->CurrentSize.width, h = PanelActivity->CurrentSize.height;
  const MYUI::Point at = ButtonActivity->Position;
  const MYUI::Size button = ButtonActivity->CurrentSize;
  // Centred on the button, even when the list is wider: a button at x 500 and 100 wide with a list
  // 300 wide gives 500 - 100 = 400.
  int32_t x = at.x + (button.width - w) / 2;
  int32_t y = at.y - kActivityGap - h;
  if (y < kContentTop) {
    // Left of the button is tried first, and the right side only if the list would start off the
    // screen. Either way the bottom edges line up.
    x = at.x - kActivityGap - w;
    if (x < 0) x = at.x + button.width + kActivityGap;
    y = at.y + button.height - h;
  }
  // std::clamp needs its lower bound not to exceed the upper one, so the panel may be no wider
  // than the screen and no taller than the space below kContentTop.
  ScreenKit::SetControlX(PanelActivity, std::clamp(x, 0, MYUI::UIManager::kWidth - w));
  ScreenKit::SetControlY(PanelActivity, std::clamp(y, kContentTop, MYUI::UIManager::kHeight - h));
}

void MainPageUIImpl::RefreshModeNew() { SetShown(ModeNew, NewFlagManager::GetInstance()->IsNew(3)); }

void MainPageUIImpl::RefreshNobleGift() { SetShown(ButtonNobleRed, Privileges().HasUnreceivedNobleGift()); }

void MainPageUIImpl::RefreshDailyStars() {
  const int32_t n = ShopPopups().CountReceivableStarTasks();
  // With no star task to collect the badge is hidden rather than left showing 0.
  if (n < 1) {
    SetShown(ButtonQuestNum, false);
    return;
  }
  SetShown(ButtonQuestNum, true);
  SetCountBadge(ButtonQuestNum, n, 0, 0);
  if (ButtonQuestNum) ScreenKit::SetControlX(ButtonQuestNum, ButtonQuestNum->Position.x - 35);
}

void MainPageUIImpl::RefreshItemMarker() {
  const bool owned = Items().CountMarkedItems() > 0;
  if (owned) ScreenKit::SetControlWidth(BtnItemNum, kMarkerWidth);
  SetShown(BtnItemNum, owned);
}

// [SECTION] Buttons and the invitation

void MainPageUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // A null sender has to leave here, as it would compare equal to a button field that is itself
  // null.
  if (s == nullptr) return;
  ActionRouter* router = ActionRouter::GetInstance();
  if (s == BtnMore) {
    ScreenKit::PlayButtonSound();
    router->DoAction(kModeAction);
  } else if (s == ButtonGuild) {
    gGame->ChangeStage(GamePlay::Guild().HasGuild() ? StageId::kMyGuild : StageId::kGuildList);
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonActivity) {
    // With no activity visible the press closes the list instead of opening an empty one.
    if (activityCount_ < 1) {
      SetShown(PanelActivity, false);
    } else {
      // The day is stored before the layout, which reads it back to decide on the red marker. The
      // other way round, the marker would stay lit until a later layout.
      GameConfig::GetInstance()->SetPlayerPublicConfig(kClickDayKey, TextUtil::IntToString(Today()));
      LayoutActivity();
      if (PanelActivity) PanelActivity->SetVisible(!PanelActivity->Visible);
    }
    ScreenKit::PlayButtonSound();
  } else if (s == BtnFloor) {
    ScreenKit::PlayButtonSound();
    router->DoAction(kFloorAction);
  } else if (s == ButtonNoble) {
    GamePlay::Privileges().ShowNobleUI();
    ScreenKit::PlayButtonSound();
  } else if (s == PictureRole || s == ButtonRole) {
    ScreenKit::PlayButtonSound();
    gGame->ChangeStage(StageId::kRoleMain);
  } else if (s == BtnDailyActivity) {
    ScreenKit::PlayButtonSound();
    GamePlay::ShopPopups().ShowStarDailyUI();
  } else if (s == BtnPvp) {
    // Tested again at the press, since the lock picture only shows the state; below the limit a
    // message takes the place of the stage change.
    if (GamePlay::Players().GetPlayerLevel() >= GameConfig::GetInstance()->info.PvpEnterLevel) {
      ScreenKit::PlayButtonSound();
      gGame->ChangeStage(StageId::kPvpMain);
    } else {
      GameConfig* config = GameConfig::GetInstance();
      ShowMessageBox("", config->GetTableText(TextId::kVersusLocked), config->GetTableText(TextId::kMessageOk));
    }
  } else if (PanelScroll && (s == PanelScroll || s->Parent == PanelScroll)) {
    // Reached from the ticker panel itself and from its direct children, so a press on a control
    // inside it runs the current notice as well.
    ScreenKit::PlayButtonSound();
    RunCurrentNotice();
  } else if (s == BtnNotice) {
    router->DoAction(kNoticeAction);
    ScreenKit::PlayButtonSound();
  } else if (s == BtnSetting) {
    if (settings_) settings_->Show();
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonSurvive) {
    SetShown(PanelActivity, false);
    router->DoAction(kSurvivalAction);
    ScreenKit::PlayButtonSound();
  } else if (s == BtnMsg) {
    ScreenKit::PlayButtonSound();
    gGame->ChangeStage(StageId::kNewMessageBox);
  } else if (s == BtnWeekRankTab || s == BtnTotalRankTab) {
    SoundManager::GetInstance()->PlaySound(kTabSound);
    // Tab 1 is the friends' list and tab 2 all players, the same numbers that Refresh and
    // ShowRankTip use.
    SelectRankTab(s == BtnWeekRankTab ? 1 : 2);
  } else if (s == BtnMatch) {
    SetShown(PanelActivity, false);
    router->DoAction(kRaceAction);
    ScreenKit::PlayButtonSound();
  } else if (s == BtnInvite) {
    Invite();
  } else if (s == BtnWheelFortune) {
    SetShown(PanelActivity, false);
    GamePlay::ShopPopups().EnterWheelFortune();
    ScreenKit::PlayButtonSound();
  } else if (s == BtnMap) {
    gGame->ChangeStage(StageId::kMap);
    ScreenKit::PlayButtonSound();
  } else if (s == BtnFete) {
    FeteManager::GetInstance()->OpenPage();
  }
}

void MainPageUIImpl::Invite() {
  ScreenKit::PlayButtonSound();
  // Asked before the guest test, so where sharing is not possible a guest gets the profile too,
  // not the message.
  if (!Shares().CanShare(kInviteShareId)) {
    GamePlay::Players().ShowOwnProfile();
    return;
  }
  GameConfig* config = GameConfig::GetInstance();
  if (IsGuest()) {
    ShowMessageBox("", config->GetTableText(TextId::kGuestCannotInvite), config->GetTableText(TextId::kMessageOk));
    return;
  }
  // Without a share row nothing is shared, but the two messages below are sent all the same.
  if (const ShareRow* row = TableHelper::GetInstance()->FindShare(kInviteShareId))
    Shares().ShareFromMainPage(kInviteShareId, 0, row->t8.str());
  MessageManager* manager = MessageManager::GetInstance();
  manager->SendActivityEvent(1, 0);
  manager->SendOperationReport(45, 0);
}
