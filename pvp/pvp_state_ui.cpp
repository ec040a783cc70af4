// [SECTION] index: bindings | state and phases | noble, buttons, speed |
// song | stakes | players and roles | scores and music | touches and
// callbacks
#include "pvp/pvp_state_ui.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "pvp/pvp_compare_stage.h"
#include "pvp/pvp_kit.h"
#include "pvp/pvp_state_stage.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/role_port.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/text_util.h"
#include "ui/tween.h"
#include "ui/window_kit.h"

using GamePlay::PapaSongRow;

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<PvpStateUI> kBindings[] = {
    LB_BIND_CONTROL(PvpStateUI, pnlNotNoble),
    LB_BIND_CONTROL(PvpStateUI, pnlNoble),
    LB_BIND_CONTROL(PvpStateUI, pnlEnemy),
    LB_BIND_CONTROL(PvpStateUI, Panel5),
    LB_BIND_CONTROL(PvpStateUI, Panel2),
    LB_BIND_CONTROL(PvpStateUI, Panel3),
    LB_BIND_CONTROL(PvpStateUI, pnlSpeed),
    LB_BIND_CONTROL(PvpStateUI, pnlMe),
    LB_BIND_CONTROL(PvpStateUI, Panel1),
    LB_BIND_CONTROL(PvpStateUI, Panel4),
    LB_BIND_CONTROL(PvpStateUI, pnlTop),
    LB_BIND_CONTROL(PvpStateUI, pnlKey),
    LB_BIND_CONTROL(PvpStateUI, lblNotNoble3),
    LB_BIND_CONTROL(PvpStateUI, lblNotNoble2),
    LB_BIND_CONTROL(PvpStateUI, lblNotNoble1),
    LB_BIND_CONTROL(PvpStateUI, LblNobleScoreRate),
    LB_BIND_CONTROL(PvpStateUI, LblNobleScoreDesc),
    LB_BIND_CONTROL(PvpStateUI, lblDesc),
    LB_BIND_CONTROL(PvpStateUI, Label7),
    LB_BIND_CONTROL(PvpStateUI, Label5),
    LB_BIND_CONTROL(PvpStateUI, Label8),
    LB_BIND_CONTROL(PvpStateUI, Label3),
    LB_BIND_CONTROL(PvpStateUI, Label2),
    LB_BIND_CONTROL(PvpStateUI, lblTicketNum),
    LB_BIND_CONTROL(PvpStateUI, Label423),
    LB_BIND_CONTROL(PvpStateUI, LabelSpeaking),
    LB_BIND_CONTROL(PvpStateUI, Label1),
    LB_BIND_CONTROL(PvpStateUI, Label4),
    LB_BIND_CONTROL(PvpStateUI, Label6),
    LB_BIND_CONTROL(PvpStateUI, Label9),
    LB_BIND_CONTROL(PvpStateUI, lblDifficulty),
    LB_BIND_CONTROL(PvpStateUI, ArtistName2),
    LB_BIND_CONTROL(PvpStateUI, SongName2),
    LB_BIND_CONTROL(PvpStateUI, btnConfirm),
    LB_BIND_CONTROL(PvpStateUI, ShareBtn),
    LB_BIND_CONTROL(PvpStateUI, btnHome),
    LB_BIND_CONTROL(PvpStateUI, Button6),
    LB_BIND_CONTROL(PvpStateUI, PicNoble),
    LB_BIND_CONTROL(PvpStateUI, m_pPicRoleEnemy),
    LB_BIND_CONTROL(PvpStateUI, picHomeIcon),
    LB_BIND_CONTROL(PvpStateUI, Picture23),
    LB_BIND_CONTROL(PvpStateUI, Picture20),
    LB_BIND_CONTROL(PvpStateUI, Picture24),
    LB_BIND_CONTROL(PvpStateUI, PicNobleEnemy),
    LB_BIND_CONTROL(PvpStateUI, EffSearch),
    LB_BIND_CONTROL(PvpStateUI, Picture17),
    LB_BIND_CONTROL(PvpStateUI, Picture19),
    LB_BIND_CONTROL(PvpStateUI, Picture13),
    LB_BIND_CONTROL(PvpStateUI, Picture12),
    LB_BIND_CONTROL(PvpStateUI, Picture11),
    LB_BIND_CONTROL(PvpStateUI, Picture10),
    LB_BIND_CONTROL(PvpStateUI, Picture1),
    LB_BIND_CONTROL(PvpStateUI, Picture27),
    LB_BIND_CONTROL(PvpStateUI, PictAdNoticeRect),
    LB_BIND_CONTROL(PvpStateUI, Picture22),
    LB_BIND_CONTROL(PvpStateUI, Picture25),
    LB_BIND_CONTROL(PvpStateUI, Picture21),
    LB_BIND_CONTROL(PvpStateUI, PicNobleMe),
    LB_BIND_CONTROL(PvpStateUI, Picture16),
    LB_BIND_CONTROL(PvpStateUI, PictureRole),
    LB_BIND_CONTROL(PvpStateUI, PicOverRole),
    LB_BIND_CONTROL(PvpStateUI, Picture26),
    LB_BIND_CONTROL(PvpStateUI, EffWin1),
    LB_BIND_CONTROL(PvpStateUI, EffWin2),
    LB_BIND_CONTROL(PvpStateUI, Picture18),
    LB_BIND_CONTROL(PvpStateUI, picLevelBG),
    LB_BIND_CONTROL(PvpStateUI, picSongCover),
    LB_BIND_CONTROL(PvpStateUI, KeyBG),
    LB_BIND_CONTROL(PvpStateUI, DiffBg),
    LB_BIND_CONTROL(PvpStateUI, Picture2),
    LB_BIND_CONTROL(PvpStateUI, picMask),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture4),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture12),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture13),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture14),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture15),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture16),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture17),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture18),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture19),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture23),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture24),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture3),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture1),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture25),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture22),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture21),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture20),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture11),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture10),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture9),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture8),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture7),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture6),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture5),
    LB_BIND_CONTROL(PvpStateUI, mpicLevel),
    LB_BIND_CONTROL(PvpStateUI, mpicDifficultyBG),
    LB_BIND_CONTROL(PvpStateUI, MultiPicture2),
};

