// Writing structure descriptions. Included only by the description files.
//
//   LB_DESCRIBE(ChartRecordInfo, proto::Cut(5),
//     LB_FIELD(modeKey),
//     LB_FIELD(score),
//     LB_FIELD(flag, proto::Since(5)));
//
// The wire kind of a field follows from its member's type: uint8_t..int32_t
// are integers of that width, char[N] is a counted text of capacity N,
// uint8_t[N] a raw block of N bytes, any other T[N] a fixed array, and a
// described struct is nested. LB_LIST(count, items, limit) is a count of
// the count member's width followed by that many items, held in a
// std::vector<T> or an inline T[N] (N >= limit).
#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "net/protocol/codec.h"

namespace proto {

struct FieldOpt {
  uint16_t since = 0;
  bool notVersion1 = false;
  Pass pass = Pass::Same;
  uint16_t passVersion = 0;
  DescFn nested = nullptr;
  bool secret = false;
};
constexpr FieldOpt Since(int v) { return FieldOpt{static_cast<uint16_t>(v), false, Pass::Same, 0}; }
// A Since that no version reaches: the field is never on the wire.
constexpr uint16_t kNeverOnWire = 0xFFFF;
// The one gate that is not a lower bound: present at every version but 1.
constexpr FieldOpt NotVersion1() { return FieldOpt{0, true, Pass::Same, 0}; }
// Version handed to a nested structure or to a list's items.
constexpr FieldOpt PassFixed(int v) { return FieldOpt{0, false, Pass::Fixed, static_cast<uint16_t>(v)}; }
constexpr FieldOpt PassMin(int v) { return FieldOpt{0, false, Pass::Min, static_cast<uint16_t>(v)}; }
// Nests another description of the member's struct (one of its profiles)
// in place of T::Desc.
constexpr FieldOpt NestAs(DescFn d) { return FieldOpt{0, false, Pass::Same, 0, d}; }
// A token or key: listings print its length instead of its text.
constexpr FieldOpt Secret() { return FieldOpt{0, false, Pass::Same, 0, nullptr, true}; }

struct StructOpt {
  uint16_t cut = kNewestVersion;
  uint16_t exists = 0;
};
constexpr StructOpt Plain() { return StructOpt{}; }
constexpr StructOpt Cut(int v) { return StructOpt{static_cast<uint16_t>(v), 0}; }
constexpr StructOpt Exists(int v) { return StructOpt{kNewestVersion, static_cast<uint16_t>(v)}; }
constexpr StructOpt CutExists(int cut, int exists) {
  return StructOpt{static_cast<uint16_t>(cut), static_cast<uint16_t>(exists)};
}

namespace detail {

template <class T>
constexpr bool kIsScalar = std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> ||
                           std::is_same_v<T, uint16_t> || std::is_same_v<T, int16_t> ||
                           std::is_same_v<T, uint32_t> || std::is_same_v<T, int32_t>;

template <class T>
constexpr Kind ScalarKind() {
  if constexpr (std::is_same_v<T, uint8_t>) return Kind::U8;
  else if constexpr (std::is_same_v<T, int8_t>) return Kind::I8;
  else if constexpr (std::is_same_v<T, uint16_t>) return Kind::U16;
  else if constexpr (std::is_same_v<T, int16_t>) return Kind::I16;
  else if constexpr (std::is_same_v<T, uint32_t>) return Kind::U32;
  else {
    static_assert(std::is_same_v<T, int32_t>, "not a wire integer type");
    return Kind::I32;
  }
}

// Element description of arrays and lists: an integer, a text (char[N],
// whose capacity goes to f.size) or a described struct.
template <class T>
void SetElem(FieldDesc& f) {
  f.elemSize = sizeof(T);
  if constexpr (kIsScalar<T>) {
    f.elem = ScalarKind<T>();
  } else if constexpr (std::is_array_v<T>) {
    static_assert(std::is_same_v<std::remove_extent_t<T>, char>, "array items are texts, integers or structs");
    f.elem = Kind::Text;
    f.size = static_cast<uint32_t>(std::extent_v<T>);
  } else {
    f.elem = Kind::Struct;
    f.nested = &T::Desc;
  }
}

inline void Apply(FieldDesc& f, const FieldOpt& o) {
  if (o.since) f.since = o.since;
  if (o.notVersion1) f.notVersion1 = true;
  if (o.pass != Pass::Same) {
    f.pass = o.pass;
    f.passVersion = o.passVersion;
  }
  if (o.nested) f.nested = o.nested;
  if (o.secret) f.secret = true;
}

template <class T>
struct VectorOps {
  static void* Prepare(void* s, size_t n) {
    auto* v = static_cast<std::vector<T>*>(s);
    v->resize(n);
    return v->data();
  }
  static const void* Items(const void* s, size_t* available) {
    auto* v = static_cast<const std::vector<T>*>(s);
    *available = v->size();
    return v->data();
  }
  static void Clear(void* s) { static_cast<std::vector<T>*>(s)->clear(); }
  static constexpr ListOps kOps{&Prepare, &Items, &Clear};
};

template <class T>
void ClearItems(T* items, size_t n) {
  if constexpr (std::is_array_v<T>) {
    std::memset(items, 0, n * sizeof(T));
  } else {
    for (size_t i = 0; i < n; ++i) items[i] = T{};
  }
}

// Inline storage: the items past the count are cleared, so that an absent
// optional value (a list of at most one) reads as zero or the empty text
// in a reused record.
template <class T, size_t N>
struct ArrayOps {
  static void* Prepare(void* s, size_t n) {
    ClearItems(static_cast<T*>(s) + n, N - n);
    return s;
  }
  static const void* Items(const void* s, size_t* available) {
    *available = N;
    return s;
  }
  static void Clear(void* s) { ClearItems(static_cast<T*>(s), N); }
  static constexpr ListOps kOps{&Prepare, &Items, &Clear};
};

template <class T>
struct ListStorage;
template <class T>
struct ListStorage<std::vector<T>> {
  using Elem = T;
  static constexpr size_t kCapacity = SIZE_MAX;
  static const ListOps* Ops() { return &VectorOps<T>::kOps; }
};
template <class T, size_t N>
struct ListStorage<T[N]> {
  using Elem = T;
  static constexpr size_t kCapacity = N;
  static const ListOps* Ops() { return &ArrayOps<T, N>::kOps; }
};

}  // namespace detail

template <class M, class... O>
FieldDesc MakeField(const char* name, size_t offset, O... opts) {
  FieldDesc f;
  f.name = name;
  f.offset = static_cast<uint32_t>(offset);
  if constexpr (detail::kIsScalar<M>) {
    f.kind = detail::ScalarKind<M>();
  } else if constexpr (std::is_array_v<M>) {
    using E = std::remove_extent_t<M>;
    f.size = static_cast<uint32_t>(std::extent_v<M>);
    if constexpr (std::is_same_v<E, char>) {
      f.kind = Kind::Text;
    } else if constexpr (std::is_same_v<E, uint8_t>) {
      f.kind = Kind::Bytes;
    } else {
      static_assert(!std::is_array_v<E>, "a fixed array of texts is not a wire form");
      f.kind = Kind::Array;
      detail::SetElem<E>(f);
    }
  } else {
    f.kind = Kind::Struct;
    f.nested = &M::Desc;
  }
  (detail::Apply(f, opts), ...);
  return f;
}

template <class C, class S, size_t Limit, class... O>
FieldDesc MakeList(const char* countName, size_t countOffset, const char* name, size_t offset,
                   O... opts) {
  static_assert(detail::kIsScalar<C>, "a count is an integer member");
  static_assert(Limit <= detail::ListStorage<S>::kCapacity, "list limit above the member's room");
  FieldDesc f;
  f.name = name;
  f.kind = Kind::List;
  f.offset = static_cast<uint32_t>(offset);
  f.countName = countName;
  f.countKind = detail::ScalarKind<C>();
  f.countOffset = static_cast<uint32_t>(countOffset);
  f.limit = Limit;
  f.ops = detail::ListStorage<S>::Ops();
  detail::SetElem<typename detail::ListStorage<S>::Elem>(f);
  (detail::Apply(f, opts), ...);
  return f;
}

template <class T>
StructDesc MakeStruct(const char* name, StructOpt o, const FieldDesc* fields, size_t n) {
  StructDesc d;
  d.name = name;
  d.cut = o.cut;
  d.exists = o.exists;
  d.fields = fields;
  d.fieldCount = n;
  d.size = sizeof(T);
  d.create = [] { return static_cast<void*>(new T{}); };
  d.destroy = [](void* p) { delete static_cast<T*>(p); };
  d.clone = [](const void* p) { return static_cast<void*>(new T(*static_cast<const T*>(p))); };
  d.reset = [](void* p) { *static_cast<T*>(p) = T{}; };
  return d;
}

// The description of `base` for a type that adds no field to it: the same
// fields, the type's own name, size and life.
template <class T>
StructDesc MakeSame(const char* name, const StructDesc& base) {
  StructDesc d = MakeStruct<T>(name, StructOpt{base.cut, base.exists}, base.fields, base.fieldCount);
  return d;
}

}  // namespace proto

