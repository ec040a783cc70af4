/*
 * Plays a container's animations on a stage sprite, or shows one still key frame when animation
 * mode is off. SetSprite picks the mode from the frame word, SetAnimation binds the chosen
 * animation to the clip's player, Update advances that player and posts the end event, and Draw
 * and HitTestPoint run it under the clip's placement. The size queries use the union of the
 * player's layer bounds. Much of the remaining state and behaviour comes from StageSprite.
 */
#include <algorithm>

#include "engine/matrix_stack.h"
#include "engine/sprite_animation.h"
#include "engine/sprite_animation_obj.h"
#include "engine/sprite_container.h"
#include "engine/stage_sprite.h"

namespace Flash {

MovieClip::MovieClip(int x, int y, int w, int h) : StageSprite(x, y, w, h) { kind = 4; }

MovieClip::~MovieClip() = default;

void MovieClip::SetAnimation(int index, int loop_) {
  // A separate set, while in use, takes the place of the container's animations. A bad index, a
  // missing source or an empty slot leaves the current player untouched.
  const std::vector<SpriteOwned<SpriteAnimation>>* source =
      separateSetInUse ? separateSet : container ? &container->animations : nullptr;
  if (!animationMode || index < 0 || !source || size_t(index) >= source->size()) return;
  SpriteAnimation* anim = (*source)[size_t(index)].get();
  if (!anim) return;
  // The loop flag is written to the animation itself, which belongs to the set and not to this
  // clip.
  anim->loop = loop_ != 0;
  // A clip played again and again (a lane's press, a note's hit) keeps its
  // one player.
  if (player)
    player->Reset(anim, id);
  else
    player = std::make_unique<SpriteAnimationObj>(anim, id);
  player->Start();
}

int MovieClip::GotoAndPlay(int frame, int index, int loop_) {
  // loop is stored on the clip as well, because Update hands it to the player on each step.
  loop = uint8_t(loop_);
  SetAnimation(index, loop_);
  SetFrame(frame);
  playing = 1;
  return 1;
}

void MovieClip::GotoAndStop(int frame, int index, int loop_) {
  loop = uint8_t(loop_);
  SetAnimation(index, loop_);
  SetFrame(frame);
  playing = 0;
}

int MovieClip::IsAnimationFinished() const {
  return animationMode && player && player->IsFinished() ? 1 : 0;
}

int MovieClip::SetSprite(SpriteContainer* c, int frameWord) {
  if (!StageSprite::SetSprite(c, frameWord)) return 0;
  // Cleared before SetAnimation runs, so that the index is looked up in the new container and not
  // in a separate set left from before.
  separateSetInUse = 0;
  if (frameWord & kSpriteAnimationBit) {
    animationMode = 1;
    SetAnimation(frameWord & kSpriteIndexMask, 1);
  } else {
    animationMode = 0;
  }
  return 1;
}

int MovieClip::LoadSprite(const char* spriteName) {
  StageSprite::LoadSprite(spriteName);
  // A frame word of 0 has no animation bit, so a freshly loaded clip starts in still mode until
  // SetSprite is given an animation word.
  SetSprite(container, 0);
  return 1;
}

void MovieClip::SetFrame(int index) {
  if (separateSetInUse) return;
  StageSprite::SetFrame(index);
}

void MovieClip::SetDrawMode(int flag, int width_, const uint32_t* colour) {
  StageSprite::SetDrawMode(flag, width_, colour);
  if (!player) return;
  // The player holds its own outline settings, so they are copied to it. Width and colour change
  // only with flag 1, and a null colour then becomes 0.
  player->outline = uint8_t(flag);
  if (flag == 1) {
    player->outlineWidth = uint8_t(width_);
    player->outlineColour = colour ? *colour : 0;
  }
}

void MovieClip::Update(int elapsedMs) {
  if (!playing) {
    StageSprite::Update(elapsedMs);
    return;
  }
  if (animationMode && player) {
    // Only the update that ends the animation raises the event; a finished
    // player stays finished on the frames after.
    const bool wasFinished = player->IsFinished();
    player->Update(float(elapsedMs) / 1000.0f, loop);
    // Hit and press clips end many times a second in play: an end no one
    // listens to is not made.
    EventQueue* queue = EventQueue::GetInstance();
    if (!wasFinished && player->IsFinished() && queue->HasListenersFor(kEventAnimationEnd))
      queue->Post(new Event(this, kEventAnimationEnd, false, false));
  }
  StageSprite::Update(elapsedMs);
  // Hiding comes after the event is posted and after the base update, so both still see the clip
  // as it was during its last step.
  if (player && player->IsFinished() && hideWhenFinished) SetVisible(0);
}

void MovieClip::Draw() {
  if (animationMode && player) {
    SpriteStackEntry entry;
    // Without a stack entry there is nowhere to put the placement, so the clip is not drawn for
    // this call.
    if (!entry.ok()) return;
    entry.top() = Placement();
    player->Render();
    return;
  }
  const SpriteKFrameIns* k = CurrentKeyFrame();
  if (!k) return;
  {
    // The inner block ends the entry's lifetime before RecordDrawnBounds is called.
    SpriteStackEntry entry;
    if (!entry.ok()) return;
    entry.top() = Placement();
    const uint32_t white = 0xFFFFFFFFu;
    k->Render(&white, DrawFlagsWord(), outlineFlag, spriteOutlineWidth, &spriteOutlineColour);
  }
  RecordDrawnBounds();
}

int MovieClip::HitTestPoint(int x, int y) {
  if (!animationMode) return StageSprite::HitTestPoint(x, y);
  if (!player) return 0;
  SpriteStackEntry entry;
  if (!entry.ok()) return 0;
  entry.top() = Placement();
  for (size_t l = 0; l < player->LayerCount(); ++l)
    if (player->layerEnabled[l] && player->HitTestLayer(l, x, y)) return 1;
  return 0;
}

// Callers must have checked that player is not null.
SpriteRect MovieClip::PlayerBox() const {
  SpriteRect box;
  bool any = false;
  for (size_t l = 0; l < player->LayerCount(); ++l) {
    const SpriteRect r = player->GetLayerBounds(l);
    // An all-zero rectangle means a layer without bounds. Merging it would pull the box to the
    // origin: a layer spanning 10 to 50 would measure 50 wide and not 40.
    if (r == SpriteRect()) continue;
    if (!any) box = r;
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
    any = true;
  }
  return box;
}

int MovieClip::GetWidth() {
  if (!animationMode) return StageSprite::GetWidth();
  // -1 tells a clip without a player from one whose layers are all empty, which gives 0.
  if (!player) return -1;
  const SpriteRect b = PlayerBox();
  return b.right - b.left;
}

int MovieClip::GetHeight() {
  if (!animationMode) return StageSprite::GetHeight();
  if (!player) return -1;
  const SpriteRect b = PlayerBox();
  return b.bottom - b.top;
}

}  // namespace Flash