constexpr int32_t kTextPrizeCaption = TextId::kVersusPrizeCaption;
constexpr int32_t kTextWaiting = TextId::kVersusWaiting, kTextMatched = TextId::kVersusMatched;
constexpr int32_t kTextAfterSong = TextId::kVersusAfterSong;
constexpr int32_t kTextWon = TextId::kVersusWon, kTextLost = TextId::kVersusLost, kTextDraw = TextId::kVersusDraw;
// Indexed by the chart's difficulty, which starts at 0, so 0 gives the easy tab's text and 2 the
// hard tab's. ShowKeyMode checks the range before it reads the table.
constexpr int32_t kTextLevel[3] = {TextId::kEasyTab, TextId::kNormalTab, TextId::kHardTab};
constexpr int32_t kTextConfirm = TextId::kVersusContinue;
constexpr int32_t kTextGuildStake = TextId::kVersusGuildStake;
// Row ids of the system parameter table, not amounts. FindParam turns them into the numbers shown
// for the guild room, which takes these in place of the stake and prize in its room row.
constexpr int32_t kParamGuildStake = 170, kParamGuildPrize = 171, kParamGuildLoss = 172, kParamGuildDraw = 174;
// The role property that RaisePrize reads as a percentage on top of 100.
constexpr int32_t kRoleBonusProperty = 14;
// The result's places: both player cards side by side under the result
// panel (which ends at y 250), the own role picture beside the own card,
// and each score centred under its card (cards are 190 x 180).
constexpr int32_t kResultCardX[2] = {43, 636}, kResultCardY = 256;
// Half of a card's 190 width, and 4 below its height of 180. One pair serves both scores, so these
// are offsets within a card and not screen positions.
constexpr int32_t kCardCentreX = 95, kScoreY = 184;
constexpr int kSoundSlideIn = 14, kSoundMusic = 15, kSoundWon = 31, kSoundLost = 30;
// Stands for "no score" in OwnScore and OpponentScore. A received value that becomes -1 when cast
// to int32_t counts as missing too.
constexpr int32_t kMissingScore = -1;
// The currency picture's states.
constexpr uint32_t kIconDiamonds = 0, kIconGold = 1, kIconTicket = 2;
using PvpKit::kBackDiamonds;
using PvpKit::kBackGold;
using PvpKit::kBackTicket;
constexpr int32_t kDotStepMs = 500;
// The number of steps in the dot cycle, not of dots: DotCount runs from 0 to 6, so the text has
// six dots at its longest and none at the start of a cycle.
constexpr int32_t kMaxDots = 7;

// The text helpers use this pointer unchecked, so the configuration must exist before any text is
// shown.
GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::PvpStateStage* Stage() { return GamePlay::PvpStateStage::GetInstance(); }

// Vis and the other setters here skip a null control, so the phase code can run through long lists
// of bound controls without checking each one.
void Vis(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}
void SetTextId(MYUI::Label* label, int32_t id) { SetText(label, Config()->GetTableTextW(id)); }
void SetNumber(MYUI::Label* label, int32_t n) { SetText(label, TextUtil::IntToWString(n)); }
void SetState(MYUI::MultiPicture* p, uint32_t state) {
  if (p) p->SetState(state);
}
void MoveTo(MYUI::Control* c, int32_t x, int32_t y) {
  if (c == nullptr) return;
  ScreenKit::SetControlX(c, x);
  ScreenKit::SetControlY(c, y);
}
// With `option` false the control keeps whatever loop option it already had. The control is also
// made unpressable, so a running effect does not take touches itself.
void Loop(MYUI::Control* c, bool option) {
  if (c == nullptr) return;
  if (option) c->SetLoopAnimOption(1);
  c->SetLoopAnimPlaying(true);
  c->SetCanPress(false);
}
// Stops the animation but leaves the control visible; callers that want it gone hide it as well.
void StopLoop(MYUI::Control* c) {
  if (c) c->SetLoopAnimPlaying(false);
}
// On false `value` is left untouched, so callers must test the result before they show the number.
bool FindParam(int32_t id, int32_t& value) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const GamePlay::SysParamRow* row = tables ? tables->Find<GamePlay::SysParamRow>(id) : nullptr;
  if (row == nullptr) return false;
  value = row->value;
  return true;
}
// The prize raised by the current role's score bonus (in percent).
int32_t RaisePrize(int32_t prize) {
  // The product is taken in 64 bits so that a large prize cannot overflow before the division. The
  // division drops the fraction: a prize of 55 with a bonus of 15 gives 55 * 115 / 100 = 63. A
  // bonus of 0 leaves the prize as it was.
  const int64_t p = GamePlay::GetCurrentRoleProperty(kRoleBonusProperty);
  return static_cast<int32_t>(static_cast<int64_t>(prize) * (p + 100) / 100);
}
// The message's text fields are fixed-size arrays that may be filled to the last byte with no
// terminator. strnlen stops at the first zero or at the field's end, so the copy never reads into
// the next field.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

// The base class loads the window first; binding then connects the members to their controls.
// Nothing may use a bound member before this has run.
void PvpStateUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PvpStateUI>> PvpStateUI::Bindings() { return kBindings; }

MYUI::Window* PvpStateUI::Create() { return ScreenKit::CreateScreen<PvpStateUIImpl>("PvpState"); }

// The sprite roots are set before the object is made, because the constructor already names its
// sprite set.
PvpStateUIImpl* PvpStateUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PvpStateUIImpl();
}

// Names the sprite set for this screen. ShowState asks for the loading and HideScreen for the
// release, so the two must stay paired.
PvpStateUIImpl::PvpStateUIImpl() { AddSpriteSet("PvpState"); }

// [SECTION] state and phases

bool PvpStateUIImpl::SkillsBlocked() const { return GamePlay::SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked(); }

bool PvpStateUIImpl::IsGuildRoom() const {
  return Stage() && Stage()->RoomType == GamePlay::PvpStateStage::kGuildRoom;
}

// In a result, players[0] is the own side and players[1] the opponent. Until hasResult is set the
// copy's contents mean nothing, so the missing mark is returned instead.
int32_t PvpStateUIImpl::OwnScore() const {
  return hasResult ? static_cast<int32_t>(ResultCopy.players[0].playResult.value2) : kMissingScore;
}
int32_t PvpStateUIImpl::OpponentScore() const {
  return hasResult ? static_cast<int32_t>(ResultCopy.players[1].playResult.value2) : kMissingScore;
}
// True when both scores are known, which includes a draw; callers compare the two scores
// themselves to tell a win, a loss and a draw apart.
bool PvpStateUIImpl::Decided() const { return OwnScore() != kMissingScore && OpponentScore() != kMissingScore; }

