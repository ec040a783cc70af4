// The player's guild matches (a window of stage 66): per match the
// opponent, the outcome or a waiting line, what it brings, and for a
// decided match the button that opens both plays side by side.
//
// Rows carry their 1-based place in the match ids rather than the id, so a
// row of a list that has since been replaced finds no match to ask for.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/protocol/shared_structs.h"
#include "ui/control_binding.h"
#include "ui/window.h"

struct FetchPvpInfoResponse;

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Picture;
}  // namespace MYUI

class GuildPvpListUIImpl;
class GuildPvpListUIImplEvent;

// Layout class of "Tap/GuildPvpList.uilayout"; members in binding order.
class GuildPvpListUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* BlankDesc = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Picture* Picture6 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildPvpListUI>> Bindings();
  // Makes the window (hidden) under the UI root; the behaviour object.
  static GuildPvpListUIImpl* Create();
};

class GuildPvpListUIImpl : public GuildPvpListUI {
 public:
  // The outcomes of a listed match.
  // The outcomes of a listed match; others (3 among them) show no
  // description.
  enum Outcome : int32_t { kWaiting = 0, kWon = 1, kLost = 2, kDrawn = 4 };
  // System parameters: what a won (and a waiting) match brings the guild,
  // a lost one, a drawn one.
  static constexpr int32_t kParamWin = 170, kParamLose = 172, kParamDraw = 174;

  static GuildPvpListUIImpl* Create();
  GuildPvpListUIImpl();

  void SetListener(GuildPvpListUIImplEvent* listener) { listener_ = listener; }
  void InitTexts();
  void Open();
  void Close();
  // Replaces the rows with the guild-room matches of the answer.
  void FillResultList(const FetchPvpInfoResponse& answer);

  const std::vector<LongId>& MatchIds() const { return matchIds_; }

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;

 private:
  GuildPvpListUIImplEvent* listener_ = nullptr;
  std::vector<LongId> matchIds_;
};
