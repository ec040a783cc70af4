// One key of an animation layer: a key frame of some container placed with
// a transform, opacity and colour from a start frame on, optionally easing
// towards the next key, optionally naming an event and a sound.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sprite_instances.h"

class SpriteKFrameRef : public SpriteRenderRef {
 public:
  SpriteKFrameRef() = default;
  // A reference from a container record: time holds the duration until its
  // animation is built.
  SpriteKFrameRef(uint8_t duration, uint8_t flags, int16_t x, int16_t y);

  // The transform and colour children, then "SpriteFrame", "Time",
  // "Smooth", "Event" and "Sound". "SpriteFrame" is "container,unused,index";
  // the container is found in the container manager or loaded from its root
  // path. A value that names no key frame leaves the reference without one.
  void ReadXml(const TiXmlElement* element) override;

  // The key frame's bounds, mirrored by the flags and moved by the
  // translation (angle, pivot and scale are not applied). All zero without
  // a key frame.
  SpriteRect GetBounds() const;
  // The point against the key frame's hit rectangles under this reference's
  // scale and translation; false without a key frame.
  bool HitTest(int x, int y) const;
  // Draws the key frame with this reference's transform and the product of
  // its colour (alpha from `alpha`) with the caller's.
  void Render(const uint32_t* colour, uint32_t drawFlags, uint8_t outline, uint8_t outlineWidth,
              const uint32_t* outlineColour) const;
  // The colour Render hands on for a caller colour.
  uint32_t EffectiveColour(uint32_t callerColour) const;
  // The transform Render pushes.
  ZRGL::Transform Placement() const;

  uint16_t time = 0;  // start frame within the layer
  bool smooth = false;
  SpriteKFrameIns* keyFrame = nullptr;  // not owned
  std::string event;
  std::string sound;
};
