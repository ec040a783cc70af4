// [SECTION] index: bindings | creating | the closed box | the opening |
// rewards | icons and covers | buttons and leaving | the price | sharing
#include "modes/floor/reward_box_ui.h"

#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/game_timer.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/text_ids.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/reward_box_stage.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "net/recon_process.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screenbase/pic_download.h"
#include "screenbase/song_pictures.h"
#include "screens/dialog/dialog.h"
#include "screens/dialog/dialog_stage.h"
#include "screens/kit/account_request.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

using GamePlay::GameConfig;
namespace StageId = GamePlay::StageId;

// [SECTION] bindings

const MYUI::ControlBinding<FloorRewardBoxUI> kBindings[] = {
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureOpenChest),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffBoxAnim),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffOpenBoxSfx),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffOpenBoxAddSfx),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffBoxOpenedAnim),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffBoxOpenedAddAnim),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffLightSfx),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffBgSfx),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureRewardTip),
    LB_BIND_CONTROL(FloorRewardBoxUI, PanelRewardOther),
    LB_BIND_CONTROL(FloorRewardBoxUI, LabelReward),
    LB_BIND_CONTROL(FloorRewardBoxUI, PicGoldIcon),
    LB_BIND_CONTROL(FloorRewardBoxUI, PicEnergyIcon),
    LB_BIND_CONTROL(FloorRewardBoxUI, PicExpIcon),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureDiamond),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureScore),
    LB_BIND_CONTROL(FloorRewardBoxUI, PicItemIcon),
    LB_BIND_CONTROL(FloorRewardBoxUI, PanelSong),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureSongCover),
    LB_BIND_CONTROL(FloorRewardBoxUI, LabelSongName),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureTextBGLeft),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureTextBGMiddle),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureTextBGRight),
    LB_BIND_CONTROL(FloorRewardBoxUI, LabelLimitTime),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureLimitTimeBG),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureSongRole),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureSongTextAdd),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureSongTextAddLoop),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureEffHideSong),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureEffRewardSong),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffSongBaseAdd),
    LB_BIND_CONTROL(FloorRewardBoxUI, picEffSongBaseAddLoop),
    LB_BIND_CONTROL(FloorRewardBoxUI, PanelRole),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureRole),
    LB_BIND_CONTROL(FloorRewardBoxUI, LabelRoleName),
    LB_BIND_CONTROL(FloorRewardBoxUI, LabelRoleLevel),
    LB_BIND_CONTROL(FloorRewardBoxUI, LabelRoleTimeLimit),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureRoleLimitBG),
    LB_BIND_CONTROL(FloorRewardBoxUI, PictureRoleTimeLimit),
    LB_BIND_CONTROL(FloorRewardBoxUI, btnOpen),
    LB_BIND_CONTROL(FloorRewardBoxUI, Panel1),
    LB_BIND_CONTROL(FloorRewardBoxUI, Button1),
    LB_BIND_CONTROL(FloorRewardBoxUI, Button2),
    LB_BIND_CONTROL(FloorRewardBoxUI, pnlButton2),
    LB_BIND_CONTROL(FloorRewardBoxUI, btnShare),
    LB_BIND_CONTROL(FloorRewardBoxUI, btnOpenEx),
};
// The build fails when a binding is added or dropped without changing kControlCount to match.
static_assert(std::size(kBindings) == FloorRewardBoxUI::kControlCount);

// Box types.
constexpr int32_t kFloorBox = 0, kNodeBox = 1, kPointsBoxFull = 2, kPointsBoxForPrice = 3;
// These numbers repeat the constants of RewardBoxStage, which writes its own boxType into this
// screen. Change both places together.
constexpr int32_t kUnusedType4 = 4, kVersusBox = 5, kUnusedType6 = 6, kFriendsFloorBox = 7, kStarListBox = 15;

// Update arms the timer under this id and RewardBoxStage::OnOpened removes it under its own
// constant, so the two must be equal.
constexpr int32_t kOpenTimeoutId = 2;
constexpr float kOpenTimeoutMs = 6000.0f;

constexpr int kSoundOpened = 17;
constexpr int kSoundReward = 18;
constexpr int kSoundOpening = 20;

constexpr int32_t kTextOpen = TextId::kBoxOpen, kTextContinue = TextId::kBoxContinue, kTextShare = TextId::kBoxShare;
constexpr int32_t kTextBack = TextId::kBack;
constexpr int32_t kTextPriceTitle = TextId::kBoxPriceTitle, kTextPrice = TextId::kBoxPrice;
constexpr int32_t kTextNewSong = TextId::kBoxNewSong;
constexpr int32_t kTextYoursFor = TextId::kBoxYoursFor, kTextDays = TextId::kDays;
constexpr int32_t kShareBox = 106, kShareVersusBox = 107;

