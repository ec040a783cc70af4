// The message stage (stage 14): the messages other players left for this
// player, by kind (the server names up to six; three are tabs), fetched a
// page of 25 at a time (135/136) after the tab list (137/138). Choosing a
// message either opens the song's ranks (a record on the chart exists) or
// offers to play it, or says why it cannot be played.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/stage.h"
#include "net/protocol/bodies_116_160.h"

class MsgBoxUIImpl;

namespace GamePlay {

class MsgBoxStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMsgBox;
  static constexpr int kTabCount = 6;
  static constexpr int32_t kPageSize = 25;
  static constexpr int32_t kPlayAlertId = 21;
  static constexpr int32_t kActivityAlertId = 22;
  static constexpr int32_t kNoticeAlertId = 23;

  explicit MsgBoxStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  // Called by the screen.
  void SelectTab(int32_t tab);
  void RequestMore();
  void OpenMessage(int32_t index);

  MsgBoxUIImpl* GetWindow() const;
  struct Tab {
    uint8_t kind = 255;
    std::string name;
    int32_t loaded = 0;
    int32_t total = 0;
    int32_t newCount = 0;
    std::vector<MsgBoxEntryInfo> messages;
  };
  const Tab& GetTab(int32_t tab) const { return tabs_[static_cast<size_t>(tab)]; }
  int32_t SelectedKind() const { return selectedKind_; }
  bool IsBusy() const { return busy_; }

  // What a chosen message hands to the song selection: the key mode and
  // the difficulty the chart had before the challenge, -1 for none.
  static int32_t pendingKeyMode;
  static int32_t pendingDifficulty;

 private:
  // The tab of `kind`; -1 when no tab has it.
  int32_t TabOfKind(int32_t kind) const;
  void OnTabList(const FetchMsgBoxResponse& answer);
  void OnPage(const FetchMsgBoxPageResponse& answer);

  std::array<Tab, kTabCount> tabs_;
  int32_t selectedKind_ = 1;
  int32_t openedSongId_ = -1;  // the opened message's song, played from its alert
  bool ready_ = false;
  bool busy_ = false;
};

}  // namespace GamePlay
