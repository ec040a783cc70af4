// The seams of the player's guild screen: the stage drives five panel
// managers through these interfaces, the screen tells the stage what the
// player touched, and the exclusive panels ask the stage to switch.
#pragma once

#include <cstdint>

namespace MYUI {
class Control;
struct UIEventArgs;
}  // namespace MYUI

// The exclusive panels' kinds.
namespace MyGuildPanelKind {
inline constexpr int32_t kMembers = 0;
inline constexpr int32_t kApplications = 1;
inline constexpr int32_t kActivities = 2;
inline constexpr int32_t kHeroes = 3;
}  // namespace MyGuildPanelKind

// A panel of the screen: `host` is the my-guild window, or for the detail
// panel its "PanelGuildInfo" control. Every panel sees every touch and
// click of the window and picks out its own controls.
class IMyGuildPanel {
 public:
  virtual ~IMyGuildPanel() = default;
  virtual void Init(MYUI::Control* host) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void OnTouchUp(MYUI::UIEventArgs* args) = 0;
  virtual void OnScrollY(MYUI::UIEventArgs* args) = 0;
  virtual void OnClick(MYUI::UIEventArgs* args) = 0;
};

// The detail panel, always shown while the stage is entered.
class IMyGuildBasicPanel : public IMyGuildPanel {};

class IMyGuildMutexPanelEvent;

// One of the four panels of which one is shown at a time.
class IMyGuildMutexPanel : public IMyGuildPanel {
 public:
  virtual void SetListener(IMyGuildMutexPanelEvent* listener) = 0;
  virtual int32_t GetKind() = 0;
};

// What the screen passes on to the stage.
class IMyGuildUIEvent {
 public:
  virtual void OnTouchUp(MYUI::UIEventArgs* args) = 0;
  virtual void OnClick(MYUI::UIEventArgs* args) = 0;
  virtual void OnScrollY(MYUI::UIEventArgs* args) = 0;

 protected:
  ~IMyGuildUIEvent() = default;
};

// What the exclusive panels ask of the stage.
class IMyGuildMutexPanelEvent {
 public:
  virtual void OnPanelUpdated() = 0;
  virtual void SwitchTo(int32_t kind) = 0;

 protected:
  ~IMyGuildMutexPanelEvent() = default;
};
