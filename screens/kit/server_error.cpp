/*
 * Fetches both the error text and the button label from GameConfig on each call, then hands them
 * to the global message box.
 */
#include "screens/kit/server_error.h"

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"

namespace ScreenKit {

void ShowServerError(int32_t result) {
  GamePlay::GameConfig* config = GamePlay::GameConfig::GetInstance();
  ::ShowMessageBox("", config->GetErrorText(result), config->GetTableText(TextId::kMessageOk));
}

}  // namespace ScreenKit
