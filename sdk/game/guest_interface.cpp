#include "sdk/game/guest_interface.h"

#include "sdk/game/lq_common_methods.h"

GuestInterface::GuestInterface() { appID = AppIdForPlatform(ePlatform_Guest); }

void GuestInterface::doAuth(int) {
  NotBuilt("GuestInterface::doAuth", "the guest login at the SDK server; answered unset");
  LoginRet ret;
  ret.platform = ePlatform_Guest;
  NotifyLoginLater(ret);
}
