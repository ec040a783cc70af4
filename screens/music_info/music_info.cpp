// [SECTION] index: bindings | refresh | energy flight | touches | ranks |
// pictures and leaving
#include "screens/music_info/music_info.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/game_services.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/rank_open_context.h"
#include "net/message_manager.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/energy_flight.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/music_info/music_info_stage.h"
#include "screens/top_bar/top_bar.h"
#include "screens/top_bar/top_bar_stage.h"
#include "ui/button.h"
#include "ui/text_util.h"

namespace {

using ScreenKit::Bind;

// [SECTION] bindings

const ScreenKit::ControlBinding<MusicInfo> kBindings[] = {
    Bind<&MusicInfo::PicACGrey>("PicACGrey"),       Bind<&MusicInfo::PicSSSGrey>("PicSSSGrey"),
    Bind<&MusicInfo::PicBTGrey>("PicBTGrey"),       Bind<&MusicInfo::PicAC>("PicAC"),
    Bind<&MusicInfo::PicSSS>("PicSSS"),             Bind<&MusicInfo::PicBT>("PicBT"),
    Bind<&MusicInfo::LabelMirror>("LabelMirror"),   Bind<&MusicInfo::LabelEffect>("LabelEffect"),
    Bind<&MusicInfo::LabelSuperTime>("LabelSuperTime"), Bind<&MusicInfo::MPicEffect>("MPicEffect"),
    Bind<&MusicInfo::MPicMirror>("MPicMirror"),     Bind<&MusicInfo::MPicSuperTime>("MPicSuperTime"),
    Bind<&MusicInfo::multilevel>("multilevel"),     Bind<&MusicInfo::Button5>("Button5"),
    Bind<&MusicInfo::Button4>("Button4"),           Bind<&MusicInfo::Label20>("Label20"),
    Bind<&MusicInfo::Label19>("Label19"),           Bind<&MusicInfo::Label18>("Label18"),
    Bind<&MusicInfo::Label17>("Label17"),           Bind<&MusicInfo::Label16>("Label16"),
    Bind<&MusicInfo::Label15>("Label15"),           Bind<&MusicInfo::Label14>("Label14"),
    Bind<&MusicInfo::Label13>("Label13"),           LB_BIND_CONTROL(MusicInfo, Picture22),
    LB_BIND_CONTROL(MusicInfo, Picture27),       Bind<&MusicInfo::Label12>("Label12"),
    Bind<&MusicInfo::Label11>("Label11"),           Bind<&MusicInfo::Label10>("Label10"),
    Bind<&MusicInfo::Label9>("Label9"),             Bind<&MusicInfo::Label8>("Label8"),
    Bind<&MusicInfo::Label7>("Label7"),             Bind<&MusicInfo::Label6>("Label6"),
    Bind<&MusicInfo::Label5>("Label5"),             Bind<&MusicInfo::Label4>("Label4"),
    Bind<&MusicInfo::Label2>("Label2"),             Bind<&MusicInfo::btnStart>("btnStart"),
    LB_BIND_CONTROL(MusicInfo, picStartSfxLoop), LB_BIND_CONTROL(MusicInfo, picStartSfx),
    Bind<&MusicInfo::Button2>("Button2"),           LB_BIND_CONTROL(MusicInfo, Picture7),
    LB_BIND_CONTROL(MusicInfo, Picture30),
};

// Indexed by the chart's difficulty, 0 to 2; Refresh checks that range before reading it.
constexpr int32_t kDifficultyTexts[3] = {TextId::kEasy, TextId::kNormal, TextId::kHard};
constexpr int kSoundStart = 8;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
// Null when no stage exists, when the stage has a negative song id or when the catalogue finds no
// song, so callers check the result.
GamePlay::SongRecord* ShownSong() {
  const GamePlay::MusicInfoStage* stage = GamePlay::MusicInfoStage::GetInstance();
  return stage ? stage->Song() : nullptr;
}

// Control pointers start as null and are only filled by the binding, so this helper and SetShown
// skip a missing control instead of touching it.
void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}
void SetShown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}

// The id comparison is what makes the static_cast valid, so it must stay ahead of it. Unlike
// ShownSong, which works whatever stage is current, this gives null once another stage has taken
// over.
GamePlay::MusicInfoStage* CurrentMusicInfoStage() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr || game->GetCurrentStageId() != GamePlay::MusicInfoStage::kStageId) return nullptr;
  return static_cast<GamePlay::MusicInfoStage*>(game->currentStage);
}

}  // namespace

