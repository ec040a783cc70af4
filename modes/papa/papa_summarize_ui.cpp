// [SECTION] Binding
// [SECTION] Filling
// [SECTION] Values, skills and badges
// [SECTION] Stars
// [SECTION] Buttons and sharing
#include "modes/papa/papa_summarize_ui.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_files.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/rank_open_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/result_skill_rows.h"
#include "modes/papa/papa_summarize_stage.h"
#include "modes/papa/select_song_info.h"
#include "net/message_manager.h"
#include "net/protocol/subs_391_417.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

// [SECTION] Binding

namespace {

// Each entry ties a control's name to the member of the same name; the macro is undefined right
// after the table to keep it out of the rest of the code.
#define LB_BIND(name) LB_BIND_CONTROL(PaPaSummarizeUI, name)
const MYUI::ControlBinding<PaPaSummarizeUI> kBindings[] = {
    LB_BIND(RankUpSfx),      LB_BIND(RankRise),       LB_BIND(picIcon),      LB_BIND(btnExp),
    LB_BIND(btnLevel),       LB_BIND(PictureShareSfx), LB_BIND(Picture32),   LB_BIND(Picture33),
    LB_BIND(Picture31),      LB_BIND(Picture27),      LB_BIND(Picture26),    LB_BIND(Picture25),
    LB_BIND(Picture24),      LB_BIND(Picture23),      LB_BIND(Picture20),    LB_BIND(Picture19),
    LB_BIND(Picture12),      LB_BIND(Picture7),       LB_BIND(Picture4),     LB_BIND(Picture3),
    LB_BIND(Picture34),      LB_BIND(Label14),        LB_BIND(Label10),      LB_BIND(Label12),
    LB_BIND(Label1),         LB_BIND(Label2),         LB_BIND(Button3),      LB_BIND(PaPaStar1Add),
    LB_BIND(PaPaStar1),      LB_BIND(PaPaStar3Add),   LB_BIND(PaPaStar3),    LB_BIND(PaPaStar2Add),
    LB_BIND(PaPaStar2),      LB_BIND(PaPaStar5Add),   LB_BIND(PaPaStar5),    LB_BIND(PaPaStar4Add),
    LB_BIND(PaPaStar4),      LB_BIND(Picture6),       LB_BIND(Picture79),    LB_BIND(Picture78),
    LB_BIND(Picture77),      LB_BIND(Picture43),      LB_BIND(Picture82),    LB_BIND(Picture81),
    LB_BIND(Picture80),      LB_BIND(Label13),        LB_BIND(PaPaComboTxt), LB_BIND(PaPaLuckyTxt),
    LB_BIND(PaPaPerfectTxt), LB_BIND(Label3),         LB_BIND(Label4),       LB_BIND(Label5),
    LB_BIND(Label6),         LB_BIND(Label9),         LB_BIND(Picture1),     LB_BIND(Picture5),
    LB_BIND(Label15),        LB_BIND(Label8),         LB_BIND(Label11),      LB_BIND(Label16),
    LB_BIND(Button1),        LB_BIND(btnOnceMore),    LB_BIND(picEnergyIcon), LB_BIND(Button2),
    LB_BIND(Label7),         LB_BIND(Panel1),         LB_BIND(Picture22),    LB_BIND(PanelRoleTip),
    LB_BIND(ListBoxAdvProperty), LB_BIND(Picture29),  LB_BIND(Panel2),       LB_BIND(picBGEffect),
};
#undef LB_BIND
// Compiling stops when the table and kControlCount differ, so a control added to one has to be
// added to the other.
static_assert(std::size(kBindings) == PaPaSummarizeUI::kControlCount);

}  // namespace

// The base step comes first; the control members are filled by BindControls, so code that uses
// them has to wait for this call.
void PaPaSummarizeUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<PaPaSummarizeUI>> PaPaSummarizeUI::Bindings() { return kBindings; }

MYUI::Window* PaPaSummarizeUI::Create() { return ScreenKit::CreateScreen<PaPaSummarizeUIImpl>(kScreen); }

PaPaSummarizeUIImpl* PaPaSummarizeUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PaPaSummarizeUIImpl();
}

PaPaSummarizeUIImpl::PaPaSummarizeUIImpl() { AddSpriteSet("Summarize"); }

