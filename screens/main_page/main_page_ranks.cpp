// The main page's two rank lists: tabs, pages of 25 rows asked for as the
// player pulls a list past its end, the rows (score, rank digits or medal,
// role, noble, membership and versus signs, the energy buttons) and their
// touches.
//
// [SECTION] index: tabs and state | pages | rows | visible rows | paging and
// touches
#include <algorithm>

#include "app/game.h"
#include "core/login_platform.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/energy_present_port.h"
#include "screens/kit/energy_rank_row.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_port.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/role_port.h"
#include "screens/main_page/main_page.h"
#include "screens/main_page/main_page_stage.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

using namespace GamePlay;

namespace {

constexpr int32_t kNobleSignGap = 5;
constexpr int32_t kOwnNoblePrivilege = 1;
// States 0 to 9 are the ones SetState may look up in StateImage; this one lies just past them and
// is set without a lookup.
constexpr uint32_t kBackImageState = 10;

// A null row, or a control of another type than T, gives null, so one test of the result covers
// both.
template <class T = MYUI::Control>
T* Child(MYUI::Control* row, const char* name) {
  return row ? dynamic_cast<T*>(row->FindControlByName(name)) : nullptr;
}

void ShowIn(MYUI::Control* row, const char* name, bool shown) { ScreenKit::SetShown(Child(row, name), shown); }

// A state without a picture of its own (a level the art does not know)
// draws the sign's back image.
void SetState(MYUI::Control* row, const char* name, int32_t state) {
  auto* p = Child<MYUI::MultiPicture>(row, name);
  if (p == nullptr) return;
  // The clamp comes before the cast, because a negative state would turn into a huge unsigned
  // number. A state of -1 is therefore handled as state 0.
  const uint32_t s = static_cast<uint32_t>(std::max(state, 0));
  p->SetState(s <= 9 && !p->StateImage[s].IsEmpty() ? s : kBackImageState);
}

// A row keeps the numbers of its entry in the UserValue of its controls, since the entry itself is
// not stored. OnClick reads them back for the player card, so a value has to be written even when
// its sign is hidden.
void SetUserValue(MYUI::Control* row, const char* name, int32_t value) {
  if (MYUI::Control* c = Child(row, name)) c->UserValue = value;
}

int32_t ValueIn(MYUI::Control* row, const char* name) {
  MYUI::Control* c = Child(row, name);
  return c ? c->UserValue : 0;
}

// The own row takes its role, noble, membership and versus values from the local managers instead
// of the server's entry. Without a game object no row counts as the own one.
bool IsOwnRow(const std::string& openId) { return gGame && openId == std::string(gGame->openId); }

// "Lv %d" of a role level on "ButtonRoleLevel".
void ShowRoleLevel(MYUI::Control* row, int32_t level) {
  auto* label = Child<MYUI::Label>(row, "ButtonRoleLevel");
  if (label == nullptr) return;
  label->SetVisible(true);
  label->SetText(lb::FormatTextW("Lv %d", {level}));
}

// A role picture id below 1 hides the picture and the level.
void ShowRole(MYUI::Control* row, int32_t pictureId, int32_t level) {
  auto* picture = Child<MYUI::Picture>(row, "PictureRole");
  if (pictureId < 1) {
    ScreenKit::SetShown(picture, false);
    ShowIn(row, "ButtonRoleLevel", false);
    // Zero marks the row as having no role, so RefreshVisibleRows does not draw a head into the
    // hidden picture again.
    if (picture) picture->UserValue = 0;
    return;
  }
  if (picture) {
    picture->SetVisible(true);
    picture->UserValue = pictureId;
    Roles().ShowRoleHead(picture, pictureId);
  }
  ShowRoleLevel(row, level);
}

// Levels outside the sign's states draw its back image.
void ShowPvp(MYUI::Control* row, int32_t level) {
  // The raw level is stored first, hidden or not. The states count from 0: level 1 draws state 0,
  // level 10 draws state 9, and level 11 falls through to the back image.
  SetUserValue(row, "MultiPicture25", level);
  ShowIn(row, "MultiPicture25", level > 0);
  if (level > 0) SetState(row, "MultiPicture25", level - 1);
}

}  // namespace

