// The reward box screen (the window of stage 24): a closed chest, the
// opening that asks the server when it ends, and the reward it held: an
// amount of gold, energy, experience, diamonds or score, an item with its
// icon, a song with its cover, or a role with its picture, either of the
// last two possibly for a limited time. The short floors' points box that
// is not yet full shows its price first. Continue leaves by the box type.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "core/down_result_handler.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/image_ref.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct SongRecord;
struct MapStageInfo;
}  // namespace GamePlay

// [SECTION] layout class

// Layout class of "Tap/FloorRewardBox.uilayout".
class FloorRewardBoxUI : public MYUI::FixedWindow {
 public:
  static constexpr size_t kControlCount = 46;

  // the chest and its effects
  MYUI::Picture* PictureOpenChest = nullptr;
  MYUI::Picture* picEffBoxAnim = nullptr;
  MYUI::Picture* picEffOpenBoxSfx = nullptr;
  MYUI::Picture* picEffOpenBoxAddSfx = nullptr;
  MYUI::Picture* picEffBoxOpenedAnim = nullptr;
  MYUI::Picture* picEffBoxOpenedAddAnim = nullptr;
  MYUI::Picture* picEffLightSfx = nullptr;
  MYUI::Picture* picEffBgSfx = nullptr;
  MYUI::Picture* PictureRewardTip = nullptr;
  // amounts and items
  MYUI::Panel* PanelRewardOther = nullptr;
  MYUI::Label* LabelReward = nullptr;
  MYUI::Picture* PicGoldIcon = nullptr;
  MYUI::Picture* PicEnergyIcon = nullptr;
  MYUI::Picture* PicExpIcon = nullptr;
  MYUI::Picture* PictureDiamond = nullptr;
  MYUI::Picture* PictureScore = nullptr;
  MYUI::Picture* PicItemIcon = nullptr;
  // songs
  MYUI::Panel* PanelSong = nullptr;
  MYUI::Picture* PictureSongCover = nullptr;
  MYUI::Label* LabelSongName = nullptr;
  MYUI::Picture* PictureTextBGLeft = nullptr;
  MYUI::Picture* PictureTextBGMiddle = nullptr;
  MYUI::Picture* PictureTextBGRight = nullptr;
  MYUI::Label* LabelLimitTime = nullptr;
  MYUI::Picture* PictureLimitTimeBG = nullptr;
  MYUI::Picture* PictureSongRole = nullptr;
  MYUI::Picture* PictureSongTextAdd = nullptr;
  MYUI::Picture* PictureSongTextAddLoop = nullptr;
  MYUI::Picture* PictureEffHideSong = nullptr;
  MYUI::Picture* PictureEffRewardSong = nullptr;
  MYUI::Picture* picEffSongBaseAdd = nullptr;
  MYUI::Picture* picEffSongBaseAddLoop = nullptr;
  // roles
  MYUI::Panel* PanelRole = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Label* LabelRoleName = nullptr;
  MYUI::Label* LabelRoleLevel = nullptr;
  MYUI::Label* LabelRoleTimeLimit = nullptr;
  MYUI::Picture* PictureRoleLimitBG = nullptr;
  MYUI::Picture* PictureRoleTimeLimit = nullptr;
  // buttons
  MYUI::Button* btnOpen = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Panel* pnlButton2 = nullptr;
  MYUI::Button* btnShare = nullptr;
  MYUI::Button* btnOpenEx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FloorRewardBoxUI>> Bindings();
  // The screen, hidden on the UI root; the reward box stage keeps it.
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class RewardBoxUIImpl : public FloorRewardBoxUI, public GamePlay::DownResultHandler, public ScreenKit::ShareToggle {
 public:
  // Reward kinds of ShowReward.
  enum RewardKind : int32_t {
    kGold = 1,
    kEnergy = 2,
    kSong = 3,
    kItem = 5,
    kExperience = 6,
    kDiamonds = 7,
    kTimeLimitSong = 8,
    kRole = 9,
    kTimeLimitRole = 10,
    kScore = 11,
  };
  static constexpr int32_t kPointsBoxForPrice = 3;
  static constexpr int32_t kFriendsFloorBox = 7;

  static RewardBoxUIImpl* Create();
  RewardBoxUIImpl();
  ~RewardBoxUIImpl() override;

  // The closed box of `boxType`; types 5 and 15 open at once.
  void Reset();
  // The answer failed: closed again, to be opened once more.
  void OnOpenFailed() { Reset(); }
  void ShowReward(int32_t kind, int32_t id, int32_t amount);
  // The reward the friends' floor result already received.
  void ShowStoredReward(const GamePlay::MapStageInfo& record);
  void ShowPricePrompt(int32_t price);
  void Update(int elapsedMs);
  void PlayOpenAnimation();
  void ShowOpenButtons(bool shown);
  void ShowShareButtons(bool shown);
  void LeaveByBoxType();
  void SendPriceQuery();
  void SetItemIcon(int32_t iconId, bool download);
  void SetSongCover(const GamePlay::SongRecord* song, bool download);
  // Centres the song name and its three-piece background on x 320.
  void LayOutSongName(const std::string& text);
  // A reward row the table lacks: said, with the continue button.
  void ShowMissingRow(int32_t rowId);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;
  void OnProgress(const std::string& name, int percent) override {
    (void)name;
    (void)percent;
  }
  // The process-wide one-time setup runs again after this (tests make a
  // fresh window).
  static void ResetSetupForTesting();

  bool canOpen = false;
  MYUI::ImageRef coverPlaceholder;
  int32_t boxType = 0;
  int32_t pendingIconId = 0;

 private:
  void SetupOnce();
  int32_t ShareId() const;
  ShareParts PartsOfShare() override;
  void ShowShareControls(bool shown) override;
  void ShowAmount(int32_t kind, int32_t id, int32_t amount);
  void ShowSong(int32_t kind, int32_t id, int32_t amount);
  void ShowRole(int32_t kind, int32_t id, int32_t amount);
  // The open buttons after a song or role: hidden while the reward is
  // worth a share, else by type.
  void ShowOpenButtonsForShare();
};
