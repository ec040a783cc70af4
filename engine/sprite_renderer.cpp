/*
 * Turns modules, plain rectangles, strips and meshes into coloured vertices on the CPU and hands
 * them to the batching step. The usual quad is placed by its transform, given its texels, clamped
 * into the intersection of the pushed clip rectangles and expanded to two triangles. While a cache
 * is set, quads are recorded there and reach a step at Replay; strips and meshes go straight to
 * the step. DrawModule picks the kind of draw from the options. Clip stack, cache and scratch
 * buffer are shared by the draws, so their state at the time of a call decides the result.
 */
#include "engine/sprite_renderer.h"

#include <cmath>
#include <cstring>

#include "engine/baked_texts.h"
#include "engine/sprite_container.h"

using ZRGL::Texture;
using ZRGL::Transform;

// Heights in the units of vertex y between which the fade variants change alpha. They are read at
// every fade draw, so a change takes effect from the next one.
int32_t gNoteFadeTop = 213;
int32_t gNoteFadeBottom = 427;

namespace {

SpriteRenderer* gSpriteRenderer = nullptr;

constexpr float kDesignWidth = 960.0f;
constexpr float kDesignHeight = 640.0f;

}  // namespace

// ---------------------------------------------------------------------------
// Cache

SpriteRendererCache::~SpriteRendererCache() { Clear(); }

void SpriteRendererCache::Record(uint32_t kind, const SpriteVertex* vertices, int count,
                                 Texture* texture, uint32_t drawFlags) {
  if (!vertices || count < 1) return;
  // The struct keyword is needed because the method Record hides the type of that name. The empty
  // braces zero the record, so with fewer than six vertices the rest stay zero.
  struct Record r {};
  r.kind = kind;
  r.drawFlags = drawFlags;
  // The pointer is stored as it is, so the texture must still exist when the record is replayed.
  r.texture = texture;
  std::memcpy(r.vertices, vertices, sizeof(SpriteVertex) * (count < 6 ? count : 6));
  records_.push_back(r);
}

void SpriteRendererCache::Replay(SpriteRendererStep* step) const {
  if (!step) step = SpriteRendererStep::GetInstance();
  // Quads are replayed in the order they were recorded, and the records stay, so one recording can
  // be replayed many times.
  for (const struct Record& r : records_) {
    if (r.kind == kColorQuad)
      step->AddColorQuad(r.vertices);
    else if (r.kind == kQuad)
      step->AddQuad(r.vertices, r.texture, r.drawFlags);
  }
}

void SpriteRendererCache::Clear() {
  // The room stays: a control that records again (a label's new text)
  // mostly needs what it needed before.
  records_.clear();
}

// ---------------------------------------------------------------------------
// Renderer, clip stack

SpriteRenderer* SpriteRenderer::CreateInstance() {
  if (!gSpriteRenderer) gSpriteRenderer = new SpriteRenderer();
  return gSpriteRenderer;
}

SpriteRenderer* SpriteRenderer::GetInstance() { return CreateInstance(); }

SpriteRenderer::SpriteRenderer(SpriteRendererStep* step)
    : clips_(new ClipRect[kClipCapacity]), step_(step) {}

SpriteRenderer::~SpriteRenderer() { delete[] clips_; }

SpriteVertex* SpriteRenderer::Scratch(size_t count) {
  // Kept from draw to draw: strips and meshes of a steady frame reuse it.
  if (scratch_.size() < count) scratch_.resize(count);
  // The pointer holds until a later call needs more room and moves the buffer. Old contents
  // remain, so a caller must write all the vertices it submits.
  return scratch_.data();
}

SpriteRendererStep* SpriteRenderer::Step() const {
  return step_ ? step_ : SpriteRendererStep::GetInstance();
}

void SpriteRenderer::PushClip(const ClipRect* rect) {
  // A null rectangle or a full stack leaves the clips as they are; capacity_ - 1 is the last
  // usable index.
  if (!rect || top_ >= capacity_ - 1) return;
  clips_[++top_] = *rect;
}

void SpriteRenderer::PopClip() {
  // An index below 0 means that no clip is set, which the draws test with top_ >= 0.
  if (top_ >= 0) --top_;
}

