#include "support/zip_writer.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include "platform/paths.h"

namespace lbtest {

bool MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  lb::MakeDirs(path.substr(0, path.rfind('/')));
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (z == nullptr) return false;
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    if (e.link) info.external_fa = static_cast<uLong>(S_IFLNK | 0777) << 16;
    ok = ok && zipOpenNewFileInZip4(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                    -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20,
                                    0) == ZIP_OK;
    zipWriteInFileInZip(z, e.body.data(), static_cast<unsigned>(e.body.size()));
    if (e.zeros > 0) {
      const std::string block(1u << 20, '\0');
      for (uint64_t left = e.zeros; left > 0;) {
        const unsigned n = static_cast<unsigned>(left < block.size() ? left : block.size());
        zipWriteInFileInZip(z, block.data(), n);
        left -= n;
      }
    }
    zipCloseFileInZip(z);
  }
  return zipClose(z, nullptr) == ZIP_OK && ok;
}

}  // namespace lbtest