namespace {

using GamePlay::GameConfig;
namespace StageId = GamePlay::StageId;

void Shown(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }

void NotPressable(MYUI::Control* c) {
  if (c) c->SetCanPress(false);
}

// Shown or hidden with its loop animation playing or stopped.
void Loop(MYUI::Control* c, bool on) {
  if (!c) return;
  c->SetVisible(on);
  c->SetLoopAnimOption(1);
  if (on) c->RestartLoopAnim();
  else c->SetLoopAnimPlaying(false);
  c->SetCanPress(false);
}

std::wstring Text(int id) { return GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GameConfig::GetInstance()->GetTableText(id); }

// The 64-bit parameter holds signed and unsigned 32-bit figures alike without a change of value;
// sign is put in front of the digits, so 250 with "+" reads "+250".
void SetNumber(MYUI::Label* label, int64_t n, const char* sign = "") {
  if (label) label->SetTextA(sign + std::to_string(n));
}

// Hands out the record that MessageManager keeps, not a copy, so each call sees the latest result.
const PaPaResultResponse& Record() { return GamePlay::MessageManager::GetInstance()->GetPaPaRecord(); }

}  // namespace

// The cap protects ShowStars, which uses the number to index arrays of kStarCount controls: a
// flag1 of 9 must not reach past the last star.
int32_t PaPaSummarizeUIImpl::ResultStars() { return std::min<int32_t>(Record().flag1, kStarCount); }

// [SECTION] Filling

void PaPaSummarizeUIImpl::Init(bool match, bool blocked) {
  // Both flags are kept for later calls: ShowButtons and OnClick read inMatch, ShowRolePicture and
  // ShowSkillList read skillsBlocked. They are therefore set before anything else here.
  inMatch = match;
  skillsBlocked = blocked;
  if (picIcon) picIcon->SetState(match && blocked ? 1 : 0);
  NotPressable(RankUpSfx);
  // The sound clock and its count start over, or a second result would find its star sounds
  // already played.
  starClockMs = 0;
  starSoundsPlayed = 0;
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  const int mode = game ? game->playMode : 0;
  WriteCaptions(mode);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Button1, Label16, Button2, Label11, picEnergyIcon})
    Shown(c, !match);
  // The words have to agree with OnClick, where btnOnceMore leads to kPvpState in a match and to a
  // new play otherwise.
  if (Label8) Label8->SetText(Text(match ? TextId::kBackToMatch : TextId::kPlayAgain));
  if (Picture33) {
    Picture33->SetVisible(false);
    Picture33->SetCanPress(false);
    // Left of the score, clear of the title's lines and of the player's
    // name in the top band (the band's right end is the name's).
    ScreenKit::SetControlX(Picture33, 306);
    ScreenKit::SetControlY(Picture33, 300);
  }
  Shown(PanelRoleTip, false);
  // These five return at the end of ShowStars, whatever the number of stars earned.
  for (MYUI::Control* c : {Picture6, Picture79, Picture78, Picture77, Picture43}) Shown(c, false);
  // The backdrop glow keeps the layout's visibility: this result has no
  // grade in the middle for it to light.
  if (picBGEffect) {
    picBGEffect->SetCanPress(false);
    picBGEffect->SetLoopAnimOption(1);
    picBGEffect->RestartLoopAnim();
  }
  for (MYUI::Control* c : {Picture31, Picture32}) {
    if (!c) continue;
    c->SetCanPress(false);
    c->SetLoopAnimOption(1);
    c->RestartLoopAnim();
  }
  for (MYUI::Control* c : {PaPaStar1, PaPaStar2, PaPaStar3, PaPaStar4, PaPaStar5}) {
    if (!c) continue;
    c->SetLoopAnimOption(0);
    c->SetVisible(false);
    c->SetCanPress(false);
  }
  for (MYUI::Control* c : {PaPaStar1Add, PaPaStar2Add, PaPaStar3Add, PaPaStar4Add, PaPaStar5Add}) {
    if (!c) continue;
    c->SetLoopAnimOption(1);
    c->SetVisible(false);
    c->SetCanPress(false);
  }
  NotPressable(Picture34);
  RefreshShareButton();
  if (btnLevel) GamePlay::PlayerDataUpdater::GetInstance()->BindLabel(GamePlay::PlayerDataUpdater::kLevel, btnLevel);
  ShowRolePicture();
  std::fill(std::begin(starPending), std::end(starPending), uint8_t{1});
}

void PaPaSummarizeUIImpl::ShowRolePicture() {
  if (skillsBlocked || !Picture29) {
    Shown(Picture29, false);
    return;
  }
  Shown(Picture29, true);
  GamePlay::CurrentResultLinks().ShowRolePicture(Picture29);
}

