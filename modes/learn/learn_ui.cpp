/*
 * Drives the tutorial screen as a small state machine: step says which view is up, papa which of
 * the two tutorials it explains. Show picks the opening step from the game's tutorialRunning flag,
 * Refresh rebuilds buttons, pictures and texts from the two fields, and OnTouchUp moves the step
 * on or leaves. StartGame and Leave hand over by changing the stage. The flag outlives the visit
 * and tells the next Show whether the player comes back from the tutorial game, so Show has to run
 * before the flag is set.
 */
#include "modes/learn/learn_ui.h"

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "screens/kit/player_port.h"
#include "screens/kit/song_selection_port.h"
#include "ui/button.h"

using GamePlay::GameConfig;

namespace {

// Picture1 and PicPaPa have no member here; Refresh looks them up by name.
const MYUI::ControlBinding<LearnUI> kBindings[] = {
    MYUI::Bind<&LearnUI::btnOnceMore>("btnOnceMore"),   MYUI::Bind<&LearnUI::btnStartGame>("btnStartGame"),
    MYUI::Bind<&LearnUI::btnStartLearn>("btnStartLearn"), MYUI::Bind<&LearnUI::btnSkip>("btnSkip"),
    MYUI::Bind<&LearnUI::Label1>("Label1"),             MYUI::Bind<&LearnUI::Label2>("Label2"),
    MYUI::Bind<&LearnUI::Label3>("Label3"),             MYUI::Bind<&LearnUI::btnBack>("btnBack"),
    MYUI::Bind<&LearnUI::Panel1>("Panel1"),             MYUI::Bind<&LearnUI::btnGoNext>("btnGoNext"),
};

// Texts by step 1-4 (0: none): the key-mode tutorial's, the PaPa one's
// further on by the table's offset.
constexpr int kLabel1Text[4] = {TextId::kLearnWelcome, TextId::kLearnHowToPlay, TextId::kLearnMoreNotes,
                                TextId::kLearnWellPlayed};
// A 0 must stay 0: Refresh adds the PaPa offset to positive ids only, or an empty label would show
// some other text.
constexpr int kLabel2Text[4] = {TextId::kLearnNewHere, 0, 0, TextId::kLearnAgainOrPlay};
constexpr int kLabel3Text[4] = {TextId::kLearnFirstPage, TextId::kLearnFirstPage, TextId::kLearnSecondPage, 0};
constexpr int kKeySongKind = 1, kPaPaSongKind = 2;

std::wstring Text(int id) { return GameConfig::GetInstance()->GetTableTextW(id); }

// An id of 0 or less empties the label instead of asking the text table.
void SetLabel(MYUI::Label* label, int id) {
  if (label) label->SetText(id > 0 ? Text(id) : std::wstring());
}

}  // namespace

void LearnUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<LearnUI>> LearnUI::Bindings() { return kBindings; }

// Builds the behaviour class, which LearnStage::GetWindow relies on when it casts the window down
// to LearnUIImpl.
MYUI::Window* LearnUI::Create() { return ScreenKit::CreateScreen<LearnUIImpl>("Learn"); }

LearnUIImpl* LearnUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new LearnUIImpl();
}

LearnUIImpl::LearnUIImpl() { AddSpriteSet("Learn"); }

void LearnUIImpl::Show(bool papaTutorial) {
  LoadSpriteSets();
  SetVisible(true);
  SetButtonTexts();
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  // Without a game object the screen falls back to the offer.
  step = game && game->tutorialRunning ? kAfterGame : kOffer;
  papa = papaTutorial;
  Refresh();
}

void LearnUIImpl::Hide() {
  SetVisible(false);
  ReleaseSpriteSets();
}

void LearnUIImpl::SetButtonTexts() {
  // Texts and press settings are applied once per window object, however often it is shown.
  if (buttonTextsSet_) return;
  buttonTextsSet_ = true;
  // The texts and the backdrop let presses through to the buttons.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Label1), static_cast<MYUI::Control*>(Label2),
                           static_cast<MYUI::Control*>(Label3), static_cast<MYUI::Control*>(Panel1)})
    if (c) c->SetCanPress(false);
  SetLabel(btnOnceMore, TextId::kOnceMore);
  SetLabel(btnStartGame, TextId::kStart);
  SetLabel(btnSkip, TextId::kSkip);
  SetLabel(btnStartLearn, TextId::kShowMe);
}

