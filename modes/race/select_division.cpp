// [SECTION] index: the owner | bindings | rebuilding | choosing | buttons
#include "modes/race/select_division.h"

#include <algorithm>
#include <vector>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "modes/race/music_race_stage.h"
#include "modes/race/rank_for_race_stage.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "screens/kit/direct_child.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using ScreenKit::SetShown;

// Both lists name their item button alike. The name finds the button in a new item and lets
// OnClick ignore clicks from elsewhere.
constexpr const char* kItemButton = "btnItem";
// A race key is its division id x 10 plus the phase: the popup lists the
// divisions whose sign-up phase (0) the race has.
constexpr int32_t kKeysPerDivision = 10;
// Must stay equal to RankForRaceStage::kRaceTab, which the ranking screen passes to the same
// SelectDivision call.
constexpr int32_t kRaceRankTab = 4;

GamePlay::Game* TheGame() { return GamePlay::Game::GetInstance(); }

}  // namespace

// [SECTION] the owner

namespace GamePlay {

// Made on the first call and not deleted here, so the destroy listener may keep its this pointer
// for the rest of the run.
SelectDivisionStage* SelectDivisionStage::GetInstance() {
  static SelectDivisionStage* instance = new SelectDivisionStage();
  return instance;
}

SelectDivisionStage::SelectDivisionStage() {
  // Filled before the object is registered, so the dispatcher finds the message ids in place.
  m_msgIds = {MsgId::kSubMessage};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
  // A test that starts a fresh UI tree takes the popup away.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    // Without this, popup_ would point at a destroyed control; once it is null, Ensure makes a new
    // popup on the next use.
    if (c == popup_) popup_ = nullptr;
  });
}

SelectDivisionUIImpl* SelectDivisionStage::Ensure() {
  // The cast relies on SelectDivision::Create making a SelectDivisionUIImpl. A failed creation
  // leaves popup_ null, so the next call tries again.
  if (popup_ == nullptr) popup_ = static_cast<SelectDivisionUIImpl*>(SelectDivision::Create());
  return popup_;
}

void SelectDivisionStage::Show(bool forRank) {
  SelectDivisionUIImpl* popup = Ensure();
  if (popup == nullptr) {
    LB_LOG("SelectDivisionStage::Show...the division popup could not be made");
    return;
  }
  // Refresh must come first: it rebuilds the groups and drops the old selection, and
  // ShowRankButton then picks a division out of the rebuilt groups.
  popup->Refresh();
  if (forRank) popup->ShowRankButton();
  else popup->ShowSignUpButton();
  // The sprite sets are loaded only on the way from hidden to visible; a popup already on show
  // just gets its new contents and comes to the front.
  if (!popup->Visible) {
    popup->LoadSpriteSets();
    popup->SetVisible(true);
  }
  // Over the screen that opened it, which may have been shown since.
  popup->BringToFront();
}

void SelectDivisionStage::ShowSignUp() { Show(false); }

void SelectDivisionStage::ShowRank() { Show(true); }

void SelectDivisionStage::Hide() {
  SelectDivisionUIImpl* popup = Ensure();
  if (popup && popup->Visible) popup->SetVisible(false);
}

}  // namespace GamePlay

// [SECTION] bindings

namespace {

const MYUI::ControlBinding<SelectDivision> kBindings[] = {
    LB_BIND_CONTROL(SelectDivision, btnRank),   LB_BIND_CONTROL(SelectDivision, btnBack),
    LB_BIND_CONTROL(SelectDivision, btnSignUp), LB_BIND_CONTROL(SelectDivision, lstSort1),
    LB_BIND_CONTROL(SelectDivision, lblTitleL), LB_BIND_CONTROL(SelectDivision, lstSort2),
    LB_BIND_CONTROL(SelectDivision, lblTitleR),
};

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

}  // namespace

void SelectDivision::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<SelectDivision>> SelectDivision::Bindings() { return kBindings; }

MYUI::Window* SelectDivision::Create() { return ScreenKit::CreateScreen<SelectDivisionUIImpl>("SelectDivision"); }

SelectDivisionUIImpl* SelectDivisionUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new SelectDivisionUIImpl();
}

// The popup draws with the common sets only.
SelectDivisionUIImpl::SelectDivisionUIImpl() = default;

// [SECTION] rebuilding

void SelectDivisionUIImpl::EmptyList(MYUI::ListBoxAdv* list) {
  if (list == nullptr) return;
  // Walks a copy, because RemoveChild changes Items. The caller must also clear any selection that
  // points at a button of this list.
  for (MYUI::Control* item : std::vector<MYUI::Control*>(list->Items)) list->RemoveChild(item, 1);
  list->Invalidate();
  list->InvalidateLayout();
}

