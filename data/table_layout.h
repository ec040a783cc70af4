// Row layouts of the data tables, written as data: for each table its file
// name, key width, file row size, the offset of the minimum client version
// (version-filtered tables) and, per client record member, where it comes
// from in the file row. One loader walks these descriptions for every
// table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/row_text.h"
#include "platform/byte_reader.h"
#include "platform/member_of.h"
#include "platform/utf8.h"

namespace GamePlay {

// How a field is written in the file row (the table packer writes rows
// from the same descriptions).
enum class TableFieldKind : uint8_t { kInt, kText, kBytes };

struct TableField {
  int32_t offset;  // in the file row
  int32_t width;   // bytes taken from the file row
  // `texts` receives the row's texts; only records with RowText members
  // need one.
  void (*store)(void* record, const uint8_t* src, int32_t width, RowTextArena* texts);
  TableFieldKind kind;
};

struct TableLayout {
  const char* name;        // file name without ".bin"; "" for the unused index
  int32_t keyWidth;        // 1, 2 or 4
  int32_t fileRowSize;     // the least iUnit a file of the table may have
  int32_t versionOffset;   // offset of the i32 minimum client version, -1 when none
  size_t recordSize;       // 0 when the table has no loader of its own
  // `count` records side by side at `at`; destroy is nullptr when the
  // record needs no destruction.
  void (*construct)(void* at, size_t count);
  void (*destroy)(void* at, size_t count);
  uint32_t (*key)(const void* record);
  const TableField* fields;
  size_t fieldCount;

  bool HasLoader() const { return construct != nullptr; }
};

// The entry of a table index 0 to 42; nullptr outside that range. Entries
// 12 and 16 (the song rows) have their fields but no loader: the song
// catalogue reads them. Entry 14 has a name and key width only (another
// reader takes the file); entry 36 is empty.
const TableLayout* GetTableLayout(int32_t index);

namespace table_detail {

template <auto P>
using Member = lb::MemberOf<P>;

template <class T>
struct IsByteArray : std::false_type {};
template <size_t N>
struct IsByteArray<std::array<uint8_t, N>> : std::true_type {};

// An integer field of `width` bytes, zero-extended.
inline uint64_t FieldInt(const uint8_t* src, int32_t width) {
  return lb::ByteReader(src, static_cast<size_t>(width)).UInt(static_cast<size_t>(width));
}

// A text field up to its NUL, never past the field.
inline std::string_view FieldTextView(const uint8_t* src, int32_t width) {
  const void* nul = std::memchr(src, 0, static_cast<size_t>(width));
  size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - src) : static_cast<size_t>(width);
  return {reinterpret_cast<const char*>(src), n};
}
inline std::string FieldText(const uint8_t* src, int32_t width) { return std::string(FieldTextView(src, width)); }

template <class M>
inline constexpr bool kIsText = std::is_same_v<M, std::string> || std::is_same_v<M, std::wstring> ||
                                std::is_same_v<M, RowText>;

// Integers (little-endian, two's complement when the member is signed and as
// wide as the field, zero-extended when the field is narrower), texts (UTF-8
// into a wide member), byte blocks unchanged.
template <auto P>
void Store(void* record, const uint8_t* src, int32_t width, RowTextArena* texts) {
  using M = typename Member<P>::Type;
  auto& r = *static_cast<typename Member<P>::Class*>(record);
  if constexpr (std::is_same_v<M, RowText>) {
    if (texts) {
      const std::string_view text = FieldTextView(src, width);
      texts->Assign(r.*P, text.data(), text.size());
    }
  } else if constexpr (std::is_same_v<M, std::string>) {
    r.*P = FieldText(src, width);
  } else if constexpr (std::is_same_v<M, std::wstring>) {
    r.*P = Utf8ToWString(FieldText(src, width));
  } else if constexpr (IsByteArray<M>::value) {
    std::memcpy((r.*P).data(), src, (r.*P).size());
  } else {
    static_assert(std::is_integral_v<M>);
    r.*P = static_cast<M>(static_cast<std::make_unsigned_t<M>>(FieldInt(src, width)));
  }
}

// A flag: any non-zero value becomes 1.
template <auto P>
void StoreFlag(void* record, const uint8_t* src, int32_t width, RowTextArena*) {
  auto& r = *static_cast<typename Member<P>::Class*>(record);
  r.*P = FieldInt(src, width) != 0 ? 1 : 0;
}

int32_t ParseFieldNumber(const uint8_t* src, int32_t width);
double ParseFieldReal(const uint8_t* src, int32_t width);

// A decimal number written as text in the row.
template <auto P>
void StoreNumber(void* record, const uint8_t* src, int32_t width, RowTextArena*) {
  auto& r = *static_cast<typename Member<P>::Class*>(record);
  r.*P = ParseFieldNumber(src, width);
}

// A real number written as text in the row.
template <auto P>
void StoreReal(void* record, const uint8_t* src, int32_t width, RowTextArena*) {
  auto& r = *static_cast<typename Member<P>::Class*>(record);
  r.*P = static_cast<typename Member<P>::Type>(ParseFieldReal(src, width));
}

template <auto P>
uint32_t KeyOf(const void* record) {
  const auto& r = *static_cast<const typename Member<P>::Class*>(record);
  return static_cast<uint32_t>(r.*P);
}

template <auto P>
constexpr TableFieldKind KindOf() {
  using M = typename Member<P>::Type;
  if constexpr (kIsText<M>) return TableFieldKind::kText;
  else if constexpr (IsByteArray<M>::value) return TableFieldKind::kBytes;
  else return TableFieldKind::kInt;
}

template <auto P>
constexpr int32_t NaturalWidth() {
  using M = typename Member<P>::Type;
  if constexpr (kIsText<M>) return 0;  // texts name their width
  else return static_cast<int32_t>(sizeof(M));
}

}  // namespace table_detail

