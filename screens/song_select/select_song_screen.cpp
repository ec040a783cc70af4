// The song selection screen around its list: entry, speed, the message
// count, the song type drop-down, the buttons and the search box.
//
// [SECTION] entry | speed and messages | song types | buttons and search
#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "screens/song_select/select_song_stage.h"
#include "screens/song_select/select_song_ui.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace GamePlay {

namespace {

constexpr int kSoundEntry = 6;
constexpr int kSoundDifficulty = 7;

constexpr int32_t kMessageButtonMargin = 50;
constexpr int32_t kTypeItemHeight = 75;
constexpr int32_t kTypeItemsInView = 7;
constexpr int32_t kTypePanelFrames = 10;
constexpr float kListInertia = 3.0f;
constexpr int32_t kCenteredText = 4;

GameConfig* Config() { return GameConfig::GetInstance(); }

void SetTableText(MYUI::Label* label, int32_t id) {
  if (label) label->SetText(Config()->GetTableTextW(id));
}

void StartLoop(MYUI::Picture* p) {
  // Callers pass their pictures unchecked; a missing one is skipped.
  if (p == nullptr) return;
  p->SetLoopAnimPlaying(true);
  p->SetLoopAnimOption(1);
  p->SetCanPress(false);
}

}  // namespace

// [SECTION] entry

void SelectSongUIImpl::ShowKeyMode(int32_t keyMode) {
  // Only the star values change between key modes: the header says which
  // one the list is for, in that mode's colour.
  if (Label2 == nullptr) return;
  // Names and colours are both indexed by the key mode, so the two tables must keep the same
  // order.
  static const wchar_t* const kNames[3] = {L"4 KEYS", L"5 KEYS", L"6 KEYS"};
  static constexpr uint32_t kColours[3] = {0xFF3FC1FFu, 0xFFF5A623u, 0xFFE4405Fu};
  // A key mode outside 0 to 2 is shown as the first one, "4 KEYS", instead of reading past the
  // tables.
  const size_t k = keyMode >= 0 && keyMode < 3 ? static_cast<size_t>(keyMode) : 0;
  Label2->SetText(kNames[k]);
  // The colour is written straight into the label's field, so the label is told to redraw, and
  // only when the colour really differs.
  if (Label2->BackTextDetail.textColor != kColours[k]) {
    Label2->BackTextDetail.textColor = kColours[k];
    Label2->Invalidate();
  }
}

void SelectSongUIImpl::InitTexts() {
  // Once for the window (the game makes it once per process).
  if (textsSet_) return;
  // Init calls this each time it runs; the flag lets only the first call through.
  textsSet_ = true;
  SetTableText(Label3, TextId::kBack);
  SetTableText(Button8, TextId::kEasyTab);
  SetTableText(Button7, TextId::kNormalTab);
  SetTableText(Button3, TextId::kHardTab);
  if (EditBoxSearch) EditBoxSearch->SetOkButtonWidth(0);
  ResetTypeText();
}

void SelectSongUIImpl::Init(bool playEntrySound) {
  InitTexts();
  if (EditBoxSearch) {
    EditBoxSearch->SetHintText(Config()->GetTableTextW(TextId::kSearchHint));
    // The box's own text: the keyboard bridge's text belongs to whichever
    // box has the keyboard.
    EditBoxSearch->SetText(L"");
  }
  // Shows the speed the game holds now, since the screen keeps only a copy of it in speed_.
  SetSpeed(Game::GetInstance()->playSpeed);
  markedType_ = 0;
  if (Panel2) Panel2->SetVisible(false);
  // -1 means that no song waits to be unlocked; the unlock button then sends nothing.
  pendingUnlockSong_ = -1;
  if (ButtonMsgBox) {
    ButtonMsgBox->TouchMarginX = kMessageButtonMargin;
    ButtonMsgBox->TouchMarginY = kMessageButtonMargin;
  }
  // Difficulty and key mode live in the shared SongChart, so the screen opens with the values last
  // chosen there.
  SetDifficultyButtons(SongChart::GetInstance()->difficulty);
  ShowKeyMode(SongChart::GetInstance()->keyMode);
  if (Panel1) {
    // With a single frame the step is the panel's whole height, so it folds at once and not over
    // ten frames. It also leaves ResizeGrow false, which makes the first press of the type button
    // open the list.
    ResizeTypePanel(false, 1);
    Panel1->SetVisible(true);
  }
  BuildTypeList();
  ReleasePendingRow();
  if (SelectSongListBoxAdv) {
    SelectSongListBoxAdv->SetDragScrollY(true);
    SelectSongListBoxAdv->SetInertiaY(kListInertia);
  }
  startFlag_ = false;
  // The alignment is a plain field, so the label has to be notified by hand. Once it is centred,
  // later calls skip this.
  if (Label20 && Label20->TextAlign != kCenteredText) {
    Label20->TextAlign = kCenteredText;
    MYUI::UIEventArgs a = MYUI::SenderRecord(Label20);
    Label20->NotifyLayoutChanged(&a);
  }
  for (MYUI::Picture* p : {Picture20, Picture21, Picture22, Picture24}) StartLoop(p);
  if (playEntrySound) SoundManager::GetInstance()->PlaySound(kSoundEntry);
}

