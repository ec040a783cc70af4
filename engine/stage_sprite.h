// Display-list objects that draw sprite art: a stage sprite shows one key
// frame of a container (transform, tint, outline, fading, dragging, hit
// tests against the key frame's shape); a movie clip plays one of the
// container's animations (or of a separate set) and raises event 39 when
// it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/flash_display.h"
#include "engine/sprite_instances.h"

class SpriteContainer;
class SpriteAnimation;
class SpriteAnimationObj;

namespace ZRGL {
struct Transform;
}

namespace Flash {

// A packed sprite id: bits 11-21 the resource UID, bit 10 "animation", bits
// 0-9 the key frame or animation index.
constexpr int kSpriteAnimationBit = 0x400;
constexpr int kSpriteIndexMask = 0x3FF;
constexpr int kEventAnimationEnd = 39;

struct SpriteBounds {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class StageSprite : public DisplayObjectContainer {
 public:
  StageSprite(int x, int y, int width, int height);
  ~StageSprite() override;

  // Where a dragged sprite reads the touch point; false when there is none.
  // Left empty, the game's touch screen (gTouchScreen) is read: its last
  // dispatched point. Set it to drive dragging from elsewhere.
  static std::function<bool(int* x, int* y)>& DragPointSource();

  int AcceptsEvent(Event* event) override;
  int GetWidth() override;
  int GetHeight() override;
  void Update(int elapsedMs) override;
  void Draw() override;
  void SetGlobalPosition(int parentX, int parentY) override;
  int HitTestPoint(int x, int y) override;
  int IsVisible() override;

  // Loads the named container through the container manager when none is
  // set yet; answers 1.
  virtual int LoadSprite(const char* name);
  // Sets the frame when a container is set and the index is one of its key
  // frames.
  virtual void SetFrame(int index);
  // 0 for a null container or a negative word (nothing changes); otherwise
  // keeps the container and, unless the animation bit is set, the frame of
  // the low 10 bits.
  virtual int SetSprite(SpriteContainer* container, int frameWord);
  virtual void SetDrawMode(int outlineFlag, int outlineWidth, const uint32_t* outlineColour);

  // The container of the UID in bits 11-21 from the sprite resource list.
  void SetSpriteById(int packedId);
  // Keeps the angle within 0..360.
  void SetRotation(float degrees, int p1, int p2);
  float* GetCornerPoint(int i);
  void SetCornerPoint(unsigned i, const float point[3]);
  // The sprite's transform: global position and depth, turn, scale.
  ZRGL::Transform Placement() const;
  SpriteKFrameIns* CurrentKeyFrame() const;

  SpriteContainer* container = nullptr;  // kept by the container manager
  int16_t frameIndex = -1;
  uint8_t dragging = 0;
  int32_t dragAnchorX = 0, dragAnchorY = 0;
  const SpriteBounds* bounds = nullptr;  // owned by whoever set it
  uint8_t outlineFlag = 0;
  uint8_t spriteOutlineWidth = 0;
  uint32_t spriteOutlineColour = 0;
  uint32_t drawFlags = 1;
  uint8_t drawFlags2 = 0;
  float rotation = 0;
  int32_t rotationParam1 = 0, rotationParam2 = 0;

  enum FadeState : uint8_t { kFadeIdle = 0, kFadeIn = 1, kFadeOut = 2 };
  uint8_t fadeState = kFadeIdle;
  uint8_t fadeMode = 0;  // 3: in and out again
  float fadeMin = 0, fadeMax = 1.0f, fadeFactor = 1.0f, fadeStep = 0;
  int32_t holdTime = 0, timeHeld = 0;

  SpriteBounds drawnBounds;
  float corners[4][3] = {};
  SpriteDrawOptions options;  // corners are taken from `corners`
  std::vector<float> stripPoints;

 protected:
  uint32_t DrawFlagsWord() const { return drawFlags | (uint32_t(drawFlags2) << 16); }
  void RecordDrawnBounds();
};

class MovieClip : public StageSprite {
 public:
  MovieClip(int x, int y, int width, int height);
  ~MovieClip() override;

  int GetWidth() override;
  int GetHeight() override;
  void Update(int elapsedMs) override;
  void Draw() override;
  int HitTestPoint(int x, int y) override;
  int LoadSprite(const char* name) override;
  void SetFrame(int index) override;
  int SetSprite(SpriteContainer* container, int frameWord) override;
  void SetDrawMode(int outlineFlag, int outlineWidth, const uint32_t* outlineColour) override;

  // Starts animation `index` of the current source afresh; an invalid index
  // leaves the current player.
  void SetAnimation(int index, int loop);
  int GotoAndPlay(int frame, int index, int loop);
  void GotoAndStop(int frame, int index, int loop);
  int IsAnimationFinished() const;

  uint8_t playing = 0;
  uint8_t animationMode = 0;
  uint8_t hideWhenFinished = 0;
  uint8_t loop = 0;
  std::unique_ptr<SpriteAnimationObj> player;
  const std::vector<SpriteOwned<SpriteAnimation>>* separateSet = nullptr;
  uint8_t separateSetInUse = 0;

 private:
  SpriteRect PlayerBox() const;
};

}  // namespace Flash
