// [SECTION] index: instance and links | forgetting controls | touches |
// keys, wheel, focus point | modal stack and commands | update and render
// | touch processor | cursor | finding what a finger would press | what a
// press opened, and what closes it
#include "ui/ui_manager.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "engine/baked_texts.h"
#include "ui/in_front.h"
#include "ui/list_box.h"
#include "ui/window.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(UIManager, "UIManager", Panel);

namespace {

UIManager* gUIManager = nullptr;
Control* gPressed = nullptr;

template <class V, class T>
void EraseFirst(V& v, const T& x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

UIEventArgs Record(Control* sender) {
  UIEventArgs a;
  a.Sender = sender;
  return a;
}

UIEventArgs TouchRecord(Control* target, int32_t button, const Point& screen) {
  UIEventArgs a = Record(target);
  a.Button = button;
  a.ScreenX = screen.x;
  a.ScreenY = screen.y;
  Point s = target->GetScreenPosition();
  a.LocalX = screen.x - s.x;
  a.LocalY = screen.y - s.y;
  return a;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Instance and links

UIManager* UIManager::CreateInstance() {
  if (!gUIManager) gUIManager = new UIManager();
  return gUIManager;
}

UIManager* UIManager::GetInstance() { return gUIManager; }

void UIManager::DestroyInstance() {
  if (!gUIManager) return;
  UIManager* m = gUIManager;
  m->Release();
}

Control* UIManager::GetPressedControl() { return gPressed; }

UIManager::UIManager() {
  name = "UIManager";
  PreferredSize = CurrentSize = {kWidth, kHeight};
  SetManagerLink(this);
  // Dispatches nest a few deep; the first touch of a screen does not
  // allocate.
  dispatching_.reserve(16);
  // A screen holds a few hundred controls: the first press of a play does
  // not allocate either.
  shownBefore_.reserve(kShownRoom);
  shownAfter_.reserve(kShownRoom);
  openedNow_.reserve(8);
  closedParents_.reserve(kShownRoom);
  // Deletion is final: every pointer to the control goes, and commands
  // for it are dropped.
  destroyedToken_ = AddControlDestroyedListener([this](Control* c) {
    if (c == this) return;
    Forget(c);
    modalList.erase(std::remove(modalList.begin(), modalList.end(), c), modalList.end());
    FreeControls.erase(std::remove(FreeControls.begin(), FreeControls.end(), c), FreeControls.end());
    for (UICommand& cmd : commands)
      if (cmd.control == c) {
        cmd.control = nullptr;
        cmd.gone = true;
      }
    std::replace(dispatching_.begin(), dispatching_.end(), c, static_cast<Control*>(nullptr));
  });
  UIEventArgs a = Record(this);
  NotifyCreated(&a);
  UpdateLayout();
}

UIManager::~UIManager() {
  RunCommands();
  std::vector<Control*> free;
  free.swap(FreeControls);
  for (Control* c : free) ZRGL::Release(c);
  RemoveControlDestroyedListener(destroyedToken_);
  if (GetManagerLink() == this) SetManagerLink(nullptr);
  if (gUIManager == this) gUIManager = nullptr;
  gPressed = nullptr;
  focus = previousFocus = hover = previousHover = nullptr;
  modalList.clear();
  // The control destructor destroys the windows.
}

bool UIManager::IsReferenced(const Control* c) {
  if (!c) return false;
  if (c == gPressed || c == focus || c == previousFocus || c == hover || c == previousHover) return true;
  // The Parent chain still holds after a removal: a detached row keeps
  // its button as a child until it is deleted.
  for (const Control* d : dispatching_)
    for (const Control* p = d; p; p = p->Parent)
      if (p == c) return true;
  return false;
}

void UIManager::QueueCommand(Control* control, int32_t kind) { commands.push_back({control, kind, 0, 0}); }

void UIManager::QueueShow(Control* control, bool visible) { commands.push_back({control, 2, 0, visible ? 1 : 0}); }

void UIManager::SetPressedControl(Control* control) {
  if (control == gPressed) return;
  if (gPressed) gPressed->CancelPress();
  gPressed = control;
}

bool UIManager::IsFreeControl(const Control* c) {
  return std::find(FreeControls.begin(), FreeControls.end(), c) != FreeControls.end();
}

void UIManager::ReleasePress(int32_t, int32_t, void* owner) {
  if (!owner || owner == host) return;
  if (gPressed) gPressed->CancelPress();
  gPressed = nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] Forgetting controls

void UIManager::Forget(Control* c) {
  if (gPressed == c) gPressed = nullptr;
  if (focus == c) focus = nullptr;
  if (previousFocus == c) previousFocus = nullptr;
  if (hover == c) hover = nullptr;
  if (previousHover == c) previousHover = nullptr;
}

void UIManager::OnDestroyed(UIEventArgs* a) {
  if (!a || !a->Sender || a->Sender == this) return;
  EraseFirst(modalList, a->Sender);
  Forget(a->Sender);
}

void UIManager::OnHidden(UIEventArgs* a) {
  if (!a || !a->Sender) return;
  Control* c = a->Sender;
  EraseFirst(modalList, c);
  if (previousFocus == c) previousFocus = nullptr;
  if (hover == c) hover = nullptr;
  if (previousHover == c) previousHover = nullptr;
  if (focus == c) {
    focus = nullptr;
    c->KillFocus(a);
  }
  if (gPressed == c) {
    gPressed = nullptr;
    c->CancelPress();
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Touches

namespace {

bool ShownInTree(const Control* c) {
  for (; c; c = c->Parent)
    if (!c->Visible) return false;
  return true;
}

// The top-level window that holds `c` (null for the manager itself).
Control* TopWindowOf(Control* c) {
  UIManager* root = UIManager::GetInstance();
  while (c && c->Parent && c->Parent != root) c = c->Parent;
  return c && c->Parent == root ? c : nullptr;
}

// A panel is open while it shows and no resize folds it away (a drop-down
// that grows from its button, or shrinks back into it).
bool IsOpenPanel(const Control* c) {
  if (!ShownInTree(c)) return false;
  if (c->ResizeActive) return c->ResizeGrow;
  return c->CurrentSize.width > 0 && c->CurrentSize.height > 0;
}

// Lays out what changed since the frame's update (a command's show or hide
// runs after the layout; steps after the UI's own can move things): a
// control waiting for its layout takes no touch, and the press would be
// lost, the player's first click doing nothing.
void LayOutPending(Control* c) {
  if (!c->Visible) return;
  if (c->NeedsLayout) c->UpdateLayout();
  for (size_t i = 0; i < c->ZOrder.size(); ++i) LayOutPending(c->ZOrder[i]);
}

// The controls under `c` and whether each shows (a panel: is open); what
// lists hold is their content, never something opened.
void CollectShown(Control* c, std::vector<std::pair<Control*, bool>>& out) {
  for (Control* child : c->ZOrder) {
    if (ControlAs<ListBoxBase>(child)) continue;
    out.push_back({child, ControlAs<Panel>(child) ? IsOpenPanel(child) : ShownInTree(child)});
    CollectShown(child, out);
  }
}

}  // namespace

std::pair<Control*, Point> UIManager::HitRoot(Point p) {
  if (modalList.empty()) return {this, p};
  // A modal kept in front (a system alert) is drawn over every other one,
  // whichever was shown last, so it is the one the finger meets: an alert
  // raised before a screen's own modal would otherwise stay on top with
  // every touch passing to the popup beneath it.
  Control* modal = modalList.back();
  for (auto it = modalList.rbegin(); it != modalList.rend(); ++it)
    if ((*it)->KeepFront) {
      modal = *it;
      break;
    }
  Point s = modal->GetScreenPosition();
  return {modal, {p.x - s.x, p.y - s.y}};
}

void UIManager::MoveFocus(Control* to) {
  if (to == focus) return;
  Control* old = focus;
  previousFocus = focus;
  focus = to;
  DispatchScope keepTo(this, to);
  if (old) {
    DispatchScope keepOld(this, old);
    UIEventArgs k = Record(old);
    k.Value = reinterpret_cast<intptr_t>(to);
    old->KillFocus(&k);
  }
  // A focus moved to no control (closing a menu or drop list) only takes it.
  if (!to) return;
  UIEventArgs s = Record(to);
  s.Value = reinterpret_cast<intptr_t>(previousFocus);
  to->SetFocus(&s);
}

void UIManager::TouchBegan(int32_t, int32_t x, int32_t y, int32_t, int32_t) {
  previousPoint = currentPoint;
  currentPoint = {x, y};
  LayOutPending(this);
  auto [root, p] = HitRoot(currentPoint);
  Control* hit = root->FindControlAt(p);
  if (!hit) {
    gPressed = nullptr;
    return;
  }
  DispatchScope keep(this, hit);
  MoveFocus(hit);
  UIEventArgs t = TouchRecord(hit, 1, currentPoint);
  hit->TouchDown(&t);
}

void UIManager::TouchMoved(int32_t, int32_t x, int32_t y, int32_t, int32_t) {
  previousPoint = currentPoint;
  currentPoint = {x, y};
  auto [root, p] = HitRoot(currentPoint);
  Control* under = root->FindControlAt(p);
  if (under != hover) {
    Control* old = hover;
    previousHover = hover;
    hover = under;
    if (old) {
      DispatchScope keep(this, old);
      UIEventArgs l = Record(old);
      old->TouchLeave(&l);
    }
    if (Control* entered = hover) {
      DispatchScope keep(this, entered);
      UIEventArgs e = Record(entered);
      entered->TouchEnter(&e);
    }
  }
  if (Control* target = gPressed ? gPressed : hover) {
    DispatchScope keep(this, target);
    UIEventArgs m = TouchRecord(target, 0, currentPoint);
    target->TouchMove(&m);
  }
  Cursor::GetInstance()->MarkDirty();
}

void UIManager::TouchEnded(int32_t, int32_t x, int32_t y, int32_t, int32_t) {
  previousPoint = currentPoint;
  currentPoint = {x, y};
  if (Control* pressed = gPressed) {
    DispatchScope keep(this, pressed);
    // The window outlives its handlers (an ancestor of what they run for).
    Control* window = TopWindowOf(pressed);
    shownBefore_.clear();
    if (window) CollectShown(window, shownBefore_);
    UIEventArgs u = TouchRecord(pressed, 1, currentPoint);
    pressed->TouchUp(&u);
    if (window) NoteOpened(window, pressed);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Keys, wheel, focus point

void UIManager::KeyDown(int32_t, int32_t key) {
  if (!focus) return;
  UIEventArgs a = Record(focus);
  a.Value = uint8_t(key);
  DispatchScope keep(this, focus);
  focus->KeyDown(&a);
}

void UIManager::KeyUp(int32_t, int32_t key) {
  if (!focus) return;
  UIEventArgs a = Record(focus);
  a.Value = uint8_t(key);
  DispatchScope keep(this, focus);
  focus->KeyUp(&a);
}

void UIManager::Char(int32_t, int32_t character) {
  if (character > 127 || !focus) return;
  UIEventArgs a = Record(focus);
  a.Value = character;
  DispatchScope keep(this, focus);
  focus->Char(&a);
}

void UIManager::Hover(int32_t, int32_t wheel) {
  if (!hover) return;
  DispatchScope keep(this, hover);
  UIEventArgs a = Record(hover);
  a.Value = -(wheel >> 16) / 120;
  hover->Hover(&a);
}

void UIManager::FocusPoint(int32_t, int32_t x, int32_t y) {
  previousPoint = currentPoint;
  currentPoint = {x, y};
  if (!focus) return;
  UIEventArgs a = TouchRecord(focus, 1, currentPoint);
  DispatchScope keep(this, focus);
  focus->FocusPoint(&a);
}

// ---------------------------------------------------------------------------
// [SECTION] Modal stack and commands

void UIManager::ShowModal(Control* control) {
  if (!control) {
    if (!modalList.empty()) modalList.pop_back();
    return;
  }
  control->RequestFocus();
  EraseFirst(modalList, control);
  control->Rise();
  modalList.push_back(control);
}

void UIManager::RunCommands() {
  // By index: a command may queue more, which run in this same pass.
  for (size_t i = 0; i < commands.size(); ++i) {
    const UICommand cmd = commands[i];
    Control* c = cmd.control;
    if (cmd.gone || (!c && cmd.kind != 1)) continue;
    switch (cmd.kind) {
      case 2:
        c->SetVisible(cmd.value != 0);
        break;
      case 1:
        MoveFocus(c);
        break;
      case 0:
        if (c->Parent) c->Parent->RemoveChild(c, 0);
        // A handler of the removal may have deleted it already.
        if (!commands[i].gone) c->Release();
        break;
    }
  }
  commands.clear();
}

// ---------------------------------------------------------------------------
// [SECTION] Update and render

void UIManager::Update(float seconds) {
  Control::Update(seconds);
  for (size_t i = 0; i < FreeControls.size(); ++i)
    if (FreeControls[i]->Visible) FreeControls[i]->Update(seconds);
  RunCommands();
}

namespace {
// The stage's layer of the render under way, and where it last went.
const std::function<void()>* gStageLayer = nullptr;
const Control* gStageLayerUnder = nullptr;
}  // namespace

void RenderWithStageLayer(UIManager* manager, const std::function<void()>& stageLayer) {
  if (manager == nullptr) {
    if (stageLayer) stageLayer();
    return;
  }
  gStageLayer = stageLayer ? &stageLayer : nullptr;
  manager->Render();
  gStageLayer = nullptr;
}

const Control* StageLayerUnder() { return gStageLayerUnder; }

void UIManager::Render() {
  const std::function<void()>* stageLayer = gStageLayer;
  gStageLayer = nullptr;
  gStageLayerUnder = nullptr;
  // What the stage's drawing showed is this frame's only when it was drawn
  // before the windows; the drawn-text check must not read an older one.
  if (!lb::TakeBakedTextsFresh()) lb::ForgetBakedTexts();
  for (size_t i = 0; i < FreeControls.size(); ++i)
    if (FreeControls[i]->Visible) FreeControls[i]->Render();
  // Control::Render's steps, with the stage layer slipped in between the
  // windows.
  IRenderer* r = GetActiveRenderer();
  if (r) {
    r->SetOrigin(GetScreenPosition());
    if (NeedsRedraw) RecordCache(BackCache, false);
    if (BackCache) r->ReplayCache(BackCache.get());
  }
  if (CurrentAnim) CurrentAnim->Render();
  if (LoopAnim) LoopAnim->Render();
  bool layered = stageLayer == nullptr;
  for (size_t i = ZOrder.size(); i-- > 0;) {
    if (i >= ZOrder.size()) continue;
    Control* child = ZOrder[i];
    if (!child->Visible) continue;
    if (!layered && IsShownModalPopup(child)) {
      (*stageLayer)();
      layered = true;
      gStageLayerUnder = child;
    }
    child->Render();
  }
  if (!layered) (*stageLayer)();
  if (r) {
    r->SetOrigin(GetScreenPosition());
    if (NeedsRedraw) RecordCache(FrontCache, true);
    if (FrontCache) r->ReplayCache(FrontCache.get());
  }
  NeedsRedraw = false;
  Cursor::GetInstance()->Draw();
}

// ---------------------------------------------------------------------------
// [SECTION] Touch processor

void TouchProc::SetKeyboardHooks(std::function<bool()> hasFocus, std::function<void()> closeKeyboard,
                                 std::function<bool(int32_t, int32_t)> panelTouch) {
  keyboardHasFocus_ = std::move(hasFocus);
  closeKeyboard_ = std::move(closeKeyboard);
  panelTouch_ = std::move(panelTouch);
}

void TouchProc::TouchBegan(int id, int x, int y, int px, int py) {
  if (keyboardHasFocus_ && keyboardHasFocus_()) {
    if (panelTouch_ && panelTouch_(x, y)) return;
    if (closeKeyboard_) closeKeyboard_();
    return;
  }
  UIManager* m = UIManager::GetInstance();
  if (!m || activeId != kNoTouch) return;
  activeId = id;
  previousPoint = {px, py};
  point = {x, y};
  m->TouchBegan(0, x, y, px, py);
}

void TouchProc::TouchMoved(int id, int x, int y, int px, int py) {
  if (activeId == kNoTouch || id != activeId) return;
  previousPoint = {px, py};
  point = {x, y};
  if (UIManager* m = UIManager::GetInstance()) m->TouchMoved(0, x, y, px, py);
}

void TouchProc::TouchEnded(int id, int x, int y, int px, int py) {
  if (activeId == kNoTouch || id != activeId) return;
  Reset();
  if (UIManager* m = UIManager::GetInstance()) m->TouchEnded(0, x, y, px, py);
}

void TouchProc::CancelTouches() {
  if (activeId == kNoTouch) return;
  Reset();
  if (UIManager* m = UIManager::GetInstance()) m->SetPressedControl(nullptr);
}

void TouchProc::KeyDown(int32_t a, int32_t key) {
  if (UIManager* m = UIManager::GetInstance()) m->KeyDown(a, key);
}
void TouchProc::KeyUp(int32_t a, int32_t key) {
  if (UIManager* m = UIManager::GetInstance()) m->KeyUp(a, key);
}
void TouchProc::Char(int32_t a, int32_t character) {
  if (UIManager* m = UIManager::GetInstance()) m->Char(a, character);
}

void TouchProc::Reset() {
  activeId = kNoTouch;
  point = previousPoint = {};
}

// ---------------------------------------------------------------------------
// [SECTION] Cursor

void Cursor::Draw() {
  if (!visible) return;
  IRenderer* r = GetActiveRenderer();
  if (!r) return;
  if (needsRedraw) {
    UIManager* m = UIManager::GetInstance();
    r->SetOrigin(m ? m->currentPoint : Point{});
    if (!cache) cache = r->CreateCache();
    r->BeginCache(cache.get());
    r->DrawImage({0, 0, 32, 32}, 0xFFFFFFFF, image, 0);
    r->EndCache();
    needsRedraw = false;
  }
  r->ReplayCache(cache.get());
}

// ---------------------------------------------------------------------------
// [SECTION] Finding what a finger would press

namespace {
Control* FindVisibleIn(Control* c, const std::string& name) {
  if (!c->Visible) return nullptr;
  if (c->name == name) return c;
  for (Control* child : c->ZOrder)
    if (Control* hit = FindVisibleIn(child, name)) return hit;
  return nullptr;
}
}  // namespace

Control* FindVisibleControl(const std::string& name) {
  UIManager* root = UIManager::GetInstance();
  if (root == nullptr) return nullptr;
  for (Control* window : root->ZOrder)
    if (Control* hit = FindVisibleIn(window, name)) return hit;
  return nullptr;
}

namespace {

// The names the layouts give their back, home, close and cancel buttons,
// then the cancel buttons of the game SDK's own views. A layout whose back
// has another name says so (`CancelButton`).
constexpr const char* kBackNames[] = {"btnBack",     "ButtonBack", "BtnBack",   "btnHome",       "btnCancel",
                                      "btnClose",    "ButtonClose", "BtnClose", "BtnReturn",     "btnReturn",
                                      "ReturnBtn",   "AHAlertCancel", "btnNoticeClose", "BtnHeadCancel"};

// The names a back control may have in `window`: those its `CancelButton`
// names alone (not "Shown:Press"), then the layouts' usual ones.
std::vector<std::string> BackNamesOf(const Control* window) {
  std::vector<std::string> names;
  if (const Window* w = ControlAs<Window>(window)) {
    std::istringstream entries(w->CancelButton);
    for (std::string entry; std::getline(entries, entry, ',');)
      if (!entry.empty() && entry.find(':') == std::string::npos) names.push_back(entry);
  }
  names.insert(names.end(), std::begin(kBackNames), std::end(kBackNames));
  return names;
}

Control* BackControlIn(Control* window, bool* closesShown) {
  // First what closes an open drop-down ("Shown:Press"), then the window's
  // own way back.
  if (const Window* w = ControlAs<Window>(window); w && !w->CancelButton.empty()) {
    std::istringstream entries(w->CancelButton);
    for (std::string entry; std::getline(entries, entry, ',');) {
      const size_t colon = entry.find(':');
      if (colon == std::string::npos) continue;
      Control* shown = window->FindControlByName(entry.substr(0, colon));
      if (!shown || !ShownInTree(shown)) continue;
      if (Control* press = FindVisibleIn(window, entry.substr(colon + 1))) {
        if (closesShown) *closesShown = true;
        return press;
      }
    }
  }
  for (const std::string& name : BackNamesOf(window))
    if (Control* c = FindVisibleIn(window, name)) return c;
  return nullptr;
}

// The modal the finger meets (HitRoot's choice), or null.
Control* FrontModal(UIManager* root) {
  if (root->modalList.empty()) return nullptr;
  Control* modal = root->modalList.back();
  for (auto it = root->modalList.rbegin(); it != root->modalList.rend(); ++it)
    if ((*it)->KeepFront) {
      modal = *it;
      break;
    }
  return modal;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] What a press opened, and what closes it

void UIManager::NoteOpened(Control* window, Control* pressed) {
  shownAfter_.clear();
  CollectShown(window, shownAfter_);
  // Pointers of the earlier list are only compared: a handler may have
  // destroyed some of them. Those still in the later one are alive. Both
  // lists walk the same tree in the same order, so a control is looked
  // for from where the last one was found.
  size_t from = 0;
  auto openBefore = [&](Control* c) -> int {
    for (size_t n = 0; n < shownBefore_.size(); ++n) {
      const size_t i = (from + n) % shownBefore_.size();
      if (shownBefore_[i].first != c) continue;
      from = i + 1;
      return shownBefore_[i].second ? 1 : 0;
    }
    return -1;  // new: rows a list just made are content, not opened
  };
  std::vector<Control*>& opened = openedNow_;
  std::vector<Control*>& closedParents = closedParents_;
  opened.clear();
  closedParents.clear();
  for (const auto& [control, shown] : shownAfter_) {
    const int was = openBefore(control);
    if (was == 0 && shown && ControlAs<Panel>(control)) opened.push_back(control);
    if (was == 1 && !shown) closedParents.push_back(control->Parent);
  }
  // The opener pressed again that left its panel open is no toggle: the
  // back key must not keep pressing it.
  std::erase_if(opened_, [&](const Opened& o) {
    Control* panel = o.panel.Get();
    return !panel || !IsOpenPanel(panel) || (o.opener.Get() == pressed && openBefore(panel) == 1);
  });
  for (Control* panel : opened) {
    // A press that shows one panel where it hid a sibling turns a page (a
    // tab and what goes with it); nothing opened over the screen.
    if (std::find(closedParents.begin(), closedParents.end(), panel->Parent) != closedParents.end()) continue;
    std::erase_if(opened_, [&](const Opened& o) { return o.panel.Get() == panel; });
    opened_.push_back({WeakControl(panel), WeakControl(pressed)});
  }
}

Control* UIManager::CloseOfOpenedIn(Control* window) {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
    Control* panel = it->panel.Get();
    if (!panel || !IsOpenPanel(panel) || TopWindowOf(panel) != window) continue;
    // Its own close or cancel first (a popup drawn inside the screen).
    for (const std::string& name : BackNamesOf(window))
      if (Control* c = FindVisibleIn(panel, name)) return c;
    // A drop-down beside what opened it closes as it opened; a panel over
    // its opener (a popup's mask) would take that touch itself.
    Control* opener = it->opener.Get();
    const Point at = panel->GetScreenPosition();
    const Rect over{at.x, at.y, at.x + panel->CurrentSize.width, at.y + panel->CurrentSize.height};
    if (opener && ShownInTree(opener) && !over.Contains(ScreenCentreOf(opener))) return opener;
  }
  return nullptr;
}

Control* FindBackControl() { return FindBackControl(nullptr); }

Control* FindBackControl(bool* closesShown) {
  if (closesShown) *closesShown = false;
  UIManager* root = UIManager::GetInstance();
  if (root == nullptr) return nullptr;
  // What a press opened comes first, in the window the finger meets: an
  // open drop-down goes before the screen it hangs from.
  auto opened = [&](Control* window) {
    Control* c = root->CloseOfOpenedIn(window);
    if (c && closesShown) *closesShown = true;
    return c;
  };
  if (Control* modal = FrontModal(root)) {
    if (Control* c = opened(modal)) return c;
    return BackControlIn(modal, closesShown);
  }
  for (Control* window : root->ZOrder)
    if (Control* c = window->Visible ? opened(window) : nullptr) return c;
  for (Control* window : root->ZOrder)
    if (Control* c = window->Visible ? BackControlIn(window, closesShown) : nullptr) return c;
  return nullptr;
}

Control* FindAcceptControl() {
  UIManager* root = UIManager::GetInstance();
  Control* modal = root ? FrontModal(root) : nullptr;
  const Window* w = ControlAs<Window>(modal);
  if (!w || !w->Visible || w->AcceptButton.empty()) return nullptr;
  std::istringstream names(w->AcceptButton);
  for (std::string name; std::getline(names, name, ',');)
    if (Control* c = FindVisibleIn(modal, name)) return c;
  return nullptr;
}

Point ScreenCentreOf(Control* c) {
  if (c == nullptr) return {};
  Point p = c->GetScreenPosition();
  return {p.x + c->CurrentSize.width / 2, p.y + c->CurrentSize.height / 2};
}

}  // namespace MYUI
