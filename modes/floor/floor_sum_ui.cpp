/*
 * Fills the result window of a floor, friends' floor or guild song and turns its buttons into
 * stage changes. OnLoaded binds the controls; after that Prepare resets the texts, HideAll clears
 * the picture, and FillResult puts in the server's answer, with separate steps for goal, rank,
 * experience, grade and effects. Two flags decide where the way on leads: hasBox, taken from the
 * answer, and friendsFloorBox, which must survive trips to the rank and share screens. The play
 * mode is read from the game at each use and chooses captions, panels and target stages.
 */
#include "modes/floor/floor_sum_ui.h"

#include <initializer_list>
#include <string>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/game_services.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/result_skill_rows.h"
#include "modes/floor/floor_game_over_ui.h"
#include "modes/floor/floor_rank.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/floor_sum.h"
#include "modes/floor/friends_floor_start_stage.h"
#include "modes/floor/reward_box_stage.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

namespace {

// OnLoaded fills the control members from this table. A member left out is not filled by that
// call, and the null tests further down would then skip it without a word.
const MYUI::ControlBinding<FloorSumUI> kBindings[] = {
    LB_BIND_CONTROL(FloorSumUI, Label14),     LB_BIND_CONTROL(FloorSumUI, PassFloorTxt0),
    LB_BIND_CONTROL(FloorSumUI, PassFloorTxt1), LB_BIND_CONTROL(FloorSumUI, PassFloorTxt2),
    LB_BIND_CONTROL(FloorSumUI, FloorCondi),  LB_BIND_CONTROL(FloorSumUI, FloorCondiTxt),
    LB_BIND_CONTROL(FloorSumUI, FloorCondiBG), LB_BIND_CONTROL(FloorSumUI, Panel1),
    LB_BIND_CONTROL(FloorSumUI, Label1),      LB_BIND_CONTROL(FloorSumUI, Label2),
    LB_BIND_CONTROL(FloorSumUI, Label3),      LB_BIND_CONTROL(FloorSumUI, Label4),
    LB_BIND_CONTROL(FloorSumUI, Label5),      LB_BIND_CONTROL(FloorSumUI, Label6),
    LB_BIND_CONTROL(FloorSumUI, Label7),      LB_BIND_CONTROL(FloorSumUI, Label8),
    LB_BIND_CONTROL(FloorSumUI, Label10),     LB_BIND_CONTROL(FloorSumUI, btnExp),
    LB_BIND_CONTROL(FloorSumUI, Fail),        LB_BIND_CONTROL(FloorSumUI, ContiBtn),
    LB_BIND_CONTROL(FloorSumUI, ContiText),   LB_BIND_CONTROL(FloorSumUI, RetryBtn),
    LB_BIND_CONTROL(FloorSumUI, RetryTxt),    LB_BIND_CONTROL(FloorSumUI, RetryPic),
    LB_BIND_CONTROL(FloorSumUI, RetryBtn2),   LB_BIND_CONTROL(FloorSumUI, RetryTxt2),
    LB_BIND_CONTROL(FloorSumUI, RetryPic2),   LB_BIND_CONTROL(FloorSumUI, ReturnBtn),
    LB_BIND_CONTROL(FloorSumUI, ReturnTxt),   LB_BIND_CONTROL(FloorSumUI, Button1),
    LB_BIND_CONTROL(FloorSumUI, GotoRankTxt), LB_BIND_CONTROL(FloorSumUI, Picture5),
    LB_BIND_CONTROL(FloorSumUI, MultiPicture1), LB_BIND_CONTROL(FloorSumUI, RankRise),
    LB_BIND_CONTROL(FloorSumUI, lblUserName), LB_BIND_CONTROL(FloorSumUI, picUserTitleImg),
    LB_BIND_CONTROL(FloorSumUI, btnLevel),    LB_BIND_CONTROL(FloorSumUI, Picture3),
    LB_BIND_CONTROL(FloorSumUI, Picture22),   LB_BIND_CONTROL(FloorSumUI, ShareBtn),
    LB_BIND_CONTROL(FloorSumUI, Label9),      LB_BIND_CONTROL(FloorSumUI, PictureShareSfx),
    LB_BIND_CONTROL(FloorSumUI, SSSFx),       LB_BIND_CONTROL(FloorSumUI, SSFx),
    LB_BIND_CONTROL(FloorSumUI, SFx),         LB_BIND_CONTROL(FloorSumUI, AFx),
    LB_BIND_CONTROL(FloorSumUI, BFx),         LB_BIND_CONTROL(FloorSumUI, CFx),
    LB_BIND_CONTROL(FloorSumUI, DFx),         LB_BIND_CONTROL(FloorSumUI, Particle),
    LB_BIND_CONTROL(FloorSumUI, LightEvaSSSFx), LB_BIND_CONTROL(FloorSumUI, LightEvaSFx),
    LB_BIND_CONTROL(FloorSumUI, LightEvaAFx), LB_BIND_CONTROL(FloorSumUI, PassSfx),
    LB_BIND_CONTROL(FloorSumUI, PassLoopSfx), LB_BIND_CONTROL(FloorSumUI, PassLoopAddSfx),
    LB_BIND_CONTROL(FloorSumUI, RankUpSfx),   LB_BIND_CONTROL(FloorSumUI, NameLightSfx),
    LB_BIND_CONTROL(FloorSumUI, NewRecordSfx), LB_BIND_CONTROL(FloorSumUI, LightSfx),
    LB_BIND_CONTROL(FloorSumUI, LightFx),     LB_BIND_CONTROL(FloorSumUI, picBGEffect),
    LB_BIND_CONTROL(FloorSumUI, PanelRoleTip), LB_BIND_CONTROL(FloorSumUI, ListBoxAdvProperty),
    LB_BIND_CONTROL(FloorSumUI, Tips),        LB_BIND_CONTROL(FloorSumUI, Panel2),
    LB_BIND_CONTROL(FloorSumUI, Panel4),
};

constexpr int kNoEnergyAlert = 8;
constexpr int kReplayAlert = 18;
constexpr int kGuestPlatform = 5;
constexpr uint32_t kPassedColour = 0xff00ff00, kFailedColour = 0xffff0000;
constexpr int32_t kSelfWidth = 120, kNameWidth = 170;
constexpr int32_t kTitlePriority = 1;
// Interval of floors whose pass may be shared, when the game information
// names none.
constexpr int32_t kDefaultShareInterval = 20;
// By login platform: 1 Natter, 2 Lumo, 5 guest.
constexpr int kNotInstalledTexts[6] = {0, TextId::kNatterCannotShare, TextId::kLumoCannotShare, 0,
                                       0, TextId::kGuestCannotShare};

using ScreenKit::SetShown;

std::wstring Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
// Counts the wire carries unsigned; one that reads as negative shows 0.
std::wstring Count(uint32_t n) { return std::to_wstring(static_cast<int32_t>(n) < 0 ? 0 : static_cast<int32_t>(n)); }

// A button's visibility, alpha and presses go together.
void SetButton(MYUI::Control* c, bool on) {
  // Needed here because Alpha and SetCanPress are reached through the pointer itself.
  if (!c) return;
  SetShown(c, on);
  c->Alpha = on ? 1.0f : 0.0f;
  c->SetCanPress(on);
}

void SetLabel(MYUI::Label* l, bool on, int textId) {
  if (!l) return;
  // A label being hidden keeps its last text; the text id counts only when the label is shown.
  if (on) l->SetText(Text(textId));
  SetShown(l, on);
}

// Effect pictures never take touches.
void NoPress(MYUI::Control* c) {
  if (c) c->SetCanPress(false);
}

int PlayMode() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  return game ? game->playMode : 0;
}

