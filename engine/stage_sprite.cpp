/*
 * Places, fades, drags, draws and hit-tests one key frame of a sprite container. SetSprite or
 * SetSpriteById chooses the container and frame, and CurrentKeyFrame looks that frame up anew for
 * each size, draw or hit query. Update moves the fade and writes its alpha, while
 * SetGlobalPosition applies dragging and the bounds and sets the global position that Placement
 * reads. It therefore has to run before Draw or HitTestPoint for those to see a new local
 * position.
 */
#include "engine/stage_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/matrix_stack.h"
#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_resource_list.h"
#include "engine/touch_screen.h"

namespace Flash {

StageSprite::StageSprite(int x, int y, int w, int h) : DisplayObjectContainer(x, y, w, h) {
  kind = 3;
}

StageSprite::~StageSprite() = default;

// One source shared by all stage sprites. The function-local static is built on the first call, so
// it can be set from any other static initialiser.
std::function<bool(int*, int*)>& StageSprite::DragPointSource() {
  static std::function<bool(int*, int*)> source;
  return source;
}

namespace {

bool ReadDragPoint(int* x, int* y) {
  // A source that is set replaces the touch screen entirely: when it answers false, the touch
  // screen is not asked.
  if (const auto& source = StageSprite::DragPointSource()) return source(x, y);
  if (!gTouchScreen) return false;
  const TouchPoint p = gTouchScreen->GetLastDispatchedPoint();
  *x = p.x;
  *y = p.y;
  return true;
}

}  // namespace

int StageSprite::AcceptsEvent(Event* event) {
  if (!event) return 0;
  switch (event->type) {
    // These types are accepted without looking at a position.
    case 4: case 17: case 21: case 49: case 94: case 100: case 102:
      return 1;
    case 1: case 3: case 10:
      // The class check is what makes the cast to MouseEvent valid; an event of another class
      // falls through to the base class.
      if (event->eventClass == kClassMouse) {
        const auto* m = static_cast<const MouseEvent*>(event);
        return HitTest(m->stageX, m->stageY, 1);
      }
      break;
    case 6:
      if (event->eventClass == kClassMouse) {
        const auto* m = static_cast<const MouseEvent*>(event);
        // Accepted only when the pointer has just left the sprite: the previous point hits and the
        // present one does not.
        return HitTest(m->prevX, m->prevY, 1) && !HitTest(m->stageX, m->stageY, 1) ? 1 : 0;
      }
      break;
  }
  return DisplayObjectContainer::AcceptsEvent(event);
}

SpriteKFrameIns* StageSprite::CurrentKeyFrame() const {
  // A frameIndex of -1 means no frame is chosen; callers get null and treat the sprite as having
  // no size and nothing to draw.
  return container && frameIndex >= 0 ? container->GetKeyFrame(size_t(frameIndex)) : nullptr;
}

int StageSprite::GetWidth() {
  const SpriteKFrameIns* k = CurrentKeyFrame();
  return k ? k->bounds.right - k->bounds.left : 0;
}

int StageSprite::GetHeight() {
  const SpriteKFrameIns* k = CurrentKeyFrame();
  return k ? k->bounds.bottom - k->bounds.top : 0;
}

// The top byte of the tint is its alpha, so a fully faded-out sprite counts as invisible.
int StageSprite::IsVisible() { return visible && (tint >> 24) != 0 ? 1 : 0; }

void StageSprite::Update(int elapsedMs) {
  // Keeps the state from before the step. The step that reaches the limit may set kFadeIdle, and
  // its final alpha must still be written below.
  const uint8_t state = fadeState;
  if (state == kFadeIn) {
    // The step is added per update and is not scaled by elapsedMs: from 0 to 1 with a step of 0.25
    // takes four updates.
    fadeFactor += fadeStep;
    if (fadeFactor >= fadeMax) {
      fadeFactor = fadeMax;
      fadeState = fadeMode == 3 ? kFadeOut : kFadeIdle;
    }
  } else if (state == kFadeOut) {
    bool holding = false;
    // Waits before fading out. With a holdTime of 500 and updates of 200 ms, two updates only wait
    // and the third, at 600, starts lowering the factor.
    if (holdTime > 0) {
      timeHeld += elapsedMs;
      holding = timeHeld < holdTime;
    }
    if (!holding) {
      fadeFactor -= fadeStep;
      if (fadeFactor <= fadeMin) {
        fadeFactor = fadeMin;
        fadeState = fadeMode == 3 ? kFadeIn : kFadeIdle;
      }
    }
  }
  // A factor of 0.5 gives 127, as the fraction is cut off.
  if (state == kFadeIn || state == kFadeOut) SetAlphaTree(int(fadeFactor * 255.0f) & 0xFF);
  DisplayObjectContainer::Update(elapsedMs);
}

ZRGL::Transform StageSprite::Placement() const {
  ZRGL::Transform t = ZRGL::Transform::Translation(float(globalX), float(globalY), float(depth));
  // Copies only the nine rotation values, so the translation set above stays.
  if (rotation != 0) std::copy_n(ZRGL::Transform::RotationZ(rotation / 180.0f * float(M_PI)).rot, 9, t.rot);
  // The entry's own scale, which acts along the axes after the turn.
  t.scale[0] = scaleX;
  t.scale[1] = scaleY;
  return t;
}

void StageSprite::RecordDrawnBounds() {
  SpriteRenderer* r = SpriteRenderer::GetInstance();
  if (!r) return;
  ClipRect clip;
  r->GetClipRect(&clip);
  drawnBounds = {clip.left, clip.top, clip.right, clip.bottom};
}

void StageSprite::Draw() {
  const SpriteKFrameIns* k = CurrentKeyFrame();
  if (!k) return;
  {
    // The inner block ends the entry's lifetime before RecordDrawnBounds runs.
    SpriteStackEntry entry;
    if (!entry.ok()) return;
    entry.top() = Placement();
    // Works on a copy, so the pointers filled in below are not left behind in the sprite's own
    // options.
    SpriteDrawOptions o = options;
    o.corners = &corners[0][0];
    if (!stripPoints.empty()) {
      o.stripPoints = stripPoints.data();
      // A strip point takes three floats, so the count is held to what the vector contains: 12
      // floats allow at most 4 points.
      o.stripCount = std::min<int>(o.stripCount, int(stripPoints.size() / 3));
    }
    static const int32_t kNoBorder[4] = {0, 0, 0, 0};
    o.border = kNoBorder;
    k->Render(&tint, DrawFlagsWord(), outlineFlag, spriteOutlineWidth, &spriteOutlineColour, o);
  }
  RecordDrawnBounds();
}

void StageSprite::SetGlobalPosition(int parentX, int parentY) {
  int px = 0, py = 0;
  // Moves by the distance since the last anchor, then makes the present point the anchor, so each
  // movement is added once. With localX 10, anchor 100 and a point at 130, localX becomes 40.
  if (dragging && ReadDragPoint(&px, &py)) {
    localX += px - dragAnchorX;
    localY += py - dragAnchorY;
    dragAnchorX = px;
    dragAnchorY = py;
  }
  // Comes after the drag so that dragging is held inside the bounds too; the limits are in local
  // coordinates, before the parent's position is added.
  if (bounds) {
    if (localX < bounds->left) localX = bounds->left;
    else if (localX > bounds->right) localX = bounds->right;
    if (localY < bounds->top) localY = bounds->top;
    else if (localY > bounds->bottom) localY = bounds->bottom;
  }
  globalX = parentX + localX;
  globalY = parentY + localY;
}

int StageSprite::HitTestPoint(int x, int y) {
  if (!container || frameIndex < 0) return DisplayObjectContainer::HitTestPoint(x, y);
  const SpriteKFrameIns* k = CurrentKeyFrame();
  if (!k) return 0;
  SpriteStackEntry entry;
  if (!entry.ok()) return 0;
  // Uses the same transform as Draw, so the tested shape follows the sprite's position, turn and
  // scale.
  entry.top() = Placement();
  return k->HitTest(x, y);
}

int StageSprite::LoadSprite(const char* spriteName) {
  if (!container && spriteName)
    container = SpriteContainerMgr::GetInstance()->LoadContainer(spriteName, "", "", 0);
  return 1;
}

void StageSprite::SetFrame(int index) {
  if (container && index >= 0 && size_t(index) < container->KeyFrameCount())
    frameIndex = int16_t(index);
}

int StageSprite::SetSprite(SpriteContainer* c, int frameWord) {
  if (!c || frameWord < 0) return 0;
  container = c;
  // With the animation bit set the low bits are an animation index, so frameIndex is left alone.
  if (!(frameWord & kSpriteAnimationBit)) frameIndex = int16_t(frameWord & kSpriteIndexMask);
  return 1;
}

void StageSprite::SetSpriteById(int packedId) {
  // The multiplication pushes bits 22 and up out of the word and the shift drops bits 0-10,
  // leaving bits 11-21. For 0x1805 the UID is 3, and SetSprite takes frame 5 from the same word. A
  // null container changes nothing.
  const int uid = int((uint32_t(packedId) * 1024u) >> 21);
  SetSprite(SpriteResourceList::GetInstance()->FindContainer(uid), packedId);
}

void StageSprite::SetDrawMode(int flag, int width_, const uint32_t* colour) {
  outlineFlag = uint8_t(flag);
  spriteOutlineWidth = uint8_t(width_);
  spriteOutlineColour = colour ? *colour : 0;
}

void StageSprite::SetRotation(float degrees, int p1, int p2) {
  if (!std::isfinite(degrees)) {
    degrees = 0;
  } else if (degrees < 0 || degrees > 360.0f) {
    // fmod keeps the sign, hence the correction after it: -90 becomes 270 and 450 becomes 90.
    // Exactly 360 is kept as it is.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0) degrees += 360.0f;
  }
  rotation = degrees;
  rotationParam1 = p1;
  rotationParam2 = p2;
}

float* StageSprite::GetCornerPoint(int i) {
  return i >= 0 && i < 4 ? corners[i] : nullptr;
}

void StageSprite::SetCornerPoint(unsigned i, const float point[3]) {
  if (!point) return;
  // An index above 3 writes the last corner, whereas GetCornerPoint answers null for it.
  std::copy(point, point + 3, corners[std::min(i, 3u)]);
}

}  // namespace Flash
