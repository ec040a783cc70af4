// [SECTION] index: bindings | opening and closing | rows | own rank |
// touches and scrolling | sharing
#include "ranks/friend_floor_rank_ui.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/request_fields.h"
#include "platform/text_format.h"
#include "ranks/friend_floor_rank.h"
#include "screens/kit/floor_rank_row.h"
#include "screens/kit/paged_list.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_port.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<FriendFloorRankUI> kBindings[] = {
    LB_BIND_CONTROL(FriendFloorRankUI, LabelNoRankTips), LB_BIND_CONTROL(FriendFloorRankUI, UpBgFloor2),
    LB_BIND_CONTROL(FriendFloorRankUI, UpBgFloor0),      LB_BIND_CONTROL(FriendFloorRankUI, UpBgFloor1),
    LB_BIND_CONTROL(FriendFloorRankUI, Button5),         LB_BIND_CONTROL(FriendFloorRankUI, Picture1),
    LB_BIND_CONTROL(FriendFloorRankUI, MultiPicture4),   LB_BIND_CONTROL(FriendFloorRankUI, MultiPicture3),
    LB_BIND_CONTROL(FriendFloorRankUI, MultiPicture2),   LB_BIND_CONTROL(FriendFloorRankUI, MultiPicture1),
    LB_BIND_CONTROL(FriendFloorRankUI, Label15),         LB_BIND_CONTROL(FriendFloorRankUI, Label10),
    LB_BIND_CONTROL(FriendFloorRankUI, Button4),         LB_BIND_CONTROL(FriendFloorRankUI, Label3),
    LB_BIND_CONTROL(FriendFloorRankUI, Label2),          LB_BIND_CONTROL(FriendFloorRankUI, Label12),
    LB_BIND_CONTROL(FriendFloorRankUI, Picture2),        LB_BIND_CONTROL(FriendFloorRankUI, Picture30),
    LB_BIND_CONTROL(FriendFloorRankUI, Picture6),        LB_BIND_CONTROL(FriendFloorRankUI, btnGlobalRank),
    LB_BIND_CONTROL(FriendFloorRankUI, Button7),         LB_BIND_CONTROL(FriendFloorRankUI, ShareBtn),
    LB_BIND_CONTROL(FriendFloorRankUI, ListBoxAdv1),     LB_BIND_CONTROL(FriendFloorRankUI, Picture8),
    LB_BIND_CONTROL(FriendFloorRankUI, Picture32),       LB_BIND_CONTROL(FriendFloorRankUI, Picture31),
    LB_BIND_CONTROL(FriendFloorRankUI, RankTitle),
};

constexpr int kTabSound = 7;
// Rows drawn around the visible ones while scrolling.
constexpr int32_t kRowsAround = 5;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::SetText;

using ScreenKit::Child;

using GamePlay::FieldText;

// The game's id may fill its array without a terminator, so its length is bounded by the array's
// size. Without a game the result is empty.
std::string OwnOpenId() {
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  return game ? std::string(game->openId, strnlen(game->openId, sizeof game->openId)) : std::string();
}

bool IsGuest() { return GamePlay::GetLoginPlatform() == GamePlay::kPlatformGuest; }

}  // namespace

// The base class loads first; then the table ties this object's control pointers, null until now,
// to the controls of the layout.
void FriendFloorRankUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<FriendFloorRankUI>> FriendFloorRankUI::Bindings() { return kBindings; }

// Returned as a plain Window, but FriendFloorRank::GetWindow casts it back to
// FriendFloorRankUIImpl without a check, so the type made here and that cast must change together.
MYUI::Window* FriendFloorRankUI::Create() {
  return ScreenKit::CreateScreen<FriendFloorRankUIImpl>("FriendFloorRank");
}

// The sprite roots are set before the constructor runs, because the constructor already names its
// sprite sets.
FriendFloorRankUIImpl* FriendFloorRankUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FriendFloorRankUIImpl();
}

// The sets are named once here; Open loads them and Close releases them, so the two are meant to
// be called in turn.
FriendFloorRankUIImpl::FriendFloorRankUIImpl() {
  AddSpriteSet("Rank_1");
  AddSpriteSet("FloorRank");
}

// [SECTION] opening and closing

