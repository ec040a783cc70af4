// [SECTION] index: bindings and helpers | entry and tabs | floor rows |
// points box | touches | rank rows | per frame | sharing
#include "modes/floor/short_floor_mode_ui.h"

#include <algorithm>
#include <cstdint>

#include "app/game.h"
#include "core/game_timer.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/energy_present_port.h"
#include "screens/kit/energy_rank_row.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_port.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

using GamePlay::GameConfig;
using GamePlay::Roles;
using GamePlay::Shares;
using GamePlay::MissionRow;
using GamePlay::ShortFloorEntry;
using GamePlay::ShortFloorModeStage;
using ScreenKit::SetShown;

// [SECTION] bindings and helpers

namespace {

// Fills and runs the short floor window: a tab of floor rows, a tab of friend ranks and the points
// bar. The stage pushes data in through SetFloors, SetBoxPoints and AddRankRow, and touches go
// back to it as floor ids or page requests. Rows remember what they stand for in their controls'
// UserValue and UserString, so the code that fills a row and the click handlers must agree on each
// meaning. Refresh returns the window to its first tab with no floors, so data has to be set after
// it. Update drives the countdown and a periodic rank request.
const MYUI::ControlBinding<ShortFloorMode> kBindings[] = {
    LB_BIND_CONTROL(ShortFloorMode, picEffOpenBoxAddSfx),
    LB_BIND_CONTROL(ShortFloorMode, PictureShareSfx),
    LB_BIND_CONTROL(ShortFloorMode, ShareBtn),
    LB_BIND_CONTROL(ShortFloorMode, Label7),
    LB_BIND_CONTROL(ShortFloorMode, pnlInstruction),
    LB_BIND_CONTROL(ShortFloorMode, Label22),
    LB_BIND_CONTROL(ShortFloorMode, Label21),
    LB_BIND_CONTROL(ShortFloorMode, Label20),
    LB_BIND_CONTROL(ShortFloorMode, Label19),
    LB_BIND_CONTROL(ShortFloorMode, Label18),
    LB_BIND_CONTROL(ShortFloorMode, Label17),
    LB_BIND_CONTROL(ShortFloorMode, Label16),
    LB_BIND_CONTROL(ShortFloorMode, Label15),
    LB_BIND_CONTROL(ShortFloorMode, Label14),
    LB_BIND_CONTROL(ShortFloorMode, Label13),
    LB_BIND_CONTROL(ShortFloorMode, Picture1),
    LB_BIND_CONTROL(ShortFloorMode, ButtonDesc),
    LB_BIND_CONTROL(ShortFloorMode, ButtonHideSong),
    LB_BIND_CONTROL(ShortFloorMode, SongNameTxt),
    LB_BIND_CONTROL(ShortFloorMode, Label12),
    LB_BIND_CONTROL(ShortFloorMode, Button1),
    LB_BIND_CONTROL(ShortFloorMode, ListBoxAdv1),
    LB_BIND_CONTROL(ShortFloorMode, btnHome),
    LB_BIND_CONTROL(ShortFloorMode, picHomeIcon),
    LB_BIND_CONTROL(ShortFloorMode, pnlRank),
    LB_BIND_CONTROL(ShortFloorMode, picGift),
    LB_BIND_CONTROL(ShortFloorMode, lblSNum),
    LB_BIND_CONTROL(ShortFloorMode, pnlTab2),
    LB_BIND_CONTROL(ShortFloorMode, lblSelect2),
    LB_BIND_CONTROL(ShortFloorMode, lblUnSelect2),
    LB_BIND_CONTROL(ShortFloorMode, picArrow2),
    LB_BIND_CONTROL(ShortFloorMode, picUnSelect2),
    LB_BIND_CONTROL(ShortFloorMode, picSelect2),
    LB_BIND_CONTROL(ShortFloorMode, pnlTab1),
    LB_BIND_CONTROL(ShortFloorMode, lblSelect1),
    LB_BIND_CONTROL(ShortFloorMode, lblUnSelect1),
    LB_BIND_CONTROL(ShortFloorMode, picArrow1),
    LB_BIND_CONTROL(ShortFloorMode, picUnSelect1),
    LB_BIND_CONTROL(ShortFloorMode, picSelect1),
    LB_BIND_CONTROL(ShortFloorMode, picProgressInner),
    LB_BIND_CONTROL(ShortFloorMode, picProgress),
    LB_BIND_CONTROL(ShortFloorMode, btnHelp),
    LB_BIND_CONTROL(ShortFloorMode, lblTip),
    LB_BIND_CONTROL(ShortFloorMode, btnOpen),
    LB_BIND_CONTROL(ShortFloorMode, pnlRankRenewTimeTips),
    LB_BIND_CONTROL(ShortFloorMode, lblRankRenewPrefix),
    LB_BIND_CONTROL(ShortFloorMode, lblRankRenewTime),
    LB_BIND_CONTROL(ShortFloorMode, lstTotalRank),
    LB_BIND_CONTROL(ShortFloorMode, lstFloor),
    LB_BIND_CONTROL(ShortFloorMode, picBG),
    LB_BIND_CONTROL(ShortFloorMode, ColorLightSfx),
    LB_BIND_CONTROL(ShortFloorMode, picBGEffect),
};

constexpr int32_t kTouchMargin = 30;
constexpr float kRowEffectScale = 0.5f;
constexpr float kBoxEffectScale = 0.28f;
constexpr int32_t kLargestPlace = 999;
constexpr int32_t kSecondsPerDay = 86400, kSecondsPerHour = 3600, kSecondsPerMinute = 60;
// A state the sign has no picture for draws its back image.
constexpr uint32_t kBackImageState = 10;

GameConfig* Config() { return GameConfig::GetInstance(); }
ShortFloorModeStage* Stage() { return ShortFloorModeStage::GetInstance(); }


void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}

