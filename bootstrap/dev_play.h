// Development play: `--dev-play SONG_ID:KEYS:DIFFICULTY` goes straight from
// the loaded tables to the loading of that play, as if it had been
// selected; `--dev-play papa:SONG_ID:DIFFICULTY` does the same for a PaPa
// song of table 17 once logged in; `--dev-autoplay` touches every note at
// the centre of its windows through the touch screen.
#pragma once

#include <cstdint>
#include <string>

#include "bootstrap/script_runner.h"
#include "core/event_manager.h"
#include "gameplay/autoplay.h"
#include "modes/papa/papa_autoplay.h"

namespace GamePlay {

class Game;

struct DevPlayRequest {
  bool papa = false;   // a PaPa song: no keys, difficulty 1 to 3
  int32_t songId = 0;
  int keys = 4;        // 4, 5 or 6
  int difficulty = 0;  // 0 easy, 1 normal, 2 hard; PaPa: 1 easy, 2 normal, 3 hard
};

// "SONG_ID:KEYS:DIFFICULTY" with KEYS 4/5/6 and DIFFICULTY 0/1/2, or
// "papa:SONG_ID:DIFFICULTY" with DIFFICULTY 1/2/3.
bool ParseDevPlay(const std::string& text, DevPlayRequest& out);

// For the script's keys and touches played by song time: whether the
// running play's song has reached `songMs` (a key-mode note of chart time
// `songMs` is at the centre of its windows then, a PaPa note of that tick
// is due), and when, on the game's clock. A play that is played so logs its
// judgements.
ScriptRunner::SongMoment PlaySongMoment(int32_t songMs, uint32_t* atMs);
// The script's finger on note `index` of the running PaPa play, a phase of
// ScriptRunner's at game time `atMs`, through the touch screen as a
// player's: down where the scene shows the note (a hold: its head), a
// slide's move its way, a hold's move onto its head, up where the finger
// is. False when there is no such play, note or finger.
bool TouchPaPaNote(int index, int phase, uint32_t atMs);

class DevPlay : public EventManagerHandler {
 public:
  // Without the tables the play cannot start; when nothing has loaded them
  // after this long of frames, the bundle's tables are loaded.
  static constexpr int32_t kTableWaitMs = 5000;

  DevPlay(Game& game, bool play, const DevPlayRequest& request, bool autoplay, bool clockLog);
  // With `--dev-login` a play waits for the login to reach the main page and
  // is a normal song (mode 0: the item page, the server's play start,
  // reports, the result).
  void PlayAfterLogin() { loggedInPlay_ = true; }
  // `--dev-trial PACK`: the key-mode play is a trial of that song pack
  // (play mode 4), which ends on the trial game over.
  void PlayAsTrial(int32_t packageId) { trialPack_ = packageId; }
  // `--dev-autoplay-skip EVERY`: the PaPa autoplay misses some notes.
  void SkipPaPaNotes(int every) { papaAutoplay_.SkipEvery(every); }
  ~DevPlay() override;

  void OnEvent(int id) override;
  // Before each frame: the table wait and the automatic touches.
  void BeforeFrame(int32_t elapsedMs);
  // The exit status the run should end with, or -1 to go on.
  int ExitCode() const { return exitCode_; }

 private:
  void Begin();
  // The PaPa selection, play mode 5 and the PaPa loading stage.
  void BeginPaPa();
  // The pack's record and title picture, as the shop has them before a
  // trial; false (and status 3) for a pack table 7 lacks.
  bool PrepareTrial();

  Game& game_;
  bool play_;
  DevPlayRequest request_;
  bool autoplay_;
  bool clockLog_;
  bool loggedInPlay_ = false;
  int32_t trialPack_ = 0;
  bool begun_ = false;
  bool tablesSeen_ = false;
  int32_t waited_ = 0;
  int exitCode_ = -1;
  bool scriptPending_ = false;
  TouchFeeder feeder_;
  PaPaAutoplay papaAutoplay_;
};

}  // namespace GamePlay
