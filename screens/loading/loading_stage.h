// Stage 1, before a key-mode play: the loading screen while the song the
// selecting screen chose is made ready in the caches folder (its audio
// when missing, its chart on every visit, the role's note pictures),
// each song file checked against the resource MD5 list; then the chart
// loaded (and its file deleted), the music primed and, after 100 ms, the
// play: stage 2 at once, or in a race after the server's play-start
// answer. Also fetches a song's cover for the rank stage before its play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stage.h"
#include "data/play_intent.h"

class LoadingUIImpl;

namespace GamePlay {

struct SongRecord;

class ResLoadingState {
 public:
  virtual ~ResLoadingState() = default;
  enum State : int32_t { kPending = 0, kLoaded = 1, kFailed = 2 };

  std::string name;
  bool required = false;
  int32_t state = kPending;
  int32_t retries = 0;
};

// The files of one visit, in the order they were asked for; every lookup
// is by the first entry of a name.
class ResLoadingList {
 public:
  virtual ~ResLoadingList() = default;

  void Add(const std::string& name, bool required);
  void Append(const ResLoadingState& entry) { entries_.push_back(entry); }
  void SetState(const std::string& name, int32_t state);
  int32_t GetRetryCount(const std::string& name) const;
  void AddRetry(const std::string& name);
  int IndexOf(const std::string& name) const;
  // Every entry loaded, or failed and not required; true when empty.
  bool IsComplete() const;
  void Clear() { entries_.clear(); }
  size_t Size() const { return entries_.size(); }
  const std::vector<ResLoadingState>& Entries() const { return entries_; }

 private:
  ResLoadingState* Find(const std::string& name);
  std::vector<ResLoadingState> entries_;
};

class LoadingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLoading;
  static constexpr int32_t kReadyDelayMs = 100;
  static constexpr int32_t kMaxRetries = 2;

  explicit LoadingStage(Game* game);
  ~LoadingStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;
  void OnProgress(const std::string& name, int percent) override;

  // Called every frame by the rank stage while it waits to play its song
  // `songId`: true once the song's cover is in the caches folder and the
  // loading has begun.
  bool LoadCoverForRank(int32_t songId);
  // The note pictures of the player's role that are not in the caches
  // folder, queued as optional entries.
  void LoadNoteImages();
  // The chart's mirror flag for this play.
  void ApplyMirror();

  // The progress value (0 to 100) of `percent` of the entry at `index`
  // among `count` entries.
  static int ProgressValue(int count, int index, int percent);

  LoadingUIImpl* GetWindow() const;
  const ResLoadingList& GetList() const { return resList; }

  int32_t elapsedAfterReady = 0;
  // The chart is read once after ready, and its file goes with the read: a
  // frame of 0 ms must not read it again.
  bool songLoaded = false;
  bool ready = false;
  bool startAllowed = false;
  bool requestSent = false;
  int32_t elapsed = 0;
  bool coverRequested = false;
  int32_t rankSongId = -1;  // the rank stage's song, while its cover comes
  ResLoadingList resList;
  // The play this visit loads, as its start handed it.
  PlayIntent play;

 private:
  // Queues a song file ("<res>.mp3" or a chart) into "res/song/<res>".
  void RequestSongFile(const std::string& resName, const std::string& fileName);
  void CheckSongFile(const std::string& resName, const std::string& name, bool audio);
  // Sets `ready` once every entry is settled.
  void CheckComplete();
  // The chart of the play's song and its music; false (with the alert
  // and the way back done) when the chart does not load.
  bool LoadSong();
  void GiveUp(const std::string& title, int messageText);
  void GiveUpWith(const std::string& title, const std::string& message);
  static std::string DownloadFailureText(int fallback);
  // The song of `play`; none without a usable resource name.
  const SongRecord* Song() const;
  // Hands the play to the play stage and changes to it.
  void EnterPlay();
  // The rank stage's song as a normal play.
  void StartRankPlay();
  // After the 100 ms: the play, the race's request, or the way back
  // without a login; true when the stage changed.
  bool StartPlay();
  // The tutorial's own chart and music, then its play after the 100 ms.
  void UpdateTutorial(int elapsedMs);
  // The audio failed its check three times: the play's energy back where
  // one was spent, and the way out.
  void AbandonBadAudio();
  // A callback about the rank stage's cover; true when it was one.
  bool EndCoverRequest();
};

}  // namespace GamePlay
