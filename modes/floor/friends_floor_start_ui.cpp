// [SECTION] index: bindings | showing and hiding | the step | rank rows |
// frames | touches and scrolling
#include "modes/floor/friends_floor_start_ui.h"

#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/game_board.h"
#include "modes/floor/friends_floor_invite_manager.h"
#include "modes/floor/friends_floor_start_stage.h"
#include "net/message_manager.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "screens/kit/song_start.h"
#include "screens/kit/top_up_port.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<FriendsFloorStartUI> kBindings[] = {
    LB_BIND_CONTROL(FriendsFloorStartUI, Label1),
    LB_BIND_CONTROL(FriendsFloorStartUI, Label2),
    LB_BIND_CONTROL(FriendsFloorStartUI, Label3),
    LB_BIND_CONTROL(FriendsFloorStartUI, ShowText),
    LB_BIND_CONTROL(FriendsFloorStartUI, Label5),
    LB_BIND_CONTROL(FriendsFloorStartUI, Label10),
    LB_BIND_CONTROL(FriendsFloorStartUI, Label11),
    LB_BIND_CONTROL(FriendsFloorStartUI, ConditionTxt),
    LB_BIND_CONTROL(FriendsFloorStartUI, SongName),
    LB_BIND_CONTROL(FriendsFloorStartUI, ArtistName),
    LB_BIND_CONTROL(FriendsFloorStartUI, SongPic),
    LB_BIND_CONTROL(FriendsFloorStartUI, pnlRankRenewTimeTips),
    LB_BIND_CONTROL(FriendsFloorStartUI, lblRankRenewPrefix),
    LB_BIND_CONTROL(FriendsFloorStartUI, PicEclipseUP),
    LB_BIND_CONTROL(FriendsFloorStartUI, PicEclipseDOWN),
    LB_BIND_CONTROL(FriendsFloorStartUI, PicBlink),
    LB_BIND_CONTROL(FriendsFloorStartUI, PicMirror),
    LB_BIND_CONTROL(FriendsFloorStartUI, StartBtn),
    LB_BIND_CONTROL(FriendsFloorStartUI, StartSfxLoop),
    LB_BIND_CONTROL(FriendsFloorStartUI, picBGEffect),
    LB_BIND_CONTROL(FriendsFloorStartUI, StartSfx),
    LB_BIND_CONTROL(FriendsFloorStartUI, BtnInvite),
    LB_BIND_CONTROL(FriendsFloorStartUI, picBG),
    LB_BIND_CONTROL(FriendsFloorStartUI, ListBoxAdv1),
    LB_BIND_CONTROL(FriendsFloorStartUI, LabelNoRankTips),
};

constexpr int32_t kRowNameWidth = 120;
// SetRankMedal gets these three names together with "MPTop3" for each row that AddRankRow adds.
constexpr const char* const kRankDigits[3] = {"MPRank1", "MPRank2", "MPRank3"};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::SetText;

using ScreenKit::Child;

// Guests are kept out twice: Show puts a note by the rank list, and OnTouchUp answers an
// invitation tap with a message box.
bool IsGuest() { return GamePlay::GetLoginPlatform() == GamePlay::kPlatformGuest; }

}  // namespace

// The control pointers are null until BindControls has run, and the base class has to load the
// layout first. That is why the methods below test controls before using them.
void FriendsFloorStartUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<FriendsFloorStartUI>> FriendsFloorStartUI::Bindings() { return kBindings; }

// Although called on the layout class, this builds the behaviour class, so the stage may treat its
// window as a FriendsFloorStartUIImpl.
MYUI::Window* FriendsFloorStartUI::Create() {
  return ScreenKit::CreateScreen<FriendsFloorStartUIImpl>("FriendsFloorStart");
}

FriendsFloorStartUIImpl* FriendsFloorStartUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FriendsFloorStartUIImpl();
}

// The sets are named here, loaded by Show and released by Hide, so the screen holds its sprites
// just while it is up.
FriendsFloorStartUIImpl::FriendsFloorStartUIImpl() {
  AddSpriteSet("FriendsFloorStart");
  // The song card, the start button and the style marks are the floor start's.
  AddSpriteSet("FloorStart");
}

// [SECTION] showing and hiding

void FriendsFloorStartUIImpl::InitTexts() {
  SetText(Label2, TextId::kFriendsFloorInviteTitle);
  SetText(Label1, TextId::kStepCaption);  // a map step, not a floor
  SetText(Label3, TextId::kFloorGoalCaption);
  SetText(ShowText, TextId::kFriendsFloorTip);
  // The renewal tip stays hidden until SetFloorInfo learns from the step whether the ranking is
  // renewed.
  SetShown(pnlRankRenewTimeTips, false);
  SetShown(lblRankRenewPrefix, false);
}

