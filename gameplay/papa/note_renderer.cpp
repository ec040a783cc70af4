/*
 * Keeps a note's sprite boards in step with the note. Boards are made hidden by CreateBoards,
 * shown by Attach, moved, scaled and faded by Draw, and put away by Hide. A Draw begins with
 * BeginFrame, whose success means a note, a scene and a usable size, and goes on to DrawBase;
 * slide and hold renderers then overwrite parts of what the base set, so that order matters. A
 * marker pair is kept as a slot and an epoch and looked up through HeldPair for each use.
 */
#include "gameplay/papa/note_renderer.h"

#include <cmath>
#include <cstddef>

#include "engine/sprite_batcher.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/note_base.h"
#include "gameplay/papa/note_hold.h"
#include "gameplay/papa/note_scene.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/papa/scene_board_pool.h"

// [SECTION] index
//   boards and frames
//   the base: attach, draw, hide
//   taps and slides
//   holds

namespace GamePlay {

// The strips are handed to the sprite renderer as they are: a note vertex
// must be a sprite vertex byte for byte (its opaque white colour being the
// four colour bytes).
static_assert(sizeof(NoteVertex) == sizeof(SpriteVertex));
static_assert(offsetof(NoteVertex, u) == offsetof(SpriteVertex, u));
static_assert(offsetof(NoteVertex, colour) == offsetof(SpriteVertex, color));

namespace {

int AlphaOf(float value) {
  // NaN and negative values fall to 0; 0.5 gives 127, as the fraction is cut.
  if (!(value > 0.0f)) return 0;
  return value >= 1.0f ? 255 : static_cast<int>(value * 255.0f);
}

void Show(GameBoard* board, bool shown) { SetBoardShown(board, shown); }

void SetMesh(GameBoard* board, const NoteVertex* first, int count) {
  // The board gets a pointer, with no copy made here: the vertices must stay where they are while
  // the board can draw them.
  board->options.meshVertices = reinterpret_cast<const SpriteVertex*>(first);
  board->options.meshCount = count;
}

// A strip board shows `range` of `strip`; drawn at the screen point of the
// scene's origin, since the strips hold scene coordinates. An empty range
// hides the board: without a mesh it would draw its image as a quad.
void ShowStrip(GameBoard* board, const NoteVertexList& strip, const StripRange& range, float ox, float oy,
               float s, int alpha) {
  if (!board) return;
  // `first` is known not to be negative before it is converted, and the sum is made in size_t so
  // it cannot overflow an int. In a strip of 12 vertices, first 6 with count 6 passes; count 12
  // would reach 18 and hides the board.
  const bool inside = range.count > 0 && range.first >= 0 &&
                      static_cast<size_t>(range.first) + static_cast<size_t>(range.count) <= strip.size();
  if (!inside) {
    SetMesh(board, nullptr, 0);
    board->SetVisible(0);
    return;
  }
  // Set again on each draw, so a strip rebuilt since the last one leaves no old pointer behind.
  SetMesh(board, &strip[static_cast<size_t>(range.first)], range.count);
  board->SetPosition(ox, oy);
  board->scaleX = board->scaleY = s;
  board->SetAlpha(alpha);
  board->SetVisible(1);
}

}  // namespace

// [SECTION] boards and frames

NoteBaseRenderer::~NoteBaseRenderer() {
  linkMesh.clear();
  for (GameBoard* board : {targetBoard, bodyBoard, arrowBoard, linkBoard}) GameBoard::Release(board);
}

void NoteBaseRenderer::MakeBoard(GameBoard*& board, int uid, int image) {
  GameBoard::Release(board);
  board = GameBoard::Create(uid, image);
  board->SetVisible(0);
}

void NoteBaseRenderer::Place(GameBoard* board, float x, float y, float scale, int alpha) {
  if (!board) return;
  board->SetPosition(x, y);
  board->scaleX = board->scaleY = scale;
  board->SetAlpha(alpha);
}

bool NoteBaseRenderer::Project(const Vector2& p, float& x, float& y) {
  const NoteScene* scene = NoteScene::Current();
  if (!scene) return false;
  // NaN beforehand makes the finite test fail if the scene leaves either value unwritten.
  x = y = std::nanf("");
  scene->ProjectToScreen(p.x, p.y, x, y);
  return std::isfinite(x) && std::isfinite(y);
}

bool NoteBaseRenderer::BeginFrame(Frame& f) const {
  const NoteScene* scene = NoteScene::Current();
  if (!note || !scene) return false;
  // A camera size of 640 gives s = 0.5. The negated test turns away NaN, and a tiny size can still
  // push 320 / size to infinity, hence the second check.
  const float size = scene->GetCameraSize();
  if (!(size > 0.0f) || !std::isfinite(size)) return false;
  f.s = 320.0f / size;
  f.pulse = scene->GetBeatPulse();
  if (!std::isfinite(f.s) || !std::isfinite(f.pulse)) return false;
  return Project(note->mPos, f.sx, f.sy);
}

// [SECTION] the base: attach, draw, hide

void NoteBaseRenderer::Attach(NoteBase* n) {
  note = n;
  // Attaching null leaves the renderer idle: BeginFrame then fails and Draw does nothing.
  if (!note) return;
  // A renderer attached again keeps the pair it holds.
  PaPaGaming::MarkerPair* pair = HeldPair();
  if (!pair) {
    markerSlot = -1;
    if (PaPaGaming::SceneBoardPool* pool = PaPaGaming::SceneBoardPool::Current()) {
      markerSlot = pool->AcquirePair();
      markerEpoch = pool->Epoch();
      pair = pool->GetPair(markerSlot);
    }
  }
  if (pair)
    for (GameBoard* board : pair->boards) Show(board, true);
  Show(targetBoard, true);
  Show(bodyBoard, true);
  if (note->mDrawArrow) Show(arrowBoard, true);
  if (note->mDrawLink) {
    Show(linkBoard, true);
    // The shape is fixed from the positions held now; DrawBase moves and scales the quad without
    // rebuilding it.
    BuildLinkQuad();
  }
}

PaPaGaming::MarkerPair* NoteBaseRenderer::HeldPair() const {
  const PaPaGaming::SceneBoardPool* pool = PaPaGaming::SceneBoardPool::Current();
  if (!pool || pool->Epoch() != markerEpoch || !pool->IsPairUsed(markerSlot)) return nullptr;
  return pool->GetPair(markerSlot);
}

void NoteBaseRenderer::BuildLinkQuad() {
  // Corners are offsets from mPos, so moving the board moves the line. For d = (30, 40) the length
  // is 50 and side is (4, -3), giving (-4, 3), (4, -3), (26, 43) and (34, 37). A zero or
  // non-finite length leaves side at zero, and the quad has no width.
  const Vector2 d{note->mLinkPos.x - note->mPos.x, note->mLinkPos.y - note->mPos.y};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  Vector2 side;
  if (length > 0.0f && std::isfinite(length)) side = {d.y / length * kLinkHalfWidth, -d.x / length * kLinkHalfWidth};
  linkCorners[0] = {-side.x, -side.y};
  linkCorners[1] = {side.x, side.y};
  linkCorners[2] = {d.x - side.x, d.y - side.y};
  linkCorners[3] = {d.x + side.x, d.y + side.y};
  auto vertex = [this](int corner, float u, float v) {
    NoteVertex out;
    out.x = linkCorners[corner].x;
    out.y = -linkCorners[corner].y;
    out.u = u;
    out.v = v;
    return out;
  };
  // (A, B, C) and (B, D, C): A and B at the note, C and D at the far end.
  linkMesh = {vertex(0, 0, 0), vertex(1, 1, 0), vertex(2, 0, 1), vertex(1, 1, 0), vertex(3, 1, 1), vertex(2, 0, 1)};
  if (linkBoard) SetMesh(linkBoard, linkMesh.data(), static_cast<int>(linkMesh.size()));
}

void NoteBaseRenderer::DrawBase(const Frame& f, int alpha) {
  Place(targetBoard, f.sx, f.sy, f.pulse * f.s, alpha);
  if (note->mDrawArrow) {
    Show(arrowBoard, true);
    Place(arrowBoard, f.sx, f.sy, f.s, alpha);
    if (arrowBoard) arrowBoard->SetRotation(-note->mArrowRota, static_cast<int>(f.sx), static_cast<int>(f.sy));
  } else {
    Show(arrowBoard, false);
  }
  // With a link wanted but linkHidden set, neither branch runs and the board stays as it is, so a
  // link put away by HideLink is not shown again by the next draw.
  if (!note->mDrawLink) {
    Show(linkBoard, false);
  } else if (!note->linkHidden) {
    Show(linkBoard, true);
    Place(linkBoard, f.sx, f.sy, f.s, alpha);
  }
  if (PaPaGaming::MarkerPair* pair = HeldPair()) {
    float mx = 0, my = 0;
    if (Project(note->hitPos, mx, my))
      for (GameBoard* board : pair->boards) Place(board, mx, my, f.s, AlphaOf(note->markerAlpha));
  }
  float bx = 0, by = 0;
  if (Project(note->curPos, bx, by)) Place(bodyBoard, bx, by, f.s * note->scale, alpha);
}

void NoteBaseRenderer::Draw() {
  Frame f;
  if (!BeginFrame(f)) return;
  DrawBase(f, AlphaOf(note->alpha));
}

void NoteBaseRenderer::Hide() {
  for (GameBoard* board : {targetBoard, bodyBoard, arrowBoard, linkBoard}) Show(board, false);
  // Marker boards are hidden before the pair goes back, since another renderer may take it next.
  // Current() is not null inside: HeldPair has just gone through it.
  if (PaPaGaming::MarkerPair* pair = HeldPair()) {
    for (GameBoard* board : pair->boards) Show(board, false);
    PaPaGaming::SceneBoardPool::Current()->ReleasePair(markerSlot);
  }
  markerSlot = -1;
}

void NoteBaseRenderer::HideMarker() {
  // The pair stays held and turns transparent. DrawBase sets the alpha again from markerAlpha, so
  // the effect lasts if that is 0 too.
  if (PaPaGaming::MarkerPair* pair = HeldPair())
    for (GameBoard* board : pair->boards) board->SetAlpha(0);
}

void NoteBaseRenderer::HideLink() { Show(linkBoard, false); }

// [SECTION] taps and slides

void NoteSingleRenderer::CreateBoards(int pass) {
  using namespace PaPaArt;
  // Pass 1 is left to the hold tails, which so lie under targets and bodies. Order within a pass
  // counts too: the arrow is made after the link and lies above it.
  if (pass == 0) {
    MakeBoard(linkBoard, kFieldUid, kSingleLink);
    MakeBoard(arrowBoard, kFieldUid, kArrow);
  } else if (pass == 2) {
    MakeBoard(targetBoard, kFieldUid, kSingleTarget);
  } else if (pass == 3) {
    MakeBoard(bodyBoard, kFieldUid, kSingleBody);
  }
}

void NoteSlideRenderer::CreateBoards(int pass) {
  using namespace PaPaArt;
  if (pass == 0) {
    MakeBoard(linkBoard, kFieldUid, kSlideLink);
    MakeBoard(arrowBoard, kFieldUid, kArrow);
  } else if (pass == 2) {
    MakeBoard(targetBoard, kFieldUid, kSlideTarget);
  } else if (pass == 3) {
    MakeBoard(bodyBoard, kFieldUid, kSlideBody);
  }
}

float NoteSlideRenderer::DirectionAngle(int32_t direction) {
  // Indexed by the direction, so 4 turns by -45. Draw passes -1 for a note that is not a
  // NoteSlide, which gives 0.
  static constexpr float kAngles[8] = {0.0f, 180.0f, -90.0f, 90.0f, -45.0f, 45.0f, -135.0f, 135.0f};
  return direction >= 0 && direction < 8 ? kAngles[direction] : 0.0f;
}

void NoteSlideRenderer::Draw() {
  Frame f;
  if (!BeginFrame(f)) return;
  DrawBase(f, AlphaOf(note->alpha));
  const auto* slide = dynamic_cast<const NoteSlide*>(note);
  const float angle = DirectionAngle(slide ? slide->mSlideDirection : -1);
  for (GameBoard* board : {targetBoard, bodyBoard})
    if (board) board->SetRotation(angle, static_cast<int>(f.sx), static_cast<int>(f.sy));
  // Comes after DrawBase, which shows the arrow whenever mDrawArrow is set.
  Show(arrowBoard, false);
}

// [SECTION] holds

NoteHoldRenderer::~NoteHoldRenderer() {
  for (GameBoard* board : {tailBoard, endBoard, stripBoard}) GameBoard::Release(board);
}

void NoteHoldRenderer::SetImages(const Images& images) {
  if (targetBoard) targetBoard->SetFrame(images.target);
  if (bodyBoard) bodyBoard->SetFrame(images.body);
  if (endBoard) endBoard->SetFrame(images.end);
  if (tailBoard) tailBoard->SetFrame(images.tail);
  if (stripBoard) stripBoard->SetFrame(images.strip);
}

void NoteHoldRenderer::Attach(NoteBase* n) {
  NoteBaseRenderer::Attach(n);
  hold = dynamic_cast<NoteHoldBase*>(n);
  if (!hold) return;
  // Needed for a renderer attached again, whose boards may still carry the finished images.
  SetImages(AttachImages());
  Show(tailBoard, true);
  Show(endBoard, true);
  if (ShowStripAtAttach()) Show(stripBoard, true);
  if (tailBoard && !hold->tailStrip.empty())
    SetMesh(tailBoard, hold->tailStrip.data(), static_cast<int>(hold->tailStrip.size()));
}

void NoteHoldRenderer::Draw() {
  Frame f;
  if (!BeginFrame(f) || !hold) return;
  const int alpha = AlphaOf(note->alpha);
  DrawBase(f, alpha);
  Show(arrowBoard, false);
  SetImages(note->touchState == kNoteFinished ? FinishedImages() : AttachImages());
  float ox = 0, oy = 0;
  if (Project({0.0f, 0.0f}, ox, oy)) {
    ShowStrip(tailBoard, hold->tailStrip, hold->tailRange, ox, oy, f.s, alpha);
    ShowStrip(stripBoard, hold->sideStrip, hold->sideRange, ox, oy, f.s, alpha);
  }
  float hx = 0, hy = 0, ex = 0, ey = 0;
  // DrawBase has put the target at mPos; this moves it to the hold's head. When headPos cannot be
  // projected it stays at mPos.
  if (Project(hold->headPos, hx, hy)) Place(targetBoard, hx, hy, f.pulse * f.s, alpha);
  if (Project(hold->tailEndPos, ex, ey)) {
    Place(endBoard, ex, ey, f.s, alpha);
    Show(endBoard, true);
  }
}

void NoteHoldRenderer::Hide() {
  NoteBaseRenderer::Hide();
  for (GameBoard* board : {tailBoard, endBoard, stripBoard}) Show(board, false);
}

void NoteLongRenderer::CreateBoards(int pass) {
  using namespace PaPaArt;
  if (pass == 0) {
    MakeBoard(linkBoard, kFieldUid, kLongLink);
    MakeBoard(arrowBoard, kFieldUid, kArrow);
  } else if (pass == 1) {
    // Tail, then marks, then end: each lies above the one before.
    MakeBoard(tailBoard, kFieldUid, kLongTail);
    MakeBoard(stripBoard, kFieldUid, kLongMarks);
    MakeBoard(endBoard, kFieldUid, kLongEnd);
  } else if (pass == 2) {
    MakeBoard(targetBoard, kFieldUid, kLongTarget);
  } else if (pass == 3) {
    MakeBoard(bodyBoard, kFieldUid, kLongBody);
  }
}

const NoteHoldRenderer::Images& NoteLongRenderer::AttachImages() const {
  using namespace PaPaArt;
  // All fields are int, so a swapped pair would still compile: the order is target, body, end,
  // tail, strip. Static storage keeps the returned reference valid.
  static constexpr Images kImages{kLongTarget, kLongBody, kLongEnd, kLongTail, kLongMarks};
  return kImages;
}

const NoteHoldRenderer::Images& NoteLongRenderer::FinishedImages() const {
  using namespace PaPaArt;
  static constexpr Images kImages{kFinishedTarget, kFinishedBody, kFinishedEnd, kFinishedTail, kFinishedMarks};
  return kImages;
}

void NoteLongSlideRenderer::CreateBoards(int pass) {
  using namespace PaPaArt;
  if (pass == 0) {
    MakeBoard(linkBoard, kFieldUid, kLongSlideLink);
    MakeBoard(arrowBoard, kFieldUid, kArrow);
  } else if (pass == 1) {
    // SetImages later passes an image without a uid, so the uid chosen here has to suit both the
    // attached and the finished images of tail and flow.
    MakeBoard(tailBoard, kStripUid, kSlideTail);
    MakeBoard(stripBoard, kStripUid, kSlideFlow);
    MakeBoard(endBoard, kFieldUid, kLongSlideEnd);
  } else if (pass == 2) {
    // A starting image: Attach replaces it with kLongSlideTarget.
    MakeBoard(targetBoard, kFieldUid, kSingleTarget);
  } else if (pass == 3) {
    MakeBoard(bodyBoard, kFieldUid, kLongSlideBody);
  }
}

const NoteHoldRenderer::Images& NoteLongSlideRenderer::AttachImages() const {
  using namespace PaPaArt;
  static constexpr Images kImages{kLongSlideTarget, kLongSlideBody, kLongSlideEnd, kSlideTail, kSlideFlow};
  return kImages;
}

const NoteHoldRenderer::Images& NoteLongSlideRenderer::FinishedImages() const {
  using namespace PaPaArt;
  // Once finished, target, body and end look the same as for NoteLong; tail and flow have images
  // of their own.
  static constexpr Images kImages{kFinishedTarget, kFinishedBody, kFinishedEnd, kSlideTailFinished,
                                  kSlideFlowFinished};
  return kImages;
}

}  // namespace GamePlay