// One value serves both lists, so the list scrolled last decides whether the next pull may ask for
// a page.
int32_t MainPageUIImpl::lastPull = -1;

// [SECTION] Tabs and state

MYUI::ListBoxAdv* MainPageUIImpl::RankList(int32_t tab) const {
  return tab == 1 ? ListWeekRank : tab == 2 ? ListTotalRank : nullptr;
}

// Maps tabs 1 and 2 to the array entries 0 and 1; any other tab gives null, which callers must
// test.
MainPageUIImpl::RankListState* MainPageUIImpl::RankState(int32_t tab) {
  return tab == 1 || tab == 2 ? &rankLists_[tab - 1] : nullptr;
}

// The button of the chosen tab is disabled, so only the other one can be pressed.
void MainPageUIImpl::SelectRankTab(int32_t tab) {
  if (BtnWeekRankTab) BtnWeekRankTab->SetEnabled(tab != 1);
  if (BtnTotalRankTab) BtnTotalRankTab->SetEnabled(tab != 2);
  ScreenKit::SetShown(ListWeekRank, tab == 1);
  ScreenKit::SetShown(ListTotalRank, tab == 2);
  EnsureRankList(tab);
  // Must follow the visibility changes above: a hidden list is skipped, so the list just shown
  // gets its outdated pictures only now.
  RefreshVisibleRows();
  ShowRankTip();
}

int32_t MainPageUIImpl::GetCurrentRankTab() const { return ListWeekRank && ListWeekRank->Visible ? 1 : 2; }

// An empty list that is already complete is not asked for again, because RequestRankPage stops at
// complete lists.
void MainPageUIImpl::EnsureRankList(int32_t tab) {
  if (GetRankRowCount(tab) != 0) return;
  if (MainPageStage* stage = MainPageStage::GetInstance()) stage->RequestRankPage(tab);
}

void MainPageUIImpl::SetRankListComplete(int32_t tab) {
  if (RankListState* state = RankState(tab)) state->complete = true;
}

bool MainPageUIImpl::IsRankListComplete(int32_t tab) const {
  return tab == 1 || tab == 2 ? rankLists_[tab - 1].complete : true;
}

int32_t MainPageUIImpl::GetRankRowCount(int32_t tab) const {
  const MYUI::ListBoxAdv* list = RankList(tab);
  return list ? static_cast<int32_t>(list->Items.size()) : 0;
}

void MainPageUIImpl::ClearRankList(int32_t tab) {
  MYUI::ListBoxAdv* list = RankList(tab);
  RankListState* state = RankState(tab);
  if (list == nullptr || state == nullptr) return;
  // The role heads are reset while the rows still exist; after the removal below the pictures can
  // no longer be reached through the list.
  for (MYUI::Control* row : list->Items)
    if (auto* picture = Child<MYUI::Picture>(row, "PictureRole")) {
      Roles().ResetRoleHead(picture);
      picture->UserValue = 0;
    }
  PlayerDataHelper::GetInstance()->CancelPicture(list, 1);
  GamePlay::EnergyPresents().RemoveEnergyRowsOf(list);
  // The loop walks a copy, since removing a child may change list->Items and break an iteration
  // over it.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(list->Items)) list->RemoveChild(row, 1);
  list->InvalidateLayout();
  list->SetScrollY(0);
  // The bits match the rows by index, so they go together with them. Lowering the complete mark
  // lets RequestRankPage ask for this tab again.
  state->pictureBits.clear();
  state->complete = false;
}

// [SECTION] Pages