void SetTableText(MYUI::Label* label, int32_t textId) { SetText(label, Config()->GetTableTextW(textId)); }

// The rank rows' controls may sit anywhere below the row.
template <class T = MYUI::Control>
T* Find(MYUI::Control* row, const char* name) {
  return row ? MYUI::ControlAs<T>(row->FindControlByName(name)) : nullptr;
}

void ShowIn(MYUI::Control* row, const char* name, bool shown) { SetShown(Find(row, name), shown); }

void SetState(MYUI::Control* row, const char* name, int32_t state) {
  auto* p = Find<MYUI::MultiPicture>(row, name);
  if (p == nullptr) return;
  const uint32_t s = static_cast<uint32_t>(std::max(state, 0));
  // Negative states draw picture 0. States 0 to 9 draw their own picture if there is one, and
  // everything else draws state 10. The range test comes first because it guards the array index.
  p->SetState(s <= 9 && !p->StateImage[s].IsEmpty() ? s : kBackImageState);
}

// Reads back a number that the row filling code stored in a control; a missing control counts as
// 0.
int32_t ValueIn(MYUI::Control* row, const char* name) {
  MYUI::Control* c = Find(row, name);
  return c ? c->UserValue : 0;
}

bool IsOwn(const std::string& openId) { return gGame && openId == std::string(gGame->openId); }

bool IsGuest() { return GamePlay::GetLoginPlatform() == GamePlay::kPlatformGuest; }

std::wstring RoleLevelText(int32_t level) { return lb::FormatTextW("Lv %d", {level}); }

void ShowRole(MYUI::Control* row, int32_t pictureId, int32_t level) {
  auto* picture = Find<MYUI::Picture>(row, "PictureRole");
  // Ids below 1 mean the player has no role. The stored id is zeroed as well, because
  // RefreshRankRowPictures and the player card read it later.
  if (pictureId < 1) {
    SetShown(picture, false);
    ShowIn(row, "ButtonRoleLevel", false);
    if (picture) picture->UserValue = 0;
    return;
  }
  if (picture) {
    picture->SetVisible(true);
    // Kept so that the head can be drawn again, and the player card filled, without asking the
    // server.
    picture->UserValue = pictureId;
    Roles().ShowRoleHead(picture, pictureId);
  }
  if (auto* label = Find<MYUI::Label>(row, "ButtonRoleLevel")) {
    label->SetVisible(true);
    label->SetText(RoleLevelText(level));
  }
}

void ShowPvp(MYUI::Control* row, int32_t level) {
  // The level is stored even when it is 0 and the sign is hidden, since the player card reads it
  // from here. Levels count from 1 and pictures from 0, so level 3 shows picture 2.
  if (MYUI::Control* c = Find(row, "MultiPicturePvpLevel")) c->UserValue = level;
  ShowIn(row, "MultiPicturePvpLevel", level > 0);
  if (level > 0) SetState(row, "MultiPicturePvpLevel", level - 1);
}

}  // namespace

void ShortFloorMode::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<ShortFloorMode>> ShortFloorMode::Bindings() { return kBindings; }

MYUI::Window* ShortFloorMode::Create() { return ScreenKit::CreateScreen<ShortFloorModeImpl>("ShortFloorMode"); }

// The scroll offset at which the last pull past the end asked for a page, or -1 when no pull is
// under way. Being static, it outlives the window.
int32_t ShortFloorModeImpl::lastPull = -1;

ShortFloorModeImpl* ShortFloorModeImpl::Create() {
  // Set before the window is built, because the constructor already adds sprite sets.
  ScreenKit::SetUiSpriteRoots();
  return new ShortFloorModeImpl();
}

ShortFloorModeImpl::ShortFloorModeImpl() {
  AddSpriteSet("ShortFloorMode");
  AddSpriteSet("flooriconTitle");
}

// [SECTION] entry and tabs

void ShortFloorModeImpl::Refresh() {
  Shares().ResetShareState(kShareId);
  Reset();
  const bool guest = IsGuest();
  SetShown(picUnSelect2, !guest);
  // A guest can't open the rank tab, in line with the stage and Update, which send no rank request
  // for a guest.
  ScreenKit::SetPressable(picUnSelect2, !guest);
  ScreenKit::SetPressable(picHomeIcon, false);
  SetShown(btnHome, true);
  if (picBGEffect) {
    picBGEffect->SetLoopAnimPlaying(true);
    picBGEffect->SetCanPress(false);
    picBGEffect->SetLoopAnimOption(1);
  }
  SetShown(ColorLightSfx, false);
  // Comes last because it settles which tab pictures, lists and share controls show, overriding
  // what was set above.
  SelectTab(0);
}