// Rebuilds the whole screen for a phase. Phase is set before the drawing calls because most of
// them read it; ShowNoblePanels runs earlier and so gets the state as an argument. Phase 1 starts
// a new match and forgets the last opponent and result. Other phases keep them, which lets the
// screen be shown again after a song with the same opponent and any result that came meanwhile.
void PvpStateUIImpl::ShowState(int32_t state) {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  ShowNoblePanels(state);
  GamePlay::Shares().ResetShareState(kShareId);
  Phase = state;
  if (Phase == 1) {
    OppHeadKey.clear();
    OppNickname.clear();
    hasResult = false;
  }
  GamePlay::PvpStateStage* stage = Stage();
  // FindRoomRow is null when the room is not in the table. Everything that depends on the room is
  // then left as it stands, while scores, music and badges are still updated.
  const RoomRow* row = stage ? stage->FindRoomRow() : nullptr;
  if (row != nullptr) {
    ShowConfirmButton();
    ShowShareButton();
    ShowSpeedPanel(*row);
    ShowSpeed(GamePlay::Game::GetInstance() ? GamePlay::Game::GetInstance()->playSpeed : 1);
    ShowSongInfo(stage->MatchState >= 2 && stage->MatchState <= 4, *row);
    ShowStakes(*row);
    // The empty key means "no new opponent": ShowPlayers draws the one it remembers, or the
    // default head when there is none.
    ShowPlayers("", "", 0, 0, "");
    Vis(btnHome, Phase == 3 || Phase == 4);
    ShowRoomMark(*row);
  }
  ShowScores();
  PlayPhaseMusic();
  CentreDescription();
  // Level 0 asks for the opponent's remembered rank and does not overwrite it.
  ShowRankBadges(0);
  // In phase 4 ShowPlayers has just hidden Picture2 and stopped its loop, so it must not be
  // started again here.
  if (Phase != 4) Loop(Picture2, true);
  // The label starts empty, already placed by CentreDescription; AnimateDescription writes the
  // phase text at its next step.
  SetText(lblDesc, L"");
}

// Updates the screen in place when the opponent becomes known; unlike ShowState it neither loads
// sprites nor makes the window visible. ShowPlayers stores the opponent's data, so a later
// ShowState can draw the card again without the message.
void PvpStateUIImpl::ShowOpponentFound(const PvpMatchPlayerInfo& opp, int32_t state) {
  Phase = state;
  GamePlay::PvpStateStage* stage = Stage();
  const RoomRow* row = stage ? stage->FindRoomRow() : nullptr;
  if (row != nullptr) {
    ShowSongInfo(stage->MatchState >= 2 && stage->MatchState <= 4, *row);
    ShowStakes(*row);
  }
  ShowPlayers(Field(opp.openId, sizeof opp.openId), Field(opp.nickName, sizeof opp.nickName), opp.roleId,
              opp.value3, IsGuildRoom() ? Field(opp.guildName, sizeof opp.guildName) : std::string());
  Vis(btnHome, Phase == 3 || Phase == 4);
  ShowConfirmButton();
  ShowShareButton();
  PlayPhaseMusic();
  ShowRankBadges(static_cast<int32_t>(opp.value1));
  // ShowPlayers has already put the opponent's role picture at its resting place, 753, 224. It is
  // moved out to x 962 and slid back there, so this must come after ShowPlayers or the start
  // position would be overwritten. With skills blocked no role picture is shown, hence no slide
  // and no sound.
  if (!SkillsBlocked() && m_pPicRoleEnemy) {
    MoveTo(m_pPicRoleEnemy, 962, 224);
    TweenManager::GetInstance()->TweenPosition(6, 0, m_pPicRoleEnemy, 500, 753, 224, 0);
    SoundManager::GetInstance()->PlaySound(kSoundSlideIn);
  }
}

// Takes the result whether or not the screen is visible. The copy, hasResult and Phase are set
// first because the players, scores, stakes and music below are all drawn from them. The copy is
// kept for the confirm button, which hands it on to the compare stage.
void PvpStateUIImpl::ShowResult(const PvpMatchResultNotify& result) {
  ResultCopy = result;
  hasResult = true;
  Phase = 4;
  const PvpResultPlayerInfo& opp = result.players[1];
  // Role 0 is passed, which also replaces the remembered role id: the opponent's role picture is
  // hidden in phase 4, and OnFinish then ignores files for the opponent.
  ShowPlayers(Field(opp.openId, sizeof opp.openId), Field(opp.nickName, sizeof opp.nickName), 0, opp.value4,
              IsGuildRoom() ? Field(opp.guildName, sizeof opp.guildName) : std::string());
  Vis(btnHome, true);
  ShowConfirmButton();
  ShowShareButton();
  ShowScores();
  PlayPhaseMusic();
  ShowRankBadges(opp.value1);
  GamePlay::PvpStateStage* stage = Stage();
  if (const RoomRow* row = stage ? stage->FindRoomRow() : nullptr) {
    ShowSpeedPanel(*row);
    ShowStakes(*row);
    ShowSongInfo(stage->MatchState >= 2 && stage->MatchState <= 4, *row);
  }
}

// Frees the sprites and sets the clocks and timers back to 0, so a pending outcome sound is
// dropped. The opponent's key and name and the result copy are kept on purpose for the next
// ShowState; phase 1 is what forgets them.
void PvpStateUIImpl::HideScreen() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
  Phase = 0;
  ScreenElapsed = 0;
  LastDotTime = 0;
  DotCount = 0;
  OutcomeSoundTimer = 0;
  OppRankLevel = 0;
  // Running tweens and loops are stopped so that they do not go on moving controls of a hidden
  // screen.
  if (Picture17) TweenManager::GetInstance()->StopTweens(Picture17, 1);
  if (m_pPicRoleEnemy) TweenManager::GetInstance()->StopTweens(m_pPicRoleEnemy, 1);
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(EffWin1), static_cast<MYUI::Control*>(EffWin2),
                           static_cast<MYUI::Control*>(EffSearch), static_cast<MYUI::Control*>(Picture2)})
    StopLoop(c);
}

// The description is animated before ScreenElapsed grows, so it works with the time at the start
// of the frame. With 25 ms frames from 0, the first text is written in the 21st call, when
// ScreenElapsed has reached 500.
void PvpStateUIImpl::UpdateScreen(int32_t deltaMs) {
  AnimateDescription();
  // The outcome sound counts down only while the screen is visible, so a result that arrives
  // during the song does not sound over it.
  if (Visible && OutcomeSoundTimer > 0) {
    OutcomeSoundTimer -= deltaMs;
    // Frames of 20 or 25 ms land on 0 exactly: crossing to 0 counts.
    if (OutcomeSoundTimer <= 0) {
      OutcomeSoundTimer = 0;
      // The scores are read when the timer fires, not when it was set. A draw or a missing score
      // plays nothing.
      const int32_t own = OwnScore(), other = OpponentScore();
      if (Decided() && own != other) SoundManager::GetInstance()->PlaySound(own > other ? kSoundWon : kSoundLost);
    }
  }
  ScreenElapsed += deltaMs;
}

