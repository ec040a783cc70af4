// Song information (stage 15): the last stop before a key-mode play. It
// shows the song information screen with the top bar, asks for the song's
// short rank list (111) and, in a race, the player's race best (338), and
// fetches the title picture. Once the screen has started the song, it
// makes sure the cover picture is there and goes on to the loading stage.
//
// Energy: a start may have spent one energy (the screen's start
// animation). Leaving for anything but the loading stage gives it back,
// as the loading screen's back does; the loading stage takes it over.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"
#include "screens/kit/start_lock_port.h"

namespace GamePlay {

class MusicInfoImpl;
struct SongRecord;

class MusicInfoStage : public IStage, public LockingStart {
 public:
  static constexpr int kStageId = StageId::kMusicInfo;
  static constexpr int32_t kPicturePriority = 1;

  explicit MusicInfoStage(Game* game);
  ~MusicInfoStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEventParam(int eventId, int param) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  // The song the screen shows and starts, handed over by the screen that
  // chose it just before changing here; back from a play (its loading,
  // the play, its result or its game over), the song of the play started.
  void ShowSong(int32_t songId);
  int32_t SongId() const { return songId_; }
  // The shown song's record; null when none was handed over or the
  // catalogue no longer has it.
  SongRecord* Song() const;
  // The stage the registry made (null before).
  static MusicInfoStage* GetInstance();

  // The screen's mark buttons: sends 143 (1 add, 0 remove).
  void MarkSong(int32_t songId, int32_t flag);
  void DownloadTitlePicture(const std::string& resName);
  // The application became active while this stage is current.
  void OnAppActive();

  MusicInfoImpl* GetWindow() const;
  bool IsStartLocked() const override;
  bool IsCoverRequested() const { return coverRequested_; }
  bool IsTitleRequested() const { return titleRequested_; }

 private:
  void OnRankList(const MessageRecord& record);
  void StartShownSong();

  bool coverRequested_ = false;
  bool titleRequested_ = false;
  int32_t nextStage_ = -1;  // where the stage change under way goes
  int32_t songId_ = -1;
};

}  // namespace GamePlay
