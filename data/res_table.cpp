/*
 * Loads binary tables and gives access to their rows. ResTableReadFile reads the bytes and brings
 * the heads of different versions to one layout, with a row offset and a count of trailing bytes;
 * ResTableCheckHead then holds those numbers against the file size. ResTableLoad joins the two,
 * ResTableOpenRows adds the check of the row length, and ResTableReadRows copies the rows out.
 * ResTableCopyRows works on bytes already in memory and checks the head again itself. Row pointers
 * point into the loaded bytes, so the ResTableFile must outlive them.
 */
#include "data/res_table.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace GamePlay {
namespace {

// Offset of the first row and the head bytes to keep, by version.
int64_t HeadLength(int32_t version, lb::ByteReader& in) {
  if (version <= 3) return RES_HEAD_V3_SIZE;
  if (version == 4) return RES_HEAD_V4_SIZE;
  if (version == 5) return RES_HEAD_V5_SIZE;
  // From version 6 on the head states its own length, right after the 16 bytes of integers and the
  // 116 of the name. The caller has already made sure that the file reaches past this field.
  return in.I32At(132);
}

}  // namespace

int32_t ResTableReadFile(const char* path, ResTableFile* file) {
  if (!file) return kResTableArgs;
  *file = ResTableFile{};
  if (!path) return kResTableArgs;
  // One read straight into the rows' storage: no zero fill, no second copy.
  std::unique_ptr<uint8_t[]> bytes;
  size_t got = 0;
  if (!lb::ReadWholeFile(path, &bytes, &got)) return kResTableOpen;

  // The head must be whole before anything in it is trusted.
  const int64_t size = static_cast<int64_t>(got);
  // 16 bytes hold the magic, version, row size and row count, enough to read the version.
  LB_FAIL_IF(size < 16, kResTableOpen, "ResTableReadFile: %s too short for a head (%lld bytes)", path,
             static_cast<long long>(size));
  const uint8_t* data = bytes.get();
  lb::ByteReader in(data, static_cast<size_t>(size));
  const int32_t version = in.I32At(4);
  if (version >= 6) {
    // 136 bytes reach to the end of iDataOffset, 140 to the end of iBuff.
    const int32_t needed = version >= 7 ? 140 : 136;
    LB_FAIL_IF(size < needed, kResTableOpen, "ResTableReadFile: %s too short for a version %d head", path, version);
  }
  const int64_t headLen = HeadLength(version, in);
  const int32_t minLen = version >= 7 ? 140 : version == 6 ? 136 : 0;
  // From version 6 on the length comes from the file and could be any number, so both ends are
  // tested. For older versions only the upper end matters: a version 4 file of 80 bytes fails, as
  // its head takes 96.
  LB_FAIL_IF(headLen < minLen || headLen > size, kResTableOpen,
             "ResTableReadFile: %s head length %lld outside the file (%lld bytes)", path,
             static_cast<long long>(headLen), static_cast<long long>(size));
  ResTableHead& head = file->head;
  // Copies no more than the struct holds. What a shorter head lacks stays zero from the reset
  // above: version 3 brings 56 bytes, hence only the first 40 of szName.
  std::memcpy(&head, data, static_cast<size_t>(headLen < 140 ? headLen : 140));
  if (version <= 5) {
    // Older heads store no offset; setting it here lets the row code use iDataOffset for them too.
    head.stResHeadExt.iDataOffset = static_cast<int32_t>(headLen);
    head.stResHeadExt.iBuff = 0;
  }
  file->bytes = std::move(bytes);
  file->size = size;
  return 0;
}

int32_t ResTableCheckHead(const ResTableHead& head, int64_t size) {
  const ResHeadCore& h = head.stResHead;
  const ResHeadExt& x = head.stResHeadExt;
  LB_FAIL_IF(h.iMagic != PELT_FILE_MAGIC, kResTableOpen,
             "error: PELT_FILE_MAGIC(%d) != pstHead->stResHead.iMagic(%d)\n", PELT_FILE_MAGIC, h.iMagic);
  LB_FAIL_IF(h.iUnit <= 0, kResTableOpen, "error: pstHead->stResHead.iUnit(%d) <= 0\n", h.iUnit);
  LB_FAIL_IF(h.iCount < 0, kResTableOpen, "pstHead->stResHead.iCount(%d) < 0\n", h.iCount);
  // Multiplied in 64 bits, since 65536 rows of 65536 bytes would already overflow 32.
  const int64_t rows = int64_t{h.iUnit} * h.iCount;
  const int iData = static_cast<int>(size);
  switch (h.iVersion) {
    case 3:
    case 4:
    case 5: {
      // These heads have a fixed length by version: the rows follow it.
      const int32_t headSize = h.iVersion == 3 ? RES_HEAD_V3_SIZE : h.iVersion == 4 ? RES_HEAD_V4_SIZE : RES_HEAD_V5_SIZE;
      // The size must match exactly: a version 4 table with 10 rows of 20 bytes is 96 + 200 = 296
      // bytes long.
      LB_FAIL_IF(headSize + rows != size, kResTableOpen,
                 "error: RES_HEAD_V%d_SIZE(%d) + pstHead->stResHead.iUnit(%d) * pstHead->stResHead.iCount(%d)"
                 "            != iData(%d)\r\n",
                 h.iVersion, headSize, h.iUnit, h.iCount, iData);
      break;
    }
    case 6:
      LB_FAIL_IF(int64_t{x.iDataOffset} + rows != size, kResTableOpen,
                 "error: pstHead->stResHeadExt.iDataOffset(%d) + pstHead->stResHead.iUnit(%d) * "
                 "pstHead->stResHead.iCount(%d)            != iData(%d)\r\n",
                 x.iDataOffset, h.iUnit, h.iCount, iData);
      break;
    case 7:
      // iBuff is tested by itself because a negative value could be balanced by a larger offset
      // and still give the right sum.
      LB_FAIL_IF(x.iBuff < 0 || int64_t{x.iDataOffset} + x.iBuff + rows != size, kResTableOpen,
                 "error: pstHead->stResHeadExt.iDataOffset(%d) + pstHead->stResHeadExt.iBuff(%d) + "
                 "pstHead->stResHead.iUnit(%d) * pstHead->stResHead.iCount(%d)            != iData(%d)\r\n",
                 x.iDataOffset, x.iBuff, h.iUnit, h.iCount, iData);
      break;
    default:
      break;
  }
  // Whatever the version, the rows and the trailing bytes must lie inside
  // the file; a head of an unknown version is held to this bound only.
  LB_FAIL_IF(x.iDataOffset < 0 || x.iBuff < 0 || int64_t{x.iDataOffset} + rows + x.iBuff > size, kResTableOpen,
             "error: head version %d rows (offset %d, %d x %d, buffer %d) outside the file (%d bytes)",
             h.iVersion, x.iDataOffset, h.iUnit, h.iCount, x.iBuff, iData);
  return 0;
}

