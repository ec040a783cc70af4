// One frame of a finger dragging a template list -- the touch, the UI
// update and the draw -- for lists of 10 and of 1,000 rows. A template list
// shows only the rows in its window, so the long list should cost about
// what the short one costs (at most twice as much); the rows it keeps
// hidden are still moved with the offset each frame.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/game_display.h"
#include "engine/sprite_container_mgr.h"
#include "engine/touch_screen.h"
#include "platform/paths.h"
#include "support/game_display_fixture.h"
#include "support/gl_fixture.h"
#include "ui/factory.h"
#include "ui/list_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_renderer.h"
#include "ui/window.h"

namespace {

void BM_ListDragFrame(benchmark::State& state) {
  if (!lbtest::SharedGlContext()) {
    state.SkipWithError("no EGL device");
    return;
  }
  using namespace MYUI;
  GameDisplay* display = lbtest::SharedGameDisplay();
  lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
  Config::GetInstance()->Load(kGlobalConfigFile);
  SpriteContainerMgr::GetInstance()->rootPath = std::string(LANEBEAT_BUNDLE_DIR) + "/data/res/ui/";
  Renderer::GetInstance()->Activate();
  RegisterToolkitControlTypes();
  UIManager* manager = UIManager::CreateInstance();
  TouchProc::GetInstance()->Reset();
  TouchScreen screen;
  screen.SetTouchProcessor(TouchProc::GetInstance());

  auto* window = new FixedWindow();
  window->PreferredSize = window->CurrentSize = {960, 640};
  manager->AddChild(window, 1);
  auto* list = static_cast<ListBoxAdv*>(CreateControl("ListBoxAdv"));
  list->ItemTemplate = "DemoItem";
  list->Position = {100, 100};
  list->PreferredSize = list->CurrentSize = {300, 300};
  UIEventArgs created;
  created.Sender = list;
  list->NotifyCreated(&created);
  window->AddChild(list, 1);
  const int rows = static_cast<int>(state.range(0));
  for (int i = 0; i < rows; ++i) {
    ListBoxAdvItem* item = list->AddItem();
    if (!item) {
      state.SkipWithError("no DemoItem template in the bundle");
      return;
    }
    static_cast<Label*>(item->FindControlByName("Name"))->SetTextA("Row " + std::to_string(i));
    item->FindControlByName("Icon")->BackImageA = ImageRef("NewCommon_2", uint16_t(i % 6));
  }
  auto frame = [&] {
    screen.DispatchPending();
    manager->Update(0.016f);
    display->BeginFrame();
    manager->Render();
    display->EndFrame();
  };
  for (int i = 0; i < 3; ++i) frame();
  list->SetScrollY(300);
  // The finger goes down on a row and then moves 20 pixels up and down.
  screen.HandleTouch(200, 250, 0, 1);
  frame();
  int y = 250, step = -20;
  for (auto _ : state) {
    y += step;
    step = -step;
    screen.HandleTouch(200, y, 4, 1);
    frame();
    glFinish();
  }
  screen.HandleTouch(200, y, 2, 1);
  frame();
  state.counters["rows"] = rows;
  UIManager::DestroyInstance();
  SetActiveRenderer(nullptr);
  ClearItemTemplates();
}

BENCHMARK(BM_ListDragFrame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
