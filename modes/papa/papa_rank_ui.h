// The PaPa ranking's screen, the window of stage 40: the title, the time to
// the next rank renewal, the player's own panel (name, head, place as a
// crown or digits, the player's PaPa rank of the song selection), the list
// of ranked players with the player's own row lit, the tips of the empty
// cases, and home, help (the rules popup) and share buttons. Pulling the
// list past its end asks the stage for the next page.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

class FloorDetailUIImpl;

// Layout class of "Tap/PaPaRank.uilayout".
class PaPaRank : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "PaPaRank";

  MYUI::Button* btnShare = nullptr;
  MYUI::Picture* picEffShare = nullptr;
  MYUI::Button* btnHome = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Label* LabelNoRankTips = nullptr;
  MYUI::Button* btnHelp = nullptr;
  MYUI::Label* lblTips = nullptr;
  MYUI::Panel* pnlRankRenewTimeTips = nullptr;
  MYUI::Label* lblRankRenewPrefix = nullptr;
  MYUI::Label* lblRankRenewTime = nullptr;
  MYUI::ListBoxAdv* lstRank = nullptr;
  MYUI::Label* lblNoFriendTips = nullptr;
  MYUI::Panel* pnlChampionRank = nullptr;
  MYUI::Label* lblNoRankTips = nullptr;
  MYUI::Panel* pnlRankNum = nullptr;
  MYUI::MultiPicture* mpicRank2 = nullptr;
  MYUI::MultiPicture* mpicRank3 = nullptr;
  MYUI::MultiPicture* mpicRank1 = nullptr;
  MYUI::MultiPicture* mpicTop3 = nullptr;
  MYUI::Picture* picEffChampionLight = nullptr;
  MYUI::Picture* picChampionProfile = nullptr;
  MYUI::MultiPicture* mpicProfileFrame = nullptr;
  MYUI::Label* lblChampionName = nullptr;
  MYUI::Picture* picEffChampionCrown = nullptr;
  MYUI::Picture* picEffChampionSunshine = nullptr;
  MYUI::Label* lblNoChampionTips = nullptr;
  MYUI::Panel* pnlHaveChampionNum = nullptr;
  MYUI::Label* lblChampionNum = nullptr;
  MYUI::Label* lblChampionNumDecription = nullptr;
  MYUI::Picture* picEffVertBar = nullptr;
  MYUI::Picture* picEffBG = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaRank>> Bindings();
  // The window, made hidden on the UI root; the stage keeps it.
  static MYUI::Window* Create();
};

namespace GamePlay {

class PaPaRankImpl : public PaPaRank, public IShareHandler {
 public:
  static constexpr int32_t kShareId = 110;
  // The name label keeps this much of its width free.
  static constexpr int32_t kOwnNameMargin = 30;

  static PaPaRankImpl* Create();
  PaPaRankImpl();

  void Open();
  void Close();
  void Prepare();
  // After a new login: an empty list and an own panel that shows nothing.
  void Refresh() override;
  void Tick(int32_t ms);
  void ShowRenewCountdown(int32_t remainingMs);

  void AddRankEntry(int32_t rank, const std::string& openId, const std::string& nickname, int32_t score);
  int32_t GetEntryCount() const;
  void ClearRankList();
  void RefreshRowPictures();
  void ShowNoFriendTips(bool shown);
  void SetOwnRank(int32_t rank);
  void SetChampionCount(int32_t count);

  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;
  void OnShareBoardOpen() override;
  void OnShareBoardClose() override;
  void OnShareEnd() override;

  int32_t OwnRank() const { return ownRank_; }
  bool IsSharing() const { return sharing_; }
  FloorDetailUIImpl* RulesPopup() const { return rulesPopup_; }

 private:
  // Not sharing, a place of 1 or more, and the share id allowed.
  bool ShareAllowed() const;
  void ShowShareButton();

  FloorDetailUIImpl* rulesPopup_ = nullptr;
  int32_t ownRank_ = 0;
  bool sharing_ = false;
  // Set once the texts that never change are written; the window lives as
  // long as the process.
  bool fixedTextsSet_ = false;
  // The offset past the list's end that last asked for a page; -1: none,
  // so the next pull past the end asks.
  int32_t pageAskedAt_ = -1;
};

}  // namespace GamePlay
