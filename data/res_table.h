// The binary data table file: a head, iCount rows of iUnit bytes, and in
// head version 7 iBuff trailing bytes. Head integers are 32-bit signed
// little-endian. Every routine returns 0 (or a row count) or a small
// negative code and prints one line when it refuses a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GamePlay {

inline constexpr int32_t PELT_FILE_MAGIC = 0x5345534D;  // "MSES" in file order
inline constexpr int32_t RES_HEAD_V3_SIZE = 56;
inline constexpr int32_t RES_HEAD_V4_SIZE = 96;
inline constexpr int32_t RES_HEAD_V5_SIZE = 132;
inline constexpr int32_t RES_HEAD_NAME_SIZE = 116;

// Codes of the table routines.
enum ResTableError : int32_t {
  kResTableOpen = -1,      // file cannot be opened, or head unsound
  kResTableHead = -3,      // head check failed
  kResTableUnit = -5,      // iUnit smaller than the record
  kResTableCapacity = -6,  // destination too small
  kResTableName = -7,      // table name differs
  kResTableArgs = -11,     // missing path, head record or destination
};

struct ResHeadCore {
  int32_t iMagic;
  int32_t iVersion;
  int32_t iUnit;
  int32_t iCount;
  char szName[RES_HEAD_NAME_SIZE];  // 16..131: the name and bytes kept as they are
};
struct ResHeadExt {
  int32_t iDataOffset;  // offset of the first row, whatever the version
  int32_t iBuff;        // bytes after the last row
};
// The in-memory head, normalised so that iDataOffset and iBuff are valid
// for every version.
struct ResTableHead {
  ResHeadCore stResHead;
  ResHeadExt stResHeadExt;
};
static_assert(sizeof(ResTableHead) == 140);

// A table file read whole: its normalised head and its bytes, read once
// into memory that is not zero-filled first (the read overwrites it).
struct ResTableFile {
  ResTableHead head{};
  std::unique_ptr<uint8_t[]> bytes;
  int64_t size = 0;

  // Row `i` of the file, iUnit bytes apart from iDataOffset; only meaningful
  // for a checked head and i below iCount.
  const uint8_t* Row(int32_t i) const {
    return bytes.get() + head.stResHeadExt.iDataOffset + int64_t{i} * head.stResHead.iUnit;
  }
};

// Reads the whole file at `path` into `file` and fills its head. -11 when
// path or file is missing, -1 when the file cannot be opened or is shorter
// than the head its version names.
int32_t ResTableReadFile(const char* path, ResTableFile* file);

// 0 when the head describes a file of exactly `size` bytes; -1 with the
// message of the failed check otherwise.
int32_t ResTableCheckHead(const ResTableHead& head, int64_t size);

// ResTableReadFile, then ResTableCheckHead: 0, -1, -3 or -11. On failure
// `file` is left empty.
int32_t ResTableLoad(const char* path, ResTableFile* file);

// Copies iCount rows of the file into `dest` at `recordSize` bytes each,
// then any iBuff trailing bytes after them. Returns iCount or -11, -3, -7
// (name given, flag bit 0 clear, name differs), -5 or -6, checked in that
// order.
int32_t ResTableCopyRows(uint8_t* dest, int64_t capacity, int32_t recordSize, const uint8_t* data, int64_t size,
                         const ResTableHead& head, const char* expectedName, uint32_t flags);

// The row check of every loader without a copy: the file loaded and checked
// into `file`, its rows at least `fileRowSize` bytes and no trailing
// bytes. 0 with *count rows (read them through file->Row), -3 (not loaded
// or checked) or -6 (rows too short, or trailing bytes).
int32_t ResTableOpenRows(const char* path, int32_t fileRowSize, ResTableFile* file, int32_t* count);

// ResTableOpenRows, then the rows cut to `fileRowSize` bytes each into
// `rows`. 0, -3 or -6.
int32_t ResTableReadRows(const char* path, int32_t fileRowSize, std::vector<uint8_t>* rows, int32_t* count);

}  // namespace GamePlay
