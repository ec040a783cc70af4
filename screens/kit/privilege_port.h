// What the screens ask of the memberships and nobles: the membership signs
// and popup, the noble privileges, gifts and window. The shop's membership
// and noble managers answer; bootstrap wires them. Every default logs once
// that it is not wired and answers "no membership, no noble", so a screen
// runs without it and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>

namespace GamePlay {

class PrivilegePort {
 public:
  virtual ~PrivilegePort() = default;

  // The platform membership popup.
  virtual void ShowVipUI();
  // Membership signs show (login platform 2 and system parameter 194 above
  // 0); the player's own membership kind (0 none, 1, 2).
  virtual bool VipSignsOn();
  virtual int32_t GetOwnVipKind();
  // The noble level that gives the best privilege of that type; 0: none.
  virtual int32_t GetBestPrivilegeNobleLevel(int32_t privilegeType);
  virtual bool IsNobleEnabled();
  virtual bool HasUnreceivedNobleGift();
  virtual void ShowNobleUI();
};

// Not owned; null restores the defaults.
void SetPrivilegePort(PrivilegePort* port);
PrivilegePort& Privileges();

}  // namespace GamePlay