// The way on: the next floor, the friends' next floor, or back to the
// guild song (whose play has no floor after it).
int32_t NextCaption(bool friendsFloor) {
  // Tested first, so friendsFloor has no say in a guild song.
  if (PlayMode() == GamePlay::kPlayGuildSong) return TextId::kGuildSongNextCaption;
  return friendsFloor ? TextId::kFriendsFloorNextCaption : TextId::kFloorNextCaption;
}

// The floor the result belongs to: the friends' floor start's in a
// friends' floor, the floor start's otherwise.
int32_t FloorNumber() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game && game->playMode == GamePlay::kPlayFriendsFloor) {
    // The cast gives null when the stage is absent or of another type; the number is then 0, as it
    // is without a current floor start below.
    const auto* friends =
        dynamic_cast<GamePlay::FriendsFloorStartStage*>(game->FindStage(GamePlay::StageId::kFriendsFloorStart));
    return friends ? friends->floorNumber : 0;
  }
  const GamePlay::FloorStart* floor = GamePlay::FloorStart::Current();
  return floor ? floor->floorNumber : 0;
}

// The share is offered by the floor start's floor in every mode.
int32_t ShareFloorNumber() {
  const GamePlay::FloorStart* floor = GamePlay::FloorStart::Current();
  return floor ? floor->floorNumber : 0;
}

}  // namespace

