// The system's side of remote notifications: registering for them (with
// notification categories) and the application's badge number. A desktop
// has no remote-notification service: registrations are logged and
// counted, and the badge is a number this process keeps.
//
// Main thread only.
#pragma once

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
  static int Badge();
  static void SetBadge(int badge);

  // Tests: what was asked.
  static int Registrations();
  static int CategoryRegistrations();
  static void ResetForTesting();
};

}  // namespace lb