// A page whose start is not the list's row count belongs to a list that
// was cleared (or paged) meanwhile: appending it would repeat or skip rows.
void MainPageUIImpl::TakeRankPage(int32_t tab, int32_t total, int32_t start,
                                  const std::vector<MainPageRankEntry>& entries) {
  if (RankList(tab) == nullptr) return;
  // A page that starts at 0 replaces the whole list, so a first page that arrives twice does not
  // double the rows. Clearing also lowers the complete mark, which the total below may raise
  // again: with a total of 60, the page at 50 with 10 entries reaches 60 and completes the list.
  if (start == 0) {
    ClearRankList(tab);
  } else if (start != GetRankRowCount(tab)) {
    LB_LOG("MainPageUIImpl::TakeRankPage: tab %d page at %d dropped, the list holds %d rows", tab, start,
           GetRankRowCount(tab));
    return;
  }
  const bool vipSigns = Privileges().VipSignsOn();
  // Ranks follow from the position in the list, not from the entry: a page that starts at 25 gives
  // its first row rank 26.
  int32_t rank = start;
  // Each entry is copied because its vip value may be cleared before the row is built.
  for (MainPageRankEntry entry : entries) {
    if (!vipSigns) entry.vip = 0;
    AddRankRow(tab, ++rank, entry);
  }
  // A total that is not above the rows held completes the list.
  if (total <= start + static_cast<int32_t>(entries.size())) SetRankListComplete(tab);
  ShowRankTip();
  PlayerDataHelper::GetInstance()->RequestPendingHeads();
  EnergyPresents().SendFetchPresentList();
}

// [SECTION] Rows

void MainPageUIImpl::AddRankRow(int32_t tab, int32_t rank, const MainPageRankEntry& e) {
  MYUI::ListBoxAdv* list = RankList(tab);
  RankListState* state = RankState(tab);
  if (list == nullptr || state == nullptr) return;
  MYUI::ListBoxAdvItem* row = list->AddItem();
  if (row == nullptr) return;
  // Decides below whether the row shows the entry's values or the current ones of the local
  // player.
  const bool own = IsOwnRow(e.openId);
  ScreenKit::ShowEnergyRowButtons(row, e.openId, own, e.presented);

  TextUtil* text = TextUtil::GetInstance();
  auto* name = Child<MYUI::Label>(row, "userName");
  const std::wstring nickname = Utf8ToWString(e.nickname);
  int32_t nameEnd = 0;
  if (name) {
    text->FitWText(name, nickname, kNameWidth);
    // The label may show a shortened name, so the full one is kept here for the player card.
    name->UserString = e.nickname;
    // The end of the name is where the signs begin. The full name is measured but capped at the
    // label's width: a name of 200 pixels at x 60 ends at 190, one of 80 pixels at 140.
    nameEnd = name->Position.x + std::min(text->MeasureText(name, WStringToUtf8(nickname).c_str()), kNameWidth);
  }
  if (auto* head = Child(row, "picPlayerProfile")) PlayerDataHelper::GetInstance()->SetHeadPicture(e.openId, head, 0);

  int32_t noble = e.noble, vip = e.vip;
  bool nobleShown = false;
  // The own sign shows for any positive noble level, those of other players only for levels 1 and
  // 2.
  if (own) {
    noble = GamePlay::Privileges().GetBestPrivilegeNobleLevel(kOwnNoblePrivilege);
    nobleShown = noble > 0;
    vip = GamePlay::Privileges().GetOwnVipKind();
  } else {
    nobleShown = noble == 1 || noble == 2;
  }
  SetState(row, "MultiPictureNoble", noble);
  ShowIn(row, "MultiPictureNoble", nobleShown);
  // The frame changes from noble level 2 upwards; level 1 keeps the plain state 0.
  SetState(row, "MPicPlayerProfileBG", noble > 1 ? 1 : 0);
  SetState(row, "MultiPictureLumoVip", vip == 1 || vip == 2 ? vip : 0);
  ShowIn(row, "MultiPictureLumoVip", vip == 1 || vip == 2);
  // The frame's UserValue carries the player's level, which has nothing to do with the state drawn
  // above. OnClick relies on this pairing.
  SetUserValue(row, "MPicPlayerProfileBG", e.level);
  SetUserValue(row, "MultiPictureNoble", noble);
  SetUserValue(row, "MultiPictureLumoVip", vip);
  MYUI::Control* nobleSign = Child(row, "MultiPictureNoble");
  MYUI::Control* vipSign = Child(row, "MultiPictureLumoVip");
  // The membership sign moves behind the noble sign if there is one. With the name ending at 190
  // and a noble sign 40 wide, the signs stand at 190 and 235; without it the membership sign
  // stands at 195.
  if (nobleShown && nobleSign) {
    ScreenKit::SetControlX(nobleSign, nameEnd);
    ScreenKit::SetControlX(vipSign, nameEnd + nobleSign->CurrentSize.width + kNobleSignGap);
  } else {
    ScreenKit::SetControlX(vipSign, nameEnd + kNobleSignGap);
  }

  GameConfig* config = GameConfig::GetInstance();
  if (auto* score = Child<MYUI::Label>(row, "lblScore")) {
    // Larger scores are shortened by whole division, so 123456 shows 12 and the unit text, while
    // 99999 is still written out. The quotient of the largest unsigned score also fits int32_t.
    if (e.score > 99999)
      score->SetText(
          lb::FormatTextW("%d%s", {static_cast<int32_t>(e.score / 10000), config->GetTableText(TextId::kTenThousand)}));
    else
      score->SetText(lb::FormatTextW("%d", {static_cast<int32_t>(e.score)}));
  }
  if (auto* caption = Child<MYUI::Label>(row, "lblScoreTxt"))
    caption->SetText(config->GetTableTextW(TextId::kScoreColumn));
  ShowIn(row, "LabelFloor", tab == 2);
  ShowIn(row, "LabelFloorTxt", tab == 2);
  if (tab == 2) {
    if (auto* floor = Child<MYUI::Label>(row, "LabelFloor")) floor->SetText(lb::FormatTextW("%d", {e.floor}));
    if (auto* caption = Child<MYUI::Label>(row, "LabelFloorTxt"))
      caption->SetText(config->GetTableTextW(TextId::kFloorColumn));
  }

  const bool medal = rank >= 1 && rank <= 3;
  // The medal and the three digits exclude each other, so both are set for every row.
  ShowIn(row, "MPTop3", medal);
  for (const char* digit : {"MPRank1", "MPRank2", "MPRank3"}) ShowIn(row, digit, !medal);
  if (medal) {
    SetState(row, "MPTop3", rank - 1);
  } else {
    // Hundreds, tens and units each have their own picture: rank 47 sets the states 0, 4 and 7.
    SetState(row, "MPRank1", (rank / 100) % 10);
    SetState(row, "MPRank2", (rank / 10) % 10);
    SetState(row, "MPRank3", rank % 10);
  }

  if (own) ShowRole(row, Roles().GetCurrentRolePictureId(), Roles().GetCurrentRoleLevel());
  else ShowRole(row, Roles().GetRolePictureId(e.roleId), e.roleLevel);
  ShowPvp(row, own ? MessageManager::GetInstance()->PvpRankLevel() : e.pvpLevel);
  // The pictures were set just now, so the row starts as current. This push has to stay last and
  // happen once per row, or the bits no longer match the row indexes.
  state->pictureBits.push_back(true);
}

