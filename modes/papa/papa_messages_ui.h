// The PaPa message list's screen, the window of stage 39: the player's own
// name, head and level, and the messages other players left about their
// PaPa results, each naming its sender, the text and the day. A row opens
// the sender's result on that song in the rank stage; the return button
// goes back to the PaPa song selection.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/subs_391_417.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/PaPaMsgBox.uilayout".
class PaPaMsgBoxUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "PaPaMsgBox";

  MYUI::Label* LabelTip = nullptr;
  MYUI::Panel* PanelPlayer = nullptr;
  MYUI::Button* BtnLevel = nullptr;
  MYUI::Picture* PicPlayerProfile = nullptr;
  MYUI::Label* LabelPlayerName = nullptr;
  MYUI::ListBoxAdv* MsgListBoxAdv = nullptr;
  MYUI::Button* BtnReturn = nullptr;
  MYUI::Label* LabelReturn = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaMsgBoxUI>> Bindings();
  // The window, made hidden on the UI root; the stage keeps it.
  static MYUI::Window* Create();
};

class PaPaMsgBoxUIImpl : public PaPaMsgBoxUI {
 public:
  static constexpr int32_t kRowHeight = 113;
  static constexpr int32_t kRowsInView = 4;
  // Name and text of a row share this width; the name gives way first.
  static constexpr int32_t kRowTextWidth = 900;
  static constexpr int32_t kMinNameWidth = 100;
  static constexpr int32_t kOwnNameWidth = 120;
  // The sender's name keeps this much room before the message.
  static constexpr int32_t kNameGap = 12;
  // A scroll this close to the end asks for the next page.
  static constexpr int32_t kMoreMargin = 100;

  static PaPaMsgBoxUIImpl* Create();
  PaPaMsgBoxUIImpl();

  void Reset();
  void ClearList();
  void AddEntries(const std::vector<PaPaMsgEntry>& entries);
  void ShowNewMarks(int32_t count, bool show);
  // The row whose own "SelectBtn" is `control`, and its index; null when
  // none is.
  MYUI::Control* FindRowOfButton(const MYUI::Control* control, int32_t* index) const;
  void SetRowPressed(MYUI::Control* row, bool pressed);

  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  // "2026-3-7 ": the day of `seconds` in the device's time zone, without
  // leading zeros; a time before 1970 counts as 1970's first second.
  static std::wstring FormatDay(int32_t seconds);
};
