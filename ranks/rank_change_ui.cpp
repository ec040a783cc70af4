// [SECTION] index: bindings | showing | the entrance | filling | the song
// panels | touches | the challenge | sharing
#include "ranks/rank_change_ui.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/subs_349_390.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "ranks/rank_change_stage.h"
#include "screenbase/pic_download.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/rank_change_facts.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/share_port.h"
#include "screens/kit/song_selection_port.h"
#include "ui/button.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

using GamePlay::FloorRankChangeRecord;
using GamePlay::PaPaRankChangeRecord;
using GamePlay::SongRankChangeRecord;
using GamePlay::SurviveRankChangeRecord;

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<RankChangeUI> kBindings[] = {
    LB_BIND_CONTROL(RankChangeUI, pnlSurviveTop),   LB_BIND_CONTROL(RankChangeUI, Picture3),
    LB_BIND_CONTROL(RankChangeUI, PictureShareSfx), LB_BIND_CONTROL(RankChangeUI, Label7),
    LB_BIND_CONTROL(RankChangeUI, ShareBtn),        LB_BIND_CONTROL(RankChangeUI, Picture73),
    LB_BIND_CONTROL(RankChangeUI, Picture75),       LB_BIND_CONTROL(RankChangeUI, btnClose),
    LB_BIND_CONTROL(RankChangeUI, btnShare),        LB_BIND_CONTROL(RankChangeUI, MultiPicture5),
    LB_BIND_CONTROL(RankChangeUI, Panel22),         LB_BIND_CONTROL(RankChangeUI, PaPaMode),
    LB_BIND_CONTROL(RankChangeUI, Label102),        LB_BIND_CONTROL(RankChangeUI, SongName2),
    LB_BIND_CONTROL(RankChangeUI, ArtistName2),     LB_BIND_CONTROL(RankChangeUI, Picture92),
    LB_BIND_CONTROL(RankChangeUI, Panel2),          LB_BIND_CONTROL(RankChangeUI, FreeMode),
    LB_BIND_CONTROL(RankChangeUI, Label11),         LB_BIND_CONTROL(RankChangeUI, Label10),
    LB_BIND_CONTROL(RankChangeUI, SongName),        LB_BIND_CONTROL(RankChangeUI, ArtistName),
    LB_BIND_CONTROL(RankChangeUI, Picture9),        LB_BIND_CONTROL(RankChangeUI, Panel5),
    LB_BIND_CONTROL(RankChangeUI, surviveTxt2),     LB_BIND_CONTROL(RankChangeUI, Label1),
    LB_BIND_CONTROL(RankChangeUI, Picture57),       LB_BIND_CONTROL(RankChangeUI, Label18),
    LB_BIND_CONTROL(RankChangeUI, Label19),         LB_BIND_CONTROL(RankChangeUI, Label20),
    LB_BIND_CONTROL(RankChangeUI, Panel4),          LB_BIND_CONTROL(RankChangeUI, SurviveTimeTxt),
    LB_BIND_CONTROL(RankChangeUI, Label2),          LB_BIND_CONTROL(RankChangeUI, titlePic),
    LB_BIND_CONTROL(RankChangeUI, userName),        LB_BIND_CONTROL(RankChangeUI, userScoreTxt),
    LB_BIND_CONTROL(RankChangeUI, userScore),       LB_BIND_CONTROL(RankChangeUI, Picture74),
    LB_BIND_CONTROL(RankChangeUI, Picture72),       LB_BIND_CONTROL(RankChangeUI, PictureRole),
    LB_BIND_CONTROL(RankChangeUI, PictureOtherRole), LB_BIND_CONTROL(RankChangeUI, picMask),
};

// Where the cards start, off both sides, and where they part to.
constexpr int32_t kOwnStartX = -475, kOtherStartX = 960;
// From the shared meeting point the own card goes here and the rival's card to the place below.
constexpr int32_t kOwnPartX = 60, kOwnPartY = 100;
constexpr int32_t kOtherPartX = 407, kOtherPartY = 298;
// Names fit in this many pixels, song names and artists in that many.
constexpr int32_t kNameWidth = 180;
constexpr int32_t kSongTextWidth = 170;
// The score captions and numbers: fixed columns, or numbers right-aligned
// against the caption that ends at kCaptionRight.
constexpr int32_t kFixedNumberX = 270, kFixedCaptionX = 186;
constexpr int32_t kCaptionRight = 410, kNumberGap = 10;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::PlayerDataHelper* Heads() { return GamePlay::PlayerDataHelper::GetInstance(); }