// Clears the ground for a new result. ShowButtons, ShowDifficulty, ShowSongInfo, ShowResultValues
// and ShowBestScore each bring their own part back, so a part without data stays hidden. Picture24
// is the exception: it is shown and looped here.
void PaPaSummarizeUIImpl::HideAll() {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{
           Label10, Label14, Label1, Label2, Button2, btnOnceMore, Button3, Label3, Label4, Label5, Label13, Label9,
           PictureShareSfx, Picture27, Picture25, Picture26, Picture23, Picture20, Picture19, Picture12, Picture7,
           Picture4, Picture3})
    Shown(c, false);
  if (Picture24) {
    Picture24->SetVisible(true);
    Picture24->SetLoopAnimOption(1);
    Picture24->RestartLoopAnim();
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{PictureShareSfx, Picture24, Picture27, Picture25,
                                                                Picture26, Picture23, Picture20, Picture19, Picture12,
                                                                Picture7, Picture4, Picture3})
    NotPressable(c);
}

void PaPaSummarizeUIImpl::ShowButtons() {
  Shown(Button2, !inMatch);
  Shown(btnOnceMore, true);
  Shown(Button3, CanShareResult());
}

void PaPaSummarizeUIImpl::ShowDifficulty() {
  if (!Label14) return;
  const GamePlay::PapaSongRow* row = GamePlay::StartedPaPaSongRow();
  Label14->SetText(GamePlay::PaPaGaming::ResultDifficultyWord(row ? row->difficulty : 0));
  Label14->SetVisible(true);
}

void PaPaSummarizeUIImpl::ShowSongInfo() {
  GamePlay::PlayerDataHelper* helper = GamePlay::PlayerDataHelper::GetInstance();
  if (Label12) helper->SetSelfName(Label12, kSelfNameWidth);
  if (Picture1) helper->SetSelfHead(Picture1);
  const GamePlay::PapaSongRow* row = GamePlay::StartedPaPaSongRow();
  // The player's own name and head are already set; without a row the song labels stay as HideAll
  // left them, hidden.
  if (row == nullptr) return;
  TextUtil* util = TextUtil::GetInstance();
  if (Label1) {
    util->FitWTextToBox(Label1, Utf8ToWString(row->name.c_str()));
    Label1->SetVisible(true);
  }
  if (Label2) {
    util->FitWTextToBox(Label2, Utf8ToWString(row->singer.c_str()));
    Label2->SetVisible(true);
  }
  // Names come from a table the server can update.
  SongFiles::ShowPicture(Picture22, row->resName.str(), SongFiles::kTitle, {.who = "PaPaSummarizeUIImpl::ShowSongInfo"});
}

void PaPaSummarizeUIImpl::ShowNewBest(bool on) {
  if (Picture33) Loop(Picture33, on);
}

void PaPaSummarizeUIImpl::SetShareGlow(bool on) { Loop(PictureShareSfx, on); }

void PaPaSummarizeUIImpl::RefreshShareButton() { ShowShareButton(CanShareResult()); }

bool PaPaSummarizeUIImpl::IsShareButtonShown() const { return Button3 && Button3->Visible; }

void PaPaSummarizeUIImpl::ShowBestScore(int32_t value) {
  if (!Label9) return;
  SetNumber(Label9, value);
  Label9->SetVisible(true);
}

// The rank number is shown whatever the kind of the answer; the rise mark and its effect appear
// for kRankRose alone, and another kind switches off what an earlier rise left on.
void PaPaSummarizeUIImpl::ShowRank(const PaPaPlayerInfoNotify& record) {
  if (Label10) {
    SetNumber(Label10, static_cast<int32_t>(record.value1));
    Label10->SetVisible(true);
  }
  const bool rose = record.kind == GamePlay::PaPaSummarizeStage::kRankRose;
  Shown(RankRise, rose);
  Loop(RankUpSfx, rose);
}

void PaPaSummarizeUIImpl::HideRank() {
  Shown(Label10, false);
  Shown(RankRise, false);
  Loop(RankUpSfx, false);
}

// [SECTION] Values, skills and badges

