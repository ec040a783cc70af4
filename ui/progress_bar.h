// A progress bar: a label whose background image is revealed in proportion
// to a value from 0 to 1, in one of eight directions. Screens set a target
// (Progress); the shown value (Current) steps towards it once per frame --
// the frame time plays no part -- and the bar reports the frame it arrives
// (0x2202). The stretch between the two is drawn at half opacity.
//
// Modes: bit 0 fills from the far edge, bit 1 makes Current fall towards
// the target instead of rising, bit 2 makes the bar vertical. Any other
// mode draws the whole image and never moves.
#pragma once

#include <cstdint>

#include "ui/label.h"

namespace MYUI {

class ProgressBar : public Label {
  ZRGL_DECLARE_CLASS();

 public:
  int32_t Mode = 2;
  float Speed = 1.0f;     // change of Current per frame; 0 or less: none
  float Progress = 0.0f;  // the target
  float Current = 0.0f;   // the value shown

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  int32_t GetDrawState() override { return 0; }
  void OnUpdate(float seconds) override;
  void DrawBackground() override;

 private:
  void DrawValue(float value, float opacity);
  void RaiseDone();
};

}  // namespace MYUI
