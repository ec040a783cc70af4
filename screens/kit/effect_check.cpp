/*
 * Checks where the looping effects of a control tree draw, and describes each misplaced one in a
 * line of text. AnimationArea works out the box an animation covers from its keys, while
 * CheckEffectPlacement gets such boxes through a lookup its caller passes in. The check first
 * collects the shown controls, then walks the whole tree, hidden parts included, placing each
 * effect on the screen. Effects that are shown are also compared with the shown texts and, when
 * given, the screen's edges. All faults gather in one Checker, whose list is the result; an empty
 * list means nothing was found.
 */
#include "screens/kit/effect_check.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/key_frame_ref.h"
#include "engine/matrix_stack.h"
#include "engine/sprite_instances.h"
#include "platform/strings.h"
#include "platform/xml_file.h"
#include "ui/animation_ref.h"
#include "ui/control.h"
#include "ui/scroll.h"

namespace ScreenKit {

namespace {

std::string Rounded(float v) { return std::to_string(int(std::lround(v))); }

}  // namespace

// The result is the smallest upright box around every key of every layer. One unusable key fails
// the whole animation, so a box covering only some of the keys is never returned. `why` may be
// null and is written only on failure.
std::optional<EffectArea> AnimationArea(const TiXmlElement* anim, const KeyFrameBounds& bounds, std::string* why) {
  auto fail = [&](const std::string& what) -> std::optional<EffectArea> {
    if (why) *why = what;
    return std::nullopt;
  };
  if (!anim) return fail("no animation");
  const TiXmlElement* list = anim->FirstChildElement(SpriteXmlKey::kLayerList);
  std::optional<EffectArea> area;
  for (const TiXmlElement* layer = list ? list->FirstChildElement() : nullptr; layer;
       layer = layer->NextSiblingElement())
    for (const TiXmlElement* k = layer->FirstChildElement(); k; k = k->NextSiblingElement()) {
      std::string frame;
      lb::ReadXmlString(k, SpriteXmlKey::kSpriteFrame, frame);
      std::vector<std::string> items;
      lb::SplitString(items, frame, ',');
      // The frame text is split at commas: the first part names the sprite for the lookup and the
      // third is the frame number, so fewer than three parts cannot be used. An empty `bounds`
      // makes the first such key fail as a frame that does not exist.
      if (items.size() < 3) return fail("a key names no frame (\"" + frame + "\")");
      const std::optional<bsprite::Rect> r = bounds ? bounds(items[0], std::atoi(items[2].c_str())) : std::nullopt;
      if (!r) return fail("a key names a frame that does not exist (\"" + frame + "\")");
      // Only the transform is read: the container stays unloaded, and the
      // key is placed exactly as the player places it.
      SpriteKFrameRef key;
      key.SpriteRenderRef::ReadXml(k);
      const ZRGL::Transform placed = key.Placement();
      // All four corners are placed, because a turned key can have any of them outermost: a 10 by
      // 20 frame turned a quarter covers 20 by 10.
      const float corners[4][3] = {{float(r->x), float(r->y), 0},
                                   {float(r->x + r->w), float(r->y), 0},
                                   {float(r->x), float(r->y + r->h), 0},
                                   {float(r->x + r->w), float(r->y + r->h), 0}};
      for (const auto& corner : corners) {
        float p[3];
        placed.Apply(corner, p);
        // Starts at the first placed corner, not at zero; otherwise keys between 30 and 50 would
        // give a box from 0 to 50.
        if (!area) area = EffectArea{p[0], p[1], p[0], p[1]};
        area->left = std::min(area->left, p[0]);
        area->top = std::min(area->top, p[1]);
        area->right = std::max(area->right, p[0]);
        area->bottom = std::max(area->bottom, p[1]);
      }
    }
  if (!area) return fail("no keys");
  return area;
}

namespace {

struct Shown {
  MYUI::Control* control;
  std::string path;
};

// Shown controls of the tree with their paths, in tree order; what a
// scrolling control holds is left out (its rows are checked as templates).
void Collect(MYUI::Control* c, const std::string& path, bool shown, std::vector<Shown>& all) {
  // A hidden control ends its whole branch, whatever its children's own flags say.
  shown = shown && c->Visible;
  if (!shown) return;
  all.push_back({c, path});
  // The scrolling control itself has already been added; only its contents are skipped.
  if (MYUI::ControlAs<MYUI::Scrollable>(c) != nullptr) return;
  for (MYUI::Control* child : c->Children) Collect(child, path + "/" + child->name, shown, all);
}

std::string Box(const MYUI::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Holds references to the caller's lookup and notes, so it must not outlive the call that made it.
struct Checker {
  const AnimationAreaLookup& area;
  const LayoutNotes& notes;
  size_t prefix;  // of every path: the file's name and ":"
  std::vector<std::string> faults;

  const ControlNotes& NotesOf(const std::string& path) const {
    static const ControlNotes kNone;
    // Notes are keyed by the path without the file part: for the file "a.x" the prefix is 4, and
    // "a.x:root/btn" is looked up as "root/btn". The min keeps substr from throwing on a shorter
    // path.
    auto it = notes.find(path.substr(std::min(prefix, path.size())));
    return it == notes.end() ? kNone : it->second;
  }

  // The effect's area on the screen, or nullopt when it has none to check
  // (not an effect, or a fault already said why).
  std::optional<MYUI::Rect> Placement(MYUI::Control* c, const std::string& path) {
    const MYUI::AnimationRef* loop = c->LoopAnim;
    if (!loop || loop->Modifier != 1 || loop->animFile.empty()) return std::nullopt;
    std::string why;
    // With an empty lookup the effect is still reported as a fault, only without a reason.
    const std::optional<EffectArea> a = area ? area(loop->animFile, loop->animName, &why) : std::nullopt;
    const float w = float(c->CurrentSize.width), h = float(c->CurrentSize.height);
    if (!a) {
      faults.push_back(path + ": plays " + loop->animFile + "/" + loop->animName + ": " + why);
      return std::nullopt;
    }
    // A control no larger than kEffectPointSize on both sides counts as a point and is not tested
    // for centring. For a 100 by 60 box the centre is 50,30, and straying beyond the slack on
    // either axis is a fault. The effect is still placed afterwards, so it can be reported for
    // covering a text too.
    if ((w > kEffectPointSize || h > kEffectPointSize) &&
        (std::fabs(a->CentreX() - w / 2) > kEffectCentreSlack || std::fabs(a->CentreY() - h / 2) > kEffectCentreSlack))
      faults.push_back(path + ": " + loop->animFile + "/" + loop->animName + " is drawn around " +
                       Rounded(a->CentreX()) + "," + Rounded(a->CentreY()) + ", not the centre of its " +
                       std::to_string(c->CurrentSize.width) + "x" + std::to_string(c->CurrentSize.height) +
                       " box (" + Rounded(a->left) + "," + Rounded(a->top) + " to " + Rounded(a->right) + "," +
                       Rounded(a->bottom) + ")");
    const MYUI::Point p = c->GetScreenPosition();
    // Rounded outwards so that no part drawn is lost: an area from 1.2 to 8.1 becomes 1 to 9
    // before the control's position is added.
    return MYUI::Rect{p.x + int32_t(std::floor(a->left)), p.y + int32_t(std::floor(a->top)),
                      p.x + int32_t(std::ceil(a->right)), p.y + int32_t(std::ceil(a->bottom))};
  }

  void CheckCover(MYUI::Control* effect, const std::string& path, const MYUI::Rect& drawn,
                  const std::vector<Shown>& shown) {
    const std::string& mine = NotesOf(path).overlays;
    for (const Shown& t : shown) {
      if (t.control == effect || !IsTextControl(t.control, NotesOf(t.path).shows)) continue;
      const MYUI::Point p = t.control->GetScreenPosition();
      const MYUI::Rect box{p.x, p.y, p.x + t.control->CurrentSize.width, p.y + t.control->CurrentSize.height};
      if (MYUI::Intersect(drawn, box).IsEmpty()) continue;
      // Either side's note can permit the overlap. The match is by control name, not path, so it
      // holds for every control sharing that name.
      if (OverlaysList(mine, t.control->name) || OverlaysList(NotesOf(t.path).overlays, effect->name)) continue;
      faults.push_back(path + ": " + effect->LoopAnim->animFile + "/" + effect->LoopAnim->animName + " (" +
                       Box(drawn) + ") covers the text " + t.path.substr(std::min(prefix, t.path.size())) + " (" +
                       Box(box) + ")");
    }
  }
};

}  // namespace

std::vector<std::string> CheckEffectPlacement(MYUI::Control* root, const std::string& where,
                                              const AnimationAreaLookup& area, const LayoutNotes& notes,
                                              const MYUI::Rect* screen) {
  if (root == nullptr) return {};
  // The prefix counts the ":" too, so it must match how the paths are built here and in the walk
  // below.
  Checker checker{area, notes, where.size() + 1, {}};
  std::vector<Shown> shown;
  Collect(root, where + ":" + root->name, true, shown);
  // Hidden effects and what lists hold are placed only: the code decides
  // when they show and over what.
  std::set<const MYUI::Control*> seen;
  for (const Shown& s : shown) seen.insert(s.control);
  // A std::function, because the lambda calls itself.
  std::function<void(MYUI::Control*, const std::string&)> walk = [&](MYUI::Control* c, const std::string& path) {
    const bool isShown = seen.count(c) != 0;
    const std::optional<MYUI::Rect> drawn = checker.Placement(c, path);
    if (isShown && drawn) {
      checker.CheckCover(c, path, *drawn, shown);
      // Touching the edge is allowed: a right side equal to the screen's is still inside. A null
      // screen skips this test.
      if (screen && (drawn->left < screen->left || drawn->top < screen->top || drawn->right > screen->right ||
                     drawn->bottom > screen->bottom))
        checker.faults.push_back(path + ": " + c->LoopAnim->animFile + "/" + c->LoopAnim->animName + " (" +
                                 Box(*drawn) + ") reaches off the screen (" + Box(*screen) + ")");
    }
    // Unlike Collect, this goes into hidden and scrolling controls; the path is put together the
    // same way, so the same notes apply.
    for (MYUI::Control* child : c->Children) walk(child, path + "/" + child->name);
  };
  walk(root, where + ":" + root->name);
  return checker.faults;
}

}  // namespace ScreenKit
