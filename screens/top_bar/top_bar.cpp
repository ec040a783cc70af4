/*
 * Runs the bar with the player's name, badge, energy, coins and back button. Refresh is the entry
 * point: its first call binds the number labels to PlayerDataUpdater, and every call sets the
 * player and noble parts anew. The energy units and effects are separate calls that read the
 * energy count at that moment. Touches come in through OnTouchUp, which asks BackTarget for the
 * stage to return to or opens the profile, energy or gold window.
 */
#include "screens/top_bar/top_bar.h"

#include "app/game.h"
#include "core/game_services.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "gameplay/play/mode_rules.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/player_port.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/start_lock_port.h"
#include "screens/kit/top_up_port.h"
#include "ui/button.h"
#include "ui/text_util.h"

namespace {

using MYUI::Bind;
using namespace GamePlay;

const MYUI::ControlBinding<TopBar> kBindings[] = {
    Bind<&TopBar::lblDiamond>("lblDiamond"),
    Bind<&TopBar::btnBack>("btnBack"),
    Bind<&TopBar::picEffEnergyIncreaseArrive>("picEffEnergyIncreaseArrive"),
    Bind<&TopBar::picEffEnergyIncrease>("picEffEnergyIncrease"),
    Bind<&TopBar::picCostEnergySfx>("picCostEnergySfx"),
    Bind<&TopBar::btnAddEnergy>("btnAddEnergy"),
    Bind<&TopBar::pnlEnergyUnits>("pnlEnergyUnits"),
    Bind<&TopBar::picEnergy1>("picEnergy1"),
    Bind<&TopBar::picEnergy2>("picEnergy2"),
    Bind<&TopBar::picEnergy3>("picEnergy3"),
    Bind<&TopBar::picEnergy4>("picEnergy4"),
    Bind<&TopBar::picEnergy5>("picEnergy5"),
    Bind<&TopBar::lblEnergyRecoverColdDown>("lblEnergyRecoverColdDown"),
    Bind<&TopBar::lblExtraEnergy>("lblExtraEnergy"),
    Bind<&TopBar::btnAddCoin>("btnAddCoin"),
    Bind<&TopBar::lblCoin>("lblCoin"),
    Bind<&TopBar::pnlPlayer>("pnlPlayer"),
    Bind<&TopBar::MPicNoble>("MPicNoble"),
    Bind<&TopBar::MultiPicture24>("MultiPicture24"),
    Bind<&TopBar::MPicPlayerProfileBG>("MPicPlayerProfileBG"),
    Bind<&TopBar::btnLevel>("btnLevel"),
    Bind<&TopBar::picPlayerProfile>("picPlayerProfile"),
    Bind<&TopBar::lblPlayerName>("lblPlayerName"),
};

constexpr int32_t kExchangeTab = 2;
constexpr int32_t kNobleShownParam = 177;
constexpr int32_t kNobleOffParam = 191;
constexpr int32_t kNoblePrivilegeType = 1;

// Answers false while there is no game, so the bar then takes the path of a signed-in player.
bool IsGuest() { return gGame && gGame->Services().GetLoginPlatform() == kPlatformGuest; }

// Rewinds before playing, so a call during a running effect starts it again from the beginning.
void PlayLoop(MYUI::Control* c) {
  if (c == nullptr) return;
  c->SetVisible(true);
  c->RestartLoopAnim();
  c->SetLoopAnimPlaying(true);
}

}  // namespace

void TopBar::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<TopBar>> TopBar::Bindings() { return kBindings; }

MYUI::Window* TopBar::Create() { return ScreenKit::CreateScreen<TopBarUIImpl>("TopBar"); }

TopBarUIImpl* TopBarUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new TopBarUIImpl();
}

TopBarUIImpl::TopBarUIImpl() { AddSpriteSet("TopBar"); }

// May be called repeatedly: initDone_ keeps the bindings to the first call, while the player data,
// sprite sets and noble sign are renewed each time.
void TopBarUIImpl::Refresh() {
  InitOnce();
  RefreshPlayer();
  Rise();
  LoadSpriteSets();
  RefreshNoble();
}

