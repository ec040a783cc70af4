/*
 * Shows the short feedback after a note is judged: a word for the grade, a hit clip on the note
 * and the combo number. Each of the three effects has a Show that copies the lane and the note's
 * traits into a pooled item, found by key so that the same note restarts its own item. Update then
 * ages the items of that effect's pool, and an item's UpdateItem returns true once it has
 * finished. Word and number share the same pop-in and fade timing, while the hit clip runs on its
 * own. The word also drives the saved-judgement pictures through a layer that is registered from
 * outside.
 */
#include "gameplay/papa/judge_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sprite_resource_list.h"
#include "gameplay/game_board.h"
#include "gameplay/papa/note_base.h"
#include "gameplay/papa/papa_art.h"

namespace GamePlay {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kPopInMs = 350;
constexpr int32_t kGoneAfterMs = 600;
// Must equal kGoneAfterMs - kPopInMs (600 - 350), so that the fade starts at full alpha exactly
// where the pop-in ends.
constexpr float kFadeMs = 250.0f;
constexpr float kWordScale = 0.9f;
constexpr float kRise = 80.0f;  // pixels above the note
constexpr int32_t kHitMs = 501;
// The saved-judgement pictures sit relative to the word's top.
constexpr float kSavedDx = -480.0f, kSavedDy = -170.0f;

// Not owned: only the pointer is kept, so it has to be set to null before the layer it names is
// destroyed.
PaPaJudgeLayer* gJudgeLayer = nullptr;

// Quarter sine wave that rises fast and settles gently: 0 at 0 ms, about 0.71 at 175 ms, 1 at 350
// ms. Past kPopInMs it would shrink again, so callers apply it only before that.
float PopScale(int32_t elapsed) {
  return std::sin(static_cast<float>(elapsed) / static_cast<float>(kPopInMs) * kPi / 2.0f);
}

// Linear from 255 at 350 ms through 127 at 475 ms to 0 at 600 ms. There is no clamp: earlier times
// give more than 255 and later ones a negative value, so callers check the range first.
int FadeAlpha(int32_t elapsed) {
  return static_cast<int>(static_cast<float>(kGoneAfterMs - elapsed) / kFadeMs * 255.0f);
}

// Loads a container before the first note is judged, so the first
// judgement does not read a file.
void Preload(int uid) { SpriteResourceList::GetInstance()->LoadItem(uid, "", 0); }

// The items read the note's traits from this copy while they play, and only the grades from their
// lane copy, so they never follow the note pointer after Show. Without a note the defaults stay,
// and the direction is filled in for slides alone.
EffectNote Snapshot(const NoteBase* note) {
  EffectNote s;
  if (!note) return s;
  s.kind = note->GetKind();
  s.randomMark = note->randomMark;
  if (const auto* slide = dynamic_cast<const NoteSlide*>(note)) s.slideDirection = slide->mSlideDirection;
  return s;
}

int32_t KeyOf(const LaneSlot& lane) { return lane.note ? lane.note->mIdx : -1; }

// The item of `key` restarted, or a free one; an item that is restarted is
// in use again, so no other note takes it while it shows.
template <class Item>
Item* ItemFor(EffectPool<Item>& pool, int32_t key, int32_t& poolSlot, bool& restarted) {
  // The search covers the whole pool and ignores the used flags, because an item keeps its key
  // when it ends. A match may therefore be an item already given up, which is why it is marked
  // used again.
  for (int i = 0; i < pool.Size(); ++i) {
    Item* item = pool.At(i);
    if (item->key != key) continue;
    pool.used[static_cast<size_t>(i)] = true;
    restarted = true;
    return item;
  }
  restarted = false;
  poolSlot = pool.Acquire();
  return pool.At(poolSlot);
}

// Which saved-judgement picture a final grade from a raw grade shows.
enum SavedKind { kNoSaved, kSavedGreat, kSavedPerfect, kSavedMiss };
// A lower grade is better, so each pair is a raw grade that was raised: 2 to 1, 3 to 1 or 3 to 2.
// Other pairs, such as an unchanged grade, show no picture.
SavedKind SavedOf(const LaneSlot& lane) {
  if (lane.finalGrade == 1 && lane.rawGrade == 2) return kSavedGreat;
  if (lane.finalGrade == 1 && lane.rawGrade == 3) return kSavedPerfect;
  if (lane.finalGrade == 2 && lane.rawGrade == 3) return kSavedMiss;
  return kNoSaved;
}

// Null between plays: an effect that outlives its play shows nothing.
PaPaJudgeLayer* JudgeLayer() { return gJudgeLayer; }

void ShowSaved(const LaneSlot& lane, int side, float x, float y) {
  const SavedKind kind = SavedOf(lane);
  if (kind == kNoSaved) return;
  PaPaJudgeLayer* layer = JudgeLayer();
  if (!layer) return;
  if (kind == kSavedGreat) layer->ShowGreatEffect(side, x, y);
  if (kind == kSavedPerfect) layer->ShowPerfectEffect(side, x, y);
  if (kind == kSavedMiss) layer->ShowMissEffect(side, x, y);
}

// Works out the picture from the lane again instead of remembering it, so it must get the same
// grades and side that ShowSaved got.
void HideSaved(const LaneSlot& lane, int side) {
  const SavedKind kind = SavedOf(lane);
  if (kind == kNoSaved) return;
  PaPaJudgeLayer* layer = JudgeLayer();
  if (!layer) return;
  if (kind == kSavedGreat) layer->HideGreatEffect(side);
  if (kind == kSavedPerfect) layer->HidePerfectEffect(side);
  if (kind == kSavedMiss) layer->HideMissEffect(side);
}

}  // namespace

