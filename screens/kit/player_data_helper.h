// The player's own name and head picture on a screen's controls, and the
// labels of the player data updater.
#pragma once

#include <cstdint>

namespace MYUI {
class Label;
class Picture;
}  // namespace MYUI

namespace GamePlay {

class PlayerDataHelper {
 public:
  static PlayerDataHelper* GetInstance();

  // The nickname the connection manager keeps, cut to `maxWidth` and ended
  // with "..." when cut.
  void SetSelfName(MYUI::Label* label, int32_t maxWidth);
  // The player's head picture; the default head until pictures download.
  void SetSelfHead(MYUI::Picture* picture);

 private:
  PlayerDataHelper() = default;
};

// Installs (once) the updater's label host: texts of the energy and level
// through the screen links, text set on the label, a destroyed label
// unbound.
void InstallPlayerLabelHost();

}  // namespace GamePlay