void PaPaSummarizeUIImpl::ShowResultValues() {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label6, Label3, Label4, Label5, PaPaPerfectTxt,
                                                                PaPaLuckyTxt, PaPaComboTxt, Label13})
    Shown(c, true);
  const PaPaResultResponse& r = Record();
  // The bonuses are signed on the wire and shown as they come.
  SetNumber(PaPaPerfectTxt, static_cast<int32_t>(r.value3), "+");
  SetNumber(PaPaLuckyTxt, static_cast<int32_t>(r.value4), "+");
  SetNumber(PaPaComboTxt, static_cast<int32_t>(r.value5), "+");
  SetNumber(Label13, r.value2);
  SetNumber(Label6, r.value9);
  SetNumber(Label3, r.value10);
  SetNumber(Label4, r.value11);
  SetNumber(Label5, r.value12);
  // The pill gets the total of value6, value7 and value8, while the skill list gets value6 alone.
  // With 40, 10 and 5 the pill reads +55 and the list is given 40.
  ShowExperience(int32_t{r.value6} + r.value7 + r.value8);
  ShowSkillList(static_cast<int32_t>(r.value1), r.value6);
  // Both badges go first, because the screen is reused and the last result may have left one on.
  // With great, good and miss at 0, 0, 0 Picture81 is shown; 3, 0, 0 gives Picture82; 3, 0, 1
  // gives none.
  Shown(Picture82, false);
  Shown(Picture81, false);
  // The counts run perfect, great, good, miss: all perfect means nothing but
  // perfects, a full combo only that nothing was missed.
  if (r.value12 == 0) Shown(r.value10 == 0 && r.value11 == 0 ? Picture81 : Picture82, true);
}

// Used for an answer in error. Besides the figures of ShowResultValues it clears the best score,
// the badges, the experience pill and the new-best mark, since the reused screen could still show
// those of an earlier play.
void PaPaSummarizeUIImpl::HideResultValues() {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{
           Label6, Label3, Label4, Label5, PaPaPerfectTxt, PaPaLuckyTxt, PaPaComboTxt, Label13, Label9, Picture81,
           Picture82, btnExp, PanelRoleTip})
    Shown(c, false);
  ShowNewBest(false);
}

// The pill grows to the left by the width of the hundreds so that a long
// number stays inside it; its layout width and place are the base of
// every showing.
void PaPaSummarizeUIImpl::ShowExperience(int32_t sum) {
  if (!btnExp) return;
  btnExp->SetVisible(sum > 0);
  if (sum <= 0) return;
  btnExp->SetTextA("+" + std::to_string(sum));
  // A negative width means the layout has not been measured yet. It is read once, before the first
  // resize; reading it on each showing would add the extra width again and again.
  if (expBaseWidth_ < 0) {
    expBaseWidth_ = btnExp->CurrentSize.width;
    expBaseX_ = btnExp->Position.x;
  }
  int32_t extra = 0;
  // Two digits fit the layout width. A longer total is widened by the digits ahead of the last
  // two: 1234 measures "12", and 57 adds nothing.
  if (sum >= 100) extra = TextUtil::GetInstance()->MeasureText(btnExp, std::to_string(sum / 100).c_str());
  ScreenKit::SetControlWidth(btnExp, expBaseWidth_ + extra);
  // Moving left by what the width gained keeps the right edge in place: width 60 at x 200 with 18
  // extra becomes width 78 at x 182, and both end at 260.
  ScreenKit::SetControlX(btnExp, expBaseX_ - extra);
}

void PaPaSummarizeUIImpl::ShowSkillList(int32_t score, int32_t experience) {
  ShowSkillEffects(!skillsBlocked, score, experience);
}

// [SECTION] Stars

void PaPaSummarizeUIImpl::ShowStars(bool show, bool animate) {
  MYUI::Control* stars[kStarCount] = {PaPaStar1, PaPaStar2, PaPaStar3, PaPaStar4, PaPaStar5};
  MYUI::Control* effects[kStarCount] = {PaPaStar1Add, PaPaStar2Add, PaPaStar3Add, PaPaStar4Add, PaPaStar5Add};
  // Everything is cleared first, so a change from 5 stars to 3 leaves none of the old ones
  // standing.
  for (int i = 0; i < kStarCount; ++i) {
    Shown(stars[i], false);
    Shown(effects[i], false);
    starPending[i] = 1;
  }
  if (show) {
    const int32_t n = ResultStars();
    for (int i = 0; i < n; ++i) {
      Shown(stars[i], true);
      Shown(effects[i], true);
      if (!animate) continue;
      for (MYUI::Control* c : {stars[i], effects[i]})
        if (c) c->RestartLoopAnim();
      starPending[i] = 0;
    }
  }
  for (MYUI::Control* c : {Picture6, Picture79, Picture78, Picture77, Picture43}) Shown(c, true);
}

void PaPaSummarizeUIImpl::StartStars() {
  // The stage calls this every frame once the score stands; the flag lets the first call through
  // and turns away the rest until ArmStars.
  if (starsStarted) return;
  starsStarted = true;
  starSoundRunning = true;
  starsRequested = true;
}

void PaPaSummarizeUIImpl::ArmStars() {
  // With starsStarted back to false StartStars can work again. The other two flags are raised as
  // well, so the next Update already shows the stars and runs the sounds, without waiting for
  // StartStars.
  starsStarted = false;
  starSoundRunning = true;
  starsRequested = true;
}