// Starts from the whole design area and narrows it clip by clip. The clips (100, 50, 500, 400) and
// (300, 0, 700, 200) leave (300, 50, 500, 200). Rectangles that merely touch pass the test and
// leave a result without width or height.
ClipRect* SpriteRenderer::GetClipRect(ClipRect* out) const {
  ClipRect r{0, 0, static_cast<int32_t>(kDesignWidth), static_cast<int32_t>(kDesignHeight)};
  for (int i = 0; i <= top_; ++i) {
    const ClipRect& c = clips_[i];
    if (c.right < r.left || c.left > r.right || c.bottom < r.top || c.top > r.bottom) {
      r = ClipRect{};
    } else {
      r = ClipRect{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                   std::min(r.bottom, c.bottom)};
    }
  }
  *out = r;
  return out;
}

// With a cache set nothing reaches the step here. The direct path for a colour quad drops texture
// and flags, which AddColorQuad does not take.
void SpriteRenderer::Submit(uint32_t kind, const SpriteVertex* v6, Texture* texture, uint32_t flags) {
  if (cache_) {
    cache_->Record(kind, v6, 6, texture, flags);
  } else if (kind == SpriteRendererCache::kColorQuad) {
    Step()->AddColorQuad(v6);
  } else {
    Step()->AddQuad(v6, texture, flags);
  }
}

// ---------------------------------------------------------------------------
// Geometry helpers

