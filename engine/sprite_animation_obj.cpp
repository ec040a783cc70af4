/*
 * Plays a layered key frame animation and draws it. Update adds whole milliseconds to the play
 * time, derives the frame from it and gathers the names on the keys it crossed. ShownKey and
 * MakeLayerFrame work from that frame, so drawing, bounds and hit tests show the state left by the
 * last Update, Start or Rewind. The keys of a layer must stand in ascending time order, because
 * the searches stop at their first match.
 */
#include "engine/sprite_animation_obj.h"

#include <algorithm>
#include <cmath>

#include "engine/matrix_stack.h"
#include "engine/sprite_animation.h"

namespace {

ZRGL::Transform FromObject(const ZRGL::ObjectTransform& o) {
  ZRGL::Transform t;
  std::copy(o.rot, o.rot + 9, t.rot);
  std::copy(o.scale, o.scale + 3, t.scale);
  std::copy(o.trans, o.trans + 3, t.trans);
  return t;
}

// Two axes are negated together, x and z or y and z, which makes a rotation and not a reflection.
// On a flat picture it shows as a flip.
ZRGL::Transform HalfTurn(bool aboutVertical) {
  ZRGL::Transform t;
  t.rot[aboutVertical ? 0 : 4] = -1;
  t.rot[8] = -1;
  return t;
}

}  // namespace

SpriteAnimationObj::SpriteAnimationObj(SpriteAnimation* anim, int32_t id_) : animation(anim) {
  id = id_;
  layerEnabled.assign(anim ? anim->layers.size() : 0, true);
}

SpriteAnimationObj::~SpriteAnimationObj() = default;

void SpriteAnimationObj::Reset(SpriteAnimation* anim, int32_t id_) {
  animation = anim;
  id = id_;
  visible = 1;
  local = ZRGL::ObjectTransform{};
  world = ZRGL::ObjectTransform{};
  playing = false;
  frame = 0;
  previousTime = time = 0;
  mirror = 0;
  colour = 0xFFFFFFFF;
  textureFilter = textureMode = blendKind = 0;
  outline = 0;
  outlineWidth = 1;
  outlineColour = 0xFF000000;
  passedEvents.clear();
  passedSounds.clear();
  // One flag per layer, from the layer count at this moment. The layer loops also stop at the end
  // of this list, so a layer added later is skipped until the list grows too.
  layerEnabled.assign(anim ? anim->layers.size() : 0, true);
  angle = 0;
}

void SpriteAnimationObj::Start() {
  frame = 0;
  previousTime = time = 0;
  playing = true;
}

void SpriteAnimationObj::Update(float seconds, int loopMode) {
  // Emptied before the early return, so a stopped player does not report the names of its last
  // update again.
  passedEvents.clear();
  passedSounds.clear();
  if (!playing || !animation) return;
  const float ms = seconds * 1000.0f;
  // Negative and NaN give 0; a huge step is bounded rather than undefined.
  const uint32_t elapsed = ms > 0 ? uint32_t(std::min(ms, 4.0e9f)) : 0;
  previousTime = time;
  time += elapsed;
  // Capped because frame has 16 bits: frame 65,536 would wrap to 0 and look like a fresh start.
  frame = uint16_t(std::min<uint32_t>(time / kSpriteFrameMs, 0xFFFF));

  for (size_t l = 0; l < animation->layers.size() && l < layerEnabled.size(); ++l) {
    if (!layerEnabled[l]) continue;
    for (const auto& key : animation->layers[l]->keys) {
      const uint32_t at = uint32_t(key->time) * kSpriteFrameMs;
      // The span includes its start but not its end, so a key on the border is reported once:
      // going from 30 to 60 ms takes frame 1 and leaves frame 2 to the next update.
      if (previousTime <= at && at < time) {
        if (!key->event.empty()) passedEvents.push_back(key->event);
        if (!key->sound.empty()) passedSounds.push_back(key->sound);
      }
    }
  }

  // The last frame gets its full 30 ms: with last frame 9 the end comes at 300 ms. Looping drops
  // any time beyond the end and sets both times to the loop start, so a key there is reported by
  // the next update that advances.
  if (frame > animation->GetLastFrame()) {
    playing = loopMode == -1 ? animation->loop : loopMode != 0;
    if (playing) {
      frame = animation->loopStart;
      time = previousTime = uint32_t(animation->loopStart) * kSpriteFrameMs;
    }
  }
}

bool SpriteAnimationObj::IsFinished() const {
  return !playing && animation && frame >= animation->GetLastFrame();
}

