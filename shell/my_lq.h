// The game's one glue object to the game SDK: the platform app ids, the
// observer, how a platform login starts (fresh or from the stored record),
// logout, the screenshot that is shared and the shares themselves. Results
// come back through the observer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/glview.h"
#include "shell/my_lq_observer.h"

class MyLQ {
 public:
  static constexpr int kFramePermission = 0x00FFFFFF;
  static constexpr int kLumoPermission = 0x800066;
  // 300,000 seconds before the NR token runs out it is renewed.
  static constexpr int64_t kNrRefreshAheadSeconds = 300000;

  // Made on first use: app ids, then the observer registered with the SDK.
  static MyLQ* Instance();
  // Tests: a fresh glue over whatever facade is installed.
  static void ResetForTesting();

  void InitData();
  void InitObserver();

  bool AutoLogin();
  void LQLoginPlatform(int platform);
  void Logout();
  std::string GetAppID(int platform) const;
  int GetLoginPlat();
  bool IsPlatformInstalled(int platform);
  std::string GetCurrDate();
  void GetShotScreen();
  // The frame as shared: the central 960 x 640 area, a bigger screen's
  // scaled down to it.
  std::optional<lb::FrameImage> ShotScreen();
  void ShareWithContent(int shareId, bool isShareToFriend, const std::string& content);
  void ShareWithPhoto(int shareId, bool isShareToFriend);
  // `now` in Unix seconds (tests); the system clock otherwise.
  void RefreshNRToken(int64_t now = -1);
  std::string GetPfEx() const { return std::string(); }

  MyLQObserver* m_Observer = nullptr;
  std::optional<lb::FrameImage> m_ImgScreenShot;
  std::string m_szBundleID;
  std::string m_szLumoAppID;
  std::string m_szNRAppID;

  // The default invitation text, and the link when the share log has none.
  static const char* const kDefaultInvite;
  std::string DefaultInviteLink() const;

 private:
  MyLQ() = default;
};

// Cuts a read-back frame as the shares want it (see MyLQ::ShotScreen).
bool CropShareShot(const lb::FrameImage& in, lb::FrameImage* out);
