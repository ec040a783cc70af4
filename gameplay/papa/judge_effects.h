// What pops up where a PaPa note is judged: the judgement word
// (EvaluateEffect), the hit clip chosen by the note's kind
// (EvaluateNoteEffect) and the combo number (NumEffect). Each is a small
// manager whose visible pieces are items of a process-wide pool per class,
// reused from note to note: a note owns at most one item of each class, and
// a second judgement of the same note (a hold's later points) restarts it.
// Items draw with game boards, so they lie above every board made before
// their first use.
//
// [SECTION] the pool
// [SECTION] the saved-judgement layer
// [SECTION] judgement word
// [SECTION] note hit
// [SECTION] combo number
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gameplay/effect_base.h"
#include "gameplay/papa/papa_play_state.h"

namespace GamePlay {

class GameBoard;

// ---------------------------------------------------------------------------
// [SECTION] the pool

// Items of one effect class: a used bit and an owned item per index. Items
// are only destroyed when the pool is cleared.
template <class Item>
class EffectPool {
 public:
  // The lowest free index, or a new item appended.
  int Acquire() {
    for (size_t i = 0; i < used.size(); ++i) {
      if (used[i]) continue;
      used[i] = true;
      return static_cast<int>(i);
    }
    items.push_back(std::make_unique<Item>());
    used.push_back(true);
    return static_cast<int>(items.size()) - 1;
  }
  void Free(int index) {
    if (index >= 0 && index < Size()) used[static_cast<size_t>(index)] = false;
  }
  // The first item of that key, in use or not.
  Item* Find(int32_t key) const {
    for (const auto& item : items)
      if (item->key == key) return item.get();
    return nullptr;
  }
  Item* At(int index) const { return index >= 0 && index < Size() ? items[static_cast<size_t>(index)].get() : nullptr; }
  bool IsUsed(int index) const { return index >= 0 && index < Size() && used[static_cast<size_t>(index)]; }
  int Size() const { return static_cast<int>(items.size()); }
  void Clear() {
    items.clear();
    used.clear();
  }
  // Every item advances, used or not; a finished one frees its index.
  void Update(int elapsedMs) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->UpdateItem(elapsedMs)) Free(static_cast<int>(i));
  }

  std::vector<bool> used;
  std::vector<std::unique_ptr<Item>> items;
};

// ---------------------------------------------------------------------------
// [SECTION] the saved-judgement layer

// The PaPa play screen's own pictures for a judgement an item or skill
// saved: a great (final 1 from 2), a perfect (final 1 from 3) and a miss
// (final 2 from 3), for side 0 or 1. The PaPa play layer implements it.
class PaPaJudgeLayer {
 public:
  virtual ~PaPaJudgeLayer() = default;
  virtual void ShowGreatEffect(int side, float x, float y) = 0;
  virtual void ShowPerfectEffect(int side, float x, float y) = 0;
  virtual void ShowMissEffect(int side, float x, float y) = 0;
  virtual void HideGreatEffect(int side) = 0;
  virtual void HidePerfectEffect(int side) = 0;
  virtual void HideMissEffect(int side) = 0;
};
// Not owned; null while there is no play layer.
void SetPaPaJudgeLayer(PaPaJudgeLayer* layer);
PaPaJudgeLayer* CurrentPaPaJudgeLayer();

// What an item keeps of its note when it starts, so that it never reads a
// note of a chart that has gone.
struct EffectNote {
  int32_t kind = 0;
  bool randomMark = false;
  int32_t slideDirection = -1;
};

// ---------------------------------------------------------------------------
// [SECTION] judgement word

class EvaluateItem final : public EffectBase {
 public:
  EvaluateItem();
  ~EvaluateItem();
  void Start();
  // True when finished.
  bool UpdateItem(int elapsedMs);

  GameBoard* board = nullptr;
  int32_t elapsed = 0;
  bool active = false;
  int32_t order = 0;
  int32_t key = -1;
  int32_t grade = 0;
  LaneSlot lane;
  EffectNote note;
};

class EvaluateEffect final : public EffectBase {
 public:
  EvaluateEffect();
  ~EvaluateEffect();
  void Update(int elapsedMs) override;
  void Release() override;
  void ClearPool() override;
  void Show(const LaneSlot& lane, int32_t x, int32_t y, int32_t grade, int32_t order);

  static EffectPool<EvaluateItem>& Pool();
};

// ---------------------------------------------------------------------------
// [SECTION] note hit

class EvaluateNoteItem final : public EffectBase {
 public:
  static constexpr int kBoardCount = 5;
  EvaluateNoteItem();
  ~EvaluateNoteItem();
  // For a new item or another note's.
  void Start();
  // Another judgement of the note the item shows.
  void Continue();
  bool UpdateItem(int elapsedMs);
  // The board the start chose, -1 none.
  int ChosenBoard() const;

  GameBoard* boards[kBoardCount] = {};
  int32_t holdMs = 0;
  int32_t elapsed = 0;
  bool active = false;
  int32_t key = -1;
  int32_t grade = 0;
  LaneSlot lane;
  EffectNote note;
};

class EvaluateNoteEffect final : public EffectBase {
 public:
  // Hold time an item must have gathered before a later point replays it.
  static constexpr int32_t kReplayAfterMs = 151;
  EvaluateNoteEffect();
  ~EvaluateNoteEffect();
  void Update(int elapsedMs) override;
  void Release() override;
  void ClearPool() override;
  void Show(const LaneSlot& lane, int32_t key, int32_t x, int32_t y, int32_t grade);

  static EffectPool<EvaluateNoteItem>& Pool();
};

// ---------------------------------------------------------------------------
// [SECTION] combo number

class NumItem final : public EffectBase {
 public:
  static constexpr int kDigits = 4;
  // Numbers beyond four digits show as this.
  static constexpr int32_t kLargest = 9999;
  NumItem();
  ~NumItem();
  void Start();
  bool UpdateItem(int elapsedMs);

  GameBoard* boards[kDigits] = {};
  int32_t elapsed = 0;
  bool active = false;
  int32_t number = 0;
  int32_t key = -1;
  int32_t grade = 0;
  LaneSlot lane;
};

class NumEffect final : public EffectBase {
 public:
  NumEffect();
  ~NumEffect();
  void Update(int elapsedMs) override;
  void Release() override;
  void ClearPool() override;
  void Show(const LaneSlot& lane, int32_t number, int32_t grade, int32_t x, int32_t y);

  static EffectPool<NumItem>& Pool();
};

}  // namespace GamePlay
