// What a PaPa note and its renderer need of the scene they play in: the
// projection of scene points to the 960 x 640 screen, the camera's size,
// the beat pulse and the notes of the running chart by position. The play
// screen's scene (PaPaGaming::SceneView) implements it and makes itself the
// current scene when it is constructed; tests install their own.
#pragma once

namespace GamePlay {

class NoteBase;

class NoteScene {
 public:
  virtual ~NoteScene();

  // The screen point (pixels, y down) of a scene point (y up). A scene that
  // cannot project (no usable camera) leaves the outputs as they were.
  virtual void ProjectToScreen(float x, float y, float& screenX, float& screenY) const = 0;
  // The note at `index` of the running chart's note list, or null.
  virtual NoteBase* GetNote(int index) const = 0;
  // Half the visible height in scene units: a scene length l spans
  // l * 320 / size pixels.
  virtual float GetCameraSize() const { return 320.0f; }
  // The scale, 1.0 to 1.2 on the beat, that note targets throb with.
  virtual float GetBeatPulse() const { return 1.0f; }

  // The process-wide scene the notes use; null when none is set. A scene
  // that is destroyed while current stops being current.
  static NoteScene* Current();
  static void SetCurrent(NoteScene* scene);
};

}  // namespace GamePlay
