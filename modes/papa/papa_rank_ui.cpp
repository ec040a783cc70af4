/*
 * Shows the PaPa ranking: a scrolling list of rows, a panel with the player's own place and
 * champion number, a countdown to the next renewal, and sharing. The stage opens and closes the
 * window, ticks it and feeds it rows and numbers; the window in turn asks the stage for more rows
 * when the list is pulled past its end. Rows and own place stay between visits, so Open refreshes
 * pictures and buttons but sets the fixed texts just once. The share button hangs on three things
 * that change separately, which is why its display is worked out anew after each of them.
 */
#include "modes/papa/papa_rank_ui.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/game_timer.h"
#include "core/login_platform.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "modes/papa/papa_rank_stage.h"
#include "platform/services.h"
#include "platform/utf8.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

namespace {

using ScreenKit::SetShown;

const MYUI::ControlBinding<PaPaRank> kBindings[] = {
    LB_BIND_CONTROL(PaPaRank, btnShare),
    LB_BIND_CONTROL(PaPaRank, picEffShare),
    LB_BIND_CONTROL(PaPaRank, btnHome),
    LB_BIND_CONTROL(PaPaRank, lblTitle),
    LB_BIND_CONTROL(PaPaRank, LabelNoRankTips),
    LB_BIND_CONTROL(PaPaRank, btnHelp),
    LB_BIND_CONTROL(PaPaRank, lblTips),
    LB_BIND_CONTROL(PaPaRank, pnlRankRenewTimeTips),
    LB_BIND_CONTROL(PaPaRank, lblRankRenewPrefix),
    LB_BIND_CONTROL(PaPaRank, lblRankRenewTime),
    LB_BIND_CONTROL(PaPaRank, lstRank),
    LB_BIND_CONTROL(PaPaRank, lblNoFriendTips),
    LB_BIND_CONTROL(PaPaRank, pnlChampionRank),
    LB_BIND_CONTROL(PaPaRank, lblNoRankTips),
    LB_BIND_CONTROL(PaPaRank, pnlRankNum),
    LB_BIND_CONTROL(PaPaRank, mpicRank2),
    LB_BIND_CONTROL(PaPaRank, mpicRank3),
    LB_BIND_CONTROL(PaPaRank, mpicRank1),
    LB_BIND_CONTROL(PaPaRank, mpicTop3),
    LB_BIND_CONTROL(PaPaRank, picEffChampionLight),
    LB_BIND_CONTROL(PaPaRank, picChampionProfile),
    LB_BIND_CONTROL(PaPaRank, mpicProfileFrame),
    LB_BIND_CONTROL(PaPaRank, lblChampionName),
    LB_BIND_CONTROL(PaPaRank, picEffChampionCrown),
    LB_BIND_CONTROL(PaPaRank, picEffChampionSunshine),
    LB_BIND_CONTROL(PaPaRank, lblNoChampionTips),
    LB_BIND_CONTROL(PaPaRank, pnlHaveChampionNum),
    LB_BIND_CONTROL(PaPaRank, lblChampionNum),
    LB_BIND_CONTROL(PaPaRank, lblChampionNumDecription),
    LB_BIND_CONTROL(PaPaRank, picEffVertBar),
    LB_BIND_CONTROL(PaPaRank, picEffBG),
};


GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void SetLabel(MYUI::Label* label, int32_t textId) {
  if (label) label->SetText(Config()->GetTableTextW(textId));
}

// A direct or deeper child of a row, of the expected class; null otherwise.
template <class T>
T* RowPart(MYUI::Control* row, const char* name) {
  return row ? MYUI::ControlAs<T>(row->FindControlByName(name)) : nullptr;
}

int32_t Width(const MYUI::Control* c) { return c ? c->CurrentSize.width : 0; }

// With withOption false the control keeps the loop option its layout gave it.
void StartLoop(MYUI::Control* c, bool withOption) {
  if (c == nullptr) return;
  c->SetLoopAnimPlaying(true);
  if (withOption) c->SetLoopAnimOption(1);
}

}  // namespace

