/*
 * Draws a ladder of seven level panels and places one profile marker over the panel of the
 * player's level. Init sets what stays the same, the badges and the title; SetRankLevel then fills
 * and moves the marker, and Show and Hide load and release the sprites around a visit. The back
 * button returns to the stage the player came from.
 */
#include "pvp/pvp_rank_level_ui.h"

#include "app/game.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

const MYUI::ControlBinding<PvpRankLevelUI> kBindings[] = {
    LB_BIND_CONTROL(PvpRankLevelUI, Label1),        LB_BIND_CONTROL(PvpRankLevelUI, pnlProfile),
    LB_BIND_CONTROL(PvpRankLevelUI, Label10),       LB_BIND_CONTROL(PvpRankLevelUI, Picture17),
    LB_BIND_CONTROL(PvpRankLevelUI, Panel5),        LB_BIND_CONTROL(PvpRankLevelUI, Panel4),
    LB_BIND_CONTROL(PvpRankLevelUI, Panel3),        LB_BIND_CONTROL(PvpRankLevelUI, Panel2),
    LB_BIND_CONTROL(PvpRankLevelUI, Panel1),        LB_BIND_CONTROL(PvpRankLevelUI, pnlLevel2),
    LB_BIND_CONTROL(PvpRankLevelUI, pnlLevel1),     LB_BIND_CONTROL(PvpRankLevelUI, MultiPicture7),
    LB_BIND_CONTROL(PvpRankLevelUI, MultiPicture6), LB_BIND_CONTROL(PvpRankLevelUI, MultiPicture5),
    LB_BIND_CONTROL(PvpRankLevelUI, MultiPicture4), LB_BIND_CONTROL(PvpRankLevelUI, MultiPicture3),
    LB_BIND_CONTROL(PvpRankLevelUI, MultiPicture2), LB_BIND_CONTROL(PvpRankLevelUI, MultiPicture1),
    LB_BIND_CONTROL(PvpRankLevelUI, btnBack),       LB_BIND_CONTROL(PvpRankLevelUI, BgSfx),
    LB_BIND_CONTROL(PvpRankLevelUI, picMask),
};

}  // namespace

void PvpRankLevelUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PvpRankLevelUI>> PvpRankLevelUI::Bindings() { return kBindings; }

MYUI::Window* PvpRankLevelUI::Create() { return ScreenKit::CreateScreen<PvpRankLevelUIImpl>("PvpRankLevel"); }

PvpRankLevelUIImpl* PvpRankLevelUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PvpRankLevelUIImpl();
}

PvpRankLevelUIImpl::PvpRankLevelUIImpl() { AddSpriteSet("PvpRankLevel"); }

// Levels count from 1 and the array from 0, and the panel names do not follow the levels: level 2
// is pnlLevel2, level 3 is Panel1 and level 7 is Panel5.
MYUI::Panel* PvpRankLevelUIImpl::LevelPanel(int32_t level) const {
  MYUI::Panel* const panels[] = {pnlLevel1, pnlLevel2, Panel1, Panel2, Panel3, Panel4, Panel5};
  if (level < kLowestLevel || level > kHighestLevel) return nullptr;
  return panels[level - kLowestLevel];
}

void PvpRankLevelUIImpl::Init() {
  MYUI::MultiPicture* const badges[] = {MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4,
                                        MultiPicture5, MultiPicture6, MultiPicture7};
  uint32_t state = 0;
  for (MYUI::MultiPicture* badge : badges) {
    if (badge) badge->SetState(state);
    // Counts on past a missing badge, so the others keep their own picture: MultiPicture1 has
    // state 0 and MultiPicture7 state 6.
    ++state;
  }
  if (Label1)
    Label1->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kVersusRankLadderTitle));
}

void PvpRankLevelUIImpl::SetRankLevel(int32_t level, int32_t points) {
  GamePlay::PlayerDataHelper::GetInstance()->SetSelfHead(Picture17);
  // A level outside the ladder leaves the points and the marker untouched, while the head above
  // has already been set.
  if (level < kLowestLevel || level > kHighestLevel) return;
  if (Label10) TextUtil::GetInstance()->SetLabelNumber(Label10, points);
  MYUI::Panel* panel = LevelPanel(level);
  if (panel == nullptr || pnlProfile == nullptr) return;
  // Centred over the level's panel; C++ division truncates toward zero
  // when the marker is the wider of the two.
  const int32_t x = panel->Position.x + (panel->CurrentSize.width - pnlProfile->CurrentSize.width) / 2;
  // A panel at 100 and 80 wide with a marker 60 wide gives 100 + 20 / 2 = 110; a marker 101 wide
  // gives 100 - 21 / 2 = 90. Only x changes, so the marker keeps its height on the screen.
  ScreenKit::SetControlX(pnlProfile, x);
}

void PvpRankLevelUIImpl::Show() {
  LoadSpriteSets();
  SetVisible(true);
  if (BgSfx) {
    BgSfx->SetLoopAnimPlaying(true);
    // The background effect must not take presses from the controls on the ladder.
    BgSfx->SetCanPress(false);
    BgSfx->SetLoopAnimOption(1);
  }
}

void PvpRankLevelUIImpl::Hide() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
  if (BgSfx) BgSfx->SetLoopAnimPlaying(false);
}

void PvpRankLevelUIImpl::Update(int32_t) {}

void PvpRankLevelUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr || btnBack == nullptr) return;
  // The touch may be reported by a control lying directly on the button, so the sender's parent
  // counts too, one step up and no further.
  if (sender != btnBack && sender->Parent != btnBack) return;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  // Entered with nothing before it, the previous stage reads as the login
  // stage, which would start a second login: the main page instead.
  const int previous = game->GetPreviousStageId();
  game->ChangeStage(previous == GamePlay::StageId::kLogin ? GamePlay::StageId::kMainPage : previous);
}
