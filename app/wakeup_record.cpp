/*
 * Holds a platform and open id handed to the game and compares them with the current login. Set
 * stores the pair and runs Check, which starts a login, shows an alert or does nothing, and then
 * empties the record.
 */
#include "app/wakeup_record.h"

#include <cstring>
#include <string_view>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/game_services.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/text_ids.h"
#include "platform/log.h"

namespace GamePlay {

WakeupRecord* WakeupRecord::GetInstance() {
  static WakeupRecord record;
  return &record;
}

void WakeupRecord::Clear() {
  platform_ = 0;
  openId_.clear();
}

void WakeupRecord::Set(int platform, int length, const char* openId) {
  platform_ = platform;
  // Copies exactly `length` bytes, so the caller must provide that many; a null pointer or a
  // length of 0 or less gives an empty id.
  openId_.assign(openId != nullptr && length > 0 ? openId : "", openId != nullptr && length > 0 ? length : 0);
  Check();
}

void WakeupRecord::Check() {
  // Returns without clearing, so a record that came before the game object waits for a later
  // Check.
  if (platform_ == 0 || openId_.empty() || gGame == nullptr) return;
  const int current = GetLoginPlatform();
  // With no platform logged in there is nothing to compare, so the login starts without asking.
  if (current == 0) {
    if (platform_ == kPlatformPalaver) LoginNatter();
    if (platform_ == kPlatformLumo) LoginLumo();
  } else if (strnlen(gGame->openId, Game::kOpenIdSize) == 0) {
    // Logged in, but the game has no account yet to compare with.
  } else if (current == platform_) {
    // The length is bounded by the field's size, in case an id fills it with no terminator.
    const size_t ours = strnlen(gGame->openId, Game::kOpenIdSize);
    const bool same = openId_ == std::string_view(gGame->openId, ours);
    if (!same) {
      if (platform_ == kPlatformLumo)
        ShowAlertWithId(kAlertLumo, "", TableText(TextId::kOtherLumoAccount), TableText(TextId::kMessageOk));
      if (platform_ == kPlatformPalaver)
        ShowAlertWithId(kAlertNatter, "", TableText(TextId::kOtherNatterAccount), TableText(TextId::kMessageOk));
    }
  } else if (current == kPlatformLumo) {
    ShowConfirmAlert(kAlertNatter, "", TableText(TextId::kDeviceUsedWithLumo), TableText(TextId::kSwitchAccount),
                     TableText(TextId::kStayOnAccount));
  } else if (current == kPlatformPalaver) {
    ShowConfirmAlert(kAlertLumo, "", TableText(TextId::kDeviceUsedWithNatter), TableText(TextId::kSwitchAccount),
                     TableText(TextId::kStayOnAccount));
  } else if (current == kPlatformGuest) {
    if (platform_ == kPlatformLumo)
      ShowConfirmAlert(kAlertLumo, "", TableText(TextId::kGuestDeviceUsedWithLumo), TableText(TextId::kSwitchAccount),
                       TableText(TextId::kStayOnAccount));
    if (platform_ == kPlatformPalaver)
      ShowConfirmAlert(kAlertNatter, "", TableText(TextId::kGuestDeviceUsedWithNatter),
                       TableText(TextId::kSwitchAccount), TableText(TextId::kStayOnAccount));
  }
  // Emptied whichever branch ran, so one wake-up is not acted on twice.
  Clear();
}

}  // namespace GamePlay
