// Popups waiting for their turn on the main page.
#pragma once

#include <cstdint>

class PopupQueue {
 public:
  static PopupQueue* GetInstance();
  void Update(int elapsedMs);

 private:
  PopupQueue() = default;
};
