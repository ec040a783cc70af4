// The readable PaPa chart text and its translation into ".mde" files (the
// Base64 of the chart's XML document).
//
//   # a comment runs to the end of the line
//   length 48                # song length, s                  (mLength)
//   name First Light         # the rest of the line            (mSongName)
//   delay 0                  # the first beat, s               (mStartDelay)
//   background bg/night.png  # the rest of the line, kept as text (mBGImagePath)
//   bpm 120                  # tempo before the first entry    (mBPM)
//   canvas 3840,2560         # scene size                      (mCanvasSize)
//   judges 80                # judge points of the chart       (mJudgeCnt; default:
//                            # one per tap and slide, a hold's judge points each)
//   tempo 0 120 [grid=G]     # from this ms, this bpm          (CBPMData)
//   camera 0 1920,1280 320 [grid=G]   # ms, centre, half height (CNoteCamData)
//
//   tap TICK X,Y [options]                          (CNoteSingle)
//   slide TICK X,Y DIRECTION [options]              (CNoteSlide; Up Down Left
//                                                    Right UpLeft UpRight DownLeft
//                                                    DownRight)
//   hold TICK X,Y END JUDGES [options] path X,Y X,Y ...       (CNoteLong)
//   holdslide TICK X,Y END JUDGES [options] path X,Y X,Y ...  (CNoteLongSlide)
//
// Options, any order:
//   show=TICK      when the note appears (default TICK - 1000)
//   from=X,Y       where it appears and starts its travel (default: X,Y)
//   arrow=DEG      draw a direction arrow turned DEG degrees anticlockwise
//                  from straight up (90 points left, 270 right)
//   link=N         draw a link line to note N of the list; +K and -K count
//                  from this note
//   linkpos=X,Y    the link line's far end (default: the linked note's X,Y)
//   straight       travel on a straight line, not an arc
//   samepos=N      the earlier note at the same place (default: the last
//                  earlier note at exactly X,Y, or -1)
//   idx=N          the note's index (default: its place in the list)
//   follow         hold: the head travels along the tail while held
//   circle[=cw]    hold: the tail is a circle (two points) or arcs through
//                  the points, counter-clockwise unless cw
//   tail=LENGTH    hold: the tail length (default: the points' polyline)
//
//   repeat COUNT STEP [DX,DY]   # the body as written is the first pass;
//     tap 2000 1800,1200        # each further pass is STEP ms later and
//   end                         # DX,DY further (notes, their starts, link
//                               # ends and tail points alike)
//
// Notes keep the order of the text (after repeats are expanded), which must
// be the order of their ticks: links name places in that list. A text the
// game would have to mend is refused: a hold must end after its tick and
// have 2 to END - TICK + 1 judge points and two tail points or more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chartpack {

struct PaPaPoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct PaPaNote {
  int line = 0;  // of the text, for messages
  std::string type;  // "CNoteSingle", "CNoteSlide", "CNoteLong", "CNoteLongSlide"
  int32_t idx = 0;
  int32_t tick = 0;
  int32_t showTick = 0;
  PaPaPoint pos;
  PaPaPoint startPos;
  bool drawArrow = false;
  float arrowRota = 0.0f;
  bool drawLink = false;
  int32_t linkNoteIdx = 0;
  PaPaPoint linkPos;
  bool inCurve = true;
  int32_t samePosPreNoteIdx = -1;
  int32_t slideDirection = 3;
  float tailLength = 0.0f;
  int32_t endTick = 0;
  bool headFollow = false;
  int32_t judgeCount = 0;
  std::vector<PaPaPoint> points;
  bool circleTail = false;
  bool circleClockwise = false;

  bool IsHold() const { return type == "CNoteLong" || type == "CNoteLongSlide"; }
};

struct PaPaTempo {
  int32_t grid = 0;
  float bpm = 0.0f;
  int32_t tick = 0;
};

struct PaPaCamera {
  int32_t idx = 0;
  int32_t grid = 0;
  float tick = 0.0f;
  PaPaPoint pos;
  float size = 0.0f;
};

struct PaPaChart {
  float length = 0.0f;
  std::string name;
  float startDelay = 0.0f;
  std::string background;
  float bpm = 100.0f;
  PaPaPoint canvas{3840.0f, 2560.0f};
  int32_t judgeCount = 0;
  std::vector<PaPaTempo> tempos;
  std::vector<PaPaNote> notes;
  std::vector<PaPaCamera> cameras;
};

// Parses and checks a PaPa chart text; on failure `error` names the line.
bool ParsePaPaText(const std::string& text, PaPaChart& out, std::string& error);
// The chart's XML document.
std::string PaPaXml(const PaPaChart& chart);
// Standard Base64 with "=" padding and no line breaks.
std::string EncodeBase64(const std::string& bytes);
// Reads a PaPa chart text file and writes the ".mde" file; false with
// `error`.
bool PackPaPaFile(const std::string& in, const std::string& out, std::string& error);

}  // namespace chartpack
