/*
 * Fills a popup with a sideways list of numbered entries and leaves it at a touch. FillButtons
 * loads the sprite sets and Close releases them, so the two are meant to run in pairs, one at each
 * entry and one at each exit.
 */
#include "screens/test_popup/test_ui.h"

#include <string>
#include <vector>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "screens/kit/direct_child.h"
#include "ui/button.h"
#include "ui/list_box.h"
#include "ui/tween.h"

namespace {

const MYUI::ControlBinding<Test> kBindings[] = {
    LB_BIND_CONTROL(Test, btnBuy),
    LB_BIND_CONTROL(Test, lst),
};

}  // namespace

void Test::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<Test>> Test::Bindings() { return kBindings; }

MYUI::Window* Test::Create() { return ScreenKit::CreateScreen<TestUIImpl>("Test"); }

TestUIImpl* TestUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new TestUIImpl();
}

TestUIImpl::TestUIImpl() { AddSpriteSet("MainPage"); }

void TestUIImpl::FillButtons() {
  LoadSpriteSets();
  if (lst) {
    // The loop walks a copy, because RemoveChild changes Children while it runs.
    const std::vector<MYUI::Control*> children = lst->Children;
    for (MYUI::Control* child : children) lst->RemoveChild(child, 1);
    lst->Invalidate();
    lst->SetDragScrollX(true);
    lst->SetDragScrollY(false);
    // One row of entries running sideways, as the drag goes.
    lst->Vertical = false;
    lst->MultiCol = false;
    lst->InvalidateLayout();
  }
  // Shown before the list is checked, so a layout without the list still gives a popup that a
  // touch can leave.
  if (!Visible) SetVisible(true);
  if (lst == nullptr) return;
  const std::string caption = GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kTestEntry);
  for (int32_t i = 0; i < kEntries; ++i) {
    MYUI::ListBoxAdvItem* item = lst->AddItem();
    if (item == nullptr) return;
    MYUI::Control* button = ScreenKit::DirectChild(item, "btnItem");
    if (button == nullptr) {
      LB_LOG("TestUIImpl::FillButtons: the list's item has no btnItem; entry %d has no caption", i);
      continue;
    }
    std::wstring text;
    // Numbers start at 0, so the captions end in 0 to 59.
    FormatWString(text, "%s%d", {caption, i});
    if (auto* label = MYUI::ControlAs<MYUI::Label>(button)) label->SetText(text);
  }
}

void TestUIImpl::Close() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

void TestUIImpl::Update(int32_t) {}

void TestUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  // A touch on btnBuy is swallowed here. A null sender is not taken for it and goes on to the main
  // page like any other touch.
  if (sender != nullptr && sender == btnBuy) return;
  if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kMainPage);
  if (btnBuy) TweenManager::GetInstance()->StopTweens(btnBuy, 0);
}
