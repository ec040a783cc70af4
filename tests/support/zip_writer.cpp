/*
 * Builds zip archives in one of two ways per entry. A plain body goes to minizip to compress; an
 * entry with trailing zeros is deflated here and written raw, so a huge unpacked size costs
 * little. Raw entries need their unpacked size and CRC supplied on closing.
 */
#include "support/zip_writer.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include "platform/paths.h"

namespace lbtest {

namespace {

// Deflates `in` into `out`, ending with `flush`.
void Deflate(z_stream& s, const std::string& in, int flush, std::string* out) {
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  s.avail_in = static_cast<uInt>(in.size());
  char buf[1 << 16];
  // A completely filled buffer may mean more output is waiting, so the loop ends only when deflate
  // leaves room.
  do {
    s.next_out = reinterpret_cast<Bytef*>(buf);
    s.avail_out = sizeof buf;
    deflate(&s, flush);
    out->append(buf, sizeof buf - s.avail_out);
  } while (s.avail_out == 0);
}

// The body and its zeros as one raw deflate stream, with the CRC and size
// of what it unpacks to. A full flush after each block of zeros makes every
// block's compressed bytes the same, so a gigabyte costs one block's work.
void DeflateWithZeros(const ZipEntry& e, std::string* out, uLong* crc) {
  z_stream s{};
  // Negative window bits leave out the zlib header and trailer, as zip entries require.
  deflateInit2(&s, 6, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
  Deflate(s, e.body, Z_FULL_FLUSH, out);
  *crc = crc32(0L, reinterpret_cast<const Bytef*>(e.body.data()), static_cast<uInt>(e.body.size()));
  const std::string block(1u << 20, '\0');
  std::string packed;
  Deflate(s, block, Z_FULL_FLUSH, &packed);
  const uLong blockCrc = crc32(0L, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(block.size()));
  uint64_t left = e.zeros;
  // The copies join up because each full flush ends on a byte boundary and forgets earlier data.
  // With zeros at 2.5 MiB, two copies are appended and 512 KiB remain for rest.
  for (; left >= block.size(); left -= block.size()) {
    out->append(packed);
    *crc = crc32_combine(*crc, blockCrc, static_cast<z_off_t>(block.size()));
  }
  const std::string rest(left, '\0');
  // Needed even when rest is empty: Z_FINISH writes the stream's final block.
  Deflate(s, rest, Z_FINISH, out);
  *crc = crc32_combine(*crc, crc32(0L, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(rest.size())),
                       static_cast<z_off_t>(rest.size()));
  deflateEnd(&s);
}

}  // namespace

bool MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  lb::MakeDirs(path.substr(0, path.rfind('/')));
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (z == nullptr) return false;
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    // Unix file modes sit in the upper 16 bits of the external attributes.
    if (e.link) info.external_fa = static_cast<uLong>(S_IFLNK | 0777) << 16;
    const int raw = e.zeros > 0 ? 1 : 0;
    ok = ok && zipOpenNewFileInZip4_64(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, raw,
                                       -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0,
                                       e.body.size() + e.zeros > 0xFFFFFFFFu) == ZIP_OK;
    if (!raw) {
      zipWriteInFileInZip(z, e.body.data(), static_cast<unsigned>(e.body.size()));
      zipCloseFileInZip(z);
      continue;
    }
    std::string packed;
    uLong crc = 0;
    DeflateWithZeros(e, &packed, &crc);
    zipWriteInFileInZip(z, packed.data(), static_cast<unsigned>(packed.size()));
    zipCloseFileInZipRaw64(z, e.body.size() + e.zeros, crc);
  }
  // zipClose comes first so that the archive is closed even when ok is already false.
  return zipClose(z, nullptr) == ZIP_OK && ok;
}

}  // namespace lbtest
