// The short floor stage (32): short towers of floor nodes that the server
// offers for a limited time. Each is a row of the mission table combined
// with the player's progress from the server (373 -> 374). From here the
// player starts a floor (through the floor start stage, with its
// `shortFloorId`), resets a finished one (375 -> 376), opens a floor's box
// or the points box (the reward box stage) and pages through the friend
// ranks of the short floors (324 kind 12 -> 325).
//
// The stage is the screen's way to the server: the window reaches it
// through GetInstance().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "net/protocol/subs_349_390.h"

class ShortFloorModeImpl;

namespace GamePlay {

struct MissionRow;

// One floor of the list: the server's record and its table row (never
// null in the list).
struct ShortFloorEntry {
  ShortFloorInfo info;
  const MissionRow* row = nullptr;
  // Progress past the last node.
  bool IsFinished() const;
};

class ShortFloorModeStage : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kShortFloorMode;
  static constexpr int kListTimeoutId = 3;
  static constexpr float kListTimeoutMs = 6000.0f;
  // What one answer may put on screen; further records are dropped.
  static constexpr size_t kMaxFloors = 32;
  static constexpr int32_t kRankKind = 12;
  static constexpr int32_t kRankRefreshKind = 13;
  static constexpr int32_t kRankPage = 25;
  static constexpr int32_t kResetAlert = 33;
  static constexpr int32_t kNoGoldAlert = 35;

  explicit ShortFloorModeStage(Game* game);
  ~ShortFloorModeStage() override;
  // The one short floor stage (the registry makes it), or null.
  static ShortFloorModeStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnFinish(const std::string& name) override;
  void OnEvent(int eventId) override;

  void OnResponseTimeout(int id, int code) override;
  void OnReconnectResult(int result) override;
  void StartReconnect() override;

  void QueryFloors();
  void ShowScreen();
  void ShowFloors();
  // A title picture by its id's decimal text, fetched unless cached.
  void DownloadTitlePicture(const std::string& name);
  void RequestRankPage();
  void ReloadRanks();
  void StartFloor(int32_t floorId);
  void OpenFloorBox(int32_t floorId);
  void OpenPointsBox();
  void SendResetFloor(int32_t floorId);

  ShortFloorModeImpl* GetWindow() const;
  const std::vector<ShortFloorEntry>& Floors() const { return floors_; }
  int32_t RankTotal() const { return rankTotal_; }
  int32_t Collected() const { return collected_; }
  int32_t Needed() const { return needed_; }
  // The cached title picture of a picture id.
  static std::string TitlePicturePath(int32_t pictureId);

 private:
  void OnFloorList(const MessageRecord& record);
  void OnResetAnswer(const MessageRecord& record);
  void OnRankPage(const MessageRecord& record);
  const ShortFloorEntry* FindFloor(int32_t floorId) const;

  std::vector<ShortFloorEntry> floors_;
  // -1 until a rank page of this list arrives (again after every reload).
  int32_t rankTotal_ = -1;
  int32_t collected_ = 0;
  int32_t needed_ = 0;
};

}  // namespace GamePlay
