/*
 * Parses the development play request, starts that play once the tables (and, if asked for, the
 * login) are there, and feeds automatic touches to the running stage. Events only set flags:
 * tables loaded, play stage entered. BeforeFrame, called with the elapsed time of each frame,
 * reads those flags and does the work, first starting the play through Begin and later handing the
 * stage its touches. The free functions at the end let a script follow the song's clock and touch
 * PaPa notes.
 */
#include "bootstrap/dev_play.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "gameplay/play/play_start.h"
#include "screens/loading/loading_stage.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/song_package.h"
#include "data/table_reader.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_style.h"
#include "modes/papa/select_song_info.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "shop/tried_song_pack.h"

namespace GamePlay {

namespace {

// Accepts a number only if strtol used up the whole text and the value lies in lo to hi, so "12x"
// and "" fail. `out` may be written even on failure, so callers use it only after true.
bool ParseInt(const std::string& text, long lo, long hi, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but doesn't clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  out = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

constexpr int32_t kAutoplayClockLogMs = 10000;

}  // namespace

// Leaves `out` untouched when it returns false, since the values are stored only after all parts
// have passed.
bool ParseDevPlay(const std::string& text, DevPlayRequest& out) {
  static constexpr std::string_view kPaPa = "papa:";
  if (text.starts_with(kPaPa)) {
    // For "papa:12:3" the rest is "12:3", giving song 12 and difficulty 3. A further colon would
    // land in the difficulty part and fail there.
    const std::string rest = text.substr(kPaPa.size());
    const size_t colon = rest.find(':');
    long song = 0, difficulty = 0;
    if (colon == std::string::npos || !ParseInt(rest.substr(0, colon), 1, 65535, song) ||
        !ParseInt(rest.substr(colon + 1), 1, 3, difficulty))
      return false;
    out = DevPlayRequest{};
    out.papa = true;
    out.songId = static_cast<int32_t>(song);
    out.difficulty = static_cast<int>(difficulty);
    return true;
  }
  const size_t a = text.find(':');
  // With no first colon, b becomes npos too, so one check covers both. For "12:5:2", a is 2 and b
  // is 4, which cuts out "12", "5" and "2".
  const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
  if (b == std::string::npos) return false;
  long song = 0, keys = 0, difficulty = 0;
  if (!ParseInt(text.substr(0, a), 0, 65535, song) || !ParseInt(text.substr(a + 1, b - a - 1), 4, 6, keys) ||
      !ParseInt(text.substr(b + 1), 0, 2, difficulty))
    return false;
  out.papa = false;
  out.songId = static_cast<int32_t>(song);
  out.keys = static_cast<int>(keys);
  out.difficulty = static_cast<int>(difficulty);
  return true;
}

// Registers for events at once, so that a table load or stage entry after this point is noticed;
// the destructor removes the handler again.
DevPlay::DevPlay(Game& game, bool play, const DevPlayRequest& request, bool autoplay, bool clockLog)
    : game_(game), play_(play), request_(request), autoplay_(autoplay), clockLog_(clockLog) {
  EventManager::GetInstance()->AddHandler(this);
  // The catalogue takes the song tables only once it exists.
  if (play_) SongCatalog::GetInstance();
}

DevPlay::~DevPlay() {
  EventManager::GetInstance()->RemoveHandler(this);
}

void DevPlay::OnEvent(int id) {
  if (id == GameEvent::kTablesLoaded) {
    tablesSeen_ = true;
  } else if (id == GameEvent::kPlayStageEntered) {
    // Set anew on each stage entry, so a replayed or later play gets its own script; BeforeFrame
    // clears it once the script is handed over.
    scriptPending_ = autoplay_;
    // The clock lines measure the song's play, not the tutorial's game.
    if (clockLog_) {
      if (GameStage* stage = GameStage::GetInstance()) stage->SetClockLogInterval(game_.tutorialRunning ? -1 : 0);
    }
  }
}

// The row is looked up before anything is selected, so an unknown song only sets the exit status
// and leaves the selection as it was.
void DevPlay::BeginPaPa() {
  PaPaGaming::SelectSongInfo* selection = PaPaGaming::SelectSongInfo::GetInstance();
  if (!selection->FindSongRow(request_.songId, request_.difficulty)) {
    LB_LOG("lanebeat: --dev-play: no PaPa song %d of difficulty %d in table 17", request_.songId, request_.difficulty);
    exitCode_ = 3;
    return;
  }
  // As if chosen on the PaPa list: the song information the play's ways
  // back lead to shows it.
  selection->SelectPaPaSong(request_.songId, request_.difficulty, kGamePaPa);
  const PlayIntent play = PaPaPlayOf(request_.songId, request_.difficulty, game_.GetCurrentStageId());
  LB_LOG("lanebeat: --dev-play PaPa song %d, difficulty %d, play mode %d", play.songId, play.difficulty, play.mode);
  StartPaPaPlay(game_, play);
}

// Has to succeed before the trial mode is set and the play starts; on false, Begin returns without
// starting anything.
bool DevPlay::PrepareTrial() {
  SongPackageList* packs = SongPackageList::GetInstance();
  packs->Load();
  const PackageRecord* pack = packs->FindById(trialPack_);
  if (!pack) {
    LB_LOG("lanebeat: --dev-trial: no song pack %d in table 7", trialPack_);
    exitCode_ = 3;
    return false;
  }
  TriedSongPack::GetInstance()->trialPackageId = trialPack_;
  constexpr int32_t kPicturePriority = 1;
  SongFiles::RequestPackTitle(pack->packageName, nullptr, kPicturePriority);
  return true;
}

void DevPlay::Begin() {
  // Set before any check, so a request that fails isn't tried again on every following frame.
  begun_ = true;
  if (request_.papa) {
    BeginPaPa();
    return;
  }
  SongCatalog* catalog = SongCatalog::GetInstance();
  const SongRecord* song = catalog->FindSong(request_.songId);
  if (!song) {
    LB_LOG("lanebeat: --dev-play: no song %d in the song table", request_.songId);
    exitCode_ = 3;
    return;
  }
  SongChart* chart = SongChart::GetInstance();
  // Keys 4, 5 and 6 become key modes 0, 1 and 2.
  chart->keyMode = request_.keys - 4;
  chart->difficulty = request_.difficulty;
  // Without a login there is no server to start a play with: the play is
  // a novice one (no exchange, no item page, the default note pictures).
  game_.playMode = loggedInPlay_ ? kPlayNormal : kPlayNovice;
  if (trialPack_ > 0) {
    if (!PrepareTrial()) return;
    game_.playMode = kPlayTrial;
  }
  LB_LOG("lanebeat: --dev-play song %d, %d keys, difficulty %d, play mode %d", request_.songId, request_.keys,
         request_.difficulty, game_.playMode);
  StartPlay(game_, SelectedPlay(game_, song->songId));
}

// The order matters: the table wait comes first, so a play can begin in the very call that loads
// the tables, and the touches come last because they need a running stage.
void DevPlay::BeforeFrame(int32_t elapsedMs) {
  if (play_ && !tablesSeen_) {
    waited_ += elapsedMs;
    // With frames of 16 ms the wait ends on frame 313, at 5008 ms.
    if (waited_ >= kTableWaitMs) {
      // Set even if there is no table reader, so the fallback runs only once.
      tablesSeen_ = true;
      if (TableReader* tables = TableReader::GetInstance()) {
        LB_LOG("lanebeat: --dev-play: no table load after %d ms; loading the bundle's tables", waited_);
        tables->LoadAllTables();
      }
    }
  }
  // Logged in, a play begins from the main page: the login is over and the
  // player's song data are in.
  if (play_ && !begun_ && tablesSeen_ &&
      (!loggedInPlay_ || (MessageManager::GetInstance()->m_bLoggedIn && game_.GetCurrentStageId() == StageId::kMainPage)))
    Begin();
  // The tutorial's chart is played by its own demonstration.
  if (!autoplay_ || game_.tutorialRunning || !gTouchScreen) return;
  if (game_.GetCurrentStageId() == StageId::kPaPaGame) {
    // The stage asks for the touches of each span it judges.
    if (scriptPending_) {
      scriptPending_ = false;
      papaAutoplay_.Begin(game_, *gTouchScreen);
    }
    return;
  }
  if (game_.GetCurrentStageId() != StageId::kGame) return;
  GameStage* stage = GameStage::GetInstance();
  // Returning here keeps scriptPending_ set, so the script is tried again on the next frame.
  if (!stage) return;
  if (scriptPending_) {
    scriptPending_ = false;
    const SongChart& chart = *SongChart::GetInstance();
    feeder_.SetScript(BuildAutoplayScript(chart, stage->GetLaneCount(), stage->judgeCentre));
    // The stage asks for the touches of each span it judges.
    feeder_.FeedInto(gTouchScreen);
    // The stage is given a pointer to a member, so this object has to stay alive for as long as
    // the stage asks it for touches.
    stage->SetTouchSource(&feeder_);
    // With the clock log switched on, OnEvent has already chosen the interval, which this must not
    // replace.
    if (!clockLog_) stage->SetClockLogInterval(kAutoplayClockLogMs);
    stage->SetJudgementLog(true);
  }
}

// A PaPa play is asked first and answers for itself; otherwise the key-mode stage is used. kNoPlay
// means there is no play to measure, while kNotYet means the caller can ask again later.
ScriptRunner::SongMoment PlaySongMoment(int32_t songMs, uint32_t* atMs) {
  Game* game = Game::GetInstance();
  bool reached = false;
  if (game && PaPaSongMoment(*game, songMs, &reached, atMs))
    return reached ? ScriptRunner::SongMoment::kReached : ScriptRunner::SongMoment::kNotYet;
  GameStage* stage = GameStage::GetInstance();
  if (!game || !stage || game->GetCurrentStageId() != StageId::kGame) return ScriptRunner::SongMoment::kNoPlay;
  stage->SetJudgementLog(true);
  // Before the music starts, and while paused, the clock stands.
  if (!stage->started) return ScriptRunner::SongMoment::kNotYet;
  // The judge centre shifts the moment: for song time 1000 and a centre of 20.4, due is 1020.
  const int32_t due = songMs + static_cast<int32_t>(std::lround(stage->judgeCentre));
  if (due > stage->FrameClock()) return ScriptRunner::SongMoment::kNotYet;
  // The clock stood at `due` that long before it last moved.
  if (atMs) *atMs = stage->ClockMovedAt() - static_cast<uint32_t>(stage->FrameClock() - due);
  return ScriptRunner::SongMoment::kReached;
}

// Adds the current game and touch screen and passes on to the overload that takes them; false if
// either is missing.
bool TouchPaPaNote(int index, int phase, uint32_t atMs) {
  Game* game = Game::GetInstance();
  return game && gTouchScreen && TouchPaPaNote(*game, *gTouchScreen, index, phase, atMs);
}

}  // namespace GamePlay
