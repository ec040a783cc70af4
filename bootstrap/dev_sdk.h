// `--dev-sdk CALL`: game SDK operations the game itself never calls, run
// by hand once the main page is reached, one per frame in the order
// given. A call is "NAME" or "NAME:ARGUMENT"; the table in dev_sdk.cpp is
// the one list of them (--help prints it), so a new call is one row there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace GamePlay {

class Game;

struct DevSdkCall {
  std::string name;
  std::string argument;
};

// False, with the reason, for an unknown name or an argument the call does
// not take (or lacks).
bool ParseDevSdkCall(const std::string& text, DevSdkCall* call, std::string* why);
// One line per call, for the usage text.
std::string DevSdkUsage();

class DevSdk {
 public:
  DevSdk(Game& game, std::vector<DevSdkCall> calls) : game_(game), calls_(std::move(calls)) {}
  // Before each frame: the next call, once the main page has been reached.
  void BeforeFrame();
  bool Done() const { return next_ >= calls_.size(); }

 private:
  Game& game_;
  std::vector<DevSdkCall> calls_;
  size_t next_ = 0;
  bool mainPageSeen_ = false;
};

}  // namespace GamePlay
