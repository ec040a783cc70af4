// PaPa song information (stage 38): the page between the PaPa song list and
// a PaPa play. It shows the selected PaPa song with the player's best
// result, asks for the song's top three (111, rank kind 15), plays the title
// music and, once the screen has accepted a start, fetches the song's cover
// afresh and starts the PaPa play of that song, through the PaPa loading
// stage (35).
//
// Energy: a start may have spent one. A cover that cannot be fetched ends
// the start, so that energy goes back before the player returns to the list.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"
#include "screens/kit/start_lock_port.h"

namespace GamePlay {

class PaPaMusicInfoImpl;
struct PapaSongRow;

class PaPaMusicInfoStage : public IStage, public LockingStart {
 public:
  static constexpr int kStageId = StageId::kPaPaMusicInfo;
  static constexpr int32_t kRankKind = 15;
  static constexpr int32_t kRankFirst = 0;
  static constexpr int32_t kRankCount = 25;
  static constexpr int32_t kTopRows = 3;
  static constexpr int32_t kPicturePriority = 1;
  static constexpr int32_t kPictureAttempts = 2;

  explicit PaPaMusicInfoStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  // Where the stage change under way goes: a start's spent unit stays only
  // on the way to the PaPa loading.
  void OnEventParam(int eventId, int param) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  // Queues the title picture of `resName` for `stage` unless it is on disk.
  static void RequestTitlePicture(PaPaMusicInfoStage* stage, const std::string& resName);

  PaPaMusicInfoImpl* GetWindow() const;
  bool IsStartLocked() const override;
  bool IsCoverRequested() const { return coverRequested; }
  const PapaSongRow* SongRow() const { return songRow; }

 private:
  void OnRankList(const MessageRecord& record);
  // The row's resource name when it may become a path, else empty.
  std::string ResName() const;
  bool IsCover(const std::string& fileName) const;
  // The play of the song shown begins: into the PaPa loading.
  void StartSong();

  bool coverRequested = false;
  const PapaSongRow* songRow = nullptr;  // not owned: table 17's
  int nextStage_ = -1;
};

}  // namespace GamePlay
