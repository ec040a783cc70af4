/*
 * Turns a container's bytes into a File and back. Parse walks the sections in stored order through
 * a reader that knows how many bytes remain, fills a local File and hands it over only once
 * Validate accepts it. Write runs the same Validate before it emits a byte, so both directions
 * hold files to the same rules. The layout has no tags or offsets to find one's place by, so the
 * field order in Parse and Write must change together.
 */
#include "engine/bsprite_format.h"

#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace bsprite {
namespace {

using Reader = lb::ByteReader;
using Writer = lb::ByteWriter;

// Returns false so that a check can fail and report in one return statement; `why` may be null
// when the caller wants no text.
bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Marks [first, first + count) in `used`; false when the range leaves the
// list or touches a mark already set.
bool Claim(std::vector<bool>* used, size_t first, size_t count) {
  // Comparing against the room left avoids a sum. With 10 marks, first 8 and count 3 fail because
  // 3 > 2. An empty range passes even at first 10, but not at 11.
  if (first > used->size() || count > used->size() - first) return false;
  for (size_t i = first; i < first + count; ++i) {
    // Marks set before the clash stay set, so after a false the list is of no further use;
    // Validate gives up at that point.
    if ((*used)[i]) return false;
    (*used)[i] = true;
  }
  return true;
}

Rect ReadRect(Reader& in) {
  Rect r;
  r.x = in.I16();
  r.y = in.I16();
  r.w = in.U16();
  r.h = in.U16();
  return r;
}

// The casts keep the bits of a negative origin: -1 goes out as 0xFFFF.
void WriteRect(Writer& out, const Rect& r) {
  out.U16(uint16_t(r.x));
  out.U16(uint16_t(r.y));
  out.U16(r.w);
  out.U16(r.h);
}

}  // namespace

bool Validate(const File& f, std::string* why) {
  const size_t M = f.modules.size(), R = f.moduleRefs.size(), H = f.hitRects.size();
  const size_t K = f.keyFrames.size(), F = f.frameRefs.size(), A = f.animations.size();
  const size_t T = f.textures.size();
  // Write casts these counts to u16, so a list of 65536 would otherwise be stored as 0.
  if (M > 0xFFFF || R > 0xFFFF || H > 0xFFFF || K > 0xFFFF || F > 0xFFFF || A > 0xFFFF)
    return Fail(why, "a list is longer than 65535 entries");
  if (T > 0xFF) return Fail(why, "more than 255 textures");
  // With R at 0 neither count has a place in the stored form, and Write would drop both lists
  // silently.
  if (R == 0 && (H > 0 || K > 0))
    return Fail(why, "hit rectangles or key frames without module references");
  for (size_t i = 0; i < M; ++i)
    if (f.modules[i].texture >= T)
      return Fail(why, "module " + std::to_string(i) + " names texture " +
                           std::to_string(f.modules[i].texture) + " of " + std::to_string(T));
  for (size_t i = 0; i < R; ++i)
    if (f.moduleRefs[i].module >= M)
      return Fail(why, "module reference " + std::to_string(i) + " names module " +
                           std::to_string(f.moduleRefs[i].module) + " of " + std::to_string(M));
  // Ranges may come in any order and may leave references unclaimed; what is refused is one
  // reference in two key frames.
  std::vector<bool> refUsed(R, false);
  size_t hits = 0;
  for (size_t i = 0; i < K; ++i) {
    const KeyFrame& k = f.keyFrames[i];
    if (!Claim(&refUsed, k.firstRef, k.refCount))
      return Fail(why, "key frame " + std::to_string(i) + " takes references " +
                           std::to_string(k.firstRef) + "+" + std::to_string(k.refCount) +
                           " outside " + std::to_string(R) + " or already taken");
    // A key frame stores a hit count but no first index, so just the running total can be checked.
    // With H = 5, counts of 3 and 3 fail at the second frame; rectangles left over are accepted.
    hits += k.hitCount;
    if (hits > H)
      return Fail(why, "key frame " + std::to_string(i) + " takes more hit rectangles than " +
                           std::to_string(H));
  }
  // The stored index is one byte, so key frames past 255 may exist but no reference here can name
  // them.
  for (size_t i = 0; i < F; ++i)
    if (f.frameRefs[i].keyFrame >= K)
      return Fail(why, "key-frame reference " + std::to_string(i) + " names key frame " +
                           std::to_string(f.frameRefs[i].keyFrame) + " of " + std::to_string(K));
  std::vector<bool> frameUsed(F, false);
  for (size_t i = 0; i < A; ++i) {
    const Animation& a = f.animations[i];
    if (!Claim(&frameUsed, a.firstRef, a.refCount))
      return Fail(why, "animation " + std::to_string(i) + " takes references " +
                           std::to_string(a.firstRef) + "+" + std::to_string(a.refCount) +
                           " outside " + std::to_string(F) + " or already taken");
  }
  for (size_t i = 0; i < T; ++i) {
    const std::string& name = f.textures[i];
    if (name.size() > kMaxTextureName) return Fail(why, "texture name longer than 127 characters");
    if (!lb::IsSafeRelativePath(name))
      return Fail(why, "texture name \"" + name + "\" is not a safe relative path");
  }
  return true;
}