void SpriteAnimationObj::Rewind() {
  if (!animation) return;
  frame = animation->loopStart;
  time = previousTime = uint32_t(animation->loopStart) * kSpriteFrameMs;
}

const SpriteKFrameRef* SpriteAnimationObj::ShownKey(size_t layer) const {
  if (!animation || layer >= animation->layers.size()) return nullptr;
  const auto& keys = animation->layers[layer]->keys;
  for (auto it = keys.rbegin(); it != keys.rend(); ++it)
    if ((*it)->time <= frame) return it->get();
  return nullptr;
}

void SpriteAnimationObj::MakeLayerFrame(SpriteKFrameRef* out, size_t layer) const {
  *out = SpriteKFrameRef();
  const SpriteKFrameRef* prev = ShownKey(layer);
  if (!prev) return;
  const SpriteKFrameRef* next = nullptr;
  for (const auto& key : animation->layers[layer]->keys)
    if (key->time > frame) {
      next = key.get();
      break;
    }
  if (!next || !prev->smooth) {
    *out = *prev;
    return;
  }
  // Here prev->time <= frame < next->time, so the divisor is at least 1 and t stays below 1. Keys
  // at 10 and 20 give 0.5 at frame 15.
  const float t = float(frame - prev->time) / float(next->time - prev->time);
  auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  out->flags = prev->flags;
  out->pivot[0] = prev->pivot[0];
  out->pivot[1] = prev->pivot[1];
  out->keyFrame = prev->keyFrame;
  out->time = frame;
  out->angle = lerp(prev->angle, next->angle);
  out->scale[0] = lerp(prev->scale[0], next->scale[0]);
  out->scale[1] = lerp(prev->scale[1], next->scale[1]);
  out->trans[0] = lerp(prev->trans[0], next->trans[0]);
  out->trans[1] = lerp(prev->trans[1], next->trans[1]);
  out->alpha = lerp(prev->alpha, next->alpha);
  // A channel only eases upwards; one that falls keeps its value until the
  // next key is reached.
  uint32_t colour_ = 0;
  // Each 8-bit channel is worked out alone. At t = 0.5 a channel going from 0x40 to 0x80 gives
  // 0x60, while one going from 0x80 to 0x40 stays at 0x80.
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = int((prev->colour >> shift) & 0xFF), b = int((next->colour >> shift) & 0xFF);
    const int c = a + int(float(std::max(0, b - a)) * t);
    colour_ |= uint32_t(std::min(c, 255)) << shift;
  }
  out->colour = colour_;
}

SpriteRect SpriteAnimationObj::GetLayerBounds(size_t layer) const {
  const SpriteKFrameRef* key = ShownKey(layer);
  if (!key || !key->keyFrame) return {};
  SpriteRect r = key->GetBounds();
  // Negating reverses the order of the edges, so left and right change places: 10..30 becomes
  // -30..-10.
  if (mirror & 1) r = {int16_t(-r.right), r.top, int16_t(-r.left), r.bottom};
  if (mirror & 2) r = {r.left, int16_t(-r.bottom), r.right, int16_t(-r.top)};
  const int dx = int(local.trans[0]), dy = int(local.trans[1]);
  return {int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right + dx), int16_t(r.bottom + dy)};
}

bool SpriteAnimationObj::HitTestLayer(size_t layer, int x, int y) const {
  SpriteStackEntry entry;
  if (!entry.ok()) return false;
  entry.top() = FromObject(local);
  const SpriteKFrameRef* key = ShownKey(layer);
  return key && key->HitTest(x, y);
}

uint32_t SpriteAnimationObj::DrawFlags() const {
  return uint32_t(textureFilter) | uint32_t(textureMode) << 8 | uint32_t(blendKind) << 16;
}

void SpriteAnimationObj::Render() {
  if (!visible || !animation) return;
  SpriteStackEntry entry;
  if (!entry.ok()) return;
  // Mirroring and the turn act on the picture before the player's own
  // placement, so a mirrored player stays where it stands.
  ZRGL::Transform t = FromObject(local);
  if (angle != 0) t.Compose(ZRGL::Transform::RotationZ(angle / 180.0f * float(M_PI)));
  if (mirror & 2) t.Compose(HalfTurn(false));
  if (mirror & 1) t.Compose(HalfTurn(true));
  entry.top() = t;
  SpriteKFrameRef shown;
  for (size_t l = 0; l < animation->layers.size() && l < layerEnabled.size(); ++l) {
    if (!layerEnabled[l]) continue;
    MakeLayerFrame(&shown, l);
    if (shown.keyFrame) shown.Render(&colour, DrawFlags(), outline, outlineWidth, &outlineColour);
  }
}
