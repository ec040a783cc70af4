// The PaPa message list (stage 39): messages other players left about
// their PaPa results. The message-box overview of the PaPa kind (137 of
// kind 3, answered by 138) names up to six message kinds and their unread
// counts; the first overview of the process fixes the kinds and the one
// shown. Its messages come 25 at a time (412, answered by 413) as the list
// is scrolled near its end, one request outstanding at most.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/stage.h"
#include "net/protocol/subs_391_417.h"

struct FetchMsgBoxResponse;
struct FetchPaPaMsgBoxResponse;
class PaPaMsgBoxUIImpl;

namespace GamePlay {

class PaPaMsgBoxStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaMsgBox;
  static constexpr int32_t kSlots = 6;
  static constexpr int32_t kPageSize = 25;
  // The overview's kind of the PaPa messages.
  static constexpr int32_t kOverviewKind = 3;
  // The general message box's alerts, answered wherever they were raised.
  static constexpr int32_t kPlayAlertId = 21;
  static constexpr int32_t kActivityAlertId = 22;
  static constexpr int32_t kNoticeAlertId = 23;

  explicit PaPaMsgBoxStage(Game* game);
  ~PaPaMsgBoxStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  // The next page of the current kind unless one is outstanding or the
  // kind is complete.
  void RequestNextPage();
  // The entry at `index` of the current kind; null outside the list.
  const PaPaMsgEntry* GetEntry(int32_t index) const;

  PaPaMsgBoxUIImpl* GetWindow() const;
  int32_t CurrentKind() const { return currentKind_; }
  bool IsPagePending() const { return pagePending_; }

 private:
  // The slot that keeps `kind`; 0 when none does.
  int32_t SlotOf(int32_t kind) const;
  void OnOverview(const FetchMsgBoxResponse& answer);
  void OnPage(const FetchPaPaMsgBoxResponse& page);

  int32_t currentKind_ = 0;
  std::array<int32_t, kSlots> unread_{};
  std::array<int32_t, kSlots> loaded_{};
  std::array<int32_t, kSlots> total_{};
  std::array<std::vector<PaPaMsgEntry>, kSlots> entries_;
  std::array<int32_t, kSlots> kinds_{};
  bool kindsKnown_ = false;
  bool pagePending_ = false;
};

}  // namespace GamePlay
