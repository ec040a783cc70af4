/*
 * Puts the state of a PaPa play on screen, through sprite boards it creates and removes itself and
 * windows it creates when first needed. Init raises the active mark, without which the setters for
 * score, progress, HP and points return at once; Teardown drops the mark before it takes the
 * display apart. Those setters keep the last value shown and turn a change into a redraw or an
 * animation, and Update later completes what they began, such as swapping a finished level-up for
 * the new stars. Effect calls are handed to the play screen and do nothing while there is none.
 */
#include "modes/papa/papa_game_ui_layer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/papa/papa_guide_pointer.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/revive_ui.h"
#include "modes/papa/papa_game_pause_ui.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_gaming_ui.h"
#include "ui/control.h"

namespace GamePlay {

namespace {

// Frame numbers within the kFieldUid sprites. The ten digits follow one another from kFirstDigit,
// so ShowScore gets the frame of a digit by adding it: 7 is frame 108 + 7 = 115.
constexpr int kProgressFill = 106, kProgressHead = 107, kFirstDigit = 108;
constexpr int kProgressY = 2, kProgressHeight = 3, kMarkerY = -2;
constexpr int kCountdownStart = 2, kCountdownWidth = 75, kCountdownHeight = 87;

// Asked anew at each use instead of being stored, so callers follow the flag as it stands at that
// moment. Without a Game the answer is false.
bool TutorialRunning() {
  Game* game = Game::GetInstance();
  return game && game->tutorialRunning;
}

// Takes the pointer by reference so that the caller's own field becomes null. A second call then
// finds nothing to release, which lets the Create functions and the destructor call it freely.
void Remove(GameBoard*& board) {
  if (!board) return;
  GameBoard::Release(board);
  board = nullptr;
}

}  // namespace

PaPaGameUILayer::PaPaGameUILayer() {
  SetPaPaJudgeLayer(this);
  // Tests rebuild the UI tree; a window gone with it is made again when
  // next needed.
  destroyedToken_ = MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    // Both sides are compared as Control pointers, because the listener hears of every destroyed
    // control by that base type. Clearing the field makes the null checks elsewhere skip the
    // window until it is created again.
    if (c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(gamingScreen_))) gamingScreen_ = nullptr;
    if (c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(pausePopup_))) pausePopup_ = nullptr;
    if (c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(revivePopup_))) revivePopup_ = nullptr;
  });
}

PaPaGameUILayer::~PaPaGameUILayer() {
  // The listener captured this, so it has to go before the object does; a control destroyed later
  // would otherwise call into freed memory.
  MYUI::RemoveControlDestroyedListener(destroyedToken_);
  // Another layer may have registered itself since this one was made, and its registration must
  // survive. Only the layer's own entry is cleared.
  if (CurrentPaPaJudgeLayer() == this) SetPaPaJudgeLayer(nullptr);
  RemoveScoreBoards();
  RemoveProgressBoards();
  RemoveCountdownBoard();
}

// --- init and teardown ---

void PaPaGameUILayer::Init() {
  // The mark comes first and the play screen second, because SetPoints and SetHp below return
  // without doing anything if either is lacking.
  active = true;
  score = 0;
  ShowGamingScreen();
  CreateScoreBoards();
  CreateProgressBoards();
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  // Without animation, points carried into the play show their stars directly and start no
  // level-up.
  SetPoints(static_cast<int32_t>(play->levelPoints), false);
  // SetHp skips a value equal to the one shown and refuses negative ones, so -1 can match no real
  // HP and the first call gets through even if the last play ended on the same HP.
  shownHp = -1;
  SetHp(play->hp);
  CurrentItemView().PrepareItemPage();
  // The tutorial gets guide pointers in place of the item page. Outside it the page opens unless
  // the PvP room blocks skills, although the page was prepared above in either case.
  if (TutorialRunning()) {
    pointers_ = std::make_unique<PaPaGuidePointer>();
    pointers_->Load();
  } else if (!SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked()) {
    ShowItemPage();
  }
}

