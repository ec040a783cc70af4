// Listener of a download's outcome; every callback gets the file name the
// requester queued (not a path) and runs on the main thread.
#pragma once

#include <string>

namespace GamePlay {

class DownResultHandler {
 public:
  virtual ~DownResultHandler() = default;
  virtual void OnFinish(const std::string& name) = 0;
  virtual void OnError(const std::string& name) { (void)name; }
  virtual void OnFileError(const std::string& name) { (void)name; }
  // percent is 0 to 100.
  virtual void OnProgress(const std::string& name, int percent) { (void)name; (void)percent; }
};

}  // namespace GamePlay
