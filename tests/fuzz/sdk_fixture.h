// What the game SDK's fuzz targets share: a data folder and an information
// file of their own under /tmp, the SDK's stores fresh, and the SDK server
// client replaced by the recording double, so nothing leaves the process.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/fakes/recording_openapi_http.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/timers.h"
#include "sdk/game/lq_interface.h"
#include "sdk/game/lq_platform.h"

namespace fuzzsdk {

class Observer : public LQPlatformObserver {
 public:
  void OnLoginNotify(LoginRet&) override {}
  void OnShareNotify(ShareRet&) override {}
  void OnWakeupNotify(WakeupRet&) override {}
  void OnRelationNotify(RelationRet&) override {}
  void OnLocationNotify(RelationRet&) override {}
  void OnGetLocationNotify(LocationRet&) override {}
  void OnFeedbackNotify(int, const std::string&) override {}
  std::string OnExtCrashMessageNotify() override { return {}; }
};

struct Sdk {
  std::string root = "/tmp/lanebeat_fuzz_sdk_" + std::to_string(getpid());
  lbtest::RecordingOpenApiHttp server;
  Observer observer;
  Sdk() {
    lb::SetLogMuted(true);
    lb::MakeDirs(root + "/bundle");
    lb::SetBundleDir(root + "/bundle");
    lb::SetDataDir(root + "/data");
    lb::EnsureDataFolders();
    if (FILE* f = std::fopen((root + "/bundle/Info.xml").c_str(), "wb")) {
      std::fputs(
          "<plist><dict><key>LumoAppID</key><string>100000001</string><key>NRAppID</key>"
          "<string>nr0000000000000001</string><key>SdkBodyKey</key><string>vexavexavexavexa</string>"
          "<key>LumoAppKey</key><string>lumo-app-key-7f3c21a9d04e</string></dict></plist>",
          f);
      std::fclose(f);
    }
    lb::Defaults::Standard().Reload();
    LQPlatform::GetInstance();
  }
  // After each input: what it scheduled or recorded is dropped.
  void Settle() {
    lb::Timers::Main().Clear();
    server.calls.clear();
    server.checks.clear();
  }
};

}  // namespace fuzzsdk
