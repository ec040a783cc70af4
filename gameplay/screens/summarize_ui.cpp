/*
 * Drives the key-mode result window: setters put the finished play's figures into the layout, and
 * OnTouchUp leads on to a replay, the song list, the ranks or sharing. Reset stores whether the
 * result belongs to a versus room and whether role skills are blocked; most later choices of
 * buttons and role parts read these two flags, so it has to run before them. HideAll clears the
 * window for setters that each reveal their own controls. Visibility is shared state: several
 * methods set the same buttons, and the last call decides.
 */
#include "gameplay/screens/summarize_ui.h"

#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/mode_rules.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/rank_open_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/screens/game_over_screen.h"
#include "gameplay/screens/result_skill_rows.h"
#include "gameplay/summarize_stage.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

namespace {

// In the order of declaration; the binding does not depend on it.
const MYUI::ControlBinding<SummarizeUI> kBindings[] = {
    LB_BIND_CONTROL(SummarizeUI, ModeLogo), LB_BIND_CONTROL(SummarizeUI, btnExp),
    LB_BIND_CONTROL(SummarizeUI, lblExp), LB_BIND_CONTROL(SummarizeUI, btnLevel),
    LB_BIND_CONTROL(SummarizeUI, PictureShareSfx), LB_BIND_CONTROL(SummarizeUI, Picture32),
    LB_BIND_CONTROL(SummarizeUI, Picture33), LB_BIND_CONTROL(SummarizeUI, Picture31),
    LB_BIND_CONTROL(SummarizeUI, Picture27), LB_BIND_CONTROL(SummarizeUI, Picture26),
    LB_BIND_CONTROL(SummarizeUI, Picture25), LB_BIND_CONTROL(SummarizeUI, Picture24),
    LB_BIND_CONTROL(SummarizeUI, Picture23), LB_BIND_CONTROL(SummarizeUI, Picture20),
    LB_BIND_CONTROL(SummarizeUI, Picture19), LB_BIND_CONTROL(SummarizeUI, Picture12),
    LB_BIND_CONTROL(SummarizeUI, Picture7), LB_BIND_CONTROL(SummarizeUI, Picture4),
    LB_BIND_CONTROL(SummarizeUI, Picture3), LB_BIND_CONTROL(SummarizeUI, Picture34),
    LB_BIND_CONTROL(SummarizeUI, Label14), LB_BIND_CONTROL(SummarizeUI, Label13),
    LB_BIND_CONTROL(SummarizeUI, Label10), LB_BIND_CONTROL(SummarizeUI, Label12),
    LB_BIND_CONTROL(SummarizeUI, Label1), LB_BIND_CONTROL(SummarizeUI, Label2),
    LB_BIND_CONTROL(SummarizeUI, Button3), LB_BIND_CONTROL(SummarizeUI, Label3),
    LB_BIND_CONTROL(SummarizeUI, Label4), LB_BIND_CONTROL(SummarizeUI, Label5),
    LB_BIND_CONTROL(SummarizeUI, Label6), LB_BIND_CONTROL(SummarizeUI, Label9),
    LB_BIND_CONTROL(SummarizeUI, Picture1), LB_BIND_CONTROL(SummarizeUI, Picture5),
    LB_BIND_CONTROL(SummarizeUI, picRaceMark),
    LB_BIND_CONTROL(SummarizeUI, Picture6), LB_BIND_CONTROL(SummarizeUI, Label15),
    LB_BIND_CONTROL(SummarizeUI, Label8), LB_BIND_CONTROL(SummarizeUI, Label11),
    LB_BIND_CONTROL(SummarizeUI, Label16), LB_BIND_CONTROL(SummarizeUI, Button1),
    LB_BIND_CONTROL(SummarizeUI, btnOnceMore), LB_BIND_CONTROL(SummarizeUI, picEnergyIcon),
    LB_BIND_CONTROL(SummarizeUI, Button2), LB_BIND_CONTROL(SummarizeUI, Label7),
    LB_BIND_CONTROL(SummarizeUI, Panel1), LB_BIND_CONTROL(SummarizeUI, Picture22),
    LB_BIND_CONTROL(SummarizeUI, PanelRoleTip), LB_BIND_CONTROL(SummarizeUI, ListBoxAdvProperty),
    LB_BIND_CONTROL(SummarizeUI, PictureRole), LB_BIND_CONTROL(SummarizeUI, Panel2),
    LB_BIND_CONTROL(SummarizeUI, picBGEffect),
};
// Fails the build when a control is added to or removed from the table without changing
// kControlCount in step.
static_assert(std::size(kBindings) == SummarizeUI::kControlCount);

}  // namespace

void SummarizeUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<SummarizeUI>> SummarizeUI::Bindings() { return kBindings; }

GamePlay::SummarizeUIImpl* SummarizeUI::Create() {
  return static_cast<GamePlay::SummarizeUIImpl*>(ScreenKit::CreateScreen<GamePlay::SummarizeUIImpl>(kScreen));
}

namespace GamePlay {

namespace {

constexpr int kButtonSound = 2, kUnlockSound = 14;
constexpr int kNoEnergyAlert = 8;
// Indexed by the unlocked level. Entry 0 is a filler that ShowUnlockNotice's range check keeps
// from being used.
constexpr int kUnlockTexts[3] = {0, TextId::kNormalChartOpen, TextId::kHardChartOpen};
// By login platform: 1 Natter, 2 Lumo, 5 guest.
constexpr int kNotInstalledTexts[6] = {0, TextId::kNatterCannotShare, TextId::kLumoCannotShare, 0,
                                       0, TextId::kGuestCannotShare};
// The player's own name fills its box beside the picture.
constexpr int kSelfWidth = 160;
// The same number as the guest's index in kNotInstalledTexts above; the two have to change
// together.
constexpr int kGuestPlatform = 5;
constexpr int32_t kTitlePriority = 1;

template <class C>
void Shown(C* c, bool visible) {
  if (c) c->SetVisible(visible);
}
void NotPressable(MYUI::Control* c) {
  if (c) c->SetCanPress(false);
}
std::wstring Text(int id) { return GameConfig::GetInstance()->GetTableTextW(id); }
std::string TextA(int id) { return GameConfig::GetInstance()->GetTableText(id); }
std::wstring Number(int32_t n) { return Utf8ToWString(std::to_string(n)); }
// A position below 1 means no rank to show: 0 gives "--" and 12 gives "12".
std::wstring RankText(int32_t n) { return n < 1 ? std::wstring(L"--") : Number(n); }
// Switches an effect together with its animation, restarting it from the beginning when turned on.
// The control takes no presses in either state.
void Loop(MYUI::Control* c, bool on) {
  if (!c) return;
  c->SetVisible(on);
  if (on) c->RestartLoopAnim();
  else c->SetLoopAnimPlaying(false);
  c->SetCanPress(false);
}

}  // namespace

SummarizeUIImpl* SummarizeUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new SummarizeUIImpl();
}

// The window makes itself visible on construction, so it needs no separate call to show it.
SummarizeUIImpl::SummarizeUIImpl() {
  AddSpriteSet(kScreen);
  if (!Visible) SetVisible(true);
}

// A title picture still on its way must not reach a window that is gone.
SummarizeUIImpl::~SummarizeUIImpl() { DownloadManager::GetInstance()->RemoveListener(this); }

