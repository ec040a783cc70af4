// The game SDK's facade over a data folder and an information file of the
// test's own, with a recording server client and a recording observer; the
// SDK's singletons and the neighbouring SDKs' records start fresh.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/recording_openapi_http.h"
#include "platform/defaults.h"
#include "platform/paths.h"
#include "platform/timers.h"
#include "sdk/analytics1/analytics_interface.h"
#include "sdk/analytics2/zeda.h"
#include "sdk/crash/crash_reporter.h"
#include "sdk/game/db_helper.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/lq_interface.h"
#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/orvik_img_manger.h"
#include "sdk/push/hv_push.h"
#include "sdk/social1/lumo_policy.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace sdktest {

// Gives a test of the game SDK a world of its own: a temporary bundle and data folder, an
// information file, a clock that the test moves, and an observer that copies what the SDK delivers
// into lists. SetUp writes the file and then resets the singletons, so that none carries state
// over from an earlier test; TearDown takes the hooks out again before the folders go. The
// observer hears nothing until a test passes it to LQSetObserver.
class RecordingObserver : public LQPlatformObserver {
 public:
  void OnLoginNotify(LoginRet& ret) override { logins.push_back(ret); }
  void OnShareNotify(ShareRet& ret) override { shares.push_back(ret); }
  void OnWakeupNotify(WakeupRet& ret) override { wakeups.push_back(ret); }
  void OnRelationNotify(RelationRet& ret) override { relations.push_back(ret); }
  void OnLocationNotify(RelationRet& ret) override { locations.push_back(ret); }
  void OnGetLocationNotify(LocationRet& ret) override { fixes.push_back(ret); }
  void OnFeedbackNotify(int flag, const std::string& desc) override { feedbacks.push_back({flag, desc}); }
  std::string OnExtCrashMessageNotify() override { return crashText; }

  std::vector<LoginRet> logins;
  std::vector<ShareRet> shares;
  std::vector<WakeupRet> wakeups;
  std::vector<RelationRet> relations;
  std::vector<RelationRet> locations;
  std::vector<LocationRet> fixes;
  std::vector<std::pair<int, std::string>> feedbacks;
  std::string crashText;
};

constexpr const char* kLumoId = "100000001";
constexpr const char* kNrId = "nr0000000000000001";

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Info("");
    // The folders were already switched when the members were built; reloading drops values still
    // held from the folders before.
    lb::Defaults::Standard().Reload();
    ResetTableHelpersForTesting();
    OrvikImgManger::ResetForTesting();
    LQPlatform::ResetForTesting();
    LQInterfaceImpl::ResetForTesting();
    AnalyticsInterface::ResetForTesting();
    Zeda::ResetForTesting();
    ConfigManager::ResetForTesting();  // the Lumo policy cache lives in this test's folder
    CrashReporter::sharedInstance()->ResetForTesting();
    HVMPush::ResetForTesting();
    // The clock reads the member at each call, so a test moves time by changing now. The function
    // holds this fixture's address and therefore has to be removed in TearDown.
    OpenApiCommon::SetClockForTesting([this] { return now; });
  }
  void TearDown() override {
    LQPlatform::ResetForTesting();
    LQInterfaceImpl::ResetForTesting();
    lb::Timers::Main().Clear();
    OpenApiCommon::SetClockForTesting(nullptr);
    OrvikImgManger::ResetForTesting();
    ResetTableHelpersForTesting();
    // The folders are given back before the reload, so that the defaults are read from the usual
    // place and not from this test's directory.
    folders_.reset();
    lb::Defaults::Standard().Reload();
  }
  // The information file: the platform ids, then `more`.
  void Info(const std::string& more) {
    // The whole file is written anew each time, so keys from an earlier call are gone unless they
    // are passed again. The extra text goes into the dictionary as it is and must consist of
    // complete key and value elements.
    dir_.Write("bundle/Info.xml", std::string("<plist><dict><key>LumoAppID</key><string>") + kLumoId +
                                      "</string><key>NRAppID</key><string>" + kNrId + "</string>" + more +
                                      "</dict></plist>");
  }
  LQPlatform* Sdk() { return LQPlatform::GetInstance(); }
  lb::Defaults& Defaults() { return lb::Defaults::Standard(); }
  // A stored login of `platform` (which becomes the current platform).
  void Store(const LoginRet& ret) { ASSERT_TRUE(LQAuthRecord::SaveLoginRecord(ret)); }
  // No row in the permission table: everything is granted.
  void GrantAll() { PermissionDBHeper::shareInstance()->deleteWith(nullptr); }

  // Only builds the record; Store saves it. Tokens are given as type, value and expiry, with the
  // expiry in seconds on the scale of now.
  static LoginRet Login(int platform, const std::string& openId, std::vector<TokenRet> tokens, int flag = 0) {
    LoginRet r;
    r.flag = flag;
    r.platform = platform;
    r.open_id = openId;
    r.token = std::move(tokens);
    return r;
  }

  int64_t now = 1700000000;
  lbtest::ScopedLogMute mute_;
  lbtest::TempDir dir_;
  // Has to stand after dir_, because members are initialised in order and this one needs its path.
  // The pointer lets TearDown end the switch before the fixture itself is destroyed.
  std::unique_ptr<lbtest::ScopedFolders> folders_ =
      std::make_unique<lbtest::ScopedFolders>(dir_.path() + "/bundle", dir_.path() + "/data");
  lbtest::RecordingOpenApiHttp server_;
  RecordingObserver observer_;
};

}  // namespace sdktest