namespace {

struct Corner {
  float x = 0, y = 0, z = 0, u = 0, v = 0;
};

// Corner order everywhere: top left, top right, bottom left, bottom right.
enum { kTL = 0, kTR = 1, kBL = 2, kBR = 3 };

Corner Place(const Transform& t, float x, float y) {
  const float in[3] = {x, y, 0};
  float p[3];
  t.Apply(in, p);
  Corner c;
  c.x = p[0];
  c.y = p[1];
  c.z = p[2];
  return c;
}

float ClampTo(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

struct TexelBox {
  float uL, uR, vT, vB;
};

TexelBox HalfTexelBox(const SpriteModuleIns& m, float tw, float th) {
  // Half a texel inside the edges, so that linear filtering does not mix in neighbouring pictures
  // of the page. A module at x 10, 20 wide, on a page 100 wide runs from 0.105 to 0.295.
  return {(m.x + 0.5f) / tw, (m.x + m.width - 0.5f) / tw, (m.y + 0.5f) / th,
          (m.y + m.height - 0.5f) / th};
}

// Clamps four corners into `clip` and moves their texture coordinates
// inwards by the clamped distance, as if the image were upright.
void ClampCorners(Corner c[4], const ClipRect& clip, float sx, float sy, float tw, float th) {
  const float l = static_cast<float>(clip.left), r = static_cast<float>(clip.right);
  const float t = static_cast<float>(clip.top), b = static_cast<float>(clip.bottom);
  sx = std::fabs(sx);
  sy = std::fabs(sy);
  for (int i = 0; i < 4; ++i) {
    const float nx = ClampTo(c[i].x, l, r), ny = ClampTo(c[i].y, t, b);
    // Pixels divided by scale give texels, and by page size give coordinates: 20 pixels at scale 2
    // on a page 100 wide move u by 0.1. A zero scale moves nothing, which avoids the division.
    const float du = sx > 0 ? std::fabs(nx - c[i].x) / sx / tw : 0;
    const float dv = sy > 0 ? std::fabs(ny - c[i].y) / sy / th : 0;
    // Left corners gain and right corners lose, so both sides move towards the middle of the
    // picture; top and bottom do the same below.
    c[i].u += (i == kTL || i == kBL) ? du : -du;
    c[i].v += (i == kTL || i == kTR) ? dv : -dv;
    // A quad wholly outside the clip ends up flat on its edge and so covers no area.
    c[i].x = nx;
    c[i].y = ny;
  }
}

// Gives the corners the module's texels (half a texel in from its edges) and,
// with a clip, clamps them into it; `sx`/`sy` are the picture's scale.
void MapTexels(Corner c[4], const SpriteModuleIns& m, float tw, float th, const ClipRect* clip, float sx, float sy) {
  const TexelBox box = HalfTexelBox(m, tw, th);
  c[kTL].u = c[kBL].u = box.uL;
  c[kTR].u = c[kBR].u = box.uR;
  c[kTL].v = c[kTR].v = box.vT;
  c[kBL].v = c[kBR].v = box.vB;
  if (clip) ClampCorners(c, *clip, sx, sy, tw, th);
}

SpriteVertex MakeVertex(const Corner& c, const uint8_t rgba[4]) {
  SpriteVertex v;
  v.x = c.x;
  v.y = c.y;
  v.z = c.z;
  v.u = c.u;
  v.v = c.v;
  std::memcpy(v.color, rgba, 4);
  return v;
}

// Two triangles: top left, bottom right, bottom left; top left, top right,
// bottom right.
void QuadVertices(const Corner c[4], const uint8_t rgba[4], SpriteVertex out[6]) {
  // BuildGrid and BuildFade pick the corners back out of this order by the indexes 0, 1, 2 and 4,
  // so it cannot change without them.
  static const int kOrder[6] = {kTL, kBR, kBL, kTL, kTR, kBR};
  for (int i = 0; i < 6; ++i) out[i] = MakeVertex(c[kOrder[i]], rgba);
}

void ColorBytes(const uint32_t* colour, uint8_t rgba[4]) {
  SpriteVertex v;
  // A null colour means opaque white. Going through SetVertexColor keeps the byte order the same
  // as in the vertices.
  SetVertexColor(v, colour ? *colour : 0xFFFFFFFFu);
  std::memcpy(rgba, v.color, 4);
}

// Four zeros count as no border, so such a module is drawn as one plain piece.
bool BorderGiven(const int32_t* b) { return b && (b[0] || b[1] || b[2] || b[3]); }

// Texels moved when a nine-part grid line `line` (0..3) is pushed by `d`
// pixels: the distance is walked from the line inwards through the bands
// it crosses, each with its own texels per pixel.
float WalkBands(int line, float d, const float width[3], const float rate[3]) {
  float remaining = std::fabs(d);
  float texels = 0;
  float lastRate = 1.0f;
  if (d > 0) {
    for (int b = line; b < 3 && remaining > 0; ++b) {
      const float m = std::min(remaining, std::max(width[b], 0.0f));
      texels += m * rate[b];
      remaining -= m;
      lastRate = rate[b];
    }
  } else {
    for (int b = line - 1; b >= 0 && remaining > 0; --b) {
      const float m = std::min(remaining, std::max(width[b], 0.0f));
      texels += m * rate[b];
      remaining -= m;
      lastRate = rate[b];
    }
  }
  return texels + remaining * lastRate;
}

SpriteVertex Lerp(const SpriteVertex& a, const SpriteVertex& b, float t) {
  // Copying a first means the colour comes from a and is not blended.
  SpriteVertex v = a;
  v.x = a.x + (b.x - a.x) * t;
  v.y = a.y + (b.y - a.y) * t;
  v.z = a.z + (b.z - a.z) * t;
  v.u = a.u + (b.u - a.u) * t;
  v.v = a.v + (b.v - a.v) * t;
  return v;
}

// Cells between row lines (left end, right end) cut into four columns, in
// module-quad vertex order.
void EmitRows(const SpriteVertex* lineL, const SpriteVertex* lineR, int rows, SpriteVertex* out) {
  // Needs rows + 1 lines on either side and writes 24 vertices per row, so 48 for two rows and 72
  // for three.
  int n = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 4; ++c) {
      const float s0 = c / 4.0f, s1 = (c + 1) / 4.0f;
      const SpriteVertex tl = Lerp(lineL[r], lineR[r], s0);
      const SpriteVertex tr = Lerp(lineL[r], lineR[r], s1);
      const SpriteVertex bl = Lerp(lineL[r + 1], lineR[r + 1], s0);
      const SpriteVertex br = Lerp(lineL[r + 1], lineR[r + 1], s1);
      const SpriteVertex cell[6] = {tl, br, bl, tl, tr, br};
      for (const SpriteVertex& v : cell) out[n++] = v;
    }
  }
}

// Alpha of the fade band at height y (whole pixels).
float FadeAlpha(int variant, float yf) {
  const float y = std::trunc(yf);
  const float top = static_cast<float>(gNoteFadeTop), bottom = static_cast<float>(gNoteFadeBottom);
  // Variant 3 climbs from 0 at the top to 1 in the middle and falls back to 0 at the bottom. With
  // 213 and 427 the middle is 320, so y = 266 gives 53 / 107, about 0.5. A half without height
  // answers 1 instead of dividing by zero.
  if (variant == 3) {
    if (y < top || y > bottom) return 0.0f;
    const float mid = static_cast<float>((gNoteFadeTop + gNoteFadeBottom) / 2);
    if (y <= mid) return mid > top ? (y - top) / (mid - top) : 1.0f;
    return bottom > mid ? (bottom - y) / (bottom - mid) : 1.0f;
  }
  // Falls from 1 at the top to 0 at the bottom and stays level outside the band; variant 1 takes
  // the reverse.
  float t = bottom != top ? (bottom - y) / (bottom - top) : 1.0f;
  t = ClampTo(t, 0.0f, 1.0f);
  return variant == 1 ? 1.0f - t : t;
}

