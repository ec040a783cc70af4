/*
 * Draws the progress over the steps of a map: station states, head pictures, gift markers and a
 * path of dots that lights up towards the current step. Show empties the map, ApplyProgress fills
 * it from the entries, and Update then moves the dot animation and the message timer on.
 * shownStepCount_ ties the parts together: it is the number of passed steps and also the index of
 * the current one, and gifts, scrolling and taps all go by it. The animation runs while
 * lastLitDot_ is below targetDot_.
 */
#include "screens/map/map_ui.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "net/protocol/subs_488_525.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/floor_detail/floor_detail.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/share_port.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/scroll.h"

namespace {

using Binding = MYUI::ControlBinding<MapUI>;

constexpr int kPointSound = 37;  // a dot lights
constexpr int kPassSound = 36;   // the path reaches the current step
constexpr float kGiftScale = 0.28f;
constexpr int32_t kGiftShiftX = -75, kGiftShiftY = 20;
// Scroll offsets by passed steps: up to `passed` steps the offset holds.
constexpr struct {
  int32_t passed, offset;
} kScrollTable[] = {{5, 0}, {7, 348}, {9, 572}, {10, 772}, {11, 874}, {13, 1056}, {15, 1274}, {20, 1342}};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::MapProgress* Progress() { return GamePlay::MapProgress::GetInstance(); }

void Shown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}

// A picture's loop effect, shown and playing additively.
void ShowLooping(MYUI::Control* c) {
  // There is no null test here, unlike in Shown; callers check the control first.
  c->SetVisible(true);
  c->SetLoopAnimOption(1);
  c->SetLoopAnimPlaying(true);
}

// One element of an array member, bound by name and class.
template <auto Member, size_t I>
Binding BindAt(const char* name) {
  using Array = std::remove_reference_t<decltype(std::declval<MapUI&>().*Member)>;
  using T = std::remove_pointer_t<typename Array::value_type>;
  // Member and index are template arguments, so both lambdas work without captures.
  return {name, [](MapUI& w, MYUI::Control* found) { (w.*Member)[I] = MYUI::ControlAs<T>(found); },
          [](const MapUI& w) -> MYUI::Control* { return (w.*Member)[I]; }};
}

struct BindingTable {
  // A deque does not move its strings when it grows at the end, so the c_str() pointers taken by
  // AddArray stay valid. A vector could relocate them. Copying the whole table would leave the new
  // bindings pointing into the old names.
  std::deque<std::string> names;  // stable storage for the bindings' names
  std::vector<Binding> list;

  template <auto Member, size_t... I>
  void AddArray(std::index_sequence<I...>, auto nameOf) {
    (list.push_back(BindAt<Member, I>(names.emplace_back(nameOf(static_cast<int32_t>(I))).c_str())), ...);
  }
  template <auto Member>
  void AddSteps(const char* prefix) {
    // The names count from 0, so the prefix Icon gives Icon0 for the first step.
    AddArray<Member>(std::make_index_sequence<MapUI::kSteps>(),
                     [prefix](int32_t i) { return prefix + std::to_string(i); });
  }
};