void SetPaPaJudgeLayer(PaPaJudgeLayer* layer) { gJudgeLayer = layer; }
PaPaJudgeLayer* CurrentPaPaJudgeLayer() { return gJudgeLayer; }

// ---------------------------------------------------------------------------
// [SECTION] judgement word

EvaluateItem::EvaluateItem() : board(GameBoard::Create(PaPaArt::kFieldUid, PaPaArt::kWordPerfect)) {
  board->SetVisible(0);
}

EvaluateItem::~EvaluateItem() { GameBoard::Release(board); }

void EvaluateItem::Start() {
  active = true;
  elapsed = 0;
  board->SetVisible(1);
  static constexpr int kImageOfGrade[4] = {PaPaArt::kWordPerfect, PaPaArt::kWordGreat, PaPaArt::kWordGood,
                                           PaPaArt::kWordMiss};
  // A grade outside 0 to 3 leaves the frame as it was, which on a reused item is that of its
  // previous judgement.
  if (grade >= 0 && grade <= 3) board->SetFrame(kImageOfGrade[grade]);
  // Comes after the grade's frame so that it wins: a marked note shows the marked word whatever
  // its grade.
  if (note.randomMark) board->SetFrame(PaPaArt::kWordMarked);
}

bool EvaluateItem::UpdateItem(int dt) {
  if (!active) return true;
  elapsed += dt;
  board->SetVisible(1);
  if (elapsed < kPopInMs) {
    board->SetAlpha(255);
    // A marked word grows to full size, the others to 0.9: at 175 ms that is about 0.71 against
    // 0.64.
    const float s = PopScale(elapsed) * (note.randomMark ? 1.0f : kWordScale);
    board->scaleX = board->scaleY = s;
    // The size is read after the scale is set, so the offset of half the height follows the
    // growing word.
    float w = 0, h = 0;
    board->GetScaledSize(w, h);
    board->SetPosition(position[0], position[1] - h / 2.0f - kRise);
    // Has to follow SetPosition, since the picture is placed from the board's new localY.
    ShowSaved(lane, order, position[0] + kSavedDx, static_cast<float>(board->localY) + kSavedDy);
  } else if (elapsed < kGoneAfterMs) {
    board->SetAlpha(FadeAlpha(elapsed));
  }
  if (elapsed <= kGoneAfterMs) return false;
  board->SetVisible(0);
  elapsed = 0;
  active = false;
  HideSaved(lane, order);
  return true;
}