void PaPaRank::OnLoaded() {
  // The base class loads first; the binding then looks the named controls up in the loaded layout.
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PaPaRank>> PaPaRank::Bindings() { return kBindings; }

MYUI::Window* PaPaRank::Create() { return ScreenKit::CreateScreen<GamePlay::PaPaRankImpl>(kScreen); }

namespace GamePlay {

PaPaRankImpl* PaPaRankImpl::Create() {
  // The sprite roots come before construction, because the constructor already adds a sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new PaPaRankImpl();
}

PaPaRankImpl::PaPaRankImpl() { AddSpriteSet("ShortFloorMode"); }

// [SECTION] Showing

void PaPaRankImpl::Open() {
  Shares().ResetShareState(kShareId);
  // Paired with ReleaseSpriteSets in Close: the sprites are held while the window is open, though
  // the rows themselves stay.
  LoadSpriteSets();
  Prepare();
  // The renewal line as the countdown stands now: left to the first tick,
  // the layout's prefix would stand alone until a frame had passed.
  ShowRenewCountdown(GetCountdownMs());
  if (!Visible) SetVisible(true);
  const bool guest = GetLoginPlatform() == kPlatformGuest;
  // A guest gets the explanation text but still sees the list, which is filled the same way for
  // everyone.
  if (LabelNoRankTips) {
    LabelNoRankTips->SetVisible(guest);
    // The ranking is everyone's: a guest is told so inside the empty box.
    if (guest) SetLabel(LabelNoRankTips, TextId::kGuestCannotRankEveryone);
  }
}

void PaPaRankImpl::Close() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void PaPaRankImpl::Prepare() {
  // Cleared before ShowShareButton runs below. A share board still marked open from an earlier
  // visit would keep the button hidden.
  sharing_ = false;
  RefreshRowPictures();
  PlayerDataHelper* helper = PlayerDataHelper::GetInstance();
  // The name is fitted to its label less a margin, so it ends short of the label's edge.
  if (lblChampionName) helper->SetSelfName(lblChampionName, Width(lblChampionName) - kOwnNameMargin);
  helper->SetSelfHead(picChampionProfile);
  ShowShareButton();
  // What stands above is done at each opening, what follows only at the first. Hiding pnlRankNum
  // belongs below this line: done each time, it would take away the place still known from the
  // last visit.
  if (fixedTextsSet_) return;
  fixedTextsSet_ = true;
  SetLabel(lblRankRenewPrefix, TextId::kPaPaRankRenewIn);
  SetLabel(lblTitle, TextId::kPaPaRankTitle);
  SetLabel(lblNoFriendTips, TextId::kPaPaRankEmpty);
  SetLabel(lblChampionNumDecription, TextId::kPaPaOwnRank);
  SetLabel(lblNoChampionTips, TextId::kPaPaNoRank);
  SetLabel(lblNoRankTips, TextId::kPaPaRankNoPlace);
  SetLabel(lblTips, TextId::kPaPaRankTips);
  SetShown(pnlRankNum, false);
  for (MYUI::Control* effect : {static_cast<MYUI::Control*>(picEffBG), static_cast<MYUI::Control*>(picEffVertBar),
                                static_cast<MYUI::Control*>(picEffChampionLight)}) {
    // The champion light starts out shown here; SetOwnRank hides it again unless the player is
    // first.
    SetShown(effect, true);
    StartLoop(effect, true);
  }
  StartLoop(picEffShare, true);
  // The crown shows with the first place and the sunshine as the layout
  // has it; both loop whenever they show.
  StartLoop(picEffChampionCrown, false);
  StartLoop(picEffChampionSunshine, false);
}

// After a new login the old account's rows and numbers must not stay on screen. The own panel is
// left blank, with neither a place nor a "no rank" text, until SetOwnRank and SetChampionCount
// bring the new answers.
void PaPaRankImpl::Refresh() {
  ClearRankList();
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(lblNoFriendTips), static_cast<MYUI::Control*>(btnShare),
                           static_cast<MYUI::Control*>(picEffShare),
                           static_cast<MYUI::Control*>(lblNoRankTips), static_cast<MYUI::Control*>(pnlRankNum),
                           static_cast<MYUI::Control*>(picEffChampionCrown),
                           static_cast<MYUI::Control*>(picEffChampionLight)})
    SetShown(c, false);
  if (mpicProfileFrame) mpicProfileFrame->SetState(0);
  SetShown(lblNoChampionTips, false);
  SetShown(pnlHaveChampionNum, false);
}

// [SECTION] The renewal countdown

void PaPaRankImpl::Tick(int32_t ms) { ShowRenewCountdown(GetCountdownMs() - ms); }