int32_t ResTableLoad(const char* path, ResTableFile* file) {
  if (!path || !file) return kResTableArgs;
  int32_t rc = ResTableReadFile(path, file);
  if (rc != 0) return rc;
  // The check's -1 is turned into kResTableHead, so from this function kResTableOpen means that
  // the reading step failed.
  if (ResTableCheckHead(file->head, file->size) != 0) {
    *file = ResTableFile{};
    return kResTableHead;
  }
  return 0;
}

int32_t ResTableCopyRows(uint8_t* dest, int64_t capacity, int32_t recordSize, const uint8_t* data, int64_t size,
                         const ResTableHead& head, const char* expectedName, uint32_t flags) {
  if (!dest || recordSize <= 0) return kResTableArgs;
  // The check comes before any arithmetic with the head. It relies on size being the true length
  // of data.
  if (!data || ResTableCheckHead(head, size) != 0) return kResTableHead;
  const ResHeadCore& h = head.stResHead;
  if (expectedName && !(flags & 1u) && std::strncmp(expectedName, h.szName, sizeof h.szName) != 0)
    return kResTableName;
  // Longer rows are accepted and cut to the record; shorter ones would make the copy run into the
  // next row.
  if (h.iUnit < recordSize) return kResTableUnit;
  // Trailing bytes need room too: 10 records of 16 bytes with an iBuff of 8 take 168.
  const int64_t needed = int64_t{h.iCount} * recordSize + head.stResHeadExt.iBuff;
  if (needed > capacity) return kResTableCapacity;
  const uint8_t* row = data + head.stResHeadExt.iDataOffset;
  uint8_t* out = dest;
  // Source and destination advance by different steps. With iUnit 20 and recordSize 16, the last 4
  // bytes of each row are left out.
  for (int32_t i = 0; i < h.iCount; ++i, row += h.iUnit, out += recordSize)
    std::memcpy(out, row, static_cast<size_t>(recordSize));
  // After the loop, row stands just past the last row, where the trailing bytes begin, and out
  // just past the last record.
  if (head.stResHeadExt.iBuff > 0) std::memcpy(out, row, static_cast<size_t>(head.stResHeadExt.iBuff));
  return h.iCount;
}

int32_t ResTableOpenRows(const char* path, int32_t fileRowSize, ResTableFile* file, int32_t* count) {
  // Zeroed before any return, so a caller that ignores the code sees no rows.
  if (count) *count = 0;
  if (!file || !count) return kResTableHead;
  // All load failures become one code here; the more exact one is dropped.
  if (ResTableLoad(path, file) != 0) return kResTableHead;
  // Rows shorter than the record cannot be read, and the rows cut to the
  // record leave no room for trailing bytes.
  if (fileRowSize <= 0 || file->head.stResHead.iUnit < fileRowSize || file->head.stResHeadExt.iBuff > 0) {
    *file = ResTableFile{};
    return kResTableCapacity;
  }
  *count = file->head.stResHead.iCount;
  return 0;
}

int32_t ResTableReadRows(const char* path, int32_t fileRowSize, std::vector<uint8_t>* rows, int32_t* count) {
  if (count) *count = 0;
  if (rows) rows->clear();
  if (!rows || !count) return kResTableHead;
  ResTableFile file;
  int32_t n = 0;
  const int32_t rc = ResTableOpenRows(path, fileRowSize, &file, &n);
  if (rc != 0) return rc;
  // Appended row by row rather than resized, so nothing is zero-filled
  // before it is overwritten.
  rows->reserve(static_cast<size_t>(int64_t{n} * fileRowSize));
  // Rows end up packed: with fileRowSize 16, row 2 starts at byte 32 whatever iUnit is.
  for (int32_t i = 0; i < n; ++i) rows->insert(rows->end(), file.Row(i), file.Row(i) + fileRowSize);
  *count = n;
  return 0;
}

}  // namespace GamePlay
