// What a PaPa note needs of the scene it plays in: the projection of scene
// points to the 960 x 640 screen and the notes of the running chart by
// position. The play screen's scene implements it and makes itself the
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

  // The process-wide scene the notes use; null when none is set. A scene
  // that is destroyed while current stops being current.
  static NoteScene* Current();
  static void SetCurrent(NoteScene* scene);
};

}  // namespace GamePlay
