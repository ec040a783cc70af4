/*
 * Turns described structures into big-endian wire bytes and back, lists them as readable text and
 * measures their memory, all from the same field tables. PackStruct and UnpackStruct walk a table
 * in order and pass each field present at the version to PackField or UnpackField, which come back
 * to them for nested structures. The state they share is the buffer's position, used or pos, and
 * the first non-zero code travels straight up through the callers. Fields carry no tag on the
 * wire, so both ends must walk the same table at the same version.
 */
#include "net/protocol/codec.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/log_text.h"

namespace proto {
namespace {

// Expects a version already clamped to the structure's cut. The two gates do not combine: with
// notVersion1 set, since is not looked at. Otherwise a since of 45 fails at 44 and passes at 45,
// and a since of 0 passes at every version.
bool OnWire(const FieldDesc& f, int version) {
  return f.notVersion1 ? version != 1 : version >= f.since;
}

// Min with 44 turns 120 into 44 and leaves 30 alone, while Fixed with 1 gives 1 for both. The
// nested structure still clamps the result to its own cut afterwards.
int PassOn(const FieldDesc& f, int version) {
  switch (f.pass) {
    case Pass::Fixed: return f.passVersion;
    case Pass::Min: return std::min<int>(version, f.passVersion);
    default: return version;
  }
}

bool IsByte(Kind k) { return k == Kind::U8 || k == Kind::I8; }

// Meant for integer kinds only: Text, Bytes, Array, List and Struct would fall into the 4-byte
// default, so callers sort those out first.
size_t Width(Kind k) {
  switch (k) {
    case Kind::U8: case Kind::I8: return 1;
    case Kind::U16: case Kind::I16: return 2;
    default: return 4;
  }
}

// Integers live in memory with the width they have on the wire.
int64_t LoadInt(Kind k, const void* p) {
  // The 64-bit result holds the whole U32 range as well as negative I32 values, so the list code
  // can test a count against zero and against its limit without wrapping.
  switch (k) {
    case Kind::U8: return *static_cast<const uint8_t*>(p);
    case Kind::I8: return *static_cast<const int8_t*>(p);
    case Kind::U16: return *static_cast<const uint16_t*>(p);
    case Kind::I16: return *static_cast<const int16_t*>(p);
    case Kind::U32: return *static_cast<const uint32_t*>(p);
    default: return *static_cast<const int32_t*>(p);
  }
}

// Each cast keeps the low bits of the assembled word, and that is what restores the sign: wire
// byte FF arrives as 255 and is stored as -1 for I8 but as 255 for U8.
void StoreInt(Kind k, void* p, uint32_t wire) {
  switch (k) {
    case Kind::U8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(wire); break;
    case Kind::I8: *static_cast<int8_t*>(p) = static_cast<int8_t>(wire); break;
    case Kind::U16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(wire); break;
    case Kind::I16: *static_cast<int16_t*>(p) = static_cast<int16_t>(wire); break;
    case Kind::U32: *static_cast<uint32_t*>(p) = wire; break;
    default: *static_cast<int32_t*>(p) = static_cast<int32_t>(wire); break;
  }
}

int PutInt(PackBuffer& b, Kind k, const void* p) {
  size_t w = Width(k);
  // Comparing against the room left, instead of adding w to used, cannot overflow. It relies on
  // used never exceeding capacity, which the writers here keep by checking before they advance.
  if (b.capacity - b.used < w) return kNoRoom;
  uint32_t v = static_cast<uint32_t>(LoadInt(k, p));
  // Highest byte first. An I16 of -2 is 0xFFFFFFFE in v; with w = 2 the shifts are 8 and 0, so FF
  // and FE go out.
  for (size_t i = 0; i < w; ++i) b.data[b.used + i] = static_cast<uint8_t>(v >> (8 * (w - 1 - i)));
  b.used += w;
  return kOk;
}

int GetInt(UnpackBuffer& b, Kind k, void* p) {
  size_t w = Width(k);
  if (b.Left() < w) return kShort;
  uint32_t v = 0;
  // Bytes 01 02 build 0x0102, which is 258. Shifting byte by byte makes the result independent of
  // the host's byte order and of the alignment of the buffer.
  for (size_t i = 0; i < w; ++i) v = v << 8 | b.data[b.pos + i];
  b.pos += w;
  StoreInt(k, p, v);
  return kOk;
}

int PutRaw(PackBuffer& b, const void* p, size_t n) {
  if (b.capacity - b.used < n) return kNoRoom;
  // An empty list may have a null items pointer, and memcpy must not be given one even for zero
  // bytes.
  if (n) std::memcpy(b.data + b.used, p, n);
  b.used += n;
  return kOk;
}

// Wire text: u32 length counting the NUL, then the text and its NUL. At
// most capacity - 1 characters go out, however the member is filled.
int PackText(const char* s, size_t capacity, PackBuffer& b) {
  // Capacity must be at least 1, or the subtraction wraps. For "abc" in a 16-byte member len is 3,
  // the length word is 4 and the field takes 8 bytes.
  size_t len = strnlen(s, capacity - 1);
  // The room for length word, text and NUL is checked as one sum, so a text that does not fit
  // leaves nothing of itself in the buffer.
  if (b.capacity - b.used < 4 + len + 1) return kNoRoom;
  PutU32(b.data + b.used, static_cast<uint32_t>(len + 1));
  std::memcpy(b.data + b.used + 4, s, len);
  b.data[b.used + 4 + len] = 0;
  b.used += 4 + len + 1;
  return kOk;
}

// Checks the text in the buffer before copying, so the member always ends
// up terminated (empty after a failure).
int UnpackText(char* s, size_t capacity, UnpackBuffer& b) {
  s[0] = 0;
  if (b.Left() < 4) return kShort;
  uint32_t len = GetU32(b.data + b.pos);
  b.pos += 4;
  // The remaining bytes are tested before the capacity, so a length that breaks both rules reports
  // kShort. A failure from here on leaves pos just after the length word.
  if (b.Left() < len) return kShort;
  if (len > capacity) return kTextTooLong;
  if (len == 0) return kTextEmpty;
  const uint8_t* src = b.data + b.pos;
  // The empty text has length 1: its only byte must be NUL, and memchr then searches zero bytes.
  // Length 0 was refused above, which keeps len - 1 from wrapping.
  if (src[len - 1] != 0 || std::memchr(src, 0, len - 1)) return kTextBadNul;
  std::memcpy(s, src, len);
  b.pos += len;
  return kOk;
}

// One item of an array or a list: an integer, a text of capacity f.size,
// or a nested structure.
int PackItem(Kind kind, const FieldDesc& f, const void* p, PackBuffer& b, int version) {
  if (kind == Kind::Struct) return PackStruct(f.nested(), p, b, version);
  if (kind == Kind::Text) return PackText(static_cast<const char*>(p), f.size, b);
  return PutInt(b, kind, p);
}

int UnpackItem(Kind kind, const FieldDesc& f, void* p, UnpackBuffer& b, int version) {
  if (kind == Kind::Struct) return UnpackStruct(f.nested(), p, b, version);
  if (kind == Kind::Text) return UnpackText(static_cast<char*>(p), f.size, b);
  return GetInt(b, kind, p);
}

// Gives a field that is absent at this version its zero value, so a reused record does not keep
// data from an earlier message. Texts and byte blocks are wiped over their full size, not just up
// to the first NUL.
void ClearField(const FieldDesc& f, uint8_t* p) {
  switch (f.kind) {
    case Kind::Text: case Kind::Bytes: std::memset(p, 0, f.size); break;
    case Kind::Array: std::memset(p, 0, size_t{f.size} * f.elemSize); break;
    case Kind::List:
      // p points at the list's storage, so stepping back by offset reaches the start of the
      // structure, from which countOffset finds the count. Count and items are cleared together to
      // stay in agreement.
      StoreInt(f.countKind, p - f.offset + f.countOffset, 0);
      f.ops->clear(p);
      break;
    case Kind::Struct: f.nested().reset(p); break;
    default: StoreInt(f.kind, p, 0); break;
  }
}

int PackField(const FieldDesc& f, const uint8_t* obj, PackBuffer& b, int version) {
  const uint8_t* p = obj + f.offset;
  switch (f.kind) {
    case Kind::Text: return PackText(reinterpret_cast<const char*>(p), f.size, b);
    case Kind::Bytes: return PutRaw(b, p, f.size);
    case Kind::Struct: return PackStruct(f.nested(), p, b, PassOn(f, version));
    case Kind::Array:
      for (uint32_t i = 0; i < f.size; ++i)
        if (int rc = PackItem(f.elem, f, p + size_t{i} * f.elemSize, b, PassOn(f, version))) return rc;
      return kOk;
    case Kind::List: {
      const uint8_t* countPtr = obj + f.countOffset;
      // The count is written before it is tested, so a list refused below leaves its count bytes
      // behind and used already includes them.
      if (int rc = PutInt(b, f.countKind, countPtr)) return rc;
      int64_t count = LoadInt(f.countKind, countPtr);
      if (count < 0) return kNegativeCount;
      if (count > f.limit) return kOverLimit;
      size_t available = 0;
      const uint8_t* items = static_cast<const uint8_t*>(f.ops->items(p, &available));
      // The count member decides how many items go out, not the storage. With 2 items available, a
      // count of 3 fails here, while a count of 1 sends just the first.
      if (static_cast<size_t>(count) > available) return kMissing;
      // Single bytes have no byte order, so the run can be copied as a block. Wider items have to
      // go through PutInt one at a time.
      if (IsByte(f.elem)) return PutRaw(b, items, static_cast<size_t>(count));
      for (int64_t i = 0; i < count; ++i)
        if (int rc = PackItem(f.elem, f, items + i * f.elemSize, b, PassOn(f, version))) return rc;
      return kOk;
    }
    default: return PutInt(b, f.kind, p);
  }
}

int UnpackField(const FieldDesc& f, uint8_t* obj, UnpackBuffer& b, int version) {
  uint8_t* p = obj + f.offset;
  switch (f.kind) {
    case Kind::Text: return UnpackText(reinterpret_cast<char*>(p), f.size, b);
    case Kind::Bytes:
      if (b.Left() < f.size) return kShort;
      std::memcpy(p, b.data + b.pos, f.size);
      b.pos += f.size;
      return kOk;
    case Kind::Struct: return UnpackStruct(f.nested(), p, b, PassOn(f, version));
    case Kind::Array:
      for (uint32_t i = 0; i < f.size; ++i)
        if (int rc = UnpackItem(f.elem, f, p + size_t{i} * f.elemSize, b, PassOn(f, version))) return rc;
      return kOk;
    case Kind::List: {
      // The count is stored as read, but nothing is allocated or read for a
      // count that its limit refuses.
      uint8_t* countPtr = obj + f.countOffset;
      if (int rc = GetInt(b, f.countKind, countPtr)) return rc;
      int64_t count = LoadInt(f.countKind, countPtr);
      // After a refusal the record holds the refused count while its items were not touched, so
      // the count must not be used as a bound for reading them.
      if (count < 0) return kNegativeCount;
      if (count > f.limit) return kOverLimit;
      // Counted raw bytes: one check for the whole run, then one copy.
      if (IsByte(f.elem) && b.Left() < static_cast<size_t>(count)) return kShort;
      // The limit test has to come first, because prepare expects n within the limit. The items
      // pointer is taken from its result, since making room in a vector can move the storage.
      uint8_t* items = static_cast<uint8_t*>(f.ops->prepare(p, static_cast<size_t>(count)));
      if (IsByte(f.elem)) {
        if (count) std::memcpy(items, b.data + b.pos, static_cast<size_t>(count));
        b.pos += static_cast<size_t>(count);
        return kOk;
      }
      for (int64_t i = 0; i < count; ++i)
        if (int rc = UnpackItem(f.elem, f, items + i * f.elemSize, b, PassOn(f, version))) return rc;
      return kOk;
    }
    default: return GetInt(b, f.kind, p);
  }
}

void Indent(std::string& out, int n) { out.append(static_cast<size_t>(n), ' '); }

void AppendF(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void AppendF(std::string& out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The measuring call below uses up ap, so the second call that does the writing needs its own
  // copy of the arguments.
  va_list again;
  va_copy(again, ap);
  const int n = vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n > 0) {
    const size_t at = out.size();
    // vsnprintf also writes a NUL, so the string grows by n + 1 for the call and is then cut back
    // by one to drop it.
    out.resize(at + static_cast<size_t>(n) + 1);
    vsnprintf(out.data() + at, static_cast<size_t>(n) + 1, fmt, again);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(again);
}

// A text as one quoted line: printable UTF-8 as it is, anything else
// (controls, escape sequences, broken sequences) as escapes, the same way
// the log writes outside text.
void AppendQuoted(std::string& out, const uint8_t* p, size_t n) {
  out += '"';
  lb::AppendLogText(out, std::string_view(reinterpret_cast<const char*>(p), n), '"');
  out += '"';
}

void DumpBytes(const uint8_t* p, size_t n, std::string& out) {
  // A 40-byte block prints 64 hex digits followed by "... (40 bytes)"; a block of 32 bytes or
  // fewer prints whole, without the note.
  const size_t shown = std::min<size_t>(n, 32);
  for (size_t i = 0; i < shown; ++i) AppendF(out, "%02x", p[i]);
  if (shown < n) AppendF(out, "... (%zu bytes)", n);
}

// A text field's value: quoted with escapes, or only its length when it is
// a secret not asked for.
void DumpText(const FieldDesc& f, const char* text, std::string& out, bool showSecrets) {
  // The scan is bounded by the member's size, so a text without a NUL is still listed without
  // reading past it.
  const size_t len = strnlen(text, f.size);
  if (f.secret && !showSecrets) AppendF(out, "(secret, %zu characters)", len);
  else AppendQuoted(out, reinterpret_cast<const uint8_t*>(text), len);
}

// Finishes a line whose label the caller has already written. A structure ends that line and lists
// its fields below at the given indent; other items add a space, the value and the line break.
void DumpItem(Kind kind, const FieldDesc& f, const uint8_t* p, int version, int indent, std::string& out,
              bool showSecrets) {
  if (kind == Kind::Struct) {
    out += "\n";
    DumpStruct(f.nested(), p, version, indent, out, showSecrets);
  } else if (kind == Kind::Text) {
    out += " ";
    DumpText(f, reinterpret_cast<const char*>(p), out, showSecrets);
    out += "\n";
  } else {
    AppendF(out, " %" PRId64 "\n", LoadInt(kind, p));
  }
}

}  // namespace

// Clamping comes before both gates: with a cut of 90, versions 155 and 0 are both packed as 90.
// Nested structures are given the clamped version, not the caller's. On failure the fields already
// written stay in the buffer and used is not wound back.
int PackStruct(const StructDesc& d, const void* obj, PackBuffer& b, int version) {
  if (!obj) return kMissing;
  int v = ClampVersion(version, d.cut);
  if (d.exists && v < d.exists) return kNoSuchVersion;
  const auto* base = static_cast<const uint8_t*>(obj);
  for (size_t i = 0; i < d.fieldCount; ++i) {
    const FieldDesc& f = d.fields[i];
    if (!OnWire(f, v)) continue;
    if (int rc = PackField(f, base, b, v)) return rc;
  }
  return kOk;
}

// Mirrors PackStruct step for step, and the two must change together. A null object or a version
// below exists returns before the record is touched; later failures leave it partly filled.
int UnpackStruct(const StructDesc& d, void* obj, UnpackBuffer& b, int version) {
  if (!obj) return kMissing;
  int v = ClampVersion(version, d.cut);
  if (d.exists && v < d.exists) return kNoSuchVersion;
  auto* base = static_cast<uint8_t*>(obj);
  for (size_t i = 0; i < d.fieldCount; ++i) {
    const FieldDesc& f = d.fields[i];
    // Absent fields take no wire bytes, so pos stays put. LoginResponse at version 100 clears
    // versusValue2 (113) and then reads flag13 (96) from the bytes right after versusValue1.
    if (!OnWire(f, v)) {
      ClearField(f, base + f.offset);
      continue;
    }
    if (int rc = UnpackField(f, base, b, v)) return rc;
  }
  return kOk;
}

void DumpStruct(const StructDesc& d, const void* obj, int version, int indent, std::string& out,
                bool showSecrets) {
  int v = ClampVersion(version, d.cut);
  const auto* base = static_cast<const uint8_t*>(obj);
  for (size_t i = 0; i < d.fieldCount; ++i) {
    const FieldDesc& f = d.fields[i];
    if (!OnWire(f, v)) continue;
    const uint8_t* p = base + f.offset;
    Indent(out, indent);
    // Secret byte blocks are handled before the switch because DumpBytes knows nothing of secrecy;
    // secret texts are left to DumpText, which makes the same test.
    if (f.secret && !showSecrets && f.kind == Kind::Bytes) {
      AppendF(out, "%s (secret, %u bytes)\n", f.name, f.size);
      continue;
    }
    switch (f.kind) {
      case Kind::Text:
        AppendF(out, "%s ", f.name);
        DumpText(f, reinterpret_cast<const char*>(p), out, showSecrets);
        out += "\n";
        break;
      case Kind::Bytes:
        AppendF(out, "%s ", f.name);
        DumpBytes(p, f.size, out);
        out += "\n";
        break;
      case Kind::Struct:
        AppendF(out, "%s (%s)\n", f.name, f.nested().name);
        DumpStruct(f.nested(), p, PassOn(f, v), indent + 2, out, showSecrets);
        break;
      case Kind::Array:
        AppendF(out, "%s [%u]\n", f.name, f.size);
        for (uint32_t k = 0; k < f.size; ++k) {
          Indent(out, indent + 2);
          AppendF(out, "[%u]", k);
          DumpItem(f.elem, f, p + size_t{k} * f.elemSize, PassOn(f, v), indent + 4, out, showSecrets);
        }
        break;
      case Kind::List: {
        int64_t count = LoadInt(f.countKind, base + f.countOffset);
        AppendF(out, "%s %" PRId64 "\n", f.countName, count);
        size_t available = 0;
        const uint8_t* items = static_cast<const uint8_t*>(f.ops->items(p, &available));
        // The count may disagree with the storage, for instance after a failed unpack. A count of
        // -1 lists nothing, and a count of 600 with 500 items available lists 500.
        size_t shown = count < 0 ? 0 : std::min<size_t>(static_cast<size_t>(count), available);
        for (size_t k = 0; k < shown; ++k) {
          Indent(out, indent + 2);
          AppendF(out, "%s[%zu]", f.name, k);
          DumpItem(f.elem, f, items + k * f.elemSize, PassOn(f, v), indent + 4, out, showSecrets);
        }
        break;
      }
      default:
        AppendF(out, "%s %" PRId64 "\n", f.name, LoadInt(f.kind, p));
        break;
    }
  }
}

namespace {

// The heap a structure's lists hold, nested ones included (inline arrays
// are part of the structure's own size).
size_t HeapBytes(const StructDesc& d, const void* obj) {
  size_t total = 0;
  const auto* base = static_cast<const uint8_t*>(obj);
  for (size_t i = 0; i < d.fieldCount; ++i) {
    const FieldDesc& f = d.fields[i];
    const uint8_t* p = base + f.offset;
    size_t count = 0;
    const uint8_t* items = nullptr;
    if (f.kind == Kind::Struct) {
      total += HeapBytes(f.nested(), p);
      continue;
    }
    if (f.kind == Kind::Array) {
      count = f.size;
      items = p;
    } else if (f.kind == Kind::List) {
      items = static_cast<const uint8_t*>(f.ops->items(p, &count));
      // An inline array starts at the member's own address, so items equal to p means the storage
      // is already part of the structure and must not be counted twice.
      if (items != p) total += count * f.elemSize;
    }
    if (f.elem == Kind::Struct && items)
      for (size_t k = 0; k < count; ++k) total += HeapBytes(f.nested(), items + k * f.elemSize);
  }
  return total;
}

}  // namespace

size_t Footprint(const StructDesc& desc, const void* obj) { return obj ? desc.size + HeapBytes(desc, obj) : 0; }

// Matches the name of the items member, not of the count member, and looks only at this
// structure's own fields. For HiddenSongsInfo "limitSongs" gives 200, while the same name asked of
// LoginResponse gives 0, because that list sits one level down.
uint32_t ListLimit(const StructDesc& desc, const char* items) {
  for (size_t i = 0; i < desc.fieldCount; ++i) {
    const FieldDesc& f = desc.fields[i];
    if (f.kind == Kind::List && std::strcmp(f.name, items) == 0) return f.limit;
  }
  return 0;
}

}  // namespace proto