void ShortFloorModeImpl::Reset() {
  pendingResetFloorId = 0;
  refreshTimer = 0;
  // The map holds raw pointers to pictures inside the floor rows, so it is emptied before the rows
  // are removed.
  waitingTitles.clear();
  floors.clear();
  ClearFloorList();
  SetTableText(lblSelect1, TextId::kShortFloorTabFloors);
  SetTableText(lblUnSelect1, TextId::kShortFloorTabFloors);
  SetTableText(lblSelect2, TextId::kShortFloorTabRanks);
  SetTableText(lblUnSelect2, TextId::kShortFloorTabRanks);
  SetTableText(lblTip, TextId::kShortFloorPointsTip);
  SetTableText(btnOpen, TextId::kShortFloorOpenBox);
  SetTableText(lblRankRenewPrefix, TextId::kShortFloorRenewIn);
  // The casts give the braced list one element type; the fields are of different control classes.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(pnlInstruction), static_cast<MYUI::Control*>(ButtonHideSong),
                           static_cast<MYUI::Control*>(Label22)})
    SetShown(c, false);
  SetTableText(Label12, TextId::kShortFloorRulesTitle);
  SetTableText(Label21, TextId::kShortFloorRulesCaption);
  ShowRuleLabels(true);
  SetRuleTexts();
  SetTableText(Label7, TextId::kShare);
  // Rank rows outlive a reset, so their heads, roles and levels are brought up to date here
  // instead.
  RefreshRankRowPictures();
}

void ShortFloorModeImpl::ShowRuleLabels(bool shown) {
  for (MYUI::Label* label : {Label19, Label13, Label14, Label15, Label16, Label17, Label18, Label20})
    SetShown(label, shown);
}

void ShortFloorModeImpl::SetRuleTexts() {
  MYUI::Label* lines[] = {Label19, Label13, Label14, Label15, Label16, Label17, Label18, Label20};
  // The text ids must be consecutive, and the array gives the reading order, not the label
  // numbers: the first line goes to Label19, the second to Label13 and the eighth to Label20.
  for (int32_t i = 0; i < 8; ++i) SetTableText(lines[i], TextId::kRulesShortFloorFirstLine + i);
}

// Only switches what is visible. The rank page is asked for by the touch handler, after this call.
void ShortFloorModeImpl::SelectTab(int32_t tab) {
  const bool floorsTab = tab == 0, ranksTab = tab == 1;
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(picArrow1), static_cast<MYUI::Control*>(picSelect1),
                           static_cast<MYUI::Control*>(lblSelect1)})
    SetShown(c, floorsTab);
  SetShown(picUnSelect1, !floorsTab);
  SetShown(lblUnSelect1, !floorsTab);
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(picArrow2), static_cast<MYUI::Control*>(picSelect2),
                           static_cast<MYUI::Control*>(lblSelect2)})
    SetShown(c, ranksTab);
  SetShown(picUnSelect2, !ranksTab);
  SetShown(lblUnSelect2, !ranksTab);
  SetShown(lstFloor, floorsTab);
  SetShown(lstTotalRank, ranksTab);
  SetShown(pnlRankRenewTimeTips, tab != 0);
  // The share controls belong to the rank tab, and there only while sharing is still allowed.
  ShowShareControls(tab == 0 ? false : Shares().CanShare(kShareId));
}

void ShortFloorModeImpl::ShowShareControls(bool shown) {
  SetShown(ShareBtn, shown);
  SetShown(Label7, shown);
  if (PictureShareSfx) {
    PictureShareSfx->SetLoopAnimOption(1);
    PictureShareSfx->SetCanPress(false);
    PictureShareSfx->SetVisible(shown);
    PictureShareSfx->SetLoopAnimPlaying(shown);
  }
}

// [SECTION] floor rows

void ShortFloorModeImpl::ClearFloorList() {
  if (lstFloor == nullptr) return;
  // Walks a copy, because removing a child changes the list's own Items during the loop.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(lstFloor->Items)) lstFloor->RemoveChild(row, 1);
  lstFloor->InvalidateLayout();
}

void ShortFloorModeImpl::SetFloors(const std::vector<ShortFloorEntry>& list) {
  waitingTitles.clear();
  ClearFloorList();
  floors.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    // The entry is stored even if no row can be made for it, so a row's index stays its position
    // in floors. FloorAt relies on this.
    floors.push_back(list[i]);
    AddFloorItem(static_cast<int32_t>(i), list[i]);
  }
}

