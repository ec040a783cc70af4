// The system's side of remote notifications: registering for them (with
// notification categories) and the application's badge number. A desktop
// has no remote-notification service: registrations are logged and
// counted, the badge is a number this process keeps, and a registration
// answers with this machine's token (lb::Notif) at the next main-timer run
// when the application has set a token handler.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lb {

struct NotificationCategory {
  std::string identifier;
  std::string actionIdentifier;
  std::string actionTitle;
};

class RemoteNotifications {
 public:
  // `types`: 1 badge, 2 sound, 4 alert.
  static void RegisterCategories(const std::vector<NotificationCategory>& categories, int types);
  static void Register(int types);
  static void Unregister();
  // The application's did-register callback; null for none.
  using TokenHandler = std::function<void(const std::vector<uint8_t>& deviceToken)>;
  static void SetTokenHandler(TokenHandler handler);
  static int Badge();
  static void SetBadge(int badge);

  // Tests: what was asked.
  static int Registrations();
  static int CategoryRegistrations();
  static void ResetForTesting();
};

}  // namespace lb
