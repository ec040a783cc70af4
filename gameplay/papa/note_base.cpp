/*
 * Works out where a note is at a tick of song time, how visible it is, and what a touch on it
 * earns. Reading bounds the ticks and positions first, and the later arithmetic relies on that.
 * UpdateMotion then derives marker, alpha, position and scale from the tick, the touch state and
 * the marker flag, not from the last frame, so skipped frames cause no drift. The window and grade
 * checks only compare a time with mTick and change nothing. Recording the outcome in touchState is
 * the caller's part, and the next frame's alpha depends on it.
 */
#include "gameplay/papa/note_base.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/sound/sound_manager.h"
#include "gameplay/papa/note_scene.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/log.h"

// [SECTION] index
//   reading
//   the frame's motion
//   windows and grades
//   touches, hit test and sounds
//   NoteSingle, NoteSlide

namespace GamePlay {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kCentreWindow = 10;
constexpr int32_t kEarlyWindow = 210;
constexpr float kMarkerDelay = 300.0f;  // ms after the show tick before the marker fades in
constexpr float kMarkerFade = 34.0f;
constexpr float kSwipeDeadZone = 30.0f;  // screen pixels a finger may move and still pass

// A position of a chart that is not a number would spread through every
// projection of the note.
void FiniteOrZero(float& value, int32_t idx, const char* name) {
  if (std::isfinite(value)) return;
  LB_LOG("NoteBase::ReadProperties...note %d: %s is not a finite number, read as 0", idx, name);
  value = 0.0f;
}

}  // namespace

// [SECTION] reading

void NoteBase::ClampTick(int32_t& tick, const char* name) const {
  // Two ticks within the bound differ by at most 2^30, so the int32 subtractions in UpdateMotion
  // cannot overflow.
  const int32_t clamped = std::clamp(tick, -kTickLimit, kTickLimit);
  if (clamped == tick) return;
  LB_LOG("NoteBase::ReadProperties...note %d: %s %d brought to %d", mIdx, name, tick, clamped);
  tick = clamped;
}

// Reads everything before checking anything, so the log lines of the checks carry the note's own
// mIdx.
void NoteBase::ReadProperties(const TiXmlElement* element) {
  ChartXml::ReadInt(element, "mIdx", mIdx);
  ChartXml::ReadInt(element, "mTick", mTick);
  ChartXml::ReadInt(element, "mShowNoteTick", mShowNoteTick);
  ChartXml::ReadVector2(element, "mPos", mPos);
  ChartXml::ReadVector2(element, "mStartPos", mStartPos);
  ChartXml::ReadBool(element, "mDrawArrow", mDrawArrow);
  ChartXml::ReadFloat(element, "mArrowRota", mArrowRota);
  ChartXml::ReadBool(element, "mDrawLink", mDrawLink);
  ChartXml::ReadInt(element, "mLinkNoteIdx", mLinkNoteIdx);
  ChartXml::ReadVector2(element, "mLinkPos", mLinkPos);
  ChartXml::ReadBool(element, "mNoteInCurve", mNoteInCurve);
  ChartXml::ReadInt(element, "mSamePosPreNoteIdx", mSamePosPreNoteIdx);
  ClampTick(mTick, "mTick");
  ClampTick(mShowNoteTick, "mShowNoteTick");
  FiniteOrZero(mPos.x, mIdx, "mPos");
  FiniteOrZero(mPos.y, mIdx, "mPos");
  FiniteOrZero(mStartPos.x, mIdx, "mStartPos");
  FiniteOrZero(mStartPos.y, mIdx, "mStartPos");
  FiniteOrZero(mLinkPos.x, mIdx, "mLinkPos");
  FiniteOrZero(mLinkPos.y, mIdx, "mLinkPos");
  FiniteOrZero(mArrowRota, mIdx, "mArrowRota");
  // Copied after the checks, so hitPos starts out finite as well.
  hitPos = mPos;
}

// [SECTION] the frame's motion