void ShortFloorModeImpl::AddFloorItem(int32_t index, const ShortFloorEntry& entry) {
  if (lstFloor == nullptr || entry.row == nullptr) return;
  MYUI::ListBoxAdvItem* item = lstFloor->AddItem();
  if (item == nullptr) return;
  const MissionRow& row = *entry.row;
  // Style 1 is drawn in blue, any other in yellow. Both sets of controls exist in the row, and one
  // of them is hidden below.
  const bool blue = row.style == 1;
  const int32_t count = row.NodeCount();
  const int64_t progress = entry.info.progress;
  const bool finished = progress > count;
  const bool ready = entry.info.boxReady != 0;
  const uint32_t seconds = entry.info.secondsLeft;
  GameConfig* config = Config();
  TextUtil* text = TextUtil::GetInstance();

  SetText(ScreenKit::DirectChild<MYUI::Label>(item, "floorname"), Utf8ToWString(row.name.view()));
  // Progress names the current node, so the nodes passed are one fewer. For 10 nodes, progress 0
  // and 1 show 0, progress 4 shows 3, and 11 or more shows 10.
  const int64_t passed = std::clamp<int64_t>(progress - 1, 0, count);
  SetText(ScreenKit::DirectChild<MYUI::Label>(item, "lblfloor"),
          lb::FormatTextW("%d/%d%s", {passed, count, config->GetTableText(TextId::kShortFloorProgressWord)}));

  auto* day = ScreenKit::DirectChild<MYUI::Label>(item, "lblDay");
  auto* unit = ScreenKit::DirectChild<MYUI::Label>(item, "lblDayTxt");
  auto* left = ScreenKit::DirectChild<MYUI::Label>(item, "lblLeftTxt");
  SetTableText(left, TextId::kShortFloorClosesIn);
  // No time left to show: the caption, number and unit are hidden together.
  if (seconds == 0) {
    SetShown(day, false);
    SetShown(unit, false);
    SetShown(left, false);
  } else {
    int64_t number = 0;
    int32_t unitText = TextId::kMinutes;
    // Shows the largest unit that fits, rounded down: 90000 seconds are 1 day, 7300 are 2 hours,
    // 150 are 2 minutes and 30 count as 1 minute.
    if (seconds >= kSecondsPerDay) {
      number = seconds / kSecondsPerDay;
      unitText = TextId::kDays;
    } else if (seconds / kSecondsPerHour > 0) {
      number = seconds / kSecondsPerHour;
      unitText = TextId::kHours;
    } else {
      // A floor open for less than a minute more is not closing "in 0
      // minutes": its last minute counts whole.
      number = std::max<int64_t>(1, seconds / kSecondsPerMinute);
    }
    if (day) text->SetLabelNumber(day, static_cast<int32_t>(number));
    if (unit) unit->SetText(Utf8ToWString(GamePlay::TimeUnitWord(unitText, number)));
    SetShown(day, true);
    SetShown(unit, true);
    SetShown(left, true);
    // Lays the three labels end to end by text width. With the caption at 100 and 80 wide, the
    // number goes to 180; if that is 20 wide, the unit goes to 200. The number must move first, as
    // the unit is placed from its new position.
    if (day && left)
      ScreenKit::SetControlX(
          day, left->Position.x + text->MeasureText(left, config->GetTableText(TextId::kShortFloorClosesIn).c_str()));
    if (day && unit)
      ScreenKit::SetControlX(unit,
                             day->Position.x + text->MeasureText(day, lb::FormatText("%d", {number}).c_str()));
  }

  for (const char* name : {"btnBGBlue", "picLvlBlue", "picBoarderBlue", "picFloorBlue"})
    SetShown(ScreenKit::DirectChild(item, name), blue);
  for (const char* name : {"btnBGYellow", "picLvlYellow", "picBoarderYellow", "picFloorYellow"})
    SetShown(ScreenKit::DirectChild(item, name), !blue);
  // Backgrounds, btnReset and btnHolder carry the row's index, while btnEnter and the row itself
  // carry the floor id. OnClick reads them accordingly, and mixing them up would act on another
  // floor.
  for (const char* name : {"btnBGBlue", "btnBGYellow"})
    if (MYUI::Control* c = ScreenKit::DirectChild(item, name)) c->UserValue = index;

  // With the box not ready, exactly one of these three pictures shows: the opened gift when
  // finished, otherwise the gift on a blue row or the song reward on a yellow one. With the box
  // ready none shows, and the effect and btnHolder further down take their place.
  SetShown(ScreenKit::DirectChild(item, "picSongReward"), !blue && !finished && !ready);
  SetShown(ScreenKit::DirectChild(item, "picGift"), blue && !finished && !ready);
  SetShown(ScreenKit::DirectChild(item, "picGiftOpened"), finished && !ready);

  if (auto* reset = ScreenKit::DirectChild<MYUI::Label>(item, "btnReset")) {
    SetTableText(reset, TextId::kShortFloorReset);
    // Only blue rows get the button, but a tap on the background of any finished row also leads to
    // AskReset, where the table decides whether a reset is possible.
    reset->SetVisible(blue && finished);
    reset->UserValue = index;
  }
  if (auto* enter = ScreenKit::DirectChild<MYUI::Label>(item, "btnEnter")) {
    SetTableText(enter, TextId::kShortFloorEnter);
    enter->SetVisible(!finished);
    enter->UserValue = static_cast<int32_t>(entry.info.floorId);
  }

  if (auto* easy = ScreenKit::DirectChild<MYUI::Label>(item, "lblEasy")) {
    SetText(easy, Utf8ToWString(row.difficultyLabel.view()));
    // Changes a copy and compares, so the label is redrawn only when its colour really differs.
    MYUI::FontStyle style = easy->BackTextDetail;
    style.textColor = ParseHexColour(row.difficultyColour.view());
    if (!(style == easy->BackTextDetail)) {
      easy->BackTextDetail = style;
      easy->Invalidate();
    }
  }

  // StartFloor writes this key on the first start, so the new sign stays until then, and only on
  // floors the table flags as new.
  const bool seen = config->GetPublicConfig(lb::FormatText("ShortFloorNew%d", {row.id})) == "True";
  SetShown(ScreenKit::DirectChild(item, "picNew"), !seen && row.newFlag != 0);
  SetShown(ScreenKit::DirectChild(item, "picFinish"), finished);

  if (MYUI::Control* effect = ScreenKit::DirectChild(item, "picEffOpenBoxAddSfx")) {
    effect->SetVisible(ready);
    // The effect is only for show; taps go to btnHolder, whose touch area is widened by 30 on both
    // axes.
    effect->SetCanPress(false);
    effect->SetLoopAnimOption(1);
    effect->SetLoopAnimPlaying(ready);
    effect->SetLoopAnimScale(kRowEffectScale);
  }
  if (MYUI::Control* holder = ScreenKit::DirectChild(item, "btnHolder")) {
    holder->SetVisible(ready);
    holder->TouchMarginX = kTouchMargin;
    holder->TouchMarginY = kTouchMargin;
    holder->UserValue = index;
  }

  if (auto* title = ScreenKit::DirectChild<MYUI::Picture>(item, "titlePic")) {
    // Recorded even if the picture is already cached. Without a cached file, OnTitlePictureReady
    // uses this entry to fill the control once the download ends.
    waitingTitles.try_emplace(title, row.titlePictureId);
    const std::string path = ShortFloorModeStage::TitlePicturePath(row.titlePictureId);
    if (lb::IsRegularFile(path)) {
      // Decoded by content: the file holds the server's JPEG bytes.
      const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
      if (!image.IsEmpty()) {
        // The same frame is already set, so assigning it again would only cause a needless redraw.
        if (title->BackImageA.frame != image.frame) {
          title->BackImageA = image;
          title->Invalidate();
        }
        title->SetVisible(true);
      }
    }
  }
  item->UserValue = static_cast<int32_t>(entry.info.floorId);
}