// Built once, on the first call, and kept until the program ends, so the span that Bindings
// returns stays valid.
const BindingTable& Table() {
  static const BindingTable table = [] {
    BindingTable t;
    using MYUI::Bind;
    t.list = {Bind<&MapUI::picMask>("picMask"),
              Bind<&MapUI::LabTitle>("LabTitle"),
              Bind<&MapUI::LalMsg>("LalMsg"),
              Bind<&MapUI::btnHome>("btnHome"),
              Bind<&MapUI::picHomeIcon>("picHomeIcon"),
              Bind<&MapUI::LblReSetTime>("LblReSetTime"),
              Bind<&MapUI::PicMapHelp>("PicMapHelp"),
              Bind<&MapUI::BtnStrut>("BtnStrut"),
              Bind<&MapUI::LblReSetTime2>("LblReSetTime2"),
              Bind<&MapUI::BtnShowRanking>("BtnShowRanking"),
              Bind<&MapUI::ScrollPanel1>("ScrollPanel1"),
              Bind<&MapUI::Panel1>("Panel1"),
              Bind<&MapUI::EditBox1>("EditBox1")};
    t.AddSteps<&MapUI::Tollgate>("Tollgate");
    // These names count from 1, unlike those of AddSteps: step 0 is MultiPicture1.
    t.AddArray<&MapUI::StepPicture>(std::make_index_sequence<MapUI::kSteps>(),
                                    [](int32_t i) { return "MultiPicture" + std::to_string(i + 1); });
    t.AddSteps<&MapUI::Icon>("Icon");
    t.AddSteps<&MapUI::PicIconRect>("PicIconRect");
    t.AddSteps<&MapUI::PicLight>("PicLight");
    t.AddSteps<&MapUI::PicEff>("PicEff");
    t.AddSteps<&MapUI::CircleEff>("CircleEff");
    t.AddSteps<&MapUI::PicGifts>("PicGifts");
    t.AddArray<&MapUI::PathDot>(std::make_index_sequence<MapUI::kDots>(), &MapUI::DotName);
    return t;
  }();
  return table;
}

}  // namespace

// [SECTION] MapUI

std::string MapUI::DotName(int32_t dot) {
  // The numbers follow the dots except for one swapped pair: dot 15 is MultiPicture36, dot 16 is
  // MultiPicture38, dot 17 is MultiPicture37 and dot 18 is MultiPicture39. Without the swap the
  // path would light these two in the wrong order.
  int32_t number = 21 + dot;
  if (dot == 16) number = 38;
  else if (dot == 17) number = 37;
  return "MultiPicture" + std::to_string(number);
}

void MapUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const Binding> MapUI::Bindings() { return Table().list; }

MYUI::Window* MapUI::Create() { return ScreenKit::CreateScreen<MapUIImpl>("Map"); }

// [SECTION] Set-up and showing

MapUIImpl* MapUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new MapUIImpl();
}

MapUIImpl::MapUIImpl() { AddSpriteSet("Map"); }

void MapUIImpl::InitControls() {
  if (ScrollPanel1) {
    ScrollPanel1->SetDragScrollX(true);
    ScrollPanel1->SetDragScrollY(false);
  }
  if (BtnShowRanking) BtnShowRanking->SetText(Config()->GetTableTextW(TextId::kFriendsRanks));
  if (LblReSetTime) LblReSetTime->SetText(Config()->GetTableTextW(TextId::kMapResetsWeekly));
  if (LblReSetTime2) LblReSetTime2->SetText(Config()->GetTableTextW(TextId::kMapFriendsStars));
  Shown(picMask, false);
  PrepareGiftPictures();
}

// The markers' art is drawn large and scaled down; their layout places
// them where the scaled picture sits beside its station.
void MapUIImpl::PrepareGiftPictures() {
  for (MYUI::Picture* gift : PicGifts) {
    if (gift == nullptr) continue;
    gift->SetLoopAnimScale(kGiftScale);
    // The shift is added to the present position, so this must run only once per window. A marker
    // at x 300 goes to 225, and a second run would take it to 150.
    ScreenKit::SetControlX(gift, gift->Position.x + kGiftShiftX);
    ScreenKit::SetControlY(gift, gift->Position.y + kGiftShiftY);
    gift->SetVisible(false);
  }
}

void MapUIImpl::Show() {
  // OnShareBoardClose brings back the controls that an open share board hides. It asks CanShare
  // for the share button, so the share state is reset first.
  GamePlay::Shares().ResetShareState(kShareId);
  OnShareBoardClose();
  LoadSpriteSets();
  SetVisible(true);
  // An animation left running from the last visit would light dots on the
  // empty map before the answer comes.
  StopPathAnimation();
  // With the count at 0, the next ApplyProgress with at least one passed step sees a change and
  // plays the path again, even when the progress is the same as on the last visit.
  shownStepCount_ = 0;
  SetPassedSteps(0);
}

void MapUIImpl::Hide() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
  ScreenKit::PlayBackSound();
}