bool NoteBase::UpdateMotion(int32_t t) {
  // A note due before it shows has no travel to interpolate. False leaves its fields as they were
  // and keeps the callers from drawing.
  if (mTick < mShowNoteTick) return false;
  const float tf = static_cast<float>(t), show = static_cast<float>(mShowNoteTick);
  // With a show tick of 1000 the marker is invisible up to 1300, (1317 - 1300) / 34 = 0.5 at 1317,
  // and full from 1334 until MarkerEndTick.
  if (markerHidden || tf <= show + kMarkerDelay) {
    markerAlpha = 0.0f;
  } else if (tf <= show + kMarkerDelay + kMarkerFade) {
    markerAlpha = (tf - show - kMarkerDelay) / kMarkerFade;
  } else {
    markerAlpha = tf <= static_cast<float>(MarkerEndTick()) ? 1.0f : 0.0f;
  }

  // A later note at the same place takes the marker over once its own
  // starts to show.
  if (tf > show + kMarkerDelay && mSamePosPreNoteIdx != -1) {
    // Repeats on every later frame. Nothing here clears markerHidden again, so the earlier note's
    // marker stays gone.
    if (const NoteScene* scene = NoteScene::Current()) {
      NoteBase* earlier = scene->GetNote(mSamePosPreNoteIdx);
      if (earlier && earlier != this) earlier->HideMarker();
    }
  }

  alpha = 1.0f;
  // A touched note vanishes at once. Holds compute alpha again after UpdateMotion, because they
  // must stay visible while held.
  if (t > mShowNoteTick && touchState != kNoteUntouched) alpha = 0.0f;
  if (t <= mShowNoteTick) {
    alpha = 0.0f;
    curPos = mStartPos;
  } else if (t >= mTick) {
    curPos = mPos;
  } else {
    // Here t lies strictly between the two ticks, so the divisor is never 0.
    const float m = static_cast<float>(t - mShowNoteTick) / static_cast<float>(mTick - mShowNoteTick);
    const Vector2 d{mPos.x - mStartPos.x, mPos.y - mStartPos.y};
    curPos = {mStartPos.x + m * d.x, mStartPos.y + m * d.y};
    if (mNoteInCurve) {
      // Bows out to one side, then swings slightly back before arriving.
      float a, b;
      // The sine is 0 at m = 0, 0.75 and 1, so the two parts join without a jump and the note
      // still arrives at mPos. The offset runs along (d.y, -d.x), at right angles to the travel:
      // 10 % of its length at m = 0.375, and 2 % to the other side at m = 0.875.
      if (m < 0.75f) {
        a = std::sin((0.75f - m) * kPi / 0.75f);
        b = 0.1f;
      } else {
        a = std::sin((m - 0.75f) * 4.0f * kPi);
        b = -0.02f;
      }
      curPos.x += a * b * d.y;
      curPos.y += a * b * -d.x;
    }
  }

  // 0.2 to 0.6 over the first 80 % of the travel, 0.6 to 1 over the rest.
  if (t <= mShowNoteTick) {
    scale = 0.2f;
  } else if (t >= mTick) {
    scale = 1.0f;
  } else {
    // For show tick 1000 and mTick 2000, l is 1800: t = 1400 gives 0.6 - 0.4 * 400 / 800 = 0.4,
    // and t = 1900 gives 0.8. Neither divisor can be 0, since one branch needs l above the show
    // tick and the other needs l below mTick.
    const int32_t l = static_cast<int32_t>(mShowNoteTick + 0.8 * (static_cast<double>(mTick) - mShowNoteTick));
    if (t < l)
      scale = 0.6f - 0.4f * static_cast<float>(l - t) / static_cast<float>(l - mShowNoteTick);
    else
      scale = 1.0f - 0.4f * static_cast<float>(mTick - t) / static_cast<float>(mTick - l);
  }
  return true;
}

void NoteBase::Update(int32_t t) { UpdateMotion(t); }

void NoteBase::HideMarker() {
  markerHidden = true;
  markerAlpha = 0.0f;
}

void NoteBase::HideLink() {
  linkHidden = true;
  if (renderer) renderer->HideLink();
}

// [SECTION] windows and grades

bool NoteBase::IsJudgeable(int32_t t) const {
  // The late end is inclusive and IsMissed starts one tick later: with mTick 1000 a note is
  // judgeable up to 1200 and missed from 1201.
  return t >= mShowNoteTick && int64_t{t} <= int64_t{mTick} + kLateWindow;
}

bool NoteBase::IsMissed(int32_t t) const { return int64_t{t} > int64_t{mTick} + kLateWindow; }

// Holds override IsJudgeable and IsMissed but not this, so for them it still counts from the start
// tick, not from mEndTick.
bool NoteBase::IsMissedUnjudged(int32_t t) const {
  return touchState == kNoteUntouched && int64_t{t} > int64_t{mTick} + kLateWindow;
}

// Both ends are exclusive: 991 to 1009 for mTick 1000.
bool NoteBase::InCentreWindow(int32_t t) const {
  const int64_t d = int64_t{t} - mTick;
  return d > -kCentreWindow && d < kCentreWindow;
}

// Up to and including mTick - 10, where the centre window begins: no
// tick falls between the two.
bool NoteBase::InEarlyWindow(int32_t t) const {
  const int64_t d = int64_t{t} - mTick;
  return d >= -kEarlyWindow && d <= -kCentreWindow;
}

// Tries the windows from the best grade down, each inclusive and the same for early and late, and
// the first that fits wins. With windows 50, 100 and 150, 120 ms early earns grade 2, 160 ms late
// is a miss, and 160 ms early is only too early, so the note can still be hit.
int NoteBase::Judge(int32_t t, const int32_t windows[3]) const {
  const int64_t d = int64_t{t} - mTick;
  const int64_t a = d < 0 ? -d : d;
  for (int grade = 0; grade < 3; ++grade)
    if (a <= windows[grade]) return grade;
  return d > 0 ? kPaPaMissGrade : kPaPaTooEarly;
}

