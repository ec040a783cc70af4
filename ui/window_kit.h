// The shape every window of the game is built in, below the screens so
// that popups of the data layer take it too: the binding table of a layout
// class (ui/control_binding.h, which the play screens use too), the UI
// sprite roots, and the steps that create a window from its layout. screens/kit/screen_kit.h adds the stage side and its helpers;
// screens/README.md describes the whole shape.
#pragma once

#include <cstdint>
#include <string>

#include "ui/control.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace ScreenKit {

// [SECTION] Binding

// Layout classes of every layer bind through ui/control_binding.h; its
// names are reachable here too, for the windows written against the kit.
using MYUI::Bind;
using MYUI::BindControls;
using MYUI::ControlBinding;
using MYUI::UnboundNames;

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

// [SECTION] Sizes and positions

// Sets a control's width within its minimum and maximum (0: not set) and
// lays it out again when it changed; sets x and raises the moved
// notification when it changed.
void SetControlWidth(MYUI::Control* control, int32_t width);
void SetControlX(MYUI::Control* control, int32_t x);
void SetControlHeight(MYUI::Control* control, int32_t height);
void SetControlY(MYUI::Control* control, int32_t y);

}  // namespace ScreenKit

namespace MYUI {
class Label;
}

// A number on a badge label that grows 12 pixels per digit beyond the
// first. align 0: right edge kept at the parent's right (x = P - 12d - a),
// width set; 1: x 0, width set; 2: x = P - W + L/2, width kept; other: x 0.
// Then x += xOffset. A count of 0 or less hides the label and stops. Global,
// as screens of every feature and the play HUD call it.
void SetCountBadge(MYUI::Label* label, int32_t count, int32_t align, int32_t xOffset);
