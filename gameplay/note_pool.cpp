#include "gameplay/note_pool.h"

#include <algorithm>

#include "engine/flash_display.h"
#include "engine/sprite_container.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

// Retiring runs before spawning, once a frame: at any frame's clock the
// entries alive are those whose span holds that clock, whatever the
// frame's length (a frame of 250 ms or more retires what it passed before
// it spawns what it brought). The margin covers the clocks' rounding to whole
// milliseconds and a spawn that lands on the same millisecond as a
// retirement.
constexpr int32_t kFrameSlackMs = 100;
// How much a pool that ran short grows at once, at least.
constexpr int kMinGrowth = 16;
// Plain shapes by kind for notes whose picture is missing (a damaged or
// partial note container): a lane never goes empty for want of art.
constexpr uint32_t kPlainColours[NotePool::kKindCount] = {0xFF3FC1FFu, 0xA09CDCFFu, 0xFFF0C419u, 0xFF9B59B6u,
                                                          0xFFE74C3Cu};

// A board's draw flags: linear filtering, texture modulated, alpha blend.
constexpr uint32_t kPictureFlags = 1;

}  // namespace

// The one display object of the notes: drawn in its place in the display
// list; plain display objects take no part in hit tests.
class NoteLayer : public Flash::DisplayObject {
 public:
  explicit NoteLayer(const NotePool& pool) : Flash::DisplayObject(0, 0, 0, 0), pool_(pool) {}
  void Update(int) override {}
  void Draw() override { pool_.Draw(); }

 private:
  const NotePool& pool_;
};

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

void NotePool::Prepare(const SongChart& chart, int laneCount, float lifeMs, int32_t uid,
                       const std::vector<LiveNote*>* liveNotes) {
  Release();
  grown_ = 0;
  liveNotes_ = liveNotes;
  container_ = SpriteResourceList::GetInstance()->FindContainer(uid);
  modulesPerPicture_ = 1;
  if (container_) {
    for (size_t i = 0; i < container_->KeyFrameCount(); ++i)
      if (const SpriteKFrameIns* k = container_->GetKeyFrame(i))
        modulesPerPicture_ = std::max(modulesPerPicture_, static_cast<int>(k->moduleRefs.size()));
  } else {
    LB_LOG("NotePool: the note pictures of sprite %d are missing: notes are drawn as plain shapes", uid);
  }
  layer_ = new NoteLayer(*this);
  FlashLayerManager::GetInstance()->AddLayer(layer_);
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
  for (int k = 0; k < kKindCount; ++k) AddPictures(static_cast<Kind>(k), most[k]);
}

void NotePool::AddEntries(int n) {
  for (int i = 0; i < n; ++i) {
    entries_.emplace_back();
    freeEntries_.push_back(&entries_.back());
  }
}

void NotePool::AddPictures(Kind kind, int n) {
  free_[kind].reserve(pictures_[kind].size() + static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    NotePicture& p = pictures_[kind].emplace_back();
    p.kind = static_cast<uint8_t>(kind);
    free_[kind].push_back(&p);
  }
}

NotePicture* NotePool::Picture(Kind kind) {
  if (free_[kind].empty()) {
    if (grown_++ == 0)
      LB_LOG("NotePool: more notes at once than the chart's sizing allowed for: the pool grows (%zu pictures of kind %d)",
             pictures_[kind].size(), static_cast<int>(kind));
    AddPictures(kind, std::max(kMinGrowth, static_cast<int>(pictures_[kind].size() / 4)));
  }
  NotePicture* p = free_[kind].back();
  free_[kind].pop_back();
  return p;
}

void NotePool::SetImage(NotePicture* p, int image) const {
  if (!p) return;
  p->frameIndex = static_cast<int16_t>(image);
  const SpriteKFrameIns* k =
      container_ && image >= 0 ? container_->GetKeyFrame(static_cast<size_t>(image)) : nullptr;
  p->frame = k && !k->moduleRefs.empty() ? k : nullptr;
}

