// The system's notifications as far as this machine can have them: the
// device token the push service knows this machine by, remote payloads
// handed to the game as if the system had delivered them, and local
// notifications that fire on the main timers.
//
// No push service reaches a desktop, so no payload arrives from outside:
// a payload comes only through Inject (the developer options, tests).
// A local notification that falls due while the game is in front is shown
// as the game's message box (the presenter the shell installs); one that
// falls due while it is not is only logged, as a desktop has no
// notification centre of the phone's kind.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lb {

struct LocalNotification {
  int64_t id = 0;        // given by Schedule
  int64_t fireDate = 0;  // Unix seconds
  std::string alertBody;
  std::string alertAction;
  int badge = -1;  // -1: the badge is left alone
  // A JSON object, or empty for none.
  std::string userInfo;
};

class Notif {
 public:
  static constexpr size_t kTokenBytes = 32;

  // "PushDeviceToken" of the information file (hex) when it is set and
  // reads as bytes; otherwise a random token made on first use and kept
  // in the keychain, so every run registers the same one.
  static std::vector<uint8_t> DeviceToken();

  // Where payloads go: the application's remote-notification callback.
  using Receiver = std::function<void(const std::string& payload)>;
  static void SetReceiver(Receiver receiver);
  // Hands `payload` (a JSON object) to the receiver as a received remote
  // notification; false (logged) when no receiver is set.
  static bool Inject(const std::string& payload);

  // The alert the game shows for a notification in front: title, text and
  // one button. Without a presenter the alert is only logged.
  using Presenter = std::function<void(const std::string& title, const std::string& message,
                                       const std::string& button)>;
  static void SetPresenter(Presenter presenter);
  static void ShowAlert(const std::string& title, const std::string& message, const std::string& button);

  // Whether the game is in front (the lifecycle keeps it current).
  static void SetActive(bool active);
  static bool Active();

  // Keeps the notification until it falls due or is cancelled; its id.
  static int64_t Schedule(LocalNotification notification);
  static std::vector<LocalNotification> Scheduled();
  static void Cancel(int64_t id);
  static void CancelAll();
  // Fires every notification due at `now` (Unix seconds), oldest first.
  // The main timers call it every second once StartTicking has run.
  static void FireDue(int64_t now);
  static void StartTicking();

  static void ResetForTesting();
};

}  // namespace lb
