/*
 * Makes the one shared instance on first use and keeps it for the program's life.
 */
#include "shop/test_bag_song_manager.h"

namespace GamePlay {

TestBagSongManager* TestBagSongManager::GetInstance() {
  static TestBagSongManager* instance = new TestBagSongManager();
  return instance;
}

void TestBagSongManager::Init() {}

void TestBagSongManager::Update(float nowMs) { (void)nowMs; }

}  // namespace GamePlay
