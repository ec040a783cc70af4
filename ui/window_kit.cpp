#include "ui/window_kit.h"

#include "engine/sprite_animation.h"
#include "engine/sprite_container_mgr.h"
#include "ui/ui_manager.h"

namespace ScreenKit {

void SetUiSpriteRoots() {
  SpriteContainerMgr::GetInstance()->rootPath = kUiSpriteRoot;
  SpriteAnimationMgr::GetInstance()->rootPath = kUiAnimRoot;
}

std::string LayoutPath(const std::string& screenName) { return "Tap/" + screenName + ".uilayout"; }

MYUI::Window* FinishScreen(MYUI::Window* window, const std::string& screenName) {
  if (window == nullptr) return nullptr;
  window->LoadLayout(LayoutPath(screenName), 1);
  if (MYUI::UIManager* root = MYUI::UIManager::GetInstance()) root->AddChild(window, 1);
  window->OnLayoutLoaded();
  if (window->Visible) window->SetVisible(false);
  return window;
}

}  // namespace ScreenKit
