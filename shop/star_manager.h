// Stars and the daily star tasks.
#pragma once

#include <cstdint>

namespace GamePlay {

class StarManager {
 public:
  static StarManager* GetInstance();
  void Init();

 private:
  StarManager() = default;
};

}  // namespace GamePlay
