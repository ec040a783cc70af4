// The player's quests (stage 12): the progress the server reports, at most
// four quests in two lists of at most two, kept across visits; the quest
// popup shows them while the stage is current and asks here whether a
// quest is complete before its prize is claimed.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/stage.h"

class QuestUIImpl;
struct QuestStateInfo;

namespace GamePlay {

struct QuestEntry {
  int32_t questId = 0;  // key of table 19; 0 an empty slot
  int32_t progress = 0;
  uint8_t prizeTaken = 0;
};

class QuestStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kQuest;
  static constexpr size_t kSlots = 4;

  explicit QuestStage(Game* game);
  ~QuestStage() override;
  // The stage the registry made, or null.
  static QuestStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // The first slot holding the quest, or null.
  const QuestEntry* FindQuest(int32_t questId) const;
  // The quest has a table-19 row and its progress reached the row's target.
  static bool IsQuestComplete(const QuestEntry* entry);
  const std::array<QuestEntry, kSlots>& Quests() const { return quests_; }
  // The popup, made on the first entry; null before it.
  QuestUIImpl* Popup() const { return popup_; }
  // An answer's two lists, from the first slot on; the slots after them
  // are emptied.
  void StoreQuests(std::span<const QuestStateInfo> first, std::span<const QuestStateInfo> second);

 private:
  QuestUIImpl* popup_ = nullptr;
  std::array<QuestEntry, kSlots> quests_{};
};

}  // namespace GamePlay