void Vis(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }
// A missing control counts as not shown, so !Shown is also true for null. Update therefore tests
// the pointers separately before it uses them.
bool Shown(const MYUI::Control* c) { return c != nullptr && c->Visible; }

using ScreenKit::SetText;
void SetNumber(MYUI::Label* label, long long value) {
  if (label) label->SetText(lb::FormatTextW("%d", {value}));
}
void ClearText(MYUI::Label* label) {
  if (label) label->SetText(L"");
}
// A score caption stands kNumberGap from its number already: the leading
// space a unit text carries for being written straight after a number
// ("97 s" elsewhere) would double the gap here.
void SetCaption(MYUI::Label* label, int32_t textId) {
  if (label == nullptr) return;
  std::wstring text = Config()->GetTableTextW(textId);
  // " s" becomes "s". A text made of spaces alone finds no first character, so its whole length is
  // erased and the caption is empty. Other kinds of white space are kept.
  const size_t first = text.find_first_not_of(L' ');
  text.erase(0, first == std::wstring::npos ? text.size() : first);
  label->SetText(text);
}

using GamePlay::FieldText;

// Moves a control only when the place differs, so its moved notification
// (and the relayout it causes) happens only for a real change.
void Place(MYUI::Control* c, int32_t x, int32_t y) {
  ScreenKit::SetControlX(c, x);
  ScreenKit::SetControlY(c, y);
}

bool StandsAt(const MYUI::Control* c, int32_t x, int32_t y) {
  // The match is exact, and a missing card never counts as arrived, so without both cards the
  // entrance does not begin.
  return c != nullptr && c->Position.x == x && c->Position.y == y;
}

int32_t TextWidth(MYUI::Label* label) {
  if (label == nullptr) return 0;
  // Measures the text the label holds at this moment, so the text must be set before the width is
  // used for placing.
  return TextUtil::GetInstance()->MeasureText(label, label->GetTextA().c_str());
}

bool Connected() { return GamePlay::MessageManager::GetInstance()->m_bConnected; }

}  // namespace

void RankChangeUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  // A control that could not be bound is only logged and the screen still opens, which is why the
  // code below tests its fields for null.
  for (const std::string& name : MYUI::UnboundNames(*this, Bindings()))
    LB_LOG("RankChangeUI::OnLoaded...control \"%s\" is missing or of another class", name.c_str());
}

std::span<const MYUI::ControlBinding<RankChangeUI>> RankChangeUI::Bindings() { return kBindings; }

MYUI::Window* RankChangeUI::Create() { return ScreenKit::CreateScreen<RankChangeImpl>("RankChange"); }

RankChangeImpl* RankChangeImpl::Create() {
  // The roots must be set before the constructor adds its sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new RankChangeImpl();
}

RankChangeImpl::RankChangeImpl() { AddSpriteSet("RankChange"); }

// [SECTION] showing

void RankChangeImpl::Show() {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // From here the state of the last change is cleared. Fill and the Set methods write it again, so
  // they have to run after Show.
  kind_ = kKindNone;
  scoreCaptions_ = true;
  flashTimer_ = 0;
  opponentOpenId_.clear();
  ownFloorValue_ = 0;
  ownSurviveValue_ = 0;
  // Update reads its progress from which of these four pictures are visible, so hiding them
  // restarts the entrance from the beginning.
  for (MYUI::Picture* p : {Picture72, Picture73, Picture74, Picture75}) Vis(p, false);
  if (Picture73) Picture73->SetLoopAnimOption(1);
  if (Picture75) Picture75->SetLoopAnimOption(1);
  // The frame counts are zeroed before the cards are placed, so a move left from an earlier
  // showing does not carry on from the start places.
  if (Panel4) Panel4->MoveFrames = 0;
  if (Panel5) Panel5->MoveFrames = 0;
  Place(Panel4, kOwnStartX, kMeetY);
  Place(Panel5, kOtherStartX, kMeetY);
  // Both cards head for the same point in the same number of frames. Update waits until both stand
  // there.
  if (Panel4) Panel4->StartMove(kMeetX, kMeetY, kEnterFrames);
  if (Panel5) Panel5->StartMove(kMeetX, kMeetY, kEnterFrames);
  // The challenge button is hidden once it is touched, so a new showing has to bring it back.
  Vis(btnShare, true);
  SetText(btnShare, TextId::kRankChangeChallenge);
  SetText(btnClose, TextId::kRankChangeClose);
  // The flash pictures take no presses.
  for (MYUI::Picture* p : {Picture72, Picture73, Picture74, Picture75}) ScreenKit::SetPressable(p, false);
  GamePlay::Shares().ResetShareState(kShareId);
  SetText(Label7, TextId::kRankChangeShare);
  ShowShareControlsIfAllowed();
  Vis(SurviveTimeTxt, false);
  Vis(surviveTxt2, false);
}