void PaPaRankImpl::ShowRenewCountdown(int32_t remainingMs) {
  // GetCountdownMs gives a reference, so this line stores the new rest. Tick passes the stored
  // value less the frame's time, for example 5000 - 16 = 4984, while Open passes it unchanged and
  // so only redraws the line.
  GetCountdownMs() = remainingMs;
  ShowRankRenewCountdown(pnlRankRenewTimeTips, lblRankRenewPrefix, lblRankRenewTime, TextId::kPaPaRankRenewIn,
                         remainingMs);
}

// [SECTION] The list

void PaPaRankImpl::AddRankEntry(int32_t rank, const std::string& openId, const std::string& nickname, int32_t score) {
  if (lstRank == nullptr) return;
  MYUI::Control* item = lstRank->AddItem();
  if (item == nullptr) return;
  // The row carries its player's id, which RefreshRowPictures needs later to ask for the picture
  // again.
  item->UserString = openId;
  Game* game = Game::GetInstance();
  // Decides which of the two backgrounds shows, so the player's own row stands out. Without a game
  // object no row counts as the player's.
  const bool own = game != nullptr && openId == std::string(game->openId);
  SetShown(RowPart<MYUI::Picture>(item, "picSelfBG"), own);
  SetShown(RowPart<MYUI::Picture>(item, "picBG"), !own);
  PlayerDataHelper* helper = PlayerDataHelper::GetInstance();
  if (auto* name = RowPart<MYUI::Label>(item, "lblName")) {
    helper->SetName(name, nickname.c_str(), Width(name));
    // The nickname is kept on the label as it was received, next to the text SetName makes for the
    // label's width.
    name->UserString = nickname;
  }
  helper->SetHeadPicture(openId, RowPart<MYUI::Picture>(item, "picPlayerProfile"), 0);
  SetShown(RowPart<MYUI::Control>(item, "MultiPictureNoble"), false);
  if (auto* frame = RowPart<MYUI::MultiPicture>(item, "MPicPlayerProfileBG")) frame->SetState(0);
  if (auto* label = RowPart<MYUI::Label>(item, "lblScore")) label->SetText(TextUtil::IntToWString(score));
  SetLabel(RowPart<MYUI::Label>(item, "lblScoreTxt"), TextId::kPaPaRankScore);
  SetRankMedal(item, rank);
}

// The stage uses this number as the index of the next row to fetch: 25 rows held means the next
// page starts at index 25. Anything else added to the list as an item would shift the paging.
int32_t PaPaRankImpl::GetEntryCount() const {
  return lstRank ? static_cast<int32_t>(lstRank->Items.size()) : 0;
}

void PaPaRankImpl::ClearRankList() {
  if (lstRank == nullptr) return;
  // Picture requests for the list are cancelled while its rows still exist, so none is left to
  // arrive for a row that is gone.
  PlayerDataHelper::GetInstance()->CancelPicture(lstRank, 1);
  // The loop walks a copy, because removing a row changes the list's own Items and would upset an
  // iteration over it.
  const std::vector<MYUI::Control*> items = lstRank->Items;
  for (MYUI::Control* item : items) lstRank->RemoveChild(item, 1);
  lstRank->Invalidate();
}

void PaPaRankImpl::RefreshRowPictures() {
  if (lstRank == nullptr) return;
  PlayerDataHelper* helper = PlayerDataHelper::GetInstance();
  for (MYUI::Control* item : lstRank->Items) {
    // A row without an id has no picture to ask for.
    if (item->UserString.empty()) continue;
    if (auto* picture = RowPart<MYUI::Picture>(item, "picPlayerProfile"))
      helper->SetHeadPicture(item->UserString, picture, 0);
  }
  // Sent once after the loop, so the heads the rows still lack are asked for together.
  helper->RequestPendingHeads();
}

void PaPaRankImpl::ShowNoFriendTips(bool shown) { SetShown(lblNoFriendTips, shown); }

// [SECTION] The own panel

void PaPaRankImpl::SetOwnRank(int32_t rank) {
  // Stored before ShowShareButton, which reads it through ShareAllowed.
  ownRank_ = rank;
  ShowShareButton();
  // Three cases share the panel. Place 0 shows the "no place" text, place 1 shows the crown, the
  // light and frame state 1 but no number, and place 7 shows the number panel with its medal.
  SetShown(lblNoRankTips, rank <= 0);
  SetShown(pnlRankNum, rank > 1);
  SetShown(picEffChampionCrown, rank == 1);
  SetShown(picEffChampionLight, rank == 1);
  if (mpicProfileFrame) mpicProfileFrame->SetState(rank == 1 ? 1 : 0);
  if (rank > 1) SetRankMedal(pnlRankNum, rank);
}

