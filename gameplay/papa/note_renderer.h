// The drawing side of a PaPa note: a target at the hit position, the
// travelling body, a direction arrow, a link line to another note, a marker
// pair borrowed from the scene's board pool and, for holds, the tail, its
// far end and either judge marks or a scrolling flow strip. Every kind of
// note owns one renderer; the base draws nothing.
//
// The scene makes the boards in four passes (boards made later lie above),
// the note attaches its renderer when it comes due and calls Draw after
// each update. Positions go through the current scene's projection, sizes
// scale with 320 / the camera's size, and targets throb with its beat.
#pragma once

#include <cstdint>

#include "gameplay/chart/chart_xml.h"
#include "gameplay/papa/note_path.h"

namespace GamePlay {

class GameBoard;
class NoteBase;
namespace PaPaGaming {
class MarkerPair;
}
class NoteHoldBase;

class NoteBaseRenderer {
 public:
  static constexpr float kLinkHalfWidth = 5.0f;  // scene units either side of the line

  NoteBaseRenderer() = default;
  virtual ~NoteBaseRenderer();
  NoteBaseRenderer(const NoteBaseRenderer&) = delete;
  NoteBaseRenderer& operator=(const NoteBaseRenderer&) = delete;

  // Boards of one pass (0 to 3) of the scene's board creation, hidden.
  virtual void CreateBoards(int pass) { (void)pass; }
  // The note comes due: a marker pair, the target, the body and, as the
  // note asks, its arrow and link line are shown.
  virtual void Attach(NoteBase* note);
  // After every update of the note.
  virtual void Draw();
  virtual void Hide();
  virtual void HideMarker();
  virtual void HideLink();

  int32_t markerSlot = -1;
  uint64_t markerEpoch = 0;  // the pool epoch markerSlot was taken in
  GameBoard* targetBoard = nullptr;
  GameBoard* bodyBoard = nullptr;
  GameBoard* arrowBoard = nullptr;
  GameBoard* linkBoard = nullptr;
  NoteBase* note = nullptr;
  // The link line's quad relative to the note's mPos: the two corners at
  // the note, then the two at the far end.
  Vector2 linkCorners[4];
  NoteVertexList linkMesh;

 protected:
  // What one frame draws with: the projection of mPos, the size factor
  // 320 / camera size and the beat pulse.
  struct Frame {
    float sx = 0, sy = 0, s = 1, pulse = 1;
  };
  // False (nothing drawn) without a note, a scene or a usable camera.
  bool BeginFrame(Frame& f) const;
  // The screen point of a scene point; false when the scene cannot say.
  static bool Project(const Vector2& p, float& x, float& y);
  // Makes `board` afresh (a board made by an earlier pass is released).
  static void MakeBoard(GameBoard*& board, int uid, int image);
  static void Place(GameBoard* board, float x, float y, float scale, int alpha);
  void BuildLinkQuad();
  // The pair this renderer holds in the current pool; null when it holds
  // none, or only an index of a pool made afresh since (another renderer
  // may hold that index now).
  PaPaGaming::MarkerPair* HeldPair() const;
  // The base's five steps of a frame.
  void DrawBase(const Frame& f, int alpha);
};

class NoteSingleRenderer : public NoteBaseRenderer {
 public:
  void CreateBoards(int pass) override;
};

class NoteSlideRenderer : public NoteBaseRenderer {
 public:
  void CreateBoards(int pass) override;
  void Draw() override;
  // Degrees the target and body turn for a slide direction; 0 outside 0-7.
  static float DirectionAngle(int32_t direction);
};

// What both hold kinds draw beyond the base: the tail, the end of the tail
// and a third strip (judge marks for NoteLong, the flow for NoteLongSlide).
class NoteHoldRenderer : public NoteBaseRenderer {
 public:
  ~NoteHoldRenderer() override;
  void Attach(NoteBase* note) override;
  void Draw() override;
  void Hide() override;

  GameBoard* tailBoard = nullptr;
  GameBoard* endBoard = nullptr;
  GameBoard* stripBoard = nullptr;  // marks (NoteLong) or flow (NoteLongSlide)

 protected:
  // The images of one state: attached, or finished (touch state 2).
  struct Images {
    int target, body, end, tail, strip;
  };
  virtual const Images& AttachImages() const = 0;
  virtual const Images& FinishedImages() const = 0;
  virtual bool ShowStripAtAttach() const = 0;
  void SetImages(const Images& images);
  NoteHoldBase* hold = nullptr;
};

class NoteLongRenderer : public NoteHoldRenderer {
 public:
  void CreateBoards(int pass) override;

 protected:
  const Images& AttachImages() const override;
  const Images& FinishedImages() const override;
  bool ShowStripAtAttach() const override { return true; }
};

class NoteLongSlideRenderer : public NoteHoldRenderer {
 public:
  void CreateBoards(int pass) override;

 protected:
  const Images& AttachImages() const override;
  const Images& FinishedImages() const override;
  bool ShowStripAtAttach() const override { return false; }
};

}  // namespace GamePlay
