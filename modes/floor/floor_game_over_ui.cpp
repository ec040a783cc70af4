/*
 * Fills the game-over screen and decides where its two buttons lead. Create builds the window
 * through ScreenKit, and OnLoaded ties the layout's controls to the members that Init and
 * ShowProgress then fill. The play mode held by Game picks the title, the way back and the start
 * screen. A retry starts a new play at once or, without energy, raises an alert and goes to the
 * mode's start stage.
 */
#include "modes/floor/floor_game_over_ui.h"

#include <initializer_list>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/floor/floor_start.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

// Controls listed here but not declared in FloorGameOverUI, such as Label4 and Panel1, are members
// it inherits.
const MYUI::ControlBinding<FloorGameOverUI> kBindings[] = {
    LB_BIND_CONTROL(FloorGameOverUI, Label4),   LB_BIND_CONTROL(FloorGameOverUI, Label1),
    LB_BIND_CONTROL(FloorGameOverUI, Panel1),   LB_BIND_CONTROL(FloorGameOverUI, Picture4),
    LB_BIND_CONTROL(FloorGameOverUI, Label5),   LB_BIND_CONTROL(FloorGameOverUI, Label3),
    LB_BIND_CONTROL(FloorGameOverUI, Label2),   LB_BIND_CONTROL(FloorGameOverUI, RetryBtn),
    LB_BIND_CONTROL(FloorGameOverUI, RetryPic), LB_BIND_CONTROL(FloorGameOverUI, Button4),
    LB_BIND_CONTROL(FloorGameOverUI, Picture1),
};

constexpr int kNoEnergyAlert = 8;
// The key-mode game over's title: its sprite page and key frame.
constexpr const char* kGameOverContainer = "GameOver";
constexpr uint16_t kTitleFrame = 1;

using ScreenKit::SetShown;

std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

FloorGameOverImpl* FloorGameOverUI::Create() {
  return static_cast<FloorGameOverImpl*>(ScreenKit::CreateScreen<FloorGameOverImpl>(kScreen));
}

void FloorGameOverUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<FloorGameOverUI>> FloorGameOverUI::Bindings() { return kBindings; }

FloorGameOverImpl* FloorGameOverImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FloorGameOverImpl();
}

FloorGameOverImpl::FloorGameOverImpl() {
  AddSpriteSet(kScreen);
  AddSpriteSet(kGameOverContainer);
}

void FloorGameOverImpl::Init() {
  if (Picture1) Picture1->SetLoopAnimPlaying(true);
  // The screen also ends a lost guild song, which is no floor: it takes the
  // key-mode game over's title there instead of "FLOOR FAILED".
  if (MYUI::Control* title = FindControlByName("picTitle")) {
    // The layout's own title is saved before the first overwrite and only once. The window is
    // reused between visits, so without the copy a floor lost after a guild song would keep the
    // guild song's title.
    if (floorTitle_.IsEmpty()) floorTitle_ = title->BackImageA;
    const bool guildSong = GamePlay::Game::GetInstance() != nullptr &&
                           GamePlay::Game::GetInstance()->playMode == GamePlay::kPlayGuildSong;
    title->BackImageA = guildSong ? MYUI::ImageRef(kGameOverContainer, kTitleFrame) : floorTitle_;
    title->Invalidate();
  }
  SetCaption(Label3, TextId::kSettingsBack);
  SetCaption(Label2, TextId::kFloorRetryCaption);
  // These are the controls the player can use after the fade; ShowProgress shows them and hands
  // them to RevealFade.
  PrepareFade(GamePlay::KeyPlayAccuracy(), {RetryBtn, Button4, RetryPic, Label3, Label2});
}

void FloorGameOverImpl::ShowProgress(float t) {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label3, Label2, RetryBtn, Button4}) SetShown(c, true);
  // The energy mark is set apart from the loop above because it depends on the energy state, which
  // is read again on each call.
  SetShown(RetryPic, GamePlay::Energy().IsEnergyCharged());
  const GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  RevealFade(t, GamePlay::KeyPlayAccuracy(), GamePlay::KeyAndDifficultyText(chart->keyMode, chart->difficulty),
             {Label2, Label3, Button4, RetryBtn});
}

void FloorGameOverImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Touches on other controls end here, before the button sound.
  if (s == nullptr || (s != RetryBtn && s != Button4)) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  namespace StageId = GamePlay::StageId;
  ScreenKit::PlayButtonSound();
  const int mode = game->playMode;
  if (s == Button4) {
    game->ChangeStage(mode == GamePlay::kPlayGuildSong      ? StageId::kMyGuild
                      : mode == GamePlay::kPlayFriendsFloor ? StageId::kMap
                                                            : StageId::kFloorStart);
    return;
  }
  // One unit of energy is enough to go on; at 0 the player gets the alert and leaves this screen.
  if (GamePlay::Energy().GetEnergyCount() < 1) {
    // The mode's start screen answers the alert (the floor start offers
    // to buy energy).
    ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                     TextA(TextId::kConfirmCancel));
    game->ChangeStage(mode == GamePlay::kPlayGuildSong      ? StageId::kGuildSongStart
                      : mode == GamePlay::kPlayFriendsFloor ? StageId::kFriendsFloorStart
                                                            : StageId::kFloorStart);
    return;
  }
  // Cleared before PlayAgain and StartPlay run. While it stays false, another loss is reported
  // with floor value 0 instead of floorNumber, see FloorResultTarget.
  if (mode == GamePlay::kPlayFloor)
    if (GamePlay::FloorStart* floor = GamePlay::FloorStart::Current()) floor->replay = false;
  StartPlay(*game, PlayAgain(*game));
}
