// [SECTION] index: bindings | preparing | the song | evaluation and ranks |
// energy flight | touches | leaving
#include "modes/papa/papa_music_info_ui.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_files.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/rank_open_context.h"
#include "modes/papa/papa_music_info_stage.h"
#include "modes/papa/select_song_info.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/energy_flight.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

using ScreenKit::Bind;
using ScreenKit::SetShown;

// [SECTION] bindings

const ScreenKit::ControlBinding<PaPaMusicInfoUI> kBindings[] = {
    Bind<&PaPaMusicInfoUI::PicRank1>("PicRank1"),
    Bind<&PaPaMusicInfoUI::PicRank2>("PicRank2"),
    Bind<&PaPaMusicInfoUI::PicRank3>("PicRank3"),
    Bind<&PaPaMusicInfoUI::PicSelfRank>("PicSelfRank"),
    Bind<&PaPaMusicInfoUI::LabelRank1>("LabelRank1"),
    Bind<&PaPaMusicInfoUI::LabelRank2>("LabelRank2"),
    Bind<&PaPaMusicInfoUI::LabelRank3>("LabelRank3"),
    Bind<&PaPaMusicInfoUI::LabelSelfRank>("LabelSelfRank"),
    Bind<&PaPaMusicInfoUI::PicAllCombo>("PicAllCombo"),
    Bind<&PaPaMusicInfoUI::PicAllPerfect>("PicAllPerfect"),
    Bind<&PaPaMusicInfoUI::PicStars1>("PicStars1"),
    Bind<&PaPaMusicInfoUI::PicStars2>("PicStars2"),
    Bind<&PaPaMusicInfoUI::PicStars3>("PicStars3"),
    Bind<&PaPaMusicInfoUI::PicStars4>("PicStars4"),
    Bind<&PaPaMusicInfoUI::PicStars5>("PicStars5"),
    Bind<&PaPaMusicInfoUI::PicLevel>("PicLevel"),
    LB_BIND_CONTROL(PaPaMusicInfoUI, Picture27),
    Bind<&PaPaMusicInfoUI::LabelDiff>("LabelDiff"),
    Bind<&PaPaMusicInfoUI::LabelNote>("LabelNote"),
    Bind<&PaPaMusicInfoUI::LabelSongTime>("LabelSongTime"),
    Bind<&PaPaMusicInfoUI::LabelSingerName>("LabelSingerName"),
    Bind<&PaPaMusicInfoUI::LabelSongName>("LabelSongName"),
    Bind<&PaPaMusicInfoUI::LabelMoreRank>("LabelMoreRank"),
    Bind<&PaPaMusicInfoUI::BtnStart>("BtnStart"),
    Bind<&PaPaMusicInfoUI::BtnMoreRank>("BtnMoreRank"),
    LB_BIND_CONTROL(PaPaMusicInfoUI, picStartSfxLoop),
    LB_BIND_CONTROL(PaPaMusicInfoUI, picStartSfx),
    LB_BIND_CONTROL(PaPaMusicInfoUI, Picture7),
    LB_BIND_CONTROL(PaPaMusicInfoUI, Picture30),
    LB_BIND_CONTROL(PaPaMusicInfoUI, Picture22),
};

constexpr int kSoundButton = 2;
constexpr int kSoundStart = 8;
// Indexed by difficulty minus one, so it covers difficulties 1 to 3; ShowSongInfo tests that range
// before it looks here.
constexpr int32_t kDifficultyTexts[3] = {TextId::kEasyTab, TextId::kNormalTab, TextId::kHardTab};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::PaPaGaming::SelectSongInfo* Selection() { return GamePlay::PaPaGaming::SelectSongInfo::GetInstance(); }

void SetText(MYUI::Label* label, const std::string& utf8) {
  if (label) label->SetTextA(utf8);
}

// The title picture of a resource name; empty for a name that is no one
// safe path component, which must never reach a path.
std::string TitlePath(const std::string& resName) {
  if (!lb::IsSafeComponent(resName)) return {};
  return SongFiles::LocalPath(resName, std::string(SongFiles::kTitle) + ".png");
}

