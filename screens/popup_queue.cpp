#include "screens/popup_queue.h"

PopupQueue* PopupQueue::GetInstance() {
  static PopupQueue* instance = new PopupQueue();
  return instance;
}

void PopupQueue::Update(int elapsedMs) { (void)elapsedMs; }