constexpr uint8_t kAdditive = 1;
constexpr int32_t kCentred = 4;
// The song name stands on a three-piece band centred on x 320 of its
// panel: at least 145 wide, at most 345 before the name is cut.
constexpr int32_t kNameCentre = 320, kNameMinBand = 145, kNameMaxWidth = 345;
constexpr int32_t kRoleNameWidth = 150;
constexpr uint16_t kItemPlaceholderFrame = 13;
// Added to the effect's layout position once, by SetupOnce. Applied twice they would move it by
// -100 and -140.
constexpr int32_t kRewardSongDx = -50, kRewardSongDy = -70;

// One process-wide flag: the screen lives as long as the process.
bool gSetupDone = false;

GameConfig* Config() { return GameConfig::GetInstance(); }
void Shown(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }
void EnableControl(MYUI::Control* c, bool enabled) {
  if (c) c->SetEnabled(enabled);
}
void SetWText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}
void SetText(MYUI::Label* label, const std::string& text) { SetWText(label, Utf8ToWString(text)); }

// Shown, restarted from its first frame and playing.
void Restart(MYUI::Control* c) {
  if (c == nullptr) return;
  c->SetVisible(true);
  c->RestartLoopAnim();
  c->SetLoopAnimPlaying(true);
}
// Keeps a decorative picture from taking presses, and on request switches its animation to the
// additive option.
void Quiet(MYUI::Control* c, bool additive) {
  if (c == nullptr) return;
  c->SetCanPress(false);
  if (additive) c->SetLoopAnimOption(kAdditive);
}
// True for an effect that is on screen but has stopped playing. A hidden one does not count, so
// Update hides each finished effect to handle its end just once.
bool Ended(const MYUI::Control* c) { return c && c->Visible && !c->IsLoopAnimPlaying(); }

// Null when there is no game or the registered stage is of another type; callers that read the
// stage's fields must check.
GamePlay::RewardBoxStage* Stage() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  return game ? dynamic_cast<GamePlay::RewardBoxStage*>(game->FindStage(StageId::kRewardBox)) : nullptr;
}
void ChangeStage(int id) {
  if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(id);
}

// A song or role worth sharing stays on screen until the share ends: the
// floors from the configured one on offer the share instead of continue.
bool ShareHidesOpen() {
  const GamePlay::FloorStart* floor = GamePlay::FloorStart::Current();
  // The comparison is strict: with ShareIconFloorReward at 10, floor 10 still offers continue and
  // floor 11 is the first to hide it. Without a current floor, continue stays.
  return floor != nullptr && Config()->info.ShareIconFloorReward < floor->floorNumber;
}

// The unit word is chosen by the amount, so one day and several days can read differently. It
// follows the number without a space, so any space has to come with the word.
std::string DaysText(int32_t amount) {
  return lb::FormatText("%s %d%s", {Config()->GetTableText(kTextYoursFor), amount, GamePlay::TimeUnitWord(kTextDays, amount)});
}

void OnPriceAnswered(MessageBoxParams params, int32_t answer) {
  // The box hands back the params that ShowPricePrompt filled in, with the screen as owner. Any
  // answer but OK leaves the box closed and free to be asked for again.
  if (answer != kMessageBoxOk || params.owner == nullptr) return;
  static_cast<RewardBoxUIImpl*>(params.owner)->PlayOpenAnimation();
}

}  // namespace

// [SECTION] creating

void FloorRewardBoxUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<FloorRewardBoxUI>> FloorRewardBoxUI::Bindings() { return kBindings; }

MYUI::Window* FloorRewardBoxUI::Create() { return ScreenKit::CreateScreen<RewardBoxUIImpl>("FloorRewardBox"); }

RewardBoxUIImpl* RewardBoxUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new RewardBoxUIImpl();
}

RewardBoxUIImpl::RewardBoxUIImpl() { AddSpriteSet("FloorRewardBox"); }

// Icon and cover downloads are requested with this screen as listener. Without the removal, a
// download finishing later would call a destroyed object.
RewardBoxUIImpl::~RewardBoxUIImpl() { GamePlay::DownloadManager::GetInstance()->RemoveListener(this); }

// Lets a test that builds a new screen run SetupOnce on it; otherwise the flag from an earlier
// screen would skip it.
void RewardBoxUIImpl::ResetSetupForTesting() { gSetupDone = false; }

// [SECTION] the closed box