void ShortFloorModeImpl::OnTitlePictureReady(int32_t pictureId) {
  const std::string path = ShortFloorModeStage::TitlePicturePath(pictureId);
  if (!lb::IsRegularFile(path)) return;
  // Goes through all entries, because several rows may share one picture id. Entries are kept, so
  // a second notice for the same picture is harmless.
  for (auto& [control, id] : waitingTitles) {
    if (id != pictureId || control == nullptr) continue;
    const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
    // Each match would load the same file, so one that can't be decoded ends the search.
    if (image.IsEmpty()) return;
    if (control->BackImageA.frame != image.frame) {
      control->BackImageA = image;
      control->Invalidate();
    }
    control->SetVisible(true);
  }
}

// Reads the text as one hexadecimal number: "FF8000" gives 0xFF8000. A character that is no hex
// digit counts as 0 but still takes a place, so "1G" gives 16, while a leading "#" changes
// nothing. Empty text gives 0, and of more than eight digits only the last eight remain.
uint32_t ShortFloorModeImpl::ParseHexColour(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    value = value * 16 + digit;
  }
  return value;
}

// [SECTION] points box

void ShortFloorModeImpl::SetBoxPoints(int32_t collected, int32_t needed) {
  SetText(lblSNum, lb::FormatTextW("%d / %d", {collected, needed}));
  SetShown(picProgressInner, true);
  // A zero on either side hides the bar, which also keeps the division away from a zero need.
  if (collected == 0 || needed == 0) SetShown(picProgressInner, false);
  else SetBoxProgress(static_cast<float>(collected) / static_cast<float>(needed));
  // A need of 0 doesn't make the box ready, even though 0 of 0 would pass the second test.
  const bool ready = needed >= 1 && collected >= needed;
  if (btnOpen) btnOpen->SetEnabled(ready);
  ShowBoxReady(ready);
}

void ShortFloorModeImpl::SetBoxProgress(float ratio) {
  if (picProgressInner == nullptr) return;
  picProgressInner->SetVisible(true);
  // A negative count from the server draws nothing rather than a huge bar.
  const float width = std::clamp(ratio * static_cast<float>(kBarWidth), 0.0f, 960.0f);
  ScreenKit::SetControlWidth(picProgressInner, static_cast<int32_t>(width));
  // A width under 1 would be cut to 0 by the cast above, so the bar is hidden instead.
  if (ratio == 0.0f || width < 1.0f) picProgressInner->SetVisible(false);
}

void ShortFloorModeImpl::ShowBoxReady(bool ready) {
  if (picEffOpenBoxAddSfx) {
    picEffOpenBoxAddSfx->SetVisible(ready);
    picEffOpenBoxAddSfx->SetLoopAnimPlaying(ready);
    picEffOpenBoxAddSfx->SetLoopAnimScale(kBoxEffectScale);
  }
  // The gift and the open effect replace each other, so one of them shows at a time.
  SetShown(picGift, !ready);
}