// `out` is emptied first and filled last, so every early return leaves it empty.
bool Parse(const uint8_t* data, size_t size, File* out, const char* source) {
  *out = File();
  if (!source) source = "";
  // Null data counts as no bytes and then fails the first length check.
  if (!data) size = 0;
  Reader in(data, size);
  File f;
  f.spare0 = in.U16();
  f.spare1 = in.U32();
  const uint16_t M = in.U16();
  // A module takes 1 + 1 + 4 * 2 = 10 bytes, so M = 3 needs 30. Asking for the whole block before
  // the resize spares the loop its own checks and keeps a false count from allocating anything.
  LB_FAIL_IF(!in.ok() || !in.Has(size_t(M) * 10), false,
             "SpriteContainer::ReadModules %s: cut short (%u modules)", source, unsigned(M));
  f.modules.resize(M);
  for (Module& m : f.modules) {
    m.spare = in.U8();
    m.texture = in.U8();
    m.x = in.U16();
    m.y = in.U16();
    m.w = in.U16();
    m.h = in.U16();
  }

  const uint16_t R = in.U16();
  LB_FAIL_IF(!in.ok(), false, "SpriteContainer::ReadFrames %s: cut short", source);
  if (R > 0) {
    // 2 + 2 + 2 + 1 bytes a reference.
    LB_FAIL_IF(!in.Has(size_t(R) * 7), false,
               "SpriteContainer::ReadFrames %s: cut short (%u module references)", source,
               unsigned(R));
    f.moduleRefs.resize(R);
    for (ModuleRef& r : f.moduleRefs) {
      r.module = in.U16();
      r.x = in.I16();
      r.y = in.I16();
      r.flags = in.U8();
    }
    const uint16_t H = in.U16();
    LB_FAIL_IF(!in.ok() || !in.Has(size_t(H) * 8), false,
               "SpriteContainer::ReadFrames %s: cut short (%u hit rectangles)", source,
               unsigned(H));
    f.hitRects.resize(H);
    for (Rect& r : f.hitRects) r = ReadRect(in);
    const uint16_t K = in.U16();
    // Each key frame needs 5 bytes of record and 8 of bounds. The bounds follow as a block after
    // all the records, hence two loops.
    LB_FAIL_IF(!in.ok() || !in.Has(size_t(K) * (5 + 8)), false,
               "SpriteContainer::ReadFrames %s: cut short (%u key frames)", source, unsigned(K));
    f.keyFrames.resize(K);
    for (KeyFrame& k : f.keyFrames) {
      k.refCount = in.U16();
      k.firstRef = in.U16();
      k.hitCount = in.U8();
    }
    for (KeyFrame& k : f.keyFrames) k.bounds = ReadRect(in);
  }

  // When R was 0 this count comes directly after it.
  const uint16_t F = in.U16();
  LB_FAIL_IF(!in.ok() || !in.Has(size_t(F) * 7), false,
             "SpriteContainer::ReadAnimations %s: cut short (%u key-frame references)", source,
             unsigned(F));
  f.frameRefs.resize(F);
  for (FrameRef& r : f.frameRefs) {
    r.keyFrame = in.U8();
    r.duration = in.U8();
    r.x = in.I16();
    r.y = in.I16();
    r.flags = in.U8();
  }
  const uint16_t A = in.U16();
  LB_FAIL_IF(!in.ok() || !in.Has(size_t(A) * 4), false,
             "SpriteContainer::ReadAnimations %s: cut short (%u animations)", source,
             unsigned(A));
  f.animations.resize(A);
  for (Animation& a : f.animations) {
    a.refCount = in.U16();
    a.firstRef = in.U16();
  }

  const uint8_t T = in.U8();
  LB_FAIL_IF(!in.ok(), false, "SpriteContainer::ReadTextures %s: cut short", source);
  f.textures.resize(T);
  for (std::string& name : f.textures) {
    const uint8_t c = in.U8();
    // Each character is stored as a pair of bytes, so c = 12 needs 24.
    LB_FAIL_IF(!in.ok() || !in.Has(size_t(c) * 2), false,
               "SpriteContainer::ReadTextures %s: cut short (name of %u characters)", source,
               unsigned(c));
    LB_FAIL_IF(c > kMaxTextureName, false,
               "SpriteContainer::ReadTextures %s: texture name of %u characters", source,
               unsigned(c));
    name.reserve(c);
    for (unsigned i = 0; i < c; ++i) {
      // The first byte of the pair is dropped and Write puts 0 there, so another value does not
      // survive a round trip.
      in.U8();
      name.push_back(char(in.U8()));
    }
  }

  // Lengths are settled by now; this checks how the lists refer to each other. Bytes left after
  // the last name are not looked at.
  std::string why;
  LB_FAIL_IF(!Validate(f, &why), false, "SpriteContainer::SpriteContainer %s: %s", source,
             why.c_str());
  *out = std::move(f);
  return true;
}

