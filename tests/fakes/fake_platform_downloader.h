// A platform downloader that only writes down what the download manager
// asks of it; the test plays the platform's reports by calling the
// manager's callbacks itself.
#pragma once

#include <string>
#include <vector>

#include "data/download_manager.h"

namespace lbtest {

class FakePlatformDownloader : public GamePlay::PlatformDownloader {
 public:
  void Start(const std::string& url, const std::string& name, int expectedLength, const std::string& folder,
             int width, int height) override {
    (void)expectedLength;
    (void)width;
    (void)height;
    log.push_back("start " + folder + "/" + name + " " + url);
  }
  void Stop() override { log.push_back("stop"); }
  std::vector<std::string> log;
};

}  // namespace lbtest