// The screen is built as a FloorSumImpl, which is what makes the static downcast valid.
FloorSumImpl* FloorSumUI::Create() {
  return static_cast<FloorSumImpl*>(ScreenKit::CreateScreen<FloorSumImpl>(kScreen));
}

void FloorSumUI::OnLoaded() {
  // Control members are usable only after this has run; Prepare and the methods after it rely on
  // them.
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<FloorSumUI>> FloorSumUI::Bindings() { return kBindings; }

FloorSumImpl* FloorSumImpl::Create() {
  // The sprite roots are set before the constructor runs, because the constructor already adds the
  // screen's sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new FloorSumImpl();
}

FloorSumImpl::FloorSumImpl() { AddSpriteSet(kScreen); }

// A title picture still on its way must not reach a window that is gone.
FloorSumImpl::~FloorSumImpl() { GamePlay::DownloadManager::GetInstance()->RemoveListener(this); }

// Run before a new result is filled in. hasBox is dropped so that a box from the last result
// cannot send the continue button to the box stage; friendsFloorBox is left as it is.
void FloorSumImpl::Prepare() {
  hasBox = false;
  if (GotoRankTxt) {
    GotoRankTxt->SetText(Text(TextId::kFloorRanksCaption));
    GotoRankTxt->SetCanPress(false);
  }
  // The captions give up their presses, so a touch on the words is not taken by the label in place
  // of its button. They stay hidden until the outcome decides which of them belong on the screen.
  for (MYUI::Label* l : {ReturnTxt, RetryTxt, RetryTxt2, ContiText})
    if (l) {
      l->SetCanPress(false);
      SetShown(l, false);
    }
  // Blanked so that the figures of the last result do not stand here until new ones are set.
  // Label1 and Label2 are filled only for an ordinary floor and stay blank otherwise.
  for (MYUI::Label* l : {Label10, FloorCondiTxt, Label1, Label2})
    if (l) l->SetText(L"");
  const bool floorLine = PlayMode() != GamePlay::kPlayGuildSong;
  // The title picture names a floor: a guild song's result is titled by a
  // label in its place.
  SetShown(FindControlByName("picTitle"), floorLine);
  // Like picTitle, this label is not in the binding table and is looked up by name on each call;
  // SetLabel passes over a null one.
  auto* guildTitle = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblGuildTitle"));
  SetLabel(guildTitle, !floorLine, TextId::kGuildSongResultTitle);
  // The title line is made of three labels: a caption, the number and the goal caption. Floor 12
  // puts "12" in the middle one; in a guild song all three are hidden and the guild title stands
  // alone.
  const int32_t number = FloorNumber();
  SetLabel(PassFloorTxt0, floorLine,
           PlayMode() == GamePlay::kPlayFriendsFloor ? TextId::kStepCaption : TextId::kFloorCaption);
  if (PassFloorTxt1) {
    PassFloorTxt1->SetText(std::to_wstring(number));
    SetShown(PassFloorTxt1, floorLine);
  }
  SetLabel(PassFloorTxt2, floorLine, TextId::kFloorGoalCaption);
  if (Label9) Label9->SetText(Text(TextId::kFloorShareCaption));
  if (NewRecordSfx) {
    NewRecordSfx->SetCanPress(false);
    SetShown(NewRecordSfx, false);
  }
  SetShown(RankRise, false);
  SetShown(PanelRoleTip, false);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{LightSfx, NameLightSfx, picBGEffect})
    if (c) {
      c->SetLoopAnimPlaying(true);
      c->SetCanPress(false);
      c->SetLoopAnimOption(1);
    }
  NoPress(Particle);
  ShowRolePicture();
  GamePlay::CurrentResultLinks().BindLevel(btnLevel);
}

void FloorSumImpl::ShowRolePicture() { GamePlay::CurrentResultLinks().ShowRolePicture(Picture3); }