void PaPaGameUILayer::Teardown() {
  active = false;
  HideGamingScreen();
  RemoveScoreBoards();
  HideRevivePopup();
  HideItemPage();
  RemoveCountdownBoard();
  RemoveProgressBoards();
  HidePausePopup();
  // The window is only hidden between plays and used again, so effects still running on it are
  // ended here; they would otherwise show up in the next play.
  if (gamingScreen_) {
    gamingScreen_->HideLevelUp();
    nearLevel = 0;
    gamingScreen_->HideWillLevelUp();
    gamingScreen_->HideNoDeathEffect();
    gamingScreen_->HideAllCombo();
  }
  nearLevel = 0;
  // The pointers go only if the tutorial flag is still set at this point, so Teardown has to run
  // before the flag is cleared.
  if (TutorialRunning()) pointers_.reset();
}

void PaPaGameUILayer::ShowGamingScreen() {
  // Created once and then reused. Create may give nothing, in which case the field stays null and
  // the rest of the layer works without a play screen.
  if (!gamingScreen_) gamingScreen_ = PaPaGamingUI::Create();
  if (!gamingScreen_) return;
  gamingScreen_->LoadSpriteSets();
  gamingScreen_->SetVisible(true);
  gamingScreen_->ResetScreen();
}

void PaPaGameUILayer::HideGamingScreen() {
  if (!gamingScreen_) return;
  gamingScreen_->ClearItemSlots();
  gamingScreen_->SetVisible(false);
  // Gives back what ShowGamingScreen loaded; the window itself stays for the next play.
  gamingScreen_->ReleaseSpriteSets();
}

void PaPaGameUILayer::Update(int elapsedMs) {
  if (active && gamingScreen_) {
    // The new level's stars wait for its animation to end.
    if (gamingScreen_->IsLevelUpFinished()) {
      gamingScreen_->ShowStars(level);
      gamingScreen_->HideLevelUp();
    }
    if (gamingScreen_->IsReviveFinished()) gamingScreen_->HideReviveEffect();
    gamingScreen_->Update(elapsedMs);
  }
  // Not tied to the active mark: tips and pointers move on as long as the tutorial runs.
  if (TutorialRunning()) {
    if (gamingScreen_) gamingScreen_->UpdateLearnTips(elapsedMs);
    if (pointers_) pointers_->Update(elapsedMs);
  }
}

// --- boards ---

void PaPaGameUILayer::RemoveScoreBoards() {
  for (GameBoard*& b : scoreBoards_) Remove(b);
}

void PaPaGameUILayer::CreateScoreBoards() {
  // Boards of an earlier call are released first, since overwriting the pointers would lose them.
  RemoveScoreBoards();
  for (GameBoard*& b : scoreBoards_) {
    b = GameBoard::Create(PaPaArt::kFieldUid, kFirstDigit);
    // Hidden until ShowScore gives each digit its frame and place.
    b->SetVisible(0);
  }
}

void PaPaGameUILayer::RemoveProgressBoards() {
  Remove(progressBar_);
  Remove(progressMarker_);
}

void PaPaGameUILayer::CreateProgressBoards() {
  RemoveProgressBoards();
  progressBar_ = GameBoard::Create(PaPaArt::kFieldUid, kProgressFill);
  progressBar_->SetPosition(0, kProgressY);
  progressBar_->width = 0;
  progressBar_->height = kProgressHeight;
  progressBar_->SetCentredRect(0, kProgressY + kProgressHeight / 2.0f, 0, kProgressHeight);
  progressMarker_ = GameBoard::Create(PaPaArt::kFieldUid, kProgressHead);
  progressMarker_->SetPosition(0, kMarkerY);
}

void PaPaGameUILayer::SetProgress(float ratio) {
  if (!active) return;
  // A ratio below 0 (a clock before the song's start) is the start.
  const int32_t p = static_cast<int32_t>(std::clamp(ratio, 0.0f, 1.0f) * static_cast<float>(kProgressWidth));
  if (progressBar_) {
    // The rectangle set below is centred on p / 2 and p wide, so the fill always begins at the
    // left edge: p = 100 gives centre 50 and covers 0 to 100.
    progressBar_->SetPosition(static_cast<float>(p), kProgressY);
    progressBar_->width = p;
    progressBar_->height = kProgressHeight;
    progressBar_->SetCentredRect(p / 2.0f, kProgressY + kProgressHeight / 2.0f, static_cast<float>(p),
                                 kProgressHeight);
  }
  // The marker stops kMarkerRoom short of the bar's full width, while the fill goes on to the end.
  if (progressMarker_)
    progressMarker_->SetPosition(static_cast<float>(std::min(p, kProgressWidth - kMarkerRoom)), kMarkerY);
}

