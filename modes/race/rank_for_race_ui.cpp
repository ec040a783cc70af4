// [SECTION] index: bindings | entry | rows | own rank | titles | touches
// and scrolling
#include "modes/race/rank_for_race_ui.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "modes/race/rank_for_race_stage.h"
#include "modes/race/select_division.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screenbase/pic_download.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<RankForRaceUI> kBindings[] = {
    LB_BIND_CONTROL(RankForRaceUI, Button4),       LB_BIND_CONTROL(RankForRaceUI, Label3),
    LB_BIND_CONTROL(RankForRaceUI, ListBoxAdv1),   LB_BIND_CONTROL(RankForRaceUI, Label4),
    LB_BIND_CONTROL(RankForRaceUI, Picture3),      LB_BIND_CONTROL(RankForRaceUI, Picture1),
    LB_BIND_CONTROL(RankForRaceUI, Label2),        LB_BIND_CONTROL(RankForRaceUI, MultiPicture1),
    LB_BIND_CONTROL(RankForRaceUI, MultiPicture2), LB_BIND_CONTROL(RankForRaceUI, MultiPicture3),
    LB_BIND_CONTROL(RankForRaceUI, MultiPicture4), LB_BIND_CONTROL(RankForRaceUI, Label10),
    LB_BIND_CONTROL(RankForRaceUI, Label15),       LB_BIND_CONTROL(RankForRaceUI, Label12),
    LB_BIND_CONTROL(RankForRaceUI, Picture2),      LB_BIND_CONTROL(RankForRaceUI, Picture6),
    LB_BIND_CONTROL(RankForRaceUI, Picture8),      LB_BIND_CONTROL(RankForRaceUI, Button2),
    LB_BIND_CONTROL(RankForRaceUI, Button5),       LB_BIND_CONTROL(RankForRaceUI, Button7),
    LB_BIND_CONTROL(RankForRaceUI, Button8),       LB_BIND_CONTROL(RankForRaceUI, Label6),
    LB_BIND_CONTROL(RankForRaceUI, Label1),        LB_BIND_CONTROL(RankForRaceUI, Picture7),
    LB_BIND_CONTROL(RankForRaceUI, btnChangePlace), LB_BIND_CONTROL(RankForRaceUI, Picture22),
    LB_BIND_CONTROL(RankForRaceUI, Picture20),     LB_BIND_CONTROL(RankForRaceUI, Label7),
    LB_BIND_CONTROL(RankForRaceUI, Label5),        LB_BIND_CONTROL(RankForRaceUI, Button1),
    LB_BIND_CONTROL(RankForRaceUI, Button3),       LB_BIND_CONTROL(RankForRaceUI, Button16to8),
    LB_BIND_CONTROL(RankForRaceUI, Picture21),     LB_BIND_CONTROL(RankForRaceUI, Picture24),
};

constexpr int kKindSound = 7;
// Compared with the race row's signUpOptions. Any other value hides both kind buttons and shows
// Picture7 instead.
constexpr int32_t kTwoKinds = 2;
// Compared with signUpMode, a different field from signUpOptions: the division popup and the two
// ranking kinds are switched on independently.
constexpr int32_t kDivisionPopupSignUp = 3;
constexpr int32_t kSelfNameWidth = 115;
constexpr int32_t kRowNameWidth = 200;
// Used both for laying out the visible rows and for the near-end test while scrolling. With
// kRowHeight 105 the view is taken as 5 x 105 = 525 high.
constexpr int32_t kRowsInView = 5;
constexpr float kListInertia = 3.0f;
// Four digit pictures hold ranks up to this.
constexpr int32_t kMostDigitRank = 9999;

GamePlay::Game* TheGame() { return GamePlay::Game::GetInstance(); }

std::wstring Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

// Bound controls start as null, so a label that was not bound is skipped instead of stopping the
// rest of the setup.
void SetText(MYUI::Label* label, int32_t id) {
  if (label) label->SetText(Text(id));
}



using ScreenKit::Child;

