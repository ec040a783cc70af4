// Base of every stage (one screen or scene of the game).
//
// A stage is also a touch listener, a server-message handler, a download
// listener and an internal-event listener, each with empty defaults, so a
// stage overrides only what it uses. Stages are created once at start-up
// by the registry, owned by the game object and live on the main thread.
// A stage registers itself (dispatcher, event manager) in its own
// constructor; the base registers nothing, but takes every stage out of
// both when it goes, so a stage deleted with its game is never reached by
// a later message or event.
#pragma once

#include "core/down_result_handler.h"
#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "core/stage_id.h"
#include "engine/touch_event_handler.h"

namespace MYUI {
class Window;
}

namespace GamePlay {

class Game;

class IStage : public ITouchEventHandler,
               public MsgHander,
               public DownResultHandler,
               public EventManagerHandler {
 public:
  explicit IStage(Game* game) : game(game) {}
  ~IStage() override;

  virtual void Enter() = 0;
  virtual void Leave() = 0;
  virtual void Update(int elapsedMs) = 0;
  virtual int GetStageId() = 0;

  void HanderMessage(const MessageRecord* record) override { (void)record; }
  void OnFinish(const std::string& name) override { (void)name; }

 protected:
  // Appends `msgId` to the wanted ids and registers with the dispatcher
  // (once, however many ids).
  void WantMessage(int msgId);
  // Registers the event-listener part with the event manager.
  void ListenToEvents();

 public:
  Game* game;
  // A stage that keeps its main window here sets it on entry; not owned.
  MYUI::Window* window = nullptr;
};

}  // namespace GamePlay