EvaluateEffect::EvaluateEffect() { Preload(PaPaArt::kFieldUid); }

EvaluateEffect::~EvaluateEffect() { ClearPool(); }

EffectPool<EvaluateItem>& EvaluateEffect::Pool() {
  // Created on first use and never deleted, so no item is destroyed at program exit. All instances
  // of the effect share it: Update on one ages the items of all, and ClearPool empties it for all.
  static auto* pool = new EffectPool<EvaluateItem>();
  return *pool;
}

void EvaluateEffect::Update(int dt) { Pool().Update(dt); }
void EvaluateEffect::Release() { Pool().Free(poolSlot); }
void EvaluateEffect::ClearPool() { Pool().Clear(); }

void EvaluateEffect::Show(const LaneSlot& lane, int32_t x, int32_t y, int32_t grade, int32_t order) {
  if (!lane.note) return;
  position[0] = static_cast<float>(x);
  position[1] = static_cast<float>(y);
  bool restarted = false;
  EvaluateItem* item = ItemFor(Pool(), KeyOf(lane), poolSlot, restarted);
  item->key = KeyOf(lane);
  item->lane = lane;
  item->note = Snapshot(lane.note);
  item->grade = grade;
  item->order = order;
  item->position[0] = position[0];
  item->position[1] = position[1];
  item->Start();
}

// ---------------------------------------------------------------------------
// [SECTION] note hit

namespace {

// Indexed by HitBoard, so the two lists must keep the same order.
constexpr int kHitUids[EvaluateNoteItem::kBoardCount] = {PaPaArt::kTapHitUid, PaPaArt::kTapBestHitUid,
                                                         PaPaArt::kHoldPathHitUid, PaPaArt::kHoldHitUid,
                                                         PaPaArt::kSlideHitUid};
enum HitBoard { kTapGood = 0, kTapBest = 1, kHoldPath = 2, kHold = 3, kSlide = 4 };
constexpr float kTapClipScale = 1.25f, kSlideClipScale = 1.4f;

// The hit clip of a slide points the way the slide went.
float SlideClipAngle(int32_t direction) {
  static constexpr float kAngles[8] = {-45.0f, 135.0f, -135.0f, 45.0f, -90.0f, 0.0f, -180.0f, 90.0f};
  return direction >= 0 && direction < 8 ? kAngles[direction] : 0.0f;
}

void PlayBoardClip(GameBoard* board) {
  board->SetClipVisible(true);
  board->PlayClip(0, 1);
  board->SetVisible(1);
}

}  // namespace

EvaluateNoteItem::EvaluateNoteItem() {
  for (int i = 0; i < kBoardCount; ++i) {
    boards[i] = GameBoard::CreateEx(kHitUids[i], 1, 0, "", 0);
    boards[i]->SetFrame(0);
    boards[i]->SetClipVisible(false);
  }
}

EvaluateNoteItem::~EvaluateNoteItem() {
  for (GameBoard* board : boards) GameBoard::Release(board);
}

// Gives the board index for the note's kind and grade, or -1 when no clip is due: a miss or an
// unknown kind. Only single notes tell grades apart, with 2 on one board and 0 or 1 on the other.
int EvaluateNoteItem::ChosenBoard() const {
  switch (note.kind) {
    case kNoteSingle:
      return grade == 2 ? kTapGood : grade == 0 || grade == 1 ? kTapBest : -1;
    case kNoteSlide:
      return grade != kPaPaMissGrade ? kSlide : -1;
    case kNoteLong:
      return grade != kPaPaMissGrade ? kHold : -1;
    case kNoteLongSlide:
      return grade != kPaPaMissGrade ? kHoldPath : -1;
    default:
      return -1;
  }
}

