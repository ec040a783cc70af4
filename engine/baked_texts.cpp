#include "engine/baked_texts.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/sprite_instances.h"
#include "platform/log.h"
#include "platform/log_text.h"
#include "platform/paths.h"

namespace lb {

namespace {

constexpr size_t kMaxListBytes = 256 * 1024;
constexpr size_t kMaxWords = 200;
constexpr long kMaxBox = 4096;
constexpr long kMaxSize = 512;

bool Whole(const std::string& w, long lo, long hi, long* out) {
  char* end = nullptr;
  const long v = std::strtol(w.c_str(), &end, 10);
  if (w.empty() || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool Colour(const std::string& w, uint32_t* out) {
  if (w.size() != 9 || w[0] != '#') return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(w.c_str() + 1, &end, 16);
  if (*end != '\0') return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

// One line of the list into `out`; false when it does not read.
bool ReadLine(const std::string& line, size_t moduleCount, size_t* module, BakedText* out) {
  std::istringstream in(line);
  std::string word[9];
  for (std::string& w : word)
    if (!(in >> w)) return false;
  long v[5], size = 0;
  if (!Whole(word[0], 0, static_cast<long>(moduleCount) - 1, &v[0])) return false;
  for (int i = 1; i < 5; ++i)
    if (!Whole(word[i], i < 3 ? 0 : 1, kMaxBox, &v[i])) return false;
  if (!Colour(word[5], &out->colour) || !Colour(word[6], &out->plate)) return false;
  if (!Whole(word[7], 1, kMaxSize, &size) || (word[8] != "whole" && word[8] != "cut")) return false;
  out->size = static_cast<int16_t>(size);
  out->cut = word[8] == "cut";
  std::string words;
  std::getline(in, words);
  words.erase(0, words.find_first_not_of(" \t"));
  words.erase(words.find_last_not_of(" \t\r") + 1);
  if (words.empty() || words.size() > kMaxWords) return false;
  *module = static_cast<size_t>(v[0]);
  out->x = static_cast<int16_t>(v[1]);
  out->y = static_cast<int16_t>(v[2]);
  out->w = static_cast<int16_t>(v[3]);
  out->h = static_cast<int16_t>(v[4]);
  out->words = std::move(words);
  return true;
}

// Room for the notes of a busy frame, made once: a steady frame allocates
// nothing, so the notes reuse their entries (and their words' room) from
// frame to frame, and a frame past the cap notes no more.
constexpr size_t kRoomMade = 1024;
constexpr size_t kMostNotes = 4096;

struct BakedLog {
  BakedLog() { texts.reserve(kRoomMade); }
  std::vector<DrawnBakedText> texts;  // the first `used` are this frame's
  size_t used = 0;
  bool open = false;
  bool fresh = false;
  int pass = 0;
  const void* owner = nullptr;  // an animation's control while it draws
};

BakedLog& TheLog() {
  static BakedLog log;
  return log;
}

// The next entry of the log, its words emptied; null past the cap.
DrawnBakedText* NextNote(BakedLog& log) {
  if (log.used == log.texts.size()) {
    if (log.used >= kMostNotes) return nullptr;
    log.texts.emplace_back();
  }
  DrawnBakedText* d = &log.texts[log.used++];
  d->words.clear();
  d->cut = false;
  return d;
}

// Modules with texts, by module. A container loads and goes on the main
// thread, but a loading screen may read one on its worker.
struct Kept {
  std::mutex mutex;
  std::unordered_map<const SpriteModuleIns*, std::vector<BakedText>> texts;
  bool any = false;  // read without the lock: the draws' quick way past
};

Kept& TheKept() {
  static Kept* kept = new Kept;  // outlives the containers the statics release
  return *kept;
}

}  // namespace

void KeepBakedTexts(const SpriteModuleIns* module, std::vector<BakedText> texts) {
  if (texts.empty()) return;
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  kept.texts[module] = std::move(texts);
  kept.any = true;
}

void ForgetBakedTextsOf(const SpriteContainer* container) {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  for (auto it = kept.texts.begin(); it != kept.texts.end();)
    it = it->first->container == container ? kept.texts.erase(it) : std::next(it);
}

const std::vector<BakedText>* BakedTextsOf(const SpriteModuleIns* module) {
  Kept& kept = TheKept();
  if (!kept.any || module == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(kept.mutex);
  auto it = kept.texts.find(module);
  return it == kept.texts.end() ? nullptr : &it->second;
}

std::vector<std::vector<BakedText>> ReadBakedTexts(const std::string& path, size_t moduleCount) {
  std::vector<std::vector<BakedText>> out(moduleCount);
  if (!IsRegularFile(path)) return out;
  std::string text;
  LB_FAIL_IF(!ReadWholeFile(path, &text, kMaxListBytes), out,
             "ReadBakedTexts: %s is unreadable or over %zu bytes; its pictures' words are not known",
             EscapeLogText(path).c_str(), kMaxListBytes);
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    size_t module = 0;
    BakedText t;
    if (!ReadLine(line, moduleCount, &module, &t)) {
      LB_LOG("ReadBakedTexts: %s line %d does not read (module x y w h #ink #plate size whole|cut words); skipped",
             EscapeLogText(path).c_str(), n);
      continue;
    }
    out[module].push_back(std::move(t));
  }
  return out;
}

void BeginBakedTextPass(int pass) {
  BakedLog& log = TheLog();
  if (pass == 0) {
    log.used = 0;
    log.fresh = true;
  }
  log.open = true;
  log.pass = pass;
}

void EndBakedTextPass() { TheLog().open = false; }

bool BakedTextPassOpen() {
  const BakedLog& log = TheLog();
  return log.open || log.owner != nullptr;
}

void BeginAnimationNotes(const void* owner) { TheLog().owner = owner; }
void EndAnimationNotes() { TheLog().owner = nullptr; }
bool AnimationNotesOpen() { return TheLog().owner != nullptr; }

namespace {
// The bounds of the points (u, v) of a module of w x h placed bilinearly
// on the quad's corners.
void PlaceOnQuad(const float c[4][2], float w, float h, std::initializer_list<float> us, std::initializer_list<float> vs,
                 DrawnBakedText* d) {
  bool first = true;
  for (float u : us)
    for (float v : vs) {
      const float fu = w > 0 ? u / w : 0, fv = h > 0 ? v / h : 0;
      const float topX = c[0][0] + (c[1][0] - c[0][0]) * fu, topY = c[0][1] + (c[1][1] - c[0][1]) * fu;
      const float botX = c[2][0] + (c[3][0] - c[2][0]) * fu, botY = c[2][1] + (c[3][1] - c[2][1]) * fu;
      const float x = topX + (botX - topX) * fv, y = topY + (botY - topY) * fv;
      d->left = first ? x : std::min(d->left, x);
      d->right = first ? x : std::max(d->right, x);
      d->top = first ? y : std::min(d->top, y);
      d->bottom = first ? y : std::max(d->bottom, y);
      first = false;
    }
}
}  // namespace

void NoteAnimationPicture(const float corners[4][2], uint32_t tint) {
  BakedLog& log = TheLog();
  const bool overScreen = log.open && log.pass == 1;
  if ((log.owner == nullptr && !overScreen) || (tint >> 24) < 13) return;
  DrawnBakedText* d = NextNote(log);
  if (d == nullptr) return;
  d->pass = log.owner ? -1 : log.pass;
  d->owner = log.owner;
  d->colour = 0xFFFFFF00u | (tint >> 24);
  PlaceOnQuad(corners, 1, 1, {0.0f, 1.0f}, {0.0f, 1.0f}, d);
}

void NoteBakedText(const BakedText& text, const float c[4][2], int moduleWidth, int moduleHeight, uint32_t tint) {
  BakedLog& log = TheLog();
  if ((!log.open && !log.owner) || moduleWidth <= 0 || moduleHeight <= 0) return;
  // The module's own pixels map onto its quad bilinearly: the corners of
  // the text's box are placed so, and their bounds are where it shows.
  DrawnBakedText* d = NextNote(log);
  if (d == nullptr) return;
  d->words.assign(text.words);
  d->cut = text.cut;
  d->pass = log.owner ? -1 : log.pass;
  d->owner = log.owner;
  PlaceOnQuad(c, float(moduleWidth), float(moduleHeight), {float(text.x), float(text.x + text.w)},
              {float(text.y), float(text.y + text.h)}, d);
  // The page's alpha times the drawing's.
  const uint32_t alpha = ((text.colour & 0xFF) * (tint >> 24)) / 255;
  const uint32_t rgb = (text.colour & 0xFFFFFF00u);
  const uint32_t tintRgb = tint & 0xFFFFFFu;
  // A tint other than white changes the ink; each channel is multiplied.
  const auto mul = [&](int shiftInk, int shiftTint) {
    return (((rgb >> shiftInk) & 0xFF) * ((tintRgb >> shiftTint) & 0xFF) / 255) << shiftInk;
  };
  d->colour = mul(24, 16) | mul(16, 8) | mul(8, 0) | alpha;
}

std::span<const DrawnBakedText> LastDrawnBakedTexts() {
  const BakedLog& log = TheLog();
  return {log.texts.data(), log.used};
}

bool TakeBakedTextsFresh() {
  const bool fresh = TheLog().fresh;
  TheLog().fresh = false;
  return fresh;
}

void ForgetBakedTexts() { TheLog().used = 0; }

}  // namespace lb
