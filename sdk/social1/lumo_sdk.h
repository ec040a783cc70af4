// What the game SDK uses of the first social platform's SDK: the login
// object (karvane_oauth.h) and the share interface with its objects
// (lumo_api.h). Logins take the single sign-on road (open_api.h); shares
// reach the Lumo app through URLs and pasteboards (lumo_api_url.h,
// lumo_pasteboard.h).
#pragma once

#include "sdk/social1/karvane_oauth.h"
#include "sdk/social1/lumo_api.h"
