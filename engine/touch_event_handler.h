// Listener of raw touches, told at once by the touch screen.
//
// Only the two play stages listen this way; every other screen gets its
// touches through the UI toolkit. A point is in the 960 x 640 design space.
#pragma once

class ITouchEventHandler {
 public:
  virtual ~ITouchEventHandler() = default;
  virtual void OnTouchBegan(int slot, const short point[2]) { (void)slot; (void)point; }
  virtual void OnTouchMoved(int slot, const short point[2]) { (void)slot; (void)point; }
  virtual void OnTouchEnded(int slot, const short point[2]) { (void)slot; (void)point; }
  // Kept for the slot layout of derived classes; nothing calls it.
  virtual void OnTouchCancelled(int slot, const short point[2]) { (void)slot; (void)point; }
};
