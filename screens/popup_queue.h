// The popups that greet the player on the main page take turns: each owner
// adds itself with a fixed priority, only the first entry is shown, and
// only while the main page (stage 25) is current; when its owner pops it,
// the next one shows on the next frame. The queue owns nothing: its
// entries are the owners (singletons living to the end of the process).
#pragma once

#include <cstdint>
#include <vector>

// A popup waiting in the queue.
class IMutex {
 public:
  virtual void ShowPopup() = 0;
  // Smaller first.
  virtual int GetPopupPriority() = 0;

 protected:
  ~IMutex() = default;
};

class PopupQueue {
 public:
  static PopupQueue* GetInstance();

  // Appends the popup unless it is queued already, then sorts by priority
  // (equal priorities in any order). Shows nothing.
  void Add(IMutex* popup);
  // Shows the first entry while stage 25 is current; it stays queued.
  void ShowNext();
  // The owner's popup closed: its entry leaves the queue, and the next one
  // shows on the next frame when it was the one in front, or when the
  // owner had no entry (its popup was opened outside the queue).
  void PopFront(IMutex* owner);
  // Per frame: shows the next entry when one is due.
  void Update(int elapsedMs);

  const std::vector<IMutex*>& Entries() const { return entries_; }
  bool IsShowNextPending() const { return showNext_; }
  void ResetForTesting();

 private:
  PopupQueue() = default;
  bool showNext_ = false;
  std::vector<IMutex*> entries_;
};
