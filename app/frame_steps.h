// What the game object asks of the engine, the UI toolkit and the per-frame
// managers, in the order its frame, start-up and shut-down run them.
//
// The game object sits below the layers that own these singletons, so it
// reaches them through this interface; bootstrap implements it with the
// real singletons. A step bootstrap leaves to these defaults does nothing
// but log once that it is not wired (platform/gaps.h): the shipped wiring
// either wires a step or marks its owner as not built yet.
#pragma once

#include <cstdint>

#include "platform/gaps.h"

class ITouchEventHandler;

namespace GamePlay {

class FrameSteps {
 public:
  virtual ~FrameSteps() = default;

  // Engine start-up: quad-batch display with its GL state, touch screen,
  // sound engine.
  virtual void CreateEngine() { lb::LogUnwired("FrameSteps::CreateEngine"); }
  // Layer manager start hook and the sound table.
  virtual void StartLayersAndSound() { lb::LogUnwired("FrameSteps::StartLayersAndSound"); }
  // Sprite resource list root "data/res/", list "data/config/SpriteConfig.xml",
  // group "Default".
  virtual void LoadSpriteResources() { lb::LogUnwired("FrameSteps::LoadSpriteResources"); }
  virtual void LoadLayers() { lb::LogUnwired("FrameSteps::LoadLayers"); }
  // The player data updater: labels of the player's numbers and the
  // handler of the messages that change them.
  virtual void CreatePlayerData() { lb::LogUnwired("FrameSteps::CreatePlayerData"); }
  virtual void AddTouchListener(ITouchEventHandler*) { lb::LogUnwired("FrameSteps::AddTouchListener"); }
  // Textures the sprite system loaded while the stage being left was current.
  virtual void ReleaseStageTextures() { lb::LogUnwired("FrameSteps::ReleaseStageTextures"); }
  // Shut-down after the stages are deleted: display-list event queue,
  // sprite group "Default", user configuration, layer manager.
  virtual void ReleaseEngine() { lb::LogUnwired("FrameSteps::ReleaseEngine"); }

  // One frame's update, in call order.
  virtual void DispatchTouches(uint32_t /*now*/) { lb::LogUnwired("FrameSteps::DispatchTouches"); }
  virtual void TickDisplayTimers() { lb::LogUnwired("FrameSteps::TickDisplayTimers"); }
  virtual void UpdateGameTimer(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateGameTimer"); }
  virtual void DispatchDisplayEvents() { lb::LogUnwired("FrameSteps::DispatchDisplayEvents"); }
  virtual void UpdateShareLog(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateShareLog"); }
  virtual void UpdateCamera() { lb::LogUnwired("FrameSteps::UpdateCamera"); }
  // (received message, current stage, elapsed seconds: the game object)
  virtual void UpdateTopBar(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateTopBar"); }
  virtual void UpdateDownloads(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateDownloads"); }
  virtual void UpdateLayers(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateLayers"); }
  virtual void UpdateTweens(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateTweens"); }
  virtual void UpdateUi(float /*deltaSeconds*/) { lb::LogUnwired("FrameSteps::UpdateUi"); }
  // (display-list events again)
  virtual void UpdateSound() { lb::LogUnwired("FrameSteps::UpdateSound"); }
  virtual void FlushDisplayDeletes() { lb::LogUnwired("FrameSteps::FlushDisplayDeletes"); }
  virtual void BuildRenderList() { lb::LogUnwired("FrameSteps::BuildRenderList"); }
  virtual void UpdateHoverTarget(uint32_t /*now*/) { lb::LogUnwired("FrameSteps::UpdateHoverTarget"); }
  virtual void TickEnergy(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::TickEnergy"); }
  virtual void UpdateReconnect(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateReconnect"); }
  // The labels of the player's numbers (the energy countdown).
  virtual void UpdatePlayerData(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdatePlayerData"); }
  // (player-data updater, event manager: the game object)
  virtual void UpdateItems(uint32_t /*now*/) { lb::LogUnwired("FrameSteps::UpdateItems"); }
  virtual void UpdateTrialSongs(float /*now*/) { lb::LogUnwired("FrameSteps::UpdateTrialSongs"); }
  virtual void UpdatePublicNotices(float /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdatePublicNotices"); }
  virtual void UpdateInnerNotices(float /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateInnerNotices"); }
  virtual void UpdateInnerRace(float /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateInnerRace"); }
  virtual void PollLogoConfig(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::PollLogoConfig"); }
  virtual void TickWheelFortune(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::TickWheelFortune"); }
  virtual void UpdateKeyBuy(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateKeyBuy"); }
  virtual void UpdateLastWeekRank(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdateLastWeekRank"); }
  virtual void TickNoble(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::TickNoble"); }
  virtual void UpdatePopups(int /*deltaMs*/) { lb::LogUnwired("FrameSteps::UpdatePopups"); }

  // One frame's drawing, in call order.
  virtual void BeginFrame() { lb::LogUnwired("FrameSteps::BeginFrame"); }
  virtual void BeginLayerRender() { lb::LogUnwired("FrameSteps::BeginLayerRender"); }
  virtual void RenderUi() { lb::LogUnwired("FrameSteps::RenderUi"); }
  virtual void EndLayerRender() { lb::LogUnwired("FrameSteps::EndLayerRender"); }
  virtual void EndFrame() { lb::LogUnwired("FrameSteps::EndFrame"); }
  virtual void HideLogo() { lb::LogUnwired("FrameSteps::HideLogo"); }
};

}  // namespace GamePlay