void PaPaGameUILayer::SetProgressVisible(bool visible) {
  if (!active) return;
  SetBoardShown(progressBar_, visible);
  SetBoardShown(progressMarker_, visible);
}

void PaPaGameUILayer::ShowScore(int32_t value) {
  if (!active || value < 0) return;
  // Seven digits are all there is room for: a larger score shows the
  // largest it can, never its first seven digits.
  value = std::min(value, kMaxShownScore);
  score = value;
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  // Number of places the first digit lies left of the centre, as a negative value; the division
  // truncates toward zero, so 4 digits give -2 and 3 digits give -1.
  const int h = n / -2;
  const bool odd = n % 2 != 0;
  for (int i = 0; i < kScoreDigits; ++i) {
    GameBoard* b = scoreBoards_[static_cast<size_t>(i)];
    if (!b) continue;
    // Boards beyond the number's length are hidden, so a shorter score leaves no digits of a
    // longer one behind.
    if (i >= n) {
      b->SetVisible(0);
      continue;
    }
    b->scaleX = b->scaleY = kDigitScale;
    b->SetFrame(kFirstDigit + (digits[i] - '0'));
    float sw = 0, sh = 0;
    b->GetScaledSize(sw, sh);
    // Digits are set two units closer than their scaled width, so that they overlap slightly.
    const int32_t w = static_cast<int32_t>(sw) - 2;
    int32_t x = static_cast<int32_t>(kScoreCentreX) + w * (i + h);
    // An odd count needs another half digit to the left. With 3 digits the offsets are -1.5, -0.5
    // and 0.5 widths; with 4 they are -2, -1, 0 and 1, so both are centred.
    if (odd) x -= w / 2;
    const float y = kScoreCentreY - sh / 2;
    b->SetPosition(static_cast<float>(x), y);
    b->SetVisible(1);
  }
}

void PaPaGameUILayer::SetScoreVisible(bool visible) {
  if (!active) return;
  if (visible) {
    // Goes through ShowScore again because only that knows how many of the boards the number
    // needs.
    ShowScore(score);
    return;
  }
  for (GameBoard* b : scoreBoards_) SetBoardShown(b, false);
}

void PaPaGameUILayer::ShowCountdown(int frame) {
  if (!active) return;
  // The board is made on the first countdown frame and kept for the following ones, so textures,
  // place and size are set once and later calls change just the frame.
  if (!countdown_) {
    SpriteResourceList::GetInstance()->LoadTextures(PaPaArt::kCountDownUid);
    countdown_ = GameBoard::Create(PaPaArt::kCountDownUid, kCountdownStart);
    countdown_->SetPosition(kCountdownX, kCountdownY);
    countdown_->width = kCountdownWidth;
    countdown_->height = kCountdownHeight;
  }
  countdown_->SetFrame(frame);
  countdown_->SetVisible(1);
}

bool PaPaGameUILayer::IsCountdownShown() const { return countdown_ && countdown_->visible; }

void PaPaGameUILayer::RemoveCountdownBoard() { Remove(countdown_); }

// --- HP, points, levels ---

void PaPaGameUILayer::SetHp(int32_t hp) {
  if (!active || !gamingScreen_ || hp < 0) return;
  // A value outside 0 to maxHp is ignored, not clamped, and the display stays as it was.
  if (hp > PaPaPlayState::GetInstance()->maxHp) return;
  if (hp == shownHp) return;
  shownHp = hp;
  // ShowLife is given no value; hp serves here only to tell whether a redraw is due.
  gamingScreen_->ShowLife();
}

