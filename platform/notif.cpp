/*
 * Supplies the device token, passes injected payloads to one receiver and turns due local
 * notifications into alerts. The receiver, presenter, active flag, schedule and timer id share one
 * state object that lasts until ResetForTesting or exit. Schedule adds to a list; once
 * StartTicking has run, a timer calls FireDue every second, which takes due entries off that list
 * and, while the game is active, sends them through ShowAlert to the presenter. Set the receiver
 * before Inject, or the payload is dropped.
 */
#include "platform/notif.h"

#include <algorithm>
#include <ctime>
#include <random>

#include "platform/app_info.h"
#include "platform/captions.h"
#include "platform/keychain_file.h"
#include "platform/log.h"
#include "platform/timers.h"

namespace lb {

namespace {

constexpr const char* kTokenItem = "lanebeat.notif.devicetoken";

struct NotifState {
  Notif::Receiver receiver;
  Notif::Presenter presenter;
  bool active = true;
  int64_t nextId = 1;
  std::vector<LocalNotification> scheduled;
  int ticker = 0;
};

NotifState& S() {
  static NotifState state;
  return state;
}

// Two digits make one byte, high half first: "7F" gives 7 and 15, so 7 * 16 + 15 = 127. Empty
// text, an odd length or one bad digit refuses the whole text, so no partial token comes back.
std::optional<std::vector<uint8_t>> FromHex(const std::string& text) {
  if (text.empty() || text.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return bytes;
}

std::string DisplayName() {
  if (auto name = AppInfo::String("CFBundleDisplayName")) return *name;
  return AppInfo::StringOr("CFBundleName", "");
}

}  // namespace

std::vector<uint8_t> Notif::DeviceToken() {
  if (auto text = AppInfo::String("PushDeviceToken")) {
    if (auto bytes = FromHex(*text)) return *bytes;
    LB_LOG("Notif: PushDeviceToken is not hex; the kept token serves");
  }
  KeychainFile& chain = KeychainFile::Standard();
  KeychainItem item;
  if (chain.Find(kTokenItem, &item) && item.value.size() == kTokenBytes) return item.value;
  std::random_device random;
  std::vector<uint8_t> token(kTokenBytes);
  for (uint8_t& b : token) b = static_cast<uint8_t>(random());
  item = KeychainItem{kTokenItem, {}, token};
  // An item of the wrong length may still be stored under this name; it goes first so the new
  // token takes its place.
  chain.Delete(kTokenItem);
  // A keychain that refuses it only costs a new token on the next run.
  if (!chain.Add(item)) LB_LOG("Notif: the device token could not be kept");
  return token;
}

void Notif::SetReceiver(Receiver receiver) { S().receiver = std::move(receiver); }

bool Notif::Inject(const std::string& payload) {
  if (!S().receiver) {
    LB_LOG("Notif: a payload of %zu bytes came with no receiver; dropped", payload.size());
    return false;
  }
  LB_LOG("Notif: remote notification of %zu bytes received while %s", payload.size(),
         S().active ? "active" : "not active");
  S().receiver(payload);
  return true;
}

void Notif::SetPresenter(Presenter presenter) { S().presenter = std::move(presenter); }

void Notif::ShowAlert(const std::string& title, const std::string& message, const std::string& button) {
  LB_LOG("Notif: alert \"%s\": %s [%s]", title.c_str(), message.c_str(), button.c_str());
  if (S().presenter) S().presenter(title, message, button);
}

void Notif::SetActive(bool active) { S().active = active; }
bool Notif::Active() { return S().active; }

int64_t Notif::Schedule(LocalNotification notification) {
  // Ids count up from 1 and overwrite whatever id the caller filled in, so Cancel matches at most
  // one entry.
  notification.id = S().nextId++;
  S().scheduled.push_back(std::move(notification));
  return S().scheduled.back().id;
}

std::vector<LocalNotification> Notif::Scheduled() { return S().scheduled; }

void Notif::Cancel(int64_t id) {
  std::erase_if(S().scheduled, [id](const LocalNotification& n) { return n.id == id; });
}

void Notif::CancelAll() { S().scheduled.clear(); }

void Notif::FireDue(int64_t now) {
  // Due entries leave the schedule before any alert is shown, because a presenter may call
  // Schedule or Cancel and change the list under a running loop.
  std::vector<LocalNotification> due;
  std::vector<LocalNotification>& all = S().scheduled;
  for (auto it = all.begin(); it != all.end();) {
    if (it->fireDate <= now) {
      due.push_back(std::move(*it));
      it = all.erase(it);
    } else {
      ++it;
    }
  }
  // Stable, so notifications with the same date fire in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(),
                   [](const LocalNotification& a, const LocalNotification& b) { return a.fireDate < b.fireDate; });
  for (const LocalNotification& n : due) {
    if (!S().active) {
      LB_LOG("Notif: local notification %lld fell due in the background: %s", static_cast<long long>(n.id),
             n.alertBody.c_str());
      // The entry is already off the schedule, so it is not shown later when the game comes back
      // to the front.
      continue;
    }
    // The phone shows nothing while the game is in front; the game shows
    // its own box, titled with its name and closed by one button.
    ShowAlert(DisplayName(), n.alertBody, lb::CaptionText(lb::Caption::kClose));
  }
}

void Notif::StartTicking() {
  if (S().ticker != 0) return;
  S().ticker = Timers::Main().Every(1000, [] { FireDue(static_cast<int64_t>(std::time(nullptr))); }, false);
}

void Notif::ResetForTesting() {
  // Cancel first: the assignment below wipes the id, and the old timer could then no longer be
  // stopped.
  if (S().ticker != 0) Timers::Main().Cancel(S().ticker);
  S() = NotifState{};
}

}  // namespace lb
