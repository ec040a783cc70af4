// The start of a friends' floor (stage 57): the map step the map selected
// in MapProgress, played as a friends' floor. The step's row of the map
// table names the song, key mode, difficulty, goal, floor number, play
// style and whether its ranking is renewed; the stage shows them, lists
// how the player's friends rank on that floor (499 -> 500, 25 rows a
// page), makes sure the song's cover is on the device, and once the start
// button's energy flight is over starts play in play mode 8 through the
// loading stage.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"
#include "screens/kit/start_lock_port.h"

class FriendsFloorStartUIImpl;

namespace GamePlay {

struct MapRow;
struct SongRecord;

class FriendsFloorStartStage : public IStage, public LockingStart {
 public:
  static constexpr int kStageId = StageId::kFriendsFloorStart;
  static constexpr int32_t kRankKind = 19;
  static constexpr int32_t kPageSize = 25;

  explicit FriendsFloorStartStage(Game* game);
  ~FriendsFloorStartStage() override;
  // The one stage (the registry makes it), or null.
  static FriendsFloorStartStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  void OnEventParam(int eventId, int param) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;

  // Asks for the next page of friend ranks (the screen, when the list is
  // pulled past its end).
  void RequestFriendRanks();
  std::wstring GetConditionText() const;
  FriendsFloorStartUIImpl* GetWindow() const;
  // The screen ignores taps meanwhile, and the top bar's back.
  bool IsBusy() const;
  bool IsStartLocked() const override { return IsBusy(); }

  // The friends' floor being played; its result shows and shares it.
  int32_t floorNumber = 0;
  bool coverReady = false;
  bool coverRequested = false;
  bool rankRenewal = false;
  // Rows the server holds for this floor's friend ranking; -1 until an
  // answer of this visit.
  int32_t friendRankTotal = -1;
  SongRecord* song = nullptr;
  std::string awaitedCover;

 private:
  void OnSongInited();
  // The step's row when its key mode and difficulty can be played, else
  // null (logged).
  const MapRow* PlayableStepRow() const;
  void ApplyPlayStyle(int32_t style);
  void CheckSongFiles();
  void StartGame();
  void OnFriendRanks(const MessageRecord& record);
  int nextStage_ = -1;
};

}  // namespace GamePlay
