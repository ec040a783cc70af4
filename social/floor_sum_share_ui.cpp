/*
 * Fills the floor result card and hands it to the share board. Loading binds the layout's named
 * controls to the fields, Show starts the effects and fills in the player and the song, and
 * SetResult writes the scores and the grade before it opens the board. A control the layout lacks
 * leaves its field null, which is why the helpers here test their pointers. Hide undoes Show's
 * effects and sprite sets, and closing the board leads to stage kFloorSum.
 */
#include "social/floor_sum_share_ui.h"

#include "app/game.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "social/share_log.h"
#include "ui/label.h"

namespace {

using F = FloorSumShareUI;
using ShareCard::BindAt;

// BindAt puts one named control into one array element, so the index and the number in the name
// must agree: MultiPicScore3 goes to element 3. With kDigits at 9, the score names run from 0 to
// 8.
const MYUI::ControlBinding<F> kBindings[] = {
    LB_BIND_CONTROL(F, PicturePassEffect),
    LB_BIND_CONTROL(F, PicturePassEffectAdd),
    LB_BIND_CONTROL(F, LabelFloor1),
    LB_BIND_CONTROL(F, LabelFloor0),
    LB_BIND_CONTROL(F, LabelFloor),
    LB_BIND_CONTROL(F, LabelSongScore),
    LB_BIND_CONTROL(F, LabelFloorScore),
    LB_BIND_CONTROL(F, PictureFloorScore),
    LB_BIND_CONTROL(F, PictureScoreUnit),
    LB_BIND_CONTROL(F, PanelEvaluation),
    BindAt<&F::PictureEvaluation, 0>("PictureEvaluation0"),
    BindAt<&F::PictureEvaluation, 1>("PictureEvaluation1"),
    BindAt<&F::PictureEvaluation, 2>("PictureEvaluation2"),
    BindAt<&F::PictureEvaluation, 3>("PictureEvaluation3"),
    BindAt<&F::PictureEvaluation, 4>("PictureEvaluation4"),
    BindAt<&F::PictureEvaluation, 5>("PictureEvaluation5"),
    BindAt<&F::PictureEvaluation, 6>("PictureEvaluation6"),
    LB_BIND_CONTROL(F, PanelScore),
    BindAt<&F::MultiPicScore, 0>("MultiPicScore0"),
    BindAt<&F::MultiPicScore, 1>("MultiPicScore1"),
    BindAt<&F::MultiPicScore, 2>("MultiPicScore2"),
    BindAt<&F::MultiPicScore, 3>("MultiPicScore3"),
    BindAt<&F::MultiPicScore, 4>("MultiPicScore4"),
    BindAt<&F::MultiPicScore, 5>("MultiPicScore5"),
    BindAt<&F::MultiPicScore, 6>("MultiPicScore6"),
    BindAt<&F::MultiPicScore, 7>("MultiPicScore7"),
    BindAt<&F::MultiPicScore, 8>("MultiPicScore8"),
    LB_BIND_CONTROL(F, LabelPlayerName),
    LB_BIND_CONTROL(F, PictureIcon),
    LB_BIND_CONTROL(F, PictureSongScore),
    LB_BIND_CONTROL(F, PictureRole),
    LB_BIND_CONTROL(F, LabelKey),
    LB_BIND_CONTROL(F, LabelDiff),
    LB_BIND_CONTROL(F, PictureCover),
    LB_BIND_CONTROL(F, LabelSongName),
    LB_BIND_CONTROL(F, LabelSingerName),
    LB_BIND_CONTROL(F, MultiPictureLevel),
    LB_BIND_CONTROL(F, PicBGEffect),
};

void SetNumber(MYUI::Label* label, int32_t value) {
  if (label) label->SetText(lb::FormatTextW("%d", {value}));
}

// A score line: shown with its mark for 0 or more, both hidden below.
void ShowScoreLine(MYUI::Label* label, MYUI::Picture* mark, int32_t value) {
  // Zero is a real score and is written out. Below zero the label keeps its former text, which
  // does not show while it is hidden.
  const bool shown = value >= 0;
  if (shown) SetNumber(label, value);
  ScreenKit::SetShown(label, shown);
  ScreenKit::SetShown(mark, shown);
}

void StartEffect(MYUI::Picture* effect, uint8_t option) {
  if (effect == nullptr) return;
  ScreenKit::SetPressable(effect, false);
  effect->SetLoopAnimOption(option);
  effect->SetVisible(true);
  effect->SetLoopAnimPlaying(true);
}

void StopEffect(MYUI::Picture* effect) {
  if (effect == nullptr) return;
  ScreenKit::SetPressable(effect, false);
  effect->SetVisible(false);
  effect->SetLoopAnimPlaying(false);
}

}  // namespace

void FloorSumShareUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  // A name that stays unbound is only logged: loading goes on with the field null.
  for (const std::string& name : MYUI::UnboundNames(*this, Bindings()))
    LB_LOG("FloorSumShareUI::OnLoaded...control \"%s\" is missing or of another class", name.c_str());
}

std::span<const MYUI::ControlBinding<FloorSumShareUI>> FloorSumShareUI::Bindings() { return kBindings; }

MYUI::Window* FloorSumShareUI::Create() { return ScreenKit::CreateScreen<FloorSumShareUIImpl>("FloorSumShare"); }

FloorSumShareUIImpl* FloorSumShareUIImpl::Create() {
  // The sprite roots are set before the constructor runs, because that already adds the card's
  // sprite sets.
  ScreenKit::SetUiSpriteRoots();
  return new FloorSumShareUIImpl();
}

FloorSumShareUIImpl* FloorSumShareUIImpl::Of(MYUI::Window* window) {
  return dynamic_cast<FloorSumShareUIImpl*>(window);
}

FloorSumShareUIImpl::FloorSumShareUIImpl() {
  AddSpriteSet("Login_2");
  AddSpriteSet("ShareCommon");
}

// Deleting a null loader does nothing, so a card that was never shown can be destroyed too.
FloorSumShareUIImpl::~FloorSumShareUIImpl() { delete roleLoader_; }

void FloorSumShareUIImpl::SetTexts() {
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  if (LabelFloor0) LabelFloor0->SetText(config->GetTableTextW(TextId::kShareCardFloor));
  if (LabelFloor1) LabelFloor1->SetText(config->GetTableTextW(TextId::kShareCardGoal));
  // The shift is added to the present place, not to a stored one: an effect at 100 goes to 120,
  // and a second call would take it to 140. Hence one call per card.
  for (MYUI::Picture* effect : {PicturePassEffect, PicturePassEffectAdd})
    if (effect) ScreenKit::SetControlX(effect, effect->Position.x + kEffectShift);
}

void FloorSumShareUIImpl::Show() {
  Rise();
  // The art is loaded before the card becomes visible and its effects start. Hide releases it, so
  // Show has to load it each time.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  StartEffect(PicBGEffect, 1);
  StartEffect(PicturePassEffect, 0);
  StartEffect(PicturePassEffectAdd, 1);
  ShareCard::ShowPlayer({LabelPlayerName, PictureIcon, PictureRole, kNameWidth}, roleLoader_);
  ShowSongInfo();
}

void FloorSumShareUIImpl::Hide() {
  // The effects stop before their art is released, so none goes on playing without it.
  for (MYUI::Picture* effect : {PicBGEffect, PicturePassEffect, PicturePassEffectAdd}) StopEffect(effect);
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void FloorSumShareUIImpl::ShowSongInfo() {
  ShareCard::ShowPlayedSong({LabelSongName, LabelSingerName, MultiPictureLevel, LabelKey, LabelDiff}, cover_,
                             PictureCover);
}

void FloorSumShareUIImpl::ShowScore(int32_t score) {
  ShareCard::ShowScore(PanelScore, MultiPicScore, PictureScoreUnit, score);
}

bool FloorSumShareUIImpl::SetResult(int32_t shareId, int32_t floor, int32_t floorScore, int32_t totalScore,
                                    int32_t songScore, int32_t grade) {
  // The board opens last, over a card that is already filled. With floorScore -1 and songScore 0
  // the floor score's line is hidden and the song score reads 0. The return value is the share
  // board's own answer.
  ShowScore(totalScore);
  ShareCard::ShowGrade(PictureEvaluation, grade);
  SetNumber(LabelFloor, floor);
  ShowScoreLine(LabelFloorScore, PictureFloorScore, floorScore);
  ShowScoreLine(LabelSongScore, PictureSongScore, songScore);
  return ShareLog::GetInstance()->OpenShareBoard(shareId, this, ShareLog::kTargetNone);
}

void FloorSumShareUIImpl::OnShareBoardClose() {
  // Without a game object the close changes no stage.
  if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kFloorSum);
}