// The base class loads first, then the table above fills this class's control pointers by name.
// Code that runs before this finds them null.
void MusicInfo::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<MusicInfo>> MusicInfo::Bindings() { return kBindings; }

// Builds the behaviour class although the result is typed as a plain window. The stage passes this
// function to EnterScreen and later casts its window to MusicInfoImpl, so another type here would
// break that cast.
MYUI::Window* MusicInfo::Create() { return ScreenKit::CreateScreen<GamePlay::MusicInfoImpl>("MusicInfo"); }

namespace GamePlay {

// The sprite roots are set before the object is built, because the constructor already adds a
// sprite set.
MusicInfoImpl* MusicInfoImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new MusicInfoImpl();
}

// The stage calls ReleaseSpriteSets when it leaves the screen.
MusicInfoImpl::MusicInfoImpl() { AddSpriteSet("MusicInfo"); }

// [SECTION] refresh

void MusicInfoImpl::Refresh() {
  PrepareStart();
  RefreshMarkButtons();
  SongRecord* song = ShownSong();
  SongChart* chart = SongChart::GetInstance();
  TextUtil* util = TextUtil::GetInstance();
  if (song) {
    // The name takes its whole box: a width of its own left room unused
    // and cut names that fit ("Shop Windo...").
    if (Label4) util->FitWTextToBox(Label4, song->wideName);
    if (Label5) util->FitWTextToBox(Label5, song->artist);
    if (Label6) {
      const int32_t d = song->DurationSeconds();
      std::wstring text;
      // The format adds a zero when fewer than ten seconds remain: 125 seconds give 2 and 5 and
      // read "2:05", while 130 seconds read "2:10".
      FormatWString(text, d % 60 < 10 ? "%s  %d:0%d" : "%s  %d:%d",
                    {Config()->GetTableText(TextId::kLength), d / 60, d % 60});
      Label6->SetText(text);
    }
  }
  if (Label7) {
    std::wstring text;
    FormatWString(text, "%s  %d",
                  {Config()->GetTableText(TextId::kChart), SongCatalog::GetInstance()->GetSongArtists(song)});
    Label7->SetText(text);
  }
  if (Label8) {
    static const char* const kKeys[3] = {"4KEY  ", "5KEY  ", "6KEY  "};
    // A key mode outside 0 to 2 leaves the prefix empty, and a difficulty outside that range adds
    // nothing. Key mode 1 with difficulty 2 gives "5KEY  " followed by the kHard text.
    std::string text = chart->keyMode >= 0 && chart->keyMode <= 2 ? kKeys[chart->keyMode] : "";
    if (chart->difficulty >= 0 && chart->difficulty <= 2)
      text += Config()->GetTableText(kDifficultyTexts[chart->difficulty]);
    Label8->SetText(Utf8ToWString(text));
  }
  SetText(Label9, Config()->GetTableTextW(TextId::kRanksHeading));
  SetText(Label10, Config()->GetTableTextW(TextId::kPlayerColumn));
  SetText(Label11, Config()->GetTableTextW(TextId::kScoreHeading));
  // The heading follows the play mode because the score in Label20 does too: SetRaceBest fills it
  // in a race, the rank setters otherwise.
  SetText(Label12, Config()->GetTableTextW(CurrentPlayMode() == kPlayRace ? TextId::kRaceBest : TextId::kYourBest));
  const std::wstring none[4];
  // Blanks the rank rows so that names from an earlier song don't stay up while the new rank
  // answer is on its way; SetRankList fills them when it comes. In race mode this leaves Label20
  // as it was.
  SetRankTexts(none, none);
  if (Label2) {
    Label2->SetText(Config()->GetTableTextW(TextId::kAchievements));
    Label2->SetCanPress(false);
  }
  // The resource name becomes part of a file path, so it has to pass the component check first. A
  // picture already on disk is shown at once; otherwise the stage requests it, and its OnFinish
  // calls ShowTitlePicture after the download.
  if (song && lb::IsSafeComponent(song->resName)) {
    if (lb::IsRegularFile(SongFiles::LocalPath(song->resName, std::string(SongFiles::kTitle) + ".png")))
      ShowTitlePicture();
    else if (MusicInfoStage* stage = CurrentMusicInfoStage())
      stage->DownloadTitlePicture(song->resName);
  }
  // Each mark has a lit and a grey picture in the same role. All start grey, so a song without a
  // record, or no song at all, shows three grey marks and nothing left from the song before.
  for (MYUI::Picture* grey : {PicACGrey, PicBTGrey, PicSSSGrey}) SetShown(grey, true);
  for (MYUI::Picture* mark : {PicAC, PicBT, PicSSS}) SetShown(mark, false);
  if (song) {
    if (const ChartRecordInfo* record = MessageManager::GetInstance()->FindSongRecord(song->songId)) {
      const struct {
        uint8_t bit;
        MYUI::Picture* shown;
        MYUI::Picture* grey;
      } marks[] = {{1, PicAC, PicACGrey}, {2, PicSSS, PicSSSGrey}, {8, PicBT, PicBTGrey}};
      // Each set bit swaps its own pair, independent of the others. A flag of 9 is 8 + 1, so PicBT
      // and PicAC light up and PicSSS stays grey.
      for (const auto& m : marks) {
        if ((record->flag & m.bit) == 0) continue;
        SetShown(m.shown, true);
        SetShown(m.grey, false);
      }
    }
  }
  // The play options live in PlayStyle, not in this window, so the pictures are set from it on
  // every refresh. OnTouchUp writes to the same object.
  PlayStyle* style = PlayStyle::GetInstance();
  if (MPicSuperTime) MPicSuperTime->SetState(static_cast<uint32_t>(style->GetSuperTime()));
  if (MPicEffect) MPicEffect->SetState(static_cast<uint32_t>(style->GetNoteEffect()));
  if (MPicMirror) MPicMirror->SetState(style->GetMirror() == 1 ? 1u : 0u);
  SetText(LabelSuperTime, Config()->GetTableTextW(TextId::kSuperTime));
  SetText(LabelEffect, Config()->GetTableTextW(TextId::kNoteEffect));
  SetText(LabelMirror, Config()->GetTableTextW(TextId::kMirror));
  // Levels count from 1 and picture states from 0, so level 5 shows state 4.
  if (multilevel) multilevel->SetState(static_cast<uint32_t>(SongCatalog::GetInstance()->GetSongLevel(song) - 1));
}