// The current stage as this screen's own stage, or null while another stage is current. The id
// test is what makes the static_cast below valid, so it has to stay in front of it.
GamePlay::PaPaMusicInfoStage* CurrentStage() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr || game->GetCurrentStageId() != GamePlay::PaPaMusicInfoStage::kStageId) return nullptr;
  return static_cast<GamePlay::PaPaMusicInfoStage*>(game->currentStage);
}

}  // namespace

// Until BindControls has run here, the control pointers this layout class declares hold their null
// defaults. The string in each binding is the control's name in the layout, so renaming a control
// there means changing kBindings too.
void PaPaMusicInfoUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<PaPaMusicInfoUI>> PaPaMusicInfoUI::Bindings() { return kBindings; }

MYUI::Window* PaPaMusicInfoUI::Create() { return ScreenKit::CreateScreen<GamePlay::PaPaMusicInfoImpl>(kScreen); }

namespace GamePlay {

// The sprite roots are set before the object is made because the constructor already adds sprite
// sets.
PaPaMusicInfoImpl* PaPaMusicInfoImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PaPaMusicInfoImpl();
}

PaPaMusicInfoImpl::PaPaMusicInfoImpl() {
  AddSpriteSet(kSpriteSet);
  // Stars, evaluation marks and the empty head come from the result screen.
  AddSpriteSet(kResultSpriteSet);
}

// [SECTION] preparing

void PaPaMusicInfoImpl::Prepare() {
  // The layout's own head pictures are saved once, on the first entry, while no player's head has
  // been put over them yet. Saving again on a later entry could record some player's head as the
  // picture of an empty row. A control that is missing saves an empty ImageRef.
  if (!rankPicturesSaved) {
    for (int32_t i = 0; i < kRankRows; ++i)
      savedRankPictures[i] = RankPicture(i) ? RankPicture(i)->BackImageA : MYUI::ImageRef();
    rankPicturesSaved = true;
  }
  PrepareStart();
  if (LabelMoreRank) {
    LabelMoreRank->SetText(Config()->GetTableTextW(TextId::kMoreRanks));
    // OnTouchUp compares the sender with the buttons, so a touch taken by this caption instead of
    // BtnMoreRank would open nothing.
    LabelMoreRank->SetCanPress(false);
  }
}

// [SECTION] the song

