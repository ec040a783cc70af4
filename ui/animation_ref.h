// The value of every animation property: a player of a sprite animation
// that either drives its control (Modifier 0: position, colour, alpha) or
// follows it and is drawn at its position (Modifier 1).
//
// Without a player (no file or animation of that name) every operation
// does nothing, so controls can hold and copy references freely.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

class TiXmlElement;
class SpriteAnimationObj;

namespace MYUI {

class Control;

class AnimationRef : public ZRGL::ObjectRef {
 public:
  AnimationRef() = default;
  ~AnimationRef() override;

  // Reads AnimFile, AnimName, Modifier and the four use flags from the
  // property element and makes the player.
  void Load(const TiXmlElement* property);
  void CopyFrom(const AnimationRef& other);
  void Update(float seconds, Control* control);
  void Render();

  bool HasPlayer() const { return player != nullptr; }
  // No player counts as finished, so a queue of empty references drains.
  bool IsFinished() const;
  // Time and frame 0, playing.
  void Reset();
  // Back to the loop-start frame, playing.
  void Restart();
  void SetPlaying(bool playing);
  bool IsPlaying() const;
  void SetScale(float scale);
  // The blend kind of the player's draw flags (1 additive).
  void SetBlendKind(uint8_t kind);

  // Takes ownership; the old player is released.
  void SetPlayer(SpriteAnimationObj* player);

  SpriteAnimationObj* player = nullptr;  // owned
  std::string animFile;
  std::string animName;
  uint32_t Modifier = 0;
  uint8_t TransUse = 0, ScaleUse = 0, ColorUse = 0, AlphaUse = 0;
};

}  // namespace MYUI
