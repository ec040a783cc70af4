/*
 * Places a key frame within an animation: reads which frame to show, its time, event and sound
 * from XML, and turns offset, scale, angle and flip flags into the transform it is drawn with.
 * Render combines Placement and EffectiveColour, while GetBounds and HitTest work from the fields
 * directly. keyFrame may be null; then nothing is drawn, the bounds are default ones and hit tests
 * fail.
 */
#include "engine/key_frame_ref.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/matrix_stack.h"
#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/xml_file.h"

namespace {

// Negating z along with x or y makes this a true rotation (determinant +1) rather than a
// mirroring.
ZRGL::Transform HalfTurn(int axis) {
  ZRGL::Transform t;
  t.rot[axis == 0 ? 4 : 0] = -1;  // about x: y flips; about y: x flips
  t.rot[8] = -1;
  return t;
}

}  // namespace

SpriteKFrameRef::SpriteKFrameRef(uint8_t duration, uint8_t f, int16_t x, int16_t y)
    : SpriteRenderRef(f, x, y), time(duration) {}

void SpriteKFrameRef::ReadXml(const TiXmlElement* e) {
  using namespace SpriteXmlKey;
  SpriteRenderRef::ReadXml(e);
  std::string frame;
  if (lb::ReadXmlString(e, kSpriteFrame, frame) && !frame.empty()) {
    std::vector<std::string> items;
    lb::SplitString(items, frame, ',');
    // Cleared before the lookup, so a refused name, fewer than three items or a container not
    // found leaves null, not the previous frame. The first item names the container and the third
    // is the number given to GetKeyFrame; the second is not used here.
    keyFrame = nullptr;
    // Animation lists can arrive with updates: the container they name must
    // stay inside the sprite root.
    if (items.size() >= 3 && !items[0].empty() && !lb::IsSafeRelativePath(items[0])) {
      LB_LOG("SpriteKFrameRef::ReadXml refuses container name %s", items[0].c_str());
    } else if (items.size() >= 3 && !items[0].empty()) {
      SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
      SpriteContainer* c = mgr->GetContainer(items[0], 0, "", "", 0);
      if (!c) c = mgr->GetContainer(items[0], 1, "", "", 0);
      if (c) keyFrame = c->GetKeyFrame(uint16_t(std::atoi(items[2].c_str())));
    }
  }
  int16_t t = int16_t(time);
  lb::ReadXmlShort(e, kTime, t);
  time = uint16_t(t);
  lb::ReadXmlBool(e, kSmooth, smooth);
  lb::ReadXmlString(e, kEvent, event);
  lb::ReadXmlString(e, kSound, sound);
}

SpriteRect SpriteKFrameRef::GetBounds() const {
  if (!keyFrame) return {};
  SpriteRect r = keyFrame->bounds;
  // A flip negates the two edges and swaps them, so left stays below right: 2..10 becomes -10..-2.
  if (flags & 1) r = {int16_t(-r.right), r.top, int16_t(-r.left), r.bottom};
  if (flags & 2) r = {r.left, int16_t(-r.bottom), r.right, int16_t(-r.top)};
  const int dx = int(trans[0]), dy = int(trans[1]);
  return {int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right + dx), int16_t(r.bottom + dy)};
}

bool SpriteKFrameRef::HitTest(int x, int y) const {
  if (!keyFrame) return false;
  SpriteStackEntry entry;
  if (!entry.ok()) return false;
  ZRGL::Transform& t = entry.top();
  t.Compose(ZRGL::Transform::Translation(trans[0], trans[1], 0));
  t.Compose(ZRGL::Transform::Scaling(scale[0], scale[1], 1));
  return keyFrame->HitTest(x, y) != 0;
}

ZRGL::Transform SpriteKFrameRef::Placement() const {
  // Outermost first; each Compose adds a step applied to the point before
  // the ones already composed.
  ZRGL::Transform t = ZRGL::Transform::Translation(trans[0], trans[1], 0);
  // With flag 1 set, scale 2, offset 10 and no angle, x = 3 becomes -3, then -6, then 4.
  t.Compose(ZRGL::Transform::Scaling(scale[0], scale[1], 1));
  if (angle != 0) {
    // The point meets these three in reverse: pivot to the origin, turn, pivot back.
    t.Compose(ZRGL::Transform::Translation(pivot[0], pivot[1], 0));
    t.Compose(ZRGL::Transform::RotationZ(angle / 180.0f * float(M_PI)));
    t.Compose(ZRGL::Transform::Translation(-pivot[0], -pivot[1], 0));
  }
  if (flags & 2) t.Compose(HalfTurn(0));
  if (flags & 1) t.Compose(HalfTurn(1));
  return t;
}

uint32_t SpriteKFrameRef::EffectiveColour(uint32_t caller) const {
  // The clamp keeps the value within 0..255 so it fits the top byte; an alpha of 0.5 gives 127.
  const float a = std::clamp(alpha, 0.0f, 1.0f) * 255.0f;
  const uint32_t own = (colour & 0x00FFFFFFu) | (uint32_t(a) << 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c = (caller >> shift) & 0xFF, o = (own >> shift) & 0xFF;
    // A channel of 255 leaves the other colour's unchanged; 128 with 127 gives 63, rounded down.
    out |= (c * o / 255) << shift;
  }
  return out;
}

void SpriteKFrameRef::Render(const uint32_t* colour_, uint32_t drawFlags, uint8_t outline,
                             uint8_t outlineWidth, const uint32_t* outlineColour) const {
  if (!keyFrame) return;
  SpriteStackEntry entry;
  if (!entry.ok()) return;
  entry.top() = Placement();
  const uint32_t c = EffectiveColour(colour_ ? *colour_ : 0xFFFFFFFFu);
  keyFrame->Render(&c, drawFlags, outline, outlineWidth, outlineColour);
}
