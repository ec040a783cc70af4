// [SECTION] index: bindings | filling | showing and closing | the server's
// values | honours | touches
#include "social/personal_information_ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "app/game.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/screen_kit.h"
#include "social/personal_information_stage.h"
#include "social/player_level.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"
#include "ui/text_util.h"

// One flag serves the whole class, not each popup, which fits the rule that a single popup is kept
// for the process. A second instance would find it already set and get neither captions nor honour
// items.
bool PersonalInformationUIImpl::HonourListBuilt = false;

namespace {

using ScreenKit::SetShown;

// [SECTION] bindings

using PI = PersonalInformation;
// Ties each layout member to its control. A member added to the layout class needs an entry here
// too, otherwise it stays null and the null checks below quietly leave it out.
const MYUI::ControlBinding<PI> kBindings[] = {
    LB_BIND_CONTROL(PI, PictureRole),          LB_BIND_CONTROL(PI, LabelCrownNum1),
    LB_BIND_CONTROL(PI, LabelCrownNum2),       LB_BIND_CONTROL(PI, LabelCrownNum3),
    LB_BIND_CONTROL(PI, PanelNextReward),      LB_BIND_CONTROL(PI, ButtonHelp),
    LB_BIND_CONTROL(PI, LabelUnlockSong),      LB_BIND_CONTROL(PI, LabelUnlockSongCondition),
    LB_BIND_CONTROL(PI, btnClose),             LB_BIND_CONTROL(PI, lblTitle),
    LB_BIND_CONTROL(PI, ButtonLeft),           LB_BIND_CONTROL(PI, ButtonRight),
    LB_BIND_CONTROL(PI, ListBoxGuild),         LB_BIND_CONTROL(PI, lblWeekFloorNum),
    LB_BIND_CONTROL(PI, lblWeekFloorScore),    LB_BIND_CONTROL(PI, lblWeekFloorRank),
    LB_BIND_CONTROL(PI, lblWeekFloorNumText),  LB_BIND_CONTROL(PI, lblWeekFloorScoreText),
    LB_BIND_CONTROL(PI, lblWeekFloorRankText), LB_BIND_CONTROL(PI, lblTotalFloorNum),
    LB_BIND_CONTROL(PI, lblTotalFloorScore),   LB_BIND_CONTROL(PI, lblTotalFloorRank),
    LB_BIND_CONTROL(PI, lblTotalFloorNumText), LB_BIND_CONTROL(PI, lblTotalFloorScoreText),
    LB_BIND_CONTROL(PI, lblTotalFloorRankText), LB_BIND_CONTROL(PI, LabelLumoVip),
    LB_BIND_CONTROL(PI, MPLumoVip),            LB_BIND_CONTROL(PI, LabelHonor),
    LB_BIND_CONTROL(PI, MultiPictureNoble),    LB_BIND_CONTROL(PI, btnPvpRankLevel),
    LB_BIND_CONTROL(PI, MultiPicture1),        LB_BIND_CONTROL(PI, MultiPicture2),
    LB_BIND_CONTROL(PI, pnlExp),               LB_BIND_CONTROL(PI, prgExp),
    LB_BIND_CONTROL(PI, lblExp),               LB_BIND_CONTROL(PI, btnLevel),
    LB_BIND_CONTROL(PI, picPlayerProfile),     LB_BIND_CONTROL(PI, MPicPlayerProfileBG),
    LB_BIND_CONTROL(PI, lblPlayerName),        LB_BIND_CONTROL(PI, PictureMask),
};

// The noble level that best grants this privilege is the badge shown.
constexpr int32_t kBadgePrivilege = 1;
constexpr int32_t kMembershipPlatform = 2;
constexpr int32_t kNobleBadgeGap = 5;
constexpr int32_t kNameToStarsGap = 14;
constexpr const char* kHonourFolder = "res/icon/honor";
// Added to a medal's icon name to get the file shown while the medal is unearned. SetHonour builds
// names with it and OnFinish recognises them by it, so both must use the same suffix.
constexpr const char* kGraySuffix = "_gray";

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// Takes UTF-8 and ignores a null label, so the filling code can name a control without checking
// that the layout had it.
void SetText(MYUI::Label* label, const std::string& text) {
  if (label) label->SetText(Utf8ToWString(text));
}

void SetNumber(MYUI::Label* label, int32_t n) { SetText(label, std::to_string(n)); }

// A rank of 0 means not ranked.
void SetRank(MYUI::Label* label, int32_t rank) { SetText(label, rank == 0 ? std::string("-") : std::to_string(rank)); }

void SetState(MYUI::MultiPicture* picture, int32_t state) {
  if (picture) picture->SetState(static_cast<uint32_t>(state));
}

// The id sits in a fixed array that may be filled to its last byte without a terminator, so the
// length is bounded by the array's size. Without a game object the result is empty.
std::string OwnOpenId() {
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  return game ? std::string(game->openId, strnlen(game->openId, sizeof game->openId)) : std::string();
}

const GamePlay::TableReader* Tables() { return GamePlay::TableReader::GetInstance(); }

std::string IconNameOf(const GamePlay::MedalRow& row) { return std::string(row.iconName.c_str()); }

}  // namespace