// Prepares the window for one result. The flags are stored first because ShowRolePicture, called
// further down, already depends on roleSkillsBlocked.
void SummarizeUIImpl::Reset(bool versus, bool skillsBlocked) {
  inVersusRoom = versus;
  roleSkillsBlocked = skillsBlocked;
  // State 1 needs both flags; a versus result with skills allowed keeps state 0.
  if (ModeLogo) ModeLogo->SetState(versus && skillsBlocked ? 1 : 0);
  const int mode = CurrentPlayMode();
  WriteCaptions(mode);
  if (Label13) Label13->SetText(L"");
  if (Picture33) {
    Picture33->SetCanPress(false);
    Picture33->SetVisible(false);
  }
  Shown(PanelRoleTip, false);
  if (picBGEffect) {
    picBGEffect->SetVisible(true);
    picBGEffect->SetCanPress(false);
    picBGEffect->RestartLoopAnim();
    picBGEffect->SetLoopAnimOption(1);
  }
  for (MYUI::Picture* p : {Picture31, Picture32}) {
    if (!p) continue;
    p->RestartLoopAnim();
    p->SetCanPress(false);
    p->SetLoopAnimOption(1);
  }
  NotPressable(Picture34);
  RefreshShareButton();
  // Only shows the icon and never hides it. SetButtons decides again by a narrower rule, normal
  // mode outside a versus room, and wins when called later.
  if (mode == kPlayNormal || mode == kPlaySurvival) Shown(picEnergyIcon, true);
  ShowRolePicture();
  CurrentResultLinks().BindLevel(btnLevel);
}

// Clears the figures, grades and most buttons before they are revealed one by one. Picture24 is
// the exception: it is shown and its animation started over.
void SummarizeUIImpl::HideAll() {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{
           Label13, Label10, picRaceMark, Label14, Label1, Label2, Button2, btnOnceMore, Button3, Label3, Label4, Label5, Label6,
           Label9, Picture25, Picture26, Picture27, Picture3, Picture4, Picture7, Picture12, Picture19, Picture20,
           Picture23})
    Shown(c, false);
  if (Picture24) {
    Picture24->SetVisible(true);
    Picture24->RestartLoopAnim();
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Picture24, Picture25, Picture26, Picture27, Picture31,
                                                                Picture32, Picture33, Picture34, PictureShareSfx})
    NotPressable(c);
}

// In a versus room the song list and the ranks are closed. btnOnceMore stays in both cases, since
// it also serves as the way back to the match; its caption and its branch in OnTouchUp both switch
// on inVersusRoom.
void SummarizeUIImpl::SetButtons() {
  const bool normal = CurrentPlayMode() == kPlayNormal;
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Button1, Label16, Button2, Label11})
    Shown(c, !inVersusRoom);
  Shown(picEnergyIcon, !inVersusRoom && normal);
  if (Label8) Label8->SetText(Text(inVersusRoom ? TextId::kBackToMatch : TextId::kPlayAgain));
  Shown(btnOnceMore, true);
  Shown(Button3, CanShowShare());
}

void SummarizeUIImpl::ShowWaiting() {
  Shown(Label11, true);
  if (Button2) {
    Button2->SetVisible(true);
    Button2->SetCanPress(true);
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Picture24, Picture25, Picture26, Picture27, Picture31,
                                                                Picture32, Picture33, Picture34, PictureShareSfx})
    NotPressable(c);
}

// Each label is made visible as it is filled, because HideAll has hidden all four.
void SummarizeUIImpl::SetCounts(int32_t perfect, int32_t great, int32_t miss, int32_t maxCombo) {
  const std::pair<MYUI::Label*, int32_t> counts[] = {{Label3, perfect}, {Label4, great}, {Label5, miss}, {Label6, maxCombo}};
  for (auto [label, n] : counts) {
    if (!label) continue;
    label->SetVisible(true);
    label->SetText(Number(n));
  }
}

void SummarizeUIImpl::SetBestScore(int32_t value) {
  if (!Label9) return;
  Label9->SetVisible(true);
  Label9->SetText(Number(value));
}

void SummarizeUIImpl::SetRankPosition(int32_t value) {
  if (!Label10) return;
  Label10->SetVisible(true);
  Label10->SetText(RankText(value));
}