void EvaluateNoteItem::Start() {
  elapsed = 0;
  active = true;
  // A pooled item may last have served another kind or grade, so every clip is hidden before one
  // is chosen.
  for (GameBoard* board : boards) board->SetClipVisible(false);
  const int chosen = ChosenBoard();
  // The item stays active without a clip and runs out its time in UpdateItem like any other.
  if (chosen < 0) return;
  const float scale = chosen == kSlide ? kSlideClipScale : kTapClipScale;
  boards[chosen]->SetClipScale(scale, scale);
  PlayBoardClip(boards[chosen]);
}

// Setting elapsed back keeps the item alive for as long as judgements with its key keep coming. A
// tap or slide only gains time here, without a replay.
void EvaluateNoteItem::Continue() {
  elapsed = 0;
  active = true;
  const int chosen = ChosenBoard();
  // Only a hold that has been held a while shows its clip again: the
  // points of a hold come too close together to replay it on each.
  if ((chosen == kHold || chosen == kHoldPath) && holdMs >= EvaluateNoteEffect::kReplayAfterMs) {
    PlayBoardClip(boards[chosen]);
    holdMs = 0;
  }
}

bool EvaluateNoteItem::UpdateItem(int dt) {
  if (!active) return true;
  const float x = position[0], y = position[1];
  switch (note.kind) {
    case kNoteSingle:
      if (grade == 2) boards[kTapGood]->SetPosition(x, y);
      if (grade == 0 || grade == 1) boards[kTapBest]->SetPosition(x, y);
      break;
    case kNoteSlide:
      boards[kSlide]->SetClipScale(kSlideClipScale, kSlideClipScale);
      boards[kSlide]->SetPosition(x, y);
      boards[kSlide]->SetClipRotation(SlideClipAngle(note.slideDirection));
      break;
    case kNoteLong:
      holdMs += dt;
      boards[kHold]->SetPosition(x, y);
      break;
    case kNoteLongSlide:
      holdMs += dt;
      boards[kHoldPath]->SetPosition(x, y);
      break;
    default:
      break;
  }
  // The time is tested before dt is added, so the item ends on the update after the limit is
  // reached: with 16 ms frames elapsed gets to 512 on the 32nd update and the 33rd ends it.
  if (elapsed < kHitMs) {
    elapsed += dt;
    return false;
  }
  if (const int chosen = ChosenBoard(); chosen >= 0) {
    boards[chosen]->StopClip();
    boards[chosen]->SetClipVisible(false);
    boards[chosen]->SetVisible(0);
  }
  elapsed = 0;
  active = false;
  return true;
}

EvaluateNoteEffect::EvaluateNoteEffect() {
  for (int uid : kHitUids) Preload(uid);
}

EvaluateNoteEffect::~EvaluateNoteEffect() { ClearPool(); }

EffectPool<EvaluateNoteItem>& EvaluateNoteEffect::Pool() {
  static auto* pool = new EffectPool<EvaluateNoteItem>();
  return *pool;
}

void EvaluateNoteEffect::Update(int dt) { Pool().Update(dt); }
void EvaluateNoteEffect::Release() { Pool().Free(poolSlot); }
void EvaluateNoteEffect::ClearPool() { Pool().Clear(); }

// The key comes from the caller here, while the word and the number take it from the note's index.
void EvaluateNoteEffect::Show(const LaneSlot& lane, int32_t key, int32_t x, int32_t y, int32_t grade) {
  if (!lane.note) return;
  position[0] = static_cast<float>(x);
  position[1] = static_cast<float>(y);
  bool restarted = false;
  EvaluateNoteItem* item = ItemFor(Pool(), key, poolSlot, restarted);
  item->key = key;
  item->lane = lane;
  item->note = Snapshot(lane.note);
  item->grade = grade;
  item->position[0] = position[0];
  item->position[1] = position[1];
  if (restarted)
    item->Continue();
  else
    item->Start();
}

// ---------------------------------------------------------------------------
// [SECTION] combo number