// Returns 0 for phases without a waiting text, the result phase among them; callers treat 0 as "no
// text".
int32_t PvpStateUIImpl::PhaseTextId() const {
  switch (Phase) {
    case 1: return kTextWaiting;
    case 2: return kTextMatched;
    case 3: return kTextAfterSong;
    default: return 0;
  }
}

// Measures the text without its dots, so the words stay in place while AnimateDescription adds
// dots at the right. A text 200 wide is placed at 480 - 100 = 380.
void PvpStateUIImpl::CentreDescription() {
  if (lblDesc == nullptr) return;
  const int32_t id = PhaseTextId();
  const std::string text = id ? Config()->GetTableText(id) : std::string();
  const int32_t width = TextUtil::GetInstance()->MeasureText(lblDesc, text.c_str());
  ScreenKit::SetControlX(lblDesc, 480 - width / 2);
}

void PvpStateUIImpl::AnimateDescription() {
  // The label is hidden again on each update in the result phase, so nothing that shows it earlier
  // can leave it over the result.
  if (Phase == 4) {
    Vis(lblDesc, false);
    return;
  }
  Vis(lblDesc, true);
  if (ScreenElapsed - LastDotTime < kDotStepMs) return;
  const int32_t id = PhaseTextId();
  if (id != 0 && lblDesc) {
    std::wstring text = Config()->GetTableTextW(id);
    text.append(static_cast<size_t>(DotCount), L'.');
    lblDesc->SetText(text);
  }
  LastDotTime = ScreenElapsed;
  // Wraps to no dots after six: (6 + 1) % 7 = 0.
  DotCount = (DotCount + 1) % kMaxDots;
}

// [SECTION] noble, buttons, speed

void PvpStateUIImpl::ShowNoblePanels(int32_t phase) {
  // Tests the `phase` argument and not the member, because ShowState calls this before it sets
  // Phase. The panels belong to a result outside the guild room; everywhere else both are hidden.
  if (IsGuildRoom() || phase != 4) {
    Vis(pnlNotNoble, false);
    Vis(pnlNoble, false);
    return;
  }
  PvpKit::ShowNoblePanel({pnlNoble, pnlNotNoble, PicNoble, LblNobleScoreDesc, LblNobleScoreRate, lblNotNoble1,
                          lblNotNoble2, lblNotNoble3});
}

// The button appears once the song has been played, with or without a result. What a press does
// then depends on Phase; see OnTouchUp.
void PvpStateUIImpl::ShowConfirmButton() {
  const bool back = Stage() && Stage()->BackFromGame != 0;
  Vis(btnConfirm, back);
  SetTextId(btnConfirm, kTextConfirm);
}

// Sharing needs both a finished song and the share helper's consent. ShowState resets the share
// state before it comes here, so CanShare answers for the fresh state.
void PvpStateUIImpl::ShowShareButton() {
  const bool back = Stage() && Stage()->BackFromGame != 0;
  Vis(ShareBtn, back && GamePlay::Shares().CanShare(kShareId));
}

// The speed can be changed for key-mode rooms while waiting or matched; after the song, or for a
// PaPa room, the panel is hidden.
void PvpStateUIImpl::ShowSpeedPanel(const RoomRow& row) {
  Vis(pnlSpeed, row.songKind != GamePlay::kGamePaPa && (Phase == 1 || Phase == 2));
}

// Hides all four marks, then shows the one for the speed: speed 3 shows marks[2]. A speed outside
// 1 to 4 shows no mark. This is display only; OnTouchUp stores the speed in the game.
void PvpStateUIImpl::ShowSpeed(int32_t speed) {
  MYUI::Picture* marks[4] = {Picture10, Picture11, Picture12, Picture13};
  for (MYUI::Picture* p : marks) {
    Vis(p, false);
    if (p) p->SetCanPress(false);
  }
  if (speed >= 1 && speed <= 4) Vis(marks[speed - 1], true);
  Vis(Button6, true);
}

// [SECTION] song

void PvpStateUIImpl::ShowSongInfo(bool visible, const RoomRow& row) {
  // The panel must come first: ShowRoomMark reads the visibility of pnlTop and KeyBG that
  // ShowSongPanel has just set.
  ShowSongPanel(visible, row);
  // The room's pill follows the song: its key count comes with it.
  ShowRoomMark(row);
}

void PvpStateUIImpl::ShowSongPanel(bool visible, const RoomRow& row) {
  if (!visible) {
    Vis(pnlTop, false);
    return;
  }
  Vis(pnlTop, true);
  std::wstring name, artist;
  if (row.songKind == GamePlay::kGamePaPa) {
    const PapaSongRow* papa = GamePlay::SelectedPaPaSongRow();
    if (papa == nullptr) return;
    name = Utf8ToWString(papa->name.str());
    artist = Utf8ToWString(papa->singer.str());
    // The key-mode and PaPa controls share the panel, so each branch hides the other's. KeyBG
    // matters beyond looks, since ShowRoomMark takes its visibility as the sign that a key count
    // is known.
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(KeyBG), static_cast<MYUI::Control*>(DiffBg),
                             static_cast<MYUI::Control*>(Label9), static_cast<MYUI::Control*>(Label6)})
      Vis(c, false);
    Vis(mpicDifficultyBG, true);
    static const wchar_t* kDifficulty[] = {L"Easy", L"Normal", L"Hard"};
    // PaPa difficulties count from 1, unlike the key-mode chart's, which count from 0. A value
    // outside 1 to 3 leaves the label's text alone.
    if (papa->difficulty >= 1 && papa->difficulty <= 3) SetText(lblDifficulty, kDifficulty[papa->difficulty - 1]);
    Vis(lblDifficulty, true);
    // Levels count from 1 and picture states from 0, so level 5 shows state 4; a level below 1
    // shows state 0 instead of wrapping round to a huge unsigned number.
    SetState(mpicLevel, papa->level >= 1 ? papa->level - 1u : 0u);
    Vis(mpicLevel, true);
    Vis(picLevelBG, true);
  } else {
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(mpicDifficultyBG), static_cast<MYUI::Control*>(lblDifficulty),
                             static_cast<MYUI::Control*>(picLevelBG), static_cast<MYUI::Control*>(mpicLevel)})
      Vis(c, false);
    const GamePlay::SongRecord* song = Stage() ? Stage()->KeyModeSong() : nullptr;
    if (song == nullptr) return;
    // The catalogue's song name is UTF-8 and is converted; its artist is already a wide string and
    // is copied as it is.
    name = Utf8ToWString(song->name);
    artist = song->artist;
    for (MYUI::Control* c : {static_cast<MYUI::Control*>(KeyBG), static_cast<MYUI::Control*>(DiffBg),
                             static_cast<MYUI::Control*>(Label9), static_cast<MYUI::Control*>(Label6)})
      Vis(c, true);
    // Key count and difficulty come from the selected chart, not from the room row, so the match's
    // chart must be the selection before this runs.
    const GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
    ShowKeyMode(chart->keyMode, chart->difficulty);
  }
  TextUtil* text = TextUtil::GetInstance();
  if (SongName2) text->FitWText(SongName2, name, 170);
  if (ArtistName2) text->FitWTextToBox(ArtistName2, artist);
  ShowCover();
}

