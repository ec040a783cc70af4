// The tutorial picture book shown on first use: five full-screen pages
// side by side in a scroll panel, turned by a tap (a quarter-second glide
// to the next page) or by the finger (a drag that slides to the page
// beside), a page indicator, and on the last page the button that closes
// the book and records that the tutorial was seen. It is a modal popup on
// top of everything, so no touch reaches the game below while it is up.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/window.h"

namespace MYUI {
class Button;
class ScrollPanel;
}  // namespace MYUI

namespace GamePlay {

class NoviceController : public MYUI::PopupWindow {
 public:
  static constexpr const char* kLayout = "Tap/Novice.uilayout";
  static constexpr float kTurnSeconds = 0.25f;

  // Made and loaded on first use, kept for the run (shown again by a later
  // ShowNoviceView).
  static NoviceController* GetInstance();

  int32_t numOfPage = 5;
  MYUI::Rect mrect;  // (0, 0, page width, page height)
  MYUI::ScrollPanel* scrollview = nullptr;
  MYUI::Control* uipageControl = nullptr;  // the dots' panel
  std::vector<MYUI::Control*> pages;       // in order; the last holds the button
  MYUI::Button* clickButton = nullptr;
  // Records that the tutorial was seen; the game's wiring sets it.
  std::function<void()> onDone;

  void OnLoaded() override;
  // Opens the book over the game view at its first page.
  void ShowNoviceView();
  int32_t CurrentPage() const { return currentPage_; }

  void Update(float seconds) override;
  void OnButtonClick(MYUI::UIEventArgs* args) override;
  void OnTouchDown(MYUI::UIEventArgs* args) override;
  // Kept for the run: a UI tree that lets go of the book (a UI manager
  // destroyed with its windows) does not delete it.
  void Release() override {}

 private:
  NoviceController() = default;
  // A page button (tag = its page number) turns to the next page; the last
  // page's button closes the book.
  void Menu(int32_t tag);
  void PageChanged(int32_t page);
  void Close();

  int32_t currentPage_ = 0;
  bool turning_ = false;
  float turnElapsed_ = 0.0f;
  int32_t turnFrom_ = 0, turnTo_ = 0;
  bool sliding_ = false;
};

}  // namespace GamePlay