void RankChangeImpl::Hide() {
  // The window is hidden before its sprite sets are released, so it is not on show without its
  // textures.
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

// [SECTION] the entrance

void RankChangeImpl::Update(int32_t deltaMs) {
  // The entrance runs in steps: the cards meet, the first pair of flash pictures plays with a
  // sound, the second pair takes over when the first has ended, and after the hold time the cards
  // part. The steps are driven by positions, visibility and flashTimer_, with no separate state
  // variable.
  const bool met = StandsAt(Panel4, kMeetX, kMeetY) && StandsAt(Panel5, kMeetX, kMeetY);
  if (met && Picture72 && Picture73 && !Shown(Picture72) && !Shown(Picture73)) {
    Vis(Picture72, true);
    Vis(Picture73, true);
    Picture72->RestartLoopAnim();
    Picture73->RestartLoopAnim();
    // Makes the timer non-zero, which starts the hold. The block at the end of this same call adds
    // the step again, so with a step of 16 the timer stands at 32 after the first call.
    flashTimer_ += deltaMs;
    SoundManager::GetInstance()->PlaySound(kMeetSound);
  }
  // Both loops must have ended and both pictures of the second pair must exist. If one is missing,
  // the first pair stays on screen.
  if (Shown(Picture72) && Shown(Picture73) && !Picture72->IsLoopAnimPlaying() && !Picture73->IsLoopAnimPlaying() &&
      Picture74 && Picture75 && !Shown(Picture74) && !Shown(Picture75)) {
    Vis(Picture72, false);
    Vis(Picture73, false);
    Vis(Picture74, true);
    Vis(Picture75, true);
    Picture74->SetLoopAnimPlaying(true);
    Picture75->SetLoopAnimPlaying(true);
  }
  // Zero means the hold is not running. The timer goes back to zero when the cards start to part,
  // so later updates do not start that move again.
  if (flashTimer_ > 0) {
    flashTimer_ += deltaMs;
    if (flashTimer_ > kFlashHoldMs) {
      flashTimer_ = 0;
      // Moving off the meeting point also makes the arrival test above fail, so the flash is not
      // started again once the cards have left.
      if (Panel4) Panel4->StartMove(kOwnPartX, kOwnPartY, kPartFrames);
      if (Panel5) Panel5->StartMove(kOtherPartX, kOtherPartY, kPartFrames);
    }
  }
}

// [SECTION] filling

void RankChangeImpl::SetSongData(const SongRankChangeRecord& record) {
  Fill({kKindSong, true, 1, TextId::kRankChangeSongScore, false}, record.returnStage, ScreenKit::FactsOf(record));
}

void RankChangeImpl::SetFloorData(const FloorRankChangeRecord& record) {
  // The facts are kept in a local because they are needed twice: Fill shows them, and the own
  // score is then stored for the challenge text.
  const ScreenKit::RankChangeFacts facts = ScreenKit::FactsOf(record);
  Fill({kKindFloor, true, 0, TextId::kRankChangeFloorScore, true}, record.returnStage, facts);
  ownFloorValue_ = static_cast<int32_t>(facts.ownScore);
}

void RankChangeImpl::SetPaPaData(const PaPaRankChangeRecord& record) {
  Fill({kKindPaPa, true, 1, TextId::kRankChangeSongScore, false}, record.returnStage, ScreenKit::FactsOf(record));
}

void RankChangeImpl::SetPaPaFlaggedData(const PaPaRankChangeRecord& record) {
  // Shares its kind with SetPaPaData, so the song panel and the challenge stay the same; the title
  // state and the caption text differ.
  Fill({kKindPaPa, false, 3, TextId::kRankChangeFloorScore, true}, record.returnStage, ScreenKit::FactsOf(record));
}

void RankChangeImpl::SetSurviveData(const SurviveRankChangeRecord& record) {
  const ScreenKit::RankChangeFacts facts = ScreenKit::FactsOf(record);
  Fill({kKindSurvive, true, 1, TextId::kRankChangeSurviveValue, true}, record.returnStage, facts);
  // Stored apart from the floor value, since ChallengeText picks one of the two by kind.
  ownSurviveValue_ = static_cast<int32_t>(facts.ownScore);
}

void RankChangeImpl::Fill(const Look& look, int32_t returnStage, const ScreenKit::RankChangeFacts& facts) {
  // The kind and the caption flag are stored first because the helpers called below read them from
  // the members and not from look.
  kind_ = look.kind;
  scoreCaptions_ = look.captions;
  UpdateScoreCaptions();
  SetRolePictures(facts.rivalRole);
  returnStage_ = returnStage;
  // Kept beyond this call: RefreshOpponentHead and SendChallenge need the rival's id later.
  opponentOpenId_ = facts.rivalId;
  if (kind_ == kKindSong || kind_ == kKindPaPa) {
    ShowSongInfo(true);
  } else {
    // The floor shows no song; survival shows its own panel.
    for (MYUI::Panel* p : {Panel2, Panel22}) Vis(p, false);
    // Shown for survival and hidden for the floor, so the panel of an earlier survival change does
    // not stay.
    Vis(pnlSurviveTop, kind_ == kKindSurvive);
  }
  if (MultiPicture5) MultiPicture5->SetState(static_cast<uint32_t>(look.titleState));
  SetCaption(userScoreTxt, look.captionText);
  SetCaption(Label19, look.captionText);

  Heads()->SetSelfName(userName, kNameWidth);
  Heads()->SetSelfHead(titlePic);
  SetNumber(userScore, facts.ownScore);
  SetNumber(Label2, facts.ownRank);

  if (Label18) Heads()->SetName(Label18, facts.rivalName.c_str(), kNameWidth);
  Heads()->SetHeadPicture(opponentOpenId_, Picture57, 0);
  Heads()->RequestPendingHeads();
  SetNumber(Label20, facts.rivalScore);
  SetNumber(Label1, facts.rivalRank);
  // Must come last, because right alignment measures the captions and numbers that were set above.
  PlaceNumbers(look.rightAligned);
}

void RankChangeImpl::UpdateScoreCaptions() {
  Vis(userScoreTxt, scoreCaptions_);
  Vis(Label19, scoreCaptions_);
  // Picture3 takes the place of the two captions when they are hidden.
  Vis(Picture3, !scoreCaptions_);
}

void RankChangeImpl::SetRolePictures(int32_t opponentRoleId) {
  // Song changes show no role pictures while the server's skill switch is off. The other kinds
  // show them whatever the switch says.
  if (kind_ == kKindSong && !Config()->GetServerSkillSwitch()) {
    Vis(PictureRole, false);
    Vis(PictureOtherRole, false);
    return;
  }
  Vis(PictureRole, true);
  Vis(PictureOtherRole, true);
  // The own role comes from the current result, while the rival's is looked up by the id in the
  // record.
  if (PictureRole) GamePlay::CurrentResultLinks().ShowRolePicture(PictureRole);
  if (PictureOtherRole) GamePlay::Roles().ShowRolePicture(PictureOtherRole, opponentRoleId);
}

void RankChangeImpl::PlaceNumbers(bool rightAligned) {
  if (!rightAligned) {
    for (MYUI::Label* n : {userScore, Label20}) ScreenKit::SetControlX(n, kFixedNumberX);
    for (MYUI::Label* c : {userScoreTxt, Label19}) ScreenKit::SetControlX(c, kFixedCaptionX);
    return;
  }
  const std::pair<MYUI::Label*, MYUI::Label*> rows[] = {{userScoreTxt, userScore}, {Label19, Label20}};
  for (const auto& [caption, number] : rows) {
    if (caption == nullptr) continue;
    // The caption is placed first, because the number is measured back from its left edge. A
    // caption 60 wide stands at 410 - 60 = 350, and a number 50 wide then stands at 350 - 50 - 10
    // = 290.
    ScreenKit::SetControlX(caption, kCaptionRight - TextWidth(caption));
    if (number) ScreenKit::SetControlX(number, caption->Position.x - TextWidth(number) - kNumberGap);
  }
}

// [SECTION] the song panels

void RankChangeImpl::ShowSongInfo(bool visible) {
  TextUtil* text = TextUtil::GetInstance();
  Vis(pnlSurviveTop, false);
  // There are two sets of song controls, Panel2 with its labels and Panel22 with its own. Each
  // branch hides the other's panel, so a change of kind does not leave both on screen.
  if (kind_ == kKindSong || kind_ == kKindFloor) {
    Vis(Panel22, false);
    Vis(Panel2, visible);
    // Nothing of an earlier change stays when there is no song to show.
    for (MYUI::Label* l : {Label10, Label11, SongName, ArtistName}) ClearText(l);
    const GamePlay::SongRecord* song = GamePlay::StartedSong();
    // Without a started song the panel stays as set above, but its texts are already empty and the
    // cover is not requested.
    if (!visible || song == nullptr) return;
    LoadSongCover();
    static const wchar_t* const kModes[] = {L"4KEY", L"5KEY", L"6KEY"};
    static const int32_t kLevels[] = {TextId::kRankChangeEasy, TextId::kRankChangeNormal, TextId::kRankChangeHard};
    const GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
    // The key mode indexes the table, so 0 gives "4KEY" and 2 gives "6KEY". A value outside 0 to 2
    // leaves the label empty, and the difficulty below is guarded in the same way.
    if (chart->keyMode >= 0 && chart->keyMode <= 2 && Label10) Label10->SetText(kModes[chart->keyMode]);
    if (chart->difficulty >= 0 && chart->difficulty <= 2) SetText(Label11, kLevels[chart->difficulty]);
    Vis(Label10, true);
    Vis(Label11, true);
    if (SongName) text->FitWText(SongName, song->wideName, kSongTextWidth);
    if (ArtistName) text->FitWTextToBox(ArtistName, song->artist);
    return;
  }
  Vis(Panel2, false);
  Vis(Panel22, visible);
  // Cleared before the early return, so the texts of an earlier song do not stay behind in a
  // hidden panel.
  for (MYUI::Label* l : {Label102, SongName2, ArtistName2}) ClearText(l);
  if (!visible) return;
  // Formatting through "%s" turns the narrow difficulty text into the wide text the label takes.
  if (Label102) Label102->SetText(lb::FormatTextW("%s", {GamePlay::SongSelection().GetSelectedDifficultyText()}));
  LoadSongCover();
  if (SongName2) text->FitWText(SongName2, GamePlay::SongSelection().GetSelectedSongNameW(), kSongTextWidth);
  if (ArtistName2) text->FitWTextToBox(ArtistName2, GamePlay::SongSelection().GetSelectedSingerNameW());
}

void RankChangeImpl::LoadSongCover() {
  const std::string name = GamePlay::SongSelection().GetSelectedSongResName();
  // With no resource name there is nothing to queue, and the picture keeps what it shows.
  if (name.empty()) return;
  // The target follows the source of the selected song: the game key mode uses Picture9, other
  // sources Picture92.
  MYUI::Picture* target = GamePlay::SongSelection().GetSelectedSongSource() == GamePlay::kGameKeyMode ? Picture9 : Picture92;
  if (target == nullptr) return;
  Heads()->QueuePicture(GamePlay::PicDownload(GamePlay::PicDownload::kSongTitle, name, target), 1);
}

// [SECTION] touches

void RankChangeImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr) return;
  if (sender == btnShare) {
    SendChallenge();
    // Hidden whether or not a request went out, so the button serves one touch until the next
    // Show.
    Vis(btnShare, false);
    ScreenKit::PlayButtonSound();
  } else if (sender == btnClose) {
    // Goes back to the stage that came with the record. Leaving this stage is what hides the
    // popup, through Leave.
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(returnStage_);
    ScreenKit::PlayButtonSound();
  } else if (sender == ShareBtn) {
    ScreenKit::PlayButtonSound();
    const int platform = GamePlay::GetLoginPlatform();
    // Sharing needs the login platform's app. Without it the touch ends here, with a message if
    // the platform has a text of its own and silently if textId is still 0.
    if (!::IsPlatformAppInstalled(platform)) {
      int32_t textId = 0;
      if (platform == GamePlay::kPlatformPalaver) textId = TextId::kRankChangeNoApp1;
      if (platform == GamePlay::kPlatformGuest) textId = TextId::kRankChangeNoApp5;
      if (platform == GamePlay::kPlatformLumo) textId = TextId::kRankChangeNoApp2;
      if (textId != 0)
        ShowMessageBox("", Config()->GetTableText(textId), Config()->GetTableText(TextId::kRankChangeBoxOk));
      return;
    }
    // The share view is held by the stage, so the request goes through it.
    if (GamePlay::RankChangeStage* stage = GamePlay::RankChangeStage::GetInstance()) stage->ShowShareScreen();
  }
}

