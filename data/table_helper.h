// Typed lookups over a few tables, so that callers need not know key
// widths or field positions, and the player's progress on the map.
#pragma once

#include <cstdint>

#include "data/table_records.h"

namespace GamePlay {

class TableHelper {
 public:
  static TableHelper* GetInstance();

  // First buy-list record (in file order) of the item.
  const BuyNewRow* FindBuyNewByItem(int32_t itemId) const;
  // First character-property record (in file order) of the property type;
  // its display id names the property's icon.
  const CharacterPropertyRow* FindCharacterProperty(int32_t type) const;
  const LuckyTurntableRewardRow* FindLuckyTurntableReward(int32_t id) const;
  const LuckyTurntableTypeShowRow* FindLuckyTurntableTypeShow(int32_t kind) const;
  const ShareRow* FindShare(int32_t shareId) const;
  const MapRow* FindMapRow(int32_t rowId) const;
  const GuildSongRow* FindGuildSong(int32_t id) const;
  const NobleGiftRow* FindNobleGift(int32_t id) const;
  // First map record of the level and step (step counted from 1).
  const MapRow* FindMapRowByStep(int32_t level, int32_t step) const;
  int32_t GetMapRowId(int32_t level, int32_t step) const;
  // Greatest step number of the level; 0 when it has none above 0.
  int32_t GetMapMaxStep(int32_t level) const;
  // 0 when the parameter is missing.
  int32_t GetSysParam(int32_t id) const;
  // Value of the first used entry of the noble level with that key; never
  // looks past the fifteenth entry whatever the row's count says.
  int32_t GetNobleValue(int32_t level, int32_t key) const;

 private:
  TableHelper() = default;
};

// Packed as received with a floor result.
#pragma pack(push, 1)
struct MapStageInfo {
  uint16_t a;
  int32_t b;
  uint8_t c;
  int32_t d, e, f, g;
};
#pragma pack(pop)
static_assert(sizeof(MapStageInfo) == 23);

class MapProgress {
 public:
  static MapProgress* GetInstance();

  // Stores the level and caches its highest step; returns the level.
  int32_t SetLevel(int32_t level);
  int32_t GetLevel() const { return level_; }
  // `step` counts from 0 here and in every operation below taking a step.
  // Returns the row id of the step (0 when the table lacks it).
  int32_t SelectStep(int32_t step);
  // The selected step counted from 1, as the table's rows and
  // `highestStep` count them.
  int32_t GetSelectedStep() const { return selectedStep_; }
  int32_t GetSelectedStepRowId() const { return selectedRowId_; }
  const MapRow* GetSelectedStepRow() const;
  const MapRow* FindStepRow(int32_t step) const;
  bool HasStepRequirement(int32_t step) const;
  int32_t GetStepRequirement(int32_t step) const;
  int32_t GetStepValue(int32_t step) const;
  bool IsStepFlagSet(int32_t step) const;
  bool UpdateCanUnlockNext(int32_t step);
  bool CanUnlockNext() const { return canUnlockNext_; }
  void SetCurrentStep(int32_t value) { currentStep_ = value; }
  int32_t GetCurrentStep() const { return currentStep_; }
  void SetStarCount(int32_t value) { starCount_ = value; }
  int32_t GetStarCount() const { return starCount_; }
  void SetRefreshPending(bool flag) { refreshPending_ = flag; }
  bool IsRefreshPending() const { return refreshPending_; }
  void SetStageInfo(const MapStageInfo& info) { stageInfo_ = info; }
  const MapStageInfo& GetStageInfo() const { return stageInfo_; }

  // Read and written directly by the reward box and the map stage.
  int32_t highestStep = 0;
  bool levelClearedNoticePending = false;

 private:
  MapProgress() = default;
  int32_t level_ = 0;
  int32_t selectedRowId_ = 0;
  int32_t selectedStep_ = 0;
  int32_t currentStep_ = 0;
  int32_t starCount_ = 0;
  bool refreshPending_ = false;
  bool canUnlockNext_ = false;
  MapStageInfo stageInfo_{};
};

}  // namespace GamePlay