// strnlen stops at the field's size, so a field filled to its last byte, with no terminator, is
// not read past its end.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Null when the tables are not there or hold no row for the key. Both callers then return early
// and leave the screen as it was.
const GamePlay::MatchRow* RaceRow(int32_t key) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  return tables ? tables->Find<GamePlay::MatchRow>(key) : nullptr;
}

}  // namespace

void RankForRaceUI::OnLoaded() {
  // The control members are null until BindControls has run, so nothing may rely on them before
  // this point.
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<RankForRaceUI>> RankForRaceUI::Bindings() { return kBindings; }

MYUI::Window* RankForRaceUI::Create() { return ScreenKit::CreateScreen<RankForRaceUIImpl>("RankForRace"); }

RankForRaceUIImpl* RankForRaceUIImpl::CreateImpl() {
  ScreenKit::SetUiSpriteRoots();
  return new RankForRaceUIImpl();
}

// The layout's own set, so leaving the screen releases its textures.
RankForRaceUIImpl::RankForRaceUIImpl() { AddSpriteSet("RankForRace"); }

// [SECTION] entry

void RankForRaceUIImpl::InitScreen() {
  const GamePlay::Game* game = TheGame();
  // The race row decides which controls the screen has. Without one, nothing is touched, not even
  // the old rows.
  const GamePlay::MatchRow* row = game ? RaceRow(game->raceDivisionKey) : nullptr;
  if (row == nullptr) return;
  ClearRankList();
  SetText(Label12, TextId::kRaceOwnRankWaiting);
  SetText(Label10, TextId::kOwnRankBefore);
  SetText(Label15, TextId::kOwnRankAfter);
  // The own-rank controls stay hidden until ShowOwnRank has a rank to show. It then shows either
  // Label12 alone or the digits with Label10 and Label15 around them.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label12, Label10, Label15, MultiPicture1, MultiPicture2,
                                                                MultiPicture3, MultiPicture4})
    SetShown(c, false);
  SetText(Label3, TextId::kBack);
  if (ListBoxAdv1) {
    ListBoxAdv1->SetDragScrollY(true);
    ListBoxAdv1->SetInertiaY(kListInertia);
  }
  const bool twoKinds = row->signUpOptions == kTwoKinds;
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label6, Label1, Button7, Button8})
    SetShown(c, twoKinds);
  SetShown(Picture7, !twoKinds);
  if (twoKinds) {
    SetText(Label6, TextId::kRaceRankFirstKind);
    SetText(Label1, TextId::kRaceRankSecondKind);
  }
  // The captions take no presses themselves; switching the kind is left to Button7 and Button8,
  // which OnTouchUp compares with the sender.
  ScreenKit::SetPressable(Label6, false);
  ScreenKit::SetPressable(Label1, false);
  ScreenKit::PlayLoopAnimation(Picture22);
  ScreenKit::PlayLoopAnimation(Picture20);
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->SetSelfName(Label2, kSelfNameWidth);
  heads->SetSelfHead(Picture1);
  // The button of the kind on show is the disabled one. Flag 2 disables Button8 and leaves Button7
  // to be pressed; any other flag does the reverse.
  const bool secondShown = game->raceAccountFlag == 2;
  if (Button8) Button8->SetEnabled(!secondShown);
  if (Button7) Button7->SetEnabled(secondShown);
  const bool divisions = row->signUpMode == kDivisionPopupSignUp;
  SetShown(btnChangePlace, divisions);
  if (divisions) SetText(btnChangePlace, TextId::kRaceChangeDivision);
  if (Label4) Label4->SetText(Utf8ToWString(row->t3956.view()));
}

// [SECTION] rows

void RankForRaceUIImpl::ClearRankList() {
  if (ListBoxAdv1 == nullptr) return;
  // Head pictures still on their way are meant for controls inside the rows, so they are cancelled
  // before those rows are removed.
  GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(ListBoxAdv1, 1);
  // The loop walks a copy of Items, because RemoveChild changes the list's own vector and would
  // upset an iteration over it.
  for (MYUI::Control* item : std::vector<MYUI::Control*>(ListBoxAdv1->Items)) ListBoxAdv1->RemoveChild(item, 1);
  ListBoxAdv1->InvalidateLayout();
  // The next ranking starts at its top, even when the old one had been scrolled far down.
  ListBoxAdv1->SetScrollY(0);
  // A cleared list is still waiting for its answer, so the empty line is hidden here and decided
  // again in AddRankRows.
  ShowEmptyLine(false);
}

