#include "ui/animation_ref.h"

#include <tinyxml.h>

#include "ui/layout_values.h"

// Players are made by the sprite animation system; until it is linked in
// no reference ever holds one, and every operation below is the
// documented "no player" case.

namespace MYUI {

AnimationRef::~AnimationRef() = default;

void AnimationRef::Load(const TiXmlElement* property) {
  if (!property) return;
  ReadString(property, "AnimFile", animFile);
  ReadString(property, "AnimName", animName);
  int32_t modifier = int32_t(Modifier);
  ReadInt(property, "Modifier", modifier);
  Modifier = uint32_t(modifier);
  bool flag;
  flag = TransUse; ReadBool(property, "TransUse", flag); TransUse = flag;
  flag = ScaleUse; ReadBool(property, "ScaleUse", flag); ScaleUse = flag;
  flag = ColorUse; ReadBool(property, "ColorUse", flag); ColorUse = flag;
  flag = AlphaUse; ReadBool(property, "AlphaUse", flag); AlphaUse = flag;
}

void AnimationRef::CopyFrom(const AnimationRef& other) {
  if (!other.player) return;
  animFile = other.animFile;
  animName = other.animName;
  Modifier = other.Modifier;
  TransUse = other.TransUse;
  ScaleUse = other.ScaleUse;
  ColorUse = other.ColorUse;
  AlphaUse = other.AlphaUse;
}

void AnimationRef::Update(float, Control*) {}
void AnimationRef::Render() {}
bool AnimationRef::IsFinished() const { return player == nullptr; }
void AnimationRef::Reset() {}
void AnimationRef::Restart() {}
void AnimationRef::SetPlaying(bool) {}
bool AnimationRef::IsPlaying() const { return false; }
void AnimationRef::SetScale(float) {}
void AnimationRef::SetBlendKind(uint8_t) {}

}  // namespace MYUI