// Compares the new value with the last level and points to choose between the near-level hint,
// plain stars and the level-up animation. The fields are stored at the end, since each choice
// needs the old ones.
void PaPaGameUILayer::SetPoints(int32_t value, bool animate) {
  if (!active || !gamingScreen_) return;
  const int32_t l = PaPaPlayState::PointsToLevel(value);
  bool clearNear = false;
  if (l == level) {
    if (value > points && l < PaPaPlayState::kMaxLevel) {
      // True when at most 3 points are lacking. If the next level began at 100, a value of 97
      // gives 2 and shows the hint, while 96 gives 3 and clears it.
      if (PaPaPlayState::LevelToPoints(l + 1) - value - 1 < 3) {
        // nearLevel stays set while the hint is up, so further gains do not start it again. A loss
        // within the level clears it, and the next gain may show it anew.
        if (nearLevel == 0 && animate) ShowWillLevelUp(l + 1);
      } else {
        clearNear = true;
      }
    } else if (value < points) {
      clearNear = true;
    }
  } else if (l < level || !animate) {
    gamingScreen_->ShowStars(l);
  } else {
    // The stars are not touched here: Update shows them when the animation is over, reading the
    // level stored below.
    PlayLevelUp(l);
    clearNear = true;
  }
  if (clearNear) {
    nearLevel = 0;
    gamingScreen_->HideWillLevelUp();
  }
  level = l;
  points = value;
}

void PaPaGameUILayer::PlayLevelUp(int l) {
  if (!active || !gamingScreen_ || l < 1 || l > PaPaPlayState::kMaxLevel) return;
  gamingScreen_->PlayLevelUp(l);
}

void PaPaGameUILayer::ShowWillLevelUp(int l) {
  if (!active || !gamingScreen_ || l < 1 || l > PaPaPlayState::kMaxLevel || l == nearLevel) return;
  nearLevel = l;
  gamingScreen_->ShowWillLevelUp(l);
}

// --- popups and the item page ---

void PaPaGameUILayer::ShowPausePopup() {
  if (!pausePopup_) pausePopup_ = PaPaGamePauseUI::Create();
  if (!pausePopup_) return;
  pausePopup_->LoadSpriteSets();
  pausePopup_->SetVisible(true);
  pausePopup_->Rise();
  pausePopup_->FillTexts();
}

void PaPaGameUILayer::HidePausePopup() {
  // The visibility check also keeps ReleaseSpriteSets from running again for a popup that is
  // already hidden.
  if (!pausePopup_ || !pausePopup_->Visible) return;
  pausePopup_->SetVisible(false);
  pausePopup_->ReleaseSpriteSets();
}

bool PaPaGameUILayer::IsPausePopupShown() const { return pausePopup_ && pausePopup_->Visible; }

void PaPaGameUILayer::ShowRevivePopup(int32_t price, int32_t remainingRevives) {
  if (!revivePopup_) revivePopup_ = ReviveUI::Create();
  if (!revivePopup_) return;
  // The play screen is out of view only while the popup is set up. This comes after the null
  // check, so a popup that could not be created leaves the play screen showing.
  if (gamingScreen_) gamingScreen_->SetVisible(false);
  revivePopup_->LoadSpriteSets();
  revivePopup_->SetVisible(true);
  // Captures nothing and looks the stage up when the player gives up, so no stage pointer is kept
  // in the popup. If another stage is current by then, nothing ends.
  revivePopup_->onGiveUp = [] {
    Game* game = Game::GetInstance();
    if (!game || game->GetCurrentStageId() != StageId::kPaPaGame) return;
    if (auto* stage = static_cast<PaPaGameStage*>(game->FindStage(StageId::kPaPaGame))) stage->EndGame();
  };
  revivePopup_->Show(price, ReviveUIImpl::kGold, remainingRevives);
  if (gamingScreen_) gamingScreen_->SetVisible(true);
}

void PaPaGameUILayer::HideRevivePopup() {
  if (!revivePopup_ || !revivePopup_->Visible) return;
  revivePopup_->Hide();
}

bool PaPaGameUILayer::IsRevivePopupShown() const { return revivePopup_ && revivePopup_->Visible; }

