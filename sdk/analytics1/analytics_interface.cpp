#include "sdk/analytics1/analytics_interface.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/log.h"

bool AnalyticsInterface::onAppLogUploadAction(const std::string& line, bool isRealTime, const std::string& savePath) {
  int fd = ::open(savePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = line + "\n";
  // One write per line keeps lines of several threads whole in the file.
  bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (isRealTime) LB_LOG("AnalyticsInterface: upload of the app log asked (no collector here)");
  return whole;
}

bool AnalyticsInterface::onDirectUserAction(const std::string& name, bool isSucceed, long long elapse,
                                            long long size, const std::map<std::string, std::string>& params,
                                            bool) {
  if (name.empty()) return false;
  LB_LOG("AnalyticsInterface: event %s succeed=%d elapse=%lld size=%lld params=%zu", name.c_str(), isSucceed ? 1 : 0,
         elapse, size, params.size());
  return true;
}