// [SECTION] The frame

void MapUIImpl::Update(int32_t frameMs) {
  StepPathAnimation(frameMs);
  StepMessageTimer(frameMs);
}

void MapUIImpl::StepPathAnimation(int32_t frameMs) {
  // Equal counters mean that nothing is left to light; StopPathAnimation sets both to -1.
  if (lastLitDot_ >= targetDot_) return;
  dotTimer_ += frameMs;
  // At most one dot lights per frame, and the time beyond kDotMs is dropped, so a long frame
  // delays the path instead of lighting several dots at once.
  if (dotTimer_ <= kDotMs) return;
  dotTimer_ = 0;
  ++lastLitDot_;
  SetDotState(lastLitDot_, 1);
  SoundManager::GetInstance()->PlaySound(kPointSound);
  // The current step is marked only when the last dot is lit, so the station changes as the path
  // arrives.
  if (lastLitDot_ != targetDot_) return;
  MarkCurrentStep(shownStepCount_);
  SoundManager::GetInstance()->PlaySound(kPassSound);
}

void MapUIImpl::StepMessageTimer(int32_t frameMs) {
  // The timer runs only while the message is on screen.
  if (picMask == nullptr || !picMask->Visible) return;
  messageTimer_ += frameMs;
  if (messageTimer_ <= kMessageMs) return;
  messageTimer_ = 0;
  picMask->SetVisible(false);
}

// [SECTION] Drawing the progress

void MapUIImpl::ApplyProgress(std::span<const MapEntryInfo> entries, int32_t count) {
  // A count beyond the map is ignored as a whole, which also keeps the array accesses below in
  // range.
  if (count > kSteps) return;
  // Nothing is passed yet: no dot is lit and step 0 is marked at once, without an animation.
  if (count < 1) {
    StopPathAnimation();
    SetPassedSteps(0);
    MarkCurrentStep(0);
  } else {
    GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
    // Entries may be fewer than the count; only the steps that have one get a head picture.
    const size_t filled = std::min(entries.size(), static_cast<size_t>(count));
    for (size_t i = 0; i < filled; ++i) {
      const char* id = entries[i].openId;
      // The id is a fixed-size field that may fill its whole length without a terminator, so
      // strnlen limits the read to the field.
      heads->SetHeadPicture(std::string(id, strnlen(id, sizeof entries[i].openId)), Icon[i], 0);
    }
    // A repeated answer with the same count leaves the stations and a running animation alone.
    if (count != shownStepCount_) {
      StartPathAnimation(count - 1);
      SetPassedSteps(count);
      shownStepCount_ = count;
    }
  }
  // The pending flag is used up here, so later answers do not pull the map away from where the
  // player dragged it. The scroll reads shownStepCount_ and so comes after its update.
  if (Progress()->IsRefreshPending()) {
    Progress()->SetRefreshPending(false);
    ScrollToCurrentStep();
  }
  RefreshGifts();
}

// Sets every station to passed or locked and hides all circle effects, so it also wipes the mark
// of the current step. MarkCurrentStep must therefore come after it. The loop ends at the first
// control that is null.
void MapUIImpl::SetPassedSteps(int32_t count) {
  for (int32_t i = 0; i < kSteps; ++i) {
    const bool passed = i < count;
    if (!Tollgate[i]) return;
    Tollgate[i]->SetState(passed ? kPassed : kLocked);
    if (!StepPicture[i]) return;
    StepPicture[i]->SetState(passed ? kPassed : kLocked);
    for (MYUI::Picture* p : {Icon[i], PicIconRect[i], PicLight[i]}) {
      if (!p) return;
      p->SetVisible(passed);
    }
    if (!PicEff[i]) return;
    if (passed) ShowLooping(PicEff[i]);
    else PicEff[i]->SetVisible(false);
    if (!CircleEff[i]) return;
    CircleEff[i]->SetVisible(false);
  }
}