// The control members are null until the binding here has run, so the card can only be filled
// usefully after loading.
void PersonalInformation::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PersonalInformation>> PersonalInformation::Bindings() { return kBindings; }

// The window is hidden again if creation left it visible. Show is what puts it on screen, after
// loading its sprites and clearing old values.
MYUI::Window* PersonalInformation::Create() {
  MYUI::Window* window = ScreenKit::CreateScreen<PersonalInformationUIImpl>("PersonalInformation");
  if (window && window->Visible) window->SetVisible(false);
  return window;
}

PersonalInformationUIImpl* PersonalInformationUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PersonalInformationUIImpl();
}

PersonalInformationUIImpl::PersonalInformationUIImpl() { AddSpriteSet("PersonalInformation"); }

// Icon downloads are requested with this object as their listener, so it must be withdrawn before
// the memory goes, or a download that finishes later would call a destroyed popup. The role loader
// is made by SetInfo and owned here.
PersonalInformationUIImpl::~PersonalInformationUIImpl() {
  GamePlay::DownloadManager::GetInstance()->RemoveListener(this);
  delete RoleLoader;
}

// [SECTION] filling

void PersonalInformationUIImpl::ShowOwnInfo() {
  GamePlay::MessageManager* messages = GamePlay::MessageManager::GetInstance();
  // The player's own values go through the same SetInfo as anyone else's. Passing the own open id
  // is what makes SetInfo show the experience and next-reward panels.
  SetInfo(OwnOpenId(), GamePlay::PlayerLevel::GetInstance()->Level, messages->GetNickname(),
          GamePlay::RoleDataManager::GetInstance()->GetCurrentRolePictureId(), messages->PvpRankLevel(),
          GamePlay::Privileges().GetBestPrivilegeNobleLevel(kBadgePrivilege), GamePlay::Privileges().GetOwnVipKind());
}

int32_t PersonalInformationUIImpl::GetNextUnlockLevel(int32_t level) {
  const GamePlay::TableReader* tables = Tables();
  if (tables == nullptr) return 0;
  const int32_t n = tables->Count<GamePlay::LevelRow>();
  for (int32_t i = 0; i < n; ++i) {
    const GamePlay::LevelRow* row = tables->Row<GamePlay::LevelRow>(i);
    // The scan stops at the first match and does not look for the smallest, so the table's rows
    // must be in rising level order. With unlocks at levels 5, 10 and 15, level 10 gives 15,
    // because the comparison is strict, and level 15 gives 0, meaning no unlock is left.
    if (row && row->level > level && row->songUnlock == 1) return row->level;
  }
  return 0;
}