void TopBarUIImpl::InitOnce() {
  if (initDone_) return;
  initDone_ = true;
  PlayerDataUpdater* updater = PlayerDataUpdater::GetInstance();
  updater->BindLabel(PlayerDataUpdater::kGold, lblCoin);
  updater->BindLabel(PlayerDataUpdater::kDiamonds, lblDiamond);
  updater->BindLabel(PlayerDataUpdater::kEnergyCountdown, lblEnergyRecoverColdDown);
  updater->BindLabel(PlayerDataUpdater::kExtraEnergy, lblExtraEnergy);
  updater->BindLabel(PlayerDataUpdater::kLevel, btnLevel);
  if (buyGold_ == nullptr) buyGold_ = TopUp().CreateBuyGold();
  // The gold window is made ahead of its first use, so its sprite sets are let go until then.
  if (buyGold_) buyGold_->ReleaseSpriteSets();
  for (MYUI::Control* effect : {picEffEnergyIncreaseArrive, picEffEnergyIncrease, picCostEnergySfx})
    if (effect) effect->SetLoopAnimOption(1);
}

// Rank levels count from 1 and badge states from 0, so level 3 takes state 2. Level 0 gives -1,
// which the cast turns into the largest uint32_t, far beyond the pictures.
void TopBarUIImpl::RefreshPlayer() {
  PlayerDataHelper* helper = PlayerDataHelper::GetInstance();
  helper->SetSelfName(lblPlayerName, kNameWidth);
  helper->SetSelfHead(picPlayerProfile);
  // A level the badge has no picture for draws its back image.
  if (MultiPicture24)
    MultiPicture24->SetState(static_cast<uint32_t>(MessageManager::GetInstance()->PvpRankLevel() - 1));
}

void TopBarUIImpl::RefreshNoble() {
  // Guests get no noble sign and the plain profile background; returning here keeps the privilege
  // level and the parameters below from changing that.
  if (IsGuest()) {
    if (MPicNoble) MPicNoble->SetVisible(false);
    if (MPicPlayerProfileBG) MPicPlayerProfileBG->SetState(0);
    return;
  }
  if (MPicNoble && lblPlayerName) {
    const std::string name = MessageManager::GetInstance()->GetNickname();
    const int32_t width = TextUtil::GetInstance()->MeasureText(lblPlayerName, name.c_str());
    // The sign follows the end of the name: a width of 60 within kNameWidth puts it at the label's
    // x + 70. A wider name gets the fixed x + 110, since the full nickname is measured here and
    // could push the sign far to the right.
    ScreenKit::SetControlX(MPicNoble, lblPlayerName->Position.x + (width <= kNameWidth ? width + 10 : 110));
  }
  const int32_t level = Privileges().GetBestPrivilegeNobleLevel(kNoblePrivilegeType);
  TableHelper* params = TableHelper::GetInstance();
  if (MPicNoble) {
    // Level 0 shows the sign too when the first parameter is set, and then with state 0.
    const bool shown = level > 0 || params->GetSysParam(kNobleShownParam) != 0;
    MPicNoble->SetVisible(shown);
    if (shown) MPicNoble->SetState(static_cast<uint32_t>(level));
    // Checked last so that it wins: a player of level 3 still sees no sign while this parameter is
    // not 0.
    if (params->GetSysParam(kNobleOffParam) != 0) MPicNoble->SetVisible(false);
  }
  // Levels 0 and 1 share the plain background; it changes from level 2 on. Neither parameter
  // affects it.
  if (MPicPlayerProfileBG) MPicPlayerProfileBG->SetState(level > 1 ? 1 : 0);
}

void TopBarUIImpl::SetBackVisible(bool visible) {
  if (btnBack) btnBack->SetVisible(visible);
  // Both positions are fixed values, so repeated calls with the same argument do not shift the
  // panel further.
  ScreenKit::SetControlX(pnlPlayer, visible ? kPlayerXWithBack : kPlayerXWithoutBack);
}

// Lights the units from the left: energy 3 shows the first three, and energy 8 shows all five.
void TopBarUIImpl::UpdateEnergyUnits() {
  const int32_t energy = Energy().GetEnergyCount();
  MYUI::Picture* units[] = {picEnergy1, picEnergy2, picEnergy3, picEnergy4, picEnergy5};
  for (int32_t n = 1; n <= 5; ++n) {
    MYUI::Picture* unit = units[n - 1];
    const bool shown = energy >= n;
    // Touches a unit only when its state changes, which keeps repeated calls cheap.
    if (unit && unit->Visible != shown) unit->SetVisible(shown);
  }
}

void TopBarUIImpl::PlayEnergyArriveEffect() { PlayLoop(picEffEnergyIncreaseArrive); }