// Clears what one result may have shown, so the later Show methods only have to turn things on.
// RankRise, NewRecordSfx, PanelRoleTip and the goal controls are not touched here; Prepare hides
// the first three, and the goal methods look after their own.
void FloorSumImpl::HideAll() {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Picture5, MultiPicture1, Label10, Label14, Label3,
                                                                 Label4, Label5, Label6, Label7, Label8, Button1,
                                                                 GotoRankTxt, Fail, ContiText, RetryTxt, RetryPic,
                                                                 RetryTxt2, RetryPic2, ReturnTxt, btnExp})
    SetShown(c, false);
  SetShareVisible(false);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{LightEvaSSSFx, LightEvaSFx, LightEvaAFx, SSSFx, SSFx,
                                                                 SFx, AFx, BFx, CFx, DFx}) {
    SetShown(c, false);
    NoPress(c);
  }
  // The one effect that is turned on here: it keeps running while the rest of the picture is
  // empty.
  if (LightFx) {
    SetShown(LightFx, true);
    LightFx->SetLoopAnimPlaying(true);
    LightFx->SetLoopAnimOption(1);
    LightFx->SetCanPress(false);
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{PassSfx, PassLoopSfx, PassLoopAddSfx, RankUpSfx}) {
    SetShown(c, false);
    NoPress(c);
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{ContiBtn, RetryBtn, RetryBtn2, ReturnBtn})
    SetShown(c, false);
}

void FloorSumImpl::ShowKeyAndDifficulty(int keyMode, int difficulty) {
  if (!Label14) return;
  Label14->SetText(GamePlay::KeyAndDifficultyText(keyMode, difficulty));
  SetShown(Label14, true);
}

void FloorSumImpl::ShowPlayerAndSong() {
  GamePlay::CurrentResultLinks().ShowSelf(lblUserName, kSelfWidth, picUserTitleImg);
  // The name's glow is a pill drawn on its centre point: on the name as
  // drawn, never an empty pill beside a short name or none.
  if (lblUserName && NameLightSfx) {
    // Measured after ShowSelf has filled the label, so the width is that of the name really drawn.
    // With the name at x 100 and 80 wide and a glow 200 wide, the glow goes to 100 + 40 - 100 =
    // 40, and both have their middle at 140.
    const int32_t width = TextUtil::GetInstance()->MeasureText(lblUserName, WStringToUtf8(lblUserName->Text).c_str());
    SetShown(NameLightSfx, width > 0);
    ScreenKit::SetControlX(NameLightSfx, lblUserName->Position.x + width / 2 - NameLightSfx->CurrentSize.width / 2);
  }
  // Without a started song the title, artist and picture are left alone; after HideAll the two
  // labels simply stay hidden.
  const GamePlay::SongRecord* song = GamePlay::StartedSong();
  if (!song) return;
  TextUtil* fit = TextUtil::GetInstance();
  SetShown(Label3, true);
  SetShown(Label4, true);
  if (Label3) fit->FitWText(Label3, song->wideName, kNameWidth);
  if (Label4) fit->FitWTextToBox(Label4, song->artist);
  // The window passes itself along to hear of a picture that is still being fetched; OnFinish then
  // shows it, and the destructor takes the window off the listeners.
  SongFiles::ShowPicture(Picture22, song->resName, SongFiles::kTitle,
                         {this, kTitlePriority, SongFiles::ShowOptions::kKeep, "FloorSumImpl::ShowPlayerAndSong"});
}

void FloorSumImpl::OnFinish(const std::string& name) {
  // The song is read afresh when a file arrives, and the name must match its title picture, so
  // other downloads and pictures of an earlier song are ignored.
  const GamePlay::SongRecord* song = GamePlay::StartedSong();
  if (song && SongFiles::IsPictureFile(name, song->resName, SongFiles::kTitle))
    SongFiles::ShowPicture(Picture22, song->resName, SongFiles::kTitle, {.who = "FloorSumImpl::OnFinish"});
}

// Needs no result: it offers the way on by itself. After Prepare hasBox is false, so a press at
// this point goes to the next stage and not to the box, unless friendsFloorBox is set.
void FloorSumImpl::ShowWaiting() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  const bool friends = game && game->playMode == GamePlay::kPlayFriendsFloor;
  SetShown(ContiBtn, true);
  SetLabel(ContiText, true, NextCaption(friends));
  if (ContiBtn) ContiBtn->SetCanPress(true);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{
           PictureShareSfx, SSSFx, SSFx, SFx, AFx, BFx, CFx, DFx, Particle, LightEvaSSSFx, LightEvaSFx, LightEvaAFx,
           PassSfx, PassLoopSfx, PassLoopAddSfx, RankUpSfx, NameLightSfx, NewRecordSfx, LightSfx, LightFx,
           picBGEffect, RankRise})
    NoPress(c);
}

