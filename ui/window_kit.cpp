/*
 * Finishes the creation of screens from their layouts and provides setters that change a control's
 * geometry and notify it only on a real change. SetCountBadge builds on those setters to size and
 * place a number label.
 */
#include "ui/window_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite_animation.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_instances.h"
#include "ui/label.h"
#include "ui/text_util.h"
#include "ui/ui_manager.h"

namespace ScreenKit {

void SetUiSpriteRoots() {
  SpriteContainerMgr::GetInstance()->rootPath = kUiSpriteRoot;
  SpriteAnimationMgr::GetInstance()->rootPath = kUiAnimRoot;
}

std::string LayoutPath(const std::string& screenName) { return "Tap/" + screenName + ".uilayout"; }

MYUI::Window* FinishScreen(MYUI::Window* window, const std::string& screenName) {
  // A factory that returned null passes through, so callers must check the result.
  if (window == nullptr) return nullptr;
  window->LoadLayout(LayoutPath(screenName), 1);
  if (MYUI::UIManager* root = MYUI::UIManager::GetInstance()) root->AddChild(window, 1);
  window->OnLayoutLoaded();
  if (window->Visible) window->SetVisible(false);
  return window;
}

// [SECTION] Sizes and positions

void SetControlWidth(MYUI::Control* c, int32_t width) {
  if (c == nullptr) return;
  // The maximum is applied last and wins a conflict: with minimum 100 and maximum 80, a request
  // for 50 becomes 100, then 80. Clamping before the comparison means a request beyond the limit
  // raises nothing when the control is already at it.
  if (c->MinimumSize.width > 0) width = std::max(width, c->MinimumSize.width);
  if (c->MaximumSize.width > 0) width = std::min(width, c->MaximumSize.width);
  if (width == c->CurrentSize.width) return;
  c->CurrentSize.width = width;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyLayoutChanged(&a);
}

void SetControlHeight(MYUI::Control* c, int32_t height) {
  if (c == nullptr) return;
  if (c->MinimumSize.height > 0) height = std::max(height, c->MinimumSize.height);
  if (c->MaximumSize.height > 0) height = std::min(height, c->MaximumSize.height);
  if (height == c->CurrentSize.height) return;
  c->CurrentSize.height = height;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyLayoutChanged(&a);
}

void SetControlY(MYUI::Control* c, int32_t y) {
  if (c == nullptr || c->Position.y == y) return;
  c->Position.y = y;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyMoved(&a);
}

void SetControlX(MYUI::Control* c, int32_t x) {
  if (c == nullptr || c->Position.x == x) return;
  c->Position.x = x;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyMoved(&a);
}

}  // namespace ScreenKit

void SetCountBadge(MYUI::Label* label, int32_t count, int32_t align, int32_t xOffset) {
  if (label == nullptr) return;
  label->SetVisible(count > 0);
  // The logarithm below needs a positive count.
  if (count <= 0) return;
  label->SetText(TextUtil::IntToWString(count));
  // Truncation gives the digits beyond the first: 7 gives 0, 42 gives 1, 250 gives 2.
  const int32_t d = static_cast<int32_t>(std::log10(static_cast<float>(count)));
  const MYUI::ImageRef& back = label->BackImageA;
  const int32_t w = back.frame ? back.frame->bounds.right - back.frame->bounds.left : 0;
  const int32_t a = back.border[0], c = back.border[2];
  // With a 30 pixel frame, borders 6 and 4 and count 250, this is 30 + 24 + 6 - 4 = 56.
  const int32_t badgeWidth = w + 12 * d + a - c;
  const int32_t parentWidth = label->Parent ? label->Parent->CurrentSize.width : 0;
  int32_t x = 0;
  switch (align) {
    case 2:
      // With parent width 200, badge width 56 and label width 40, x is 200 - 56 + 20 = 164.
      x = parentWidth - badgeWidth + label->CurrentSize.width / 2;
      break;
    case 1:
      ScreenKit::SetControlWidth(label, badgeWidth);
      break;
    case 0:
      // For the same badge x is 200 - 24 - 6 = 170. It does not depend on the label's width, so
      // clamping in SetControlWidth cannot shift it.
      x = parentWidth - 12 * d - a;
      ScreenKit::SetControlWidth(label, badgeWidth);
      break;
    default:
      break;
  }
  ScreenKit::SetControlX(label, x + xOffset);
}