// Rebuilds groups_ and both lists from the tables and the game's race keys, so each opening
// follows the current keys. Only the captions of the three fixed buttons are set once per popup.
void SelectDivisionUIImpl::Refresh() {
  if (!buttonTextsSet_) {
    buttonTextsSet_ = true;
    if (btnBack) btnBack->SetText(Text(TextId::kRaceDivisionBack));
    if (btnRank) btnRank->SetText(Text(TextId::kRaceDivisionRanking));
    if (btnSignUp) btnSignUp->SetText(Text(TextId::kRaceDivisionSignUp));
  }
  const GamePlay::Game* game = TheGame();
  // Without a game the key list is empty, no row passes the test below, and the popup opens with
  // no groups.
  const std::vector<int32_t> raceKeys = game ? game->raceDivisionIds : std::vector<int32_t>{};
  groups_.clear();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t rows = tables ? tables->Count<GamePlay::MatchDivisionRow>() : 0;
  bool titled = false;
  for (int32_t i = 0; i < rows; ++i) {
    const GamePlay::MatchDivisionRow* row = tables->Row<GamePlay::MatchDivisionRow>(i);
    // Key 0 is no division: 0 x 10 would meet a race key of phase 0 alone.
    if (row == nullptr || row->id == 0) continue;
    // Division 12 is listed only when the race has key 120; a race that holds just 121 for it does
    // not count.
    if (std::find(raceKeys.begin(), raceKeys.end(), row->id * kKeysPerDivision) == raceKeys.end()) continue;
    // Both column titles come from the first division that passes; later rows do not change them.
    if (!titled) {
      titled = true;
      if (lblTitleL) lblTitleL->SetText(Utf8ToWString(row->leftTitle.view()));
      if (lblTitleR) lblTitleR->SetText(Utf8ToWString(row->rightTitle.view()));
    }
    const Entry entry{row->id, Utf8ToWString(row->name.view())};
    std::vector<Entry>& entries = groups_[Utf8ToWString(row->group.view())];
    // A row is dropped only when both id and name are already in the group. The same id under
    // another name stays as an entry of its own.
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.id == entry.id && e.name == entry.name; });
    if (!listed) entries.push_back(entry);
  }
  EmptyList(lstSort1);
  EmptyList(lstSort2);
  // Called after lstSort2 has been emptied, so the hint asks for a region until a group is chosen.
  ShowDivisionHint();
  // Both pointed at buttons just removed from the lists. Select would call SetEnabled on them at
  // the next choice, so they are cleared before anything can be picked.
  selectedGroup_ = selectedDivision_ = nullptr;
  if (lstSort1 == nullptr) return;
  for (const auto& [group, entries] : groups_) {
    MYUI::Button* button = ScreenKit::DirectChild<MYUI::Button>(lstSort1->AddItem(), kItemButton);
    if (button == nullptr) {
      LB_LOG("SelectDivisionUIImpl::Refresh...a group item could not be made: the list ends here");
      break;
    }
    button->SetText(group);
  }
  lstSort1->InvalidateLayout();
}

void SelectDivisionUIImpl::ShowSignUpButton() {
  SetShown(btnSignUp, true);
  SetShown(btnRank, false);
}

void SelectDivisionUIImpl::ShowRankButton() {
  // Only one of the two action buttons is on show at a time, as the single popup serves both
  // sign-up and ranking.
  SetShown(btnRank, true);
  SetShown(btnSignUp, false);
  GamePlay::Game* game = TheGame();
  if (game == nullptr) return;
  // The division whose ranking is on show is the one picked; before any,
  // the player's own.
  int32_t shown = 0;
  if (auto* rank = dynamic_cast<GamePlay::RankForRaceStage*>(game->FindStage(GamePlay::StageId::kRankForRace)))
    shown = rank->divisionId;
  // raceId counts as the player's own division only when raceAccountFlag is set, because SignUp
  // writes a merely picked division there as well. With divisionId 0, flag 1 and raceId 12,
  // division 12 is preselected.
  if (shown == 0 && game->raceAccountFlag != 0) shown = game->raceId;
  if (shown != 0) SelectDivisionById(shown);
}

// [SECTION] choosing

void SelectDivisionUIImpl::Select(MYUI::Button*& selection, MYUI::Button* button) {
  // A disabled button marks the choice, and at most one per list is disabled. The old one is
  // enabled first, so choosing the same button again still leaves it disabled. The selection is
  // passed by reference, so one method serves both lists.
  if (selection) selection->SetEnabled(true);
  if (button) button->SetEnabled(false);
  selection = button;
}

void SelectDivisionUIImpl::FillDivisions(const std::wstring& group) {
  EmptyList(lstSort2);
  // Choosing a group drops the division picked before. Until a new one is picked, SignUp and
  // ShowRanking return without doing anything.
  selectedDivision_ = nullptr;
  auto it = groups_.find(group);
  if (lstSort2 == nullptr || it == groups_.end()) return;
  for (const Entry& e : it->second) {
    MYUI::Button* button = ScreenKit::DirectChild<MYUI::Button>(lstSort2->AddItem(), kItemButton);
    if (button == nullptr) {
      LB_LOG("SelectDivisionUIImpl::FillDivisions...a division item could not be made: the list ends here");
      break;
    }
    button->SetText(e.name);
    // The button carries the division id, which SignUp and ShowRanking read back. Zero stands for
    // no division there, and Refresh has already skipped such rows.
    button->UserValue = e.id;
  }
  lstSort2->InvalidateLayout();
  // Runs after the items are added, so the hint disappears once there is something to pick.
  ShowDivisionHint();
}

