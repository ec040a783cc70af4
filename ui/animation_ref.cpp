/*
 * Ties a sprite animation to a control, in a way chosen by Modifier. With 1 the animation follows
 * the control's screen position and Render draws it; with 0 nothing is drawn here, and Update
 * copies the frame's colour, alpha and position onto the control as the flags allow. Load or
 * CopyFrom creates the player, and Update advances it. Without a player the other calls do
 * nothing.
 */
#include "ui/animation_ref.h"

#include <tinyxml.h>

#include <cmath>

#include "engine/key_frame_ref.h"
#include "engine/sprite_animation.h"
#include "engine/sprite_animation_obj.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "ui/control.h"
#include "ui/layout_values.h"

namespace MYUI {

AnimationRef::~AnimationRef() { SetPlayer(nullptr); }

// Takes over the caller's reference to `p` and gives up the old one first, so it must not be
// handed the player already held.
void AnimationRef::SetPlayer(SpriteAnimationObj* p) {
  ZRGL::Release(player);
  player = p;
}

void AnimationRef::Load(const TiXmlElement* property) {
  if (!property) return;
  animFile.clear();
  animName.clear();
  ReadString(property, "AnimFile", animFile);
  ReadString(property, "AnimName", animName);
  // Layouts arrive with updates: the animation list stays inside its root.
  if (!animFile.empty() && !lb::IsSafeRelativePath(animFile)) {
    LB_LOG("AnimationRef::Load refuses animation file %s", animFile.c_str());
    animFile.clear();
  }
  SpriteAnimationFile* file =
      animFile.empty() ? nullptr : SpriteAnimationMgr::GetInstance()->GetAnimationFile(animFile, 1);
  // A property naming nothing that exists leaves the reference without a
  // player, whatever it played before.
  SpriteAnimation* anim = file ? file->Find(animName) : nullptr;
  SetPlayer(anim ? new SpriteAnimationObj(anim, 0) : nullptr);
  // Modifier and the flags go in with their present values, unlike the two names, which are
  // cleared before reading.
  int32_t modifier = int32_t(Modifier);
  ReadInt(property, "Modifier", modifier);
  Modifier = uint32_t(modifier);
  bool flag;
  flag = TransUse; ReadBool(property, "TransUse", flag); TransUse = flag;
  flag = ScaleUse; ReadBool(property, "ScaleUse", flag); ScaleUse = flag;
  flag = ColorUse; ReadBool(property, "ColorUse", flag); ColorUse = flag;
  flag = AlphaUse; ReadBool(property, "AlphaUse", flag); AlphaUse = flag;
}

// A source without a player changes nothing here, not even the player already held. Otherwise the
// new player shares the animation but not the other's progress, scale or blend kind.
void AnimationRef::CopyFrom(const AnimationRef& other) {
  if (!other.player) return;
  SetPlayer(new SpriteAnimationObj(other.player->animation, 0));
  animFile = other.animFile;
  animName = other.animName;
  Modifier = other.Modifier;
  TransUse = other.TransUse;
  ScaleUse = other.ScaleUse;
  ColorUse = other.ColorUse;
  AlphaUse = other.AlphaUse;
}

void AnimationRef::Update(float seconds, Control* control) {
  if (!player || !control) return;
  // The position is set before the player advances, so this step already uses where the control is
  // now.
  if (Modifier == 1) {
    Point s = control->GetScreenPosition();
    player->local.trans[0] = float(s.x);
    player->local.trans[1] = float(s.y);
    player->local.trans[2] = 0;
  }
  player->Update(seconds, -1);
  if (Modifier != 0) return;
  SpriteKFrameRef shown;
  player->MakeLayerFrame(&shown, 0);
  // Colour, alpha and position are written only when they differ, so a still animation causes no
  // redraws or move events.
  if (ColorUse && shown.colour != control->BackColor) {
    control->BackColor = shown.colour;
    control->Invalidate();
  }
  if (AlphaUse && shown.alpha != control->Alpha) {
    control->Alpha = shown.alpha;
    control->InvalidateVisibleTree();
  }
  if (TransUse) {
    Point base = control->Parent ? control->Parent->GetScreenPosition() : Point{};
    // The frame holds screen coordinates while Position is relative to the parent: 130.7 under a
    // parent at 100 gives 30. Fractions are cut towards zero.
    Point p{int32_t(std::trunc(shown.trans[0])) - base.x, int32_t(std::trunc(shown.trans[1])) - base.y};
    if (!(p == control->Position)) {
      control->Position = p;
      UIEventArgs a;
      a.Sender = control;
      control->NotifyMoved(&a);
    }
  }
}

void AnimationRef::Render() {
  if (player && Modifier == 1) player->Render();
}

// A missing player counts as finished, so code waiting for the end is not held up by an animation
// that was not found.
bool AnimationRef::IsFinished() const { return player == nullptr || player->IsFinished(); }

void AnimationRef::Reset() {
  if (player) player->Start();
}

void AnimationRef::Restart() {
  if (!player) return;
  player->Rewind();
  // Set directly, so a player halted by SetPlaying(false) runs again.
  player->playing = true;
}

void AnimationRef::SetPlaying(bool playing) {
  if (player) player->playing = playing;
}
bool AnimationRef::IsPlaying() const { return player && player->playing; }
// The scale lives in the player, so it is lost when Load or CopyFrom replaces that player and must
// be set again.
void AnimationRef::SetScale(float scale) {
  if (!player) return;
  player->local.scale[0] = player->local.scale[1] = player->local.scale[2] = scale;
}
void AnimationRef::SetBlendKind(uint8_t kind) {
  if (player) player->blendKind = kind;
}

}  // namespace MYUI
