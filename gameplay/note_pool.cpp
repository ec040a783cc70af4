#include "gameplay/note_pool.h"

#include <algorithm>

#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

// Retiring runs before spawning, once a frame: at any frame's clock the
// entries alive are those whose span holds that clock, whatever the
// frame's length. The margin covers the clocks' rounding to whole
// milliseconds and a spawn that lands on the same millisecond as a
// retirement.
constexpr int32_t kFrameSlackMs = 100;
// How much a pool that ran short grows at once, at least.
constexpr int kMinGrowth = 16;
// Plain shapes by kind for notes whose picture is missing (a damaged or
// partial note container): a lane never goes empty for want of art.
constexpr uint32_t kPlainColours[NotePool::kKindCount] = {0xFF3FC1FFu, 0xA09CDCFFu, 0xFFF0C419u, 0xFF9B59B6u,
                                                          0xFFE74C3Cu};

}  // namespace

NotePool::~NotePool() { Release(); }

void NotePool::PicturesOf(const ChartNote& n, int laneCount, bool needs[kKindCount]) {
  const bool ownEnd = !n.IsChainMember() || (n.flags & kNoteChainTail) != 0;
  const int target = n.lane + n.value;
  needs[kHead] = true;
  needs[kBody] = n.IsHold();
  needs[kTail] = n.IsHold() && ownEnd;
  needs[kArrow] = n.IsSlide() && target >= 0 && target < laneCount;
  needs[kMark] = needs[kArrow] && ownEnd;
}

void NotePool::Prepare(const SongChart& chart, int laneCount, float lifeMs, int32_t uid) {
  Release();
  uid_ = uid;
  grown_ = 0;
  const std::vector<ChartNote>* notes = const_cast<SongChart&>(chart).GetNotes();
  if (!notes || notes->empty()) return;
  // Every note's span as +1 at its spawn and -1 after its retirement, per
  // kind; the largest running sums are what must be there at once.
  struct Event {
    int64_t time;
    int sign;
    bool needs[kKindCount];
  };
  std::vector<Event> events;
  events.reserve(notes->size() * 2);
  const int count = static_cast<int>(notes->size());
  auto add = [&](const ChartNote& n, int64_t from, int64_t end) {
    Event e{from, 1, {}};
    PicturesOf(n, laneCount, e.needs);
    events.push_back(e);
    e.time = end + static_cast<int64_t>(lifeMs) + kFrameSlackMs;
    e.sign = -1;
    events.push_back(e);
  };
  auto endOf = [](const ChartNote& n) { return int64_t{n.time} + (n.IsHold() ? n.value : 0); };
  for (const ChartNote& n : *notes) {
    if (n.IsChainMember() && n.prev) continue;  // with its head
    if (!n.IsChainMember()) {
      if (n.lane < laneCount) add(n, n.time, endOf(n));
      continue;
    }
    // A chain lives from its head's spawn to its tail's end.
    const ChartNote* last = &n;
    int guard = count;
    while (last->next && guard-- > 0) last = last->next;
    guard = count;
    for (const ChartNote* m = &n; m && guard-- > 0; m = m->next)
      if (m->lane < laneCount) add(*m, n.time, endOf(*last));
  }
  // At one time, spawns count before retirements: the larger figure.
  std::sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.time != b.time ? a.time < b.time : a.sign > b.sign; });
  int live[kKindCount] = {}, most[kKindCount] = {};
  for (const Event& e : events) {
    for (int k = 0; k < kKindCount; ++k) {
      if (!e.needs[k]) continue;
      live[k] += e.sign;
      most[k] = std::max(most[k], live[k]);
    }
  }
  AddEntries(most[kHead]);
  for (int k = 0; k < kKindCount; ++k) AddBoards(static_cast<Kind>(k), most[k]);
  if (!boards_[kHead].empty() && !boards_[kHead].front()->container)
    LB_LOG("NotePool: the note pictures of sprite %d are missing: notes are drawn as plain shapes", uid_);
}

void NotePool::AddEntries(int n) {
  for (int i = 0; i < n; ++i) {
    entries_.emplace_back();
    freeEntries_.push_back(&entries_.back());
  }
}

void NotePool::AddBoards(Kind kind, int n) {
  boards_[kind].reserve(boards_[kind].size() + static_cast<size_t>(n));
  free_[kind].reserve(boards_[kind].capacity());
  for (int i = 0; i < n; ++i) {
    GameBoard* b = GameBoard::Create(uid_, 0);
    b->plainColour = kPlainColours[kind];
    b->SetVisible(0);
    // Notes answer no touch (the lanes are judged by place): the hit list
    // and every touch's hit test leave them out.
    b->SetMouseEnabled(0);
    boards_[kind].push_back(b);
    free_[kind].push_back(b);
  }
}

GameBoard* NotePool::Board(Kind kind) {
  if (free_[kind].empty()) {
    if (grown_++ == 0)
      LB_LOG("NotePool: more notes at once than the chart's sizing allowed for: the pool grows (%zu pictures of kind %d)",
             boards_[kind].size(), static_cast<int>(kind));
    AddBoards(kind, std::max(kMinGrowth, static_cast<int>(boards_[kind].size() / 4)));
  }
  GameBoard* b = free_[kind].back();
  free_[kind].pop_back();
  return b;
}

LiveNote* NotePool::Take(ChartNote* note, int laneCount, const int images[kKindCount]) {
  if (freeEntries_.empty()) AddEntries(std::max(kMinGrowth, static_cast<int>(entries_.size() / 4)));
  LiveNote* live = freeEntries_.back();
  freeEntries_.pop_back();
  *live = LiveNote{};
  live->note = note;
  bool needs[kKindCount];
  PicturesOf(*note, laneCount, needs);
  GameBoard** slots[kKindCount] = {&live->head, &live->body, &live->tail, &live->arrow, &live->mark};
  for (int k = 0; k < kKindCount; ++k) {
    if (!needs[k]) continue;
    GameBoard* b = Board(static_cast<Kind>(k));
    // As a new board shows: the container's first image unless this one
    // is in it.
    b->frameIndex = b->container ? 0 : -1;
    b->SetFrame(images[k]);
    b->ClearQuad();
    b->SetVisible(0);
    *slots[k] = b;
  }
  return live;
}

void NotePool::Give(LiveNote* live) {
  if (!live) return;
  GameBoard** slots[kKindCount] = {&live->head, &live->body, &live->tail, &live->arrow, &live->mark};
  for (int k = 0; k < kKindCount; ++k) {
    GameBoard*& b = *slots[k];
    if (!b) continue;
    b->SetVisible(0);
    b->SetAlpha(255);
    free_[k].push_back(b);
    b = nullptr;
  }
  live->note = nullptr;
  freeEntries_.push_back(live);
}

void NotePool::Release() {
  for (int k = 0; k < kKindCount; ++k) {
    for (GameBoard* b : boards_[k]) GameBoard::Release(b);
    boards_[k].clear();
    free_[k].clear();
  }
  freeEntries_.clear();
  entries_.clear();
}

}  // namespace GamePlay