void MapUIImpl::MarkCurrentStep(int32_t step) {
  // With all steps passed the index equals kSteps, and there is no station left to mark.
  if (step < 0 || step >= kSteps) return;
  if (Tollgate[step]) Tollgate[step]->SetState(kCurrent);
  if (StepPicture[step]) StepPicture[step]->SetState(kCurrent);
  if (CircleEff[step]) ShowLooping(CircleEff[step]);
}

void MapUIImpl::RefreshGifts() {
  for (int32_t i = 0; i < kSteps; ++i) {
    MYUI::Picture* gift = PicGifts[i];
    if (gift == nullptr) continue;
    // With 4 steps passed, gifts 0 to 3 are hidden, and from gift 4 on those whose step flag is
    // set are shown.
    if (i < shownStepCount_) gift->SetVisible(false);
    else if (Progress()->IsStepFlagSet(i)) ShowLooping(gift);
  }
}

// The first row whose bound is not below the count wins, so the rows must stay in ascending order.
// For 8 passed steps the rows for 5 and 7 are skipped and the row for 9 gives 572; any count above
// 20 gets the last offset, 1342.
int32_t MapUIImpl::ScrollOffsetFor(int32_t passed) {
  for (const auto& row : kScrollTable)
    if (passed <= row.passed) return row.offset;
  return kScrollTable[std::size(kScrollTable) - 1].offset;
}

void MapUIImpl::ScrollToCurrentStep() {
  if (ScrollPanel1) ScrollPanel1->SetScrollX(ScrollOffsetFor(shownStepCount_));
}

// [SECTION] The path

void MapUIImpl::StartPathAnimation(int32_t m) {
  // Takes the index of the last passed step, which is the count less one. For 3 passed steps m is
  // 2: the dots up to kLastDotBefore[1] are lit at once, and those up to kLastDotBefore[2] follow
  // one by one until step 3 is marked.
  if (m < 0) {
    StopPathAnimation();
    return;
  }
  // After the last step there is no further station to lead to, so the whole path is lit at once
  // and both counters are set equal to keep the animation idle.
  if (m >= kSteps - 1) {
    lastLitDot_ = targetDot_ = kDots - 1;
    LightPathDots(kDots - 1);
    return;
  }
  targetDot_ = kLastDotBefore[static_cast<size_t>(m)];
  lastLitDot_ = m >= 1 ? kLastDotBefore[static_cast<size_t>(m - 1)] : -1;
  LightPathDots(lastLitDot_);
}

void MapUIImpl::StopPathAnimation() {
  lastLitDot_ = targetDot_ = -1;
  LightPathDots(-1);
}

void MapUIImpl::LightPathDots(int32_t lastLit) {
  // A value of -1 turns every dot off.
  for (int32_t dot = 0; dot < kDots; ++dot) SetDotState(dot, dot <= lastLit ? 1 : 0);
}

void MapUIImpl::SetDotState(int32_t dot, uint32_t state) {
  if (dot >= 0 && dot < kDots && PathDot[dot]) PathDot[dot]->SetState(state);
}

// [SECTION] Touches and steps

void MapUIImpl::OnTouchDown(MYUI::UIEventArgs*) {
  // Remembers where the map lay when the finger went down; OnTouchUp compares it to tell a tap
  // from a drag.
  if (Panel1) pressX_ = Panel1->GetScreenPosition().x;
}

void MapUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (picMask == nullptr) return;
  MYUI::Control* s = args ? args->Sender : nullptr;
  // While the message shows, a touch anywhere only closes it. The test comes before the one for
  // the sender, so a touch without a sender closes it too.
  if (picMask->Visible) {
    picMask->SetVisible(false);
    return;
  }
  if (s == nullptr) return;
  if (s == btnHome) {
    ScreenKit::PlayButtonSound();
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kMainPage);
    return;
  }
  if (s == BtnStrut) {
    ScreenKit::PlayButtonSound();
    GamePlay::Shares().OpenShareBoard(kShareId, this, -1);
    return;
  }
  if (s == BtnShowRanking) {
    ScreenKit::PlayButtonSound();
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kFriendFloorRank);
    return;
  }
  if (s == PicMapHelp) {
    ScreenKit::PlayButtonSound();
    ShowHelp();
    return;
  }
  // A press that dragged the map is no tap.
  if (Panel1 == nullptr || Panel1->GetScreenPosition().x != pressX_) return;
  pressX_ = 0;
  for (int32_t i = 0; i < kSteps; ++i) {
    if (s != Tollgate[i] && s != PicLight[i]) continue;
    ScreenKit::PlayButtonSound();
    OnStepClicked(i);
    return;
  }
}

