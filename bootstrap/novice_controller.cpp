#include "bootstrap/novice_controller.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/paths.h"
#include "ui/button.h"
#include "ui/scroll.h"
#include "ui/tween.h"
#include "ui/ui_manager.h"

namespace GamePlay {

namespace {

constexpr uint16_t kDotOff = 25, kDotOn = 26;  // NewCommon_4

// A picture of the bundle (or its update); an empty image, logged, when it
// cannot be loaded, so its page shows nothing.
MYUI::ImageRef Picture(const std::string& name) {
  return MYUI::ImageRef::FromPicture(ResolveResourcePath(name));
}

void Place(MYUI::Control* c, const MYUI::Rect& r) {
  c->Position = {r.left, r.top};
  c->PreferredSize = c->CurrentSize = {r.Width(), r.Height()};
  MYUI::UIEventArgs self;
  self.Sender = c;
  c->NotifyMoved(&self);
  c->NotifyLayoutChanged(&self);
}

}  // namespace

NoviceController* NoviceController::GetInstance() {
  static NoviceController* controller = [] {
    auto* c = new NoviceController();
    c->LoadLayout(kLayout, 1);
    return c;
  }();
  return controller;
}

void NoviceController::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  scrollview = MYUI::ControlAs<MYUI::ScrollPanel>(FindControlByName("Pages"));
  uipageControl = FindControlByName("Indicator");
  clickButton = MYUI::ControlAs<MYUI::Button>(FindControlByName("Click"));
  pages.clear();
  for (int32_t i = 1; i <= numOfPage; ++i)
    if (MYUI::Control* page = FindControlByName("Page" + std::to_string(i))) pages.push_back(page);
  // Pages move sideways only.
  if (scrollview) scrollview->SetDragScrollY(false);
}

void NoviceController::ShowNoviceView() {
  MYUI::UIManager* m = MYUI::UIManager::GetInstance();
  LB_FAIL_IF(!m || !scrollview || int32_t(pages.size()) != numOfPage || !clickButton, ,
             "NoviceController::ShowNoviceView...%s is incomplete\n", kLayout);
  // The book covers the game view: the whole design space of the UI.
  const int32_t pw = m->CurrentSize.width, ph = m->CurrentSize.height;
  mrect = {0, 0, pw, ph};
  if (Parent != m) m->AddChild(this, 1);
  Place(this, mrect);
  Place(scrollview, mrect);
  for (int32_t i = 0; i < numOfPage; ++i) {
    MYUI::Control* page = pages[size_t(i)];
    Place(page, mrect.Offset(pw * i, 0));
    const MYUI::ImageRef picture = Picture("novice" + std::to_string(i + 1) + ".jpg");
    page->BackImageA = picture;
    if (auto* button = MYUI::ControlAs<MYUI::Button>(page)) button->DownImageA = picture;
  }
  // The close button: a share of the last page, showing its picture only
  // while pressed.
  Place(clickButton, {int32_t(float(pw) * 0.35f), int32_t(float(ph) * 0.65f),
                      int32_t(float(pw) * 0.35f) + int32_t(float(pw) * 0.33f),
                      int32_t(float(ph) * 0.65f) + int32_t(float(ph) * 0.19f)});
  clickButton->DownImageA = Picture("click.png");
  if (uipageControl)
    Place(uipageControl, {(pw - uipageControl->CurrentSize.width) / 2, ph - 30,
                          (pw + uipageControl->CurrentSize.width) / 2, ph - 30 + uipageControl->CurrentSize.height});
  turning_ = sliding_ = false;
  scrollview->ScrollX = 0;
  scrollview->UpdateLayout();
  scrollview->SetScrollX(0);
  PageChanged(0);
  // Shown afresh: a modal popup on top of every window.
  Visible = false;
  SetVisible(true);
  ResetDrawCaches();
}

void NoviceController::PageChanged(int32_t page) {
  currentPage_ = std::clamp(page, 0, numOfPage - 1);
  if (!uipageControl) return;
  for (size_t i = 0; i < uipageControl->Children.size(); ++i) {
    MYUI::Control* dot = uipageControl->Children[i];
    dot->BackImageA = MYUI::ImageRef("NewCommon_4", int32_t(i) == currentPage_ ? kDotOn : kDotOff);
    dot->Invalidate();
  }
}

void NoviceController::OnButtonClick(MYUI::UIEventArgs* a) {
  MYUI::PopupWindow::OnButtonClick(a);
  if (!a || !a->Sender) return;
  if (a->Sender == clickButton) {
    Menu(numOfPage);
    return;
  }
  for (int32_t i = 0; i + 1 < numOfPage; ++i)
    if (a->Sender == pages[size_t(i)]) Menu(i + 1);
}

void NoviceController::Menu(int32_t tag) {
  if (tag == numOfPage) {
    Close();
    return;
  }
  // To the page after the tapped one, over a quarter of a second.
  turning_ = true;
  turnElapsed_ = 0.0f;
  turnFrom_ = scrollview->ScrollX;
  turnTo_ = mrect.Width() * tag;
  PageChanged(tag);
}

void NoviceController::OnTouchDown(MYUI::UIEventArgs*) {
  // The finger takes the pages where they are.
  turning_ = false;
  sliding_ = false;
}

void NoviceController::Update(float seconds) {
  MYUI::PopupWindow::Update(seconds);
  if (!scrollview || !Visible) return;
  if (turning_) {
    turnElapsed_ = std::min(turnElapsed_ + seconds, kTurnSeconds);
    CCTween ease;
    ease.type = kTweenSine;
    ease.m_easeType = kEaseInOut;
    const float x = ease.Tween(turnElapsed_, float(turnFrom_), float(turnTo_ - turnFrom_), kTurnSeconds);
    scrollview->SetScrollX(turnElapsed_ >= kTurnSeconds ? turnTo_ : int32_t(x));
    if (turnElapsed_ >= kTurnSeconds) turning_ = false;
  }
  // A drag released between pages slides to the one beside; the indicator
  // follows once the slide has stopped.
  if (scrollview->InertiaX) sliding_ = true;
  if (sliding_ && scrollview->UpdatePageSlide(seconds, scrollview->MaxScrollX, currentPage_) == 1) {
    sliding_ = false;
    if (mrect.Width() > 0) PageChanged(scrollview->ScrollX / mrect.Width());
  }
}

void NoviceController::Close() {
  if (!Parent) return;
  SetVisible(false);
  Parent->RemoveChild(this, 0);
  if (onDone) onDone();
}

}  // namespace GamePlay