int BuildFade(const SpriteVertex quad[6], int variant, SpriteVertex out[72]) {
  const SpriteVertex& tl = quad[0];
  const SpriteVertex& br = quad[1];
  const SpriteVertex& bl = quad[2];
  const SpriteVertex& tr = quad[4];
  // A quad without height has no rows to cut, and the division below would be by zero.
  if (bl.y == tl.y) return 0;
  const float lo = std::min(tl.y, bl.y), hi = std::max(tl.y, bl.y);
  const float top = static_cast<float>(gNoteFadeTop), bottom = static_cast<float>(gNoteFadeBottom);
  float lines[4];
  // Rows are cut where the fade changes slope, because alpha is set per vertex and blended in
  // straight lines between them. The centred fade needs the middle line; it can end at the bottom
  // one, since alpha is 0 below it.
  if (variant == 3) {
    lines[0] = tl.y;
    lines[1] = top;
    lines[2] = static_cast<float>((gNoteFadeTop + gNoteFadeBottom) / 2);
    lines[3] = bottom;
  } else {
    lines[0] = tl.y;
    lines[1] = top;
    lines[2] = bottom;
    lines[3] = bl.y;
  }
  SpriteVertex left[4], right[4];
  for (int i = 0; i < 4; ++i) {
    const float y = ClampTo(lines[i], lo, hi);
    const float t = (y - tl.y) / (bl.y - tl.y);
    left[i] = Lerp(tl, bl, t);
    right[i] = Lerp(tr, br, t);
  }
  EmitRows(left, right, 3, out);
  const uint8_t alpha = tl.color[3];
  for (int i = 0; i < 72; ++i) {
    const int a = static_cast<int>(FadeAlpha(variant, out[i].y) * 255.0f);
    out[i].color[3] = static_cast<uint8_t>(alpha & a);
  }
  return 1;
}

}  // namespace

void SpriteRenderer::BuildGrid(const SpriteVertex quad[6], SpriteVertex out[48]) {
  const SpriteVertex& tl = quad[0];
  const SpriteVertex& br = quad[1];
  const SpriteVertex& bl = quad[2];
  const SpriteVertex& tr = quad[4];
  // Three lines make two rows of four cells. On a slanted quad the smaller triangles spread the
  // picture more evenly than two large ones.
  SpriteVertex left[3], right[3];
  for (int i = 0; i < 3; ++i) {
    left[i] = Lerp(tl, bl, i / 2.0f);
    right[i] = Lerp(tr, br, i / 2.0f);
  }
  EmitRows(left, right, 2, out);
}

int SpriteRenderer::BuildFadeRows(const SpriteVertex quad[6], int variant, SpriteVertex out[72]) {
  // Variants other than 1 and 2 end up with the centred fade.
  if (variant != 1 && variant != 2) return BuildCentredFadeRows(quad, out);
  return BuildFade(quad, variant, out);
}

int SpriteRenderer::BuildCentredFadeRows(const SpriteVertex quad[6], SpriteVertex out[72]) {
  return BuildFade(quad, 3, out);
}

// ---------------------------------------------------------------------------
// Draws

bool SpriteRenderer::SolidQuad(const float p0[2], const float p1[2], const Transform* transform,
                               const uint32_t* colour, SpriteVertex out[6]) const {
  if (!p0 || !p1) return false;
  const Transform& t = transform ? *transform : Transform::Identity();
  Corner c[4] = {Place(t, p0[0], p0[1]), Place(t, p1[0], p0[1]), Place(t, p0[0], p1[1]),
                 Place(t, p1[0], p1[1])};
  if (top_ >= 0) {
    ClipRect clip;
    GetClipRect(&clip);
    for (Corner& k : c) {
      k.x = ClampTo(k.x, static_cast<float>(clip.left), static_cast<float>(clip.right));
      k.y = ClampTo(k.y, static_cast<float>(clip.top), static_cast<float>(clip.bottom));
    }
    // After clamping, equal edges mean that the rectangle lies outside the clip, so the callers
    // submit nothing.
    if (c[kBL].y == c[kTL].y || c[kTR].x == c[kTL].x) return false;
  }
  // Depth from the transform is dropped, and texture coordinates are zero because no texture is
  // used.
  for (Corner& k : c) k.z = k.u = k.v = 0;
  uint8_t rgba[4];
  ColorBytes(colour, rgba);
  QuadVertices(c, rgba, out);
  return true;
}