void RewardBoxUIImpl::SetupOnce() {
  // What follows must run once: the effect offsets add up, and the placeholder has to be read
  // before any cover replaces the layout's picture.
  if (gSetupDone) return;
  gSetupDone = true;
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(picEffSongBaseAdd), static_cast<MYUI::Control*>(picEffSongBaseAddLoop),
                           static_cast<MYUI::Control*>(PictureSongTextAdd),
                           static_cast<MYUI::Control*>(PictureSongTextAddLoop)})
    Quiet(c, true);
  Quiet(PictureEffHideSong, false);
  Quiet(PictureEffRewardSong, false);
  // Kept so that SetSongCover can put it back while a new cover is on its way.
  if (PictureSongCover) coverPlaceholder = PictureSongCover->BackImageA;
  if (PictureEffRewardSong) {
    ScreenKit::SetControlX(PictureEffRewardSong, PictureEffRewardSong->Position.x + kRewardSongDx);
    ScreenKit::SetControlY(PictureEffRewardSong, PictureEffRewardSong->Position.y + kRewardSongDy);
  }
  if (btnOpenEx) btnOpenEx->SetText(Config()->GetTableTextW(kTextContinue));
  if (btnShare) btnShare->SetText(Config()->GetTableTextW(kTextShare));
  if (Button1) Button1->SetText(Config()->GetTableTextW(kTextOpen));
  if (Button2) Button2->SetText(Config()->GetTableTextW(kTextBack));
}

// Puts the whole screen back to a closed box. The stage calls it on every entry, after setting
// boxType, because the same window serves one box after another.
void RewardBoxUIImpl::Reset() {
  GamePlay::Shares().ResetShareState(kShareBox);
  GamePlay::Shares().ResetShareState(kShareVersusBox);
  for (MYUI::Picture* loop : {picEffBgSfx, picEffLightSfx}) {
    if (loop == nullptr) continue;
    loop->SetLoopAnimPlaying(true);
    Quiet(loop, true);
  }
  if (picEffBoxAnim) {
    picEffBoxAnim->SetVisible(true);
    picEffBoxAnim->SetLoopAnimPlaying(true);
    Quiet(picEffBoxAnim, false);
  }
  for (MYUI::Picture* effect : {picEffOpenBoxSfx, picEffOpenBoxAddSfx, picEffBoxOpenedAnim, picEffBoxOpenedAddAnim}) {
    Shown(effect, false);
    // Of the four effects, just the two named Add are drawn with the additive option.
    Quiet(effect, effect == picEffOpenBoxAddSfx || effect == picEffBoxOpenedAddAnim);
  }
  Shown(PanelRewardOther, false);
  Shown(PanelSong, false);
  Shown(PanelRole, false);
  for (MYUI::Label* label : {LabelReward, LabelSongName}) {
    if (label == nullptr) continue;
    label->TextAlign = kCentred;
    label->SetText(L"");
  }
  Shown(PictureRewardTip, false);
  Shown(PictureOpenChest, true);
  // canOpen gives btnOpen its two meanings: while true a tap opens the box, and once false the
  // same button continues and leaves. Nothing else in this file sets it to true.
  canOpen = true;
  if (btnOpen) btnOpen->SetText(Config()->GetTableTextW(kTextOpen));
  Shown(pnlButton2, false);
  Shown(Panel1, false);
  Shown(btnOpen, true);
  EnableControl(btnOpen, true);
  EnableControl(Button1, true);
  // Has the last word on btnOpen: for a box with a price it hides the button again and shows
  // Panel1 in its place.
  ShowOpenButtons(true);
  for (MYUI::Picture* effect : {picEffSongBaseAdd, picEffSongBaseAddLoop, PictureEffHideSong, PictureEffRewardSong,
                                PictureSongTextAdd, PictureSongTextAddLoop})
    Shown(effect, false);
  // Runs here and not in the constructor because the controls are bound by now.
  SetupOnce();
  // These two types need no tap. The call must stay below the line that sets canOpen, or
  // PlayOpenAnimation would return at once.
  if (boxType == kVersusBox || boxType == kStarListBox) {
    Shown(PictureOpenChest, false);
    Shown(btnOpen, false);
    PlayOpenAnimation();
  }
}

// [SECTION] the opening

void RewardBoxUIImpl::PlayOpenAnimation() {
  // A second call does nothing until the next Reset, so confirming a price twice cannot play the
  // opening, and with it the request, again.
  if (!canOpen) return;
  SoundManager::GetInstance()->PlaySound(kSoundOpening);
  canOpen = false;
  EnableControl(Button1, false);
  Restart(picEffOpenBoxSfx);
  Quiet(picEffOpenBoxSfx, false);
  if (picEffBoxAnim) {
    picEffBoxAnim->SetLoopAnimPlaying(false);
    picEffBoxAnim->SetVisible(false);
  }
  Restart(picEffOpenBoxAddSfx);
  Restart(picEffOpenBoxSfx);
}