void LearnUIImpl::Refresh() {
  ScreenKit::SetShown(btnStartLearn, step == kOffer);
  ScreenKit::SetShown(btnSkip, step == kOffer);
  ScreenKit::SetShown(btnStartGame, step == kAfterGame);
  ScreenKit::SetShown(btnOnceMore, step == kAfterGame);
  const bool page = step == kFirstPage || step == kSecondPage;
  ScreenKit::SetShown(Label3, page);
  ScreenKit::SetShown(btnGoNext, page);
  if (btnGoNext) btnGoNext->SetCanPress(page);
  // The picture of the mode the pages explain: the lanes or the PaPa field.
  ScreenKit::SetShown(FindControlByName("Picture1"), !papa);
  ScreenKit::SetShown(FindControlByName("PicPaPa"), papa);
  // Keeps the table index within 0 to 3; any other step leaves the texts alone.
  if (step < kOffer || step > kAfterGame) return;
  // On the second page step 3 gives i = 2: Label1 gets kLearnMoreNotes, Label2 is emptied and
  // Label3 gets kLearnSecondPage, each id shifted by the offset for PaPa.
  const int i = step - 1, offset = papa ? TextId::kLearnPaPaOffset : 0;
  SetLabel(Label1, kLabel1Text[i] + offset);
  SetLabel(Label2, kLabel2Text[i] > 0 ? kLabel2Text[i] + offset : 0);
  // Step 4 has no text here and Label3 is hidden then, so its old text can stay.
  if (kLabel3Text[i] > 0) SetLabel(Label3, kLabel3Text[i] + offset);
}

// The first chain picks the sound and drops senders that are not buttons of this screen; the
// second acts on the press.
void LearnUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnBack) {
    ScreenKit::PlayBackSound();
  } else if (s == btnOnceMore || s == btnStartGame || s == btnSkip || s == btnStartLearn || s == btnGoNext) {
    ScreenKit::PlayButtonSound();
  } else {
    return;
  }
  if (s == btnBack || s == btnStartGame || s == btnSkip) {
    Leave(s);
  } else if (s == btnOnceMore) {
    step = kFirstPage;
    Refresh();
  } else if (s == btnStartLearn) {
    // A press that arrives after the offer has gone must not throw the player back to the first
    // page.
    if (step != kOffer) return;
    step = kFirstPage;
    Refresh();
  } else if (s == btnGoNext) {
    if (step == kFirstPage) {
      step = kSecondPage;
      Refresh();
    } else if (step == kSecondPage) {
      StartGame();
    }
  }
}

void LearnUIImpl::Leave(MYUI::Control* sender) {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (!game) return;
  if (!papa) {
    game->tutorialRunning = false;
    game->ChangeStage(GamePlay::StageId::kMainPage);
    return;
  }
  // Either a high enough level or the unlock opens the mode: with an enter level of 10, a player
  // of level 8 is locked out only while IsModeUnlocked is false.
  const bool locked = GamePlay::Players().GetPlayerLevel() < GameConfig::GetInstance()->GetPaPaModeEnterLevel() &&
                      !GamePlay::MessageManager::GetInstance()->IsModeUnlocked();
  // Only the start button explains the lock and stays on this screen; back and skip go on to the
  // main page.
  if (locked && sender == btnStartGame) {
    ShowMessageBox("", GameConfig::GetInstance()->GetTableText(TextId::kModeLocked),
                   GameConfig::GetInstance()->GetTableText(TextId::kClose));
    return;
  }
  // Locked, the main page clears the running flag on its entry.
  if (locked) {
    game->ChangeStage(GamePlay::StageId::kMainPage);
    return;
  }
  // Cleared on the way out, or the next Show would open at kAfterGame instead of the offer.
  game->tutorialRunning = false;
  game->ChangeStage(GamePlay::StageId::kPaPaSelectSong);
}

void LearnUIImpl::StartGame() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (!game) return;
  game->tutorialRunning = true;
  // Song kind and play mode are set before the stage changes, so they are in place when loading
  // begins.
  GamePlay::SongSelection().SetSongSelectionKind(papa ? kPaPaSongKind : kKeySongKind);
  game->playMode = papa ? GamePlay::kPlayPaPaTutorial : GamePlay::kPlayTutorial;
  game->ChangeStage(papa ? GamePlay::StageId::kPaPaLoading : GamePlay::StageId::kLoading);
}
