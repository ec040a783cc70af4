// The social feature's answers to the screens' ports: the share log and its
// cards, the role data and its pictures, the player level and the personal
// information popups, the winner screens, the notices and the mail box.
// Each asks its manager or stage when called.
#pragma once

#include "screens/kit/notice_port.h"
#include "screens/kit/player_port.h"
#include "screens/kit/role_port.h"
#include "screens/kit/share_port.h"
#include "screens/kit/winner_port.h"

namespace GamePlay {

class SocialShares : public SharePort {
 public:
  bool CanShare(int32_t shareId) override;
  void ResetShareState(int32_t shareId) override;
  void OpenShareBoard(int32_t shareId, IShareHandler* handler, int32_t target) override;
  void ShareFromMainPage(int32_t shareId, int32_t target, const std::string& text) override;
  void ClearShareRecords() override;
  void SendShareReport() override;
  RankChangeShareView* CreateRankChangeShare() override;
  FloorSumShareView* CreateFloorSumShare() override;
};

class SocialRoles : public RolePort {
 public:
  bool ShowCurrentRolePicture(MYUI::Picture* picture, MYUI::Picture* defaultPicture) override;
  int32_t GetRolePictureId(int32_t roleId) override;
  bool HasCurrentRole() override;
  int32_t GetCurrentRolePictureId() override;
  int32_t GetCurrentRoleLevel() override;
  void ShowRoleHead(MYUI::Picture* picture, int32_t pictureId) override;
  void ResetRoleHead(MYUI::Picture* picture) override;
  void ShowCurrentRoleHd(MYUI::Picture* picture) override;
  int32_t ApplyRoleBonus(int32_t value) override;
  void ShowRolePicture(MYUI::Picture* picture, int32_t roleId) override;
  bool FindOwnedRoleName(int32_t roleId, std::string& name) override;
  bool FindTimeLimitRole(int32_t id, std::string& name, int32_t& level) override;
  int32_t GetOwnedRoleLevel(int32_t roleId) override;
};

class SocialPlayers : public PlayerPort {
 public:
  int32_t GetPlayerLevel() override;
  void ShowOwnProfile() override;
  void ShowPlayerInformation(const PlayerCard& card) override;
};

class SocialWinners : public WinnerPort {
 public:
  void ShowWinnerNotice(int32_t score, int32_t returnStage) override;
  void ShowWinnerRewardDesc() override;
};

class SocialNotices : public NoticePort {
 public:
  bool HasNewInnerNotices() override;
  MYUI::Window* GetPublicNoticeWindow() override;
  void SendFetchMessageCount() override;
  void CloseMainPagePopups() override;
};

}  // namespace GamePlay
