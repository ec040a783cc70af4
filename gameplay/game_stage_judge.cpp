// The key-mode play stage: touches on the lanes.
#include <algorithm>

#include "app/game.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"

namespace GamePlay {

int GameStage::LaneAtPoint(float x, float y) const {
  const LaneLayout& l = LaneLayoutFor(laneCount);
  for (int i = 0; i < l.count; ++i) {
    // The x range is half-open, so a point on the edge two adjoining lanes share belongs to the
    // right one; y takes both ends, 400 to 640.
    const float dx = x - l.hitX[i], dy = y - 400.0f;
    if (dx >= 0 && dx < l.hitWidth[i] && dy >= 0 && dy <= 240.0f) return i;
  }
  return -1;
}

void GameStage::OnTouchBegan(int slot, const short point[2]) {
  if (!point || laneTouches.empty()) return;
  const int lane = LaneAtPoint(point[0], point[1]);
  // Indexed unchecked: laneTouches needs an entry for each lane of the layout. A later finger
  // replaces the earlier one's id.
  if (lane >= 0) laneTouches[static_cast<size_t>(lane)] = slot;
}

void GameStage::OnTouchMoved(int slot, const short point[2]) {
  if (!point || laneTouches.empty()) return;
  const int lane = LaneAtPoint(point[0], point[1]);
  // Off the lanes, the finger keeps the lane it last pressed.
  if (lane < 0) return;
  // Cleared before the new lane is set, or the sweep would wipe that mark too.
  for (int& t : laneTouches)
    if (t == slot) t = -1;
  laneTouches[static_cast<size_t>(lane)] = slot;
}

void GameStage::OnTouchEnded(int slot, const short point[2]) {
  (void)point;
  // Found by id, so a lift outside the lanes still frees its lane.
  for (int& t : laneTouches)
    if (t == slot) t = -1;
}

void GameStage::JudgeFrame() {}

void GameStage::AutoMissNotes() {}

void GameStage::UpdateFingerEffects(int deltaMs) { (void)deltaMs; }

void GameStage::ForgetLive(const LiveNote* live) {
  for (TouchRecord& r : touches_) {
    if (r.held == live) r.held = nullptr;
    if (r.chainCurrent == live) r.chainCurrent = nullptr;
    // The remaining queue entries keep their order.
    r.chainQueue.erase(std::remove(r.chainQueue.begin(), r.chainQueue.end(), live), r.chainQueue.end());
  }
}

}  // namespace GamePlay
