// The floor start stage (16): the entry of a floor challenge. The server
// says which floor the player stands on and which node it holds (309);
// the stage shows it on the floor start screen, fetches the song's cover,
// sets the song, key mode, difficulty and play style, and starts play in
// play mode 1 through the loading stage. From here the player also passes
// a floor (377, then 326), opens the box that waits every fifth floor and
// changes the play speed. Short floors run through the same stage with
// `shortFloorId` set by the short floor stage.
//
// The stage is shared state of the floor modes: the action router, the
// login, the main page, the play, the reward box and the other floor
// stages read and write its public fields through Current(). It is also the
// play's view of the floor (FloorPlayView), installed while it lives.
//
// Energy: a start spends one before its flight. Leaving for anything but
// the loading stage gives it back, as the loading screen's back does.
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"
#include "data/table_records.h"
#include "gameplay/play/play_context.h"
#include "net/protocol/subs_308_348.h"
#include "screens/kit/start_lock_port.h"

namespace GamePlay {

class FloorStartImpl;
struct SongRecord;

// A node reference as the server sends it: `key` - 1 = key mode x 5 +
// difficulty (key mode 0, 1, 2: four, five, six lanes).
struct FloorNodeRef {
  int32_t nodeId = 0;
  uint16_t songId = 0;
  uint8_t key = 0;
};

class FloorStart : public IStage, public FloorPlayView, public LockingStart {
 public:
  static constexpr int kStageId = StageId::kFloorStart;
  static constexpr int kMaxNodes = 3;
  // A node key names key mode x 5 + difficulty + 1.
  static constexpr int kMaxNodeKey = 15;

  explicit FloorStart(Game* game);
  ~FloorStart() override;
  // The one floor start stage (the registry makes it), or null.
  static FloorStart* Current();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  void OnEventParam(int eventId, int param) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

  // Makes the first node's song current and shows the node, or shows why
  // it cannot be played.
  void OnSongInited();
  void StartFloorPlay();
  // The cover (and the title picture) on disk, or asked for.
  void CheckSongCover();
  void ShowNodes();
  void ApplyNodeStyle();
  // The node's key mode and difficulty as the chart's: the floor result's
  // retry repeats the node's song with them.
  void ApplyNodeSong();
  // The first node's goal as text; empty without its floor-node row.
  std::wstring GetNodeGoalText() const;
  const FloorNodeRef* GetNodeData() const { return nodes; }
  void ClearBoxPending() { boxPending = false; }
  // The waiting box: type 1 for a short floor, else 0; then stage 24.
  void OpenRewardBox() { GoToRewardBox(false, 0); }
  // The node passed every check: its row, its key, its song and a song
  // resource name that can be a path.
  bool IsNodePlayable() const { return nodePlayable_; }
  // The song of the first node in the catalogue, or null.
  SongRecord* GetSongRecord() const;
  FloorStartImpl* GetWindow() const;
  // The start button pressed, until its lock runs out.
  bool IsStartLocked() const override;

  // FloorPlayView: what the play and the score texts read of the floor.
  bool GetCurrentNodeId(int32_t& nodeId) const override;
  // The counts of the last floor result answer (zeros before one).
  FloorServerResult GetServerResult() const override;
  int32_t GetFloorValue() const override { return replay ? floorNumber : 0; }
  int32_t GetChallengeId() const override { return shortFloorId; }
  void ClearStartFlag() const override;

  // [SECTION] shared state
  bool fetchOnEnter = true;
  bool floorClosed = false;
  bool replay = false;
  uint8_t nodeCount = 0;
  FloorNodeRef nodes[kMaxNodes] = {};
  FloorNodeRow nodeRow = {};
  uint8_t nodeKey = 0;
  int32_t floorNumber = 0;
  bool boxPending = false;
  std::string coverFileName;
  bool coverDownloading = false;
  bool rankChangePending = false;
  FloorPlayerInfoNotify rankChange;
  bool coverReady = false;
  int32_t shortFloorId = 0;

 private:
  void OnFloorInfo(const MessageRecord& record);
  void OnPassAnswer(const MessageRecord& record);
  void OnPassOffer(const MessageRecord& record);
  void OnRankChange(const MessageRecord& record);
  void OnLevelUp(const MessageRecord& record);
  void OnAlertConfirmed();
  // The first node is one the game can play (IsNodePlayable); shows why
  // when it is not.
  bool CheckNode();
  void ShowMissingNode(const char* why);
  // A cover failed or does not decode: nothing waits for it any more, the
  // next start or return to the game asks again.
  void OnCoverFailed(const std::string& why);
  void GoToRewardBox(bool withShortFloorFlag, uint8_t flag);

  // The first node passed every check of CheckNode.
  bool nodePlayable_ = false;
  // Where the stage change under way goes.
  int nextStage_ = -1;
};

}  // namespace GamePlay