// Members are addressed by offsetof; the described structs hold vectors, so
// they need not be standard-layout (GCC and Clang both support this).
#define LB_FIELD(m, ...) \
  ::proto::MakeField<decltype(Self::m)>(#m, offsetof(Self, m) __VA_OPT__(, ) __VA_ARGS__)

#define LB_LIST(count, items, limit, ...)                                              \
  ::proto::MakeList<decltype(Self::count), decltype(Self::items), limit>(              \
      #count, offsetof(Self, count), #items, offsetof(Self, items) __VA_OPT__(, ) __VA_ARGS__)

#define LB_DESCRIBE(S, opts, ...)                                                         \
  const ::proto::StructDesc& S::Desc() {                                                  \
    using Self = S;                                                                       \
    static const ::proto::FieldDesc fields[] = {__VA_ARGS__};                             \
    static const ::proto::StructDesc desc =                                               \
        ::proto::MakeStruct<S>(#S, opts, fields, std::size(fields));                      \
    return desc;                                                                          \
  }

// A body that repeats another's fields under an id of its own.
#define LB_DESCRIBE_SAME(S, Base)                                                   \
  const ::proto::StructDesc& S::Desc() {                                            \
    static_assert(sizeof(S) == sizeof(Base), #S " adds no field to " #Base);        \
    static const ::proto::StructDesc desc = ::proto::MakeSame<S>(#S, Base::Desc()); \
    return desc;                                                                    \
  }
