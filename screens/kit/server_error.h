// A refused request's answer told to the player: the error table's text for
// the server's result code in a message box with an OK button.
#pragma once

#include <cstdint>

namespace ScreenKit {

void ShowServerError(int32_t result);

}  // namespace ScreenKit
