#include "screens/main_page/main_page_stage.h"

#include "screens/main_page/main_page.h"

namespace GamePlay {

namespace {
MainPageStage* gMainPage = nullptr;
}  // namespace

MainPageStage* MainPageStage::GetInstance() { return gMainPage; }

MainPageStage::MainPageStage(Game* game) : IStage(game) { gMainPage = this; }

MainPageUIImpl* MainPageStage::GetWindow() const { return static_cast<MainPageUIImpl*>(window); }

void MainPageStage::SetFeteIcon(bool visible) {
  if (GetWindow()) GetWindow()->SetFeteIcon(visible);
}

void MainPageStage::SetFeteNew(bool visible) {
  if (GetWindow()) GetWindow()->SetFeteNew(visible);
}

void MainPageStage::Enter() {}

void MainPageStage::Leave() {}

void MainPageStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