// [SECTION] Visible rows

void MainPageUIImpl::InvalidateRowPictures() {
  // Only the marks are lowered for all rows; the visible ones are redrawn at once, the others when
  // scrolling brings them into view.
  for (RankListState& state : rankLists_) std::fill(state.pictureBits.begin(), state.pictureBits.end(), false);
  RefreshVisibleRows();
}

void MainPageUIImpl::RefreshVisibleRows() {
  RefreshVisibleRows(1);
  RefreshVisibleRows(2);
}

void MainPageUIImpl::RefreshVisibleRows(int32_t tab) {
  MYUI::ListBoxAdv* list = RankList(tab);
  RankListState* state = RankState(tab);
  if (list == nullptr || state == nullptr || !list->Visible) return;
  int32_t first = -1, last = -1;
  list->GetVisibleRange(first, last);
  // A first index still below 0 means that no row is in view.
  if (first < 0) return;
  // The limit is the number of bits, not of rows: AddRankRow adds the row first and its bit last,
  // so a row under construction is left out.
  for (int32_t i = first; i <= last && i < static_cast<int32_t>(state->pictureBits.size()); ++i) {
    if (state->pictureBits[static_cast<size_t>(i)]) continue;
    // Marked before the work, so a row without an open id is not looked at again on every scroll.
    state->pictureBits[static_cast<size_t>(i)] = true;
    MYUI::Control* row = list->Items[static_cast<size_t>(i)];
    if (row->UserString.empty()) continue;
    if (IsOwnRow(row->UserString)) {
      if (Roles().HasCurrentRole()) ShowRoleLevel(row, Roles().GetCurrentRoleLevel());
      else ShowIn(row, "ButtonRoleLevel", false);
      ShowPvp(row, MessageManager::GetInstance()->PvpRankLevel());
      ShowRole(row, Roles().GetCurrentRolePictureId(), Roles().GetCurrentRoleLevel());
    } else if (auto* picture = Child<MYUI::Picture>(row, "PictureRole"); picture && picture->UserValue > 0) {
      // The picture id comes from the UserValue that ShowRole stored, as the server's entry is
      // gone by now.
      Roles().ShowRoleHead(picture, picture->UserValue);
    }
    if (auto* head = Child(row, "picPlayerProfile")) PlayerDataHelper::GetInstance()->SetHeadPicture(row->UserString, head, 0);
  }
}