// [SECTION] touches

const ShortFloorEntry* ShortFloorModeImpl::FloorAt(int32_t index) const {
  // Indexes come from a control's UserValue, so they are checked before the cast to unsigned. The
  // pointer returned is good until floors is next filled or cleared.
  if (index < 0 || static_cast<size_t>(index) >= floors.size()) return nullptr;
  return &floors[static_cast<size_t>(index)];
}

// Handles the window's fixed controls, told apart by pointer. Controls inside rows exist once per
// row and are told apart by name in OnClick.
void ShortFloorModeImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  ShortFloorMode::OnTouchUp(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  ShortFloorModeStage* stage = Stage();
  if (s == btnHome) {
    ScreenKit::PlayBackSound();
    if (gGame) gGame->ChangeStage(GamePlay::StageId::kSelectMode);
  } else if (s == picUnSelect1) {
    ScreenKit::PlayButtonSound();
    SelectTab(0);
  } else if (s == picUnSelect2) {
    ScreenKit::PlayButtonSound();
    SelectTab(1);
    // Sent on each tap on the tab; the stage sends nothing more once all places are loaded.
    if (stage) stage->RequestRankPage();
  } else if (s == btnHelp) {
    ScreenKit::PlayButtonSound();
    SetShown(pnlInstruction, true);
  } else if (s == Button1 || s == pnlInstruction) {
    ScreenKit::PlayButtonSound();
    SetShown(pnlInstruction, false);
  } else if (s == btnOpen) {
    ScreenKit::PlayButtonSound();
    if (stage) stage->OpenPointsBox();
  } else if (s == ShareBtn) {
    ScreenKit::PlayButtonSound();
    Shares().OpenShareBoard(kShareId, this, -1);
  }
}

