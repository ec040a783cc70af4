// [SECTION] index: bindings | the texts of each kind | creating and showing
// | filling | touches
#include "screens/floor_detail/floor_detail.h"

#include <vector>

#include "app/sound/sound_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "screenbase/pic_download.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/ui_manager.h"

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<FloorDetail> kBindings[] = {
    LB_BIND_CONTROL(FloorDetail, lblTitle),        LB_BIND_CONTROL(FloorDetail, lblTips),
    LB_BIND_CONTROL(FloorDetail, btnClose),        LB_BIND_CONTROL(FloorDetail, picMask),
    LB_BIND_CONTROL(FloorDetail, btnTab1),         LB_BIND_CONTROL(FloorDetail, pnlTab1),
    LB_BIND_CONTROL(FloorDetail, btnTab2),         LB_BIND_CONTROL(FloorDetail, pnlTab2),
    LB_BIND_CONTROL(FloorDetail, lblDescription1), LB_BIND_CONTROL(FloorDetail, lblDescription2),
    LB_BIND_CONTROL(FloorDetail, lblDescription3), LB_BIND_CONTROL(FloorDetail, lblDescription4),
    LB_BIND_CONTROL(FloorDetail, lblDescription5), LB_BIND_CONTROL(FloorDetail, lblDescription6),
    LB_BIND_CONTROL(FloorDetail, lblDescription7), LB_BIND_CONTROL(FloorDetail, lblDescription8),
    LB_BIND_CONTROL(FloorDetail, lstSong),
};

// [SECTION] the texts of each kind

// Text ids; 0 leaves the control as it is (tips) or hides it (the songs
// tab).
struct KindTexts {
  // The rule lines use consecutive text ids: firstLine is the id of the first and lines says how
  // many of the eight labels are filled.
  int32_t title, tips, tab1, tab2, firstLine, lines;
};
using namespace TextId;
// Indexed by kind, so the rows must stay in the order of FloorDetailUIImpl::Kind; a new kind needs
// its row at the position of its number.
constexpr KindTexts kKinds[] = {
    {kRulesFloorTitle, kRulesFloorTips, kRulesFloorTab1, kRulesFloorTab2, kRulesFloorFirstLine, 8},
    {kRulesProfileTitle, kRulesProfileTips, kRulesProfileTab1, kRulesProfileTab2, kRulesProfileFirstLine, 8},
    {kRulesPaPaRankTitle, 0, kRulesPaPaRankTab1, 0, kRulesPaPaRankFirstLine, 8},
    {kRulesSurvivalTitle, 0, kRulesSurvivalTab1, 0, kRulesSurvivalFirstLine, 6},
    {kRulesMapTitle, 0, kRulesMapTab1, 0, kRulesMapFirstLine, 8},
    {kRulesInviteTitle, 0, kRulesInviteTab1, 0, kRulesInviteFirstLine, 8},
    {kRulesGuildTitle, 0, kRulesInviteTab1, 0, kRulesGuildFirstLine, 7},
};
// A short floor's rules replace the floor challenge's.
constexpr int32_t kShortFloorFirstLine = kRulesShortFloorFirstLine;
constexpr int kTabSound = 7;
constexpr int32_t kRulesTab = 1, kSongsTab = 2;

// Null for a negative kind or one past the table, which holds seven rows: 6 gives the last row, 7
// gives null. The callers then leave the texts as they are.
const KindTexts* TextsOf(int32_t kind) {
  return kind >= 0 && kind < static_cast<int32_t>(std::size(kKinds)) ? &kKinds[kind] : nullptr;
}

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// A missing label or the id 0 changes nothing, so whatever text the control already had stays.
void SetText(MYUI::Label* label, int32_t textId) {
  if (label && textId != 0) label->SetText(Config()->GetTableTextW(textId));
}
void SetShown(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }
void EnableControl(MYUI::Control* c, bool enabled) {
  if (c) c->SetEnabled(enabled);
}

}  // namespace

// [SECTION] creating and showing

void FloorDetail::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  // The control members start out null and are filled in here, so code that uses them has to run
  // after loading or test them first.
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<FloorDetail>> FloorDetail::Bindings() { return kBindings; }

MYUI::Window* FloorDetail::Create() { return ScreenKit::CreateScreen<FloorDetailUIImpl>("FloorDetail"); }

// Pictures are cancelled before the popup is removed, so that none is still awaited for a control
// that is gone. A popup without a parent only has its pictures cancelled.
void FloorDetail::Destroy(MYUI::Window* popup) {
  if (popup == nullptr) return;
  GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(popup, 1);
  if (MYUI::Control* parent = popup->Parent) parent->RemoveChild(popup, 1);
}

FloorDetailUIImpl* FloorDetailUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new FloorDetailUIImpl();
}

FloorDetailUIImpl::FloorDetailUIImpl() { AddSpriteSet("FloorDetail"); }

void FloorDetailUIImpl::Show(int32_t newKind) {
  // Stored first, because the filling reads the member and takes no argument. Calling Show on a
  // popup that is already up refills it and raises it.
  kind = newKind;
  FillContent();
  // Needed at every showing, since Close releases the sprite sets.
  LoadSpriteSets();
  Rise();
  if (!Visible) SetVisible(true);
}