void PvpStateUIImpl::ShowCover() {
  if (picSongCover == nullptr) return;
  std::string name;
  // The kind of the current game decides here, not the room row. A PaPa game with no selected row
  // falls through to the key-mode song.
  if (const PapaSongRow* papa = GamePlay::CurrentGameKind() == GamePlay::kGamePaPa ? GamePlay::SelectedPaPaSongRow()
                                                                                   : nullptr) {
    name = papa->resName.str();
  } else if (const GamePlay::SongRecord* song = Stage() ? Stage()->KeyModeSong() : nullptr) {
    name = song->resName;
  }
  // With no name the picture keeps what it shows.
  if (name.empty()) return;
  SongFiles::ShowPicture(picSongCover, name, SongFiles::kCover,
                         {.visibility = SongFiles::ShowOptions::kShowWhenShown, .who = "PvpStateUIImpl::ShowCover"});
}

// Both values count from 0: key mode 0 is "4Key" and 2 is "6Key". A value out of range leaves its
// label as it was.
void PvpStateUIImpl::ShowKeyMode(int32_t keyMode, int32_t level) {
  static const wchar_t* kKeys[] = {L"4Key", L"5Key", L"6Key"};
  if (keyMode >= 0 && keyMode <= 2) SetText(Label6, kKeys[keyMode]);
  if (level >= 0 && level <= 2) SetTextId(Label9, kTextLevel[level]);
}

// [SECTION] stakes

void PvpStateUIImpl::ShowStakes(const RoomRow& row) {
  // The stake and prize are filled in for a match still to be decided; in phase 4 the second half
  // replaces the numbers and rearranges the panel by outcome. The order matters, because the
  // result must overwrite the forecast.
  const bool guild = row.roomId == GamePlay::PvpStateStage::kGuildRoom;
  if (guild) {
    Vis(MultiPicture1, false);
    Vis(Label8, true);
    SetTextId(Label8, kTextGuildStake);
    int32_t stake = 0, prize = 0;
    if (!FindParam(kParamGuildStake, stake) || !FindParam(kParamGuildPrize, prize)) return;
    SetNumber(lblTicketNum, stake);
    // Before the result this is a forecast: the base prize with the current role's bonus. Phase 4
    // replaces it with the amount the result carries.
    SetNumber(Label3, RaisePrize(prize));
  } else {
    Vis(MultiPicture1, true);
    // Kind 1 shows the gold icon (state 1) and kind 7 the diamonds (state 0); another kind leaves
    // the icon unchanged.
    if (row.stakeKind == 1 || row.stakeKind == 7) SetState(MultiPicture1, row.stakeKind == 1 ? 1 : 0);
    Vis(Label8, false);
    SetNumber(lblTicketNum, row.stake);
    SetNumber(Label3, RaisePrize(row.prize));
  }
  SetTextId(Label2, kTextPrizeCaption);
  if (Phase == 4) {
    SetState(MultiPicture3, 1);
    ScreenKit::SetControlX(MultiPicture3, 75);
    SetNumber(Label3, static_cast<int32_t>(ResultCopy.players[0].playResult.value10));
    // Without both scores there is no outcome, so the rows keep their present visibility and only
    // the numbers and the result icon have changed.
    if (!Decided()) return;
    const int32_t own = OwnScore(), other = OpponentScore();
    // What the result says the match brought; a road compares it with the
    // account.
    if (other < own)
      LB_LOG("PvpStateUIImpl: the result shows a win: %d of kind %d and a prize of %u", row.stake, row.stakeKind,
             ResultCopy.players[0].playResult.value10);
    else if (other == own && ResultCopy.players[0].playResult.value9 != 0)
      LB_LOG("PvpStateUIImpl: the result shows a draw: %u of reward type %u back",
             ResultCopy.players[0].playResult.value11, ResultCopy.players[0].playResult.value9);
    else if (other == own)
      LB_LOG("PvpStateUIImpl: the result shows a draw: %d of kind %d back", row.cost, row.costKind);
    else
      LB_LOG("PvpStateUIImpl: the result shows a loss");
    if (other < own) {
      Vis(Label3, true);
      Vis(Label2, true);
      Vis(lblTicketNum, true);
      Vis(MultiPicture1, !guild);
      Vis(Label8, guild);
      ScreenKit::SetControlX(Panel3, 127);
    } else if (other == own) {
      // A draw brings no prize, so the prize and its caption go and the stake's place shows what
      // came back.
      Vis(Label3, false);
      Vis(Label2, false);
      Vis(lblTicketNum, true);
      if (guild) {
        Vis(Label8, true);
        Vis(MultiPicture1, false);
        int32_t draw = 0;
        if (FindParam(kParamGuildDraw, draw)) SetNumber(lblTicketNum, draw);
      } else {
        ShowDrawnBack(row);
      }
    } else {
      Vis(Label3, true);
      Vis(Label2, true);
      Vis(MultiPicture1, false);
      if (guild) {
        Vis(Label8, true);
        int32_t loss = 0;
        if (!FindParam(kParamGuildLoss, loss)) return;
        SetNumber(lblTicketNum, loss);
      } else {
        Vis(Label8, false);
        // Outside the guild room a loss has no number to show in the stake's place, so the row is
        // hidden and Panel3 moves from x 127 to 91.
        Vis(lblTicketNum, false);
      }
      ScreenKit::SetControlX(Panel3, 91);
    }
    return;
  }
  // These controls are reused from match to match, so the picture state, the x positions and the
  // stake row that a result changed are set again for an undecided match.
  SetState(MultiPicture3, 0);
  ScreenKit::SetControlX(MultiPicture3, 73);
  Vis(Label8, guild);
  Vis(MultiPicture1, !guild);
  Vis(lblTicketNum, true);
  ScreenKit::SetControlX(Panel3, 127);
}

