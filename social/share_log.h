// Shares to the social platforms and the record of what was shared.
#pragma once

#include <cstdint>

class ShareLog {
 public:
  static ShareLog* GetInstance();
  void Update(int elapsedMs);

 private:
  ShareLog() = default;
};
