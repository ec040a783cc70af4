/*
 * Fills a card with a song result and opens the share board over it. OnLoaded ties the layout's
 * controls to the fields, Show loads the sprites and fills in the player and song, and SetResult
 * adds the score, grade and record mark before asking ShareLog for the board. Closing the board
 * calls back into the card, which changes to the result stage that fits the play mode.
 */
#include "social/summarize_share_ui.h"

#include "app/game.h"
#include "core/stage_id.h"
#include "data/song_catalogue.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/log.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "social/share_log.h"
#include "ui/label.h"

namespace {

using S = SummarizeShareUI;

// The strings are the control names in the layout. Array elements are bound one by one: the nine
// digits use indexes 0 to 8, so raising kDigits needs a further line here, or the new element
// stays null.
const MYUI::ControlBinding<S> kBindings[] = {
    LB_BIND_CONTROL(S, PictureScoreUnit),
    LB_BIND_CONTROL(S, PanelEvaluation),
    ShareCard::BindAt<&S::PictureEvaluation, 0>("PictureEvaluation0"),
    ShareCard::BindAt<&S::PictureEvaluation, 1>("PictureEvaluation1"),
    ShareCard::BindAt<&S::PictureEvaluation, 2>("PictureEvaluation2"),
    ShareCard::BindAt<&S::PictureEvaluation, 3>("PictureEvaluation3"),
    ShareCard::BindAt<&S::PictureEvaluation, 4>("PictureEvaluation4"),
    ShareCard::BindAt<&S::PictureEvaluation, 5>("PictureEvaluation5"),
    ShareCard::BindAt<&S::PictureEvaluation, 6>("PictureEvaluation6"),
    LB_BIND_CONTROL(S, PanelScore),
    ShareCard::BindAt<&S::MultiPicScore, 0>("MultiPicScore0"),
    ShareCard::BindAt<&S::MultiPicScore, 1>("MultiPicScore1"),
    ShareCard::BindAt<&S::MultiPicScore, 2>("MultiPicScore2"),
    ShareCard::BindAt<&S::MultiPicScore, 3>("MultiPicScore3"),
    ShareCard::BindAt<&S::MultiPicScore, 4>("MultiPicScore4"),
    ShareCard::BindAt<&S::MultiPicScore, 5>("MultiPicScore5"),
    ShareCard::BindAt<&S::MultiPicScore, 6>("MultiPicScore6"),
    ShareCard::BindAt<&S::MultiPicScore, 7>("MultiPicScore7"),
    ShareCard::BindAt<&S::MultiPicScore, 8>("MultiPicScore8"),
    LB_BIND_CONTROL(S, LabelPlayerName),
    LB_BIND_CONTROL(S, PictureIcon),
    LB_BIND_CONTROL(S, PictureRole),
    LB_BIND_CONTROL(S, PictureNewRecord),
    LB_BIND_CONTROL(S, LabelDiff),
    LB_BIND_CONTROL(S, LabelKey),
    LB_BIND_CONTROL(S, PictureCover),
    LB_BIND_CONTROL(S, LabelSongName),
    LB_BIND_CONTROL(S, LabelSingerName),
    LB_BIND_CONTROL(S, MultiPictureLevel),
    LB_BIND_CONTROL(S, PicBGEffect),
};

}  // namespace

void SummarizeShareUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  // A missing control is only logged and loading goes on, so code that uses a field directly tests
  // it first, as Show does with PicBGEffect.
  for (const std::string& name : MYUI::UnboundNames(*this, Bindings()))
    LB_LOG("SummarizeShareUI::OnLoaded...control \"%s\" is missing or of another class", name.c_str());
}

std::span<const MYUI::ControlBinding<SummarizeShareUI>> SummarizeShareUI::Bindings() { return kBindings; }

MYUI::Window* SummarizeShareUI::Create() { return ScreenKit::CreateScreen<SummarizeShareUIImpl>("SummarizeShare"); }

SummarizeShareUIImpl* SummarizeShareUIImpl::Create() {
  // Runs before the constructor, which names the sprite sets.
  ScreenKit::SetUiSpriteRoots();
  return new SummarizeShareUIImpl();
}

SummarizeShareUIImpl::SummarizeShareUIImpl() {
  AddSpriteSet("Login_2");
  AddSpriteSet("ShareCommon");
}

// The loader pointer starts as null and deleting null does nothing, so a card that was never shown
// can be destroyed too.
SummarizeShareUIImpl::~SummarizeShareUIImpl() { delete roleLoader_; }

void SummarizeShareUIImpl::Show() {
  Rise();
  // Hide releases these sets while the card object lives on, so each Show has to load them again.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  if (PicBGEffect) {
    ScreenKit::SetPressable(PicBGEffect, false);
    PicBGEffect->SetLoopAnimOption(1);
    PicBGEffect->SetVisible(true);
    PicBGEffect->SetLoopAnimPlaying(true);
    PicBGEffect->RestartLoopAnim();
  }
  // Done on every Show, since the card is reused and the player's data may have changed since the
  // last visit.
  ShareCard::ShowPlayer({LabelPlayerName, PictureIcon, PictureRole, kNameWidth}, roleLoader_);
  ShowSongInfo();
}

void SummarizeShareUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void SummarizeShareUIImpl::ShowSongInfo() {
  ShareCard::ShowPlayedSong({LabelSongName, LabelSingerName, MultiPictureLevel, LabelKey, LabelDiff}, cover_,
                             PictureCover);
}

void SummarizeShareUIImpl::ShowScore(int32_t score) { ShareCard::ShowScore(PanelScore, MultiPicScore, PictureScoreUnit, score); }

// The card is complete before the board opens, because the board's screenshot is taken from it. On
// false the caller has to arrange the way back, as no board will report its closing.
bool SummarizeShareUIImpl::SetResult(int32_t score, int32_t grade, bool newRecord) {
  ShowScore(score);
  ShareCard::ShowGrade(PictureEvaluation, grade);
  // Set for both values, otherwise the mark of an earlier record would remain on the reused card.
  ScreenKit::SetShown(PictureNewRecord, newRecord);
  // No target is chosen yet; ProcessShare sets it when one is picked.
  return ShareLog::GetInstance()->OpenShareBoard(kShareId, this, ShareLog::kTargetNone);
}

// Reached in two ways: from ShareLog::EndShare when the board closes, and from the stage's Update
// when the board never opened.
void SummarizeShareUIImpl::OnShareBoardClose() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  // The play mode is read now, not when the result was set: a guild song leads to the floor
  // summary, any other mode to the ordinary one.
  game->ChangeStage(GamePlay::CurrentPlayMode() == GamePlay::kPlayGuildSong ? GamePlay::StageId::kFloorSum
                                                                            : GamePlay::StageId::kSummarize);
}
