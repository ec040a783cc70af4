// The game's internal events: small ids told to every registered listener.
//
// Posted events are queued (from any thread) and delivered once per frame
// on the main thread; sent events reach every listener at once, with a
// parameter, on the main thread. Listeners decide by the id whether an
// event concerns them.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/delivery_list.h"

// The internal event ids. Most are posted (queued, reaching OnEvent in the
// next delivery); the ones marked "sent" go through SendEvent at once and
// reach OnEventParam with their parameter. A tween given a completion id
// posts that id, whatever it is.
namespace GameEvent {
inline constexpr int kAlertConfirmed = 1;       // the alert's id is in gSession->currentAlertId
inline constexpr int kAlertCancelled = 2;       // likewise
inline constexpr int kAppInactive = 3;
inline constexpr int kAppActive = 4;
inline constexpr int kTablesLoaded = 5;
inline constexpr int kTableDownloadFailed = 7;
inline constexpr int kReachabilityChanged = 8;
inline constexpr int kPlayerValue5Changed = 9;
inline constexpr int kMatchScore = 10;          // sent with a record, by the match score stage
inline constexpr int kItemBuyPressed = 11;
inline constexpr int kStartPanelIn = 12;        // the play's start panel has slid in
inline constexpr int kStartPanelOut = 13;       // and out again
inline constexpr int kSurvivalOutcome = 14;     // the outcome panel at a survival end
inline constexpr int kSurvivalOutcomeEnd = 15;  // the same after a pause
inline constexpr int kFirstSkillEffect = 16;    // 16 to 22: role-skill effects of the song
inline constexpr int kLastSkillEffect = 22;
inline constexpr int kRoleDataChanged = 23;
inline constexpr int kStageEntered = 24;
inline constexpr int kStageChanging = 25;       // sent; the parameter is the new stage id
inline constexpr int kPlayStageEntered = 28;
inline constexpr int kPvpLevelTweenEnd = 29;  // the old rank level panel has fallen away
inline constexpr int kLoggedOut = 30;
inline constexpr int kGuildListButton = 34;
inline constexpr int kGuildApplication = 37;
inline constexpr int kNobleDataChanged = 38;
inline constexpr int kNobleLevelEnded = 39;
inline constexpr int kMembershipChanged = 40;
inline constexpr int kStarManager = 41;         // sent with a record, by the star manager
}  // namespace GameEvent

class EventManagerHandler {
 public:
  virtual ~EventManagerHandler() = default;
  // A queued event, delivered by EventManager::Update.
  virtual void OnEvent(int eventId) { (void)eventId; }
  // An event sent at once with its parameter.
  virtual void OnEventParam(int eventId, int param) { (void)eventId; (void)param; }
  // An event sent at once with a record that lives only during the call;
  // each id names the record's type (10: a row of the score exchange table,
  // 41: the body of a listed reward's answer).
  virtual void OnEventRecord(int eventId, const void* record) { (void)eventId; (void)record; }
};

class EventManager {
 public:
  static EventManager* GetInstance();

  // Main thread only. Adding twice or removing an unknown handler does
  // nothing. A handler added during a delivery receives the event being
  // delivered; one removed during a delivery makes no other handler miss it.
  void AddHandler(EventManagerHandler* handler);
  void RemoveHandler(EventManagerHandler* handler);

  // Any thread; returns at once.
  void PostEvent(int eventId);
  // Main thread; every handler's OnEventParam runs before this returns.
  void SendEvent(int eventId, int param);
  // Main thread; `record` must outlive only this call. A pointer does not
  // fit the int parameter of SendEvent, hence its own road.
  void SendEventRecord(int eventId, const void* record);
  // Main thread, once per frame: delivers every queued id, including the
  // ids posted while the delivery runs, each to every handler.
  void Update();

  size_t HandlerCount() const { return handlers_.size(); }
  size_t QueuedCount();
  // Forgets the queued ids without delivering them: a test starts from a
  // queue that earlier tests of its process left nothing in.
  void ClearQueueForTesting();

 private:
  EventManager() = default;

  lb::DeliveryList<EventManagerHandler> handlers_;
  std::mutex mutex_;
  std::vector<int32_t> queue_;
};