void RewardBoxUIImpl::Update(int elapsedMs) {
  (void)elapsedMs;
  // The request goes out when the opening effect ends, not when the button is tapped. The tap or
  // the confirmed price just starts the effect.
  if (Ended(picEffOpenBoxSfx)) {
    SoundManager::GetInstance()->PlaySound(kSoundOpened);
    if (boxType != kFriendsFloorBox) {
      // The stage is the handler: if no answer comes within 6 seconds, its OnResponseTimeout
      // offers the reconnect.
      GamePlay::ReconProcess::GetInstance()->AddResponseTimeout(kOpenTimeoutId, Stage(), 0, kOpenTimeoutMs);
      // A box opened for a price, or holding a prize, is opened once: sent
      // again after a lost answer it keeps its serial.
      const int32_t type = boxType;
      ScreenKit::SendWithAccountSerial([type] { GamePlay::MessageManager::GetInstance()->SendOpenFloorBox(type); });
      // The button stays disabled while the answer is awaited; ShowReward and ShowMissingRow
      // enable it again.
      EnableControl(btnOpen, false);
      ShowLoading(false);
    }
    // Hiding the effect makes Ended false on the next frame. Without this the box would be asked
    // for on every frame.
    Shown(picEffOpenBoxSfx, false);
    Restart(picEffBoxOpenedAnim);
    Restart(picEffBoxOpenedAddAnim);
    // Must follow the two restarts above, because ShowReward hides picEffBoxOpenedAnim; restarted
    // afterwards, it would play over the reward.
    if (boxType == kFriendsFloorBox) ShowStoredReward(GamePlay::MapProgress::GetInstance()->GetStageInfo());
  }
  // The song effects come in pairs: a first part that plays to its end, then a loop that takes its
  // place.
  if (Ended(picEffSongBaseAdd)) {
    Shown(picEffSongBaseAdd, false);
    Restart(picEffSongBaseAddLoop);
  }
  if (Ended(PictureSongTextAdd)) {
    Shown(PictureSongTextAdd, false);
    Restart(PictureSongTextAddLoop);
    // A song's share buttons wait for the end of its text effect, while ShowRole brings up its
    // button panel at once.
    ShowShareButtons(true);
  }
}

// Shows at most one of the two: Panel1 for a box with a price, btnOpen for the other types. False
// hides both.
void RewardBoxUIImpl::ShowOpenButtons(bool shown) {
  Shown(Panel1, shown && boxType == kPointsBoxForPrice);
  Shown(btnOpen, shown && boxType != kPointsBoxForPrice);
}

// Open and share controls replace each other, so showing one set hides the other.
void RewardBoxUIImpl::ShowShareButtons(bool shown) {
  Shown(pnlButton2, shown);
  Shown(btnShare, shown);
  ShowOpenButtons(!shown);
}

// [SECTION] rewards

void RewardBoxUIImpl::ShowStoredReward(const GamePlay::MapStageInfo& record) {
  // Makes LeaveByBoxType return to the map even if the caller had set no type.
  boxType = kFriendsFloorBox;
  if (record.a != 0) {
    // The play was refused after all: nothing to show, but the player
    // must still be able to leave.
    LB_LOG("RewardBoxUIImpl::ShowStoredReward...the stored box carries result %u: no reward", record.a);
    HideLoading();
    Shown(PictureRewardTip, false);
    // The panel meant for amounts carries the error text here. The share button is hidden, since
    // there is nothing to share, and btnOpenEx remains as the way out.
    Shown(PanelRewardOther, true);
    SetText(LabelReward, Config()->GetErrorText(record.a));
    ShowOpenButtons(false);
    Shown(pnlButton2, true);
    Shown(btnShare, false);
    Shown(btnOpenEx, true);
    return;
  }
  if (record.b != 0) {
    const GamePlay::FloorRewardRow* row = GamePlay::TableReader::GetInstance()->Find<GamePlay::FloorRewardRow>(record.b);
    if (row == nullptr) {
      ShowMissingRow(record.b);
      return;
    }
    ShowReward(row->kind, record.e, row->amount);
    return;
  }
  // Without a table row one stored value is passed as both id and amount, because ShowAmount
  // prints the amount of most kinds while ShowSong and ShowRole look up the id.
  ShowReward(record.c, record.d, record.d);
}

// Also called by the stage when the server names an unknown row. The box counts as opened, so the
// screen shows the row number and gives the player a button to go on.
void RewardBoxUIImpl::ShowMissingRow(int32_t rowId) {
  LB_LOG("RewardBoxUIImpl::ShowReward...reward row %d is not in the floor reward table: nothing to show", rowId);
  HideLoading();
  Shown(picEffOpenBoxSfx, false);
  Shown(PictureOpenChest, false);
  Shown(PanelRewardOther, true);
  Shown(PanelSong, false);
  Shown(PanelRole, false);
  // The window is reused, so an icon from an earlier reward could still be showing.
  for (MYUI::Picture* icon : {PicGoldIcon, PicEnergyIcon, PicExpIcon, PictureDiamond, PictureScore, PicItemIcon})
    Shown(icon, false);
  SetText(LabelReward, lb::FormatText("unknown reward %d", {rowId}));
  if (btnOpen) btnOpen->SetText(Config()->GetTableTextW(kTextContinue));
  // Update disabled the button when it sent the request. As canOpen is false by now, a tap on it
  // leaves the screen.
  EnableControl(btnOpen, true);
  Shown(pnlButton2, false);
  ShowOpenButtons(true);
}

