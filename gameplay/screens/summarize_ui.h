// The layout class of the result screen that follows a finished key-mode
// song: "Tap/Summarize.uilayout" and its 51 named controls. It holds no
// behaviour; GamePlay::SummarizeUIImpl fills it (counts, score, rank, song
// picture, experience, role) and takes its buttons.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/share_handler.h"
#include "core/down_result_handler.h"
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

namespace GamePlay {
class SummarizeUIImpl;
}

class SummarizeUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "Summarize";
  // The share board's kind for a key-mode result; the stage resets it.
  static constexpr int32_t kShareKind = 101;
  static constexpr int kControlCount = 51;

  // The result screen as its behaviour object, hidden, added to the UI
  // manager's root.
  static GamePlay::SummarizeUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<SummarizeUI>> Bindings();

  MYUI::MultiPicture* ModeLogo = nullptr;
  MYUI::Button* btnExp = nullptr;
  MYUI::Label* lblExp = nullptr;
  MYUI::Button* btnLevel = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Picture* Picture32 = nullptr;
  MYUI::Picture* Picture33 = nullptr;
  MYUI::Picture* Picture31 = nullptr;
  MYUI::Picture* Picture27 = nullptr;
  MYUI::Picture* Picture26 = nullptr;
  MYUI::Picture* Picture25 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture23 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Picture* Picture19 = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture34 = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Label* Label13 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Picture* picEnergyIcon = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Panel* PanelRoleTip = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvProperty = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Picture* picBGEffect = nullptr;
};

namespace GamePlay {

// The result screen's behaviour: counts, best score, ranks, the chart's
// key mode and difficulty, the song and the player, the grade pictures,
// experience, role-skill effects, and its four buttons. The rolling digits
// and the static grade are the stage's boards over it.
class SummarizeUIImpl : public SummarizeUI, public IShareHandler, public DownResultHandler {
 public:
  static SummarizeUIImpl* Create();
  SummarizeUIImpl();
  ~SummarizeUIImpl() override;

  void Reset(bool inVersusRoom, bool skillsBlocked);
  void HideAll();
  void SetButtons();
  void ShowWaiting();
  void SetCounts(int32_t perfect, int32_t great, int32_t miss, int32_t maxCombo);
  void SetBestScore(int32_t value);
  void SetRankPosition(int32_t value);
  void SetRankValues(int32_t a, int32_t b);
  void SetRaceValue(int32_t value);
  void SetModeLabel(int32_t keyMode);
  void SetSongInfo();
  void SetExperience(int32_t value);
  void SetSkillList(int32_t score, int32_t experience);
  void SetNewRecordMark(bool on);
  void SetShareEffect(bool on);
  // k = 7 - grade code; outside 0..6 nothing.
  void ShowGrade(int32_t k);
  void ShowGradeEffect(int32_t k);
  void RefreshShareButton();
  bool IsShareButtonVisible() const;
  bool CanShowShare() const;
  void ShowUnlockNotice(int32_t level);
  void SetShareMode(bool sharing);
  void Update() {}
  using SummarizeUI::Update;

  // The song's title picture from the caches folder when it decodes;
  // otherwise `Picture22` keeps what it shows.
  void ShowRolePicture();

  // The title picture's download; failures leave the picture as it is.
  void OnFinish(const std::string& name) override;

  void OnShareBoardOpen() override;
  void OnShareBoardClose() override;
  void OnShareEnd() override;

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  bool inVersusRoom = false;
  bool roleSkillsBlocked = false;
  // Levels and lowest grades of the share rule (GameConfig.xml's
  // ShareLevelRanges: "low-high:grade" three times, comma-separated).
  struct ShareRange {
    int32_t low = 0, high = 0, grade = 0;
  };
  static std::vector<ShareRange> ShareRanges();
};

}  // namespace GamePlay
