/*
 * Animates a score as columns of digit boards and tells a handler once when it ends. Start resets
 * the timers and builds the columns, and each Update steps them until the rolling time is over,
 * then shows the real digits. The score, position and finished flag outlive the boards, so Setup
 * can drop the columns and build them again. While there are no digits Update does nothing, which
 * also halts the timers.
 */
#include "gameplay/screens/scroll_score_manager.h"

#include <string>

#include "app/sound/sound_manager.h"
#include "gameplay/game_board.h"
#include "platform/util.h"

namespace GamePlay {

namespace {
// Indexed by digit value. The frames are not consecutive, so the lookup cannot be replaced by
// adding the digit to a base.
constexpr int kDigitFrames[10] = {28, 29, 30, 31, 32, 33, 34, 48, 35, 36};
constexpr int kTickSound = 11;
constexpr int kGhostAlpha = 128, kRollAlpha = 200, kFullAlpha = 255;
}  // namespace

void RollingScore::Restart(bool roll) {
  // Without rolling the clock starts at 2000, already past kRollingMs (1800), so the first Step
  // reports the end.
  elapsed = roll ? 0 : 2000;
  rollTimer = settleTimer = 0;
  count = 1;
}

void RollingScore::Clear() {
  for (auto& column : columns)
    for (GameBoard* b : column) GameBoard::Release(b);
  columns.clear();
  digits.clear();
  shown.clear();
}

void RollingScore::Build(int32_t score, float cx, float cy, float step) {
  Clear();
  for (char c : std::to_string(score))
    if (c >= '0' && c <= '9') digits.push_back(c - '0');
  shown.assign(digits.size(), -1);
  const int cols = static_cast<int>(digits.size());
  const int half = cols / 2;
  columns.resize(cols);
  for (int i = 0; i < cols; ++i) {
    for (int d = 0; d < 10; ++d) {
      GameBoard* b = GameBoard::Create(kDigitSpriteUid, kDigitFrames[d]);
      // Over the result windows, which are drawn after the plain layers.
      b->overlay = 1;
      float w = 0, h = 0;
      b->GetScaledSize(w, h);
      if (step > 0) w = step;
      // Centres the row on cx. With cx 400 and a width of 48, three digits start at 328, 376 and
      // 424, and four start at 304, 352, 400 and 448.
      const float x = cols % 2 == 0 ? cx + (i - half) * w : cx - w / 2 + (i - half) * w;
      b->SetPosition(x, cy - h / 2);
      b->SetVisible(0);
      columns[i].push_back(b);
    }
  }
}

void RollingScore::ShowDigit(int column, int digit, int previous, bool ghost) {
  if (column < 0 || column >= static_cast<int>(columns.size())) return;
  auto& boards = columns[column];
  if (boards.size() < 10) return;
  for (GameBoard* b : boards) b->SetVisible(0);
  if (ghost && previous >= 0 && previous <= 9) {
    boards[previous]->SetAlpha(kGhostAlpha);
    boards[previous]->SetVisible(1);
  }
  if (static_cast<unsigned>(digit) <= 9u) {
    // Drawn after the ghost, so when both are the same digit the stronger alpha wins. A previous
    // of -1 gives full alpha, which is how ShowFinal gets solid digits.
    boards[digit]->SetAlpha(previous == -1 ? kFullAlpha : kRollAlpha);
    boards[digit]->SetVisible(1);
  }
}

void RollingScore::ShowFinal() {
  for (size_t i = 0; i < digits.size(); ++i) ShowDigit(static_cast<int>(i), digits[i], -1, false);
}

bool RollingScore::Step(int32_t elapsedMs) {
  if (digits.empty()) return false;
  elapsed += elapsedMs;
  rollTimer += elapsedMs;
  settleTimer += elapsedMs;
  if (static_cast<float>(elapsed) >= static_cast<float>(kRollingMs)) return true;
  // The timer must exceed 40: with 16 ms frames the digits change on every third frame, at 48 ms.
  if (rollTimer > kRerollMs) {
    SoundManager::GetInstance()->PlaySound(kTickSound);
    rollTimer = 0;
    for (size_t i = 1; i < digits.size(); ++i) {
      // The upper bound is excluded: the rolling columns never show a 9.
      const int r = RandomRange(0, 9);
      ShowDigit(static_cast<int>(i), r, shown[i], true);
      shown[i] = r;
    }
  }
  // A first digit of 0 never counts: the column stays empty until the end.
  if (digits[0] > 0 && static_cast<float>(settleTimer) > static_cast<float>(kRollingMs) / digits[0]) {
    settleTimer = 0;
    ShowDigit(0, count, shown[0], false);
    shown[0] = count;
    ++count;
  }
  return false;
}

ScrollScoreManager* ScrollScoreManager::GetInstance() {
  static ScrollScoreManager manager;
  return &manager;
}

// The handler is kept as a plain pointer and must stay alive until it has been told or the digits
// are cleared. finished_ is reset before Setup, which would otherwise show the final digits at
// once.
void ScrollScoreManager::Start(IScrollScoreHandler* handler, int32_t score, float cx, float cy, bool roll) {
  if (handler == nullptr) return;
  finished_ = false;
  handler_ = handler;
  score_ = score;
  cx_ = cx;
  cy_ = cy;
  rolling_.Restart(roll);
  Setup(1);
}

void ScrollScoreManager::Clear() { rolling_.Clear(); }

void ScrollScoreManager::Setup(int build) {
  Clear();
  if (build != 1) return;
  rolling_.Build(score_, cx_, cy_, kDigitStep);
  if (finished_) rolling_.ShowFinal();
}

void ScrollScoreManager::Update(int elapsedMs) {
  if (rolling_.digits.empty()) return;
  if (!rolling_.Step(elapsedMs) || finished_) return;
  rolling_.ShowFinal();
  // Set before the call, so a handler that calls Start from it keeps the new rolling's state, and
  // later Updates do not tell it again.
  finished_ = true;
  if (handler_) handler_->OnScrollScoreFinished();
}

}  // namespace GamePlay
