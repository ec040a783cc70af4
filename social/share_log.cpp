#include "social/share_log.h"

ShareLog* ShareLog::GetInstance() {
  static ShareLog* instance = new ShareLog();
  return instance;
}

void ShareLog::Update(int elapsedMs) { (void)elapsedMs; }
