/*
 * Unpacks a cached archive by way of a temporary folder, and reads single entries into memory.
 * UnzipCachedFile checks its path arguments, has ExtractAll write the entries into a fresh folder
 * beside the target, and calls MoveInto only after ExtractAll succeeded. The cause of a failure
 * travels back through one UnzipFailure pointer that the steps share. ReadZipEntry stands apart:
 * it writes nothing to disk and reports a failure only by its result and the log.
 */
#include "platform/unzip.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unzip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

// A folder argument: empty, or a relative path of safe components (outer
// slashes are ignored).
bool CleanFolder(const char* in, std::string* out) {
  std::string s = in ? in : "";
  while (!s.empty() && s.front() == '/') s.erase(s.begin());
  while (!s.empty() && s.back() == '/') s.pop_back();
  *out = s;
  // Empty is allowed and stands for the caches folder itself; "/a/b/" has become "a/b" by here.
  return s.empty() || lb::IsSafeRelativePath(s);
}

bool SafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  std::string rel = name;
  if (rel.back() == '/') rel.pop_back();  // a folder entry
  return lb::IsSafeRelativePath(rel);
}

// The high byte of the version field names the host system, and on these hosts the upper 16 bits
// of the external attributes are the Unix mode. Attributes of 0xA1FF0000 give mode 0xA1FF, whose
// type bits 0xA000 mean a symbolic link.
bool IsLink(const unz_file_info64& info) {
  const unsigned host = info.version >> 8;
  if (host != 3 && host != 19) return false;  // Unix and OS X keep modes
  return ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

using enum UnzipFailure;

// Names the cause of a failed unpacking; the value a failing step returns.
bool Failed(UnzipFailure* why, UnzipFailure kind) {
  *why = kind;
  return false;
}

bool ExtractAll(unzFile zip, const fs::path& into, const UnzipRules& rules, UnzipFailure* why) {
  uint64_t total = 0;
  int rc = unzGoToFirstFile(zip);
  if (rc == UNZ_END_OF_LIST_OF_FILE) return true;
  std::vector<char> buf(64 * 1024);
  while (rc == UNZ_OK) {
    unz_file_info64 info{};
    char name[1024];
    LB_FAIL_IF(unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK,
               Failed(why, kDamaged), "UnzipCachedFile unreadable entry");
    const std::string entry = name;
    LB_FAIL_IF(info.size_filename >= sizeof name, Failed(why, kDamaged), "UnzipCachedFile entry name too long");
    LB_FAIL_IF(!SafeEntryName(entry), Failed(why, kDamaged), "UnzipCachedFile refused entry %s", entry.c_str());
    LB_FAIL_IF(IsLink(info), Failed(why, kDamaged), "UnzipCachedFile refused link %s", entry.c_str());
    // The name and link checks come first, so an unsafe entry refuses the archive even if it is
    // unwanted; a skipped entry does not count towards the size limit.
    if (rules.wanted && !rules.wanted(entry)) {
      LB_LOG("UnzipCachedFile skipped %s: not an entry this archive may bring", entry.c_str());
      rc = unzGoToNextFile(zip);
      continue;
    }
    const fs::path dest = into / entry;
    std::error_code ec;
    if (entry.back() == '/') {
      fs::create_directories(dest, ec);
      LB_FAIL_IF(ec, Failed(why, kNotWritten), "UnzipCachedFile cannot make %s", entry.c_str());
    } else {
      // Sizes as stored are checked before anything is written; the bytes
      // read are held to them below, so a size that lies cannot pass.
      LB_FAIL_IF(info.uncompressed_size > rules.maxTotalBytes - total, Failed(why, kTooLarge),
                 "UnzipCachedFile refused: the archive unpacks to more than %llu bytes",
                 static_cast<unsigned long long>(rules.maxTotalBytes));
      // The total never exceeds maxTotalBytes, so the subtraction above cannot wrap. With a limit
      // of 100 and 60 used, an entry of 50 is refused because 50 > 40; comparing a sum instead
      // could overflow on a huge stored size.
      total += info.uncompressed_size;
      // An archive may hold a file without an entry for its folder. An error here goes unchecked
      // because the fopen below fails when the folder is missing.
      fs::create_directories(dest.parent_path(), ec);
      LB_FAIL_IF(unzOpenCurrentFile(zip) != UNZ_OK, Failed(why, kDamaged), "UnzipCachedFile cannot open %s",
                 entry.c_str());
      FILE* out = std::fopen(dest.c_str(), "wb");
      if (!out) {
        unzCloseCurrentFile(zip);
        LB_FAIL_IF(true, Failed(why, kNotWritten), "UnzipCachedFile cannot write %s", entry.c_str());
      }
      uint64_t written = 0;
      int n = 0;
      bool ok = true;
      bool stored = true;
      while ((n = unzReadCurrentFile(zip, buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
        written += static_cast<uint64_t>(n);
        if (written > info.uncompressed_size) {
          ok = false;
          break;
        }
        if (std::fwrite(buf.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
          stored = false;
          break;
        }
      }
      // n is 0 only at a regular end of the entry; it is negative after a read error and still
      // positive after a break.
      ok = ok && n == 0 && written == info.uncompressed_size;
      // fclose stands first in the expression so that the file is closed even after a failed
      // write; a failed final flush counts as not written.
      stored = std::fclose(out) == 0 && stored;
      // Closing checks the CRC of a fully read entry.
      ok = unzCloseCurrentFile(zip) == UNZ_OK && ok;
      // Must come before the check of ok: a failed write leaves n positive and so clears ok too,
      // and a full disk would be reported as a damaged archive.
      LB_FAIL_IF(!stored, Failed(why, kNotWritten), "UnzipCachedFile cannot write %s", entry.c_str());
      LB_FAIL_IF(!ok, Failed(why, kDamaged), "UnzipCachedFile damaged entry %s", entry.c_str());
    }
    rc = unzGoToNextFile(zip);
  }
  LB_FAIL_IF(rc != UNZ_END_OF_LIST_OF_FILE, Failed(why, kDamaged), "UnzipCachedFile damaged directory");
  return true;
}

// Moves every file of `from` into `to`, replacing files of the same name.
bool MoveInto(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), from, ec);
    const fs::path dest = to / rel;
    // The iterator visits a folder before its contents, so the parent in the target exists by the
    // time a file is renamed into it.
    if (it->is_directory()) {
      fs::create_directories(dest, ec);
    } else {
      fs::rename(it->path(), dest, ec);
    }
    LB_FAIL_IF(ec, false, "UnzipCachedFile cannot move %s into place", rel.c_str());
  }
  return !ec;
}

}  // namespace

