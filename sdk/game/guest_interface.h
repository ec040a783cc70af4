// The guest adapter: an account of the SDK server without a platform
// account. Its registration and login at the SDK server are not built
// yet: a guest login ends unset on the next main-thread timer run.
#pragma once

#include "sdk/game/lq_interface.h"

class GuestInterface : public LQInterfaceImpl {
 public:
  GuestInterface();

  void doAuth(int permission) override;
};