// Each visit starts from a clean state: a startDone left true from the last visit would count as a
// finished start, and a leftover busy would swallow taps.
void FriendsFloorStartUIImpl::Show() {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  tipTime = 0;
  busySince = 0;
  startDone = false;
  busy = false;
  // PulledPastEnd works with this value between scroll events. Setting it back to -1 keeps a pull
  // from the last visit from affecting the first one of this visit.
  pullOffset = -1;
  // The start kit works on this screen's buyGold, flight and energyBoard members. Hide hands the
  // first and last to CloseSongStart, so the two calls must stay paired.
  ScreenKit::OpenSongStart({StartSfx, StartSfxLoop, picBGEffect}, buyGold, flight, energyBoard);
  SetShown(LabelNoRankTips, IsGuest());
  if (IsGuest()) SetText(LabelNoRankTips, TextId::kGuestCannotRank);
  // picBG is a second way to the invitations (see OnTouchUp), shown just when share 122 is
  // available. BtnInvite is not touched here.
  SetShown(picBG, GamePlay::Shares().CanShare(kInviteShareId));
}

void FriendsFloorStartUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
  ScreenKit::CloseSongStart(buyGold, energyBoard);
}

void FriendsFloorStartUIImpl::OpenBuyGold(int32_t tab) { GamePlay::TopUp().OpenBuyGold(buyGold, tab); }

// [SECTION] the step

void FriendsFloorStartUIImpl::SetSongInfo(int32_t keyMode, int32_t difficulty) {
  // Without a stage the card gets an empty goal text and a null song, so the call itself needs no
  // stage.
  const GamePlay::FriendsFloorStartStage* stage = GamePlay::FriendsFloorStartStage::GetInstance();
  ScreenKit::ShowSongCard({ConditionTxt, Label10, Label11, SongName, ArtistName},
                          stage ? stage->GetConditionText() : std::wstring(), stage ? stage->song : nullptr, keyMode,
                          difficulty, false);
}

// Run once per step: both renewal controls follow the flag, so a step without renewal also hides
// what an earlier step showed.
void FriendsFloorStartUIImpl::SetFloorInfo(int32_t floor, bool renewal) {
  if (Label5) Label5->SetText(lb::FormatTextW("%d", {floor}));
  SetShown(pnlRankRenewTimeTips, renewal);
  SetShown(lblRankRenewPrefix, renewal);
  if (renewal) SetText(lblRankRenewPrefix, TextId::kFriendsFloorRenewal);
}

void FriendsFloorStartUIImpl::SetSongCover() {
  const GamePlay::FriendsFloorStartStage* stage = GamePlay::FriendsFloorStartStage::GetInstance();
  const GamePlay::SongRecord* song = stage ? stage->song : nullptr;
  // With no stage or no song, the picture keeps whatever it shows.
  if (song == nullptr) return;
  SongFiles::ShowPicture(SongPic, song->resName, SongFiles::kCover,
                         {.visibility = SongFiles::ShowOptions::kShowWhenShown,
                          .who = "FriendsFloorStartUIImpl::SetSongCover"});
}

// Styles 1 to 4 map to marks[0] to marks[3]: style 3 shows PicBlink and hides the other three.
// Style 0 matches no mark and hides all four. A value outside 0 to 4 leaves the marks as they
// were.
void FriendsFloorStartUIImpl::ShowPlayStyleMarks(int32_t style) {
  if (style < 0 || style > 4) return;
  MYUI::Picture* marks[4] = {PicEclipseUP, PicEclipseDOWN, PicBlink, PicMirror};
  for (int i = 0; i < 4; ++i) SetShown(marks[i], style == i + 1);
}

// [SECTION] rank rows