// Goes further than the close button, which only hides the popup: pending pictures are cancelled
// and the sprite sets released. Show loads the sets again and refills the list.
void FloorDetailUIImpl::Close() {
  if (lstSong) GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(lstSong, 1);
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// [SECTION] filling

void FloorDetailUIImpl::OpenTab(int32_t tab) {
  // The open tab's button is the disabled one. With tab 2, btnTab1 is enabled, btnTab2 disabled,
  // and only pnlTab2 is shown.
  EnableControl(btnTab1, tab != kRulesTab);
  EnableControl(btnTab2, tab != kSongsTab);
  SetShown(pnlTab1, tab == kRulesTab);
  SetShown(pnlTab2, tab == kSongsTab);
}

void FloorDetailUIImpl::FillContent() {
  // Both buttons come back first, because an earlier fill may have hidden btnTab2, for a kind
  // without a second tab or for a short floor.
  SetShown(btnTab1, true);
  SetShown(btnTab2, true);
  OpenTab(kRulesTab);
  const KindTexts* texts = TextsOf(kind);
  if (texts != nullptr) {
    SetText(lblTitle, texts->title);
    SetText(lblTips, texts->tips);
    SetText(btnTab1, texts->tab1);
    if (texts->tab2 != 0) SetText(btnTab2, texts->tab2);
    else SetShown(btnTab2, false);
  }
  if (kind == kFloors) {
    // Seen: the floor start stops blinking its rules mark, now and after a
    // restart, until the configuration names another help.
    GamePlay::GameConfig* config = Config();
    config->SetPublicConfig("floorhelp", config->info.ShowFloorHelp);
    config->FloorHelpPending = false;
  }
  // Overrides the rules tab opened above: the profile starts on its songs.
  if (kind == kProfile) OpenTab(kSongsTab);
  if (kind == kFloors || kind == kProfile) FillSongList();
  // Has to come after the tab buttons are set up, since for a short floor it hides btnTab2 again.
  FillDescriptions();
}

// Index 0 is lblDescription1. The result is null for an index out of range and also for a label
// that was not bound, so callers test it.
MYUI::Label* FloorDetailUIImpl::RuleLine(int32_t index) const {
  MYUI::Label* const lines[kRuleLines] = {lblDescription1, lblDescription2, lblDescription3, lblDescription4,
                                          lblDescription5, lblDescription6, lblDescription7, lblDescription8};
  return index >= 0 && index < kRuleLines ? lines[index] : nullptr;
}

void FloorDetailUIImpl::FillDescriptions() {
  const KindTexts* texts = TextsOf(kind);
  if (texts == nullptr) return;
  int32_t first = texts->firstLine;
  // Only the first text id changes; the number of lines still comes from the floor row of the
  // table.
  if (kind == kFloors && GamePlay::Floors().IsShortFloorStart()) {
    first = kShortFloorFirstLine;
    SetShown(btnTab2, false);
  }
  for (int32_t i = 0; i < kRuleLines; ++i) {
    MYUI::Label* line = RuleLine(i);
    if (line == nullptr) continue;
    // Survival has 6 lines: labels 0 to 5 get the ids first to first + 5 and are shown, labels 6
    // and 7 are hidden. Showing them again matters when the popup was filled before for a kind
    // with fewer lines.
    if (i < texts->lines) line->SetText(Config()->GetTableTextW(first + i));
    SetShown(line, i < texts->lines);
  }
}

void FloorDetailUIImpl::FillSongList() {
  if (lstSong == nullptr) return;
  GamePlay::PlayerDataHelper* pictures = GamePlay::PlayerDataHelper::GetInstance();
  // Before the rows go, because queued pictures point at the titlePic controls inside them.
  pictures->CancelPicture(lstSong, 1);
  // Iterates over a copy, so that removing rows cannot disturb the loop.
  const std::vector<MYUI::Control*> items = lstSong->Items;
  for (MYUI::Control* item : items) lstSong->RemoveChild(item, 1);
  lstSong->Invalidate();
  lstSong->SetScrollY(0);
  GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
  // A copy: the catalogue rebuilds its floor list for other callers.
  const std::vector<GamePlay::SongRecord*> songs =
      kind == kProfile ? catalog->BuildFloorSongListAlt() : catalog->BuildFloorSongList();
  bool waiting = false;
  for (const GamePlay::SongRecord* song : songs) {
    MYUI::Control* item = lstSong->AddItem();
    // The list gives no more rows: filling stops, but pictures already queued are still requested
    // below.
    if (item == nullptr) break;
    // A row carries both panels; a song uses panelSong, so the other is hidden.
    SetShown(item->FindControlByName("panelOther"), false);
    SetShown(item->FindControlByName("panelSong"), true);
    if (auto* name = MYUI::ControlAs<MYUI::Label>(item->FindControlByName("songTxt"))) name->SetText(song->wideName);
    if (auto* artist = MYUI::ControlAs<MYUI::Label>(item->FindControlByName("playerTxt"))) artist->SetText(song->artist);
    SetShown(item->FindControlByName("picNew"), song->mark1);
    if (MYUI::Control* title = item->FindControlByName("titlePic")) {
      const GamePlay::PicDownload picture(GamePlay::PicDownload::kSongTitle, song->resName, title);
      // Once one picture needs a download the rest are not asked, but each one is still queued.
      waiting = waiting || picture.NeedsDownload();
      pictures->QueuePicture(picture, 0);
    }
  }
  // One round of downloads for every row, not one per row.
  if (waiting) pictures->RequestPendingHeads();
}

// [SECTION] touches

void FloorDetailUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  // Senders are told apart by pointer, and any other control is ignored. A touch on the mask
  // closes the popup just as the button does.
  if (s == btnClose || s == picMask) {
    ScreenKit::PlayButtonSound();
    // Hides only: the pictures stay awaited and the sprite sets loaded until the owner calls
    // Close.
    if (Visible) SetVisible(false);
  } else if (s == btnTab1) {
    SoundManager::GetInstance()->PlaySound(kTabSound);
    OpenTab(kRulesTab);
  } else if (s == btnTab2) {
    SoundManager::GetInstance()->PlaySound(kTabSound);
    OpenTab(kSongsTab);
  }
}