void FriendFloorRankUIImpl::Open() {
  // Loaded before the animations below are started on the pictures.
  LoadSpriteSets();
  ScreenKit::PlayLoopAnimation(Picture30);
  ClearList();
  GamePlay::Shares().ResetShareState(kShareId);
  ShowShareControlsIfAllowed();
  ScreenKit::OpenFloorRankCorner(Corner(), ListBoxAdv1, Label2, Picture1);
  SetText(Label3, TextId::kBack);
  if (Button7) Button7->SetText(Config()->GetTableTextW(TextId::kFriendFloorRankFriendsTab));
  if (btnGlobalRank) btnGlobalRank->SetText(Config()->GetTableTextW(TextId::kFriendFloorRankGlobalTab));
  for (MYUI::Control* c : {Picture32, Picture31, Picture30}) ScreenKit::PlayLoopAnimation(c);
  // The stage keeps its tab between visits, so the buttons follow it rather than start at the
  // friends' tab. Without a stage the friends' tab is assumed.
  ShowTabButtons(stage ? stage->CurrentTab() : 0);
  if (!Visible) SetVisible(true);
  const bool guest = IsGuest();
  // The label is hidden for players who are logged in; for a guest ShowTabButtons has just set its
  // words.
  SetShown(LabelNoRankTips, guest);
}

// The rows are removed and the window hidden before the sprite sets are released, so nothing on
// screen still needs them.
void FriendFloorRankUIImpl::Close() {
  ClearList();
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

// The open tab's button is disabled and the other enabled: for tab 1, Button7 leads back to the
// friends and btnGlobalRank is off.
void FriendFloorRankUIImpl::ShowTabButtons(int32_t tab) {
  if (Button7) Button7->SetEnabled(tab != 0);
  if (btnGlobalRank) btnGlobalRank->SetEnabled(tab == 0);
  // A guest is told why each tab stays empty, in that tab's words.
  if (IsGuest()) SetText(LabelNoRankTips, tab == 1 ? TextId::kGuestCannotRankEveryone : TextId::kGuestCannotRank);
}

// [SECTION] rows

void FriendFloorRankUIImpl::ClearList() {
  // The keys are controls inside the list's rows, so the map is emptied along with the list. A key
  // left behind could match a new control that happens to get the same address.
  rows.clear();
  ClearRankRows(ListBoxAdv1);
}

// Adds rows below those present and clears nothing. first is the zero-based place of entries[0]:
// with first 25, the entry at i = 3 gets index 28. A caller that redraws from the top calls
// ClearList and passes 0.
void FriendFloorRankUIImpl::FillFriendList(std::span<const FriendFloorRankEntry> entries, int32_t first) {
  SetShown(ListBoxAdv1, true);
  HideLoading();
  const std::string own = OwnOpenId();
  for (size_t i = 0; i < entries.size(); ++i) {
    const FriendFloorRankEntry& e = entries[i];
    // The values follow the order of the struct's fields, so badgeLevel lands in noble. The
    // closing 0 holds the place of rolePictureId, which is filled in next.
    FriendFloorRankRowInfo info{FieldText(e.openId), FieldText(e.nickName), static_cast<int32_t>(e.badgeLevel),
                                static_cast<int32_t>(e.level), 0};
    // The player's own row shows the role chosen now, not last sent.
    info.rolePictureId = info.openId == own ? GamePlay::Roles().GetCurrentRolePictureId() : GamePlay::Roles().GetRolePictureId(e.roleId);
    AddRow(info, static_cast<int32_t>(e.score), first + static_cast<int32_t>(i));
  }
  // Asked for once, after the whole page has its rows, not once per row.
  GamePlay::PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

// Works like FillFriendList, but badge, level and role picture stay 0. Nothing reads these zeros
// for a player card, because OnClick ignores rows while tab 1 is current.
void FriendFloorRankUIImpl::FillGlobalList(std::span<const GamePlay::RankEntry> entries, int32_t first) {
  SetShown(ListBoxAdv1, true);
  HideLoading();
  for (size_t i = 0; i < entries.size(); ++i) {
    const GamePlay::RankEntry& e = entries[i];
    AddRow({FieldText(e.openId), FieldText(e.nickName), 0, 0, 0}, static_cast<int32_t>(e.score),
           first + static_cast<int32_t>(i));
  }
  GamePlay::PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

void FriendFloorRankUIImpl::AddRow(const FriendFloorRankRowInfo& info, int32_t score, int32_t rankIndex) {
  if (ListBoxAdv1 == nullptr) return;
  MYUI::ListBoxAdvItem* row = ListBoxAdv1->AddItem();
  if (row == nullptr) return;
  row->UserString = info.openId;
  // The background is the part of a row that takes the touch, so it is the key under which OnClick
  // finds the player. A row without it is still filled in but opens nothing.
  if (MYUI::Control* back = Child(row, "bgImg4")) {
    rows[back] = info;
    back->AcceptInput = true;
    back->SetCanPress(true);
    back->SetVisible(true);
  }
  ScreenKit::FillFloorRankRow(row, info.openId, info.nickname, score, TextId::kFriendFloorRankScore, rankIndex);
  ListBoxAdv1->InvalidateLayout();
}

// [SECTION] own rank

ScreenKit::OwnFloorRank FriendFloorRankUIImpl::Corner() const {
  return {Label12, Label10, Label15, {MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4}};
}

// The share controls are decided again on each call, so they are refreshed whenever the stage
// shows a rank, not just when the window opens.
void FriendFloorRankUIImpl::SetSelfRank(int32_t rank) {
  ShowShareControlsIfAllowed();
  ScreenKit::ShowOwnFloorRank(Corner(),
                              {Picture2, Picture6, Button5, Picture8, Picture32, Label2, Picture1}, rank);
}

// [SECTION] touches and scrolling

void FriendFloorRankUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  FriendFloorRankUI::OnTouchUp(args);
  // The base class gets the event first; from here the sender decides. Row backgrounds match none
  // of these branches and are handled in OnClick.
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == Button4 || s == Label3) {
    ScreenKit::PlayButtonSound();
    GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kMap);
  } else if (s == btnGlobalRank) {
    // The buttons switch before the stage is told, so they change at once and do not wait for a
    // page from the server.
    ShowTabButtons(1);
    SoundManager::GetInstance()->PlaySound(kTabSound);
    if (stage) stage->SelectTab(1);
  } else if (s == Button7) {
    ShowTabButtons(0);
    SoundManager::GetInstance()->PlaySound(kTabSound);
    if (stage) stage->SelectTab(0);
  } else if (s == Button5) {
    const int32_t own = stage ? stage->OwnRank(stage->CurrentTab()) : 0;
    // Ranks count from 1 and rows from 0: rank 4 scrolls to 105 * 3 = 315, the top of the fourth
    // row. A rank below 1 means there is no row to go to, and the list stays where it is.
    if (own >= 1 && ListBoxAdv1) ListBoxAdv1->ScrollToY(kRowHeight * (own - 1));
    ScreenKit::PlayButtonSound();
  } else if (s == ShareBtn) {
    ScreenKit::PlayButtonSound();
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  }
}

