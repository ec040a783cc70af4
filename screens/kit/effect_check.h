// Effects drawn where they belong. A control's loop animation that follows
// it (Modifier 1) is drawn with its origin on the control's top-left
// point, and effect art is drawn around its origin, so an effect normally
// sits on a point control (at most 4 px either way) at the centre of what
// it decorates. A control with a real box must then draw its animation
// centred on that box: art centred on its origin over a 120x44 button
// lands as a disc on the button's corner, and art drawn from 0,0 that
// scales grows right and down instead of in place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/bsprite_format.h"
#include "screens/kit/layout_check.h"
#include "ui/geometry.h"

class TiXmlElement;

namespace MYUI {
class Control;
}

namespace ScreenKit {

// What an animation draws around its origin, in pixels.
struct EffectArea {
  float left = 0, top = 0, right = 0, bottom = 0;
  float CentreX() const { return (left + right) / 2; }
  float CentreY() const { return (top + bottom) / 2; }
};

// The bounds of a container's key frame by its index; nullopt when the
// container or the frame does not exist.
using KeyFrameBounds = std::function<std::optional<bsprite::Rect>(const std::string& container, int index)>;

// The union of an animation's key frames ("Anim" of an animation list),
// each placed by its key's flags, angle, scale and translation as the
// player places it. nullopt, with `why`, when a key names a frame that
// `bounds` does not know or the animation has no keys.
std::optional<EffectArea> AnimationArea(const TiXmlElement* anim, const KeyFrameBounds& bounds, std::string* why);

// The area of an animation by its list file and name; nullopt, with
// `why`, when it cannot be found.
using AnimationAreaLookup =
    std::function<std::optional<EffectArea>(const std::string& file, const std::string& name, std::string* why)>;

// How far an effect's centre may stray from its box's centre, and the
// largest control taken for a point.
constexpr float kEffectCentreSlack = 4.0f;
constexpr int kEffectPointSize = 4;

// One line per fault ("<where>:<path>: <what>") over a loaded control tree:
// a loop animation drawn at its control whose area is not centred on the
// control's box, and one that names an animation `area` cannot find.
// A shown effect must also keep off the tree's shown texts (labels, and
// buttons that carry a caption), in front of them or behind: a glow that
// lights a title on purpose says so with an `Overlays` note naming the
// text (or the text's note names the effect). With `screen`, a shown
// effect must lie on it too; a template's row has no screen of its own.
std::vector<std::string> CheckEffectPlacement(MYUI::Control* root, const std::string& where,
                                              const AnimationAreaLookup& area, const LayoutNotes& notes = {},
                                              const MYUI::Rect* screen = nullptr);

}  // namespace ScreenKit