void SelectDivisionUIImpl::ShowDivisionHint() {
  auto* hint = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblDivisionHint"));
  if (hint == nullptr) return;
  // A missing list counts as empty, so the hint is shown in that case too.
  const bool empty = lstSort2 == nullptr || lstSort2->Items.empty();
  if (empty) hint->SetText(Text(TextId::kRaceDivisionPickRegion));
  SetShown(hint, empty);
}

void SelectDivisionUIImpl::SelectItemByText(MYUI::ListBoxAdv* list, MYUI::Button*& selection,
                                            const std::wstring& text) {
  if (list == nullptr) return;
  for (MYUI::Control* item : list->Items) {
    MYUI::Button* button = ScreenKit::DirectChild<MYUI::Button>(item, kItemButton);
    // The texts are the very strings the lists were filled with, so an exact comparison finds the
    // item. The first match is taken, and no match leaves the selection as it was.
    if (button && button->Text == text) {
      Select(selection, button);
      return;
    }
  }
}

void SelectDivisionUIImpl::SelectDivisionById(int32_t id) {
  for (const auto& [group, entries] : groups_) {
    for (const Entry& e : entries) {
      if (e.id != id) continue;
      // The division list must be filled before a button in it can be selected, and filling also
      // clears selectedDivision_; the two selections therefore follow it.
      FillDivisions(group);
      SelectItemByText(lstSort1, selectedGroup_, group);
      SelectItemByText(lstSort2, selectedDivision_, e.name);
      // Ends the scan of this group only. When a later group holds the same id, that group is
      // filled and selected in its place.
      break;
    }
  }
}

void SelectDivisionUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || s->name != kItemButton) return;
  auto* button = MYUI::ControlAs<MYUI::Button>(s);
  if (button == nullptr) return;
  ScreenKit::PlayButtonSound();
  // The item buttons of both lists share one name, so only the list that contains the sender tells
  // a group from a division.
  if (lstSort1 && lstSort1->ContainsDescendant(s)) {
    // The group button survives the next call, which empties only lstSort2, and its text is the
    // key under which groups_ holds the divisions.
    Select(selectedGroup_, button);
    FillDivisions(button->Text);
  } else if (lstSort2 && lstSort2->ContainsDescendant(s)) {
    // Picking a division only marks it; nothing is sent until the sign-up or ranking button is
    // pressed.
    Select(selectedDivision_, button);
  }
}

// [SECTION] buttons

void SelectDivisionUIImpl::SignUp() {
  GamePlay::Game* game = TheGame();
  // Without a picked division the press does nothing, and raceId keeps its value.
  if (game == nullptr || selectedDivision_ == nullptr || selectedDivision_->UserValue == 0) return;
  // Only the division: the race key follows from the sign-up answer.
  game->raceId = selectedDivision_->UserValue;
  auto* race = dynamic_cast<GamePlay::MusicRaceStage*>(game->FindStage(GamePlay::StageId::kMusicRace));
  if (race == nullptr) return;
  // The race stage's signUpKind chooses the path; with a value other than 1 or 2 no confirmation
  // starts. This method does not close the popup itself.
  if (race->signUpKind == 2) race->ConfirmSignUpOrRefuse();
  else if (race->signUpKind == 1) race->ConfirmSignUp();
}

void SelectDivisionUIImpl::ShowRanking() {
  GamePlay::Game* game = TheGame();
  if (game == nullptr || selectedDivision_ == nullptr || selectedDivision_->UserValue == 0) return;
  auto* rank = dynamic_cast<GamePlay::RankForRaceStage*>(game->FindStage(GamePlay::StageId::kRankForRace));
  if (rank == nullptr) return;
  // The caches are reset before the new division is chosen, so its rows do not join the old ones.
  // The ranking kind is kept, and the title comes last because ShowDivisionTitle is given no
  // division of its own.
  rank->ResetRankCaches();
  rank->SelectDivision(kRaceRankTab, rank->rankingKind, selectedDivision_->UserValue);
  rank->ShowDivisionTitle();
  // Reached only when a ranking was asked for; the early returns above leave the popup open.
  SetVisible(false);
}

void SelectDivisionUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  // Handles the three fixed buttons; the list items are dealt with in OnClick.
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnBack) {
    ScreenKit::PlayButtonSound();
    // The popup is only hidden, not destroyed. The next Show refreshes it, so a division picked
    // before going back is not kept as the selection.
    SetVisible(false);
  } else if (s == btnSignUp) {
    ScreenKit::PlayButtonSound();
    SignUp();
  } else if (s == btnRank) {
    ScreenKit::PlayButtonSound();
    ShowRanking();
  }
}