LiveNote* NotePool::Take(ChartNote* note, int laneCount, const int images[kKindCount]) {
  if (freeEntries_.empty()) AddEntries(std::max(kMinGrowth, static_cast<int>(entries_.size() / 4)));
  LiveNote* live = freeEntries_.back();
  freeEntries_.pop_back();
  *live = LiveNote{};
  live->note = note;
  bool needs[kKindCount];
  PicturesOf(*note, laneCount, needs);
  NotePicture** slots[kKindCount] = {&live->head, &live->body, &live->tail, &live->arrow, &live->mark};
  for (int k = 0; k < kKindCount; ++k) {
    if (!needs[k]) continue;
    NotePicture* p = Picture(static_cast<Kind>(k));
    SetImage(p, images[k]);
    p->visible = 0;
    p->alpha = 255;
    *slots[k] = p;
  }
  return live;
}

void NotePool::Give(LiveNote* live) {
  if (!live) return;
  NotePicture** slots[kKindCount] = {&live->head, &live->body, &live->tail, &live->arrow, &live->mark};
  for (int k = 0; k < kKindCount; ++k) {
    NotePicture*& p = *slots[k];
    if (!p) continue;
    p->visible = 0;
    p->alpha = 255;
    free_[k].push_back(p);
    p = nullptr;
  }
  live->note = nullptr;
  freeEntries_.push_back(live);
}

void NotePool::Release() {
  if (layer_) {
    FlashLayerManager::GetInstance()->RemoveLayer(layer_);
    layer_ = nullptr;
  }
  for (int k = 0; k < kKindCount; ++k) {
    pictures_[k].clear();
    free_[k].clear();
  }
  freeEntries_.clear();
  entries_.clear();
  liveNotes_ = nullptr;
}

void NotePool::Draw() const {
  if (!liveNotes_ || liveNotes_->empty()) return;
  SpriteRenderer* renderer = SpriteRenderer::GetInstance();
  if (!renderer) return;
  SpriteRendererStep* step = renderer->Step();
  // Quads of one texture go in as one run; a new texture (or a plain
  // shape among pictures) starts the next.
  ZRGL::Texture* runTexture = nullptr;
  bool running = false;
  int n = 0;
  auto flush = [&] {
    if (n > 0) step->AddCornerRun(n, runTexture, runTexture ? kPictureFlags : 0, 0);
    n = 0;
  };
  auto use = [&](ZRGL::Texture* texture) {
    if (running && texture == runTexture) return;
    flush();
    runTexture = texture;
    running = true;
  };
  for (int k = 0; k < kKindCount; ++k) {
    for (const LiveNote* live : *liveNotes_) {
      const NotePicture* const slots[kKindCount] = {live->head, live->body, live->tail, live->arrow, live->mark};
      const NotePicture* p = slots[k];
      if (!p || !p->Shown()) continue;
      if (p->frame) {
        const uint32_t argb = (uint32_t{p->alpha} << 24) | 0x00FFFFFFu;
        for (const SpriteModuleRef& ref : p->frame->moduleRefs) {
          const SpriteModuleIns* m = ref.container ? ref.container->GetModule(ref.moduleIndex) : nullptr;
          ZRGL::Texture* texture = m && m->container ? m->container->GetTexture(m->textureIndex) : nullptr;
          if (!texture) continue;
          use(texture);
          if (renderer->CornerQuad(*m, texture, p->corners, argb, step->RunRoom(n + 6) + n)) n += 6;
        }
      } else {
        // The fade applies to the plain shape as to a picture.
        const uint32_t plain = kPlainColours[k];
        const uint32_t alpha = ((plain >> 24) * p->alpha) / 255;
        use(nullptr);
        SpriteRenderer::SolidCornerQuad(p->corners, (alpha << 24) | (plain & 0x00FFFFFFu), step->RunRoom(n + 6) + n);
        n += 6;
      }
    }
  }
  flush();
}

}  // namespace GamePlay