// A member filled from the file row at `offset`.
template <auto P>
constexpr TableField Field(int32_t offset, int32_t width = table_detail::NaturalWidth<P>()) {
  return {offset, width, &table_detail::Store<P>, table_detail::KindOf<P>()};
}
// A flag of `width` bytes: any non-zero value reads as 1.
template <auto P>
constexpr TableField Flag(int32_t offset, int32_t width = 1) {
  return {offset, width, &table_detail::StoreFlag<P>, TableFieldKind::kInt};
}
template <auto P>
constexpr TableField Number(int32_t offset, int32_t width) {
  return {offset, width, &table_detail::StoreNumber<P>, TableFieldKind::kText};
}
template <auto P>
constexpr TableField Real(int32_t offset, int32_t width) {
  return {offset, width, &table_detail::StoreReal<P>, TableFieldKind::kText};
}

template <class R, auto KeyMember, size_t N>
constexpr TableLayout MakeLayout(const char* name, int32_t keyWidth, int32_t fileRowSize, int32_t versionOffset,
                                 const TableField (&fields)[N]) {
  return TableLayout{name,
                     keyWidth,
                     fileRowSize,
                     versionOffset,
                     sizeof(R),
                     +[](void* at, size_t count) {
                       for (size_t i = 0; i < count; ++i) ::new (static_cast<R*>(at) + i) R();
                     },
                     std::is_trivially_destructible_v<R>
                         ? nullptr
                         : +[](void* at, size_t count) { std::destroy_n(static_cast<R*>(at), count); },
                     &table_detail::KeyOf<KeyMember>,
                     fields,
                     N};
}

constexpr TableLayout NoLoader(const char* name, int32_t keyWidth, int32_t fileRowSize) {
  return TableLayout{name, keyWidth, fileRowSize, -1, 0, nullptr, nullptr, nullptr, nullptr, 0};
}
// A table another reader loads with these fields (the table packer writes
// its rows from them too).
template <size_t N>
constexpr TableLayout ReadElsewhere(const char* name, int32_t keyWidth, int32_t fileRowSize,
                                    const TableField (&fields)[N]) {
  return TableLayout{name, keyWidth, fileRowSize, -1, 0, nullptr, nullptr, nullptr, fields, N};
}

// Fills `record` from one file row, field by field. RowText members are
// copied into `texts` (and left empty without one).
inline void ReadRow(const TableLayout& layout, const uint8_t* row, void* record, RowTextArena* texts = nullptr) {
  for (size_t f = 0; f < layout.fieldCount; ++f) {
    const TableField& field = layout.fields[f];
    field.store(record, row + field.offset, field.width, texts);
  }
}

}  // namespace GamePlay