// Fills what the caller already knows and asks the server for the rest, which arrives later
// through SetCrowns, SetFloorRecord and SetHonour. It also places the noble badge, from which
// SetHonour measures the position of the stars, so it has to run before that answer is applied.
void PersonalInformationUIImpl::SetInfo(const std::string& openId, int32_t level, const std::string& nickname,
                                        int32_t rolePictureId, int32_t rankLevel, int32_t nobleLevel,
                                        int32_t membershipLevel) {
  GamePlay::GameConfig* config = Config();
  GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(openId, picPlayerProfile, 1);
  if (btnLevel) btnLevel->SetText(Utf8ToWString("Lv " + std::to_string(level)));
  TextUtil::GetInstance()->FitName(lblPlayerName, nickname.c_str(), kNameWidth);
  // Experience and the next unlock come from this device's own player data, so for another
  // player's id both panels are hidden rather than filled with the wrong person's numbers.
  if (openId != OwnOpenId()) {
    SetShown(pnlExp, false);
    SetShown(PanelNextReward, false);
  } else {
    const float ratio = GamePlay::PlayerLevel::GetInstance()->GetExpRatio();
    if (prgExp) {
      // The bar receives the raw ratio; only the text below is limited. Both fields are set
      // together, so the bar stands at the new value at once.
      prgExp->Progress = ratio;
      prgExp->Current = ratio;
      prgExp->Invalidate();
    }
    // A ratio that is not a number or out of range shows as the nearest
    // sensible percentage rather than an undefined conversion.
    const float percent = std::isfinite(ratio) ? std::clamp(ratio * 100.0f, 0.0f, 1.0e6f) : 0.0f;
    // The cast drops the fraction: a ratio of 0.379 reads 37%. A ratio above 1 is not cut to 100,
    // so 1.5 reads 150%.
    SetText(lblExp, std::to_string(static_cast<int32_t>(percent)) + "%");
    SetShown(pnlExp, true);
    const int32_t next = GetNextUnlockLevel(level);
    SetText(LabelUnlockSongCondition, config->GetTableText(TextId::kProfileUnlockAt) + "Lv " + std::to_string(next));
    // A result of 0 means no later level unlocks a song. The panel is then hidden, and with it the
    // "Lv 0" text just written.
    SetShown(PanelNextReward, next > 0);
  }
  // Made on the first fill and reused afterwards; the destructor deletes it.
  if (RoleLoader == nullptr) RoleLoader = RolePictureLoader::Construct();
  RoleLoader->SetPictureById(PictureRole, rolePictureId, "hd", "RoleHD");
  GamePlay::PersonalInformationStage::GetInstance()->RequestPlayerInfo(openId);
  // Rank levels count from 1 and picture states from 0, so level 3 selects state 2. Level 0, no
  // rank yet, shares state 0 with level 1 instead of going negative.
  SetState(MultiPicture2, rankLevel < 1 ? 0 : rankLevel - 1);
  SetState(MultiPicture1, rankLevel < 1 ? 0 : rankLevel - 1);

  // Both conditions are needed: the right login platform and the signs switched on. Otherwise the
  // badge and its label are hidden and the membership level passed in goes unused.
  const bool membership = GamePlay::GetLoginPlatform() == kMembershipPlatform && GamePlay::Privileges().VipSignsOn();
  SetShown(MPLumoVip, membership);
  SetShown(LabelLumoVip, membership);
  if (membership) {
    SetState(MPLumoVip, membershipLevel);
    SetText(LabelLumoVip, config->GetTableText(membershipLevel == 2   ? TextId::kProfileMemberHigh
                                               : membershipLevel == 1 ? TextId::kProfileMemberLow
                                                                      : TextId::kProfileMemberNone));
  }
  // Guests get no noble badge and the plain picture background. The early return skips everything
  // below, so a step that guests need too must be placed above it.
  if (GamePlay::GetLoginPlatform() == GamePlay::kPlatformGuest) {
    SetShown(MultiPictureNoble, false);
    SetState(MPicPlayerProfileBG, 0);
    return;
  }
  if (MultiPictureNoble && lblPlayerName) {
    // The badge follows the measured width of the nickname, but at most 200 from the label's left
    // edge. With the label at 100, a name 80 wide puts it at 180 and one 260 wide at 300. It is
    // moved even when it will be hidden, because SetHonour puts the stars relative to its
    // position.
    const int32_t width = TextUtil::GetInstance()->MeasureText(lblPlayerName, nickname.c_str());
    ScreenKit::SetControlX(MultiPictureNoble,
                           lblPlayerName->Position.x + std::clamp(width, 0, kNobleBadgeMaxOffset));
  }
  SetShown(MultiPictureNoble, nobleLevel > 0);
  if (nobleLevel > 0) SetState(MultiPictureNoble, nobleLevel);
  // Level 1 has a badge but keeps the plain background; the other background starts at level 2.
  SetState(MPicPlayerProfileBG, nobleLevel > 1 ? 1 : 0);
}