std::string PaPaMusicInfoImpl::FormatSongTime(int32_t seconds) {
  // A negative length counts as 0 and gives "0:00". 125 seconds give 125 / 60 = 2 and 125 % 60 =
  // 5, so "2:05". Minutes never roll over into hours: 3661 seconds read "61:01".
  const int32_t s = std::max(seconds, 0);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

void PaPaMusicInfoImpl::ShowSongInfo(const PapaSongRow* row) {
  // Kept before the null test, so a null row also clears the song shown before; OnTouchUp and
  // ApplyTitlePicture both stop on a null songRow.
  songRow = row;
  for (MYUI::Button* b : {BtnStart, BtnMoreRank})
    if (b) b->SetCanPress(row != nullptr);
  if (row == nullptr) {
    LB_LOG("PaPaMusicInfoImpl::ShowSongInfo: the selection names no PaPa song; nothing to start");
    for (MYUI::Label* l : {LabelSongName, LabelSingerName, LabelNote, LabelSongTime, LabelDiff}) SetText(l, "");
    SetShown(Picture27, false);
    return;
  }
  TextUtil* util = TextUtil::GetInstance();
  if (LabelSongName) util->FitText(LabelSongName, row->name.c_str(), kNameWidth);
  if (LabelSingerName) util->FitWTextToBox(LabelSingerName, Utf8ToWString(row->singer.c_str()));
  SetText(LabelNote, "");
  SetText(LabelSongTime, Config()->GetTableText(TextId::kLength) + "  " + FormatSongTime(row->seconds));
  SetText(LabelNote, Config()->GetTableText(TextId::kChart) + "  " + row->infoText4.str());
  if (LabelDiff) {
    // Difficulty 3 reads kDifficultyTexts[2], the hard text. A value outside 1 to 3 would read
    // past the array, so it leaves the label empty instead.
    if (row->difficulty >= 1 && row->difficulty <= 3)
      LabelDiff->SetText(Config()->GetTableTextW(kDifficultyTexts[row->difficulty - 1]));
    else
      LabelDiff->SetText(std::wstring());
  }
  // States count from 0 and levels from 1: level 7 selects state 6. A level of 0 or less takes
  // state 0, since subtracting first would turn level 0 into a huge unsigned state.
  if (PicLevel) PicLevel->SetState(row->level > 0 ? static_cast<uint32_t>(row->level - 1) : 0u);
  // A picture already on disk is shown at once. Otherwise the stage is asked to queue it, which
  // works only while this stage is the current one, and ApplyTitlePicture has to be called again
  // when the file has arrived.
  const std::string title = TitlePath(row->resName.str());
  if (!title.empty() && lb::IsRegularFile(title))
    ApplyTitlePicture();
  else if (PaPaMusicInfoStage* stage = CurrentStage())
    PaPaMusicInfoStage::RequestTitlePicture(stage, row->resName.str());
}

void PaPaMusicInfoImpl::ApplyTitlePicture() {
  // The picture comes from the row shown now, not from a name handed in, so a download that ends
  // late for an earlier song cannot put that song's picture here.
  if (songRow == nullptr) return;
  SongFiles::ShowPicture(Picture27, songRow->resName.str(), SongFiles::kTitle,
                         {.visibility = SongFiles::ShowOptions::kShowWhenShown,
                          .who = "PaPaMusicInfoImpl::ApplyTitlePicture"});
}

// [SECTION] evaluation and ranks

void PaPaMusicInfoImpl::SetEvaluation(int32_t achievement, int32_t stars) {
  // The two marks exclude each other: 1 shows all combo, 2 shows all perfect, and another value
  // hides both.
  SetShown(PicAllCombo, achievement == 1);
  SetShown(PicAllPerfect, achievement == 2);
  MYUI::MultiPicture* star[5] = {PicStars1, PicStars2, PicStars3, PicStars4, PicStars5};
  // With 3 stars, indexes 0 to 2 get state 1 and indexes 3 and 4 get state 0. A negative count
  // clears all five and a count above 5 lights all five, so no clamp is needed.
  for (int32_t i = 0; i < 5; ++i)
    if (star[i]) star[i]->SetState(i < stars ? 1u : 0u);
}

MYUI::Picture* PaPaMusicInfoImpl::RankPicture(int32_t index) const {
  // The order is the row numbering of SetRankRow: the top three first, the player's own at
  // kSelfRow. RankLabel must keep the same order, or scores would stand beside the wrong heads.
  MYUI::Picture* const pictures[kRankRows] = {PicRank1, PicRank2, PicRank3, PicSelfRank};
  return index >= 0 && index < kRankRows ? pictures[index] : nullptr;
}

MYUI::Label* PaPaMusicInfoImpl::RankLabel(int32_t index) const {
  MYUI::Label* const labels[kRankRows] = {LabelRank1, LabelRank2, LabelRank3, LabelSelfRank};
  return index >= 0 && index < kRankRows ? labels[index] : nullptr;
}

void PaPaMusicInfoImpl::SetRankRow(int32_t index, const std::string& openId, const std::string& nickname,
                                   int32_t score) {
  if (index < 0 || index >= kRankRows) return;
  MYUI::Picture* picture = RankPicture(index);
  PlayerDataHelper* heads = PlayerDataHelper::GetInstance();
  // The own row shows the player's head whatever the score. A top row needs both an id and a score
  // above 0 to get a head. Failing that, it goes back to the saved picture, but only after Prepare
  // has saved one and only if the frame differs, which spares a needless redraw.
  if (index == kSelfRow) {
    heads->SetSelfHead(picture);
  } else if (!openId.empty() && score > 0) {
    heads->SetHeadPicture(openId, picture, 0);
  } else if (rankPicturesSaved && picture && picture->BackImageA.frame != savedRankPictures[index].frame) {
    picture->BackImageA = savedRankPictures[index];
    picture->Invalidate();
  }
  ShowRankName(index, nickname, score > 0);
  MYUI::Label* label = RankLabel(index);
  if (label == nullptr) return;
  if (score > 0) {
    label->SetVisible(true);
    // Scores are capped for display only: 1200000 is shown as 999999.
    TextUtil::GetInstance()->SetLabelNumber(label, std::min(score, kMaxShownScore));
  } else {
    label->SetVisible(false);
  }
}

// A row's place and name beside its head: the top rows' place is their
// index; the own row's place is not known here, its name is the player's.
void PaPaMusicInfoImpl::ShowRankName(int32_t index, const std::string& nickname, bool ranked) {
  const bool self = index == kSelfRow;
  // Control names count from 1: row 0 uses "lblRankName1" and "lblRankNo1". These labels are not
  // in kBindings, so they are looked up on each call and may be absent.
  const std::string suffix = std::to_string(index + 1);
  auto* name = MYUI::ControlAs<MYUI::Label>(FindControlByName(self ? "lblSelfName" : "lblRankName" + suffix));
  if (name != nullptr) {
    if (self) PlayerDataHelper::GetInstance()->SetSelfName(name, kRankNameWidth);
    else if (ranked) TextUtil::GetInstance()->FitText(name, nickname.c_str(), kRankNameWidth);
    // An unranked top row keeps its old text and is only hidden; the text is written again when
    // the row is next ranked.
    SetShown(name, self || ranked);
  }
  if (self) return;
  if (auto* place = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblRankNo" + suffix))) {
    if (ranked) place->SetText(Utf8ToWString(suffix));
    SetShown(place, ranked);
  }
}

// [SECTION] touches

void PaPaMusicInfoImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // While a start is locked both buttons are ignored, so the player cannot go off to the ranking
  // in the middle of it. The row test backs up the disabled buttons when no song is shown.
  if (s == nullptr || IsStartLocked() || songRow == nullptr) return;
  if (s == BtnMoreRank) OnMoreRank();
  else if (s == BtnStart) OnStart();
}