void SpriteRenderer::DrawClippedQuad(const float p0[2], const float p1[2], const Transform* transform,
                                     const uint32_t* colour) {
  SpriteVertex v[6];
  if (!SolidQuad(p0, p1, transform, colour, v)) return;
  // Opaque rectangles take the colour quad path, translucent ones the ordinary quad path without a
  // texture. DrawOrderedQuad skips this choice and sends both kinds the way textured quads go.
  const bool opaque = v[0].color[3] == 0xFF;
  Submit(opaque ? SpriteRendererCache::kColorQuad : SpriteRendererCache::kQuad, v, nullptr, 0);
}

void SpriteRenderer::DrawOrderedQuad(const float p0[2], const float p1[2], const Transform* transform,
                                     const uint32_t* colour) {
  SpriteVertex v[6];
  if (SolidQuad(p0, p1, transform, colour, v)) Submit(SpriteRendererCache::kQuad, v, nullptr, 0);
}

void SpriteRenderer::DrawSolidFreeQuad(const float corners[4][2], const uint32_t* colour) {
  if (!corners) return;
  SpriteVertex v[6];
  // The corners are used as given: neither a transform nor the clip stack is applied.
  SolidCornerQuad(corners, colour ? *colour : 0xFFFFFFFFu, v);
  Submit(SpriteRendererCache::kQuad, v, nullptr, 0);
}

bool SpriteRenderer::CornerQuad(const SpriteModuleIns& module, Texture* texture, const float corners[4][2],
                                uint32_t argb, SpriteVertex out[6]) const {
  float tw, th;
  if (!ZRGL::TextureExtent(texture, &tw, &th)) return false;
  Corner c[4];
  for (int i = 0; i < 4; ++i) {
    c[i].x = corners[i][0];
    c[i].y = corners[i][1];
  }
  ClipRect clip;
  if (top_ >= 0) GetClipRect(&clip);
  // The corners come without a transform, so scale 1 is passed and a clamped pixel counts as one
  // texel.
  MapTexels(c, module, tw, th, top_ >= 0 ? &clip : nullptr, 1.0f, 1.0f);
  uint8_t rgba[4];
  ColorBytes(&argb, rgba);
  QuadVertices(c, rgba, out);
  return true;
}

void SpriteRenderer::SolidCornerQuad(const float corners[4][2], uint32_t argb, SpriteVertex out[6]) {
  Corner c[4];
  for (int i = 0; i < 4; ++i) {
    c[i].x = corners[i][0];
    c[i].y = corners[i][1];
  }
  uint8_t rgba[4];
  ColorBytes(&argb, rgba);
  QuadVertices(c, rgba, out);
}

void SpriteRenderer::DrawContainerModule(const SpriteModuleIns* module, const Transform* transform,
                                         const uint32_t* colour, uint32_t drawFlags,
                                         const SpriteDrawOptions& options) {
  if (!module) return;
  // The first draw from a container loads its pages here. A page that has no texture draws
  // nothing.
  Texture* texture = module->container ? module->container->GetTexture(module->textureIndex) : nullptr;
  if (!texture) return;
  DrawModule(module, transform, colour, drawFlags, texture, options);
}

