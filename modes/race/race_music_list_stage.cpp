/*
 * Runs a visit to the race's song list as a frame-driven sequence. Enter only resets flags and
 * opens the window; the first Update sends the request, and HanderMessage fills raceSongs_ from
 * the answer before BuildSongList matches it against the catalogue and hands rows to the screen.
 * The screen does not start a song itself: it leaves an id through ChooseSong, and the next Update
 * turns it into a chart selection and moves on. Catalogue records carry the row pointers that let
 * a finished title picture find its row.
 */
#include "modes/race/race_music_list_stage.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "modes/race/race_music_list_ui.h"
#include "modes/race/rank_for_race_stage.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/kit/song_selection_port.h"
#include "screens/music_info/music_info_stage.h"

namespace GamePlay {

namespace {

constexpr int kSoundTitleMusic = 15;
// Title pictures of this list go first and are dropped with it.
constexpr int32_t kTitlePriority = 0;
// Three key modes of five difficulties each: key 15 is key mode 2, difficulty 4, the last one the
// numbering reaches.
constexpr int32_t kLevelKeys = 15;
constexpr int32_t kDifficulties = 3;  // of the five per key mode, only easy, normal and hard have charts

SongCatalog* Catalog() { return SongCatalog::GetInstance(); }

}  // namespace

RaceMusicListStage::RaceMusicListStage(Game* game) : IStage(game) { WantMessage(static_cast<int>(kSubMessageId)); }

RaceMusicListStage::~RaceMusicListStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  DownloadManager::GetInstance()->RemoveListener(this);
}

RaceMusicListUIImpl* RaceMusicListStage::Screen() const { return static_cast<RaceMusicListUIImpl*>(window); }

void RaceMusicListStage::Enter() {
  ShowLoading(false);
  // Until the first Update sets this again, the screen's OnTouchUp ignores touches.
  ready_ = false;
  requestSent_ = false;
  ScreenKit::EnterScreen(window, &RaceMusicListUI::Create);
  if (RaceMusicListUIImpl* screen = Screen()) {
    screen->stage = this;
    screen->InitScreen();
  }
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
}

void RaceMusicListStage::Leave() {
  raceSongs_.clear();
  // Must come before LeaveScreen: it empties the list box and takes the row pointers out of the
  // catalogue while the window is still there.
  if (RaceMusicListUIImpl* screen = Screen()) screen->Cleanup();
  DownloadManager::GetInstance()->CancelAll();
  ScreenKit::LeaveScreen(window);
}

void RaceMusicListStage::Update(int) {
  ready_ = true;
  if (!requestSent_) RequestRaceSongs();
  if (moreRows_ && listReceived_) BuildSongList();
  const SongRecord* song = chosenSongId_ < 0 ? nullptr : Catalog()->FindSong(chosenSongId_);
  if (song == nullptr) return;
  if (const int32_t key = GetRaceLevelKey(song); key > 0) {
    SongChart* chart = SongChart::GetInstance();
    // Key 8 gives key mode 7 / 5 = 1 and difficulty 7 % 5 = 2. Key 0 skips this and leaves the
    // chart selection as it was.
    chart->keyMode = (key - 1) / 5;
    chart->difficulty = (key - 1) % 5;
  }
  // The song information's rank list names the selection's song and
  // chart: a key-mode song, whatever was chosen before (a PaPa song, or
  // nothing yet, would send song 0 and chart 0).
  SongSelection().SetSongSelectionKind(kGameKeyMode);
  if (auto* rank = dynamic_cast<RankForRaceStage*>(game->FindStage(StageId::kRankForRace))) rank->ShowSong(song->songId);
  if (auto* info = dynamic_cast<MusicInfoStage*>(game->FindStage(StageId::kMusicInfo))) info->ShowSong(song->songId);
  game->ChangeStage(StageId::kMusicInfo);
}

void RaceMusicListStage::RequestRaceSongs() {
  moreRows_ = false;
  game->playMode = kPlayRace;
  MessageManager::GetInstance()->SendGALA2013GetSong(game->raceId);
  requestSent_ = true;
  DownloadManager::GetInstance()->CancelAll();
  // Drops a choice left from the last visit before Update, later in this same frame, would act on
  // it.
  chosenSongId_ = -1;
  requestStarted_ = true;
  cursor_ = Catalog()->GetSongCount() - 1;
  // On a later visit listReceived_ is still true while Leave has emptied raceSongs_, so this
  // clears the list and draws no rows until the answer comes. On the first visit it returns at
  // once.
  BuildSongList();
  HideLoading();
}

void RaceMusicListStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kGALA2013GetSongResponse)
    return;
  // The handler stays registered between visits, so an answer that arrives after the player has
  // left is dropped here.
  if (game->GetCurrentStageId() != kStageId) return;
  const auto* answer = record->Body<GALA2013GetSongResponse>();
  if (answer == nullptr) return;
  if (answer->result != 0) {
    ScreenKit::ShowServerError(answer->result);
    return;
  }
  raceSongs_.clear();
  // RankForRaceStage::Enter reads this flag as its ranking kind.
  game->raceAccountFlag = answer->signUpState;
  game->raceDivision = answer->division;
  for (const RaceSongInfo& s : answer->songs) raceSongs_.push_back({s.songId, s.value1, s.value2});
  listReceived_ = true;
  BuildSongList();
}

void RaceMusicListStage::BuildSongList() {
  if (!listReceived_ || !requestStarted_) return;
  RaceMusicListUIImpl* screen = Screen();
  if (screen) screen->ClearSongList();
  SongCatalog* catalog = Catalog();
  int32_t rows = 0;
  // The catalogue's order decides the rows, not the server's, and a song the server names twice
  // still gets one row. Rows count from 0 and stop at kMaxRows.
  for (int32_t i = catalog->GetSongCount() - 1; i >= 0 && rows < kMaxRows; --i) {
    SongRecord* song = catalog->GetSong(i);
    if (song == nullptr || !song->raceFlag || FindRaceSong(song->songId) == nullptr) continue;
    if (screen) screen->AddSongRow(song, rows);
    ++rows;
    DownloadTitlePicture(song->resName);
  }
  cursor_ = -1;
  moreRows_ = false;
  HideLoading();
}

void RaceMusicListStage::DownloadTitlePicture(const std::string& songKey) {
  // An unsafe key asks for nothing (SongFiles logs it).
  if (lb::IsSafeComponent(songKey))
    LB_LOG("down title check png = %s", SongFiles::LocalPath(songKey, std::string(SongFiles::kTitle) + ".png").c_str());
  SongFiles::RequestPicture(songKey, SongFiles::kTitle, this, kTitlePriority);
}

void RaceMusicListStage::OnFinish(const std::string& name) {
  if (game->GetCurrentStageId() != kStageId) return;
  // Keys hold "_" themselves: the song is the name without the picture's
  // suffix, not the text before the first "_".
  SongRecord* song = Catalog()->FindSongByName(SongFiles::ResourceNameOf(name));
  RaceMusicListUIImpl* screen = Screen();
  if (song && song->listItem && screen) screen->SetRowPictures(static_cast<MYUI::Control*>(song->listItem), song);
}

const RaceMusicListStage::RaceSong* RaceMusicListStage::FindRaceSong(int32_t songId) const {
  for (const RaceSong& s : raceSongs_)
    if (s.songId == songId) return &s;
  return nullptr;
}

int32_t RaceMusicListStage::GetRaceSongEval(int32_t songId) const {
  const RaceSong* s = FindRaceSong(songId);
  return s ? s->evaluation : 0;
}

int32_t RaceMusicListStage::GetRaceLevelKey(const SongRecord* song) const {
  const RaceSong* s = song ? FindRaceSong(song->songId) : nullptr;
  if (s == nullptr) return 0;
  const int32_t key = s->levelKey;
  const int32_t mode = (key - 1) / 5, difficulty = (key - 1) % 5;
  // The range test has to come first: key 0 gives difficulty -1, which must not index levels. Key
  // 9 is in range but means difficulty 3, and is turned down.
  if (key >= 1 && key <= kLevelKeys && difficulty < kDifficulties && song->levels[mode][difficulty] > 0) return key;
  LB_LOG("RaceMusicListStage::GetRaceLevelKey...song %d: level key %d names no chart; the song's own chart is kept",
         song->songId, key);
  return 0;
}

void RaceMusicListStage::RequestMoreRows() {
  // BuildSongList leaves cursor_ at -1, so once a list is drawn this returns here.
  if (moreRows_ || cursor_ < 0) return;
  ShowLoading(false);
  moreRows_ = true;
}

}  // namespace GamePlay
