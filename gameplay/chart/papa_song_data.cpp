/*
 * Decodes, parses and checks a chart, then counts and marks its notes. Load collects the file's
 * bytes for LoadFromMemory, which decodes them; that path and LoadXml both end in Read, which
 * fills the fields from the document. Read runs Damage once the notes are in and resets everything
 * if they are refused. MarkRandomNotes and the counters work on mNotes, so they need a chart read
 * first. The song data owns its notes, and each reset or new read destroys them.
 */
#include "gameplay/chart/papa_song_data.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "gameplay/papa/note_hold.h"
#include "platform/log.h"
#include "platform/util.h"
#include "platform/xml_file.h"

namespace GamePlay {

// Overwrites only what the element has, so an entry of 120 BPM followed by one holding just mTick
// 2000 is stored as 120 BPM at 2000.
void BPMData::Read(const TiXmlElement* element) {
  ChartXml::ReadInt(element, "mGrid", mGrid);
  ChartXml::ReadFloat(element, "mBPM", mBPM);
  ChartXml::ReadInt(element, "mTick", mTick);
}

namespace PaPaGaming {

namespace {

// Bounds the draws for one mark. A source that always gives 0 marks the first tap at once; the
// next mark uses up all its draws, then falls back to the first tap still unmarked.
constexpr int32_t kMaxDrawsPerMark = 100000;

// Takes an unsigned char so that bytes from 0x80 up compare as large values and are refused.
// Blanks and line breaks are refused too, and "=" is left out because the caller stops at it.
bool InBase64Alphabet(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

SongData::SongData() { Reset(); }

SongData::~SongData() { ClearNotes(); }

void SongData::Reset() {
  mLength = 0.0f;
  mSongName.clear();
  mStartDelay = 0.0f;
  mBGImagePath.clear();
  lastTick = 0;
  mBPM = 100.0f;
  mBPMList.clear();
  ClearNotes();
  mCanvasSize = {3840.0f, 2560.0f};
  mCamList.clear();
  damaged = false;
}

// Destroys the notes themselves, so no pointer taken from mNotes may be used after it.
void SongData::ClearNotes() { mNotes.clear(); }

std::unique_ptr<NoteBase> SongData::CreateNote(const char* type) {
  if (type == nullptr) return nullptr;
  if (std::strcmp(type, "CNoteSingle") == 0) return std::make_unique<NoteSingle>();
  if (std::strcmp(type, "CNoteLong") == 0) return std::make_unique<NoteLong>();
  if (std::strcmp(type, "CNoteLongSlide") == 0) return std::make_unique<NoteLongSlide>();
  if (std::strcmp(type, "CNoteSlide") == 0) return std::make_unique<NoteSlide>();
  return nullptr;
}

// [SECTION] reading

bool SongData::Load(const std::string& path) {
  std::string text;
  // Reading stops once the text has passed kMaxFileBytes, which leaves it too long on purpose:
  // LoadFromMemory then refuses it by size. A file that cannot be opened leaves the text empty and
  // is refused there as well.
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() <= kMaxFileBytes) text.append(chunk, got);
    std::fclose(f);
  }
  return LoadFromMemory(text.data(), text.size(), path);
}

bool SongData::LoadFromMemory(const char* text, size_t size, const std::string& what) {
  Reset();
  LB_FAIL_IF(size == 0 || text == nullptr, false, "SongData::Load...%s is empty or cannot be read", what.c_str());
  LB_FAIL_IF(size > kMaxFileBytes, false, "SongData::Load...%s is larger than %zu bytes", what.c_str(),
             kMaxFileBytes);
  // The decoder would read any other byte as 255 and spoil the document
  // around it: such a file is refused, not half read.
  size_t used = 0;
  for (; used < size && text[used] != '='; ++used)
    LB_FAIL_IF(!InBase64Alphabet(static_cast<unsigned char>(text[used])), false,
               "SongData::Load...%s: byte %zu (0x%02x) is not Base64", what.c_str(), used,
               static_cast<unsigned>(static_cast<unsigned char>(text[used])));
  // Only the characters before the first "=" are decoded. The size check above keeps the count
  // within 16 MiB, so it fits an int32_t.
  const int32_t length = static_cast<int32_t>(used);
  std::string decoded(static_cast<size_t>(Base64DecodedLength(text, length)) + 1, '\0');
  const int32_t n = DecodeBase64(reinterpret_cast<uint8_t*>(decoded.data()), text, length);
  // The buffer was sized from the predicted length plus one byte; it is cut to the count the
  // decoder returned so the parser sees no filler.
  decoded.resize(static_cast<size_t>(n));
  TiXmlDocument doc;
  if (!lb::ParseXmlText(doc, decoded, what, false)) return false;
  return Read(doc);
}

bool SongData::LoadXml(const std::string& path) {
  TiXmlDocument doc;
  if (!lb::LoadXmlFile(doc, path)) {
    // Read resets for itself, but it is not reached when the file fails to load, so the previous
    // chart is dropped here.
    Reset();
    return false;
  }
  return Read(doc);
}

bool SongData::Read(const TiXmlDocument& document) {
  Reset();
  const TiXmlElement* stream = document.FirstChildElement("CTimeStream");
  LB_FAIL_IF(!stream, false, "SongData::Read...%s has no CTimeStream", document.Value());
  ChartXml::ReadFloat(stream, "mLength", mLength);
  ChartXml::ReadString(stream, "mSongName", mSongName);
  ChartXml::ReadFloat(stream, "mStartDelay", mStartDelay);
  ChartXml::ReadString(stream, "mBGImagePath", mBGImagePath);
  ChartXml::ReadFloat(stream, "mBPM", mBPM);
  ChartXml::ReadVector2(stream, "mCanvasSize", mCanvasSize);
  ChartXml::ReadInt(stream, "mJudgeCnt", mJudgeCnt);

  // One record carried through each list: an entry without a child keeps
  // the entry before it's value.
  if (const TiXmlElement* list = lb::FindXmlChild(stream, "mBPMList")) {
    BPMData entry;
    for (const TiXmlElement* e = list->FirstChildElement("CBPMData"); e; e = e->NextSiblingElement("CBPMData")) {
      entry.Read(e);
      mBPMList.push_back(entry);
    }
  }

  if (const TiXmlElement* list = lb::FindXmlChild(stream, "mNotes")) {
    size_t vertices = 0;
    for (const TiXmlElement* e = list->FirstChildElement("CNoteBase"); e; e = e->NextSiblingElement("CNoteBase")) {
      std::unique_ptr<NoteBase> note = CreateNote(e->Attribute("xsi:type"));
      // An entry with a missing or unknown type is skipped and the rest of the list is still read,
      // so positions in mNotes count only the notes created.
      if (!note) continue;
      note->ReadProperties(e);
      if (auto* hold = dynamic_cast<NoteHoldBase*>(note.get())) {
        // Tested before the note is counted, and the total grows only by what the note keeps. At
        // 2,000,000 vertices a tail of 100,000 would pass the limit of 2,097,152 and is dropped,
        // while a later one of 90,000 still fits.
        if (vertices + hold->VertexCount() > kMaxChartVertices) {
          LB_LOG("SongData::Read...note %d: the chart's tails pass %zu vertices; this one keeps none", note->mIdx,
                 kMaxChartVertices);
          hold->DropPath();
        }
        vertices += hold->VertexCount();
      }
      lastTick = std::max(lastTick, note->GetEndTick());
      mNotes.push_back(std::move(note));
    }
  }

  // Must come after mLength and the whole note list are read, since Damage compares notes with the
  // song's end and with each other.
  if (const std::string why = Damage(); !why.empty()) {
    Reset();
    // Set after Reset, which clears this flag; the other way round the refusal would be lost.
    damaged = true;
    LB_LOG("SongData::Read...refused %s: %s", document.Value(), why.c_str());
    return false;
  }

  if (const TiXmlElement* list = lb::FindXmlChild(stream, "mCamList")) {
    NoteCamData key;
    for (const TiXmlElement* e = list->FirstChildElement("CNoteCamData"); e;
         e = e->NextSiblingElement("CNoteCamData")) {
      key.Read(e);
      mCamList.push_back(key);
    }
  }
  return true;
}

std::string SongData::Damage() const {
  // Seconds to milliseconds, the unit of the ticks: a length of 120.5 gives 120500, so a note
  // ending at 120500 passes and one ending at 120501 does not. A length of 0 or less turns that
  // check off.
  const float songMs = mLength * 1000.0f;
  // Where each place was last taken, and until when: one touch there would
  // take two notes.
  std::map<std::pair<float, float>, std::pair<int32_t, int32_t>> taken;
  for (const std::unique_ptr<NoteBase>& n : mNotes) {
    const auto* hold = dynamic_cast<const NoteHoldBase*>(n.get());
    const std::string note = "note " + std::to_string(n->mIdx) + " at " + std::to_string(n->mTick) + " ms ";
    if (hold && hold->endedBeforeItsTick) return note + "is a hold that ends before it starts";
    if (mLength > 0.0f && static_cast<float>(n->GetEndTick()) > songMs) return note + "lies past the song's end";
    // Adds the place with this note's index and end tick, or finds the note that last took it.
    // Places match only when both coordinates are exactly equal.
    auto [place, fresh] = taken.try_emplace({n->mPos.x, n->mPos.y}, n->mIdx, n->GetEndTick());
    if (fresh) continue;
    // Notes are compared in list order, and touching counts as overlap: after a hold from 1000 to
    // 1500, the next note listed at that place must start at 1501 or later.
    if (n->mTick <= place->second.second)
      return note + "overlaps note " + std::to_string(place->second.first) + " at the same place";
    place->second = {n->mIdx, n->GetEndTick()};
  }
  return {};
}

// [SECTION] random marks

void SongData::MarkRandomNotes(int32_t count, const RandomSource& random) {
  // One pass clears the taps' marks, collects them and records links; the marks are then placed on
  // the collected taps. The pointers in `taps` are borrowed and hold while mNotes is unchanged.
  if (mNotes.empty()) return;
  std::vector<NoteBase*> taps;
  const int32_t total = static_cast<int32_t>(mNotes.size());
  for (const std::unique_ptr<NoteBase>& note : mNotes) {
    if (!note) continue;
    if (note->GetKind() == kNoteSingle) {
      note->randomMark = false;
      taps.push_back(note.get());
    }
    // mLinkNoteIdx is used as a position in mNotes, so it is checked against the list's size. When
    // several notes link to one target, the last one's mIdx stays.
    if (note->mDrawLink && note->mLinkNoteIdx >= 0 && note->mLinkNoteIdx < total) {
      if (NoteBase* target = mNotes[static_cast<size_t>(note->mLinkNoteIdx)].get()) {
        target->isLinkTarget = true;
        target->linkSourceIdx = note->mIdx;
      }
    }
  }
  const int32_t candidates = static_cast<int32_t>(taps.size());
  // More marks than taps could never be placed: every tap is marked then.
  const int32_t marks = std::min(count, candidates);
  for (int32_t placed = 0; placed < marks; ++placed) {
    NoteBase* chosen = nullptr;
    // Draws until an unmarked tap comes up; a source that keeps giving the
    // same few values (an unseeded generator) cannot hold the game here.
    for (int32_t draws = 0; !chosen && draws < kMaxDrawsPerMark; ++draws) {
      // Without a caller's source the draw comes from RandomRange. The result is checked against
      // the list before use, so a value out of range just costs a draw.
      const int32_t at = random ? random(0, candidates) : RandomRange(0, candidates);
      if (at >= 0 && at < candidates && !taps[static_cast<size_t>(at)]->randomMark) chosen = taps[static_cast<size_t>(at)];
    }
    // The search always finds a tap: each earlier round marked exactly one, and there are no more
    // rounds than taps.
    if (!chosen) chosen = *std::find_if(taps.begin(), taps.end(), [](const NoteBase* n) { return !n->randomMark; });
    chosen->randomMark = true;
  }
}

int32_t SongData::CountNotes(int32_t kind) const {
  return static_cast<int32_t>(
      std::count_if(mNotes.begin(), mNotes.end(), [kind](const auto& n) { return n && n->GetKind() == kind; }));
}

// Summed in 64 bits because each hold adds an int32_t of its own. Two taps, a slide and a hold
// with mJudgeCnt 8 give 11; notes of other kinds add nothing.
int64_t SongData::CountJudgePoints() const {
  int64_t points = 0;
  for (const auto& n : mNotes) {
    if (!n) continue;
    const int32_t kind = n->GetKind();
    // The cast below is unchecked and relies on both of these kinds being NoteHoldBase; a new kind
    // belongs here only if it derives from that too.
    if (kind == kNoteLong || kind == kNoteLongSlide) {
      points += static_cast<const NoteHoldBase*>(n.get())->mJudgeCnt;
    } else if (kind == kNoteSingle || kind == kNoteSlide) {
      points += 1;
    }
  }
  return points;
}

}  // namespace PaPaGaming
}  // namespace GamePlay
