// What the screens ask of the sharing feature: whether a share may be
// offered, the share board for a screen, the records of what was shared,
// and the share screens that are cards of their own. The social feature
// answers; bootstrap wires it. Every default logs once that it is not
// wired and answers "nothing to share", so a screen runs without it and a
// test installs a double (tests/fakes/).
#pragma once

#include <cstdint>
#include <string>

namespace MYUI {
class Control;
}

namespace GamePlay {

class IShareHandler;
class RankChangeShareView;

// The floor result card as stage 59 drives it: made once (with its fixed
// texts), shown on entry, hidden on leaving, filled with the result, which
// opens the share board (false when the board did not open).
class FloorSumShareView {
 public:
  virtual ~FloorSumShareView() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool SetResult(int32_t shareId, int32_t floor, int32_t floorScore, int32_t totalScore, int32_t songScore,
                         int32_t grade) = 0;
  // The card's window; null for a card without one.
  virtual MYUI::Control* CardControl() = 0;
};

class SharePort {
 public:
  virtual ~SharePort() = default;

  // The share may be offered: not shared yet where it may be shared once.
  virtual bool CanShare(int32_t shareId);
  // Forgets that the id was shared, so its button may show again.
  virtual void ResetShareState(int32_t shareId);
  // The share board for `handler`'s screen (target -1: the player chooses).
  virtual void OpenShareBoard(int32_t shareId, IShareHandler* handler, int32_t target);
  virtual void ShareFromMainPage(int32_t shareId, int32_t target, const std::string& text);
  // At login: forget the share records; send a pending share report.
  virtual void ClearShareRecords();
  virtual void SendShareReport();
  // The rank-change share screen, made hidden; null when sharing screens
  // are not wired. Its window belongs to the UI tree.
  virtual RankChangeShareView* CreateRankChangeShare();
  // The floor result card, made hidden with its fixed texts; null when
  // sharing screens are not wired. Its window belongs to the UI tree.
  virtual FloorSumShareView* CreateFloorSumShare();
};

// Not owned; null restores the defaults.
void SetSharePort(SharePort* port);
SharePort& Shares();

}  // namespace GamePlay
