// What the key-mode play stage keeps of its notes and fingers: the spawned
// notes with their pictures, the fingers on the play field, the finger
// effects, the judgements as made, the survival rivals, and the lane
// geometry of each lane count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay {

class GameBoard;
struct ChartNote;

// One spawned note and its pictures.
struct LiveNote {
  enum State : int { kTaken = 0, kFinished = 1, kLive = 2, kSlid = 3 };

  ChartNote* note = nullptr;
  GameBoard* head = nullptr;
  GameBoard* body = nullptr;   // long notes
  GameBoard* tail = nullptr;   // long notes (in a chain: its tail only)
  GameBoard* arrow = nullptr;  // slides
  GameBoard* mark = nullptr;   // slides that stand alone or end a chain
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
  bool judged = false;    // a running frame has looked at it
  bool released = false;  // the finger rose before that frame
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
