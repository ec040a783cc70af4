// Callbacks of the share board to the screen whose share is running. Every
// body is empty by default so that a screen overrides only what it needs.
#pragma once

namespace GamePlay {

class IShareHandler {
 public:
  virtual ~IShareHandler() = default;
  // Before the board shows and before its screenshot: hide what must not
  // be on the picture or pressed meanwhile.
  virtual void OnShareBoardOpen() {}
  virtual void OnShareBoardShown() {}
  // Only when the player closes the board; a stage change that closes it
  // does not call this.
  virtual void OnShareBoardClose() {}
  virtual void OnShareEnd() {}
};

}  // namespace GamePlay