void SelectSongUIImpl::SetDifficultyButtons(int32_t difficulty) {
  // An unknown difficulty leaves the three buttons as they were.
  if (difficulty < 0 || difficulty > 2) return;
  MYUI::Button* buttons[3] = {Button8, Button7, Button3};
  // The button of the current difficulty is disabled and the other two are enabled: difficulty 1
  // turns off Button7 and leaves Button8 and Button3 ready to press.
  for (int32_t d = 0; d < 3; ++d)
    if (buttons[d]) buttons[d]->SetEnabled(d != difficulty);
}

// [SECTION] speed and messages

void SelectSongUIImpl::SetSpeed(int32_t speed) {
  speed_ = speed;
  MYUI::Picture* marks[4] = {Picture1, Picture2, Picture3, Picture4};
  for (int32_t i = 0; i < 4; ++i) {
    if (marks[i] == nullptr) continue;
    // The marks count from 1: speed 1 shows Picture1 and speed 4 shows Picture4. Any other speed
    // shows none of them.
    marks[i]->SetVisible(i + 1 == speed);
    marks[i]->SetCanPress(false);
  }
  if (Button6) Button6->SetVisible(true);
}

void SelectSongUIImpl::SetMessageCount(int32_t count) {
  // With no messages only the number and its picture disappear; the message button is left alone,
  // so the box can still be opened.
  if (count == 0) {
    if (Label20) Label20->SetVisible(false);
    if (PictureMsgNumTips) PictureMsgNumTips->SetVisible(false);
    return;
  }
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Label20), static_cast<MYUI::Control*>(PictureMsgNumTips),
                           static_cast<MYUI::Control*>(ButtonMsgBox)})
    if (c) c->SetVisible(true);
  if (Label20) Label20->SetText(TextUtil::IntToWString(count));
}

// [SECTION] song types

void SelectSongUIImpl::BuildTypeList() {
  typeItems_.clear();
  if (ListBoxAdv1 == nullptr) return;
  for (int32_t t = 0; t < SelectSongStage::kSongTypeCount; ++t) {
    MYUI::Control* item = ListBoxAdv1->AddItem();
    // Stopping at the first failure keeps typeItems_ without gaps, so that its index remains the
    // song type.
    if (item == nullptr) break;
    if (auto* name = MYUI::ControlAs<MYUI::Label>(item->FindControlByName("TypeNameTxt"))) {
      // The names are found by counting up from the first tab's text id, so the ids must follow
      // one another in the order of the song types.
      name->SetText(Config()->GetTableTextW(TextId::kFirstSongTab + t));
      name->SetCanPress(false);
    }
    if (MYUI::Control* mark = item->FindControlByName("Picture2")) mark->SetVisible(false);
    // One entry is stored for each row, even when "Picture1" is missing and the entry is null;
    // otherwise the later rows would move to the wrong type.
    typeItems_.push_back(item->FindControlByName("Picture1"));
  }
  ListBoxAdv1->ShowVisibleItems(kTypeItemHeight, kTypeItemsInView, 0);
}

void SelectSongUIImpl::MarkSongType(int32_t type) {
  // Goes from the stored picture up to its row and down again to the row's mark. A type out of
  // range or a row without its picture gives null, and the callers then change nothing.
  auto markOf = [this](int32_t t) -> MYUI::Control* {
    if (t < 0 || static_cast<size_t>(t) >= typeItems_.size() || typeItems_[t] == nullptr) return nullptr;
    MYUI::Control* item = typeItems_[t]->Parent;
    return item ? item->FindControlByName("Picture2") : nullptr;
  };
  // The old mark is hidden while markedType_ still names it; after the assignment its row could no
  // longer be found.
  if (MYUI::Control* old = markOf(markedType_)) old->SetVisible(false);
  markedType_ = type;
  if (MYUI::Control* mark = markOf(type)) mark->SetVisible(true);
}

void SelectSongUIImpl::ResizeTypePanel(bool open, int32_t frames) {
  // At least one frame is needed, because the height is divided by the number of frames below.
  if (Panel1 == nullptr || frames < 1) return;
  const int32_t full = Panel1->PreferredSize.height;
  // This only describes the movement and does not change the size itself. ResizeGrow keeps the
  // direction afterwards, and the type button reads it to decide what its next press does.
  Panel1->ResizeGrow = open;
  Panel1->ResizeFrames = frames;
  Panel1->ResizeCount = 0;
  Panel1->ResizeFrom = full;
  // A panel 520 high that folds in 10 frames moves 52 per frame.
  Panel1->ResizeStep = full / frames;
  Panel1->ResizeActive = true;
}