int NoteBase::JudgeWidened(int32_t t) const {
  const SkillEffectState* skills = SkillEffectState::GetInstance();
  const int32_t w[3] = {skills->GetJudgeWindow(0, kGamePaPa), skills->GetJudgeWindow(1, kGamePaPa),
                        skills->GetJudgeWindow(2, kGamePaPa)};
  return Judge(t, w);
}

int NoteBase::JudgeStrict(int32_t t) const {
  const SkillEffectState* skills = SkillEffectState::GetInstance();
  const int32_t w[3] = {skills->GetStrictJudgeWindow(0), skills->GetStrictJudgeWindow(1),
                        skills->GetStrictJudgeWindow(2)};
  return Judge(t, w);
}

// [SECTION] touches, hit test and sounds

void NoteBase::AddHoldingTouch(int32_t touchId) {
  // Each finger is listed once, however often it is reported.
  if (std::find(holdingTouches.begin(), holdingTouches.end(), touchId) == holdingTouches.end())
    holdingTouches.push_back(touchId);
}

void NoteBase::RemoveHoldingTouch(int32_t touchId) { std::erase(holdingTouches, touchId); }

bool NoteBase::HitTest(const short point[2]) const { return HitWithin(point, kHitRadius); }

bool NoteBase::HitWithin(const short point[2], float radius) const {
  const NoteScene* scene = NoteScene::Current();
  if (!scene || !point) return false;
  // GetPosition is virtual, so a hold is tested at its moving head rather than at mPos.
  const Vector2 at = GetPosition();
  // A scene that cannot project leaves these: nothing is hit then.
  float sx = std::nanf(""), sy = std::nanf("");
  scene->ProjectToScreen(at.x, at.y, sx, sy);
  const float dx = static_cast<float>(point[0]) - sx, dy = static_cast<float>(point[1]) - sy;
  return std::sqrt(dx * dx + dy * dy) < radius;
}

void NoteBase::PlayHitSound(int value) {
  // The kind picks the sound. An id below 0 plays nothing and resets the channel to -1, which a
  // hold's StopSound checks.
  const int id = GetHitSoundId(value);
  soundChannel = id >= 0 ? SoundManager::GetInstance()->PlaySound(id) : -1;
}

// [SECTION] NoteSingle, NoteSlide

void NoteSingle::Update(int32_t t) {
  if (UpdateMotion(t)) Draw();
}

void NoteSingle::Hide() {
  // Lasts only until the next Update, which computes alpha afresh: the note stays away then only
  // if its touchState has changed or it is not yet due to show.
  alpha = 0.0f;
  if (renderer) renderer->Hide();
}

int NoteSingle::GetHitSoundId(int value) const {
  (void)value;
  return mDrawLink || isLinkTarget ? 23 : 22;
}

void NoteSingle::HideMarker() {
  // The base call sets the lasting flag, and the renderer is told as well because this note may
  // already have been updated this frame.
  NoteBase::HideMarker();
  if (renderer) renderer->HideMarker();
}

void NoteSlide::Update(int32_t t) {
  if (UpdateMotion(t)) Draw();
}

void NoteSlide::Hide() {
  alpha = 0.0f;
  if (renderer) renderer->Hide();
}

void NoteSlide::ReadProperties(const TiXmlElement* element) {
  NoteBase::ReadProperties(element);
  ReadXmlDirection(element, "mSlideDirection", mSlideDirection);
}

int32_t NoteSlide::SwipeDirection(float a) {
  // The straight directions must be tested first: the diagonal tests below span 90 degrees each
  // and are cut to the remaining 30 only by this order. The bounds of a straight sector are
  // exclusive, so exactly 30 or 60 degrees is down-right.
  if (a > -30.0f && a < 30.0f) return kDirRight;
  if (a > -120.0f && a < -60.0f) return kDirUp;
  if (a > 150.0f || a < -150.0f) return kDirLeft;
  if (a > 60.0f && a < 120.0f) return kDirDown;
  if (a > 0.0f && a < 90.0f) return kDirDownRight;
  if (a > -90.0f && a < 0.0f) return kDirUpRight;
  if (a > 90.0f && a < 180.0f) return kDirDownLeft;
  if (a > -180.0f && a < -90.0f) return kDirUpLeft;
  return -1;
}

bool NoteSlide::CheckSwipe(const short current[2], const short grab[2]) const {
  if (!current || !grab) return false;
  const float dx = static_cast<float>(current[0] - grab[0]), dy = static_cast<float>(current[1] - grab[1]);
  // A finger that has hardly moved passes for any direction, since its angle would mean little.
  // Beyond that the angle decides: a move of (40, 40) is about 57 pixels at 45 degrees, so it
  // counts as down-right.
  if (std::sqrt(dx * dx + dy * dy) < kSwipeDeadZone) return true;
  const float degrees = std::atan2(dy, dx) * 180.0f / kPi;
  return SwipeDirection(degrees) == mSlideDirection;
}

}  // namespace GamePlay