void FriendFloorRankUIImpl::OnClick(MYUI::UIEventArgs* args) {
  FriendFloorRankUI::OnClick(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Rows open a player just in the friends' tab; the stage is needed to know which tab is current.
  if (s == nullptr || stage == nullptr || stage->CurrentTab() != 0) return;
  // Looked up with find, because operator[] would add an empty entry for every other control that
  // is clicked.
  auto it = rows.find(s);
  if (it == rows.end()) return;
  ScreenKit::PlayButtonSound();
  const FriendFloorRankRowInfo& info = it->second;
  // The player's own row leads to the own profile; any other row fills a card from what AddRow
  // stored, without asking the stage.
  if (info.openId == OwnOpenId()) {
    GamePlay::Players().ShowOwnProfile();
    return;
  }
  GamePlay::PlayerPort::PlayerCard card;
  card.openId = info.openId;
  card.nickname = info.nickname;
  card.level = info.level;
  card.rolePictureId = info.rolePictureId;
  card.noble = info.noble;
  GamePlay::Players().ShowPlayerInformation(card);
}

void FriendFloorRankUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  FriendFloorRankUI::OnScrollY(args);
  // This can hold for many scroll events in a row. The stage's mark lets one request through per
  // list length, so no check is needed here.
  if (ScreenKit::ScrolledNearEnd(ListBoxAdv1, args, kRowHeight, kRowsAround) && stage) stage->RequestNextPage();
}

// [SECTION] sharing

FriendFloorRankUIImpl::ShareParts FriendFloorRankUIImpl::PartsOfShare() { return {{Button5}, kShareId}; }

void FriendFloorRankUIImpl::ShowShareControls(bool shown) { SetShown(ShareBtn, shown); }