// What a draw gave back, as the result says it came: the room's ticket as
// a ticket, gold as gold, diamonds as diamonds. A result that does not say
// (reward type 0) shows the room's cost in its cost kind.
void PvpStateUIImpl::ShowDrawnBack(const RoomRow& row) {
  const PvpPlayResultInfo& own = ResultCopy.players[0].playResult;
  Vis(Label8, false);
  Vis(MultiPicture1, true);
  switch (own.value9) {
    case kBackGold:
    case kBackDiamonds:
      SetState(MultiPicture1, own.value9 == kBackGold ? kIconGold : kIconDiamonds);
      // The amount is unsigned and SetNumber takes a signed number. The clamp shows 3,000,000,000
      // as 2,147,483,647 where a plain cast would show a negative number.
      SetNumber(lblTicketNum, static_cast<int32_t>(std::min<uint32_t>(own.value11, INT32_MAX)));
      return;
    case kBackTicket:
      SetState(MultiPicture1, kIconTicket);
      SetNumber(lblTicketNum, static_cast<int32_t>(std::min<uint32_t>(own.value11, INT32_MAX)));
      return;
    default:
      // Type 0 is the normal "not stated" case and is not logged; another unknown type is logged.
      // Both then show the room's cost.
      if (own.value9 != 0)
        LB_LOG("PvpStateUIImpl: a draw gave back reward type %u: the room's cost is shown", own.value9);
      if (row.costKind == 1 || row.costKind == 7)
        SetState(MultiPicture1, row.costKind == 1 ? kIconGold : kIconDiamonds);
      SetNumber(lblTicketNum, row.cost);
      return;
  }
}

// [SECTION] players and roles

void PvpStateUIImpl::ShowPlayers(const std::string& key, const std::string& nickname, uint16_t roleId,
                                 int32_t nobleLevel, const std::string& guildName) {
  // Outcome marks, role pictures and effects are all hidden first, so each call builds its phase
  // from the same start and nothing is left from an earlier win, loss or search. The phase
  // branches then show just what they need.
  for (MYUI::Control* c : {Picture20, Picture21, Picture22, Picture23, Picture24, Picture25, Picture26, PictureRole,
                           PicOverRole})
    Vis(c, false);
  for (MYUI::Control* c : {EffWin1, EffWin2, EffSearch}) {
    Vis(c, false);
    StopLoop(c);
  }
  Vis(PictAdNoticeRect, false);
  const bool blocked = SkillsBlocked();
  if (Phase == 4) {
    // The result panel takes the middle of the top: both cards, the own
    // role picture and the scores under the cards stand below it, and the
    // versus sign with its pulse gives way to it.
    Vis(Picture1, false);
    Vis(Picture2, false);
    StopLoop(Picture2);
    Vis(Picture18, false);
    Vis(Picture19, false);
    MoveTo(pnlMe, kResultCardX[0], kResultCardY);
    MoveTo(pnlEnemy, kResultCardX[1], kResultCardY);
    Vis(PictAdNoticeRect, true);
    if (Decided()) {
      const int32_t own = OwnScore(), other = OpponentScore();
      if (own < other) {
        Vis(Picture25, true);
        Vis(Picture24, true);
        ShowCryFace(1);
        SetTextId(LabelSpeaking, kTextLost);
      } else if (own > other) {
        Vis(Picture21, true);
        Vis(Picture20, true);
        Vis(EffWin1, true);
        Loop(EffWin1, true);
        Vis(EffWin2, true);
        Loop(EffWin2, false);
        SetTextId(LabelSpeaking, kTextWon);
      } else {
        SetTextId(LabelSpeaking, kTextDraw);
        Vis(Picture22, true);
        Vis(Picture23, true);
      }
    } else {
      // A result without both scores names no winner, so the text is emptied to remove that of an
      // earlier match.
      SetText(LabelSpeaking, L"");
    }
    if (!blocked) {
      // The own role has two pictures: PicOverRole beside the card in the result, PictureRole
      // before it. OnFinish makes the same choice when the file arrives, so change both together.
      Vis(PicOverRole, true);
      ShowRolePicture(GamePlay::CurrentRoleView().GetCurrentRoleId(), PicOverRole);
    }
    Vis(m_pPicRoleEnemy, false);
  } else {
    if (Phase == 1) {
      Vis(EffSearch, true);
      Loop(EffSearch, true);
    }
    Vis(Picture18, true);
    Vis(Picture19, true);
    Vis(Picture1, true);
    Vis(Picture2, true);
    // Puts the cards back to their places for waiting and play, which the result phase moves them
    // away from.
    MoveTo(pnlMe, 55, 135);
    MoveTo(pnlEnemy, 561, 218);
    if (!blocked) {
      Vis(PictureRole, true);
      ShowRolePicture(GamePlay::CurrentRoleView().GetCurrentRoleId(), PictureRole);
    }
  }
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  if (Picture16) heads->SetSelfHead(Picture16);
  if (Label4)
    TextUtil::GetInstance()->FitName(Label4, GamePlay::MessageManager::GetInstance()->GetNickname().c_str(), 140);
  if (IsGuildRoom()) {
    Vis(Label1, true);
  } else {
    Vis(Label1, false);
  }
  Vis(PicNobleMe, GamePlay::CurrentShopView().HasNobleLevelTwo());
  // A non-empty key replaces all four remembered values together; an empty key ignores the other
  // arguments and keeps the remembered opponent.
  if (!key.empty()) {
    OppHeadKey = key;
    OppNickname = nickname;
    OppRoleId = roleId;
    OppNobleLevel = nobleLevel;
  }
  // Both key and name are needed to draw an opponent; with either missing the card shows the
  // default head, no name and no role.
  if (OppHeadKey.empty() || OppNickname.empty()) {
    if (Picture17) heads->SetDefaultHead(Picture17);
    SetText(Label5, L"");
    Vis(PicNobleEnemy, false);
    Vis(m_pPicRoleEnemy, false);
  } else {
    if (Picture17) heads->SetHeadPicture(OppHeadKey, Picture17, 1);
    if (Label5) TextUtil::GetInstance()->FitName(Label5, OppNickname.c_str(), 140);
    Vis(PicNobleEnemy, OppNobleLevel == 2);
    if (!blocked && Phase != 4) {
      ShowRolePicture(OppRoleId, m_pPicRoleEnemy);
      MoveTo(m_pPicRoleEnemy, 753, 224);
    }
  }
  // The guild name is not remembered like the other values, so a call without one hides the label
  // even when the opponent is known.
  if (guildName.empty()) {
    SetText(Label7, L"");
    Vis(Label7, false);
  } else {
    if (Label7) TextUtil::GetInstance()->FitName(Label7, guildName.c_str(), 154);
    Vis(Label7, true);
  }
}