// Every reward ends up here: the server's answer, the stored friends' floor reward and the records
// handed over by events. What id and amount mean depends on the kind: for a song or role with a
// time limit, the amount is its number of days.
void RewardBoxUIImpl::ShowReward(int32_t kind, int32_t id, int32_t amount) {
  SoundManager::GetInstance()->PlaySound(kSoundReward);
  // Ends the loading display that Update put up with the request.
  HideLoading();
  if (btnOpen) btnOpen->SetText(Config()->GetTableTextW(kTextContinue));
  // This also stops Update from seeing the opening effect end, so a reward that is handed over
  // directly sends no request to the server.
  Shown(picEffOpenBoxSfx, false);
  Shown(picEffBoxOpenedAnim, false);
  Shown(picEffBoxAnim, false);
  switch (kind) {
    case kGold:
    case kEnergy:
    case kItem:
    case kExperience:
    case kDiamonds:
    case kScore:
      ShowAmount(kind, id, amount);
      break;
    case kSong:
    case kTimeLimitSong:
      ShowSong(kind, id, amount);
      break;
    case kRole:
    case kTimeLimitRole:
      ShowRole(kind, id, amount);
      break;
    default:
      // An unknown kind still gets a label and the open buttons, so the player is not stuck on an
      // empty screen.
      Shown(pnlButton2, false);
      ShowOpenButtons(true);
      Shown(PanelRewardOther, true);
      Shown(PanelSong, false);
      Shown(PanelRole, false);
      for (MYUI::Picture* icon : {PicGoldIcon, PicEnergyIcon, PicExpIcon, PictureDiamond, PictureScore, PicItemIcon})
        Shown(icon, false);
      SetText(LabelReward, lb::FormatText("error type: %d", {kind}));
      LB_LOG("RewardBoxUIImpl::ShowReward...unknown reward kind %d", kind);
      break;
  }
  // Common to all kinds: the chest gives way to the reward.
  Shown(PictureRewardTip, true);
  Shown(PictureOpenChest, false);
  EnableControl(btnOpen, true);
}

void RewardBoxUIImpl::ShowAmount(int32_t kind, int32_t id, int32_t amount) {
  Shown(pnlButton2, false);
  ShowOpenButtons(true);
  Shown(PanelRewardOther, true);
  Shown(PanelSong, false);
  Shown(PanelRole, false);
  // Pairs each kind with its icon and caption. The item has no caption id, since its text comes
  // from the buy table below.
  struct IconOf {
    int32_t kind;
    MYUI::Picture* icon;
    int32_t text;
  };
  const IconOf icons[] = {{kGold, PicGoldIcon, TextId::kBoxGold},
                          {kEnergy, PicEnergyIcon, TextId::kBoxEnergy},
                          {kExperience, PicExpIcon, TextId::kBoxExperience},
                          {kDiamonds, PictureDiamond, TextId::kBoxDiamonds},
                          {kScore, PictureScore, TextId::kBoxScore},
                          {kItem, PicItemIcon, 0}};
  // One pass shows the matching icon and hides the other five, whatever the last reward left
  // visible.
  for (const IconOf& i : icons) Shown(i.icon, i.kind == kind);
  if (kind != kItem) {
    for (const IconOf& i : icons) {
      if (i.kind == kind)
        SetText(LabelReward, lb::FormatText("%s+%d", {Config()->GetTableText(i.text), amount}));
    }
    return;
  }
  // The last item's icon goes; a blank tile stands until this one is on disk.
  if (PicItemIcon) {
    PicItemIcon->BackImageA = MYUI::ImageRef("FloorRewardBox", kItemPlaceholderFrame);
    PicItemIcon->Invalidate();
  }
  // Stays on the label when the buy table does not know the item; the blank tile stays with it.
  std::string text = "unknow item";
  if (const GamePlay::BuyNewRow* row = GamePlay::TableHelper::GetInstance()->FindBuyNewByItem(id)) {
    // Three pieces read as the row's name followed by " x3".
    text = lb::FormatText("%s x%d", {row->t7.str(), amount});
    SetItemIcon(row->iconId, true);
    // Lets OnFinish tell this icon's download from a cover's by file name: icon 12 finishes as
    // "12.png".
    pendingIconId = row->iconId;
  } else {
    LB_LOG("RewardBoxUIImpl::ShowReward...item %d is not in the buy table", id);
  }
  SetText(LabelReward, text);
}

// Both callers hide btnOpen right afterwards, so for a song or role btnOpenEx takes over as the
// continue button.
void RewardBoxUIImpl::ShowOpenButtonsForShare() {
  if (ShareHidesOpen()) {
    ShowOpenButtons(false);
  } else {
    Shown(btnOpenEx, true);
    ShowOpenButtons(true);
  }
}

