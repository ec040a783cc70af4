#include "screens/kit/not_built_screen.h"

#include "app/game.h"
#include "app/stage_id.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "screens/kit/not_built_ui.h"
#include "screens/top_bar/top_bar_stage.h"

namespace {

using ScreenKit::Bind;

const ScreenKit::ControlBinding<NotBuilt> kBindings[] = {
    Bind<&NotBuilt::lblTitle>("lblTitle"),
    Bind<&NotBuilt::lblLine>("lblLine"),
};

constexpr const wchar_t* kLine = L"This screen is not built yet.\nBack takes you to where you came from.";

MYUI::Window* gWindow = nullptr;
// The stage entered through the screen and the one it came from; -1 while
// the screen is not up.
int32_t gStage = -1;
int32_t gCameFrom = -1;

}  // namespace

void NotBuilt::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<NotBuilt>> NotBuilt::Bindings() { return kBindings; }

MYUI::Window* NotBuilt::Create() { return ScreenKit::CreateScreen<NotBuiltUIImpl>("NotBuilt"); }

NotBuiltUIImpl* NotBuiltUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new NotBuiltUIImpl();
}

void NotBuiltUIImpl::SetTitle(const std::string& title) {
  if (lblTitle) lblTitle->SetText(Utf8ToWString(title));
  if (lblLine) lblLine->SetText(kLine);
}

namespace ScreenKit {

void EnterNotBuilt(const char* title) {
  // The static makes the listener register once, on the first entry. It clears gWindow when the
  // window is destroyed elsewhere, so NotBuiltWindow does not hand out a dangling pointer.
  static const int32_t forget = MYUI::AddControlDestroyedListener([](MYUI::Control* c) {
    if (c == gWindow) gWindow = nullptr;
  });
  (void)forget;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  gStage = game ? game->GetCurrentStageId() : -1;
  const int32_t previous = game ? game->GetPreviousStageId() : -1;
  // A back target equal to the stage itself would lead nowhere: current 7 with previous 7 or -1
  // gives the main page, previous 3 gives 3.
  gCameFrom = previous < 0 || previous == gStage ? GamePlay::StageId::kMainPage : previous;
  LB_LOG("ScreenKit::EnterNotBuilt stage %d (%s) is not built yet; back leads to %d", gStage, title ? title : "",
         gCameFrom);
  EnterScreen(gWindow, &NotBuilt::Create);
  if (auto* w = NotBuiltWindow()) w->SetTitle(title ? title : "");
  GamePlay::TopBarStage::GetInstance()->Show(true);
}

void LeaveNotBuilt() {
  gStage = gCameFrom = -1;
  LeaveScreen(gWindow);
  GamePlay::TopBarStage::GetInstance()->Hide();
}

int32_t NotBuiltBackTarget() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  // The current stage is compared too, so a recorded target does not apply once another stage has
  // taken over.
  if (gStage < 0 || game == nullptr || game->GetCurrentStageId() != gStage) return -1;
  return gCameFrom;
}

NotBuiltUIImpl* NotBuiltWindow() { return static_cast<NotBuiltUIImpl*>(gWindow); }

}  // namespace ScreenKit