// Shows one of the two mark buttons: Button5 for a marked song, Button4 for an unmarked one. After
// a visit from the race list both are hidden. Refresh calls this, and so does the stage once the
// server has confirmed a change. Without a song the buttons keep the visibility they had.
void MusicInfoImpl::RefreshMarkButtons() {
  if (Game::GetInstance()->GetPreviousStageId() == StageId::kRaceMusicList) {
    SetShown(Button5, false);
    SetShown(Button4, false);
    return;
  }
  const SongRecord* song = ShownSong();
  if (song == nullptr) return;
  const bool marked = SongCatalog::GetInstance()->HasRecord(song->songId);
  SetShown(Button5, marked);
  SetShown(Button4, !marked);
}

// [SECTION] touches

void MusicInfoImpl::OnStart() {
  // Only the normal play costs a unit here.
  if (Game::GetInstance()->playMode != kPlayNormal) StartNow();
  else SpendForStart();
}

// Handles every touch on the screen by comparing the sender with the bound controls. While the
// start is locked all touches are dropped, so a second touch on btnStart can't begin another start
// and the options can't change under a running one.
void MusicInfoImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || IsStartLocked()) return;
  Game* game = Game::GetInstance();
  SongRecord* song = ShownSong();
  MusicInfoStage* stage = CurrentMusicInfoStage();
  if (s == Button2) {
    // A guest gets a message instead of the rank page, and the early return also skips the button
    // sound below.
    if (game->Services().GetLoginPlatform() == kPlatformGuest) {
      ShowMessageBox("", Config()->GetTableText(TextId::kGuestCannotRank), Config()->GetTableText(TextId::kMessageOk));
      return;
    }
    if (song) {
      const ChartRecordInfo* record = MessageManager::GetInstance()->FindSongRecord(song->songId);
      // A race opens its rank page without asking for a record of the player's own. Otherwise a
      // record with a score of at least 1 is needed, and a missing record or a score of 0 brings
      // up the message.
      if (game->playMode == kPlayRace) {
        game->ChangeStage(StageId::kRankForRace);
      } else if (record && record->score >= 1) {
        // The rank page's song goes through this shared context, so it is set before the stage
        // change. The stage's Enter has already put its own id there as the caller.
        CurrentRankOpen().songId = song->songId;
        game->ChangeStage(StageId::kRank);
      } else {
        ShowMessageBox("", Config()->GetTableText(TextId::kNoRecordYet), Config()->GetTableText(TextId::kMessageOk));
      }
    }
  } else if (s == btnStart) {
    // This doesn't open the play itself. The stage's Update polls IsReadyToStart and starts the
    // play, or fetches the cover first, once that holds.
    OnStart();
  } else if ((s == Button4 || s == Button5) && song) {
    ScreenKit::PlayButtonSound();
    // Button4 is visible on an unmarked song and sends 1 to mark it; Button5 sends 0 to take the
    // mark away. The buttons don't swap here but when the server's answer reaches the stage.
    if (stage) stage->MarkSong(song->songId, s == Button4 ? 1 : 0);
    ScreenKit::PlayButtonSound();
  }
  if (s == btnStart) SoundManager::GetInstance()->PlaySound(kSoundStart);
  if (s == Button2 || s == MPicEffect || s == MPicMirror || s == MPicSuperTime) ScreenKit::PlayButtonSound();
  PlayStyle* style = PlayStyle::GetInstance();
  if (s == MPicSuperTime) {
    // Cycles through 0, 1 and 2: from 2, (2 + 1) % 3 leads back to 0. The picture then reads the
    // stored value back, so both agree.
    style->SetSuperTime((style->GetSuperTime() + 1) % 3);
    MPicSuperTime->SetState(static_cast<uint32_t>(style->GetSuperTime()));
  } else if (s == MPicEffect) {
    // Four settings here, so 3 is followed by 0.
    style->SetNoteEffect((style->GetNoteEffect() + 1) % 4);
    MPicEffect->SetState(static_cast<uint32_t>(style->GetNoteEffect()));
  } else if (s == MPicMirror) {
    // Any value other than 1 counts as off and turns to 1, the same reading Refresh uses.
    style->SetMirror(style->GetMirror() == 1 ? 0 : 1);
    MPicMirror->SetState(style->GetMirror());
  }
}