// Takes two positions, `a` for Label10 and `b` for Label13, and undoes the picture changes of
// SetRaceValue, so either method may follow the other on the same window.
void SummarizeUIImpl::SetRankValues(int32_t a, int32_t b) {
  Shown(Picture5, true);
  Shown(Picture6, true);
  Shown(picRaceMark, false);
  SetRankPosition(a);
  if (Label13) {
    Label13->SetVisible(true);
    Label13->SetText(RankText(b));
  }
  Shown(Button1, !inVersusRoom);
  Shown(Label16, !inVersusRoom);
}

// Uses Label10 for a plain figure, so 0 is written as "0" here, where SetRankPosition would write
// "--".
void SummarizeUIImpl::SetRaceValue(int32_t value) {
  Shown(Picture5, false);
  Shown(Picture6, false);
  // The race's figure stands beside the race's mark, not bare.
  Shown(picRaceMark, true);
  if (Label10) {
    Label10->SetVisible(true);
    Label10->SetText(Number(value));
  }
  Shown(Button1, !inVersusRoom);
  Shown(Label16, !inVersusRoom);
}

// The difficulty comes from the shared SongChart, not from the caller, so the chart of the
// finished play must still be loaded.
void SummarizeUIImpl::SetModeLabel(int32_t keyMode) {
  if (!Label14) return;
  Label14->SetText(KeyAndDifficultyText(keyMode, SongChart::GetInstance()->difficulty));
  Label14->SetVisible(true);
}

// The player's own name and picture are shown even when no started song is found; only the song's
// texts and title picture are left out then.
void SummarizeUIImpl::SetSongInfo() {
  const SongRecord* song = StartedSong();
  if (song) {
    TextUtil* fit = TextUtil::GetInstance();
    if (Label1) {
      Label1->SetVisible(true);
      fit->FitWTextToBox(Label1, song->wideName);
    }
    if (Label2) {
      Label2->SetVisible(true);
      fit->FitWTextToBox(Label2, song->artist);
    }
  }
  CurrentResultLinks().ShowSelf(Label12, kSelfWidth, Picture1);
  if (!song) return;
  // Passes this window as the listener, so a picture that has to be downloaded first comes back
  // through OnFinish. The destructor removes the listener again.
  SongFiles::ShowPicture(Picture22, song->resName, SongFiles::kTitle,
                         {this, kTitlePriority, SongFiles::ShowOptions::kKeep, "SummarizeUIImpl::SetSongInfo"});
}

// Reacts only to the title picture of the song that is started now; other file names are ignored.
// The picture is shown this time without naming a listener.
void SummarizeUIImpl::OnFinish(const std::string& name) {
  const SongRecord* song = StartedSong();
  if (song && SongFiles::IsPictureFile(name, song->resName, SongFiles::kTitle))
    SongFiles::ShowPicture(Picture22, song->resName, SongFiles::kTitle, {.who = "SummarizeUIImpl::OnFinish"});
}

void SummarizeUIImpl::ShowRolePicture() {
  // A race lends no skills, but the player races as their role: its card
  // stands beside the result as in the modes whose skills count.
  const bool race = CurrentPlayMode() == kPlayRace;
  // The block applies to races as well: with roleSkillsBlocked set, the card is hidden in every
  // mode.
  if ((SkillEffectState::GetInstance()->IsSkillMode() || race) && !roleSkillsBlocked)
    CurrentResultLinks().ShowRolePicture(PictureRole);
  else
    Shown(PictureRole, false);
}

void SummarizeUIImpl::SetExperience(int32_t value) {
  // The figure is never shown without the badge that says what it counts.
  Shown(btnExp, true);
  if (lblExp) lblExp->SetText(Utf8ToWString("+" + std::to_string(value)));
}

