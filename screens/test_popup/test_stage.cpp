/*
 * Builds the popup at the first entry and keeps it for later ones: Leave hides it without
 * destroying it, and each Enter refills and shows the same window.
 */
#include "screens/test_popup/test_stage.h"

#include "screens/test_popup/test_ui.h"

namespace GamePlay {

TestStage::TestStage(Game* game) : IStage(game) {}

TestUIImpl* TestStage::GetWindow() const { return static_cast<TestUIImpl*>(window); }

void TestStage::Enter() {
  if (window == nullptr) window = Test::Create();
  if (TestUIImpl* popup = GetWindow()) popup->FillButtons();
}

void TestStage::Leave() {
  if (TestUIImpl* popup = GetWindow()) popup->Close();
}

void TestStage::Update(int elapsedMs) {
  if (TestUIImpl* popup = GetWindow()) popup->Update(elapsedMs);
}

}  // namespace GamePlay
