/*
 * Opens the trial game over window, has it refilled for the tried pack and starts the title music;
 * no work is done per frame.
 */
#include "modes/trial/test_game_over_stage.h"

#include "app/sound/sound_manager.h"
#include "modes/trial/test_game_over_ui.h"
#include "screens/kit/screen_kit.h"

namespace GamePlay {

namespace {
constexpr int kTitleMusicSound = 15;
}

TestGameOverStage::TestGameOverStage(Game* game) : IStage(game) {}

TestGameOverImpl* TestGameOverStage::Screen() const { return static_cast<TestGameOverImpl*>(window); }

void TestGameOverStage::Enter() {
  ScreenKit::EnterScreen(window, &TestGameOver::Create);
  // Needed on every entry, since the window is kept and another pack may have been tried
  // meanwhile.
  if (TestGameOverImpl* screen = Screen()) screen->Refresh();
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kTitleMusicSound);
}

void TestGameOverStage::Leave() { ScreenKit::LeaveScreen(window); }

void TestGameOverStage::Update(int) {}

}  // namespace GamePlay