// [SECTION] showing and closing

void PersonalInformationUIImpl::Show() {
  // Show loads the sprite sets that Close releases. Reset then blanks the server's values, so
  // crowns, records or stars filled in before Show are lost and have to be set again after it.
  LoadSpriteSets();
  Reset();
  BringToFront();
  if (!Visible) SetVisible(true);
}

void PersonalInformationUIImpl::Close() {
  // The popup is hidden, not destroyed. Its honour items and captions therefore survive, which is
  // why Reset need not build them again.
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void PersonalInformationUIImpl::Reset() {
  GamePlay::GameConfig* config = Config();
  // These labels are filled only by the server's answer. Blanking them on each showing keeps the
  // last player's numbers from standing under a new name while that answer is awaited.
  for (MYUI::Label* label : {LabelCrownNum1, LabelCrownNum2, LabelCrownNum3, lblWeekFloorNum, lblWeekFloorScore,
                             lblWeekFloorRank, lblTotalFloorNum, lblTotalFloorScore, lblTotalFloorRank})
    SetText(label, "");
  SetText(LabelHonor, config->GetTableText(TextId::kProfileStars) + "0");
  // Everything above runs on each showing, everything below once. The flag is set before the
  // tables are read and is not cleared if they are absent, so they must be loaded before the first
  // showing, or the honour list stays empty.
  if (HonourListBuilt) return;
  HonourListBuilt = true;
  const std::pair<MYUI::Label*, int32_t> captions[] = {
      {lblTitle, TextId::kProfileTitle},
      {lblWeekFloorNumText, TextId::kProfileWeekFloors},
      {lblWeekFloorScoreText, TextId::kProfileWeekScore},
      {lblWeekFloorRankText, TextId::kProfileWeekRank},
      {lblTotalFloorNumText, TextId::kProfileTotalFloors},
      {lblTotalFloorScoreText, TextId::kProfileTotalScore},
      {lblTotalFloorRankText, TextId::kProfileTotalRank},
      {LabelUnlockSong, TextId::kProfileUnlockSong},
  };
  for (const auto& [label, text] : captions) SetText(label, config->GetTableText(text));
  const int32_t rankLevel = GamePlay::MessageManager::GetInstance()->PvpRankLevel();
  SetState(MultiPicture2, rankLevel - 1);
  SetState(MultiPicture1, rankLevel - 1);
  if (ListBoxGuild) {
    // The honours form a single row, so the list may be dragged sideways only.
    ListBoxGuild->Vertical = false;
    ListBoxGuild->SetDragScrollY(false);
    ListBoxGuild->SetDragScrollX(true);
    ListBoxGuild->SetScrollY(0);
  }
  const GamePlay::TableReader* tables = Tables();
  const int32_t n = tables ? tables->Count<GamePlay::MedalRow>() : 0;
  for (int32_t i = 0; i < n; ++i) {
    const GamePlay::MedalRow* row = tables->Row<GamePlay::MedalRow>(i);
    // Rows with an id below 1 are left out of the list. The order of the table is the order of the
    // honours on screen, and SetHonour relies on it to find how far the player has come.
    if (row && row->id >= 1) AddHonourItem(row->id, row->starNeeded);
  }
}

void PersonalInformationUIImpl::AddHonourItem(int32_t id, int32_t starNeeded) {
  MYUI::ListBoxAdvItem* item = ListBoxGuild ? ListBoxGuild->AddItem() : nullptr;
  if (item == nullptr) return;
  // The medal id kept on the item is the only link back to its table row; SetHonour and OnFinish
  // look the row up by it.
  item->UserValue = id;
  auto* label = MYUI::ControlAs<MYUI::Label>(item->FindControlByName("LabelStarValue"));
  SetText(label, lb::FormatText("%d%s", {starNeeded, Config()->GetTableText(TextId::kProfileStarUnit)}));
}

// [SECTION] the server's values

void PersonalInformationUIImpl::SetCrowns(int32_t c1, int32_t c2, int32_t c3) {
  SetNumber(LabelCrownNum1, c1);
  SetNumber(LabelCrownNum2, c2);
  SetNumber(LabelCrownNum3, c3);
}

void PersonalInformationUIImpl::SetFloorRecord(int32_t weekCount, int32_t weekScore, int32_t weekRank,
                                               int32_t totalCount, int32_t totalScore, int32_t totalRank) {
  SetNumber(lblWeekFloorNum, weekCount);
  SetNumber(lblWeekFloorScore, weekScore);
  SetNumber(lblTotalFloorNum, totalCount);
  SetNumber(lblTotalFloorScore, totalScore);
  // Ranks go through SetRank so that 0 reads "-", while a count or score of 0 is a real value and
  // is printed as 0.
  SetRank(lblWeekFloorRank, weekRank);
  SetRank(lblTotalFloorRank, totalRank);
}

// [SECTION] honours

void PersonalInformationUIImpl::SetHonour(int32_t starValue) {
  SetText(LabelHonor, lb::FormatText("%s%d", {Config()->GetTableText(TextId::kProfileStars), starValue}));
  if (LabelHonor && MultiPictureNoble && lblPlayerName) {
    // Without a badge the stars take its place, after the name's box (a
    // place counted from the name's left edge fell on a long name), a
    // word's space away so the two never read as one.
    const int32_t x = MultiPictureNoble->Visible
                          ? MultiPictureNoble->Position.x + MultiPictureNoble->CurrentSize.width + kNobleBadgeGap
                          : MultiPictureNoble->Position.x + kNameToStarsGap;
    ScreenKit::SetControlX(LabelHonor, x);
  }
  if (ListBoxGuild == nullptr) return;
  const GamePlay::TableReader* tables = Tables();
  int32_t mark = -1;
  int32_t last = -1;
  const std::vector<MYUI::Control*> items = ListBoxGuild->Items;
  for (size_t i = 0; i < items.size(); ++i) {
    // Counted before the row lookup, so an item whose medal is gone from the table still counts
    // towards the end of the list.
    last = static_cast<int32_t>(i);
    const GamePlay::MedalRow* row = tables ? tables->Find<GamePlay::MedalRow>(items[i]->UserValue) : nullptr;
    if (row == nullptr) continue;
    const bool earned = row->starNeeded <= starValue;
    std::string icon = IconNameOf(*row);
    if (!earned) {
      icon += kGraySuffix;
      // Remembers the item before the first unearned one. With medals at 10, 20, 30 and 40 stars
      // and a value of 35, the first three are earned, item 3 is the first grey one and the mark
      // is 2.
      if (mark < 0) mark = static_cast<int32_t>(i) - 1;
    }
    SetHonourIcon(MYUI::ControlAs<MYUI::Picture>(items[i]->FindControlByName("PictureIcon")), icon, true);
  }
  // With no mark, as when all medals are earned, the last item is used. The list is scrolled to
  // one item before the chosen one, so the newest honour has its predecessor to its left: mark 2
  // scrolls to item 1, and four earned medals scroll to item 2.
  const int32_t page = mark >= 0 ? mark : last;
  if (page > 0) {
    ScrollHonourList(page - 1);
  } else {
    ListBoxGuild->SetScrollY(0);
  }
}

// Shows the icon from the local cache if the file is there. If not, it hides the picture and, when
// allowed, requests a download whose end comes back through OnFinish, which calls this method
// again with downloading forbidden.
void PersonalInformationUIImpl::SetHonourIcon(MYUI::Picture* picture, const std::string& iconName,
                                              bool downloadAllowed) {
  if (picture == nullptr) return;
  // The name comes from a downloaded table: it may name one file of the
  // icon folder and nothing else.
  if (!lb::IsSafeComponent(iconName + ".png")) {
    LB_LOG("PersonalInformationUIImpl::SetHonourIcon.Refused icon name \"%s\".", iconName.c_str());
    picture->SetVisible(false);
    return;
  }
  const std::string file = iconName + ".png";
  const std::string local = GetCachesResPath() + "/icon/honor/" + file;
  if (lb::IsRegularFile(local)) {
    const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(local);
    // A file that gives no image leaves the picture as it was and is not fetched again from here.
    if (image.IsEmpty()) return;
    picture->BackImageA = image;
    picture->Invalidate();
    picture->SetVisible(true);
  } else if (downloadAllowed) {
    // Hidden while the file is on its way, so that an earlier icon, such as the grey one of a
    // medal just earned, does not stand for the new state.
    picture->SetVisible(false);
    GamePlay::DownloadManager::GetInstance()->AddRequest(Config()->GetSongResUrl() + "icon/honor/" + file, file,
                                                         kHonourFolder, this, 1, 2, 0, 0);
  }
}

// The first item's width stands for all of them, so the items must be equally wide. It is 0 for a
// missing or empty list, which callers that divide by it have to check.
int32_t PersonalInformationUIImpl::ItemWidth() const {
  if (ListBoxGuild == nullptr || ListBoxGuild->Items.empty()) return 0;
  return ListBoxGuild->Items.front()->CurrentSize.width;
}

void PersonalInformationUIImpl::ScrollHonourList(int32_t page) {
  if (ListBoxGuild == nullptr || page < 0 || page >= static_cast<int32_t>(ListBoxGuild->Items.size())) return;
  // A page here is one item, not one screenful. The offset is held to the end of the list: with
  // items 120 wide and a maximum of 400, page 4 asks for 480 and gets 400. A page outside the list
  // was ignored above, so the left arrow does nothing at the first item.
  ListBoxGuild->SetScrollX(std::min(page * ItemWidth(), ListBoxGuild->MaxScrollX));
}

void PersonalInformationUIImpl::OnFinish(const std::string& fileName) {
  if (ListBoxGuild == nullptr) return;
  // Cuts at the first dot, so "gold_gray.png" gives "gold_gray". Icon names in the table must
  // therefore contain no dot themselves.
  const std::string stem = fileName.substr(0, fileName.find('.'));
  const GamePlay::TableReader* tables = Tables();
  for (MYUI::Control* item : std::vector<MYUI::Control*>(ListBoxGuild->Items)) {
    const GamePlay::MedalRow* row = tables ? tables->Find<GamePlay::MedalRow>(item->UserValue) : nullptr;
    if (row == nullptr) continue;
    // Matched whole: a name contained in another ("a" in "ab", "a_gray")
    // must not take that icon.
    const std::string icon = IconNameOf(*row);
    // An empty icon name is passed over first, since with the suffix added it would match a file
    // called just "_gray".
    if (icon.empty() || (stem != icon && stem != icon + kGraySuffix)) continue;
    // Downloading is forbidden here: if the file is still not in the cache, asking again from the
    // finish callback could repeat without end.
    SetHonourIcon(MYUI::ControlAs<MYUI::Picture>(item->FindControlByName("PictureIcon")), stem, false);
  }
}

// [SECTION] touches

void PersonalInformationUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == PictureMask || s == btnClose) {
    ScreenKit::PlayBackSound();
    Close();
  } else if (s == ButtonLeft || s == ButtonRight) {
    ScreenKit::PlayButtonSound();
    const int32_t width = ItemWidth();
    // The width is the divisor below, so an empty list has to leave here.
    if (ListBoxGuild == nullptr || width <= 0) return;
    // The division gives the item at the left edge, even when a drag stopped partway through it.
    // At an offset of 250 with items 120 wide, that is item 2, so left goes to 1 and right to 3.
    ScrollHonourList(ListBoxGuild->ScrollX / width + (s == ButtonLeft ? -1 : 1));
  } else if (s == MPLumoVip) {
    if (!GamePlay::Privileges().VipSignsOn()) return;
    ScreenKit::PlayButtonSound();
    Close();
    GamePlay::Privileges().ShowVipUI();
  } else if (s == ButtonHelp) {
    ScreenKit::PlayButtonSound();
    // Made on the first tap and kept for later ones. The cast is unchecked, so FloorDetail::Create
    // must go on returning a FloorDetailUIImpl.
    if (HelpPopup == nullptr) HelpPopup = static_cast<FloorDetailUIImpl*>(FloorDetail::Create());
    if (HelpPopup) HelpPopup->Show(FloorDetailUIImpl::kProfile);
  } else if (s == btnPvpRankLevel || (btnPvpRankLevel && s->Parent == btnPvpRankLevel)) {
    Close();
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kPvpRankLevel);
  }
}
