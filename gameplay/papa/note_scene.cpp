/*
 * Keeps one unowned pointer to the scene in use; a dying scene clears it only if it is still
 * current.
 */
#include "gameplay/papa/note_scene.h"

namespace GamePlay {

namespace {
NoteScene* gCurrentScene = nullptr;
}  // namespace

NoteScene::~NoteScene() {
  if (gCurrentScene == this) gCurrentScene = nullptr;
}

NoteScene* NoteScene::Current() { return gCurrentScene; }

void NoteScene::SetCurrent(NoteScene* scene) { gCurrentScene = scene; }

}  // namespace GamePlay
