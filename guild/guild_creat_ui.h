// The popup that creates a guild (owned by the guild list stage) and, in
// its changing form, renames the player's guild or moves it to another
// area (owned by the my-guild activity panel). One layout serves both:
// "Tap/GuildCreat.uilayout".
//
// [SECTION] layout class
// [SECTION] create popup
// [SECTION] change popup
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class EditBox;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

class GuildCreatUIImpl;
class MyGuildModifyUIImpl;

// [SECTION] layout class

// Layout class of "Tap/GuildCreat.uilayout"; members in binding order.
class GuildCreatUI : public MYUI::PopupWindow {
 public:
  MYUI::Panel* PanelArea = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvArea = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::Label* LabelNameTip = nullptr;
  MYUI::EditBox* EditBoxGuildName = nullptr;
  MYUI::Button* ButtonArea = nullptr;
  MYUI::Label* LabelGuildTip = nullptr;
  MYUI::Label* LabelAreaDesc = nullptr;
  MYUI::Label* LabelNameDesc = nullptr;
  MYUI::Button* ButtonCancel = nullptr;
  MYUI::Button* ButtonCreat = nullptr;
  MYUI::Picture* PicMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildCreatUI>> Bindings();
  // Makes the create popup (hidden) under the UI root.
  static GuildCreatUIImpl* Create();
};

// [SECTION] create popup

class GuildCreatUIImpl : public GuildCreatUI {
 public:
  // What the server keeps of a guild name, in bytes.
  static constexpr size_t kNameBytes = 63;

  static GuildCreatUIImpl* Create();
  GuildCreatUIImpl() = default;

  // Every opening starts from an empty name and no area.
  virtual void Show();
  virtual void Hide();
  // Once after creation: the fixed texts and the area list.
  virtual void Init();
  virtual MYUI::Control* AddAreaItem(int32_t areaId, const char* areaName);
  virtual void HighlightAreaItem(MYUI::Control* item);
  // Checks the name and the area, then sends the request.
  virtual void Submit();

  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnInputBegin(MYUI::UIEventArgs* args) override;
  void OnInputEnd(MYUI::UIEventArgs* args) override;
  void OnInputTextChanged(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  uint32_t ChosenArea() const { return chosenArea_; }

 protected:
  // The name box's text as UTF-8.
  std::string TypedName() const;
  // Shows an area on the area button: its name, or the "choose" text.
  void ShowAreaButton(uint32_t area);
  // The shared refusals of both forms; true when the input may go out.
  bool CheckInput(const std::string& name) const;
  void ResetForShow();

  bool scrolled_ = false;
  bool touching_ = false;
  uint32_t chosenArea_ = 0;

 private:
  MYUI::Control* AreaItemOf(MYUI::Control* control) const;
  // A finger lifted from `control` (not null).
  void HandleRelease(MYUI::Control* control);
};

// [SECTION] change popup

class MyGuildModifyUIImpl : public GuildCreatUIImpl {
 public:
  // Makes the change popup (hidden) under the UI root.
  static MyGuildModifyUIImpl* CreatePopup();
  static MyGuildModifyUIImpl* Create();
  MyGuildModifyUIImpl();

  // Starts from the player's guild: its name and its area.
  void Show() override;
  void Init() override;
  // Sends only what changed; nothing when nothing did.
  void Submit() override;
};
