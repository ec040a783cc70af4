// What the key-mode play stage keeps of its notes and fingers: the spawned
// notes with their pictures, the fingers on the play field, the finger
// effects, the judgements as made, the survival rivals, and the lane
// geometry of each lane count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SpriteKFrameIns;

namespace GamePlay {

class GameBoard;
struct ChartNote;

// One picture of a live note: an image of the note container drawn into a
// free quad. Plain data, not a display object: the note pool draws every
// shown picture in one pass, straight into the sprite batcher, and no
// touch ever tests them.
struct NotePicture {
  void SetVisible(int shown) { visible = shown ? 1 : 0; }
  // Alpha 0-255 of the picture (the note styles' fade).
  void SetAlpha(int a) { alpha = static_cast<uint8_t>(a & 0xFF); }
  // The corners: top left, top right, bottom left, bottom right.
  void SetQuad(float tlx, float tly, float trx, float try_, float blx, float bly, float brx, float bry) {
    corners[0][0] = tlx, corners[0][1] = tly, corners[1][0] = trx, corners[1][1] = try_;
    corners[2][0] = blx, corners[2][1] = bly, corners[3][0] = brx, corners[3][1] = bry;
  }
  // An upright rectangle centred on (cx, cy).
  void SetCentredRect(float cx, float cy, float width, float height) {
    const float l = cx - width / 2, r = cx + width / 2, t = cy - height / 2, b = cy + height / 2;
    SetQuad(l, t, r, t, l, b, r, b);
  }
  bool Shown() const { return visible && alpha != 0; }

  // The image shown: the key frame of the note container's image asked
  // for; null when the container lacks it (a plain shape is drawn).
  const ::SpriteKFrameIns* frame = nullptr;
  int16_t frameIndex = -1;  // the image asked for
  uint8_t kind = 0;         // NotePool::Kind
  uint8_t visible = 0;
  uint8_t alpha = 255;
  float corners[4][2] = {};
};

// One spawned note and its pictures.
struct LiveNote {
  enum State : int { kTaken = 0, kFinished = 1, kLive = 2, kSlid = 3 };

  ChartNote* note = nullptr;
  NotePicture* head = nullptr;
  NotePicture* body = nullptr;   // long notes
  NotePicture* tail = nullptr;   // long notes (in a chain: its tail only)
  NotePicture* arrow = nullptr;  // slides
  NotePicture* mark = nullptr;   // slides that stand alone or end a chain
  int state = kLive;
  bool hidden = false;  // judged: its pictures are gone
  int32_t endTime = 0;  // when it may go: its end, or its chain tail's
};

// One finger on the play field.
struct TouchRecord {
  int lane = -1;
  // The judge clock when the finger went down or entered its lane: the
  // clock of the touch's own moment, not of the frame that handled it.
  int32_t touchTime = 0;
  int32_t slideTime = 0;
  LiveNote* held = nullptr;
  std::vector<LiveNote*> chainQueue;
  LiveNote* chainCurrent = nullptr;
  int touchId = -1;
  int32_t ticks = 0;
  int32_t slides = 0;
  bool judged = false;    // a judging pass has looked at it
  bool released = false;  // the finger rose before that pass
  int32_t releaseTime = 0;  // the judge clock of that moment
  float x = 0, y = 0;     // where the finger is
};

// A finger effect: a picture that follows a finger taking no note.
struct FingerEffect {
  GameBoard* board = nullptr;
  int touchId = -1;
  int32_t time = 0;  // ms since it began
  float x = 0, y = 0;
};

// One applied judgement as the judging made it.
struct JudgementRecord {
  int finalGrade = -1;
  int grade = -1;
  int strictGrade = -1;
  int kind = 0;
  int hitOffset = -1;  // as kept for the statistics
  int touchTime = 0;
  int ordinal = -1;
};

// A survival rival of the in-game player list (sub-message 467).
struct SurvivalRival {
  std::string openId;
  std::string nickname;
  int32_t seconds = 0;
};

// Per lane geometry of one lane count.
struct LaneLayout {
  int count = 4;
  float centres[6] = {};              // at the judging line, for press effects
  float hitX[6] = {}, hitWidth[6] = {};
  float topLeft[6] = {}, bottomLeft[6] = {};
  float topWidth = 0, bottomWidth = 0;
  float separators[5][4] = {};        // top x1, top x2, bottom x1, bottom x2
};
const LaneLayout& LaneLayoutFor(int laneCount);

}  // namespace GamePlay
