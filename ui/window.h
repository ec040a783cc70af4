// Windows: the root control of one screen or popup.
//
// A screen is a layout class derived from FixedWindow or PopupWindow
// (one pointer member per control it uses, bound by name in OnLoaded) and
// a behaviour class derived from that. Its stage creates it once: the
// window loads "Tap/<screen>.uilayout", is added to the UI manager and
// hidden; entering the stage reloads its sprite textures and shows it,
// leaving hides it and releases them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/label.h"

namespace MYUI {

class Toggle;
class Button;

class Window : public Panel {
  ZRGL_DECLARE_CLASS();

 public:
  Window() = default;
  ~Window() override = default;

  Control* acceptButton = nullptr;
  std::string AcceptButton;
  Control* cancelButton = nullptr;
  std::string CancelButton;
  std::string ShowSE;
  std::vector<std::string> spriteSets;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void OnLoaded() override {}
  // Preloads the sprite sets and the common containers when `preload` is
  // 1, then loads the tree from the layout (relative to the UI folder). A
  // layout that cannot be read leaves the window empty.
  virtual void LoadLayout(const std::string& layoutName, int32_t preload);
  virtual void OnLayoutLoaded() {}

  void AddSpriteSet(const std::string& container);
  void LoadSpriteSets();
  void ReleaseSpriteSets();
};

class FixedWindow : public Window {
  ZRGL_DECLARE_CLASS();
};

class PopupWindow : public Window {
  ZRGL_DECLARE_CLASS();

 public:
  PopupWindow();
  ~PopupWindow() override;

  bool Modal = false;
  int16_t LimitGroup = 0;
  int32_t closeState = 0;  // 0 idle, 1 closing, 2 cleared without hiding
  AnimationRef* MinimumAnim;  // owned
  AnimationRef* MaximumAnim;  // owned
  std::string SwitchWindow;
  std::string SwitchToggle;
  Toggle* linkedToggle = nullptr;
  Button* closeButton = nullptr;
  std::string Close_;  // the `Close` name
  Label* captionLabel = nullptr;
  std::string Caption;
  Label* contentLabel = nullptr;
  std::string Content;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void OnLoaded() override;
  void Update(float seconds) override;
  void Show(UIEventArgs* args) override;
  void Hide(UIEventArgs* args) override;
  void OnDrag(UIEventArgs*) override {}
  void OnButtonClick(UIEventArgs* args) override;

  // Queues the close animation; hidden once it has played.
  void Close();
  Toggle* GetSwitchToggle();

 private:
  int32_t destroyedToken_ = 0;
};

// A dialog's callbacks: called with the event's record.
class DialogCallback {
 public:
  virtual ~DialogCallback() = default;
  virtual void Invoke(UIEventArgs* args) = 0;
};

class Dialog : public PopupWindow {
  ZRGL_DECLARE_CLASS();

 public:
  ~Dialog() override;

  int16_t id1 = -1, id2 = -1;
  DialogCallback* acceptCallback = nullptr;  // owned
  DialogCallback* cancelCallback = nullptr;  // owned
  std::map<uint32_t, DialogCallback*> callbacks;  // owned

  void SendEvent(int32_t id, UIEventArgs* args) override;
  void OnHidden(UIEventArgs* args) override;
  void OnButtonClick(UIEventArgs* args) override;
};

class DialogFactoryMgr : public ZRGL::ObjectRef, public ZRGL::Singleton<DialogFactoryMgr> {
 public:
  using ZRGL::Singleton<DialogFactoryMgr>::GetInstance;
  ~DialogFactoryMgr() override;

  std::map<std::string, ZRGL::ObjectRef*> factories;  // owned

 private:
  friend class ZRGL::Singleton<DialogFactoryMgr>;
  DialogFactoryMgr() = default;
};

}  // namespace MYUI