// A wire value of 65535 becomes -1 as a signed 16-bit number and is shown as 0. The fields are not
// in label order: value4 goes into Label8, the last of the four.
void FloorSumImpl::ShowJudgeCounts(const FloorResultResponse& r) {
  // The wire's counts are 16-bit: one that reads as negative shows 0.
  const std::pair<MYUI::Label*, int16_t> counts[4] = {{Label5, static_cast<int16_t>(r.value5)},
                                                      {Label6, static_cast<int16_t>(r.value6)},
                                                      {Label7, static_cast<int16_t>(r.value7)},
                                                      {Label8, static_cast<int16_t>(r.value4)}};
  for (const auto& [label, n] : counts)
    if (label) {
      label->SetText(std::to_wstring(n < 0 ? 0 : n));
      SetShown(label, true);
    }
}

// flag2 tells whether the floor was passed and drives every button; flag3 tells whether a box is
// owed. Counts and buttons are set in every mode, the panel of gains only outside friends' floors
// and guild songs.
void FloorSumImpl::FillResult(const FloorResultResponse& r, bool friendsFloor) {
  ShowJudgeCounts(r);
  ShowResultButtons(r.flag2 != 0, friendsFloor);
  // Read by OnTouchUp: while it is set, both the continue and the return button open the box stage
  // first.
  hasBox = r.flag3 != 0;
  const int mode = PlayMode();
  const bool panel = mode != GamePlay::kPlayFriendsFloor && mode != GamePlay::kPlayGuildSong;
  SetShown(Panel1, panel);
  if (!panel) return;
  // The first term is widened to 64 bits, so the whole sum is: two gains of 2000000000 make
  // 4000000000, which 32 bits signed cannot hold. Each field is read as signed first, so 50, 30
  // and -10 show "+70"; a sum below zero shows "+0".
  const int64_t gains = static_cast<int64_t>(static_cast<int32_t>(r.value9)) + static_cast<int32_t>(r.value10) +
                        static_cast<int32_t>(r.value11);
  if (Label2) Label2->SetText(L"+" + std::to_wstring(gains < 0 ? 0 : gains));
  if (Label1) Label1->SetText(Count(r.value3));
}

// Two sets of buttons share the screen and exactly one is shown. A pass brings continue and the
// second retry button, a failure brings the Fail picture, the first retry button and return. The
// energy mark appears only beside the retry button of the set in use.
void FloorSumImpl::ShowResultButtons(bool passed, bool friendsFloor) {
  const bool energyMark = GamePlay::Energy().IsEnergyCharged();
  int32_t interval = GamePlay::GameConfig::GetInstance()->info.ShareIconFloorSum;
  // Also keeps a zero from the game information out of the remainder below, where it would divide
  // by zero.
  if (interval <= 0) interval = kDefaultShareInterval;
  const int32_t floor = ShareFloorNumber();
  // With an interval of 20, floor 40 leaves no remainder and may be shared, while floor 45 leaves
  // 5 and may not. The share port is asked last, only for a passed floor that fits the interval.
  shareOffered_ = passed && floor % interval == 0 && GamePlay::Shares().CanShare(kShareId);
  SetShareVisible(shareOffered_);
  SetShown(Fail, !passed);
  SetButton(ContiBtn, passed);
  SetLabel(ContiText, passed, NextCaption(friendsFloor));
  SetButton(RetryBtn, !passed);
  SetLabel(RetryTxt, !passed, TextId::kFloorTryAgainCaption);
  SetShown(RetryPic, !passed && energyMark);
  SetButton(ReturnBtn, !passed);
  SetLabel(ReturnTxt, !passed, TextId::kSettingsBack);
  SetShown(RetryBtn2, passed);
  SetLabel(RetryTxt2, passed, friendsFloor ? TextId::kFriendsFloorReplayCaption : TextId::kFloorReplayCaption);
  SetShown(RetryPic2, passed && energyMark);
}

void FloorSumImpl::ShowFloorGoal(bool shown, bool passed, int kind) {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{FloorCondi, FloorCondiTxt, FloorCondiBG})
    SetShown(c, shown);
  // When hidden, the old text and colour stay in the label, which does no harm as the next shown
  // goal replaces both.
  if (!shown) return;
  std::wstring text;
  int status = 0;
  // The goal text is formatted from the server's result. The status is not read afterwards: the
  // colour follows the passed argument alone.
  GamePlay::ScoreCalculator::GetInstance()->FormatTargetText(text, GamePlay::kFromServerResult, status, kind == 1);
  SetGoalText(text, passed);
}

