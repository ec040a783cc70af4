/*
 * Keeps the badge, two counters and the token handler in one process-wide state without a lock.
 * Register counts the request and, if a handler is set, posts the answer to the main thread;
 * Unregister only logs, so the handler and an answer already posted stay.
 */
#include "platform/remote_notifications.h"

#include "platform/log.h"
#include "platform/notif.h"
#include "platform/timers.h"

namespace lb {
namespace {

struct State {
  int badge = 0;
  int registrations = 0;
  int categoryRegistrations = 0;
  RemoteNotifications::TokenHandler tokenHandler;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void RemoteNotifications::RegisterCategories(const std::vector<NotificationCategory>& categories, int types) {
  ++S().categoryRegistrations;
  LB_LOG("RemoteNotifications: %zu categories for types %d: no remote notifications on this system",
         categories.size(), types);
}

void RemoteNotifications::Register(int types) {
  ++S().registrations;
  LB_LOG("RemoteNotifications: registered for types %d: no remote notifications on this system", types);
  // A handler set after this call gets no answer until Register is called again.
  if (!S().tokenHandler) return;
  // The system answers later, never inside the asking call.
  Timers::PostToMain([] {
    // Looked up again, since the handler may have been replaced or cleared before this runs.
    if (S().tokenHandler) S().tokenHandler(Notif::DeviceToken());
  });
}

void RemoteNotifications::Unregister() {
  LB_LOG("RemoteNotifications: unregistered");
}

void RemoteNotifications::SetTokenHandler(TokenHandler handler) { S().tokenHandler = std::move(handler); }

int RemoteNotifications::Badge() { return S().badge; }
void RemoteNotifications::SetBadge(int badge) { S().badge = badge; }
int RemoteNotifications::Registrations() { return S().registrations; }
int RemoteNotifications::CategoryRegistrations() { return S().categoryRegistrations; }
// Drops the handler too, so an answer still waiting finds none.
void RemoteNotifications::ResetForTesting() { S() = State{}; }

}  // namespace lb