void RewardBoxUIImpl::ShowSong(int32_t kind, int32_t id, int32_t amount) {
  GamePlay::Roles().ShowCurrentRolePicture(PictureSongRole, nullptr);
  std::string name = Config()->GetTableText(kTextNewSong) + ": ";
  // Hidden until the text effect ends and Update calls ShowShareButtons.
  Shown(pnlButton2, false);
  ShowOpenButtonsForShare();
  Shown(btnOpen, false);
  Shown(PanelRewardOther, false);
  Shown(PanelRole, false);
  Shown(PanelSong, true);
  // Off by default, because the last song shown may have had a time limit; the branch below turns
  // them on again.
  Shown(LabelLimitTime, false);
  Shown(PictureLimitTimeBG, false);
  const GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(id);
  if (song != nullptr) {
    // With downloading allowed, a cover missing from the device is fetched and OnFinish sets it
    // later.
    SetSongCover(song, true);
    name += song->name;
    if (kind == kTimeLimitSong) {
      Shown(LabelLimitTime, true);
      Shown(PictureLimitTimeBG, true);
      SetText(LabelLimitTime, DaysText(amount));
    }
    LayOutSongName(name);
  } else {
    LB_LOG("RewardBoxUIImpl::ShowReward...song %d is not in the catalogue", id);
  }
  Restart(picEffSongBaseAdd);
  // Chooses between two effects by the song's hidden1 and hidden3 marks. A song missing from the
  // catalogue is handled like one with neither mark.
  const bool listed = song != nullptr && (song->hidden1 || song->hidden3);
  if (listed) {
    Shown(PictureEffHideSong, false);
    Restart(PictureEffRewardSong);
  } else {
    Restart(PictureEffHideSong);
    Shown(PictureEffRewardSong, false);
  }
  // Started even when the song is unknown: its end is what brings up the share panel, so without
  // it the player would wait for buttons that do not come.
  Restart(PictureSongTextAdd);
}

void RewardBoxUIImpl::LayOutSongName(const std::string& text) {
  MYUI::Label* label = LabelSongName;
  if (label == nullptr) return;
  TextUtil* util = TextUtil::GetInstance();
  // The width decides the layout. 100 puts the label at 320 - 50 = 270 on the minimum band of 145.
  // 200 makes label and band both 200 wide, starting at 220. 400 is cut to fit 345, starting at
  // 320 - 172 = 148.
  const int32_t w = util->MeasureText(label, text.c_str());
  int32_t band = 0;
  if (w < kNameMinBand) {
    ScreenKit::SetControlWidth(label, w);
    ScreenKit::SetControlX(label, kNameCentre - w / 2);
    SetText(label, text);
    band = kNameMinBand;
  } else if (w <= kNameMaxWidth) {
    SetText(label, text);
    ScreenKit::SetControlWidth(label, w);
    ScreenKit::SetControlX(label, kNameCentre - w / 2);
    band = w;
  } else {
    util->FitText(label, text.c_str(), kNameMaxWidth);
    ScreenKit::SetControlWidth(label, kNameMaxWidth);
    ScreenKit::SetControlX(label, kNameCentre - kNameMaxWidth / 2);
    band = kNameMaxWidth;
  }
  ScreenKit::SetControlWidth(PictureTextBGMiddle, band);
  // Halves are whole numbers: a band of 145 starts at 320 - 72 = 248 and its right piece stands at
  // 392, so an odd width leaves no gap between the pieces.
  ScreenKit::SetControlX(PictureTextBGMiddle, kNameCentre - band / 2);
  if (PictureTextBGLeft)
    ScreenKit::SetControlX(PictureTextBGLeft, kNameCentre - band / 2 - PictureTextBGLeft->CurrentSize.width);
  ScreenKit::SetControlX(PictureTextBGRight, kNameCentre + band / 2);
}

// Unlike a song, a role has no effect to wait for, so its buttons are shown at once.
void RewardBoxUIImpl::ShowRole(int32_t kind, int32_t id, int32_t amount) {
  Shown(PanelRole, true);
  Shown(pnlButton2, true);
  Shown(btnOpenEx, true);
  Shown(PanelRewardOther, false);
  Shown(PanelSong, false);
  GamePlay::Roles().ShowRolePicture(PictureRole, id);
  std::string name;
  int32_t level = 0;
  bool found = false;
  if (kind == kTimeLimitRole) {
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(LabelRoleTimeLimit), static_cast<MYUI::Control*>(PictureRoleTimeLimit),
                             static_cast<MYUI::Control*>(PictureRoleLimitBG)})
      Shown(c, true);
    SetText(LabelRoleTimeLimit, DaysText(amount));
    // A role with a time limit brings its own level. The other branch looks up just a name and
    // shows level 1.
    found = GamePlay::Roles().FindTimeLimitRole(id, name, level);
  } else {
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(LabelRoleTimeLimit), static_cast<MYUI::Control*>(PictureRoleTimeLimit),
                             static_cast<MYUI::Control*>(PictureRoleLimitBG)})
      Shown(c, false);
    found = GamePlay::Roles().FindOwnedRoleName(id, name);
    level = 1;
  }
  if (found) {
    if (LabelRoleName) TextUtil::GetInstance()->FitText(LabelRoleName, name.c_str(), kRoleNameWidth);
    SetText(LabelRoleLevel, lb::FormatText("Lv%d", {level}));
  } else {
    LB_LOG("RewardBoxUIImpl::ShowReward...role %d (kind %d) is not known: no name", id, kind);
    // Cleared so that the name and level of an earlier role do not stand under this picture.
    SetText(LabelRoleName, "");
    SetText(LabelRoleLevel, "");
  }
  ShowOpenButtonsForShare();
  // Has to come last, since ShowOpenButtonsForShare may just have shown btnOpen.
  Shown(btnOpen, false);
}

