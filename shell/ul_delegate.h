// The game's lifecycle object: makes the game object at launch and turns
// the platform's lifecycle messages into the game's reactions (connection,
// downloads, play pause, music, the current stage's foreground hook).
// Messages that arrive before the game object exists, or after it is gone,
// do nothing.
#pragma once

#include <functional>

namespace GamePlay {
class Game;
}

class ULDelegate {
 public:
  // How long the connection may take, on terminate, to send what is queued.
  static constexpr int kTerminateFlushMs = 1000;

  // Runs on the new game object before its engine starts (bootstrap wires
  // its frame steps and services there).
  static void SetGameSetup(std::function<void(GamePlay::Game&)> setup);

  static bool applicationDidFinishLaunching();
  static void applicationWillResignActive();
  static void applicationDidBecomeActive();
  static void applicationWillTerminate();
  static void applicationDidEnterBackground();
  static void applicationWillEnterForeground();
};