// [SECTION] Paging and touches

void MainPageUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  MainPage::OnScrollY(args);
  // Runs for every scroll event, before the paging tests below can return.
  RefreshVisibleRows();
  if (args == nullptr || args->Value <= 0) return;
  const int32_t tab = args->Sender == ListWeekRank ? 1 : args->Sender == ListTotalRank ? 2 : 0;
  // A null sender would equal a null list pointer and so pick a tab without a list; testing it
  // here keeps the list pointer below valid.
  if (tab == 0 || args->Sender == nullptr || IsRankListComplete(tab)) return;
  MYUI::ListBoxAdv* list = RankList(tab);
  // Back inside its range, the list may ask again at the next pull.
  if (list->ScrollY <= list->MaxScrollY) {
    lastPull = -1;
    return;
  }
  // With MaxScrollY 500, a pull to 510 asks for a page and going on to 520 does not; returning to
  // 500 resets the mark.
  if (lastPull != -1 && lastPull <= list->ScrollY) return;
  lastPull = list->ScrollY;
  if (MainPageStage* stage = MainPageStage::GetInstance()) stage->RequestRankPage(tab);
}

void MainPageUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MainPage::OnClick(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  MYUI::ListBoxAdv* list = RankList(GetCurrentRankTab());
  if (s == nullptr || list == nullptr) return;
  // Climbs from the touched control to the direct child of the current list. A touch outside that
  // list ends at null and is ignored.
  MYUI::Control* row = s;
  while (row && row->Parent != list) row = row->Parent;
  if (row == nullptr || row->UserString.empty()) return;
  const std::string& openId = row->UserString;
  if (s->name == "pnlNormal") {
    ScreenKit::PlayButtonSound();
    PlayerPort::PlayerCard card;
    card.openId = openId;
    card.level = ValueIn(row, "MPicPlayerProfileBG");
    if (auto* name = Child(row, "userName")) card.nickname = name->UserString;
    card.rolePictureId = ValueIn(row, "PictureRole");
    card.pvpLevel = ValueIn(row, "MultiPicture25");
    card.noble = ValueIn(row, "MultiPictureNoble");
    card.vip = ValueIn(row, "MultiPictureLumoVip");
    GamePlay::Players().ShowPlayerInformation(card);
  } else if (s->name == "btnPresentEnergy") {
    ScreenKit::PlayButtonSound();
    GamePlay::EnergyPresents().PresentEnergyTo(openId);
  } else if (s->name == "btnAskForEnergy") {
    ScreenKit::PlayButtonSound();
    GamePlay::EnergyPresents().AskEnergyFrom(openId);
  } else if (s->name == "btnReceiveSwitchOn" || s->name == "btnReceiveSwitchOff") {
    ScreenKit::PlayButtonSound();
    SendReceiveSwitch(s->name == "btnReceiveSwitchOn" ? 1 : 0);
  }
}

void MainPageUIImpl::SendReceiveSwitch(int32_t on) { MessageManager::GetInstance()->SendReceiveSwitch(on); }
