// The shape every window of the game is built in, below the screens so
// that popups of the data layer take it too: the binding table of a layout
// class, the UI sprite roots, and the steps that create a window from its
// layout. screens/kit/screen_kit.h adds the stage side and its helpers;
// screens/README.md describes the whole shape.
#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/member_of.h"
#include "ui/control.h"
#include "ui/window.h"

namespace ScreenKit {

// [SECTION] Binding

// One member of a layout class and the control name it binds.
template <class W>
struct ControlBinding {
  const char* name;
  void (*bind)(W& window, MYUI::Control* found);
  MYUI::Control* (*get)(const W& window);
};

// `Bind<&Layout::member>("name")`: the member takes the control of that name
// only when its class record is the member's class or derives from it.
template <auto P>
ControlBinding<typename lb::MemberOf<P>::Class> Bind(const char* name) {
  using W = typename lb::MemberOf<P>::Class;
  using T = std::remove_pointer_t<typename lb::MemberOf<P>::Type>;
  return {name, [](W& w, MYUI::Control* found) { w.*P = MYUI::ControlAs<T>(found); },
          [](const W& w) -> MYUI::Control* { return w.*P; }};
}

// Every member in table order: found by name among the window's
// descendants, kept when of the right class, null otherwise. Nothing is
// reported: a layout from Documents/Upgrade may lack controls, and every
// behaviour checks the members it drives.
template <class W>
void BindControls(W& window, std::span<const ControlBinding<W>> table) {
  for (const ControlBinding<W>& b : table) b.bind(window, window.FindControlByName(b.name));
}

// The names whose members stayed null (tests of shipped layouts).
template <class W>
std::vector<std::string> UnboundNames(const W& window, std::span<const ControlBinding<W>> table) {
  std::vector<std::string> out;
  for (const ControlBinding<W>& b : table)
    if (b.get(window) == nullptr) out.push_back(b.name);
  return out;
}

// [SECTION] Creating

// The sprite container and animation roots every screen factory sets.
inline constexpr const char* kUiSpriteRoot = "data/res/ui/";
inline constexpr const char* kUiAnimRoot = "ui/AnimRes/";
void SetUiSpriteRoots();

// The path of a screen's layout: "Tap/" + name + ".uilayout".
std::string LayoutPath(const std::string& screenName);

// The last five of the six create steps, on a behaviour object the
// caller's factory made (step 1): load the layout with its sprite sets,
// append it to the UI root, run the after-load hook, hide it.
MYUI::Window* FinishScreen(MYUI::Window* window, const std::string& screenName);

// The six steps for a behaviour class with a static Create().
template <class Impl>
MYUI::Window* CreateScreen(const std::string& screenName) {
  return FinishScreen(Impl::Create(), screenName);
}

}  // namespace ScreenKit
