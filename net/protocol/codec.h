// The protocol's one pack/unpack engine.
//
// Every structure on the wire is a plain C++ struct plus one description
// (a table of FieldDesc, written with the macros of net/protocol/describe.h
// beside the struct's other descriptions). The engine walks a description
// field by field: big-endian integers, counted strings, raw byte blocks,
// counted lists, fixed arrays and nested structures, each gated by the
// first version that carries it. Every length and count is checked against
// what remains and against its limit before anything is read or allocated.
//
// Return codes are shared by every codec: 0 success, then the negative codes
// below. A codec stops at the first failing field; what it read before
// stays in the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/protocol/message_ids.h"

namespace proto {

enum Code : int {
  kOk = 0,
  kNoRoom = -1,          // packing: not enough room left
  kShort = -2,           // unpacking: not enough bytes left
  kTextTooLong = -3,     // a text's length is above its member's capacity
  kTextEmpty = -4,       // a text's length word is 0
  kTextBadNul = -5,      // a text's last byte is not NUL, or a NUL stands before it
  kNegativeCount = -6,   // a signed count below 0
  kOverLimit = -7,       // a count above its list's limit
  kMissing = -8,         // no member to pack or unpack
  kNoSuchVersion = -9,   // the structure does not exist at this version
  kBadVersion = -20,     // a message's version outside 1..kNewestVersion
};

constexpr int kNewestVersion = 155;

// A version from 1 to `cut` stands as it is; 0 or anything above counts as
// `cut`.
inline int ClampVersion(int version, int cut = kNewestVersion) {
  return version >= 1 && version <= cut ? version : cut;
}

struct PackBuffer {
  uint8_t* data = nullptr;
  size_t used = 0;
  size_t capacity = 0;
};

struct UnpackBuffer {
  const uint8_t* data = nullptr;
  size_t pos = 0;
  size_t size = 0;
  size_t Left() const { return size - pos; }
};

enum class Kind : uint8_t { U8, I8, U16, I16, U32, I32, Text, Bytes, Array, List, Struct };

// How a nested structure (or a list's items) gets its version from the
// enclosing one: the enclosing clamped version, a fixed one, or the lower
// of the two.
enum class Pass : uint8_t { Same, Fixed, Min };

struct StructDesc;
using DescFn = const StructDesc& (*)();

// Storage of a list's items: a std::vector or an inline array.
struct ListOps {
  void* (*prepare)(void* storage, size_t n);  // room for n items (n <= limit)
  const void* (*items)(const void* storage, size_t* available);
  void (*clear)(void* storage);
};

struct FieldDesc {
  const char* name = nullptr;
  Kind kind = Kind::U8;
  uint32_t offset = 0;
  uint16_t since = 0;      // on the wire from this version (0: always)
  bool notVersion1 = false;  // on the wire at every version but 1
  bool secret = false;     // a token or key: dumps show its length only
  uint32_t size = 0;       // Text/Bytes capacity in bytes, Array element count
  // Items of an Array or a List, or the nested structure of a Struct.
  Kind elem = Kind::U8;
  uint32_t elemSize = 0;
  DescFn nested = nullptr;
  Pass pass = Pass::Same;
  uint16_t passVersion = 0;
  // List only: the count member that precedes the items on the wire.
  const char* countName = nullptr;
  Kind countKind = Kind::U8;
  uint32_t countOffset = 0;
  uint32_t limit = 0;
  const ListOps* ops = nullptr;
};

struct StructDesc {
  const char* name = nullptr;
  uint16_t cut = kNewestVersion;  // version clamp of this structure
  uint16_t exists = 0;            // -9 below this version when called directly
  const FieldDesc* fields = nullptr;
  size_t fieldCount = 0;
  size_t size = 0;
  void* (*create)() = nullptr;  // a zeroed instance on the heap
  void (*destroy)(void*) = nullptr;
  void* (*clone)(const void*) = nullptr;
  void (*reset)(void*) = nullptr;  // back to all zero
};

int PackStruct(const StructDesc& desc, const void* obj, PackBuffer& buf, int version);
int UnpackStruct(const StructDesc& desc, void* obj, UnpackBuffer& buf, int version);

// Typed entry points: one pack and one unpack for every described struct.
template <class T>
int Pack(const T* obj, PackBuffer& buf, int version) {
  return PackStruct(T::Desc(), obj, buf, version);
}
template <class T>
int Unpack(T* obj, UnpackBuffer& buf, int version) {
  return UnpackStruct(T::Desc(), obj, buf, version);
}

// The bytes a described structure takes in memory: its own size and the
// heap of its lists.
size_t Footprint(const StructDesc& desc, const void* obj);

// The limit of the list whose items member is named `items`; 0 when the
// structure has no such list. Peers that fill lists take their bounds from
// here rather than writing them again.
uint32_t ListLimit(const StructDesc& desc, const char* items);

// Appends a readable listing of the fields on the wire at `version`, one
// per line, indented by `indent` spaces. Long byte blocks are abbreviated.
// Texts are quoted with every byte that is not printable UTF-8 escaped, so
// a hostile text cannot reach a terminal as control codes or split a line;
// a secret field shows its length, never its text, unless `showSecrets`.
void DumpStruct(const StructDesc& desc, const void* obj, int version, int indent, std::string& out,
                bool showSecrets = false);

// Big-endian helpers shared with the framing code.
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace proto

// Inside every described struct: the accessor of its description.
#define LB_PROTO_STRUCT static const ::proto::StructDesc& Desc()
// Inside a message body instead: its id as well (a MsgId or SubId name),
// which the id tables and PrepareSub<T>() take from the type.
#define LB_PROTO_BODY(id)                 \
  static constexpr int32_t kId = (id);    \
  LB_PROTO_STRUCT
