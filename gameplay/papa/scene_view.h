// The scene of the PaPa play screen: the chart's canvas (y up) seen through
// a camera that glides between the chart's camera keys, drawn into the
// 960 x 640 design space (y down). It owns the camera, a beat pulse that
// throbs with the chart's tempo, the board pool (background, overlay,
// marker pairs) and the three judgement effects.
//
// The PaPa play stage owns one scene for its whole life, binds it to the
// chart of each play (Init), and drives it once a frame: ShowJudgeEffects
// after judging, then Update with the play clock. Notes and their renderers
// reach it as the current NoteScene.
//
// A scene point (x, y) lands at 480 + (x - cx) * 320 / size,
// 640 - (320 + (y - cy) * 320 / size): the camera's point is the screen's
// centre and `size` is half the visible height in scene units.
#pragma once

#include <cstdint>
#include <memory>

#include "gameplay/papa/judge_effects.h"
#include "gameplay/papa/note_scene.h"
#include "gameplay/papa/scene_board_pool.h"

namespace GamePlay::PaPaGaming {

class SongData;

class SceneView : public NoteScene {
 public:
  // Where the camera stands without keys, and the size at which one scene
  // unit is one pixel.
  static constexpr float kHomeX = 1920.0f, kHomeY = 1280.0f, kUnitSize = 320.0f;

  // Becomes the current scene.
  SceneView();
  ~SceneView() override;
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;

  // A play begins on `song` (not owned; it must outlive the play): the board
  // pool's boards, every note's boards in four passes (each pass from the
  // last note to the first), fresh effects, the camera and the pulse at 0.
  void Init(SongData* song);
  // Starts the effects of every judgement the lane slots carry.
  void ShowJudgeEffects();
  // The effects advance by the time since the last update; the camera and
  // the pulse follow `playTimeMs`.
  void Update(int32_t playTimeMs);
  void UpdateCamera(int32_t t);
  void UpdateBeatPulse(int32_t t);
  // Scales the song's picture over the canvas and puts it at the canvas's
  // top-left corner.
  void PlaceBackground();
  // The stage is left: the pool's boards and every effect item go.
  void ClearEffects();

  void ProjectToScreen(float x, float y, float& screenX, float& screenY) const override;
  NoteBase* GetNote(int index) const override;
  float GetCameraSize() const override { return cameraSize; }
  float GetBeatPulse() const override { return beatPulse; }

  std::unique_ptr<NumEffect> numEffect;
  std::unique_ptr<EvaluateEffect> wordEffect;
  std::unique_ptr<EvaluateNoteEffect> hitEffect;
  int32_t lastUpdateTime = 0;
  SongData* song = nullptr;
  int32_t cameraKeyIndex = 0;
  float cameraX = kHomeX;
  float cameraY = kHomeY;
  float cameraSize = kUnitSize;
  float beatPulse = 1.0f;
  float tempo = 0.0f;
  float tempoStart = 0.0f;
  int32_t tempoIndex = 0;
  SceneBoardPool boardPool;
};

}  // namespace GamePlay::PaPaGaming