void MapUIImpl::OnStepClicked(int32_t step) {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  GamePlay::MapProgress* progress = Progress();
  // With 4 steps passed, steps 5 and up are locked and only show a message, step 4 is the current
  // one and may ask for stars, and steps 0 to 3 open without a star check.
  if (step > shownStepCount_) {
    std::wstring text = Config()->GetTableTextW(TextId::kStepLocked);
    if (progress->HasStepRequirement(step)) {
      text += L"\n";
      text += Utf8ToWString(lb::FormatTextIfKinds(Config()->GetTableText(TextId::kStepNeedsStars), "dd",
                                                  {progress->GetStepRequirement(step), progress->GetStepValue(step)}));
    }
    ShowMessage(text);
    return;
  }
  if (step == shownStepCount_ && progress->HasStepRequirement(step) &&
      progress->GetStarCount() < progress->GetStepRequirement(step)) {
    // Too few stars for the current step brings up a question with two buttons instead of the
    // timed message, and the step is not selected here.
    ShowConfirmAlert(kNoStarsAlert, "",
                     lb::FormatTextIfKinds(Config()->GetTableText(TextId::kStepNeedsStarsAsk), "dd",
                                           {progress->GetStepRequirement(step), progress->GetStepValue(step)}),
                     Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
    return;
  }
  // The step is selected before the stage changes, so that the next stage can find it in the
  // progress.
  progress->SelectStep(step);
  game->ChangeStage(GamePlay::StageId::kFriendsFloorStart);
}

void MapUIImpl::ShowHelp() {
  // Created at the first request and reused afterwards. The cast relies on FloorDetail::Create
  // returning a FloorDetailUIImpl.
  if (helpPopup_ == nullptr) helpPopup_ = static_cast<FloorDetailUIImpl*>(FloorDetail::Create());
  if (helpPopup_) helpPopup_->Show(kHelpKind);
}

// [SECTION] The step message

void MapUIImpl::ShowMessage(const std::wstring& text) {
  if (picMask == nullptr) return;
  picMask->SetVisible(true);
  // Starts the time anew, so each message gets its full kMessageMs.
  messageTimer_ = 0;
  if (LabTitle == nullptr) return;
  LabTitle->SetText(Config()->GetTableTextW(TextId::kLockedStepTitle));
  if (LalMsg) LalMsg->SetText(text);
}

// [SECTION] Shares

void MapUIImpl::SetShareControlsShown(bool shown, bool withHelp) {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{btnHome, BtnShowRanking, LblReSetTime, LblReSetTime2}) {
    if (c == nullptr) return;
    c->SetVisible(shown);
  }
  // The help picture is changed only on request, which lets a caller leave it as it is.
  if (withHelp && PicMapHelp) PicMapHelp->SetVisible(shown);
}

void MapUIImpl::OnShareBoardOpen() {
  if (BtnStrut == nullptr) return;
  BtnStrut->SetVisible(false);
  SetShareControlsShown(false, true);
}

void MapUIImpl::OnShareBoardClose() {
  if (BtnStrut == nullptr) return;
  // The share button returns only while sharing is still possible; the other controls return in
  // any case.
  BtnStrut->SetVisible(GamePlay::Shares().CanShare(kShareId));
  SetShareControlsShown(true, true);
}

void MapUIImpl::OnShareEnd() {
  if (BtnStrut == nullptr) return;
  BtnStrut->SetVisible(GamePlay::Shares().CanShare(kShareId));
  // Unlike closing the board, this leaves the help picture's visibility untouched.
  SetShareControlsShown(true, false);
}