void PaPaSummarizeUIImpl::Update(int elapsedMs) {
  if (starSoundRunning) {
    starClockMs += elapsedMs;
    // The first sound comes as soon as the clock leaves 0, the next ones after each further gap.
    // With 3 stars they fall just past 0, 1 and 2 gaps, and past 3 gaps the run ends. One Update
    // plays at most one, so a long frame does not bunch them.
    if (starClockMs > starSoundsPlayed * kStarSoundGapMs) {
      if (starSoundsPlayed < ResultStars()) {
        SoundManager::GetInstance()->PlaySound(kStarSound);
        ++starSoundsPlayed;
      } else {
        starSoundRunning = false;
      }
    }
  }
  if (starsRequested) {
    // The stars appear together; only the sounds are spread out.
    ShowStars(true, true);
    starsRequested = false;
  }
}

// [SECTION] Buttons and sharing

bool PaPaSummarizeUIImpl::CanShareResult() const {
  if (!GamePlay::Shares().CanShare(kShareId)) return false;
  const GamePlay::PaPaSummarizeStage* stage = GamePlay::PaPaSummarizeStage::Current();
  const int32_t stars = stage ? stage->stars : 0;
  const GamePlay::GameInfo& info = GameConfig::GetInstance()->info;
  const int32_t difficulty = GamePlay::StartedPlay().difficulty;
  // Difficulty 1 and 2 have their own minimum and any other value takes the hard one. Meeting the
  // minimum is enough: a least of 3 lets 3 stars share and 2 not.
  const int32_t least = difficulty == 1   ? info.SharePaPaStartLvlEasy
                        : difficulty == 2 ? info.SharePaPaStartLvlNormal
                                          : info.SharePaPaStartLvlHard;
  return stars >= least;
}

void PaPaSummarizeUIImpl::HideButtons(bool hide) { ShowWaysOut(!hide, inMatch); }

void PaPaSummarizeUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (s == nullptr || game == nullptr) return;
  if (s == btnOnceMore) {
    ScreenKit::PlayButtonSound();
    // In a match the button returns to kPvpState without asking for energy.
    if (inMatch) {
      game->ChangeStage(StageId::kPvpState);
      return;
    }
    if (GamePlay::PaPaSummarizeStage* stage = GamePlay::PaPaSummarizeStage::Current()) stage->ClearNewBest();
    // Any count above 0 is enough to go on. At 0 the alert is raised and the stage becomes
    // kPaPaMusicInfo instead of kPaPaLoading.
    if (GamePlay::Energy().GetEnergyCount() > 0) {
      game->ChangeStage(StageId::kPaPaLoading);
      return;
    }
    ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                     TextA(TextId::kConfirmCancel));
    game->ChangeStage(StageId::kPaPaMusicInfo);
  } else if (s == Button2) {
    if (GamePlay::PaPaSummarizeStage* stage = GamePlay::PaPaSummarizeStage::Current()) stage->ClearNewBest();
    game->ChangeStage(StageId::kPaPaSelectSong);
  } else if (s == Button3) {
    ScreenKit::PlayButtonSound();
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  } else if (s == Button1) {
    if (GamePlay::GetLoginPlatform() == GamePlay::kPlatformGuest) {
      ShowMessageBox("", TextA(TextId::kGuestCannotRank), TextA(TextId::kMessageOk));
      return;
    }
    ScreenKit::PlayButtonSound();
    // Set before the change, so the rank screen can find where it was opened from when it is
    // entered.
    GamePlay::CurrentRankOpen().callerStage = GamePlay::PaPaSummarizeStage::kStageId;
    game->ChangeStage(StageId::kRank);
  }
}

void PaPaSummarizeUIImpl::OnShareBoardOpen() { HideButtons(true); }

// Closing the board and ending a share lead to the same place. AfterShareBoard sets states
// outright and toggles none, so running it twice gives the same screen.
void PaPaSummarizeUIImpl::OnShareBoardClose() { AfterShareBoard(); }

void PaPaSummarizeUIImpl::OnShareEnd() { AfterShareBoard(); }

// Back from the board: the share button (and its glow) only while the
// result may still be shared.
void PaPaSummarizeUIImpl::AfterShareBoard() {
  // The star minimum is not tested again, since the button that opened the board had already
  // passed it.
  const bool can = GamePlay::Shares().CanShare(kShareId);
  SetShareGlow(can);
  HideButtons(false);
  ShowShareButton(can);
  Shown(PictureShareSfx, can);
}