// Writes to the same three controls as ShowFloorGoal, so whichever of the two runs last decides
// what is seen. Here the goal is shown in every case.
void FloorSumImpl::ShowGuildGoal(bool passed) {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{FloorCondi, FloorCondiTxt, FloorCondiBG})
    SetShown(c, true);
  std::wstring text;
  int status = 0;
  GamePlay::ScoreCalculator::GetInstance()->FormatGuildTargetText(text, GamePlay::kFromServerResult, status);
  SetGoalText(text, passed);
}

void FloorSumImpl::SetGoalText(const std::wstring& text, bool passed) {
  if (!FloorCondiTxt) return;
  FloorCondiTxt->SetText(text);
  // The colour is written straight into the text detail, so the label has to be invalidated by
  // hand for the change to be drawn; an unchanged colour skips that.
  const uint32_t colour = passed ? kPassedColour : kFailedColour;
  if (FloorCondiTxt->BackTextDetail.textColor != colour) {
    FloorCondiTxt->BackTextDetail.textColor = colour;
    FloorCondiTxt->InvalidateVisibleTree();
  }
}

// The kind picks the state of MultiPicture1. Only a rankUp of exactly 1 shows the rise and starts
// its effect; any other value hides RankRise but leaves RankUpSfx alone, which HideAll has to
// clear.
void FloorSumImpl::ShowRank(int kind, int32_t rank, int rankUp) {
  if (Label10) {
    Label10->SetText(std::to_wstring(rank));
    SetShown(Label10, true);
  }
  if (rankUp == 1) {
    SetShown(RankRise, true);
    PlayRankUp();
  } else {
    SetShown(RankRise, false);
  }
  SetShown(Picture5, true);
  SetShown(MultiPicture1, true);
  if (MultiPicture1) MultiPicture1->SetState(static_cast<uint32_t>(kind));
}

void FloorSumImpl::PlayRankUp() {
  if (!RankUpSfx) return;
  SetShown(RankUpSfx, true);
  RankUpSfx->SetLoopAnimPlaying(true);
}

void FloorSumImpl::ShowRankButton() {
  SetShown(Button1, true);
  SetShown(GotoRankTxt, true);
}

void FloorSumImpl::ShowExpGain(int32_t experience) {
  SetShown(btnExp, experience > 0);
  if (!btnExp || experience <= 0) return;
  btnExp->SetText(L"+" + std::to_wstring(experience));
  // The layout's width fits two digits; later results start from it, not
  // from the last widening.
  static const int32_t firstWidth = btnExp->CurrentSize.width;
  // Both statics are set once, on the first call with a positive gain, and hold for the rest of
  // the run, even for a window created later. That call must therefore see the button as the
  // layout placed it.
  static const int32_t firstX = btnExp->Position.x;
  int32_t extra = 0;
  // Only the digits in front of the last two need extra room: 85 adds nothing, 250 adds the width
  // of "2", 1250 that of "12". The button grows by that much and moves left by the same amount, so
  // its right edge stays where the layout put it.
  if (experience >= 100) {
    extra = MYUI::FontImpl::GetInstance()->GetTextWidth(std::to_wstring(experience / 100), btnExp->TextFont,
                                                        btnExp->BackTextDetail);
  }
  ScreenKit::SetControlWidth(btnExp, firstWidth + extra);
  ScreenKit::SetControlX(btnExp, firstX - extra);
}

void FloorSumImpl::ShowSkillList(int32_t score, int32_t experience) {
  std::vector<GamePlay::ResultSkillEntry> list;
  GamePlay::SkillEffectState::GetInstance()->BuildResultSkillList(list, score, experience);
  // The rows are filled while the argument is worked out, and the answer decides whether the panel
  // appears at all.
  SetShown(PanelRoleTip, GamePlay::FillResultSkillRows(ListBoxAdvProperty, list));
}

// First half of the pass effect: it plays from the start, and UpdatePassEffect takes over once it
// has run out.
void FloorSumImpl::ShowPassEffect() {
  if (!PassSfx) return;
  SetShown(PassSfx, true);
  PassSfx->RestartLoopAnim();
}

void FloorSumImpl::UpdatePassEffect() {
  // Has to be called repeatedly, as the end of the first animation is found by asking. Hiding
  // PassSfx makes this test return from then on, so the change to the two looping pictures happens
  // once for each ShowPassEffect.
  if (!PassSfx || !PassSfx->Visible || PassSfx->IsLoopAnimPlaying()) return;
  SetShown(PassSfx, false);
  if (PassLoopSfx) {
    SetShown(PassLoopSfx, true);
    PassLoopSfx->SetLoopAnimPlaying(true);
  }
  if (PassLoopAddSfx) {
    PassLoopAddSfx->SetLoopAnimOption(1);
    SetShown(PassLoopAddSfx, true);
    PassLoopAddSfx->SetLoopAnimPlaying(true);
  }
}