void SpriteRenderer::DrawModule(const SpriteModuleIns* module, const Transform* transform,
                                const uint32_t* colour, uint32_t drawFlags, Texture* texture,
                                const SpriteDrawOptions& o) {
  if (!module || !transform) return;
  // The first option that applies wins: border, then strip, then mesh. A strip count without
  // points still ends in DrawStrip, which then draws nothing.
  if (BorderGiven(o.border)) {
    DrawNinePart(module, transform, colour, drawFlags, texture, o.mode, o.border);
    return;
  }
  if (o.stripCount >= 1) {
    DrawStrip(module, transform, colour, drawFlags, texture, o.listSelector, o.stripPoints,
              o.stripCount);
    return;
  }
  if (o.meshVertices) {
    DrawMesh(module, transform, colour, drawFlags, texture, o.meshVertices, o.meshCount);
    return;
  }

  float tw, th;
  if (!ZRGL::TextureExtent(texture, &tw, &th)) return;
  const float w = module->width, h = module->height;
  Corner c[4] = {Place(*transform, 0, 0), Place(*transform, w, 0), Place(*transform, 0, h),
                 Place(*transform, w, h)};
  bool useCorners = false;
  if (o.corners) {
    // Mode 1 takes the given corners as they are. Other modes do so if at least one of the four y
    // values is above 0, so an array of zeros leaves the placed corners in use.
    useCorners = o.mode == 1;
    for (int i = 0; i < 4 && !useCorners; ++i) useCorners = o.corners[i * 3 + 1] > 0;
  }
  if (useCorners) {
    for (int i = 0; i < 4; ++i) {
      c[i].x = o.corners[i * 3];
      c[i].y = o.corners[i * 3 + 1];
      c[i].z = o.corners[i * 3 + 2];
    }
  }
  // Done before clipping, so the texts are noted against the full quad. Draws recorded into a
  // cache are not noted.
  if (!cache_ && lb::BakedTextPassOpen()) {
    const float quad[4][2] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
    const uint32_t tint = colour ? *colour : 0xFFFFFFFFu;
    // A window's animation, or the stage's layer over the windows: what it
    // lays over the texts drawn before, and then the words on it.
    lb::NoteAnimationPicture(quad, tint);
    if (const std::vector<lb::BakedText>* texts = lb::BakedTextsOf(module))
      for (const lb::BakedText& text : *texts) lb::NoteBakedText(text, quad, module->width, module->height, tint);
  }
  ClipRect clip;
  if (top_ >= 0) GetClipRect(&clip);
  MapTexels(c, *module, tw, th, top_ >= 0 ? &clip : nullptr, transform->scale[0], transform->scale[1]);
  uint8_t rgba[4];
  ColorBytes(colour, rgba);
  SpriteVertex v[6];
  QuadVertices(c, rgba, v);

  // Replay knows plain quads and colour quads, so mode, subdivision and fade have no effect on a
  // recorded module.
  if (cache_) {
    cache_->Record(SpriteRendererCache::kQuad, v, 6, texture, drawFlags);
    return;
  }
  SpriteRendererStep* step = Step();
  switch (o.mode) {
    case 0:
      step->AddQuad(v, texture, drawFlags);
      break;
    case 1:
      if (o.subdivide == 1) {
        SpriteVertex sub[72];
        if (o.fadeVariant >= 1 && o.fadeVariant <= 3) {
          // A quad without height builds no rows, and then nothing is submitted.
          if (BuildFadeRows(v, o.fadeVariant, sub))
            step->AddCornerTriangles(sub, texture, drawFlags, 72, o.listSelector);
        } else {
          BuildGrid(v, sub);
          step->AddCornerTriangles(sub, texture, drawFlags, 48, o.listSelector);
        }
      } else {
        step->AddCornerTriangles(v, texture, drawFlags, 6, o.listSelector);
      }
      break;
    case 2:
      if (o.subdivide == 1) {
        SpriteVertex sub[48];
        BuildGrid(v, sub);
        step->AddBackTriangles(sub, texture, drawFlags, 48);
      } else {
        step->AddBackTriangles(v, texture, drawFlags, 6);
      }
      break;
    case 3:
      step->AddDepthQuad(v, texture, drawFlags);
      break;
    default:
      break;
  }
}

