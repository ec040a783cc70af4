#include "sdk/game/guest_interface.h"

#include "platform/log.h"
#include "sdk/game/lq_common_methods.h"

GuestInterface::GuestInterface() { appID = AppIdForPlatform(ePlatform_Guest); }

void GuestInterface::doAuth(int) {
  LB_LOG("GuestInterface::doAuth: the guest login at the SDK server is not built; answered unset");
  LoginRet ret;
  ret.platform = ePlatform_Guest;
  NotifyLoginLater(ret);
}