// Role 0 means no role and hides the picture. A role without a picture id of its own uses its role
// id as the file number: role 12 with picture id 0 looks for 12 with "_hd". OnFinish repeats this
// rule to recognise the file.
void PvpStateUIImpl::ShowRolePicture(int32_t roleId, MYUI::Picture* picture) {
  if (picture == nullptr) return;
  if (roleId == 0) {
    picture->SetVisible(false);
    return;
  }
  const int32_t pictureId = GamePlay::Roles().GetRolePictureId(roleId);
  ShowRoleFile(pictureId != 0 ? pictureId : roleId, "_hd", picture);
}

// Shows the own role's crying face after a loss. Unlike ShowRolePicture it does not fall back to
// the role id: picture id 0 hides the face.
void PvpStateUIImpl::ShowCryFace(int32_t flag) {
  if (SkillsBlocked() || flag != 1 || Picture26 == nullptr) return;
  Vis(Picture26, true);
  const int32_t pictureId = GamePlay::Roles().GetCurrentRolePictureId();
  if (pictureId == 0) {
    Vis(Picture26, false);
    return;
  }
  ShowRoleFile(pictureId, "_cry", Picture26);
}

void PvpStateUIImpl::ShowRoleFile(int32_t pictureId, const char* kind, MYUI::Picture* picture) {
  PvpKit::ShowRoleFile(pictureId, kind, picture, this);
}

void PvpStateUIImpl::ShowRoomMark(const RoomRow& row) {
  // State 0 marks a key-mode room, 1 a PaPa room and 2 a room without skills. The last test
  // overrides the song kind, so a PaPa room without skills shows 2.
  uint32_t state = row.songKind == GamePlay::kGamePaPa ? 1 : 0;
  if (row.skillsAllowed == 0) state = 2;
  SetState(MultiPicture2, state);
  // The pill says what it marks: a key-mode room the key count of the
  // match's song, so it waits until the song is known.
  auto* caption = MYUI::ControlAs<MYUI::Label>(FindControlByName("LabelRoomMark"));
  std::wstring text;
  uint32_t colour = 0xFFFFFFFF;
  if (state == 2) {
    text = Config()->GetTableTextW(TextId::kVersusRoomNoSkills);
  } else if (state == 1) {
    text = Config()->GetTableTextW(TextId::kVersusRoomPaPa);
  } else if (pnlTop && pnlTop->Visible && KeyBG && KeyBG->Visible) {
    // Key mode 0 is four keys, so mode 2 gives 6.
    const int32_t keys = GamePlay::SongChart::GetInstance()->keyMode + 4;
    text = lb::FormatTextW(Config()->GetTableText(TextId::kVersusRoomKeys), {static_cast<int64_t>(keys)});
    colour = 0xFF11161D;  // dark on the light key pill
  }
  // An empty text means the key count is not known yet, so the pill is hidden with its caption.
  // The pill is handled before the null check and works without a caption.
  Vis(MultiPicture2, !text.empty());
  if (caption == nullptr) return;
  Vis(caption, !text.empty());
  caption->SetText(text);
  // The colour is written straight into the control's text detail, so the redraw has to be asked
  // for; this is done only when the colour really changes.
  if (caption->BackTextDetail.textColor != colour) {
    caption->BackTextDetail.textColor = colour;
    caption->Invalidate();
  }
}

// [SECTION] scores and music

void PvpStateUIImpl::ShowScores() {
  const bool shown = Phase == 4;
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Panel4), static_cast<MYUI::Control*>(Panel5),
                           static_cast<MYUI::Control*>(Label423), static_cast<MYUI::Control*>(Picture27)})
    Vis(c, shown);
  if (!shown) return;
  // Index 0 is the ones digit, the next the tens, and so on. ShowScoreDigits relies on this order,
  // so do not sort the pictures by name.
  MYUI::MultiPicture* const own[kMaxDigits] = {MultiPicture21, MultiPicture20, MultiPicture22, MultiPicture7,
                                               MultiPicture9,  MultiPicture6,  MultiPicture8,  MultiPicture11};
  MYUI::MultiPicture* const other[kMaxDigits] = {MultiPicture12, MultiPicture13, MultiPicture4,  MultiPicture18,
                                                 MultiPicture16, MultiPicture19, MultiPicture17, MultiPicture14};
  // Each score stands centred under its player's card.
  ShowScoreDigits(own, OwnScore(), Panel4, kCardCentreX);
  ShowScoreDigits(other, OpponentScore(), Panel5, kCardCentreX);
  // This is the player's own value2, a different field from playResult.value2, which is the score.
  SetNumber(Label423, static_cast<int32_t>(ResultCopy.players[0].value2));
}

int32_t PvpStateUIImpl::ShowScoreDigits(MYUI::MultiPicture* const digits[kMaxDigits], int32_t value,
                                        MYUI::Panel* panel, int32_t baseX) {
  // A missing score, or a negative one that is no score at all, shows 0.
  if (value < 0) value = 0;
  // For 1234 with pictures 20 wide, n is 4: picture 0 gets '4' at x 60 and picture 3 gets '1' at x
  // 0. The panel becomes 80 wide and, with baseX 95, stands at 95 - 40 = 55. Pictures past the
  // last digit are hidden, so there are no leading zeros.
  std::string text = std::to_string(value);
  if (text.size() > static_cast<size_t>(kMaxDigits)) text.resize(kMaxDigits);
  const int32_t n = static_cast<int32_t>(text.size());
  // The first picture's width is used for all places. If it is 0 or the picture is missing, the
  // panel is neither resized nor moved.
  const int32_t width = digits[0] ? digits[0]->PreferredSize.width : 0;
  // The panel hugs the digits shown (ones digit at its right end), so its
  // box is what the score covers.
  for (int32_t i = 0; i < kMaxDigits; ++i) {
    if (digits[i] == nullptr) continue;
    if (i < n) {
      digits[i]->SetState(static_cast<uint32_t>(text[n - 1 - i] - '0'));
      digits[i]->SetVisible(true);
      ScreenKit::SetControlX(digits[i], (n - 1 - i) * width);
    } else {
      digits[i]->SetVisible(false);
    }
  }
  if (panel && width > 0) {
    ScreenKit::SetControlWidth(panel, n * width);
    MoveTo(panel, baseX - n * width / 2, kScoreY);
  }
  return n;
}

