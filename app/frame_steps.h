// What the game object asks of the engine, the UI toolkit and the per-frame
// managers, in the order its frame, start-up and shut-down run them.
//
// The game object sits below the layers that own these singletons, so it
// reaches them through this interface; bootstrap implements it with the
// real singletons. Every step is empty by default, so a step whose owner
// does not exist yet simply does nothing.
#pragma once

#include <cstdint>

class ITouchEventHandler;

namespace GamePlay {

class FrameSteps {
 public:
  virtual ~FrameSteps() = default;

  // Engine start-up: quad-batch display with its GL state, touch screen,
  // sound engine.
  virtual void CreateEngine() {}
  // Layer manager start hook and the sound table.
  virtual void StartLayersAndSound() {}
  // Sprite resource list root "data/res/", list "data/config/SpriteConfig.xml",
  // group "Default".
  virtual void LoadSpriteResources() {}
  virtual void LoadLayers() {}
  virtual void AddTouchListener(ITouchEventHandler* listener) { (void)listener; }
  // Textures the sprite system loaded while the stage being left was current.
  virtual void ReleaseStageTextures() {}
  // Shut-down after the stages are deleted: display-list event queue,
  // sprite group "Default", user configuration, layer manager.
  virtual void ReleaseEngine() {}

  // One frame's update, in call order.
  virtual void DispatchTouches(uint32_t now) { (void)now; }
  virtual void TickDisplayTimers() {}
  virtual void UpdateGameTimer(int deltaMs) { (void)deltaMs; }
  virtual void DispatchDisplayEvents() {}
  virtual void UpdateShareLog(int deltaMs) { (void)deltaMs; }
  virtual void UpdateCamera() {}
  // (received message, current stage, elapsed seconds: the game object)
  virtual void UpdateTopBar(int deltaMs) { (void)deltaMs; }
  virtual void UpdateDownloads(int deltaMs) { (void)deltaMs; }
  virtual void UpdateLayers(int deltaMs) { (void)deltaMs; }
  virtual void UpdateTweens(int deltaMs) { (void)deltaMs; }
  virtual void UpdateUi(float deltaSeconds) { (void)deltaSeconds; }
  // (display-list events again)
  virtual void UpdateSound() {}
  virtual void FlushDisplayDeletes() {}
  virtual void BuildRenderList() {}
  virtual void UpdateHoverTarget(uint32_t now) { (void)now; }
  virtual void TickEnergy(int deltaMs) { (void)deltaMs; }
  virtual void UpdateReconnect(int deltaMs) { (void)deltaMs; }
  // (player-data updater, event manager: the game object)
  virtual void UpdateItems(uint32_t now) { (void)now; }
  virtual void UpdateTrialSongs(float now) { (void)now; }
  virtual void UpdatePublicNotices(float deltaMs) { (void)deltaMs; }
  virtual void UpdateInnerNotices(float deltaMs) { (void)deltaMs; }
  virtual void UpdateInnerRace(float deltaMs) { (void)deltaMs; }
  virtual void PollLogoConfig(int deltaMs) { (void)deltaMs; }
  virtual void TickWheelFortune(int deltaMs) { (void)deltaMs; }
  virtual void UpdateKeyBuy(int deltaMs) { (void)deltaMs; }
  virtual void UpdateLastWeekRank(int deltaMs) { (void)deltaMs; }
  virtual void TickNoble(int deltaMs) { (void)deltaMs; }
  virtual void UpdatePopups(int deltaMs) { (void)deltaMs; }

  // One frame's drawing, in call order.
  virtual void BeginFrame() {}
  virtual void BeginLayerRender() {}
  virtual void RenderUi() {}
  virtual void EndLayerRender() {}
  virtual void EndFrame() {}
  virtual void HideLogo() {}
};

}  // namespace GamePlay