void PaPaGameUILayer::ShowItemPage() {
  // The stage hands purchase answers to the page only while it is up; the
  // page's close or start (event 11) takes the mark down again.
  Game* game = Game::GetInstance();
  if (auto* stage = game ? static_cast<PaPaGameStage*>(game->FindStage(StageId::kPaPaGame)) : nullptr)
    stage->itemPageShown = true;
  CurrentItemView().ShowItemPage();
}
void PaPaGameUILayer::HideItemPage() { CurrentItemView().HideItemPage(); }
void PaPaGameUILayer::RebuildItemList() { CurrentItemView().RefreshItemPage(); }
void PaPaGameUILayer::UpdateItemCount(int32_t itemId) { CurrentItemView().OnItemBought(itemId); }
void PaPaGameUILayer::PlayBuyEffect() { CurrentItemView().PlayItemPageBuyEffect(); }

// --- forwarders to the play screen ---

void PaPaGameUILayer::PulseStars(float factor) {
  // Starting this effect needs an active layer, whereas hiding one, as in HideNoDeathEffect, needs
  // only the screen and so still works after Teardown has dropped the mark.
  if (active && gamingScreen_) gamingScreen_->PulseStars(factor);
}
void PaPaGameUILayer::ShowNoDeathEffect() {
  if (active && gamingScreen_) gamingScreen_->ShowNoDeathEffect();
}
void PaPaGameUILayer::HideNoDeathEffect() {
  if (gamingScreen_) gamingScreen_->HideNoDeathEffect();
}
void PaPaGameUILayer::PlayReviveEffect() {
  if (active && gamingScreen_) gamingScreen_->PlayReviveEffect();
}
void PaPaGameUILayer::ShowAllCombo() {
  if (gamingScreen_) gamingScreen_->ShowAllCombo();
}
void PaPaGameUILayer::HideAllCombo() {
  if (gamingScreen_) gamingScreen_->HideAllCombo();
}
// Without a play screen both all-combo queries answer false, so a caller waiting for the effect to
// end is not held up.
bool PaPaGameUILayer::IsAllComboShown() const { return gamingScreen_ && gamingScreen_->IsAllComboShown(); }
bool PaPaGameUILayer::IsAllComboPlaying() const { return gamingScreen_ && gamingScreen_->IsAllComboPlaying(); }
void PaPaGameUILayer::PlayStartEffect() {
  if (gamingScreen_) gamingScreen_->PlayStartEffect();
}
void PaPaGameUILayer::PlayBloodEffect() {
  if (gamingScreen_) gamingScreen_->PlayBloodEffect();
}
void PaPaGameUILayer::RefreshItems() {
  if (gamingScreen_) gamingScreen_->RefreshItems();
}
void PaPaGameUILayer::OnItemUsed(int32_t itemId) {
  if (gamingScreen_) gamingScreen_->OnItemUsed(itemId);
}
void PaPaGameUILayer::PlaySkillEffect(int type) {
  if (gamingScreen_) gamingScreen_->PlaySkillEffect(type);
}
void PaPaGameUILayer::RefreshSkills() {
  if (gamingScreen_) gamingScreen_->RefreshSkillSlots();
}
void PaPaGameUILayer::ShowRolePanel(bool shown, bool slideIn) {
  if (gamingScreen_) gamingScreen_->ShowRolePanel(shown, slideIn);
}
void PaPaGameUILayer::ShowMissEffect(int side, float x, float y) {
  if (gamingScreen_) gamingScreen_->ShowMissEffect(side, x, y);
}
void PaPaGameUILayer::ShowGreatEffect(int side, float x, float y) {
  if (gamingScreen_) gamingScreen_->ShowGreatEffect(side, x, y);
}
void PaPaGameUILayer::ShowPerfectEffect(int side, float x, float y) {
  if (gamingScreen_) gamingScreen_->ShowPerfectEffect(side, x, y);
}
void PaPaGameUILayer::HideMissEffect(int side) {
  if (gamingScreen_) gamingScreen_->HideMissEffect(side);
}
void PaPaGameUILayer::HideGreatEffect(int side) {
  if (gamingScreen_) gamingScreen_->HideGreatEffect(side);
}
void PaPaGameUILayer::HidePerfectEffect(int side) {
  if (gamingScreen_) gamingScreen_->HidePerfectEffect(side);
}

}  // namespace GamePlay