// [SECTION] icons and covers

void RewardBoxUIImpl::SetItemIcon(int32_t iconId, bool download) {
  // One name serves as cache file, download address and the key OnFinish compares, so all three
  // must keep the form "12.png".
  const std::string name = std::to_string(iconId) + ".png";
  // The id comes from a downloaded table and becomes a cache path.
  if (iconId <= 0 || !lb::IsSafeComponent(name)) {
    LB_LOG("RewardBoxUIImpl::SetItemIcon...icon %d is not a picture number: no icon", iconId);
    return;
  }
  const std::string path = GetCachesResPath() + "/icon/item/" + name;
  if (lb::IsRegularFile(path)) {
    const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
    if (image.IsEmpty()) {
      // A file that is there but is no picture leaves the blank tile set by ShowAmount.
      LB_LOG("RewardBoxUIImpl::SetItemIcon...%s does not decode: no icon", path.c_str());
      return;
    }
    if (PicItemIcon) {
      PicItemIcon->BackImageA = image;
      PicItemIcon->Invalidate();
    }
    return;
  }
  // OnFinish calls with download false: if the file is still not there after its download, the
  // method stops instead of asking again and again.
  if (!download) return;
  GamePlay::DownloadManager* downloads = GamePlay::DownloadManager::GetInstance();
  downloads->CancelAll();
  downloads->AddRequest(Config()->GetSongResUrl() + "icon/item/" + name, name, "res/icon/item", this, 1, 2, 0, 0);
}

void RewardBoxUIImpl::SetSongCover(const GamePlay::SongRecord* song, bool download) {
  if (song == nullptr) return;
  // Key names come from a downloaded table and become cache paths. A cover
  // that does not decode leaves the placeholder.
  const SongFiles::Shown shown =
      SongFiles::ShowPicture(PictureSongCover, song->resName, SongFiles::kCover,
                             {download ? this : nullptr, 1, SongFiles::ShowOptions::kShowWhenShown,
                              "RewardBoxUIImpl::SetSongCover"});
  // While the download runs, the placeholder replaces the cover of the song shown before.
  if (shown == SongFiles::Shown::kQueued) GamePlay::SetBackImage(PictureSongCover, coverPlaceholder);
}

void RewardBoxUIImpl::OnFinish(const std::string& name) {
  // Icons are recognised by the pending number. Every other name is taken for a cover.
  if (pendingIconId != 0 && name == std::to_string(pendingIconId) + ".png") {
    SetItemIcon(pendingIconId, false);
    // Cleared so that a later file of the same name is not handled as this icon.
    pendingIconId = 0;
    return;
  }
  // The part before the first dot is the song's key: "abc.png" gives "abc", and a name without a
  // dot is used whole. An unknown key finds no song, and SetSongCover ignores null.
  const std::string key = name.substr(0, name.find('.'));
  SetSongCover(GamePlay::SongCatalog::GetInstance()->FindSongByName(key), false);
}

// A failed download is just logged; the placeholder stays and the player can still go on.
void RewardBoxUIImpl::OnError(const std::string& name) { LB_LOG("RewardBoxUIImpl::OnError=%s", name.c_str()); }

void RewardBoxUIImpl::OnFileError(const std::string& name) {
  LB_LOG("RewardBoxUIImpl::OnFileError=%s", name.c_str());
}

// [SECTION] buttons and leaving

void RewardBoxUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  // Must be tested before the continue branch, which accepts the same button once canOpen is
  // false.
  if (s == btnOpen && canOpen) {
    SoundManager::GetInstance()->PlaySound(kSoundOpening);
    canOpen = false;
    if (btnOpen) btnOpen->SetText(Config()->GetTableTextW(kTextContinue));
    ShowOpenButtons(false);
    // The effects are the same as in PlayOpenAnimation, so change both together. A tap differs in
    // that it hides the open buttons and sets the continue text.
    Restart(picEffOpenBoxSfx);
    Quiet(picEffOpenBoxSfx, false);
    if (picEffBoxAnim) {
      picEffBoxAnim->SetLoopAnimPlaying(false);
      picEffBoxAnim->SetVisible(false);
    }
    Restart(picEffOpenBoxAddSfx);
    Restart(picEffOpenBoxSfx);
  } else if (s == btnOpen || s == btnOpenEx) {
    ScreenKit::PlayButtonSound();
    LeaveByBoxType();
  } else if (s == btnShare) {
    // The id depends on the box type and must be one of the two whose state Reset clears.
    GamePlay::Shares().OpenShareBoard(ShareId(), this, -1);
    ScreenKit::PlayButtonSound();
  } else if (s == Button2) {
    ChangeStage(StageId::kShortFloorMode);
    ScreenKit::PlayButtonSound();
  } else if (s == Button1) {
    // Opens nothing yet: the answer goes through RewardBoxStage::OnPrice to ShowPricePrompt, and
    // just an OK there starts PlayOpenAnimation.
    SendPriceQuery();
    ScreenKit::PlayButtonSound();
  }
}

// RewardBoxStage::LeaveAfterAlert holds the same choices for the alert of a box already opened; a
// new type needs a case in both.
void RewardBoxUIImpl::LeaveByBoxType() {
  switch (boxType) {
    case kFloorBox:
    case kUnusedType4:
    case kUnusedType6: {
      const GamePlay::FloorStart* floor = GamePlay::FloorStart::Current();
      // A closed floor has no start page to go back to, so the player lands on the main page. With
      // no current floor, the floor start is chosen.
      ChangeStage(floor != nullptr && floor->floorClosed ? StageId::kMainPage : StageId::kFloorStart);
      return;
    }
    case kNodeBox: {
      GamePlay::RewardBoxStage* stage = Stage();
      if (stage != nullptr && stage->returnToShortFloor) {
        // Used up by this box, so that the next node box does not inherit the way back.
        stage->returnToShortFloor = false;
        ChangeStage(StageId::kShortFloorMode);
      } else {
        ChangeStage(StageId::kFloorStart);
      }
      return;
    }
    case kPointsBoxFull:
    case kPointsBoxForPrice:
      ChangeStage(StageId::kShortFloorMode);
      return;
    case kVersusBox:
      ChangeStage(StageId::kPvpScore);
      return;
    case kFriendsFloorBox: {
      GamePlay::MapProgress* map = GamePlay::MapProgress::GetInstance();
      // Just the player's furthest step counts as newly cleared; replaying an earlier one sets no
      // notice. It is set before the stage change so that the map finds it on entry.
      if (map->GetSelectedStep() == map->highestStep) map->levelClearedNoticePending = true;
      ChangeStage(StageId::kMap);
      return;
    }
    case kStarListBox:
      ChangeStage(StageId::kMainPage);
      return;
    default:
      return;
  }
}

// [SECTION] the price

void RewardBoxUIImpl::SendPriceQuery() {
  GamePlay::MessageManager* net = GamePlay::MessageManager::GetInstance();
  // Without a connection the tap has no effect beyond the button sound, and the button stays
  // usable for another try.
  if (!net->m_bConnected) return;
  // The record belongs to MessageManager and is held by reference. The body is built inside it, so
  // it must be complete before SendMsg.
  MessageRecord& request = net->PrepareRequest();
  static_cast<FetchBoxInfoRequest*>(proto::PrepareBody(request, MsgId::kSubMessage, SubId::kFetchBoxInfoRequest))
      ->value = 1;
  net->SendMsg(request);
}

void RewardBoxUIImpl::ShowPricePrompt(int32_t price) {
  // A price of 0 or less is not offered, since an OK would start the opening.
  if (price <= 0) {
    LB_LOG("RewardBoxUIImpl::ShowPricePrompt...price %d is no price: no prompt", price);
    return;
  }
  MessageBoxParams params;
  // OnPriceAnswered gets the screen back through this field and does nothing when it is null.
  params.owner = this;
  params.title = Config()->GetTableTextW(kTextPriceTitle);
  params.iconId = MessageBoxParams::kNoIcon;
  // The text comes from a downloaded table: filled, never used as a format.
  params.content = lb::FormatText(Config()->GetTableText(kTextPrice), {price});
  params.handler = &OnPriceAnswered;
  GamePlay::MessageBoxStage* boxes = GamePlay::MessageBoxStage::GetInstance();
  // The content goes in before Show, so the box does not come up with the text of its last use.
  if (MessageBoxUIImpl* box = boxes->GetWindow()) box->SetContent(params);
  boxes->Show();
}

// [SECTION] sharing

int32_t RewardBoxUIImpl::ShareId() const { return boxType == kVersusBox ? kShareVersusBox : kShareBox; }

// Uses the same id as the share button, so both ways of sharing agree on the box type.
RewardBoxUIImpl::ShareParts RewardBoxUIImpl::PartsOfShare() { return {{btnOpenEx}, ShareId()}; }

// Switches the share button alone; ShowShareButtons also moves the panel and the open buttons.
void RewardBoxUIImpl::ShowShareControls(bool shown) { Shown(btnShare, shown); }