void SelectSongUIImpl::CloseTypePanel() {
  if (Panel1 == nullptr) return;
  ResizeTypePanel(false, kTypePanelFrames);
  // The panel stays visible while it folds, so that the movement can be seen.
  Panel1->SetVisible(true);
}

void SelectSongUIImpl::ResetTypeText() {
  if (btnSongType) btnSongType->SetText(Config()->GetTableTextW(TextId::kAllSongs));
}

// [SECTION] buttons and search

void SelectSongUIImpl::ChangeDifficulty(int32_t difficulty, MYUI::Button* pressed) {
  // The pressed button is turned off first; SetDifficultyButtons then sets all three to agree with
  // the new difficulty.
  if (pressed) pressed->SetEnabled(false);
  SetDifficultyButtons(difficulty);
  // Stored before the list is rebuilt. The unlock request reads the same value when it is sent.
  SongChart::GetInstance()->difficulty = difficulty;
  SoundManager::GetInstance()->PlaySound(kSoundDifficulty);
  RebuildForDifficulty();
}

void SelectSongUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  SelectSongStage* stage = SelectSongStage::GetInstance();
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Nothing before the stage's first frame since its entry.
  if (s == nullptr || stage == nullptr || !stage->IsUpdated()) return;
  Game* game = Game::GetInstance();
  if (s == Button1 || s == Label3) {
    game->ChangeStage(StageId::kSelectMode);
    ScreenKit::PlayBackSound();
  } else if (s == Button8 || s == Button7 || s == Button3) {
    // Button8, Button7 and Button3 stand for difficulties 0, 1 and 2, the same order as in
    // SetDifficultyButtons.
    ChangeDifficulty(s == Button8 ? 0 : s == Button7 ? 1 : 2, static_cast<MYUI::Button*>(s));
  } else if (s == Button6 || s == Picture1 || s == Picture2 || s == Picture3 || s == Picture4) {
    int32_t speed = speed_;
    // Steps through 1, 2, 3, 4 and back to 1: 3 % 4 + 1 is 4 and 4 % 4 + 1 is 1. A speed outside
    // that range is kept as it is.
    if (speed >= 1 && speed <= 4) speed = speed % 4 + 1;
    SetSpeed(speed);
    // SetSpeed changes only this screen's copy and marks, so the game is told separately.
    game->SetPlaySpeed(speed);
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonShop) {
    ScreenKit::PlayButtonSound();
    game->ChangeStage(StageId::kShopping);
  } else if (s == ButtonMsgBox || s == Label20 || s == PictureMsgNumTips) {
    ScreenKit::PlayButtonSound();
    // The count belongs to the stage class and not to this window, so it is cleared there before
    // the message box opens.
    if (game->GetCurrentStageId() != -1) SelectSongStage::messageCount = 0;
    game->ChangeStage(StageId::kMsgBox);
  } else if (s == btnSongType) {
    ScreenKit::PlayButtonSound();
    if (Panel1 == nullptr) return;
    // Reverses the last direction, so a press while the panel is still folding opens it again.
    const bool open = !Panel1->ResizeGrow;
    if (open) {
      // Opening starts from the smallest height the panel allows: height 0 is asked for, and
      // ClampSize raises it if the panel has a minimum.
      const int32_t start = Panel1->ClampSize({Panel1->CurrentSize.width, 0}).height;
      if (start != Panel1->CurrentSize.height) {
        Panel1->CurrentSize.height = start;
        MYUI::UIEventArgs a = MYUI::SenderRecord(Panel1);
        Panel1->NotifyLayoutChanged(&a);
      }
    }
    ResizeTypePanel(open, kTypePanelFrames);
    Panel1->SetVisible(true);
  } else if (s == Button5) {
    ShowUnlockPanel(false);
  } else if (s == btnReceiveEnergy) {
    // Every 359 buys: one request per press, the same one again (its
    // serial) when pressed after a time-out.
    if (pendingUnlockSong_ == -1) return;
    // The song number is copied into the request, so a later change of pendingUnlockSong_ does not
    // affect it. The difficulty is read only when the request runs.
    const int32_t song = pendingUnlockSong_;
    ScreenKit::SendAccountRequest(s, [song] {
      MessageManager::GetInstance()->SendSelectSong(song, SongChart::GetInstance()->difficulty);
    });
  } else if (s == ButtonSearch) {
    ScreenKit::PlayButtonSound();
    const std::wstring text = SearchText();
    // An empty box means no filter, so the normal list is built again.
    if (text.empty()) stage->RebuildList();
    else stage->SearchSongs(text);
  }
}

void SelectSongUIImpl::OnInputEnd(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr || args->Sender != EditBoxSearch) return;
  if (!SearchText().empty()) return;  // a text waits for "ButtonSearch"
  // The box was left empty: the hint returns and the list is rebuilt, which ends an earlier search
  // without a press of the search button.
  EditBoxSearch->SetHintText(Config()->GetTableTextW(TextId::kSearchHint));
  if (SelectSongStage* stage = SelectSongStage::GetInstance()) stage->RebuildList();
}

}  // namespace GamePlay