// [SECTION] the challenge

std::string RankChangeImpl::ChallengeText(const std::string& format) const {
  std::string text;
  // The row comes from a downloadable table: filled only when its
  // placeholders are exactly the kind's, else sent as written.
  if (kind_ == kKindSong || kind_ == kKindPaPa) {
    const std::string difficulty = GamePlay::SongSelection().GetSelectedDifficultyText();
    const std::string name = GamePlay::SongSelection().GetSelectedShortSongName();
    // The order is fixed: the first "%s" takes the difficulty and the second the short song name.
    text = lb::FormatTextIfKinds(format, "ss", {difficulty, name});
  } else {
    // Kinds other than the floor take the survival value. The range check in SendChallenge comes
    // first, so survival is the one left there.
    const long long value = kind_ == kKindFloor ? ownFloorValue_ : ownSurviveValue_;
    text = lb::FormatTextIfKinds(format, "d", {value});
  }
  // Cuts on a character boundary and leaves one byte of the limit for a terminator.
  lb::CutUtf8(text, kChallengeTextBytes - 1);
  return text;
}

void RankChangeImpl::SendChallenge() {
  // These checks come before PrepareRequest, so a challenge that cannot be sent leaves no
  // half-filled request and no loading display.
  if (!Connected()) return;
  // The kind indexes kChallengeRows here and kChallengeTypes further down. A new kind needs an
  // entry in both tables and a place within this range.
  if (kind_ < kKindSong || kind_ > kKindSurvive) return;
  const GamePlay::ShareRow* row = GamePlay::TableHelper::GetInstance()->FindShare(kChallengeRows[kind_]);
  if (row == nullptr) return;
  std::string text = ChallengeText(row->t8.str());
  GamePlay::MessageManager* manager = GamePlay::MessageManager::GetInstance();
  MessageRecord& r = manager->PrepareRequest();
  FriendNoticeRequest& body = proto::PrepareBody<FriendNoticeRequest>(r);
  // The copy is limited to one byte less than the field and writes no terminator itself, so it
  // relies on the prepared body being zeroed. A field of 64 bytes would take at most 63 from the
  // id.
  std::memcpy(body.friendOpenId, opponentOpenId_.data(),
              std::min(opponentOpenId_.size(), sizeof body.friendOpenId - 1));
  // The field keeps whole characters and its terminator.
  lb::CutUtf8(text, sizeof body.text - 1);
  // The text was cut to fit just above, so its full size can be copied. The ending zero again
  // comes from the prepared body.
  std::memcpy(body.text, text.data(), text.size());
  body.kind = kChallengeTypes[kind_];
  // The song and its difficulty are read from the current selection at the moment of sending, not
  // from the record. The casts narrow them to the field widths of 16 and 8 bits.
  body.songId = static_cast<uint16_t>(GamePlay::SongSelection().GetSelectedSongId());
  body.difficulty = static_cast<uint8_t>(GamePlay::SongSelection().GetSelectedDifficulty());
  manager->SendMsg(r);
  // The loading display stays until the stage receives the answer and hides it in HanderMessage.
  ShowLoading();
}

// [SECTION] sharing

void RankChangeImpl::RefreshOpponentHead() { Heads()->SetHeadPicture(opponentOpenId_, Picture57, 0); }

// The id must be the one whose share state Show resets.
RankChangeImpl::ShareParts RankChangeImpl::PartsOfShare() { return {{btnClose}, kShareId}; }

void RankChangeImpl::ShowShareControls(bool shown) {
  Vis(ShareBtn, shown);
  Vis(Label7, shown);
  Vis(PictureShareSfx, shown);
  // The animation is started only when the controls appear; hiding them does not touch it.
  if (shown) ScreenKit::PlayLoopAnimation(PictureShareSfx);
}
