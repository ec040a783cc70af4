// The profile card popup: head picture, nickname, level and (for the
// player's own card) experience and the next song-unlock level, the shown
// role, the versus rank badge, membership and noble badges, then what the
// server adds (383): crowns, weekly and total floor records, the star
// value and the honours it has earned.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/down_result_handler.h"
#include "ui/control_binding.h"
#include "ui/window.h"

class RolePictureLoader;
class FloorDetailUIImpl;

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
class ProgressBar;
}  // namespace MYUI

// [SECTION] layout class

// Layout class of "Tap/PersonalInformation.uilayout".
class PersonalInformation : public MYUI::PopupWindow {
 public:
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Label* LabelCrownNum1 = nullptr;
  MYUI::Label* LabelCrownNum2 = nullptr;
  MYUI::Label* LabelCrownNum3 = nullptr;
  MYUI::Panel* PanelNextReward = nullptr;
  MYUI::Button* ButtonHelp = nullptr;
  MYUI::Label* LabelUnlockSong = nullptr;
  MYUI::Label* LabelUnlockSongCondition = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Button* ButtonLeft = nullptr;
  MYUI::Button* ButtonRight = nullptr;
  MYUI::ListBoxAdv* ListBoxGuild = nullptr;
  MYUI::Label* lblWeekFloorNum = nullptr;
  MYUI::Label* lblWeekFloorScore = nullptr;
  MYUI::Label* lblWeekFloorRank = nullptr;
  MYUI::Label* lblWeekFloorNumText = nullptr;
  MYUI::Label* lblWeekFloorScoreText = nullptr;
  MYUI::Label* lblWeekFloorRankText = nullptr;
  MYUI::Label* lblTotalFloorNum = nullptr;
  MYUI::Label* lblTotalFloorScore = nullptr;
  MYUI::Label* lblTotalFloorRank = nullptr;
  MYUI::Label* lblTotalFloorNumText = nullptr;
  MYUI::Label* lblTotalFloorScoreText = nullptr;
  MYUI::Label* lblTotalFloorRankText = nullptr;
  MYUI::Label* LabelLumoVip = nullptr;
  MYUI::MultiPicture* MPLumoVip = nullptr;
  MYUI::Label* LabelHonor = nullptr;
  MYUI::MultiPicture* MultiPictureNoble = nullptr;
  MYUI::Button* btnPvpRankLevel = nullptr;
  MYUI::MultiPicture* MultiPicture1 = nullptr;
  MYUI::MultiPicture* MultiPicture2 = nullptr;
  MYUI::Panel* pnlExp = nullptr;
  MYUI::ProgressBar* prgExp = nullptr;
  MYUI::Label* lblExp = nullptr;
  MYUI::Button* btnLevel = nullptr;
  MYUI::Picture* picPlayerProfile = nullptr;
  MYUI::MultiPicture* MPicPlayerProfileBG = nullptr;
  MYUI::Label* lblPlayerName = nullptr;
  MYUI::Picture* PictureMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PersonalInformation>> Bindings();
  // The popup, made hidden on the UI root.
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class PersonalInformationUIImpl : public PersonalInformation, public GamePlay::DownResultHandler {
 public:
  static constexpr int32_t kNameWidth = 150;
  static constexpr int32_t kNobleBadgeMaxOffset = 200;

  static PersonalInformationUIImpl* Create();
  PersonalInformationUIImpl();
  ~PersonalInformationUIImpl() override;

  void ShowOwnInfo();
  void SetInfo(const std::string& openId, int32_t level, const std::string& nickname, int32_t rolePictureId,
               int32_t rankLevel, int32_t nobleLevel, int32_t membershipLevel);
  void Show();
  void Close();
  void Reset();
  void SetCrowns(int32_t c1, int32_t c2, int32_t c3);
  void SetFloorRecord(int32_t weekCount, int32_t weekScore, int32_t weekRank, int32_t totalCount, int32_t totalScore,
                      int32_t totalRank);
  void SetHonour(int32_t starValue);
  void SetHonourIcon(MYUI::Picture* picture, const std::string& iconName, bool downloadAllowed);
  void ScrollHonourList(int32_t page);
  static int32_t GetNextUnlockLevel(int32_t level);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnFinish(const std::string& fileName) override;

  // The honour list and the captions are built once for the process.
  static bool HonourListBuilt;
  // Tests start the process afresh.
  static void ResetForTesting() { HonourListBuilt = false; }

 private:
  void AddHonourItem(int32_t id, int32_t starNeeded);
  int32_t ItemWidth() const;

  RolePictureLoader* RoleLoader = nullptr;
  FloorDetailUIImpl* HelpPopup = nullptr;
};
