// `--dev-stage ID`: once the main page is first current, change to stage ID
// once, for screens whose way in is not built yet. An id no stage has ends
// the run with status 2 at the first frame.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class Game;

// "ID" as a whole decimal number 0 to 99; false otherwise.
bool ParseDevStage(const std::string& text, int& out);

class DevStage {
 public:
  static constexpr int kUnknownStageStatus = 2;

  // `stageId` below 0: no change is asked for.
  DevStage(Game& game, int stageId) : game_(game), stageId_(stageId) {}
  void BeforeFrame();
  // The exit status the run should end with, or -1 to go on.
  int ExitCode() const { return exitCode_; }

 private:
  Game& game_;
  int stageId_;
  bool checked_ = false;
  bool done_ = false;
  int exitCode_ = -1;
};

}  // namespace GamePlay