void FriendsFloorStartUIImpl::AddRankRow(int32_t rank, const std::string& openId, int32_t pvpLevel,
                                         const std::string& nickname, int64_t score, int32_t roleId,
                                         int32_t roleLevel) {
  MYUI::ListBoxAdvItem* row = AddPlayerRankRow(
      ListBoxAdv1, {openId, nickname, score, TextId::kFriendsFloorScore, roleId, roleLevel}, kRowNameWidth);
  // No row was made, so there is nothing to hang a medal or badge on.
  if (row == nullptr) return;
  SetRankMedal(row, rank, kRankDigits, "MPTop3");
  // The player's own row takes the level held by MessageManager instead of the one passed in with
  // the ranking.
  const int32_t pvp = IsOwnOpenId(openId) ? GamePlay::MessageManager::GetInstance()->PvpRankLevel() : pvpLevel;
  if (auto* badge = Child<MYUI::MultiPicture>(row, "MultiPicture25")) {
    badge->UserValue = pvp;
    badge->SetVisible(pvp > 0);
    // Picture states count from 0, so level 1 is state 0. Level 0 must not get here: 0 - 1 cast to
    // unsigned would become 4294967295.
    if (pvp > 0) badge->SetState(static_cast<uint32_t>(pvp - 1));
  }
}

// Counts the rows in the list control itself, so it drops to 0 after a clear without a separate
// counter. A list that is not bound also counts as 0.
int32_t FriendsFloorStartUIImpl::GetRankCount() const {
  return ListBoxAdv1 ? static_cast<int32_t>(ListBoxAdv1->Items.size()) : 0;
}

void FriendsFloorStartUIImpl::ClearRankList() { ClearRankRows(ListBoxAdv1); }

// [SECTION] frames

void FriendsFloorStartUIImpl::Update(int32_t elapsedMs) {
  if (ShowText) {
    // The tip runs from x 900 to -900 in 30 seconds and starts over. At 15000 ms it is at 900 -
    // 1800 * 15000 / 30000 = 0. The frame that reaches 30000 just resets the time; the next one
    // moves the label back to the right.
    tipTime += elapsedMs;
    if (tipTime >= kTipMs) {
      tipTime = 0;
    } else {
      const int32_t x = static_cast<int32_t>(kTipFromX - static_cast<double>(kTipSpan) * tipTime / kTipMs);
      // The label moves about one pixel every 17 ms, so short frames often give the same x and
      // skip the move.
      if (x != ShowText->Position.x) ScreenKit::SetControlX(ShowText, x);
    }
  }
  // The order of the tests matters: the flight is stepped just while it flies and startDone is
  // unset, so a finished start is not stepped again. startDone is the mark that play may begin.
  if (flight.IsFlying() && !startDone && ScreenKit::StepStartFlight(flight, energyBoard, StartSfx, elapsedMs))
    startDone = true;
  // Taps stay locked for 3 seconds after a paid start: at 3000 ms elapsed the lock still holds, at
  // 3001 it is lifted. It ends by time alone and does not look at the flight.
  if (busy && lb::ElapsedMs(busySince, GetTimeMs()) > kBusyMs) {
    busy = false;
    // From here on the two start effects take no presses themselves.
    if (StartSfx) StartSfx->SetCanPress(false);
    if (StartSfxLoop) StartSfxLoop->SetCanPress(false);
  }
}

// [SECTION] touches and scrolling

void FriendsFloorStartUIImpl::OnStart() {
  // Three outcomes: a free start is done at once with no flight; without energy nothing changes
  // here and the player can tap again; a spent unit flies to the button, and Update sets startDone
  // when it lands.
  switch (ScreenKit::SpendStartUnit(flight, kStartToX, kStartToY)) {
    case ScreenKit::StartSpend::kFree: startDone = true; return;
    case ScreenKit::StartSpend::kNoEnergy: return;
    case ScreenKit::StartSpend::kFlying: break;
  }
  // Set just for a flying unit. Until Update clears it OnTouchUp drops every tap, so a second tap
  // cannot spend another unit.
  busy = true;
  busySince = GetTimeMs();
}

void FriendsFloorStartUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || busy) return;
  if (s == StartBtn) {
    OnStart();
  } else if (s == BtnInvite || s == picBG) {
    // Guests get the message box and no popup; the return also skips the button sound.
    if (IsGuest()) {
      ShowMessageBox("", Config()->GetTableText(TextId::kGuestCannotInvite), Config()->GetTableText(TextId::kMessageOk));
      return;
    }
    ScreenKit::PlayButtonSound();
    GamePlay::FriendsFloorInviteManager::GetInstance()->ShowInvitePopup();
  }
}

// One pull past the end asks for one page; back within range, the next
// pull asks again.
void FriendsFloorStartUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  // The base class handles the scroll first; the paging check below comes on top of it.
  FriendsFloorStartUI::OnScrollY(args);
  if (!ScreenKit::PulledPastEnd(ListBoxAdv1, args, pullOffset)) return;
  if (GamePlay::FriendsFloorStartStage* stage = GamePlay::FriendsFloorStartStage::GetInstance())
    stage->RequestFriendRanks();
}
