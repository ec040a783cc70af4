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
#include "gameplay/screens/result_screen.h"
#include "ui/control_binding.h"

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

class SummarizeUI : public ResultScreenUI {
 public:
  static constexpr const char* kScreen = "Summarize";
  // The share board's kind for a key-mode result; the stage resets it.
  static constexpr int32_t kShareKind = 101;
  static constexpr int kControlCount = 52;

  // The result screen as its behaviour object, hidden, added to the UI
  // manager's root.
  static GamePlay::SummarizeUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<SummarizeUI>> Bindings();

  MYUI::MultiPicture* ModeLogo = nullptr;
  MYUI::Label* lblExp = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Picture* picRaceMark = nullptr;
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