// Unlike the role picture, a race gets no exception here: outside the skill modes the list is
// empty and the panel hidden.
void SummarizeUIImpl::SetSkillList(int32_t score, int32_t experience) {
  ShowSkillEffects(SkillEffectState::GetInstance()->IsSkillMode() && !roleSkillsBlocked, score, experience);
}

void SummarizeUIImpl::SetNewRecordMark(bool on) { Loop(Picture33, on); }

void SummarizeUIImpl::SetShareEffect(bool on) { Loop(PictureShareSfx, on); }

// Reveals the picture for grade 0 to 6 and leaves everything untouched for other values. It does
// not hide a grade shown earlier; HideAll does that.
void SummarizeUIImpl::ShowGrade(int32_t k) {
  MYUI::Picture* grades[7] = {Picture3, Picture4, Picture7, Picture12, Picture19, Picture20, Picture23};
  if (k < 0 || k > 6) return;
  if (grades[k]) {
    grades[k]->SetVisible(true);
    grades[k]->RestartLoopAnim();
  }
  if (Picture34) Picture34->RestartLoopAnim();
}

void SummarizeUIImpl::ShowGradeEffect(int32_t k) {
  // Seven grades share three effects: 0 has its own, 1 and 2 share one, and 3 to 6 share another.
  // Any other value gives null and nothing happens.
  MYUI::Picture* effect = k == 0 ? Picture25 : (k == 1 || k == 2) ? Picture27 : (k >= 3 && k <= 6) ? Picture26 : nullptr;
  // An effect already visible is left running, so repeated calls do not throw its animation back
  // to the start.
  if (!effect || effect->Visible) return;
  effect->SetVisible(true);
  effect->RestartLoopAnim();
}

void SummarizeUIImpl::RefreshShareButton() { ShowShareButton(CanShowShare()); }

bool SummarizeUIImpl::IsShareButtonVisible() const { return Button3 && Button3->Visible; }

// Reads comma-separated entries of the form low-high:grade. The text "1-5:3,6-9:2" would give two
// ranges: levels 1 to 5 need grade 3, and levels 6 to 9 need grade 2.
std::vector<SummarizeUIImpl::ShareRange> SummarizeUIImpl::ShareRanges() {
  std::string text = GameConfig::GetInstance()->GetText("ShareLevelRanges");
  std::vector<ShareRange> ranges;
  size_t at = 0;
  // The limit counts parsed ranges, so a malformed entry is skipped without using up one of the
  // three places.
  while (at < text.size() && ranges.size() < 3) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    ShareRange r;
    if (std::sscanf(text.substr(at, end - at).c_str(), "%d-%d:%d", &r.low, &r.high, &r.grade) == 3)
      ranges.push_back(r);
    // After the last entry this steps past the end of the text, which ends the loop.
    at = end + 1;
  }
  return ranges;
}

// Sharing needs the general permission, a started song and a grade high enough for the song's
// level. An empty range list, or a level outside all ranges, answers false.
bool SummarizeUIImpl::CanShowShare() const {
  if (!CurrentResultLinks().CanShare(SummarizeUI::kShareKind)) return false;
  SongCatalog* catalog = SongCatalog::GetInstance();
  const SongRecord* song = StartedSong();
  if (!song) return false;
  const int32_t level = catalog->GetSongLevel(song);
  Game* game = Game::GetInstance();
  SummarizeStage* stage = game ? dynamic_cast<SummarizeStage*>(game->currentStage) : nullptr;
  // Counts as 0 when the current stage is not the result stage, so only a range asking for 0 or
  // less would pass.
  const int32_t grade = stage ? stage->grade : 0;
  // The first range holding the level decides alone. With 6-9:2, a level 7 song passes at grade 2
  // and fails at grade 1, even if a later range would accept it.
  for (const ShareRange& r : ShareRanges())
    if (level >= r.low && level <= r.high) return grade >= r.grade;
  return false;
}

