#include "platform/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/set_aside.h"

namespace lb {

namespace {
std::atomic<bool> gStopBeforeRename{false};

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

void SetJsonWriteStopsBeforeRenameForTesting(bool stop) { gStopBeforeRename = stop; }

std::string DumpJson(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ParseJson(const std::string& text) {
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

nlohmann::json ReadJsonObjectFile(const std::string& path, const char* owner) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return nlohmann::json::object();
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  nlohmann::json object = ParseJson(text);
  if (object.is_discarded() || !object.is_object()) {
    SetAside(path, owner, "is not a JSON object; starting empty");
    return nlohmann::json::object();
  }
  return object;
}

bool WriteJsonObjectFile(const std::string& path, const nlohmann::json& object, const char* owner) {
  const std::string folder = Folder(path);
  if (!MakeDirs(folder)) {
    LB_LOG("%s: cannot create %s", owner, folder.c_str());
    return false;
  }
  ::chmod(folder.c_str(), 0700);
  const std::string temp = path + ".tmp";
  const std::string text = DumpJson(object, 1);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    LB_LOG("%s: cannot write %s: %s", owner, temp.c_str(), std::strerror(errno));
    return false;
  }
  ::fchmod(fd, 0600);
  size_t done = 0;
  while (done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  const bool whole = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!whole) {
    ::unlink(temp.c_str());
    LB_LOG("%s: writing %s failed", owner, temp.c_str());
    return false;
  }
  if (gStopBeforeRename) return false;
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    LB_LOG("%s: cannot replace %s: %s", owner, path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace lb
