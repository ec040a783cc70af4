// The PVP result list's stage (45): shows the player's recent matches from
// the result list answer (441) that the room list asked for before it
// changed here; it sends no list request of its own. A decided row asks
// for that match's comparison (442), which the comparison stage answers.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stage.h"
#include "net/protocol/shared_structs.h"

class PvpListUIImpl;

namespace GamePlay {

class PvpListStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpList;
  static constexpr size_t kMaxResults = 20;

  explicit PvpListStage(Game* game);
  ~PvpListStage() override;
  // The one stage (the registry makes it), or null.
  static PvpListStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // The result id of row `index` (0-based) of the last accepted list; a
  // zero id past the end.
  LongId GetEntryId(size_t index) const;
  PvpListUIImpl* Screen() const;

  // The result ids of the rows, in row order.
  std::vector<LongId> ResultIds;
};

}  // namespace GamePlay