// [SECTION] ranks

void MusicInfoImpl::SetRankTexts(const std::wstring names[4], const std::wstring scores[4]) {
  // Four names but only three scores go into these rows, because the fourth score has its own
  // label, Label20. Both arrays must hold four entries.
  MYUI::Label* nameLabels[4] = {Label13, Label15, Label17, Label19};
  MYUI::Label* scoreLabels[3] = {Label14, Label16, Label18};
  for (int i = 0; i < 4; ++i) SetText(nameLabels[i], names[i]);
  for (int i = 0; i < 3; ++i) SetText(scoreLabels[i], scores[i]);
  // In a race Label20 belongs to SetRaceBest, which is fed by a separate answer. Writing it here
  // would wipe the race best whenever the rank list came second.
  if (CurrentPlayMode() != kPlayRace) SetText(Label20, scores[3]);
}

// Fills the same labels as SetRankTexts, but fits each name into kRankNameWidth, since nicknames
// from the server can be wider than their column.
void MusicInfoImpl::SetRankList(const std::string names[4], const std::wstring scores[4]) {
  MYUI::Label* nameLabels[4] = {Label13, Label15, Label17, Label19};
  MYUI::Label* scoreLabels[3] = {Label14, Label16, Label18};
  for (int i = 0; i < 4; ++i)
    if (nameLabels[i]) TextUtil::GetInstance()->FitName(nameLabels[i], names[i].c_str(), kRankNameWidth);
  for (int i = 0; i < 3; ++i) SetText(scoreLabels[i], scores[i]);
  if (CurrentPlayMode() != kPlayRace) SetText(Label20, scores[3]);
}

// The stage calls this when the song's music info answer arrives, which its Enter requests only in
// race mode.
void MusicInfoImpl::SetRaceBest(int32_t score) { SetText(Label20, TextUtil::IntToWString(score)); }

// [SECTION] pictures and leaving

void MusicInfoImpl::ShowTitlePicture() {
  // Looks the song up afresh, so a download that ends late shows the picture of the song now
  // chosen, not of the one that was requested.
  const SongRecord* song = ShownSong();
  if (song == nullptr) return;
  SongFiles::ShowPicture(Picture27, song->resName, SongFiles::kTitle,
                         {.visibility = SongFiles::ShowOptions::kShowWhenShown, .who = "MusicInfoImpl::ShowTitlePicture"});
}

// Called from the stage's Leave, after the window is hidden and before its sprite sets are
// released.
void MusicInfoImpl::OnLeave() { LeaveStart(); }

}  // namespace GamePlay
