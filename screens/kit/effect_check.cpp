#include "screens/kit/effect_check.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/key_frame_ref.h"
#include "engine/matrix_stack.h"
#include "engine/sprite_instances.h"
#include "platform/strings.h"
#include "platform/xml_file.h"
#include "ui/animation_ref.h"
#include "ui/control.h"

namespace ScreenKit {

namespace {

std::string Rounded(float v) { return std::to_string(int(std::lround(v))); }

}  // namespace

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
      if (items.size() < 3) return fail("a key names no frame (\"" + frame + "\")");
      const std::optional<bsprite::Rect> r = bounds ? bounds(items[0], std::atoi(items[2].c_str())) : std::nullopt;
      if (!r) return fail("a key names a frame that does not exist (\"" + frame + "\")");
      // Only the transform is read: the container stays unloaded, and the
      // key is placed exactly as the player places it.
      SpriteKFrameRef key;
      key.SpriteRenderRef::ReadXml(k);
      const ZRGL::Transform placed = key.Placement();
      const float corners[4][3] = {{float(r->x), float(r->y), 0},
                                   {float(r->x + r->w), float(r->y), 0},
                                   {float(r->x), float(r->y + r->h), 0},
                                   {float(r->x + r->w), float(r->y + r->h), 0}};
      for (const auto& corner : corners) {
        float p[3];
        placed.Apply(corner, p);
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

void Walk(MYUI::Control* c, const std::string& path, const AnimationAreaLookup& area,
          std::vector<std::string>& faults) {
  const MYUI::AnimationRef* loop = c->LoopAnim;
  if (loop && loop->Modifier == 1 && !loop->animFile.empty()) {
    std::string why;
    const std::optional<EffectArea> a = area ? area(loop->animFile, loop->animName, &why) : std::nullopt;
    const float w = float(c->CurrentSize.width), h = float(c->CurrentSize.height);
    if (!a) {
      faults.push_back(path + ": plays " + loop->animFile + "/" + loop->animName + ": " + why);
    } else if ((w > kEffectPointSize || h > kEffectPointSize) &&
               (std::fabs(a->CentreX() - w / 2) > kEffectCentreSlack ||
                std::fabs(a->CentreY() - h / 2) > kEffectCentreSlack)) {
      faults.push_back(path + ": " + loop->animFile + "/" + loop->animName + " is drawn around " +
                       Rounded(a->CentreX()) + "," + Rounded(a->CentreY()) + ", not the centre of its " +
                       std::to_string(c->CurrentSize.width) + "x" + std::to_string(c->CurrentSize.height) +
                       " box (" + Rounded(a->left) + "," + Rounded(a->top) + " to " + Rounded(a->right) + "," +
                       Rounded(a->bottom) + ")");
    }
  }
  for (MYUI::Control* child : c->Children) Walk(child, path + "/" + child->name, area, faults);
}

}  // namespace

std::vector<std::string> CheckEffectPlacement(MYUI::Control* root, const std::string& where,
                                              const AnimationAreaLookup& area) {
  std::vector<std::string> faults;
  if (root != nullptr) Walk(root, where + ":" + root->name, area, faults);
  return faults;
}

}  // namespace ScreenKit