// Index 0 is SSS and 6 is D. An index outside 0 to 6, such as -1, shows no letter, but the
// particles are restarted all the same.
void FloorSumImpl::ShowGrade(int index) {
  MYUI::Picture* const effects[7] = {SSSFx, SSFx, SFx, AFx, BFx, CFx, DFx};
  if (index >= 0 && index < 7 && effects[index]) {
    SetShown(effects[index], true);
    effects[index]->RestartLoopAnim();
  }
  if (Particle) {
    Particle->RestartLoopAnim();
    Particle->SetCanPress(false);
    Particle->SetLoopAnimOption(1);
  }
}

// Seven grades share three lights: 0 has its own, 1 and 2 share the second, and 3 to 6 the third,
// so a B (index 4) is lit like an A. An index outside the range lights nothing.
void FloorSumImpl::ShowGradeLight(int index) {
  MYUI::Picture* light = index == 0                 ? LightEvaSSSFx
                         : index == 1 || index == 2 ? LightEvaSFx
                         : index >= 3 && index <= 6 ? LightEvaAFx
                                                    : nullptr;
  if (!light) return;
  SetShown(light, true);
  light->SetLoopAnimPlaying(true);
}

void FloorSumImpl::HideNewRecord() {
  if (NewRecordSfx && NewRecordSfx->Visible) SetShown(NewRecordSfx, false);
}

// [SECTION] Sharing

void FloorSumImpl::SetShareVisible(bool visible) {
  // The caption, button and glow go together, and the glow's animation runs only while it is
  // visible.
  SetShown(ShareBtn, visible);
  SetShown(Label9, visible);
  if (!PictureShareSfx) return;
  PictureShareSfx->SetLoopAnimOption(1);
  SetShown(PictureShareSfx, visible);
  PictureShareSfx->SetLoopAnimPlaying(visible);
  PictureShareSfx->SetCanPress(false);
}

// Covers the buttons of a passed result, since ShowResultButtons offers the share only after a
// pass. Showing them again also turns on the share controls, so a caller must follow with
// SetShareVisible to settle those.
void FloorSumImpl::SetButtonsHidden(bool hidden) {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{ContiBtn, ContiText, RetryBtn2, RetryTxt2, RetryPic2,
                                                                 Button1, GotoRankTxt, ShareBtn, PictureShareSfx,
                                                                 Label9})
    SetShown(c, !hidden);
}

void FloorSumImpl::OnShareBoardOpen() {
  SetButtonsHidden(true);
  // The share controls are already hidden by the line above; this also stops the glow's animation.
  SetShareVisible(false);
}

void FloorSumImpl::OnShareBoardClose() {
  const bool can = GamePlay::Shares().CanShare(kShareId);
  // When sharing is no longer possible, the friends' floor box is given up too, and the continue
  // button then opens a box only if hasBox is set. OnShareEnd restores the buttons in the same way
  // but leaves this flag alone.
  if (!can) friendsFloorBox = false;
  SetButtonsHidden(false);
  SetShareVisible(can);
}

void FloorSumImpl::OnShareEnd() {
  SetButtonsHidden(false);
  SetShareVisible(GamePlay::Shares().CanShare(kShareId));
}

void FloorSumImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (s == nullptr || game == nullptr) return;
  namespace StageId = GamePlay::StageId;
  const int mode = game->playMode;
  GamePlay::FloorStart* floor = GamePlay::FloorStart::Current();
  // 0 stands for no short floor, and also covers a missing floor start; the branches below treat
  // both as an ordinary floor.
  const int32_t shortFloor = floor ? floor->shortFloorId : 0;
  const GamePlay::FloorSum* sum = GamePlay::FloorSum::GetInstance();
  const bool extraBox = sum && sum->extraBox;
  if (s == ContiBtn || s == ReturnBtn) {
    ScreenKit::PlayButtonSound();
    // An owed box comes before any other way on, whether the floor was passed or not. The box
    // stage gets its type before the change, so it is in place when that stage is entered; the
    // change is made even when the stage was not found.
    if (hasBox || friendsFloorBox) {
      auto* box = dynamic_cast<GamePlay::RewardBoxStage*>(game->FindStage(StageId::kRewardBox));
      if (mode == GamePlay::kPlayFriendsFloor) {
        // Dropped before leaving, so this flag does not lead to the box a second time.
        friendsFloorBox = false;
        if (box) box->SetBoxType(7);
      } else if (shortFloor != 0) {
        // Lets the box stage know about the way back that is chosen below when no box is owed:
        // with extraBox set, a short floor leads to the short floor mode.
        if (box && extraBox) box->returnToShortFloor = true;
        if (box) box->SetBoxType(1);
      } else if (box) {
        box->SetBoxType(0);
      }
      game->ChangeStage(StageId::kRewardBox);
      return;
    }
    // Without a box the mode decides first, then the short floor, and last the ordinary floor,
    // which goes to the main page when it has been closed and to the floor start otherwise.
    if (mode == GamePlay::kPlayGuildSong) game->ChangeStage(StageId::kGuildSongStart);
    else if (mode == GamePlay::kPlayFriendsFloor) game->ChangeStage(StageId::kMap);
    else if (shortFloor != 0) game->ChangeStage(extraBox ? StageId::kShortFloorMode : StageId::kFloorStart);
    else game->ChangeStage(floor && floor->floorClosed ? StageId::kMainPage : StageId::kFloorStart);
  } else if (s == RetryBtn) {
    ScreenKit::PlayButtonSound();
    // With energy left the play starts again at once, without a question. With none, the alert is
    // raised and the stage changes to the start of the current mode in the same call; the answer
    // is not looked at here.
    if (GamePlay::Energy().GetEnergyCount() > 0) {
      StartPlay(*game, PlayAgain(*game));
      return;
    }
    ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                     TextA(TextId::kConfirmCancel));
    game->ChangeStage(mode == GamePlay::kPlayGuildSong      ? StageId::kGuildSongStart
                      : mode == GamePlay::kPlayFriendsFloor ? StageId::kFriendsFloorStart
                                                            : StageId::kFloorStart);
  } else if (s == RetryBtn2) {
    // Playing a passed floor again is only asked about here, with wording by mode; neither the
    // play nor a stage change is started in this branch.
    const int text = mode == GamePlay::kPlayFriendsFloor ? TextId::kFriendsFloorReplayQuestion
                     : mode == GamePlay::kPlayGuildSong  ? TextId::kGuildSongReplayQuestion
                                                         : TextId::kFloorReplayQuestion;
    ShowConfirmAlert(kReplayAlert, "", TextA(text), TextA(TextId::kConfirmOk), TextA(TextId::kConfirmCancel));
  } else if (s == Button1) {
    // Guests are turned away before the button sound and before any stage is touched.
    if (game->Services().GetLoginPlatform() == kGuestPlatform) {
      ShowMessageBox("", TextA(TextId::kGuestCannotRank), TextA(TextId::kMessageOk));
      return;
    }
    ScreenKit::PlayButtonSound();
    int tab = 0, kind = 0;
    // Friends' floors open the rank screen with tab 3 and kind 3, short floors with tab 2 and kind
    // 1, anything else with 0 and 0. Both are set before the stage changes, so the screen finds
    // them when it opens.
    if (mode == GamePlay::kPlayFriendsFloor) tab = kind = 3;
    else if (shortFloor != 0) tab = 2, kind = 1;
    if (auto* rank = dynamic_cast<GamePlay::FloorRank*>(game->FindStage(StageId::kFloorRank))) {
      rank->tab = tab;
      rank->kind = kind;
    }
    // The flag is saved around the stage change and put back in a friends' floor, so the continue
    // button still leads to the box after a look at the ranks.
    const bool keep = friendsFloorBox;
    game->ChangeStage(StageId::kFloorRank);
    if (mode == GamePlay::kPlayFriendsFloor) friendsFloorBox = keep;
  } else if (s == ShareBtn) {
    ScreenKit::PlayButtonSound();
    const int platform = game->Services().GetLoginPlatform();
    if (!IsPlatformAppInstalled(platform)) {
      // The range test guards the table index. A platform whose entry is 0, such as 3, gets no
      // message and the press simply ends; 5 gets the guest text.
      if (platform >= 0 && platform < 6 && kNotInstalledTexts[platform] != 0)
        ShowMessageBox("", TextA(kNotInstalledTexts[platform]), TextA(TextId::kMessageOk));
      return;
    }
    // Kept for the same reason as on the way to the ranks: opening the share may change the stage,
    // and the owed box must not be lost by it.
    const bool keep = friendsFloorBox;
    if (GamePlay::FloorSum* stage = GamePlay::FloorSum::GetInstance()) stage->OpenShare();
    if (mode == GamePlay::kPlayFriendsFloor) friendsFloorBox = keep;
  }
}
