// The player of one sprite animation: play time in milliseconds, animation
// frames of 30 ms, stop or loop at the end, the event and sound names of
// the keys passed by each update, the key (eased between smooth keys) each
// layer shows, and drawing through the matrix stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/key_frame_ref.h"

class SpriteAnimation;

constexpr uint32_t kSpriteFrameMs = 30;

class SpriteAnimationObj : public ZRGL::RenderObject {
 public:
  // `animation` is not owned and may be null (then the player does
  // nothing).
  SpriteAnimationObj(SpriteAnimation* animation, int32_t id);
  ~SpriteAnimationObj() override;

  // Advances by `seconds`. Loop mode -1 follows the animation's loop flag,
  // 0 stops at the end, anything else loops.
  virtual void Update(float seconds, int loopMode);
  // Draws every enabled layer when visible.
  virtual void Render();

  bool IsFinished() const;
  // Back to the loop start; playing is unchanged.
  void Rewind();
  // Starts over from frame 0.
  void Start();
  // As if made anew for `animation` and `id` (not started), keeping the
  // memory it holds.
  void Reset(SpriteAnimation* animation, int32_t id);

  // What the layer shows at the current frame (a reference without a key
  // frame when nothing).
  void MakeLayerFrame(SpriteKFrameRef* out, size_t layer) const;
  // Bounds of the key the layer shows, mirrored by the player's flags and
  // moved by its translation; all zero when it shows nothing.
  SpriteRect GetLayerBounds(size_t layer) const;
  bool HitTestLayer(size_t layer, int x, int y) const;
  size_t LayerCount() const { return layerEnabled.size(); }
  uint32_t DrawFlags() const;

  SpriteAnimation* animation;
  bool playing = false;
  uint16_t frame = 0;
  uint32_t previousTime = 0;
  uint32_t time = 0;
  uint8_t mirror = 0;
  uint32_t colour = 0xFFFFFFFF;
  uint8_t textureFilter = 0, textureMode = 0, blendKind = 0;
  uint8_t outline = 0;
  uint8_t outlineWidth = 1;
  uint32_t outlineColour = 0xFF000000;
  std::vector<std::string> passedEvents;
  std::vector<std::string> passedSounds;
  std::vector<bool> layerEnabled;
  float angle = 0;

 private:
  // The last key whose time is not after the current frame, or null.
  const SpriteKFrameRef* ShownKey(size_t layer) const;
};