bool UnzipCachedFile(const char* folder, const char* file, const char* target, const UnzipRules& rules,
                     UnzipFailure* failure) {
  using enum UnzipFailure;
  UnzipFailure ignored = kNone;
  UnzipFailure* why = failure ? failure : &ignored;
  *why = kNone;
  std::string dir, into;
  const std::string name = file ? file : "";
  LB_FAIL_IF(!CleanFolder(folder, &dir) || !CleanFolder(target, &into) || !lb::IsSafeComponent(name),
             Failed(why, kRefusedPath), "UnzipCachedFile refused path %s/%s", folder ? folder : "", name.c_str());
  const fs::path caches = GetCachesPath();
  const fs::path archive = dir.empty() ? caches / name : caches / dir / name;
  const fs::path dest = into.empty() ? caches : caches / into;
  LB_LOG("unzip filename = %s", archive.c_str());

  unzFile zip = unzOpen64(archive.c_str());
  LB_FAIL_IF(!zip, Failed(why, kDamaged), "UnzipCachedFile cannot open %s", archive.c_str());
  std::error_code ec;
  fs::create_directories(dest.parent_path(), ec);
  // Made beside the target so that MoveInto can rename files within one filesystem; fs::rename
  // fails across filesystems. mkdtemp overwrites the X's in place, hence the mutable string.
  std::string tmpl = (dest.parent_path() / ".unzip-XXXXXX").string();
  const bool made = mkdtemp(tmpl.data()) != nullptr;
  if (!made) {
    *why = kNotWritten;
    LB_LOG("UnzipCachedFile cannot make a folder beside %s", dest.c_str());
  }
  bool ok = made && ExtractAll(zip, tmpl, rules, why);
  unzClose(zip);
  if (ok && !MoveInto(tmpl, dest)) {
    *why = kNotWritten;
    ok = false;
  }
  // Needed after success as well, since MoveInto renames only the files and leaves the emptied
  // folders behind.
  if (made) fs::remove_all(tmpl, ec);
  return ok;
}

bool ReadZipEntry(const std::string& archive, const std::string& entry, uint64_t maxBytes, std::string& out) {
  out.clear();
  unzFile zip = unzOpen64(archive.c_str());
  LB_FAIL_IF(!zip, false, "ReadZipEntry cannot open %s", archive.c_str());
  bool ok = false;
  unz_file_info64 info{};
  // The 1 asks for a case-sensitive match.
  if (unzLocateFile(zip, entry.c_str(), 1) != UNZ_OK) {
    LB_LOG("ReadZipEntry: %s holds no %s", archive.c_str(), entry.c_str());
  } else if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    LB_LOG("ReadZipEntry: %s: unreadable entry %s", archive.c_str(), entry.c_str());
  } else if (info.uncompressed_size > maxBytes) {
    LB_LOG("ReadZipEntry: %s: %s would be %llu bytes, more than %llu", archive.c_str(), entry.c_str(),
           static_cast<unsigned long long>(info.uncompressed_size), static_cast<unsigned long long>(maxBytes));
  } else if (unzOpenCurrentFile(zip) != UNZ_OK) {
    LB_LOG("ReadZipEntry: %s: cannot open %s", archive.c_str(), entry.c_str());
  } else {
    // Sized by what the entry says, read no further than that: a size that
    // lies fails the count or the CRC below.
    out.resize(static_cast<size_t>(info.uncompressed_size));
    uint64_t got = 0;
    int n = 0;
    char extra = 0;
    // Each read asks for at most 1 MiB, which keeps the length within an unsigned; an empty entry
    // skips the loop.
    while (got < out.size() &&
           (n = unzReadCurrentFile(zip, out.data() + got, static_cast<unsigned>(std::min<uint64_t>(out.size() - got, 1u << 20)))) > 0)
      got += static_cast<uint64_t>(n);
    // An entry stored as 10 bytes must give 10, and then 0 when asked for one more.
    const bool whole = got == out.size() && n >= 0 && unzReadCurrentFile(zip, &extra, 1) == 0;
    // Closing checks the CRC of an entry read to its end.
    ok = unzCloseCurrentFile(zip) == UNZ_OK && whole;
    if (!ok) LB_LOG("ReadZipEntry: %s: damaged entry %s", archive.c_str(), entry.c_str());
  }
  unzClose(zip);
  // Callers never see part of a damaged entry.
  if (!ok) out.clear();
  return ok;
}