// Call it after the energy has been spent, since the remaining count picks the place. With 2 left
// the effect plays on the third unit, with 5 on the countdown, and with 6 or more on the extra
// energy label. At 0 nothing plays.
void TopBarUIImpl::PlayEnergyCostEffect() {
  const int32_t energy = Energy().GetEnergyCount();
  if (energy < 1 || picCostEnergySfx == nullptr) return;
  if (energy > 5) {
    if (lblExtraEnergy == nullptr) return;
    ScreenKit::SetControlX(picCostEnergySfx, lblExtraEnergy->Position.x + lblExtraEnergy->CurrentSize.width / 2);
  } else {
    // The control after the E-th unit in binding order: the unit that was
    // spent, or the countdown after the fifth.
    MYUI::Control* order[] = {picEnergy1, picEnergy2, picEnergy3, picEnergy4, picEnergy5, lblEnergyRecoverColdDown};
    // The checks above leave energy between 1 and 5, so the index stays inside the six entries.
    MYUI::Control* spent = order[energy];
    if (spent == nullptr || pnlEnergyUnits == nullptr) return;
    // A unit's position is relative to its panel, so the panel's x is added: panel 200, unit 60
    // and width 30 give 275, the middle of the unit.
    ScreenKit::SetControlX(picCostEnergySfx,
                           pnlEnergyUnits->Position.x + spent->Position.x + spent->CurrentSize.width / 2);
  }
  PlayLoop(picCostEnergySfx);
}

bool TopBarUIImpl::IsBuyGoldOpen() const { return buyGold_ && buyGold_->Visible; }

void TopBarUIImpl::OpenBuyGold(int32_t tab) {
  // Tries again when InitOnce has not run yet or got no window.
  if (buyGold_ == nullptr) buyGold_ = TopUp().CreateBuyGold();
  if (buyGold_) TopUp().OpenBuyGold(buyGold_, tab);
}

// Answers the stage the back button leads to, or -1 to stay. Stages without a case also give -1,
// so a new stage that shows the button needs its own case.
int32_t TopBarUIImpl::BackTarget() {
  if (gGame == nullptr) return -1;
  const int32_t current = gGame->GetCurrentStageId();
  // Heeded by the stages from which a song or floor is started: while their start click is locked,
  // back must not leave the stage. The other cases ignore it.
  const bool locked = GamePlay::StartLocks().IsClickLocked(current);
  switch (current) {
    case StageId::kQuest:
      return StageId::kMainPage;
    case StageId::kMusicInfo:
      if (locked) return -1;
      // A song opened from the message box returns there; otherwise the play mode decides which
      // song list is right.
      if (gGame->GetPreviousStageId() == StageId::kMsgBox) return StageId::kMsgBox;
      return GamePlay::RulesOf(gGame->playMode).songListStage;
    case StageId::kFloorStart:
      if (locked) return -1;
      return GamePlay::Floors().IsShortFloorStart() ? StageId::kShortFloorMode : StageId::kMainPage;
    case StageId::kPaPaMusicInfo:
      return locked ? -1 : StageId::kPaPaSelectSong;
    case StageId::kNewMessageBox:
    case StageId::kPvpMain:
    case StageId::kRoleMain:
    case StageId::kSurviveBegin:
      return StageId::kMainPage;
    case StageId::kPvpScore:
      return StageId::kPvpMain;
    case StageId::kRoleInfo:
      return StageId::kRoleMain;
    case StageId::kFriendsFloorStart:
      return locked ? -1 : StageId::kMap;
    case StageId::kGuildSongStart:
      return locked ? -1 : StageId::kMyGuild;
    case StageId::kGuildPvp:
      return StageId::kMyGuild;
    default:
      return -1;
  }
}

void TopBarUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnBack) {
    ScreenKit::PlayBackSound();
    const int32_t target = BackTarget();
    // The sound has already played by now, so a back touch with no target is heard but changes
    // nothing.
    if (target >= 0 && gGame) gGame->ChangeStage(target);
  } else if (s == pnlPlayer || s == MPicPlayerProfileBG) {
    ScreenKit::PlayButtonSound();
    Players().ShowOwnProfile();
  } else if (s == btnAddEnergy) {
    ScreenKit::PlayButtonSound();
    Energy().ShowBuyEnergy();
  } else if (s == btnAddCoin) {
    ScreenKit::PlayButtonSound();
    OpenBuyGold(kExchangeTab);
    // The notice comes in addition to the gold window, which a guest can use as well.
    if (IsGuest()) {
      GameConfig* config = GameConfig::GetInstance();
      ShowMessageBox("", config->GetTableText(TextId::kGuestKeepsOnThisDevice), config->GetTableText(TextId::kMessageOk));
    }
  }
}