void PaPaRankImpl::SetChampionCount(int32_t count) {
  // A count of 0 or less means the player has no PaPa rank, so the tip takes the place of the
  // number.
  SetShown(lblNoChampionTips, count <= 0);
  SetShown(pnlHaveChampionNum, count > 0);
  if (lblChampionNum) lblChampionNum->SetText(TextUtil::IntToWString(count));
}

// The board must be closed, the player must have a place, and the platform must permit this share.
// SetOwnRank, the board callbacks and Prepare each change or recheck one of these and then call
// ShowShareButton.
bool PaPaRankImpl::ShareAllowed() const { return !sharing_ && ownRank_ >= 1 && Shares().CanShare(kShareId); }

// The share glow rings the button: it never shows round an empty place.
void PaPaRankImpl::ShowShareButton() {
  const bool shown = ShareAllowed();
  SetShown(btnShare, shown);
  SetShown(picEffShare, shown);
}

// [SECTION] Touches, scrolling and sharing

void PaPaRankImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnHome) {
    ScreenKit::PlayBackSound();
    if (Game* game = Game::GetInstance()) game->ChangeStage(StageId::kPaPaSelectSong);
  } else if (s == btnHelp) {
    ScreenKit::PlayButtonSound();
    // The rules popup is made at the first press and used again afterwards.
    if (rulesPopup_ == nullptr) rulesPopup_ = static_cast<FloorDetailUIImpl*>(FloorDetail::Create());
    if (rulesPopup_) rulesPopup_->Show(FloorDetailUIImpl::kPaPaRank);
  } else if (s == btnShare) {
    // Asked again at the press, since sharing may have become impossible after the button was
    // shown. In that case the button and its glow go away and no board opens.
    if (Shares().CanShare(kShareId)) {
      ScreenKit::PlayButtonSound();
      // The window passes itself along to receive the OnShare callbacks below.
      Shares().OpenShareBoard(kShareId, this, -1);
    } else {
      SetShown(btnShare, false);
      SetShown(picEffShare, false);
      SetShown(btnHome, true);
    }
  }
}

void PaPaRankImpl::OnScrollY(MYUI::UIEventArgs* args) {
  // Only a movement of the ranking list itself with a positive Value goes further; everything else
  // leaves the paging alone.
  if (args == nullptr || lstRank == nullptr || args->Sender != lstRank || !lstRank->Visible || args->Value <= 0) return;
  const int32_t offset = lstRank->OffsetY();
  if (offset <= lstRank->MaxScrollY) {
    // Back inside its range, the list forgets the last request, and the next pull past the end may
    // ask at once.
    pageAskedAt_ = -1;
    return;
  }
  // A pull past the end asks once; it asks again only after the list
  // settled inside its range, or when pulled less far than before.
  if (pageAskedAt_ != -1 && offset >= pageAskedAt_) return;
  // With MaxScrollY at 800, a pull to 820 asks and stores 820, moving on to 840 does nothing, and
  // falling back to 810 asks again and stores 810. The stage still declines once it holds the full
  // list.
  pageAskedAt_ = offset;
  Game* game = Game::GetInstance();
  if (auto* stage = game ? dynamic_cast<PaPaRankStage*>(game->FindStage(PaPaRankStage::kStageId)) : nullptr)
    stage->RequestNextPage();
}

void PaPaRankImpl::OnShareBoardOpen() {
  // Set before ShowShareButton, so ShareAllowed fails and both the button and its glow disappear
  // while the board is open.
  sharing_ = true;
  SetShown(btnHome, false);
  ShowShareButton();
}

void PaPaRankImpl::OnShareBoardClose() {
  // The flag is cleared first; otherwise ShowShareButton would keep the button hidden.
  sharing_ = false;
  SetShown(btnHome, true);
  ShowShareButton();
}

// sharing_ is left as it is: should the share end while the board is still open, the home button
// returns at once and the share button waits for OnShareBoardClose.
void PaPaRankImpl::OnShareEnd() {
  SetShown(btnHome, true);
  ShowShareButton();
}

}  // namespace GamePlay