void PvpStateUIImpl::PlayPhaseMusic() {
  SoundManager* sound = SoundManager::GetInstance();
  // Null means "leave the music alone": so it stays in phase 2, and in phase 3 until the song has
  // ended.
  const char* music = nullptr;
  if (Phase == 1) {
    music = "watingplayer";
  } else if (Phase == 3) {
    if (Stage() && Stage()->BackFromGame) music = "watingplayerfx";
  } else if (Phase == 4) {
    const int32_t own = OwnScore(), other = OpponentScore();
    // The losing music needs a known loss; a win, a draw and a missing score share the other
    // track. The outcome sound is set to follow later and is played by UpdateScreen.
    music = Decided() && own < other ? "lostmusic" : "result_bgm";
    // A missing score decides nothing: no outcome sound.
    if (Decided() && own != other) OutcomeSoundTimer = kOutcomeSoundDelayMs;
  }
  // A result that arrives during a song waits for the screen: the song's
  // own music keeps playing.
  if (music == nullptr || !Visible) return;
  sound->SetBackgroundMusic(music, 1, 0, 0, "song");
  sound->PlaySound(kSoundMusic);
}

void PvpStateUIImpl::ShowRankBadges(int32_t level) {
  const int32_t own = GamePlay::MessageManager::GetInstance()->PvpRankLevel();
  // Levels outside 1 to 7 have no badge.
  Vis(MultiPicture25, own >= 1 && own <= 7);
  if (own >= 1 && own <= 7) SetState(MultiPicture25, static_cast<uint32_t>(own - 1));
  // Level 0 stands for "not given" and brings back the remembered rank; other levels are
  // remembered for later calls. Badge states count from 0, so level 7 shows state 6.
  if (level == 0) {
    level = OppRankLevel;
  } else {
    OppRankLevel = level;
  }
  if (level < 1 || level > 7) {
    Vis(MultiPicture24, false);
    return;
  }
  SetState(MultiPicture24, static_cast<uint32_t>(level - 1));
  Vis(MultiPicture24, true);
}

// [SECTION] touches and callbacks

void PvpStateUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  GamePlay::PvpStateStage* stage = Stage();
  if (game == nullptr || stage == nullptr) return;
  if (s == Button6 || s == Picture10 || s == Picture11 || s == Picture12 || s == Picture13) {
    // Cycles 1, 2, 3, 4 and back to 1. From 3, (3 + 1) % 4 is 0, which is turned into 4; from 4,
    // (4 + 1) % 4 is 1. Speed 0 is never set.
    int32_t speed = (game->playSpeed + 1) % 4;
    if (speed == 0) speed = 4;
    ShowSpeed(speed);
    game->SetPlaySpeed(speed);
    ScreenKit::PlayButtonSound();
  } else if (s == btnHome) {
    // The room and state are cleared before the stage change is asked for, so whatever runs on
    // leaving finds no match. RoomType is not cleared, and HomeStage needs it to choose between
    // the guild and the main screen.
    stage->ClearRoomIdWords();
    // Leaving by hand ends the match: no skill block stays behind.
    stage->MatchState = GamePlay::PvpStateStage::kIdle;
    game->ChangeStage(stage->HomeStage());
    ScreenKit::PlayBackSound();
  } else if (s == ShareBtn) {
    ScreenKit::PlayButtonSound();
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
  } else if (s == btnConfirm) {
    // With a result, confirm leads to the comparison and hands it the copy. Before the result it
    // opens the song's own summary, chosen by the room's song kind; a kind that is neither of the
    // two changes no stage.
    if (Phase == 4) {
      game->ChangeStage(GamePlay::StageId::kPvpCompare);
      // The stage is looked up by id and its type checked; if it is not found, the change still
      // goes ahead without a result being handed over.
      if (auto* compare = dynamic_cast<GamePlay::PvpCompareStage*>(game->FindStage(GamePlay::StageId::kPvpCompare)))
        compare->ShowMatchResult(ResultCopy);
    } else if (const RoomRow* row = stage->FindRoomRow()) {
      if (row->songKind == GamePlay::kGamePaPa) {
        game->ChangeStage(GamePlay::StageId::kPaPaSummarize);
      } else if (row->songKind == GamePlay::kGameKeyMode) {
        game->ChangeStage(GamePlay::StageId::kSummarize);
      }
    }
    ScreenKit::PlayButtonSound();
  }
}

PvpStateUIImpl::ShareParts PvpStateUIImpl::PartsOfShare() { return {{btnConfirm}, kShareId}; }

void PvpStateUIImpl::ShowShareControls(bool shown) { Vis(ShareBtn, shown); }

void PvpStateUIImpl::OnFinish(const std::string& name) {
  const bool blocked = SkillsBlocked();
  // Rebuilds the file name from id and kind, for example 12 and "_hd.png" to "12_hd.png", to find
  // which picture the finished file belongs to. A name that matches none is ignored.
  auto is = [&name](int32_t pictureId, const char* kind) { return name == std::to_string(pictureId) + kind; };
  const int32_t opp = OppRoleId ? GamePlay::Roles().GetRolePictureId(OppRoleId) : 0;
  const int32_t own = GamePlay::Roles().GetCurrentRolePictureId();
  // Uses the same fallback from picture id to role id as ShowRolePicture; if the two differed, a
  // finished file would not be recognised and its picture not refreshed.
  if (OppRoleId && is(opp ? opp : OppRoleId, "_hd.png")) {
    if (blocked) {
      Vis(m_pPicRoleEnemy, false);
    } else {
      ShowRoleFile(opp ? opp : OppRoleId, "_hd", m_pPicRoleEnemy);
    }
  } else if (own && is(own, "_hd.png")) {
    // Phase may have changed since the file was requested, so the target is chosen now: the
    // result's role picture or the one used before it.
    if (!blocked) ShowRoleFile(own, "_hd", Phase == 4 ? PicOverRole : PictureRole);
  } else if (own && is(own, "_cry.png")) {
    if (!blocked && Picture26) ShowRoleFile(own, "_cry", Picture26);
  }
}

// A failed picture is only logged: nothing is asked for again here, and the match goes on without
// it.
void PvpStateUIImpl::OnError(const std::string& name) { LB_LOG("RolePictureLoader::resName=%s  ERROR", name.c_str()); }

void PvpStateUIImpl::OnFileError(const std::string& name) {
  LB_LOG("RolePictureLoader::resName=%s  FileError", name.c_str());
}
