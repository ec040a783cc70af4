// The chart of a PaPa-mode song: its attributes, tempo list, notes and
// camera keys, read from an ".mde" file.
//
// An ".mde" file is Base64 text (standard alphabet, "=" padding; the first
// "=" ends the data) of an XML document whose top-level "CTimeStream"
// element holds the chart: mLength, mSongName, mStartDelay, mBGImagePath,
// mBPM, mCanvasSize, mJudgeCnt, then mBPMList (CBPMData), mNotes (CNoteBase
// with xsi:type CNoteSingle, CNoteSlide, CNoteLong or CNoteLongSlide) and
// mCamList (CNoteCamData). tools/chartpack writes them from a readable text.
//
// A file that cannot be read, holds a character outside the alphabet, does
// not parse or has no CTimeStream leaves the song data reset, with a log
// line. mBGImagePath is kept as text only: nothing opens it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/chart/chart_xml.h"
#include "gameplay/papa/note_base.h"

class TiXmlDocument;

namespace GamePlay {

// One tempo entry of a PaPa chart.
class BPMData {
 public:
  virtual ~BPMData() = default;
  // mGrid, mBPM, mTick; what the element lacks stays.
  virtual void Read(const TiXmlElement* element);

  int32_t mGrid = 0;
  float mBPM = 0.0f;
  int32_t mTick = 0;
};

namespace PaPaGaming {

class SongData {
 public:
  // A draw from low to high - 1 (low when they are equal).
  using RandomSource = std::function<int32_t(int32_t low, int32_t high)>;

  // A chart file larger than this is refused unread.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
  // The strips of all hold notes together; a note beyond it keeps no tail.
  static constexpr size_t kMaxChartVertices = size_t{1} << 21;

  SongData();
  virtual ~SongData();
  SongData(const SongData&) = delete;
  SongData& operator=(const SongData&) = delete;

  // A plain XML chart, looked up under Documents/Upgrade first.
  virtual bool LoadXml(const std::string& path);
  // An ".mde" file at exactly `path`. True when a chart was read.
  virtual bool Load(const std::string& path);
  virtual bool Read(const TiXmlDocument& document);
  // The bytes of an ".mde" file; `what` names them in log lines.
  bool LoadFromMemory(const char* text, size_t size, const std::string& what);

  void Reset();
  void ClearNotes();
  // A note of the kind "CNoteSingle", "CNoteLong", "CNoteLongSlide" or
  // "CNoteSlide"; null for any other text.
  static std::unique_ptr<NoteBase> CreateNote(const char* type);
  // Once per play, when the server's play-start answer names how many tap
  // notes are marked: clears every tap's mark, marks the link targets, then
  // marks min(count, taps) distinct taps drawn by `random`.
  void MarkRandomNotes(int32_t count, const RandomSource& random = {});

  // Notes of one kind (NoteKind).
  int32_t CountNotes(int32_t kind) const;
  // The judgements a play of the chart makes: one a tap or slide, a hold's
  // judge points (its mJudgeCnt). The play stage and the local server
  // bound a play by it.
  int64_t CountJudgePoints() const;
  // Why the notes read cannot be played (a note past the song's end, a
  // hold that ends before it starts, two notes at one place at once),
  // naming the note; empty when they can.
  std::string Damage() const;

  // The last Read refused the chart as damaged (Damage).
  bool damaged = false;
  float mLength = 0.0f;        // s
  std::string mSongName;
  float mStartDelay = 0.0f;    // s, the first beat
  std::string mBGImagePath;    // text only; never opened
  int32_t mJudgeCnt = 0;       // judge points of the chart; a reset leaves it
  int32_t lastTick = 0;        // the latest end tick of the notes
  float mBPM = 100.0f;
  std::vector<BPMData> mBPMList;
  std::vector<std::unique_ptr<NoteBase>> mNotes;
  Vector2 mCanvasSize{3840.0f, 2560.0f};
  std::vector<NoteCamData> mCamList;
};

}  // namespace PaPaGaming
}  // namespace GamePlay