NumItem::NumItem() {
  for (GameBoard*& board : boards) {
    board = GameBoard::Create(PaPaArt::kFieldUid, PaPaArt::kNumberStart);
    board->SetVisible(0);
  }
}

NumItem::~NumItem() {
  for (GameBoard* board : boards) GameBoard::Release(board);
}

void NumItem::Start() {
  elapsed = 0;
  active = true;
}

bool NumItem::UpdateItem(int dt) {
  if (!active) return true;
  elapsed += dt;
  const float s = PopScale(elapsed);
  int digits[kDigits] = {};
  int n = 0;
  // Splits the number from the thousands down, so kLargest must not exceed four digits.
  for (int32_t rest = std::clamp(number, 0, kLargest), place = 1000; place >= 1; place /= 10) {
    const int d = rest / place;
    rest %= place;
    // Leading zeros are skipped, later ones kept, and the units always count: 45 gives 4 5, 1203
    // gives 1 2 0 3, and 0 gives a single 0.
    if (n > 0 || d > 0 || place == 1) digits[n++] = d;
  }
  // The number may now have fewer digits than at the last update, so all boards are hidden before
  // the needed ones are shown.
  for (GameBoard* board : boards) board->SetVisible(0);
  // A lane that ended in a miss shows no number: the item finishes on its first update, with its
  // boards already hidden.
  if (lane.finalGrade == kPaPaMissGrade) {
    elapsed = 0;
    active = false;
    return true;
  }
  for (int i = 0; i < n; ++i) {
    GameBoard* board = boards[i];
    board->SetVisible(1);
    if (grade == 2) board->SetFrame(PaPaArt::kDigitGood + digits[i]);
    if (grade == 0 || grade == 1) board->SetFrame(PaPaArt::kDigitBest + digits[i]);
    if (elapsed < kPopInMs) {
      // A hold's next point may restart the number while it fades.
      board->SetAlpha(255);
      board->scaleX = board->scaleY = kWordScale * s;
      float w = 0, h = 0;
      board->GetScaledSize(w, h);
      // The integer n / 2 and the half width for odd counts centre the row on position[0], taking
      // x as a digit's left edge: two digits start at -w and 0, three at -1.5w, -0.5w and 0.5w.
      const float step = static_cast<float>(i - n / 2) * w;
      const float x = n % 2 == 0 ? position[0] + step : position[0] - w / 2.0f + step;
      board->SetPosition(x, position[1] - h / 2.0f - kRise);
    } else if (elapsed <= kGoneAfterMs) {
      board->SetAlpha(FadeAlpha(elapsed));
    }
  }
  if (elapsed <= kGoneAfterMs) return false;
  for (GameBoard* board : boards) {
    board->SetAlpha(255);
    board->SetVisible(0);
  }
  elapsed = 0;
  active = false;
  return true;
}

NumEffect::NumEffect() { Preload(PaPaArt::kFieldUid); }

NumEffect::~NumEffect() { ClearPool(); }

EffectPool<NumItem>& NumEffect::Pool() {
  static auto* pool = new EffectPool<NumItem>();
  return *pool;
}

void NumEffect::Update(int dt) { Pool().Update(dt); }
void NumEffect::Release() { Pool().Free(poolSlot); }
void NumEffect::ClearPool() { Pool().Clear(); }

// A further judgement of the same note replaces the number and starts the pop-in again on the same
// item, so two numbers of one note never overlap.
void NumEffect::Show(const LaneSlot& lane, int32_t number, int32_t grade, int32_t x, int32_t y) {
  if (!lane.note) return;
  position[0] = static_cast<float>(x);
  position[1] = static_cast<float>(y);
  bool restarted = false;
  NumItem* item = ItemFor(Pool(), KeyOf(lane), poolSlot, restarted);
  item->key = KeyOf(lane);
  item->lane = lane;
  item->number = number;
  item->grade = grade;
  item->position[0] = position[0];
  item->position[1] = position[1];
  item->Start();
}

}  // namespace GamePlay