void SpriteRenderer::DrawNinePart(const SpriteModuleIns* module, const Transform* transform,
                                  const uint32_t* colour, uint32_t drawFlags, Texture* texture,
                                  int mode, const int32_t border[4]) {
  float tw, th;
  if (!module || !transform || !border || !ZRGL::TextureExtent(texture, &tw, &th)) return;
  // Drawn directly, a nine-part picture exists for mode 0; a recording takes it whatever the mode.
  if (!cache_ && mode != 0) return;
  // The corners keep their texel size; the stretch goes into the middle
  // column and row, so the transform draws at scale 1.
  Transform t = *transform;
  const float sx = t.scale[0], sy = t.scale[1];
  t.scale[0] = t.scale[1] = 1.0f;
  const float w = module->width, h = module->height;
  const float L = static_cast<float>(border[0]), T = static_cast<float>(border[1]);
  const float R = static_cast<float>(border[2]), B = static_cast<float>(border[3]);
  // The cuts are positions measured from the module's left and top, not widths. For a module 100
  // wide with cuts 20 and 80 at scale 3, the lines are 0, 20, 280 and 300: both outer columns keep
  // 20 pixels and the middle grows to 260. Truncation puts the moved cut on a whole pixel before
  // the transform places it.
  const float cols[4] = {0, L, std::trunc(w * sx - w + R), w * sx};
  const float rows[4] = {0, T, std::trunc(h * sy - h + B), h * sy};
  const float us[4] = {(module->x + 0.5f) / tw, (module->x + L + 0.5f) / tw,
                       (module->x + R - 0.5f) / tw, (module->x + w - 0.5f) / tw};
  const float vs[4] = {(module->y + 0.5f) / th, (module->y + T + 0.5f) / th,
                       (module->y + B - 0.5f) / th, (module->y + h - 0.5f) / th};

  Corner g[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      g[r][c] = Place(t, cols[c], rows[r]);
      g[r][c].u = us[c];
      g[r][c].v = vs[r];
    }

  if (top_ >= 0) {
    ClipRect clip;
    GetClipRect(&clip);
    const float colW[3] = {cols[1] - cols[0], cols[2] - cols[1], cols[3] - cols[2]};
    const float rowH[3] = {rows[1] - rows[0], rows[2] - rows[1], rows[3] - rows[2]};
    // Texels per pixel: the outer bands are not stretched, and the middle one in the example above
    // has 60 / 260, about 0.23. A middle without width gets 0, which avoids the division.
    const float colRate[3] = {1.0f, colW[1] > 0 ? (R - L) / colW[1] : 0.0f, 1.0f};
    const float rowRate[3] = {1.0f, rowH[1] > 0 ? (B - T) / rowH[1] : 0.0f, 1.0f};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        Corner& k = g[r][c];
        const float nx = ClampTo(k.x, static_cast<float>(clip.left), static_cast<float>(clip.right));
        const float ny = ClampTo(k.y, static_cast<float>(clip.top), static_cast<float>(clip.bottom));
        const float dx = nx - k.x, dy = ny - k.y;
        if (dx != 0) k.u += (dx > 0 ? 1 : -1) * WalkBands(c, dx, colW, colRate) / tw;
        if (dy != 0) k.v += (dy > 0 ? 1 : -1) * WalkBands(r, dy, rowH, rowRate) / th;
        k.x = nx;
        k.y = ny;
      }
  }

  uint8_t rgba[4];
  ColorBytes(colour, rgba);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // The two triangles are cut in another order than in QuadVertices, so these vertices do not
      // fit BuildGrid or BuildFade.
      const Corner cell[6] = {g[r][c], g[r + 1][c], g[r][c + 1], g[r][c + 1], g[r + 1][c], g[r + 1][c + 1]};
      SpriteVertex v[6];
      for (int i = 0; i < 6; ++i) v[i] = MakeVertex(cell[i], rgba);
      if (cache_)
        cache_->Record(SpriteRendererCache::kQuad, v, 6, texture, drawFlags);
      else
        Step()->AddQuad(v, texture, drawFlags);
    }
}

void SpriteRenderer::DrawStrip(const SpriteModuleIns* module, const Transform* transform,
                               const uint32_t* colour, uint32_t drawFlags, Texture* texture,
                               int listSelector, const float* points, int count) {
  float tw, th;
  if (!module || !points || count < 4 || !ZRGL::TextureExtent(texture, &tw, &th)) return;
  // Points come in pairs, left then right, and neighbouring segments share a pair. Four points
  // make one segment and six make two; an odd last point is left out.
  const int segments = count / 2 - 1;
  const TexelBox box = HalfTexelBox(*module, tw, th);
  // The points are drawn as given; from the transform just the scale is used, to turn clamped
  // pixels into texels.
  const float sx = transform ? transform->scale[0] : 1.0f;
  const float sy = transform ? transform->scale[1] : 1.0f;
  ClipRect clip;
  if (top_ >= 0) GetClipRect(&clip);
  uint8_t rgba[4];
  ColorBytes(colour, rgba);

  SpriteVertex* v = Scratch(static_cast<size_t>(segments) * 6);
  for (int k = 0; k < segments; ++k) {
    Corner c[4];
    for (int i = 0; i < 4; ++i) {
      const float* p = points + (2 * k + i) * 3;
      c[i].x = p[0];
      c[i].y = p[1];
      c[i].z = p[2];
    }
    // Each segment gets the module's full texel box, so the picture repeats along the strip
    // instead of stretching over it.
    c[kTL].u = c[kBL].u = box.uL;
    c[kTR].u = c[kBR].u = box.uR;
    c[kTL].v = c[kTR].v = box.vT;
    c[kBL].v = c[kBR].v = box.vB;
    if (top_ >= 0) ClampCorners(c, clip, sx, sy, tw, th);
    QuadVertices(c, rgba, &v[static_cast<size_t>(k) * 6]);
  }
  Step()->AddCornerTriangles(v, texture, drawFlags, segments * 6, listSelector);
}

