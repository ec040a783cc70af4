// The shell as a test sees it: every bridge call recorded in order, the
// platform apps a test says are installed.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/shell_bridge.h"

namespace lbtest {

// Answers the game's calls to the platform shell without a device: actions are appended to calls
// as text, while questions are answered from fields the test sets. The getters leave no line, so a
// test that compares the whole list sees only what the game asked the shell to do.
class RecordingShellBridge : public ShellBridge {
 public:
  // Reports success each time; the login platform does not change with it, so a test sets
  // loginPlatform itself.
  bool AutoLogin() override {
    calls.push_back("AutoLogin");
    return true;
  }
  void LoginPlatform(int platform) override { calls.push_back("LoginPlatform " + std::to_string(platform)); }
  void LogoutAll() override { calls.push_back("LogoutAll"); }
  int GetLoginPlatform() override { return loginPlatform; }
  // True only for the numbers the test has put in installed, which starts out empty.
  bool IsPlatformInstalled(int platform) override { return installed.count(platform) != 0; }
  void OpenSdkUrl(const std::string& url) override { calls.push_back("OpenSdkUrl " + url); }
  void ShowSdkNotice(int type, const std::string& scene) override {
    calls.push_back("ShowSdkNotice " + std::to_string(type) + " " + scene);
  }
  void ShotScreen() override { calls.push_back("ShotScreen"); }
  void ShareWithPhoto(int shareId, int target) override {
    // The share id comes first, then the target: "ShareWithPhoto 3 2".
    calls.push_back("ShareWithPhoto " + std::to_string(shareId) + " " + std::to_string(target));
  }
  void ShareWithContent(int shareId, int target, const std::string& content) override {
    calls.push_back("ShareWithContent " + std::to_string(shareId) + " " + std::to_string(target) + " " + content);
  }
  // Only platform 2 has an app id here; any other number gives an empty string.
  std::string GetSdkAppId(int platform) override { return platform == 2 ? lumoAppId : std::string(); }
  // Leaves no line, so the frames shown between two actions do not lengthen the list.
  void ShowFrame() override {}
  void ShowNovice() override { calls.push_back("ShowNovice"); }
  void PlayStartMovie() override { calls.push_back("PlayStartMovie"); }
  void StopStartMovie() override { calls.push_back("StopStartMovie"); }
  void ScheduleLocalNotification(int seconds, const std::string& text) override {
    calls.push_back("ScheduleLocalNotification " + std::to_string(seconds) + " " + text);
  }
  void ClearLocalNotifications() override { calls.push_back("ClearLocalNotifications"); }

  std::vector<std::string> calls;
  std::set<int> installed;
  int loginPlatform = 0;
  std::string lumoAppId = "lumo-app";
};

}  // namespace lbtest
