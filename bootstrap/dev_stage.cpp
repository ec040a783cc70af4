/*
 * Moves the game to a stage picked by id, once, from the frame loop, after checking at the first
 * frame that the id exists.
 */
#include "bootstrap/dev_stage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/game.h"
#include "core/stage_id.h"
#include "platform/log.h"

namespace GamePlay {

bool ParseDevStage(const std::string& text, int& out) {
  if (text.empty() || text.size() > 2) return false;
  char* end = nullptr;
  errno = 0;
  const long id = std::strtol(text.c_str(), &end, 10);
  // The two-character limit caps the value at 99; the *end test refuses "7x".
  if (errno != 0 || end == nullptr || *end != '\0' || id < 0) return false;
  out = static_cast<int>(id);
  return true;
}

void DevStage::BeforeFrame() {
  if (stageId_ < 0 || done_) return;
  if (!checked_) {
    checked_ = true;
    if (game_.FindStage(stageId_) == nullptr) {
      std::fprintf(stderr, "lanebeat: --dev-stage: no stage has the id %d\n", stageId_);
      exitCode_ = kUnknownStageStatus;
      done_ = true;
      return;
    }
  }
  if (game_.GetCurrentStageId() != StageId::kMainPage) return;
  // Set before the change, so coming back to the main page does not trigger it again.
  done_ = true;
  LB_LOG("lanebeat: --dev-stage %d", stageId_);
  game_.ChangeStage(stageId_);
}

}  // namespace GamePlay