void SpriteRenderer::DrawTexturedQuad(const float corners[4][2], const float uvs[4][2], const uint32_t* colour,
                                      uint32_t drawFlags, Texture* texture) {
  if (!corners || !uvs || !texture) return;
  Corner c[4];
  for (int i = 0; i < 4; ++i) {
    c[i].x = corners[i][0];
    c[i].y = corners[i][1];
    c[i].u = uvs[i][0];
    c[i].v = uvs[i][1];
  }
  // Clipping by proportion holds for an upright quad with positive width and height; others are
  // drawn whole.
  const bool axisAligned = c[kTL].y == c[kTR].y && c[kBL].y == c[kBR].y && c[kTL].x == c[kBL].x &&
                           c[kTR].x == c[kBR].x && c[kBR].x > c[kTL].x && c[kBR].y > c[kTL].y;
  if (top_ >= 0 && axisAligned) {
    ClipRect clip;
    GetClipRect(&clip);
    // The clip's right and bottom are counted as part of it here, hence the + 1.
    const float l = std::max(c[kTL].x, float(clip.left)), r = std::min(c[kBR].x, float(clip.right + 1));
    const float t = std::max(c[kTL].y, float(clip.top)), b = std::min(c[kBR].y, float(clip.bottom + 1));
    if (l >= r || t >= b) return;
    const float w = c[kBR].x - c[kTL].x, h = c[kBR].y - c[kTL].y;
    const float u0 = c[kTL].u, u1 = c[kBR].u, v0 = c[kTL].v, v1 = c[kBR].v;
    // The coordinate follows the cut in proportion: for x from 100 to 200 and u from 0 to 1, a
    // clip starting at 125 gives u = 0.25. The old corners must be read before they are
    // overwritten below.
    const float ul = u0 + (u1 - u0) * (l - c[kTL].x) / w, ur = u0 + (u1 - u0) * (r - c[kTL].x) / w;
    const float vt = v0 + (v1 - v0) * (t - c[kTL].y) / h, vb = v0 + (v1 - v0) * (b - c[kTL].y) / h;
    c[kTL] = {l, t, 0, ul, vt};
    c[kTR] = {r, t, 0, ur, vt};
    c[kBL] = {l, b, 0, ul, vb};
    c[kBR] = {r, b, 0, ur, vb};
  }
  uint8_t rgba[4];
  ColorBytes(colour, rgba);
  SpriteVertex v[6];
  QuadVertices(c, rgba, v);
  Submit(SpriteRendererCache::kQuad, v, texture, drawFlags);
}

void SpriteRenderer::DrawMesh(const SpriteModuleIns* module, const Transform* transform,
                              const uint32_t* colour, uint32_t drawFlags, Texture* texture,
                              const SpriteVertex* vertices, int count) {
  float tw, th;
  if (!module || !vertices || count < 1 || !ZRGL::TextureExtent(texture, &tw, &th)) return;
  const Transform& t = transform ? *transform : Transform::Identity();
  const TexelBox box = HalfTexelBox(*module, tw, th);
  uint8_t tint[4];
  ColorBytes(colour, tint);
  // The caller's vertices stay unchanged, so one mesh can be drawn again with another transform or
  // tint. The clip stack is not applied to meshes.
  SpriteVertex* out = Scratch(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const SpriteVertex& in = vertices[i];
    const float local[3] = {in.x, in.y, in.z};
    float p[3];
    t.Apply(local, p);
    SpriteVertex& v = out[i];
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    // Mesh coordinates run from 0 to 1 across the module and not across the page: with a box from
    // 0.105 to 0.295, u = 0.5 becomes 0.2.
    v.u = box.uL + in.u * (box.uR - box.uL);
    v.v = box.vT + in.v * (box.vB - box.vT);
    // Multiplies byte by byte, with 255 as one: 200 tinted by 128 gives 25600 / 255, cut to 100,
    // and a tint of 255 leaves the value as it was.
    for (int c = 0; c < 4; ++c) v.color[c] = static_cast<uint8_t>(in.color[c] * tint[c] / 255);
  }
  Step()->AddTriangles(out, texture, drawFlags, count);
}