// `out` is cleared before the check, so a refused file leaves it empty rather than with its old
// content. The narrowing casts below rely on the limits Validate has enforced.
bool Write(const File& f, std::vector<uint8_t>* out, std::string* why) {
  out->clear();
  if (!Validate(f, why)) return false;
  Writer w(out);
  w.U16(f.spare0);
  w.U32(f.spare1);
  w.U16(uint16_t(f.modules.size()));
  for (const Module& m : f.modules) {
    w.U8(m.spare);
    w.U8(m.texture);
    w.U16(m.x);
    w.U16(m.y);
    w.U16(m.w);
    w.U16(m.h);
  }
  w.U16(uint16_t(f.moduleRefs.size()));
  // Mirrors Parse: after a reference count of 0, not even the hit and key-frame counts are
  // written.
  if (!f.moduleRefs.empty()) {
    for (const ModuleRef& r : f.moduleRefs) {
      w.U16(r.module);
      w.U16(uint16_t(r.x));
      w.U16(uint16_t(r.y));
      w.U8(r.flags);
    }
    w.U16(uint16_t(f.hitRects.size()));
    for (const Rect& r : f.hitRects) WriteRect(w, r);
    w.U16(uint16_t(f.keyFrames.size()));
    for (const KeyFrame& k : f.keyFrames) {
      w.U16(k.refCount);
      w.U16(k.firstRef);
      w.U8(k.hitCount);
    }
    for (const KeyFrame& k : f.keyFrames) WriteRect(w, k.bounds);
  }
  w.U16(uint16_t(f.frameRefs.size()));
  for (const FrameRef& r : f.frameRefs) {
    w.U8(r.keyFrame);
    w.U8(r.duration);
    w.U16(uint16_t(r.x));
    w.U16(uint16_t(r.y));
    w.U8(r.flags);
  }
  w.U16(uint16_t(f.animations.size()));
  for (const Animation& a : f.animations) {
    w.U16(a.refCount);
    w.U16(a.firstRef);
  }
  w.U8(uint8_t(f.textures.size()));
  for (const std::string& name : f.textures) {
    w.U8(uint8_t(name.size()));
    for (char c : name) {
      w.U8(0);
      w.U8(uint8_t(c));
    }
  }
  return true;
}

}  // namespace bsprite