// An answer that leaves the ranking empty says so instead of a blank box.
void RankForRaceUIImpl::ShowEmptyLine(bool empty) {
  // This label is not among the bindings and is looked up by name on each call; a layout without
  // it simply shows no line.
  auto* line = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblEmptyList"));
  if (line == nullptr) return;
  if (empty) SetText(line, TextId::kRaceRankEmpty);
  SetShown(line, empty);
}

// Appends one page below the rows already held and clears nothing. The argument first is the
// zero-based place of entries[0] in the whole ranking, so the caller must pass the number of
// entries before this page.
void RankForRaceUIImpl::AddRankRows(const std::vector<RankPlayerInfo>& entries, int32_t first) {
  SetShown(ListBoxAdv1, true);
  // Done before the null check, so the loading display goes away even when there is no list to
  // fill.
  HideLoading();
  if (ListBoxAdv1 == nullptr) return;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  for (size_t i = 0; i < entries.size(); ++i) {
    const RankPlayerInfo& e = entries[i];
    MYUI::ListBoxAdvItem* row = ListBoxAdv1->AddItem();
    // The rest of the page is dropped, but the rows made so far are still laid out below.
    if (row == nullptr) break;
    MYUI::Control* back = Child(row, "bgImg4");
    ScreenKit::SetPressable(back, false);
    // The row's background stays hidden until its texts, head and digits are set; the end of the
    // loop shows it.
    SetShown(back, false);
    SetText(Child<MYUI::Label>(row, "userScoreTxt"), TextId::kRaceRankScore);
    SetText(Child<MYUI::Label>(row, "userRankTxt"), TextId::kRankCaption);
    if (auto* name = Child<MYUI::Label>(row, "userName")) {
      name->SetVisible(true);
      // The field may hold a name cut mid-character: only its bytes are
      // read, and the fitting drops what does not decode.
      const std::string nickname = FieldText(e.nickName, sizeof e.nickName);
      heads->SetName(name, nickname.c_str(), kRowNameWidth);
      name->SetCanPress(false);
    }
    heads->SetHeadPicture(FieldText(e.openId, sizeof e.openId), Child(row, "titlePic"), 0);
    if (auto* score = Child<MYUI::Label>(row, "userScore")) {
      score->SetVisible(true);
      // The score is read as a signed 32-bit number before it is widened, so a value with all 32
      // bits set prints as -1 and not as 4294967295.
      score->SetText(lb::FormatTextW("%d", {static_cast<long long>(static_cast<int32_t>(e.score))}));
      score->SetCanPress(false);
    }
    MYUI::MultiPicture* digits[4] = {
        Child<MYUI::MultiPicture>(row, "MultiPicture1"), Child<MYUI::MultiPicture>(row, "MultiPicture2"),
        Child<MYUI::MultiPicture>(row, "MultiPicture3"), Child<MYUI::MultiPicture>(row, "MultiPicture4")};
    // The rank comes from the row's place, not from the entry. For the second page first is 25, so
    // i = 0 gives 26 and i = 24 gives 50.
    SetRankDigits(digits, first + static_cast<int32_t>(i) + 1);
    for (MYUI::MultiPicture* d : digits) ScreenKit::SetPressable(d, false);
    SetShown(back, true);
  }
  ListBoxAdv1->InvalidateLayout();
  ListBoxAdv1->ShowVisibleItems(kRowHeight, kRowsInView, 0);
  // Judged by the whole list and not by this page: an empty page after 50 held rows does not bring
  // up the empty line.
  ShowEmptyLine(ListBoxAdv1->Items.empty());
}

// [SECTION] own rank

