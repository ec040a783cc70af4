// The pressable controls: buttons (a pressed look while held, a click
// event), check boxes (a checked state a click flips), radio boxes (one
// checked per group among siblings) and toggles (flip when the touch goes
// down). Screens see them through the events their windows receive.
#pragma once

#include <cstdint>
#include <string>

#include "ui/label.h"

namespace MYUI {

class Button : public Label {
  ZRGL_DECLARE_CLASS();

 public:
  Button();
  ~Button() override;

  uint32_t DownColor = 0xFFFFFFFF;
  ImageRef DownImageA;
  Point DownTextOffset;
  FontStyle DownTextDetail;
  std::string DownSE;  // kept for screens; the toolkit plays no sounds
  AnimationRef* UPAnim;  // owned
  AnimationRef* DNAnim;  // owned

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void TouchDown(UIEventArgs* args) override;
  void TouchUp(UIEventArgs* args) override;
  void Click(UIEventArgs* args) override;
  int32_t GetDrawState() override;
  void DrawBackground() override;
  void DrawContent() override;
};

class CheckBox : public Button {
  ZRGL_DECLARE_CLASS();

 public:
  bool Checked = false;
  ImageRef CheckImage;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void Refresh() override;
  void Click(UIEventArgs* args) override;
  void DrawBackground() override;
  void DrawContent() override;
  virtual void SetChecked(bool checked, int32_t notify);
};

class RadioBox : public CheckBox {
  ZRGL_DECLARE_CLASS();

 public:
  uint16_t Group = 0;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void Click(UIEventArgs* args) override;
  // Always stores and notifies; checking unchecks the other radio boxes
  // of the same group among the siblings.
  void SetChecked(bool checked, int32_t notify) override;
};

class Toggle : public Button {
  ZRGL_DECLARE_CLASS();

 public:
  bool Pushed = false;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void TouchDown(UIEventArgs* args) override;
  int32_t GetDrawState() override;
  int32_t SetChecked(bool pushed, int32_t notify);
  bool IsChecked() const { return Pushed; }
};

}  // namespace MYUI
