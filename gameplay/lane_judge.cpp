// The lanes and the judging of the key-mode play stage (lane_judge.h).
//
// [SECTION] Lanes, windows and helpers
// [SECTION] ApplyJudgement
// [SECTION] Touches
// [SECTION] JudgeFrame pass A: notes that play by themselves
// [SECTION] JudgeFrame pass B: fingers
// [SECTION] Releases
// [SECTION] Automatic misses
// [SECTION] Finger effects
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"
#include "gameplay/lane_judge.h"
#include "gameplay/play/judgement_rules.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/play/touch_clock.h"
#include "gameplay/play_art.h"
#include "gameplay/screens/gaming_ui.h"
#include "platform/log.h"

namespace GamePlay {

// ---------------------------------------------------------------------------
// [SECTION] Lanes, windows and helpers

namespace {

constexpr int kGradeNone = -1;
constexpr int kLesser = 4;
constexpr int kMiss = 5;
constexpr int kKindTap = 0, kKindSlide = 1, kKindHold = 2, kKindChain = 0x20;
constexpr int kAutoHeldLane = 11;  // the lane touch table's mark of an automatic hold
constexpr float kHitTop = 400, kHitHeight = 240;
constexpr int kSoundSuperTime = 39;
constexpr int32_t kFingerPulseAfterMs = 50, kFingerPulseMs = 400, kFingerLifeMs = 2000;
constexpr float kFingerNear = 30;

bool IsChainMiddleOrTail(const ChartNote& n) { return (n.flags & 0x60) == kNoteChain; }
bool IsChainTail(const ChartNote& n) { return (n.flags & kNoteChainTail) != 0; }
bool IsChainHead(const ChartNote& n) { return n.IsChainMember() && !n.prev; }
bool EndsChainSlide(const ChartNote& n) { return n.IsSlide() && IsChainTail(n); }

const ChartNote* ChainHeadOf(const ChartNote* n) {
  int guard = 4096;
  while (n && n->prev && guard-- > 0) n = n->prev;
  return n;
}

}  // namespace
void LaneJudge::Reset(int laneCount) {
  holdGlow_.assign(static_cast<size_t>(laneCount), 0);
  chainHighlight_.assign(static_cast<size_t>(laneCount), 0);
}

int LaneJudge::GradeAgainst(const float table[6][2], int32_t noteTime, int32_t x) const {
  const float t = static_cast<float>(noteTime), fx = static_cast<float>(x);
  for (int g = 0; g <= kLesser; ++g)
    if (t + table[g][0] < fx && fx <= t + table[g][1]) return g;
  return fx > t + table[kLesser][1] ? kMiss : kGradeNone;
}

int LaneJudge::HitOffset(int grade, int32_t noteTime, int32_t x) const {
  if (grade < 0 || grade > kLesser) return -1;
  const float centre = static_cast<float>(noteTime) + (s_.widened[grade][0] + s_.widened[grade][1]) / 2;
  return static_cast<int>(std::fabs(static_cast<float>(x) - centre));
}

int LaneJudge::GetHoldTicks(const ChartNote* note) const {
  if (!note || !note->IsHold() || !s_.chart_) return 0;
  const int32_t tick = s_.chart_->GetTickLength(note->time);
  if (tick <= 0 || note->value < 0) return 1;
  return note->value / tick + 1;
}

void LaneJudge::SetNoteJudged(ChartNote* note, int active, int ticks, int32_t time) {
  if (!note) return;
  note->active = active;
  note->autoTicks = ticks;
  note->lastAutoTick = time;
  if (!note->IsChainMember()) return;
  int guard = 4096;
  for (ChartNote* m = note->next; m && !m->active && guard-- > 0; m = m->next) {
    m->active = 1;
    m->autoTicks = -1;
  }
}

LiveNote* LaneJudge::LiveOf(const ChartNote* note) {
  const std::vector<LiveNote*>& liveOf = s_.boards_.liveOfNote_;
  const int index = s_.boards_.NoteIndexOf(note);
  return index >= 0 && static_cast<size_t>(index) < liveOf.size() ? liveOf[static_cast<size_t>(index)] : nullptr;
}

void LaneJudge::HidePictures(LiveNote* live) {
  if (!live) return;
  live->hidden = true;
  for (NotePicture* p : {live->head, live->body, live->tail, live->arrow, live->mark})
    if (p) p->SetVisible(0);
}

void LaneJudge::FinishChain(const ChartNote* anyMember, bool hide) {
  int guard = 4096;
  for (const ChartNote* m = ChainHeadOf(anyMember); m && guard-- > 0; m = m->next) {
    if (LiveNote* live = LiveOf(m)) {
      live->state = LiveNote::kFinished;
      if (hide) HidePictures(live);
    }
  }
}

void LaneJudge::ClearChainHighlights() { std::fill(chainHighlight_.begin(), chainHighlight_.end(), 0); }

void LaneJudge::SetLaneFlag(std::vector<uint8_t>& flags, int lane, bool on) {
  if (lane >= 0 && lane < static_cast<int>(flags.size())) flags[static_cast<size_t>(lane)] = on ? 1 : 0;
}

// The hold ticks of `note` still to come when `taken` of them are in.
int LaneJudge::RemainingTicks(const ChartNote* note, int32_t taken) const {
  return std::max(0, GetHoldTicks(note) - taken);
}

// One automatic judgement now for what is left of a hold, the rest played
// by pass A.
void LaneJudge::CoverRemainingTicks(ChartNote* note, int remaining, int kind) {
  if (remaining > 0) ApplyJudgement(note, 3, 4, kind, -1, note->lane, 0, -1);
  SetNoteJudged(note, 1, remaining > 0 ? remaining - 1 : 0, s_.judgeClock);
}

// ---------------------------------------------------------------------------
// [SECTION] ApplyJudgement

void LaneJudge::ApplyJudgement(ChartNote* note, int grade, int strictGrade, int kind, int hitOffset, int lane,
                               int touchTime, int ordinal) {
  const JudgementOutcome out =
      ApplyJudgementRules(note, grade, strictGrade, kind, hitOffset, lane, touchTime, ordinal);
  // A judgement that came too early is recorded and shows nothing.
  if (out.finalGrade >= 0 && out.finalGrade <= kMiss) {
    static constexpr int kTextOfGrade[6] = {3, 0, 0, 0, 1, 2};
    const bool tutorial = s_.game && s_.game->tutorialRunning;
    s_.boards_.ShowJudgementText(tutorial ? 0 : kTextOfGrade[out.finalGrade], out.finalGrade != kMiss);
    if (out.finalGrade != kMiss) s_.boards_.ShowHit(note ? note->lane : lane, out.finalGrade);
  }
  if (out.finalGrade == kMiss) s_.boards_.OnMiss();
  const JudgementRecord record{out.finalGrade, grade, strictGrade, kind, out.hitOffset, touchTime, ordinal};
  if (judgementLog_)
    LB_LOG("judge ordinal=%d kind=%d grade=%d strict=%d final=%d offset=%d", ordinal, kind, grade, strictGrade,
           out.finalGrade, out.hitOffset);
  if (judgementObserver_) judgementObserver_(record);
}

// ---------------------------------------------------------------------------
// [SECTION] Touches

int LaneJudge::LaneAtPoint(float x, float y) const {
  const LaneLayout& l = LaneLayoutFor(s_.laneCount);
  for (int i = 0; i < l.count; ++i) {
    const float dx = x - l.hitX[i], dy = y - kHitTop;
    if (dx >= 0 && dx < l.hitWidth[i] && dy >= 0 && dy <= kHitHeight) return i;
  }
  return -1;
}

bool LaneJudge::AcceptsTouches() const {
  return s_.clock_.InPlay() && !s_.laneTouches.empty() && s_.countDown <= 0 && s_.chart_;
}

TouchRecord* LaneJudge::RecordOf(int touchId) {
  for (TouchRecord& r : touches_)
    if (r.touchId == touchId && !r.released) return &r;
  return nullptr;
}

bool LaneJudge::Holds(const LiveNote* live) const {
  for (const TouchRecord& r : touches_) {
    if (r.held == live || r.chainCurrent == live) return true;
    if (std::find(r.chainQueue.begin(), r.chainQueue.end(), live) != r.chainQueue.end()) return true;
  }
  return false;
}

void LaneJudge::AddTouch(int lane, int touchId, int32_t at) {
  if (RecordOf(touchId)) return;
  // A record of a finger that went, with the room of its chain queue.
  if (spareTouches_.empty()) {
    touches_.push_back(NewRecord());
  } else {
    touches_.push_back(std::move(spareTouches_.back()));
    spareTouches_.pop_back();
    std::vector<LiveNote*> queue = std::move(touches_.back().chainQueue);
    queue.clear();
    touches_.back() = TouchRecord{};
    touches_.back().chainQueue = std::move(queue);
  }
  TouchRecord& r = touches_.back();
  r.lane = lane;
  r.touchTime = at;
  r.touchId = touchId;
}

void LaneJudge::OnTouchBegan(int slot, const short point[2]) {
  if (!point || !AcceptsTouches()) return;
  const int lane = LaneAtPoint(point[0], point[1]);
  const bool superTime = s_.hud_ && s_.hud_->IsInSuperTimeButton(point[0], point[1]);
  if (lane < 0 && !superTime) return;
  // Kept with its moment: the next judging pass takes its note.
  const JudgingClock::Moment at = s_.TouchMoment();
  if (!at.ofThePlay) return;
  if (superTime && SkillEffectState::GetInstance()->TryStartSuperTime())
    SoundManager::GetInstance()->PlaySound(kSoundSuperTime);
  if (lane < 0) return;
  AddTouch(lane, slot, at.at);
  s_.laneTouches[static_cast<size_t>(lane)] = slot;
  if (TouchRecord* r = RecordOf(slot)) {
    r->x = point[0];
    r->y = point[1];
  }
}

void LaneJudge::OnTouchMoved(int slot, const short point[2]) {
  if (!point || !AcceptsTouches()) return;
  const int lane = LaneAtPoint(point[0], point[1]);
  if (lane >= 0) {
    for (int& t : s_.laneTouches)
      if (t == slot) t = -1;
    s_.laneTouches[static_cast<size_t>(lane)] = slot;
  }
  if (!RecordOf(slot)) return;
  // Judging runs on to the move (records that rose before it go), then the
  // move is applied there.
  const int32_t at = s_.JudgeToTouch().at;
  TouchRecord* r = RecordOf(slot);
  if (!r) return;
  // Pressed and moved between two frames: the press takes its note first,
  // as the frame would have before the move, and so do the presses before
  // it, in their order: a finger pressed early for a slide must not take
  // the tap another finger pressed for.
  if (!r->judged) JudgePressesUpTo(*r);
  // What the finger earned up to this moment (a hold's ticks) counts
  // before the move changes what it holds.
  if (r->held) JudgeTouch(*r, std::max(at, s_.judgeClock));
  r->x = point[0];
  r->y = point[1];
  LiveNote* held = r->held;
  const ChartNote* hn = held ? held->note : nullptr;
  // A free finger, or one that took a tap, presses the lane it enters.
  if (!hn || hn->flags == 0) {
    if (lane != r->lane) {
      r->lane = lane;
      r->touchTime = at;
    }
    return;
  }
  if (IsChainHead(*hn)) {
    MoveInChain(*r, lane, at);
    return;
  }
  // A slide completes when the finger reaches its target.
  if (hn->IsSlide() && !hn->IsHold()) {
    if (lane >= 0 && lane - r->lane == hn->value && r->slides == 0 && held->state != LiveNote::kFinished) {
      const int32_t arrival = at;
      const int grade = GradeAgainst(s_.widened, hn->time, arrival);
      const int strictGrade = GradeAgainst(s_.strict, hn->time, arrival);
      r->slideTime = arrival;
      r->slides = 1;
      held->state = LiveNote::kSlid;
      HidePictures(held);
      s_.boards_.ShowLanePress(lane, true);
      if (gTouchScreen) gTouchScreen->ClearTouchFlag(slot);
      ApplyJudgement(held->note, grade, strictGrade, kKindSlide, HitOffset(grade, hn->time, arrival), lane, 0, -1);
      r->lane = lane;
    }
    return;
  }
  // Leaving a hold's lane before its last tick.
  if (hn->IsHold() && lane != hn->lane && held->state != LiveNote::kFinished) {
    const int remaining = RemainingTicks(hn, r->ticks);
    if (remaining < 2) return;  // only the last tick left: the release decides
    if (SkillEffectState::GetInstance()->UseAutoHit()) {
      CoverRemainingTicks(held->note, remaining, kKindHold);
    } else {
      ApplyJudgement(held->note, kMiss, kMiss, kKindHold, -1, hn->lane, 0, -1);
      if (gTouchScreen) gTouchScreen->ClearTouchFlag(slot);
    }
    SetLaneFlag(holdGlow_, hn->lane, false);
    held->state = LiveNote::kFinished;
  }
}

int LaneJudge::SlideFingerTo(int lane, uint32_t atMs) {
  if (lane < 0 || lane >= s_.laneCount || !AcceptsTouches()) return -1;
  // The fingers as they are at the press's moment: judging runs on to it.
  const JudgingClock::Moment m = s_.JudgeToStamp(atMs);
  if (!m.ofThePlay) return -1;
  const int32_t at = m.at;
  for (TouchRecord& r : touches_) {
    if (r.released) continue;
    if (r.held) {
      if (SlidesTo(r, *r.held, lane, at)) return r.touchId;
      continue;
    }
    if (r.judged) continue;
    const LiveNote* next = NoteToTake(r);
    if (!next || !SlidesTo(r, *next, lane, at)) continue;
    JudgeTouch(r, s_.judgeClock);
    r.judged = true;
    if (r.held && SlidesTo(r, *r.held, lane, at)) return r.touchId;
  }
  return -1;
}

bool LaneJudge::SlidesTo(const TouchRecord& r, const LiveNote& held, int lane, int32_t at) const {
  const ChartNote& n = *held.note;
  if (held.state == LiveNote::kFinished) return false;
  const ChartNote* slide = nullptr;
  if (IsChainHead(n)) {
    const LiveNote* inPlay = !r.chainQueue.empty() ? r.chainQueue.back() : r.chainCurrent ? r.chainCurrent : &held;
    slide = inPlay->note->next;
    if (inPlay == &held && n.IsSlide() && r.slides == 0) slide = &n;
    if (!slide || !slide->IsSlide() || lane - slide->lane != slide->value) return false;
  } else {
    if (!n.IsSlide() || n.IsHold() || r.slides != 0 || lane - r.lane != n.value) return false;
    slide = &n;
  }
  return GradeAgainst(s_.widened, slide->time, at) != kGradeNone;
}

LiveNote* LaneJudge::NoteToTake(const TouchRecord& r) const {
  for (LiveNote* p : s_.boards_.liveNotes_) {
    const ChartNote& n = *p->note;
    if (p->state != LiveNote::kLive || n.active || n.lane != r.lane || IsChainMiddleOrTail(n)) continue;
    if (GradeAgainst(s_.widened, n.time, r.touchTime) != kGradeNone) return p;
  }
  return nullptr;
}

LaneJudge::ChainInPlay LaneJudge::InPlayOf(const TouchRecord& r, const LiveNote* inPlay) const {
  const LiveNote* head = r.held;
  ChainInPlay c;
  c.element = inPlay->note;
  c.next = c.element->next;
  // A chain that begins with a slide: the head itself is the first slide
  // to play, with nothing held before it.
  c.headSlide = inPlay == head && head->note->IsSlide() && r.slides == 0;
  if (c.headSlide) c.next = head->note;
  c.remaining = c.headSlide                                         ? 0
                : c.element->IsHold() && inPlay == r.chainCurrent ? RemainingTicks(c.element, r.ticks)
                : c.element->IsHold()                             ? GetHoldTicks(c.element)
                                                                  : 0;
  return c;
}

// The chain's next slide was reached too late, too early, or never: one
// miss for the chain, or with a skill-10 charge what is left of the
// element in play covered and the rest of the chain played by itself.
void LaneJudge::MissChainSlide(TouchRecord& r, const ChainInPlay& c) {
  if (SkillEffectState::GetInstance()->UseAutoHit()) {
    if (c.remaining > 0) ApplyJudgement(c.element, 3, 4, c.element->flags, -1, c.element->lane, 0, -1);
    EndChain(r, false);
    SetNoteJudged(c.next, 1, 0, s_.judgeClock);
  } else {
    ApplyJudgement(c.next, kMiss, kMiss, kKindChain, -1, c.next->lane, 0, -1);
    EndChain(r, false);
  }
}

// A finger holding a chain head: across the chain's slides, or off it.
void LaneJudge::MoveInChain(TouchRecord& r, int lane, int32_t arrival) {
  LiveNote* head = r.held;
  if (!head || head->state == LiveNote::kFinished) return;
  // The lanes the chain covers.
  int lo = s_.laneCount, hi = -1, guard = 4096;
  for (const ChartNote* m = head->note; m && guard-- > 0; m = m->next) {
    lo = std::min<int>(lo, m->lane);
    hi = std::max<int>(hi, m->lane);
    if (m->IsSlide()) {
      lo = std::min(lo, m->lane + m->value);
      hi = std::max(hi, m->lane + m->value);
    }
  }
  LiveNote* inPlay = !r.chainQueue.empty() ? r.chainQueue.back() : r.chainCurrent ? r.chainCurrent : head;
  const ChainInPlay c = InPlayOf(r, inPlay);
  ChartNote* element = c.element;
  ChartNote* next = c.next;
  const bool headSlide = c.headSlide;
  const int remaining = c.remaining;
  SkillEffectState* skills = SkillEffectState::GetInstance();
  if (lane < 0 || lane < lo || lane > hi) {
    // Off the chain: the element in play is covered or missed.
    if (skills->UseAutoHit()) {
      CoverRemainingTicks(element, remaining, element->flags);
    } else if (remaining > 0 || next) {
      ApplyJudgement(element, kMiss, kMiss, kKindChain, -1, element->lane, 0, -1);
    }
    EndChain(r, false);
    return;
  }
  if (!next || !next->IsSlide() || lane - next->lane != next->value) return;
  if (headSlide) r.slides = 1;
  const int grade = GradeAgainst(s_.widened, next->time, arrival);
  const int strictGrade = GradeAgainst(s_.strict, next->time, arrival);
  LiveNote* slide = LiveOf(next);
  if (grade == kGradeNone || grade == kMiss) {
    MissChainSlide(r, c);
    return;
  }
  // A hit: what was played of the chain goes.
  for (ChartNote* m = head->note; m && m != next && guard-- > 0; m = m->next) HidePictures(LiveOf(m));
  if (headSlide) HidePictures(head);
  if (IsChainTail(*next)) {
    if (remaining > 0 && inPlay == r.chainCurrent && skills->UseHoldSave()) {
      CoverRemainingTicks(element, remaining, element->flags);
    } else {
      ApplyJudgement(next, grade, strictGrade, kKindSlide, HitOffset(grade, next->time, arrival), lane, 0, -1);
    }
    s_.boards_.ShowLanePress(lane, true);
    if (gTouchScreen) gTouchScreen->ClearTouchFlag(r.touchId);
    EndChain(r, true);
    return;
  }
  // A slide inside the chain: the element after it comes next.
  if (ChartNote* after = next->next) {
    LiveNote* afterLive = LiveOf(after);
    if (slide) slide->state = LiveNote::kTaken;
    if (afterLive) {
      afterLive->state = LiveNote::kTaken;
      r.chainQueue.push_back(afterLive);
    }
    SetLaneFlag(chainHighlight_, next->lane, false);
    SetLaneFlag(chainHighlight_, after->lane, true);
  }
}

// The chain of the record is over: glow and highlights off, its entries
// finished.
void LaneJudge::EndChain(TouchRecord& r, bool hide) {
  const LiveNote* current = r.chainCurrent ? r.chainCurrent : r.held;
  if (current) SetLaneFlag(holdGlow_, current->note->lane, false);
  ClearChainHighlights();
  if (r.held) FinishChain(r.held->note, hide);
  r.chainQueue.clear();
}

void LaneJudge::OnTouchEnded(int slot, const short point[2]) {
  (void)point;
  // A finger lifts whenever it lifts (a pause's, a count-down's), but only
  // the play's are judged.
  if (!s_.clock_.InPlay()) return;
  for (int& t : s_.laneTouches)
    if (t == slot) t = -1;
  TouchRecord* r = RecordOf(slot);
  if (!r) return;
  // A finger that holds nothing and took nothing goes without judging
  // (the finger effect lets go of such a finger on its own).
  if (r->judged && !r->held) {
    EraseRecord(r);
    return;
  }
  // Judging runs on to the lift: a hold's ticks up to it count, those
  // after it do not.
  const int32_t at = s_.JudgeToTouch().at;
  r = RecordOf(slot);
  if (!r) return;
  if (!r->judged) {
    // Down and up at one moment: the next pass judges the press first,
    // then the lift.
    r->released = true;
    r->releaseTime = at;
    return;
  }
  if (r->held) JudgeTouch(*r, std::max(at, s_.judgeClock));
  ReleaseTouch(*r);
  EraseRecord(r);
}

void LaneJudge::EraseRecord(const TouchRecord* r) {
  const int id = r->touchId;
  const float x = r->x, y = r->y;
  for (FingerEffect& e : fingerEffects_) {
    if (!e.board || e.touchId < 0) continue;
    const bool near = std::fabs(e.x - x) < kFingerNear && std::fabs(e.y - y) < kFingerNear;
    if (e.touchId == id || near) EndFingerEffect(e);
  }
  // To the end, the records after it moving up in order, and kept aside.
  const auto at = touches_.begin() + (r - touches_.data());
  std::rotate(at, at + 1, touches_.end());
  spareTouches_.push_back(std::move(touches_.back()));
  touches_.pop_back();
}

// ---------------------------------------------------------------------------
// [SECTION] JudgeFrame pass A: notes that play by themselves

void LaneJudge::HandOver(ChartNote* note) {
  ChartNote* next = note->next;
  if (!next || !(next->IsHold() || next->IsSlide())) return;
  next->autoTicks = next->IsHold() ? GetHoldTicks(next) : EndsChainSlide(*next) ? 1 : 0;
  next->lastAutoTick = s_.judgeClock;
  next->active = note->active;
  int guard = 4096;
  for (ChartNote* m = next->next; m && !m->active && guard-- > 0; m = m->next) {
    m->active = 1;
    m->autoTicks = -1;
  }
}

void LaneJudge::PlayAutomaticNotes() {
  const float c = s_.judgeCentre;
  for (size_t i = 0; i < s_.boards_.liveNotes_.size(); ++i) {
    LiveNote& live = *s_.boards_.liveNotes_[i];
    ChartNote& n = *live.note;
    if (!n.active) continue;
    const float t = static_cast<float>(n.time), jc = static_cast<float>(s_.judgeClock);
    // The lane of a hold is marked while it plays.
    if (n.IsHold() && n.lane < s_.laneCount) {
      const float end = t + c + static_cast<float>(n.value);
      if (n.holdPhase == 0 && jc >= t + c && jc < end) {
        s_.laneTouches[static_cast<size_t>(n.lane)] = kAutoHeldLane;
        SetLaneFlag(holdGlow_, n.lane, true);
        n.holdPhase = 1;
      } else if (n.holdPhase == 1 && jc >= end) {
        n.holdPhase = 2;
        if (s_.laneTouches[static_cast<size_t>(n.lane)] == kAutoHeldLane) s_.laneTouches[static_cast<size_t>(n.lane)] = -1;
        SetLaneFlag(holdGlow_, n.lane, false);
      }
    }
    // The slide that ends a chain marks its target for a moment.
    if (EndsChainSlide(n)) {
      const int target = n.lane + n.value;
      if (target >= 0 && target < s_.laneCount) {
        if (n.holdPhase == 0 && jc >= t + c) {
          s_.laneTouches[static_cast<size_t>(target)] = kAutoHeldLane;
          n.holdPhase = 1;
        } else if (n.holdPhase == 1 && jc > t + c && jc < t + c + 50) {
          if (s_.laneTouches[static_cast<size_t>(target)] == kAutoHeldLane) s_.laneTouches[static_cast<size_t>(target)] = -1;
          n.holdPhase = 2;
        }
      }
    }
    // Ticks.
    if (n.autoTicks == 0) {
      n.autoTicks = -1;
      if (n.IsChainMember()) HandOver(&n);
      else HidePictures(&live);
      continue;
    }
    if (n.autoTicks < -1) {
      n.autoTicks = 0;
      if (n.IsChainMember()) HandOver(&n);
      continue;
    }
    if (n.autoTicks >= 1) {
      // A slide's lane offset stands in the place of a length.
      const int32_t span = n.value;
      const int32_t interval =
          static_cast<int32_t>((t + c + static_cast<float>(span) - static_cast<float>(n.lastAutoTick)) /
                               static_cast<float>(n.autoTicks));
      if (s_.judgeClock - n.lastAutoTick > interval) {
        ApplyJudgement(&n, 3, 4, n.flags, -1, n.lane, 0, -1);
        n.lastAutoTick = s_.judgeClock;
        if (--n.autoTicks == 0) {
          n.autoTicks = -1;
          if (n.IsChainMember()) HandOver(&n);
          else HidePictures(&live);
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] JudgeFrame pass B: fingers

void LaneJudge::JudgeFrame() {
  PlayAutomaticNotes();
  for (size_t i = 0; i < touches_.size();) {
    TouchRecord& r = touches_[i];
    // A finger that rose before this frame holds nothing after it rose.
    JudgeTouch(r, r.released && !r.judged ? std::max(r.releaseTime, r.touchTime) : s_.judgeClock);
    r.judged = true;
    if (r.released) {
      ReleaseTouch(r);
      EraseRecord(&r);
      continue;
    }
    ++i;
  }
}

void LaneJudge::TakeNote(TouchRecord& r) {
  const LiveNote* held = r.held;
  for (auto& p : s_.boards_.liveNotes_) {
    LiveNote& live = *p;
    ChartNote& n = *live.note;
    if (live.state != LiveNote::kLive || n.active || n.lane != r.lane || IsChainMiddleOrTail(n)) continue;
    if (held && (held->note->lane == r.lane || held->note->flags != 0)) return;
    const int grade = GradeAgainst(s_.widened, n.time, r.touchTime);
    if (grade == kGradeNone) continue;
    const int strictGrade = GradeAgainst(s_.strict, n.time, r.touchTime);
    live.state = LiveNote::kTaken;
    r.held = &live;
    r.ticks = 0;
    r.slides = 0;
    r.chainQueue.clear();
    r.chainCurrent = nullptr;
    if (n.IsHold() && n.IsChainMember()) r.chainQueue.push_back(&live);
    if (n.flags == 0) {
      ApplyJudgement(&n, grade, strictGrade, kKindTap, HitOffset(grade, n.time, r.touchTime), n.lane, r.touchTime,
                     n.index);
      live.state = LiveNote::kFinished;
      HidePictures(&live);
      if (gTouchScreen) gTouchScreen->ClearTouchFlag(r.touchId);
      s_.boards_.ShowLanePress(n.lane, true);
    } else if (n.IsHold()) {
      SetLaneFlag(holdGlow_, n.lane, true);
    }
    if (IsChainHead(n)) SetLaneFlag(chainHighlight_, n.lane, true);
    for (FingerEffect& e : fingerEffects_)
      if (e.touchId == r.touchId) EndFingerEffect(e);
    return;
  }
}

void LaneJudge::JudgePressesUpTo(TouchRecord& r) {
  for (TouchRecord& t : touches_) {
    if (!t.judged) {
      JudgeTouch(t, s_.judgeClock);
      t.judged = true;
    }
    if (&t == &r) return;
  }
}

void LaneJudge::JudgeTouch(TouchRecord& r, int32_t now) {
  // A finger on a lane takes the first note its touch time grades.
  if (r.lane >= 0) TakeNote(r);
  // Holding nothing: an effect follows a finger in the hit area.
  LiveNote* held = r.held;
  if (!held) {
    if (r.y >= kHitTop && r.lane >= 0) StartFingerEffect(r);
    return;
  }
  // A note already judged needs nothing more from this finger.
  if (held->state != LiveNote::kTaken) return;
  ChartNote& hn = *held->note;
  const float high4 = s_.widened[kLesser][1];
  // Judging stands where every touch is heard: a window gone by now had no
  // move that plays it.
  const float gone = static_cast<float>(now);
  // The chain's next slide went by while nothing was played (the head
  // itself when the chain begins with a slide): missed, as a slide reached
  // too late is.
  if (hn.IsChainMember()) {
    const ChainInPlay c = InPlayOf(r, r.chainCurrent ? r.chainCurrent : held);
    if (c.next && c.next->IsSlide() && gone > static_cast<float>(c.next->time) + high4 && r.ticks == 0) {
      MissChainSlide(r, c);
      return;
    }
  }
  // A plain slide never slid.
  if (hn.IsSlide() && !hn.IsHold() && !hn.IsChainMember()) {
    if (gone > static_cast<float>(hn.time) + high4 && r.slides == 0) {
      held->state = LiveNote::kFinished;
      ApplyJudgement(&hn, kMiss, kMiss, hn.flags, -1, hn.lane, 0, -1);
      HidePictures(held);
      if (gTouchScreen) gTouchScreen->ClearTouchFlag(r.touchId);
    }
    return;
  }
  if (!hn.IsHold() && !hn.IsChainMember()) return;
  // Hold ticks of the element in play.
  if (hn.IsChainMember() && !r.chainCurrent) {
    if (r.chainQueue.empty()) {
      if (!hn.IsHold()) return;  // a chain head that is a slide waits for its move
    } else {
      r.chainCurrent = r.chainQueue.front();
      r.chainQueue.erase(r.chainQueue.begin());
      SetLaneFlag(holdGlow_, r.chainCurrent->note->lane, true);
      r.ticks = 0;
    }
  }
  // The elements of a chain in turn: a long frame may carry the finger
  // through several, and each is played out now, before the frame's end
  // takes the passed ones off the field.
  for (;;) {
    LiveNote* element = hn.IsChainMember() ? r.chainCurrent : held;
    if (!element) return;
    ChartNote& en = *element->note;
    if (!en.IsHold()) return;
    const int32_t tick = std::max<int32_t>(s_.chart_->GetTickLength(en.time), 1);
    const int32_t centre = static_cast<int32_t>(s_.judgeCentre);
    while (static_cast<int64_t>(r.ticks) * tick <= en.value &&
           static_cast<int32_t>(static_cast<float>(r.ticks) * static_cast<float>(tick) + static_cast<float>(en.time) +
                                s_.judgeCentre) <= now) {
      const int grade = GradeAgainst(s_.widened, 0, centre);
      const int strictGrade = GradeAgainst(s_.strict, 0, centre);
      ApplyJudgement(nullptr, grade, strictGrade, kKindHold, 0, en.lane, 0, -1);
      ++r.ticks;
    }
    // All ticks in.
    if (static_cast<int64_t>(r.ticks) * tick <= en.value) return;
    if (!hn.IsChainMember()) {
      HidePictures(held);
      if (gTouchScreen) gTouchScreen->ClearTouchFlag(r.touchId);
      SetLaneFlag(holdGlow_, en.lane, false);
      return;
    }
    if (!r.chainQueue.empty()) {
      LiveNote* newElement = r.chainQueue.front();
      r.chainQueue.erase(r.chainQueue.begin());
      SetLaneFlag(holdGlow_, en.lane, false);
      SetLaneFlag(holdGlow_, newElement->note->lane, true);
      if (LiveNote* before = LiveOf(newElement->note->prev)) before->state = LiveNote::kTaken;
      r.chainCurrent = newElement;
      r.ticks = 0;
      continue;
    }
    ChartNote* next = en.next;
    if (!IsChainTail(en) && next) {
      if (next->IsHold()) return;
      if (gone <= static_cast<float>(next->time) + high4) return;
      FinishChain(&hn, false);
      if (SkillEffectState::GetInstance()->UseAutoHit()) {
        if (EndsChainSlide(*next)) {
          ApplyJudgement(next, 3, 5, next->flags, -1, next->lane, 0, -1);
        } else if (ChartNote* after = next->next; after && after->IsHold()) {
          const int ticks = GetHoldTicks(after);
          if (ticks > 0) ApplyJudgement(after, 3, 4, after->flags, -1, after->lane, 0, -1);
          SetNoteJudged(after, 1, ticks > 0 ? ticks - 1 : 0, now);
        }
      } else {
        const ChartNote* chainHead = ChainHeadOf(&hn);
        ApplyJudgement(&en, kMiss, kMiss, chainHead->flags, -1, en.lane, 0, -1);
      }
    }
    // The chain is over.
    SetLaneFlag(holdGlow_, en.lane, false);
    ClearChainHighlights();
    FinishChain(&hn, true);
    r.chainQueue.clear();
    return;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Releases

void LaneJudge::ReleaseTouch(TouchRecord& r) {
  LiveNote* held = r.held;
  if (!held || held->state == LiveNote::kFinished) return;
  const int state = held->state;
  held->state = LiveNote::kFinished;
  ChartNote& hn = *held->note;
  SkillEffectState* skills = SkillEffectState::GetInstance();
  if (IsChainHead(hn)) {
    ReleaseChain(r, hn);
    return;
  }
  if (hn.IsSlide() && !hn.IsHold()) {
    if (state == LiveNote::kSlid || r.slides > 0) return;
    SetLaneFlag(holdGlow_, hn.lane, false);
    ApplyJudgement(&hn, kMiss, kMiss, hn.flags, -1, hn.lane, 0, -1);
    HidePictures(held);
    return;
  }
  if (!hn.IsHold()) return;
  SetLaneFlag(holdGlow_, hn.lane, false);
  const int remaining = RemainingTicks(&hn, r.ticks);
  if (remaining <= 0) {
    HidePictures(held);
  } else if (remaining == 1) {
    // Only the last tick missing: lost, unless a save takes it.
    if (skills->UseHoldSave()) ApplyJudgement(&hn, 3, 4, kKindHold, -1, hn.lane, 0, -1);
    HidePictures(held);
  } else if (skills->UseAutoHit()) {
    CoverRemainingTicks(&hn, remaining, kKindHold);
  } else {
    ApplyJudgement(&hn, kMiss, kMiss, hn.flags, -1, hn.lane, 0, -1);
  }
}

void LaneJudge::ReleaseChain(TouchRecord& r, ChartNote& head) {
  SkillEffectState* skills = SkillEffectState::GetInstance();
  ClearChainHighlights();
  int guard = 4096;
  for (ChartNote* m = &head; m && guard-- > 0; m = m->next) {
    LiveNote* live = LiveOf(m);
    if (live && live->state != LiveNote::kLive) HidePictures(live);
  }
  LiveNote* current = r.chainCurrent;
  SetLaneFlag(holdGlow_, current ? current->note->lane : head.lane, false);
  if (current) {
    ChartNote& cn = *current->note;
    const int remaining = RemainingTicks(&cn, r.ticks);
    if (IsChainTail(cn) && remaining >= 2) {
      if (skills->UseAutoHit()) CoverRemainingTicks(&cn, remaining, cn.flags);
      else ApplyJudgement(&cn, kMiss, kMiss, cn.flags, -1, cn.lane, 0, -1);
      FinishChain(&head, false);
      return;
    }
    if (!IsChainTail(cn)) {
      if (cn.next && cn.next->IsSlide()) {
        if (skills->UseAutoHit()) {
          FinishChain(&head, false);
          CoverRemainingTicks(&cn, remaining, cn.flags);
        }
        return;
      }
      FinishChain(&head, false);
      ApplyJudgement(&head, kMiss, kMiss, head.flags, -1, head.lane, 0, -1);
      return;
    }
  }
  // No element in play (or a tail with at most its last tick left): a
  // chain that begins with a slide may still play by itself.
  if ((head.flags & 0x61) == 0x61 && r.slides == 0 && skills->UseAutoHit()) SetNoteJudged(&head, 1, 0, s_.judgeClock);
}

// ---------------------------------------------------------------------------
// [SECTION] Automatic misses

bool LaneJudge::AwaitsJudgement(const LiveNote& live) {
  const ChartNote& n = *live.note;
  // Notes playing by themselves, and the middle of a chain (judged with
  // its head or tail), are not missed on their own.
  return live.state == LiveNote::kLive && !n.active && !(IsChainMiddleOrTail(n) && !IsChainTail(n));
}

void LaneJudge::AutoMissNotes() {
  const float high4 = s_.widened[kLesser][1];
  // Judging stands where every touch is heard: a finger a long frame kept
  // waiting is heard after it, stamped within it, and takes its note first.
  const float heardUntil = static_cast<float>(s_.judgeClock);
  SkillEffectState* skills = SkillEffectState::GetInstance();
  for (size_t i = 0; i < s_.boards_.liveNotes_.size(); ++i) {
    LiveNote& live = *s_.boards_.liveNotes_[i];
    ChartNote& n = *live.note;
    if (!AwaitsJudgement(live)) continue;
    if (!(static_cast<float>(n.time) + high4 < heardUntil)) continue;
    live.state = LiveNote::kFinished;
    if (n.IsChainMember()) {
      FinishChain(&n, false);
      if (skills->UseAutoHit()) {
        const int ticks = n.IsHold() ? GetHoldTicks(&n) : 0;
        if (ticks > 0) ApplyJudgement(&n, 3, 4, kKindHold, -1, n.lane, 0, -1);
        SetNoteJudged(&n, 1, ticks > 0 ? ticks - 1 : 0, s_.judgeClock);
        continue;
      }
    } else if (n.IsHold() && skills->UseAutoHit()) {
      const int ticks = GetHoldTicks(&n);
      ApplyJudgement(&n, 3, 4, kKindHold, -1, n.lane, 0, -1);
      SetNoteJudged(&n, 1, ticks - 1, s_.judgeClock);
      continue;
    }
    ApplyJudgement(&n, kMiss, kMiss, kKindHold, -1, n.lane, 0, -1);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Finger effects

void LaneJudge::StartFingerEffect(const TouchRecord& r) {
  for (const FingerEffect& e : fingerEffects_)
    if (e.board && e.touchId == r.touchId) return;
  FingerEffect* slot = nullptr;
  for (FingerEffect& e : fingerEffects_)
    if (!e.board) slot = &e;
  if (!slot) {
    fingerEffects_.push_back({});
    slot = &fingerEffects_.back();
  }
  slot->board = GameBoard::Create(PlayArt::kFingerUid, PlayArt::kFinger);
  slot->touchId = r.touchId;
  slot->time = 0;
  slot->x = r.x;
  slot->y = r.y;
}

void LaneJudge::EndFingerEffect(FingerEffect& e) {
  GameBoard::Release(e.board);
  e.board = nullptr;
  e.touchId = -1;
}

void LaneJudge::UpdateFingerEffects(int deltaMs) {
  const bool anyTouch = gTouchScreen && gTouchScreen->HasActiveTouch();
  for (FingerEffect& e : fingerEffects_) {
    if (!e.board) continue;
    e.time += deltaMs;
    const TouchRecord* r = nullptr;
    for (const TouchRecord& t : touches_)
      if (t.touchId == e.touchId && !t.released) r = &t;
    if (r) {
      e.x = r->x;
      e.y = r->y;
    }
    if (!anyTouch || !r || e.y < kHitTop) {
      EndFingerEffect(e);
      continue;
    }
    if (e.time >= kFingerLifeMs) {
      const short point[2] = {static_cast<short>(e.x), static_cast<short>(e.y)};
      const int id = e.touchId;
      EndFingerEffect(e);
      if (gTouchScreen) gTouchScreen->EndTouchAt(point, id);
      continue;
    }
    float scale = 0.5f;
    if (e.time >= kFingerPulseAfterMs)
      scale += static_cast<float>((e.time - kFingerPulseAfterMs) % kFingerPulseMs) / kFingerPulseMs;
    const float size = static_cast<float>(e.board->GetWidth()) * scale;
    e.board->SetCentredRect(e.x, e.y, size, size);
  }
}

void LaneJudge::ForgetLive(const LiveNote* live) {
  for (TouchRecord& r : touches_) {
    if (r.held == live) r.held = nullptr;
    if (r.chainCurrent == live) r.chainCurrent = nullptr;
    r.chainQueue.erase(std::remove(r.chainQueue.begin(), r.chainQueue.end(), live), r.chainQueue.end());
  }
}

}  // namespace GamePlay
