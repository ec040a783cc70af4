// The noble window's owner.
#pragma once

namespace GamePlay {

class NobleUIManager {
 public:
  static NobleUIManager* GetInstance();
  // Makes the noble window on first use and shows it.
  void ShowNobleUI();
  int showCount = 0;

 private:
  NobleUIManager() = default;
};

}  // namespace GamePlay