void ShortFloorModeImpl::OnClick(MYUI::UIEventArgs* args) {
  ShortFloorMode::OnClick(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  const std::string& name = s->name;
  // Rank row controls are sorted out first, because the check below lets only descendants of the
  // floor list pass.
  if (name == "pnlNormal" || name == "btnPresentEnergy" || name == "btnAskForEnergy" || name == "btnReceiveSwitchOn" ||
      name == "btnReceiveSwitchOff") {
    OnRankRowClick(s);
    return;
  }
  // Floor rows only: the window's own controls of the same names are
  // handled by the touch-up.
  if (lstFloor == nullptr || !lstFloor->ContainsDescendant(s)) return;
  ShortFloorModeStage* stage = Stage();
  if (name == "btnEnter" || name == "ListBoxAdvItemShortFloor") {
    ScreenKit::PlayButtonSound();
    // For these two controls UserValue is already the floor id, so no lookup by index is needed.
    if (stage) stage->StartFloor(s->UserValue);
  } else if (name == "btnBGYellow" || name == "btnBGBlue") {
    ScreenKit::PlayButtonSound();
    const ShortFloorEntry* entry = FloorAt(s->UserValue);
    if (entry == nullptr) return;
    // A tap on an unfinished row starts the floor; on a finished one it offers the reset.
    if (!entry->IsFinished()) {
      if (stage) stage->StartFloor(static_cast<int32_t>(entry->info.floorId));
    } else {
      AskReset(static_cast<size_t>(s->UserValue));
    }
  } else if (name == "btnReset") {
    ScreenKit::PlayButtonSound();
    if (FloorAt(s->UserValue) != nullptr) AskReset(static_cast<size_t>(s->UserValue));
  } else if (name == "btnHolder") {
    ScreenKit::PlayButtonSound();
    const ShortFloorEntry* entry = FloorAt(s->UserValue);
    if (entry == nullptr) return;
    pendingResetFloorId = static_cast<int32_t>(entry->info.floorId);
    if (stage) stage->OpenFloorBox(pendingResetFloorId);
  }
}

// The index must be valid: both callers look it up with FloorAt first.
void ShortFloorModeImpl::AskReset(size_t index) {
  const ShortFloorEntry& entry = floors[index];
  GameConfig* config = Config();
  if (entry.row->resettable == 0) {
    // Alert id 0 is not the reset id, so confirming this message sends nothing.
    ShowAlertWithId(0, "", config->GetTableText(TextId::kShortFloorNotResettable),
                    config->GetTableText(TextId::kMessageOk));
    return;
  }
  // Stored before the question is shown, because the stage's OnEvent takes the floor id from here
  // when the player confirms.
  pendingResetFloorId = static_cast<int32_t>(entry.info.floorId);
  // The cost text comes from a downloaded table: filled, never a format.
  const std::string message = config->GetTableText(TextId::kShortFloorResetQuestion) +
                              lb::FormatText(config->GetTableText(TextId::kShortFloorResetCost),
                                             {static_cast<int64_t>(entry.info.resetValue)});
  ShowConfirmAlert(ShortFloorModeStage::kResetAlert, "", message, config->GetTableText(TextId::kConfirmOk),
                   config->GetTableText(TextId::kConfirmCancel));
}

// [SECTION] rank rows

void ShortFloorModeImpl::AddRankRow(int32_t rank, const std::string& openId, const std::string& nickname,
                                    int32_t level, bool notPresented, int32_t score, int32_t pvpLevel, int32_t roleId,
                                    int32_t roleLevel) {
  if (lstTotalRank == nullptr) return;
  MYUI::ListBoxAdvItem* row = lstTotalRank->AddItem();
  if (row == nullptr) return;
  const bool own = IsOwn(openId);
  // The last argument is the opposite of notPresented: true for a player who has already been
  // given a present.
  ScreenKit::ShowEnergyRowButtons(row, openId, own, !notPresented);

  if (auto* name = Find<MYUI::Label>(row, "userName")) {
    TextUtil::GetInstance()->FitText(name, nickname.c_str(), kNameWidth);
    // The label may hold a shortened name to fit its width, so the full one is kept here for the
    // player card.
    name->UserString = nickname;
  }
  if (MYUI::Control* head = Find(row, "picPlayerProfile"))
    GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(openId, head, 0);
  SetText(Find<MYUI::Label>(row, "lblScore"), lb::FormatTextW("%d", {score}));
  if (auto* caption = Find<MYUI::Label>(row, "lblScoreTxt")) {
    SetTableText(caption, TextId::kShortFloorScore);
    // The level isn't shown in the row; the caption only carries it for the player card.
    caption->UserValue = level;
  }

  // Three digits show places up to 999; a larger place shows 999 rather
  // than its last three digits.
  const int32_t place = std::clamp(rank, 1, kLargestPlace);
  // Places 1 to 3 show a medal, picture 0 to 2. Others use three digit pictures with leading
  // zeros: 42 shows 0, 4, 2 and 257 shows 2, 5, 7.
  const bool medal = place < 4;
  ShowIn(row, "MPTop3", medal);
  for (const char* digit : {"MPRank1", "MPRank2", "MPRank3"}) ShowIn(row, digit, !medal);
  if (medal) {
    SetState(row, "MPTop3", place - 1);
  } else {
    SetState(row, "MPRank1", place / 100 % 10);
    SetState(row, "MPRank2", place / 10 % 10);
    SetState(row, "MPRank3", place % 10);
  }

  // The player's own row takes role and level from local data rather than from the rank page, as
  // does the level below.
  if (own) ShowRole(row, GamePlay::Roles().GetCurrentRolePictureId(), GamePlay::Roles().GetCurrentRoleLevel());
  else ShowRole(row, GamePlay::Roles().GetRolePictureId(roleId), roleLevel);
  ShowPvp(row, own ? GamePlay::MessageManager::GetInstance()->PvpRankLevel() : pvpLevel);
  SetState(row, "MPicPlayerProfileBG", 0);
  ShowIn(row, "MultiPictureNoble", false);
}

void ShortFloorModeImpl::ClearRankList() {
  if (lstTotalRank == nullptr) return;
  // Pending pictures and energy rows are dropped while the row controls still exist; afterwards
  // they would refer to removed rows.
  GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(lstTotalRank, 1);
  GamePlay::EnergyPresents().RemoveEnergyRowsOf(lstTotalRank);
  for (MYUI::Control* row : lstTotalRank->Items)
    if (auto* picture = Find<MYUI::Picture>(row, "PictureRole")) {
      GamePlay::Roles().ResetRoleHead(picture);
      picture->UserValue = 0;
    }
  for (MYUI::Control* row : std::vector<MYUI::Control*>(lstTotalRank->Items)) lstTotalRank->RemoveChild(row, 1);
  lstTotalRank->InvalidateLayout();
  // The new list starts at its first place, not at the old scroll position.
  lstTotalRank->SetScrollY(0);
}

int32_t ShortFloorModeImpl::GetRankRowCount() const {
  // Also the offset of the next page: the stage asks from this count and accepts a later page only
  // if it starts there. Without the list it is 0.
  return lstTotalRank ? static_cast<int32_t>(lstTotalRank->Items.size()) : 0;
}

void ShortFloorModeImpl::RefreshRankRowPictures() {
  if (lstTotalRank == nullptr) return;
  for (MYUI::Control* row : lstTotalRank->Items) {
    // A row without an open id can't be matched to a player, so it is left as it is.
    if (row->UserString.empty()) continue;
    if (IsOwn(row->UserString)) {
      const bool hasRole = GamePlay::Roles().HasCurrentRole();
      ShowIn(row, "ButtonRoleLevel", hasRole);
      if (auto* label = Find<MYUI::Label>(row, "ButtonRoleLevel"); label && hasRole)
        label->SetText(RoleLevelText(GamePlay::Roles().GetCurrentRoleLevel()));
      ShowPvp(row, GamePlay::MessageManager::GetInstance()->PvpRankLevel());
      // Only a role head already on show is renewed; a stored id of 0 means the row was filled
      // without one.
      if (auto* picture = Find<MYUI::Picture>(row, "PictureRole"); picture && picture->UserValue > 0) {
        picture->UserValue = GamePlay::Roles().GetCurrentRolePictureId();
        GamePlay::Roles().ShowRoleHead(picture, picture->UserValue);
      }
    } else if (auto* picture = Find<MYUI::Picture>(row, "PictureRole"); picture && picture->UserValue > 0) {
      GamePlay::Roles().ShowRoleHead(picture, picture->UserValue);
    }
    if (MYUI::Control* head = Find(row, "picPlayerProfile"))
      GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(row->UserString, head, 0);
  }
  // Called once after the loop, when every row has named the head it needs.
  GamePlay::PlayerDataHelper::GetInstance()->RequestPendingHeads();
}

void ShortFloorModeImpl::OnRankRowClick(MYUI::Control* s) {
  ScreenKit::PlayButtonSound();
  const std::string& name = s->name;
  if (name == "btnReceiveSwitchOn" || name == "btnReceiveSwitchOff") {
    // The button shows the current state, so tapping the off button turns presents on: accept is
    // true and 0 is sent. Tapping the on button sends 1.
    SendReceiveSwitch(name == "btnReceiveSwitchOff");
    return;
  }
  if (lstTotalRank == nullptr || !lstTotalRank->ContainsDescendant(s)) return;
  // Climbs from the tapped control to the direct child of the list, which is the row that carries
  // the open id.
  MYUI::Control* row = s;
  while (row && row->Parent != lstTotalRank) row = row->Parent;
  if (row == nullptr || row->UserString.empty()) return;
  const std::string& openId = row->UserString;
  if (name == "pnlNormal") {
    if (IsOwn(openId)) {
      GamePlay::Players().ShowOwnProfile();
      return;
    }
    // The card is built from what AddRankRow left in the row's controls, so their names here must
    // match the ones used there.
    GamePlay::PlayerPort::PlayerCard card;
    card.openId = openId;
    card.level = ValueIn(row, "lblScoreTxt");
    if (MYUI::Control* nick = Find(row, "userName")) card.nickname = nick->UserString;
    card.rolePictureId = ValueIn(row, "PictureRole");
    card.pvpLevel = ValueIn(row, "MultiPicturePvpLevel");
    GamePlay::Players().ShowPlayerInformation(card);
  } else if (name == "btnPresentEnergy") {
    GamePlay::EnergyPresents().PresentEnergyTo(openId);
  } else if (name == "btnAskForEnergy") {
    GamePlay::EnergyPresents().AskEnergyFrom(openId);
  }
}

// The switch's byte is the refusal: 0 accepts presents, 1 refuses them.
void ShortFloorModeImpl::SendReceiveSwitch(bool accept) {
  GamePlay::MessageManager::GetInstance()->SendReceiveSwitch(accept ? 0 : 1);
}

void ShortFloorModeImpl::OnScrollY(MYUI::UIEventArgs* args) {
  ShortFloorMode::OnScrollY(args);
  if (args == nullptr || lstTotalRank == nullptr || !lstTotalRank->Visible) return;
  // Ignores scroll events from other controls, and those whose value isn't positive.
  if (args->Sender != lstTotalRank || args->Value <= 0) return;
  const int32_t offset = lstTotalRank->ScrollY;
  // Back within the normal range, so the pull is over and the next one may ask again.
  if (offset <= lstTotalRank->MaxScrollY) {
    lastPull = -1;
    return;
  }
  // Keeps one pull from sending a request at every step. With MaxScrollY at 500, reaching 520
  // asks; 540 doesn't; falling back to 510 asks again. If that brings the same page twice, the
  // stage drops the second, as it no longer starts at the row count.
  if (lastPull != -1 && offset >= lastPull) return;
  lastPull = offset;
  if (ShortFloorModeStage* stage = Stage()) stage->RequestRankPage();
}

// [SECTION] per frame

void ShortFloorModeImpl::Update(int32_t elapsedMs) {
  // GetCountdownMs gives access to the stored value itself, which ShowRenewCountdown overwrites
  // with the reduced time.
  ShowRenewCountdown(GetCountdownMs() - elapsedMs);
  refreshTimer -= elapsedMs;
  if (refreshTimer > 0) return;
  // Restarts with the full interval instead of adding it, so one long frame causes a single
  // request, not several. Reset leaves the timer at 0, so the first Update after it sends at once.
  refreshTimer = kRankRefreshMs;
  if (IsGuest()) return;
  // Asks from 0 with the refresh kind, whose answers the stage's OnRankPage ignores, so this
  // leaves the rows on screen alone.
  GamePlay::MessageManager::GetInstance()->SendFetchFloorRank(ShortFloorModeStage::kRankRefreshKind, 0,
                                                              ShortFloorModeStage::kRankPage);
}

void ShortFloorModeImpl::ShowRenewCountdown(int32_t remainingMs) {
  // Stored before the panel is checked, so the countdown goes on even without a panel to show it.
  GetCountdownMs() = remainingMs;
  if (pnlRankRenewTimeTips == nullptr) return;
  ShowRankRenewCountdown(pnlRankRenewTimeTips, lblRankRenewPrefix, lblRankRenewTime, TextId::kShortFloorRenewIn,
                         remainingMs);
}

// [SECTION] sharing

ShortFloorModeImpl::ShareParts ShortFloorModeImpl::PartsOfShare() { return {{btnHome}, kShareId}; }
