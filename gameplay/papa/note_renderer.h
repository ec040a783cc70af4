// The drawing side of a PaPa note: boards at the hit position, the
// travelling body, arrow, link line, marker pair and a hold's strips. A note
// calls these at its fixed points; the base draws nothing.
#pragma once

namespace GamePlay {

class NoteBase;

class NoteBaseRenderer {
 public:
  virtual ~NoteBaseRenderer() = default;
  // Boards of one pass (0 to 3) of the scene's board creation.
  virtual void CreateBoards(int pass) { (void)pass; }
  virtual void Attach(NoteBase* note) { (void)note; }
  // After every update of the note.
  virtual void Draw() {}
  virtual void Hide() {}
  virtual void HideMarker() {}
  virtual void HideLink() {}
};

}  // namespace GamePlay
