#include "gameplay/play/play_context.h"

#include "app/game.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "ui/label.h"

namespace GamePlay {
namespace {
const VersusMatchView* gVersusView = nullptr;
SongSelectionView* gSelectionView = nullptr;
const PlayRoleView* gRoleView = nullptr;
PlayItemView* gItemView = nullptr;
const FloorPlayView* gFloorView = nullptr;
const GuildSongView* gGuildView = nullptr;
PlayShopView* gShopView = nullptr;
}  // namespace

// The flag alone is enough: with no match running but a room chosen, a row whose skills byte is 0
// still blocks. With neither set, the room table is not consulted.
bool VersusMatchView::IsRoomSkillBlocked() const {
  return (IsMatchRunning() || IsRoomFlagSet()) && RoomForbidsSkills(GetRoomId());
}

void SetVersusMatchView(const VersusMatchView* view) { gVersusView = view; }
bool IsVersusMatchRunning() { return gVersusView && gVersusView->IsMatchRunning(); }
bool IsVersusRoomSkillBlocked() { return gVersusView && gVersusView->IsRoomSkillBlocked(); }
const VersusMatchView& CurrentMatchView() {
  // Only the pure method needs a body; the inherited room flag is false, so the skill check also
  // answers false.
  class NoMatch : public VersusMatchView {
   public:
    bool IsMatchRunning() const override { return false; }
  };
  static const NoMatch none;
  return gVersusView ? *gVersusView : none;
}

void SetPlayShopView(PlayShopView* view) { gShopView = view; }
PlayShopView& CurrentShopView() {
  static PlayShopView none;
  return gShopView ? *gShopView : none;
}

namespace {
const ResultLinks* gResultLinks = nullptr;
}
void SetResultLinks(const ResultLinks* links) { gResultLinks = links; }
const ResultLinks& CurrentResultLinks() {
  static ResultLinks none;
  return gResultLinks ? *gResultLinks : none;
}
// Defined here because the header only forward-declares the picture type.
void ResultLinks::ShowRolePicture(MYUI::Picture* picture) const {
  if (picture) picture->SetVisible(false);
}

bool RoomForbidsSkills(int32_t roomId) {
  const TableReader* tables = TableReader::GetInstance();
  const RoomRow* row = tables ? tables->Find<RoomRow>(roomId) : nullptr;
  return row && row->skillsAllowed == 0;
}

int CurrentPlayMode() {
  Game* game = Game::GetInstance();
  return game ? game->playMode : kPlayNormal;
}

void SetSongSelectionView(SongSelectionView* view) { gSelectionView = view; }
void SetCurrentGameKind(int kind) {
  if (gSelectionView) gSelectionView->SetGameKind(kind);
}
const PapaSongRow* SelectedPaPaSongRow() { return gSelectionView ? gSelectionView->GetSelectedPaPaRow() : nullptr; }
// An installed view wins over the play mode: if it reports key mode during kPlayPaPa, the result
// is 1. Without a view that mode gives 2.
int CurrentGameKind() {
  if (gSelectionView) return gSelectionView->GetGameKind();
  const int mode = CurrentPlayMode();
  return mode == kPlayPaPa || mode == kPlayPaPaTutorial ? kGamePaPa : kGameKeyMode;
}

void SetPlayRoleView(const PlayRoleView* view) { gRoleView = view; }
bool HasCurrentRole() { return gRoleView && gRoleView->HasCurrentRole(); }
int32_t GetCurrentRoleProperty(int32_t type) { return gRoleView ? gRoleView->GetCurrentRoleProperty(type) : 0; }

namespace {
class NoRole : public PlayRoleView {
 public:
  bool HasCurrentRole() const override { return false; }
  int32_t GetCurrentRoleProperty(int32_t) const override { return 0; }
};
// Grades come back unchanged, so a caller comparing before and after sees no improvement.
class NoItems : public PlayItemView {
 public:
  bool UseItem(int32_t) override { return false; }
  int ApplyProtectItems(int grade, int) override { return grade; }
  int ApplyUpgradeItems(int grade) override { return grade; }
  bool IsItemEffectRunning() const override { return false; }
};
}  // namespace

const PlayRoleView& CurrentRoleView() {
  static const NoRole none;
  return gRoleView ? *gRoleView : none;
}

void SetPlayItemView(PlayItemView* view) { gItemView = view; }
// Not a mere query: true means an item was consumed, so ask only once the item is really needed.
bool UsePlayItem(int32_t itemId) { return gItemView && gItemView->UseItem(itemId); }
int ApplyProtectItems(int grade, int lane) { return gItemView ? gItemView->ApplyProtectItems(grade, lane) : grade; }
int ApplyUpgradeItems(int grade) { return gItemView ? gItemView->ApplyUpgradeItems(grade) : grade; }
bool IsItemEffectRunning() { return gItemView && gItemView->IsItemEffectRunning(); }
PlayItemView& CurrentItemView() {
  static NoItems none;
  return gItemView ? *gItemView : none;
}

void SetFloorPlayView(const FloorPlayView* view) { gFloorView = view; }
const FloorPlayView& CurrentFloorView() {
  class NoFloor : public FloorPlayView {
   public:
    bool GetCurrentNodeId(int32_t&) const override { return false; }
    FloorServerResult GetServerResult() const override { return {}; }
  };
  static const NoFloor none;
  return gFloorView ? *gFloorView : none;
}
void SetGuildSongView(const GuildSongView* view) { gGuildView = view; }

// On false without a view, nodeId keeps the caller's old value; test the result before reading it.
bool GetCurrentFloorNodeId(int32_t& nodeId) { return gFloorView && gFloorView->GetCurrentNodeId(nodeId); }
FloorServerResult GetFloorServerResult() { return gFloorView ? gFloorView->GetServerResult() : FloorServerResult{}; }
const GuildSongRow* GetGuildSongRow() { return gGuildView ? gGuildView->GetGuildSongRow() : nullptr; }

}  // namespace GamePlay