void RankForRaceUIImpl::ShowOwnRank(int32_t rank) {
  MYUI::MultiPicture* digits[4] = {MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4};
  // Everything a former call may have shown is hidden first, since each of the three outcomes
  // below shows only its own controls.
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label10, Label15, Label12}) SetShown(c, false);
  for (MYUI::MultiPicture* d : digits) SetShown(d, false);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Picture2, Picture6, Picture8, Label2})
    SetShown(c, true);
  SetShown(Button2, false);
  // Zero and negative ranks both mean that the player has no place in the ranking.
  if (rank <= 0) {
    SetText(Label12, TextId::kNotRanked);
    SetShown(Label12, true);
    return;
  }
  // 9999 still goes to the digit pictures; 10000 is the first rank written as text.
  if (rank > kMostDigitRank) {
    // Four digits would show another rank: the whole number as text.
    if (Label12)
      Label12->SetText(Text(TextId::kOwnRankBefore) + L" " +
                       lb::FormatTextW("%d", {static_cast<long long>(rank)}) + L" " + Text(TextId::kOwnRankAfter));
    SetShown(Label12, true);
    return;
  }
  SetRankDigits(digits, rank);
  SetShown(Label10, true);
  SetShown(Label15, true);
}

// [SECTION] titles

void RankForRaceUIImpl::ShowDivisionTitle(int32_t raceKey) {
  // Changes only the title, from the same field InitScreen uses, so another division can be shown
  // without setting up the screen again. An unknown key keeps the old title.
  const GamePlay::MatchRow* row = RaceRow(raceKey);
  if (row == nullptr) return;
  if (Label4) Label4->SetText(Utf8ToWString(row->t3956.view()));
}

void RankForRaceUIImpl::ShowSongTitle() {
  // Null before a song is handed over or when the catalogue lacks it; the picture then stays as it
  // is.
  const GamePlay::SongRecord* song = stage ? stage->Song() : nullptr;
  if (song == nullptr) return;
  SongFiles::ShowPicture(Picture3, song->resName, SongFiles::kTitle, {.who = "RankForRaceUIImpl::ShowSongTitle"});
}

// [SECTION] touches and scrolling

void RankForRaceUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = TheGame();
  if (s == nullptr || game == nullptr) return;
  if (s == Button4 || s == Label3) {
    // Reached from the login stage (no stage before): the main page.
    const int previous = game->GetPreviousStageId();
    game->ChangeStage(previous != 0 ? previous : GamePlay::StageId::kMainPage);
    ScreenKit::PlayBackSound();
  } else if (s == Button7 || s == Button8) {
    const int32_t kind = s == Button7 ? 1 : 2;
    if (stage) {
      // The caches are reset before the new kind is chosen, so pages of the two kinds do not mix.
      // The division is passed back unchanged: only the kind switches.
      stage->ResetRankCaches();
      stage->SelectDivision(GamePlay::RankForRaceStage::kRaceTab, kind, stage->divisionId);
    }
    // Same rule as in InitScreen: the kind on show has its button disabled, so it cannot be asked
    // for again by a second tap.
    if (Button7) Button7->SetEnabled(kind != 1);
    if (Button8) Button8->SetEnabled(kind != 2);
    SoundManager::GetInstance()->PlaySound(kKindSound);
  } else if (s == Button5) {
    const int32_t own = stage ? stage->FindOwnIndex() : -1;
    // A row's place times the row height is its offset: index 30 scrolls to 30 x 105 = 3150. With
    // -1, when the player is not in the list, the view does not move.
    if (own >= 0 && ListBoxAdv1) ListBoxAdv1->ScrollToY(own * kRowHeight);
  } else if (s == btnChangePlace) {
    // The popup hands the chosen division straight to the ranking stage, so nothing is awaited
    // here.
    GamePlay::SelectDivisionStage::GetInstance()->ShowRank();
  }
  // The way back and the kind buttons have played their own sounds above, so only these two share
  // the common one.
  if (s == Button5 || s == Button2) ScreenKit::PlayButtonSound();
}

void RankForRaceUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  // The base class handles the scroll first; then the next page is asked for as the view nears the
  // last row. The stage decides whether a request is still due, up to kMaxHeld entries.
  RankForRaceUI::OnScrollY(args);
  if (ScreenKit::ScrolledNearEnd(ListBoxAdv1, args, kRowHeight, kRowsInView) && stage) stage->RequestPage();
}