void SummarizeUIImpl::ShowUnlockNotice(int32_t level) {
  if (level < 1 || level > 2) return;
  SoundManager::GetInstance()->PlaySound(kUnlockSound);
  ShowMessageBox("", TextA(kUnlockTexts[level]), TextA(TextId::kMessageOk));
}

void SummarizeUIImpl::SetShareMode(bool sharing) { ShowWaysOut(!sharing, inVersusRoom); }

void SummarizeUIImpl::OnShareBoardOpen() { SetShareMode(true); }

void SummarizeUIImpl::OnShareBoardClose() {
  SetShareMode(false);
  // SetShareMode(false) has just shown the share button along with the others, so it is settled
  // again here. Only the general permission is asked, not the level and grade rule of
  // CanShowShare.
  ShowShareButton(CurrentResultLinks().CanShare(SummarizeUI::kShareKind));
}

void SummarizeUIImpl::OnShareEnd() {
  OnShareBoardClose();
  // Comes after the close, which shows this effect without any condition.
  Shown(PictureShareSfx, CurrentResultLinks().CanShare(SummarizeUI::kShareKind));
}

// Sends each button to its next stage by the game's play mode. Without a sender or a game nothing
// happens, not even a sound.
void SummarizeUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  Game* game = Game::GetInstance();
  if (s == nullptr || game == nullptr) return;
  const int mode = game->playMode;
  if (s == btnOnceMore) {
    SoundManager::GetInstance()->PlaySound(kButtonSound);
    if (inVersusRoom) {
      game->ChangeStage(StageId::kPvpState);
    } else if (RulesOf(mode).resultRetryChecksEnergy && CurrentShopView().GetEnergy() < 1) {
      ShowConfirmAlert(kNoEnergyAlert, "", TextA(TextId::kNoEnergy), TextA(TextId::kConfirmOk),
                       TextA(TextId::kConfirmCancel));
      game->ChangeStage(RulesOf(mode).startStage);
    } else {
      StartPlay(*game, PlayAgain(*game));
    }
  } else if (s == Button2) {
    SoundManager::GetInstance()->PlaySound(kButtonSound);
    // The record mark and the rank values are dropped before leaving for the song list; the other
    // ways out leave both as they are.
    if (auto* stage = dynamic_cast<SummarizeStage*>(game->FindStage(StageId::kSummarize))) stage->ClearNewRecord();
    MessageManager::GetInstance()->ClearRankValues();
    game->ChangeStage(RulesOf(mode).songListStage);
  } else if (s == Button3) {
    SoundManager::GetInstance()->PlaySound(kButtonSound);
    const int platform = GetLoginPlatform();
    if (!IsPlatformAppInstalled(platform)) {
      // The range check protects the table lookup. A platform whose entry is 0 gets no message,
      // and the press ends with the sound alone.
      if (platform >= 0 && platform < 6 && kNotInstalledTexts[platform] != 0)
        ShowMessageBox("", TextA(kNotInstalledTexts[platform]), TextA(TextId::kMessageOk));
    } else if (auto* stage = dynamic_cast<SummarizeStage*>(game->FindStage(StageId::kSummarize))) {
      stage->OpenShare();
    }
  } else if (s == Button1) {
    SoundManager::GetInstance()->PlaySound(kButtonSound);
    if (GetLoginPlatform() == kGuestPlatform) {
      ShowMessageBox("", TextA(TextId::kGuestCannotRank), TextA(TextId::kMessageOk));
    } else if (mode == kPlayRace) {
      // Races have their own rank stage, which is entered without filling the rank context.
      game->ChangeStage(StageId::kRankForRace);
    } else {
      // The caller and the song are written before the stage changes, so they are in place when
      // the rank stage starts.
      CurrentRankOpen().callerStage = StageId::kSummarize;
      CurrentRankOpen().songId = StartedPlay().songId;
      game->ChangeStage(StageId::kRank);
    }
  }
}

}  // namespace GamePlay
