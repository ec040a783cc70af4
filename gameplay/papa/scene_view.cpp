/*
 * Turns a chart and the play clock into the camera, the beat pulse and the judgement effects. Init
 * comes first: it makes the boards and effects and rewinds everything to time 0. Update then moves
 * the effects on by the time since the last call and looks up the camera key and tempo entry for
 * the new time. Both lookups only go forward, so time must not run backwards within a play. The
 * song is held by plain pointer and must outlive its use here.
 */
#include "gameplay/papa/scene_view.h"

#include <cmath>

#include "gameplay/chart/papa_song_data.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/papa_play_state.h"

namespace GamePlay::PaPaGaming {

namespace {

constexpr float kPulsePeak = 1.2f;
constexpr float kPulseDrop = 0.2f;
constexpr float kPulseWidth = 0.125f;  // of a beat, either side of it

bool Finite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

SceneView::SceneView() { NoteScene::SetCurrent(this); }

SceneView::~SceneView() {
  numEffect.reset();
  wordEffect.reset();
  hitEffect.reset();
}

void SceneView::Init(SongData* s) {
  song = s;
  // Has to come before the notes make their boards, or the picture and overlay would be drawn over
  // them.
  boardPool.Init();
  if (song) {
    // All notes finish one pass before the next begins, so boards of a later pass lie above those
    // of an earlier one across the whole chart. Going backwards within a pass puts earlier notes
    // on top.
    for (int pass = 0; pass < 4; ++pass)
      for (auto it = song->mNotes.rbegin(); it != song->mNotes.rend(); ++it)
        if (*it) (*it)->CreateBoards(pass);
  }
  // An earlier play's managers take their pools with them.
  hitEffect.reset();
  wordEffect.reset();
  numEffect.reset();
  hitEffect = std::make_unique<EvaluateNoteEffect>();
  wordEffect = std::make_unique<EvaluateEffect>();
  numEffect = std::make_unique<NumEffect>();
  // Must be back at 0 before UpdateCamera runs, as its search never steps back.
  cameraKeyIndex = 0;
  UpdateCamera(0);
  tempoIndex = 0;
  UpdateBeatPulse(0);
  lastUpdateTime = 0;
}

// [SECTION] the frame

void SceneView::ShowJudgeEffects() {
  int order = 0;
  for (LaneSlot& slot : PaPaPlayState::GetInstance()->Lanes()) {
    if (!slot.used) continue;
    if (slot.note) {
      const Vector2 at = slot.note->GetPosition();
      float fx = 0, fy = 0;
      ProjectToScreen(at.x, at.y, fx, fy);
      const int32_t x = static_cast<int32_t>(fx), y = static_cast<int32_t>(fy);
      // A miss gets its number and word but no hit animation.
      if (hitEffect && slot.finalGrade != kPaPaMissGrade) hitEffect->Show(slot, slot.note->mIdx, x, y, slot.finalGrade);
      // The slot holds the combo from before the judgement, so the hit that follows 9 others shows
      // 10.
      if (numEffect) numEffect->Show(slot, slot.combo + 1, slot.finalGrade, x, y);
      if (wordEffect) wordEffect->Show(slot, x, y, slot.finalGrade, order);
    }
    // Cleared even for a slot without a note; otherwise ResetFreeLanes would never free it and
    // AssignLane would have one slot less.
    slot.pending = 0;
    ++order;
  }
}

void SceneView::Update(int32_t t) {
  const int32_t dt = t - lastUpdateTime;
  if (hitEffect) hitEffect->Update(dt);
  if (wordEffect) wordEffect->Update(dt);
  if (numEffect) numEffect->Update(dt);
  lastUpdateTime = t;
  UpdateCamera(t);
  UpdateBeatPulse(t);
}

void SceneView::ClearEffects() {
  // This leaves the background null, which PlaceBackground allows for, so the camera can still be
  // updated afterwards.
  boardPool.Reset();
  if (numEffect) numEffect->ClearPool();
  if (wordEffect) wordEffect->ClearPool();
  if (hitEffect) hitEffect->ClearPool();
}

// [SECTION] camera and background

void SceneView::UpdateCamera(int32_t t) {
  if (!song) return;
  const float lastX = cameraX, lastY = cameraY, lastSize = cameraSize;
  // The home view stands when the chart has no camera keys.
  cameraX = kHomeX;
  cameraY = kHomeY;
  cameraSize = kUnitSize;
  const auto& keys = song->mCamList;
  const float tf = static_cast<float>(t);
  if (cameraKeyIndex >= 0 && static_cast<size_t>(cameraKeyIndex) < keys.size()) {
    const NoteCamData& first = keys.front();
    const float w = song->mCanvasSize.x, h = song->mCanvasSize.y;
    if (tf < first.mTick && first.mTick > 0.0f) {
      // From the canvas's centre at size 320 at time 0 to the first key.
      cameraX = w / 2 + tf * (first.mPos.x - w / 2) / first.mTick;
      cameraY = h / 2 + tf * (first.mPos.y - h / 2) / first.mTick;
      // With a first key of size 640 at 1000, time 500 gives 320 + 500 * 320 / 1000 = 480.
      cameraSize = kUnitSize + tf * (first.mSize - kUnitSize) / first.mTick;
    } else {
      size_t i = static_cast<size_t>(cameraKeyIndex);
      while (i + 1 < keys.size() && keys[i + 1].mTick <= tf) ++i;
      cameraKeyIndex = static_cast<int32_t>(i);
      const NoteCamData& k = keys[i];
      if (i + 1 < keys.size()) {
        const NoteCamData& next = keys[i + 1];
        // The loop stopped because the next key lies beyond tf, so once k's time is reached the
        // span is above 0. For keys of size 320 at 1000 and 480 at 3000, time 1500 gives d = 500,
        // span = 2000 and size 320 + 160 * 500 / 2000 = 360.
        const float d = std::trunc(tf - k.mTick), span = next.mTick - k.mTick;
        cameraX = k.mPos.x + (next.mPos.x - k.mPos.x) * d / span;
        cameraY = k.mPos.y + (next.mPos.y - k.mPos.y) * d / span;
        cameraSize = k.mSize + (next.mSize - k.mSize) * d / span;
      } else {
        cameraX = k.mPos.x;
        cameraY = k.mPos.y;
        cameraSize = k.mSize;
      }
    }
  }
  // A key with a size of 0 or less (or values that are not numbers) would
  // divide every projection by it: the frame keeps the camera it had.
  if (!(cameraSize > 0.0f) || !Finite(cameraX, cameraY, cameraSize)) {
    cameraX = lastX;
    cameraY = lastY;
    cameraSize = lastSize;
  }
  PlaceBackground();
}

void SceneView::PlaceBackground() {
  GameBoard* picture = boardPool.background;
  if (!picture || !song || !(cameraSize > 0.0f)) return;
  const float w = static_cast<float>(picture->GetWidth()), h = static_cast<float>(picture->GetHeight());
  if (w <= 0.0f || h <= 0.0f) return;
  // Stretches the picture over the whole canvas at the current zoom: a canvas 960 wide at camera
  // size 640 spans 480 pixels, so a picture 480 wide gets scale 1.
  const float sx = song->mCanvasSize.x * kUnitSize / cameraSize / w;
  const float sy = song->mCanvasSize.y * kUnitSize / cameraSize / h;
  float x = 0, y = 0;
  // The canvas's top left corner: scene y grows upward, so the top edge is at the full height.
  ProjectToScreen(0.0f, song->mCanvasSize.y, x, y);
  if (!Finite(sx, sy, x) || !std::isfinite(y)) return;
  picture->scaleX = sx;
  picture->scaleY = sy;
  picture->SetPosition(std::trunc(x), std::trunc(y));
}

void SceneView::ProjectToScreen(float x, float y, float& screenX, float& screenY) const {
  // Written as a negated comparison so that a size that is not a number is refused as well.
  if (!(cameraSize > 0.0f)) return;
  // A point 100 units right of the camera lands at 580 with size 320, and at 530 with size 640.
  screenX = 480.0f + (x - cameraX) * kUnitSize / cameraSize;
  // The subtraction from 640 flips the axis: 100 units above the camera at size 320 gives 640 -
  // 420 = 220.
  screenY = 640.0f - (320.0f + (y - cameraY) * kUnitSize / cameraSize);
}

NoteBase* SceneView::GetNote(int index) const {
  if (!song || index < 0 || static_cast<size_t>(index) >= song->mNotes.size()) return nullptr;
  return song->mNotes[static_cast<size_t>(index)].get();
}

// [SECTION] beat pulse

void SceneView::UpdateBeatPulse(int32_t t) {
  if (!song) return;
  tempo = song->mBPM;
  // Start delay in seconds, turned into milliseconds to match t. This and the song's tempo hold
  // only when there is no tempo list.
  tempoStart = song->mStartDelay * 1000.0f;
  const auto& entries = song->mBPMList;
  if (tempoIndex >= 0 && static_cast<size_t>(tempoIndex) < entries.size()) {
    size_t i = static_cast<size_t>(tempoIndex);
    while (i + 1 < entries.size() && entries[i + 1].mTick <= t) ++i;
    tempoIndex = static_cast<int32_t>(i);
    tempo = entries[i].mBPM;
    tempoStart = static_cast<float>(entries[i].mTick);
  }
  const float e = (static_cast<float>(t) - tempoStart) / 1000.0f;
  // A tempo of 0 yields infinity here, not a trap, and the check further down catches it.
  const float beat = 60.0f / tempo;
  // The time since the last beat. At 120 beats a minute a beat is 0.5 s, so 1.2 s after the start
  // gives 1.2 - 0.5 * 2 = 0.2.
  const float phase = e - beat * std::trunc(e / beat);
  const float q = beat * kPulseWidth;
  // A tempo of 0 or less, or one that is not a number, has no beat to
  // throb with.
  if (!(tempo > 0.0f) || !Finite(e, beat, phase) || !(q > 0.0f)) {
    beatPulse = 1.0f;
    return;
  }
  // The pulse peaks on the beat and falls off evenly on both sides. At 120 beats a minute q is
  // 0.0625 s, so 0.03125 s before or after a beat the scale is 1.1.
  if (phase < q)
    beatPulse = kPulsePeak - kPulseDrop * phase / q;
  else if (beat - phase < q)
    beatPulse = kPulsePeak - kPulseDrop * (beat - phase) / q;
  else
    beatPulse = 1.0f;
}

}  // namespace GamePlay::PaPaGaming