void PaPaMusicInfoImpl::OnMoreRank() {
  SoundManager::GetInstance()->PlaySound(kSoundButton);
  PaPaGaming::SelectSongInfo* selection = Selection();
  const int32_t songId = selection->GetSongId();
  LB_LOG("songId == %d", songId);
  // The song and difficulty come from the selection record, not from songRow. Without an item, or
  // with a topScore of 0, the player gets a message and stays on this page.
  const PaPaGaming::PaPaSongItem* item = selection->FindItem(songId, selection->difficulty);
  if (item && item->topScore != 0) {
    // Set before the stage change, so the value is already in place when the rank stage takes
    // over.
    CurrentRankOpen().callerStage = PaPaMusicInfoStage::kStageId;
    Game::GetInstance()->ChangeStage(StageId::kRank);
    return;
  }
  ShowMessageAlert("", Config()->GetTableText(TextId::kNoRecordYet), Config()->GetTableText(TextId::kMessageOk));
}

void PaPaMusicInfoImpl::OnStart() {
  SoundManager::GetInstance()->PlaySound(kSoundStart);
  // The play mode changes only when the start goes ahead; without energy it keeps its former
  // value. No stage change happens here: this method only begins the start.
  if (SpendForStart() != ScreenKit::StartSpend::kNoEnergy) Game::GetInstance()->playMode = kPlayPaPa;
}

// [SECTION] leaving

void PaPaMusicInfoImpl::Cleanup() {
  // The loop animations are stopped by hand on leaving; the start's own state is cleared last by
  // LeaveStart.
  if (Picture30) Picture30->SetLoopAnimPlaying(false);
  if (picStartSfxLoop) picStartSfxLoop->SetLoopAnimPlaying(false);
  LeaveStart();
}

}  // namespace GamePlay
