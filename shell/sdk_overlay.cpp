#include "shell/sdk_overlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/utf8.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/image_ref.h"
#include "ui/renderer_iface.h"
#include "ui/ui_manager.h"
#include "ui/window.h"

namespace shell {

namespace {

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

uint32_t WithAlpha(uint32_t argb, float alpha) {
  const float a = std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(argb >> 24);
  return (argb & 0x00FFFFFF) | (static_cast<uint32_t>(a) << 24);
}

// The game's fonts: font 0 (with its fallback for characters it lacks).
MYUI::FontDesc FontOf(double size) {
  return MYUI::FontDesc(0, std::clamp(Round(size), 1, 255), 0);
}

// What every mirrored control draws: its view's colour, then its picture
// (stretched at the caps, or fitted), then the text the label base draws.
template <class Base>
class Mirrored : public Base {
 public:
  std::weak_ptr<lb::OverlayView> view;
  uint32_t fill = 0, pressedFill = 0;
  std::string picture, pressedPicture;
  int capLeft = 0, capTop = 0;
  bool stretch = false, aspectFit = false;
  // The view's scale on screen, to turn a drag's pixels into its points.
  double dragScale = 1;

  void OnDrag(MYUI::UIEventArgs*) override {
    std::shared_ptr<lb::OverlayView> v = view.lock();
    if (!v || !v->onDrag || !this->Pressed[0] || !(dragScale > 0)) return;
    v->onDrag((this->PressCurrent.x - this->PressPrev.x) / dragScale,
              (this->PressCurrent.y - this->PressPrev.y) / dragScale);
  }

  void DrawBackground() override {
    MYUI::IRenderer* r = MYUI::GetActiveRenderer();
    if (r == nullptr) return;
    const float alpha = this->TotalAlpha();
    const MYUI::Rect rect = this->GetRect();
    const uint32_t colour = this->GetDrawState() == 2 && (pressedFill >> 24) ? pressedFill : fill;
    if (colour >> 24) r->FillRect(rect, WithAlpha(colour, alpha));
    const std::string& path = this->GetDrawState() == 2 && !pressedPicture.empty() ? pressedPicture : picture;
    if (path.empty()) return;
    MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
    if (image.IsEmpty()) return;
    const MYUI::Size size = image.FrameSize();
    MYUI::Rect box = rect;
    if (stretch && size.width > 1 && size.height > 1) {
      // The column at capLeft and the row at capTop stretch.
      const int32_t left = capLeft < 0 ? size.width / 2 : std::clamp(capLeft, 0, size.width - 1);
      const int32_t top = capTop < 0 ? size.height / 2 : std::clamp(capTop, 0, size.height - 1);
      image.border[0] = left;
      image.border[1] = top;
      image.border[2] = std::max(0, size.width - left - 1);
      image.border[3] = std::max(0, size.height - top - 1);
    } else if (aspectFit && size.width > 0 && size.height > 0) {
      const double scale = std::min(static_cast<double>(rect.Width()) / size.width,
                                    static_cast<double>(rect.Height()) / size.height);
      const int32_t w = Round(size.width * scale), h = Round(size.height * scale);
      box = {rect.left + (rect.Width() - w) / 2, rect.top + (rect.Height() - h) / 2, 0, 0};
      box.right = box.left + w;
      box.bottom = box.top + h;
    }
    r->DrawImage(box, WithAlpha(0xFFFFFFFF, alpha), image, this->DrawOption);
  }
};

using MirroredView = Mirrored<MYUI::Label>;
using MirroredButton = Mirrored<MYUI::Button>;

void SetText(MYUI::Label& c, const std::string& text, double size, uint32_t color, uint32_t shadow, int align,
             bool singleLine) {
  const std::wstring wide = Utf8ToWString(text);
  MYUI::FontStyle style;
  style.textColor = color;
  if (shadow >> 24) {
    style.effect = MYUI::FontStyle::kShadow;
    style.shadowColor = shadow;
  }
  // Horizontal as asked, always centred vertically.
  const int32_t kind = 3 + std::clamp(align, 0, 2);
  const MYUI::FontDesc font = FontOf(size);
  if (c.Text != wide || c.TextFont != font || c.BackTextDetail != style || c.TextAlign != kind ||
      c.TextSL != singleLine) {
    c.Text = wide;
    c.TextFont = font;
    c.BackTextDetail = style;
    c.TextAlign = kind;
    c.TextSL = singleLine;
  }
}

class RootWindow : public MYUI::PopupWindow {
 public:
  std::weak_ptr<lb::OverlayView> root;
  std::map<const lb::OverlayView*, MYUI::Control*> controls;
  std::map<const lb::OverlayView*, std::weak_ptr<lb::OverlayView>> views;

  // The root's own colour (the dim behind an alert).
  void DrawBackground() override {
    std::shared_ptr<lb::OverlayView> top = root.lock();
    MYUI::IRenderer* r = MYUI::GetActiveRenderer();
    if (top && r && (top->backgroundColor >> 24)) r->FillRect(GetRect(), WithAlpha(top->backgroundColor, TotalAlpha()));
  }

  void OnButtonClick(MYUI::UIEventArgs* args) override {
    MYUI::PopupWindow::OnButtonClick(args);
    if (args == nullptr || args->Sender == nullptr) return;
    for (auto& [key, control] : controls) {
      if (control != args->Sender) continue;
      auto* mirrored = static_cast<MirroredButton*>(control);
      std::shared_ptr<lb::OverlayView> v = mirrored->view.lock();
      if (v && v->kind() == lb::OverlayKind::kButton && !v->hidden)
        static_cast<lb::OverlayButton*>(v.get())->Press();
      return;
    }
  }

  void Sync() {
    std::shared_ptr<lb::OverlayView> top = root.lock();
    if (!top) return;
    seen_.clear();
    Position = {Round(top->frame.x), Round(top->frame.y)};
    PreferredSize = CurrentSize = {Round(top->frame.width), Round(top->frame.height)};
    BackColor = 0;
    Alpha = top->alpha;
    std::vector<MYUI::Control*> order;
    for (const auto& child : top->subviews()) order.push_back(Mirror(*child, this, 0, 0, top->userInteraction));
    Restack(this, order);
    for (auto it = controls.begin(); it != controls.end();) {
      if (seen_.count(it->first) != 0 && !views[it->first].expired()) {
        ++it;
        continue;
      }
      Retire(it->second);
      views.erase(it->first);
      it = controls.erase(it);
    }
    MarkStale(this);
    // The whole window draws once more each frame: its views may move.
    InvalidateVisibleTree();
  }

 private:
  std::map<const lb::OverlayView*, bool> seen_;

  // Off the tree and deleted; its children stay, parentless, for their own
  // views to take back or retire.
  static void Retire(MYUI::Control* c) {
    if (c->Parent) c->Parent->RemoveChild(c, 0);
    std::vector<MYUI::Control*> children = c->Children;
    for (MYUI::Control* child : children) c->RemoveChild(child, 0);
    c->Destroy();
  }

  static void MarkStale(MYUI::Control* c) {
    c->ScreenPosStale = true;
    c->ClipRectStale = true;
    c->NeedsLayout = false;
    for (MYUI::Control* child : c->Children) MarkStale(child);
  }

  // Subviews are back to front; the control's z-order is front first.
  static void Restack(MYUI::Control* parent, const std::vector<MYUI::Control*>& backToFront) {
    std::vector<MYUI::Control*> z(backToFront.rbegin(), backToFront.rend());
    for (MYUI::Control* c : parent->ZOrder)
      if (std::find(z.begin(), z.end(), c) == z.end()) z.push_back(c);
    parent->ZOrder = z;
  }

  // `outer`: the scale of the ancestors, which this view's frame is in.
  MYUI::Control* Mirror(lb::OverlayView& v, MYUI::Control* parent, double scrollX, double scrollY, bool interactive,
                        double outer = 1) {
    seen_[&v] = true;
    auto found = controls.find(&v);
    // A view freed and another made at its address is a new view.
    if (found != controls.end() && views[&v].lock().get() != &v) {
      Retire(found->second);
      controls.erase(found);
      found = controls.end();
    }
    MYUI::Control* c = nullptr;
    if (found == controls.end()) {
      if (v.kind() == lb::OverlayKind::kButton) {
        auto* b = new MirroredButton();
        b->view = v.weak_from_this();
        c = b;
      } else {
        auto* l = new MirroredView();
        l->view = v.weak_from_this();
        c = l;
      }
      controls[&v] = c;
      views[&v] = v.weak_from_this();
    } else {
      c = found->second;
    }
    if (c->Parent != parent) {
      if (c->Parent) c->Parent->RemoveChild(c, 0);
      parent->AddChild(c, 0);
    }
    const bool isButton = v.kind() == lb::OverlayKind::kButton;
    const bool takesTouches = interactive && v.userInteraction;
    c->name = v.name;
    // Scaled about the frame's centre, inside the ancestors' scale.
    const double own = outer * (std::isfinite(v.scale) ? std::clamp(v.scale, 0.0, 100.0) : 1.0);
    const double cx = outer * (v.frame.x - scrollX + v.frame.width / 2);
    const double cy = outer * (v.frame.y - scrollY + v.frame.height / 2);
    c->Position = {Round(cx - own * v.frame.width / 2), Round(cy - own * v.frame.height / 2)};
    c->PreferredSize = c->CurrentSize = {Round(own * v.frame.width), Round(own * v.frame.height)};
    c->Visible = !v.hidden && own > 0.001;
    c->Alpha = v.alpha;
    c->AcceptInput = takesTouches && (isButton || static_cast<bool>(v.onDrag));
    c->AcceptClip = true;

    auto fillIn = [&](auto& m) {
      m.dragScale = own;
      m.fill = v.backgroundColor;
      m.picture.clear();
      m.pressedPicture.clear();
      m.stretch = m.aspectFit = false;
    };
    double childScroll = 0, childScrollX = 0;
    switch (v.kind()) {
      case lb::OverlayKind::kButton: {
        auto& b = static_cast<MirroredButton&>(*c);
        auto& ov = static_cast<lb::OverlayButton&>(v);
        fillIn(b);
        b.pressedFill = ov.pressedBackgroundColor;
        b.picture = ov.picture;
        b.pressedPicture = ov.pressedPicture.empty() ? ov.picture : ov.pressedPicture;
        b.stretch = true;
        b.capLeft = ov.capLeft;
        b.capTop = ov.capTop;
        SetText(b, ov.title, ov.titleSize * own, ov.titleColor, 0, lb::OverlayLabel::kCentre, true);
        b.DownTextDetail = b.BackTextDetail;
        b.DownColor = 0xFFFFFFFF;
        break;
      }
      case lb::OverlayKind::kImage: {
        auto& m = static_cast<MirroredView&>(*c);
        auto& ov = static_cast<lb::OverlayImage&>(v);
        fillIn(m);
        m.picture = ov.picturePath;
        m.stretch = ov.stretch;
        m.aspectFit = ov.aspectFit;
        m.capLeft = ov.capLeft;
        m.capTop = ov.capTop;
        SetText(m, "", 17, 0, 0, 0, true);
        break;
      }
      case lb::OverlayKind::kLabel: {
        auto& m = static_cast<MirroredView&>(*c);
        auto& ov = static_cast<lb::OverlayLabel&>(v);
        fillIn(m);
        SetText(m, ov.text, ov.fontSize * own, ov.textColor, ov.shadowColor, ov.align, ov.lines == 1);
        break;
      }
      case lb::OverlayKind::kScroll: {
        auto& m = static_cast<MirroredView&>(*c);
        fillIn(m);
        SetText(m, "", 17, 0, 0, 0, true);
        childScroll = static_cast<lb::OverlayScroll&>(v).offsetY;
        childScrollX = static_cast<lb::OverlayScroll&>(v).offsetX;
        break;
      }
      case lb::OverlayKind::kView: {
        auto& m = static_cast<MirroredView&>(*c);
        fillIn(m);
        SetText(m, "", 17, 0, 0, 0, true);
        break;
      }
    }
    std::vector<MYUI::Control*> order;
    for (const auto& child : v.subviews())
      order.push_back(Mirror(*child, c, childScrollX, childScroll, takesTouches, own));
    Restack(c, order);
    return c;
  }
};

struct OverlayWindows {
  std::vector<RootWindow*> windows;  // back to front, as drawn
};

OverlayWindows& Windows() {
  static OverlayWindows w;
  return w;
}

uint32_t gGroup = 0;

}  // namespace

SdkOverlayHost& SdkOverlayHost::Get() {
  static SdkOverlayHost host;
  return host;
}

lb::OverlaySize SdkOverlayHost::MeasureText(const std::string& text, double fontSize, double maxWidth, bool wrap) {
  if (text.empty()) return {};
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  const std::wstring wide = Utf8ToWString(text);
  const MYUI::FontDesc font = FontOf(fontSize);
  if (!wrap || maxWidth <= 0) {
    const int32_t w = fonts->GetTextWidth(wide, font, MYUI::DefaultTextStyle());
    return {static_cast<double>(w), static_cast<double>(font.size + 1)};
  }
  const MYUI::Rect box{0, 0, std::max(1, static_cast<int32_t>(maxWidth)), 1 << 20};
  const MYUI::Rect r = fonts->MeasureText(wide, font, MYUI::DefaultTextStyle(), box, false, 0);
  return {maxWidth, static_cast<double>(r.Height())};
}

bool SdkOverlayHost::PictureSize(const std::string& path, lb::OverlaySize* size) {
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
  if (image.IsEmpty()) return false;
  const MYUI::Size s = image.FrameSize();
  *size = {static_cast<double>(s.width), static_cast<double>(s.height)};
  return s.width > 0 && s.height > 0;
}

void InstallSdkOverlay() { lb::SetOverlayHost(&SdkOverlayHost::Get()); }

void ResetSdkOverlay() { Windows().windows.clear(); }

void UpdateSdkOverlay(uint32_t nowMs) {
  lb::OverlayStack::Get().Tick(nowMs);
  MYUI::UIManager* manager = MYUI::UIManager::GetInstance();
  if (manager == nullptr) return;
  std::vector<RootWindow*>& windows = Windows().windows;
  const std::vector<std::shared_ptr<lb::OverlayView>> roots = lb::OverlayStack::Get().VisibleRoots();

  std::vector<RootWindow*> next;
  bool changed = false;
  for (const auto& root : roots) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](RootWindow* w) { return w->root.lock() == root; });
    if (it != windows.end()) {
      next.push_back(*it);
      windows.erase(it);
      continue;
    }
    auto* window = new RootWindow();
    window->root = root;
    window->KeepFront = true;
    window->Modal = root->userInteraction;
    window->AcceptInput = false;
    window->LimitGroup = static_cast<int16_t>(-30001 - static_cast<int>(gGroup++ % 2000));
    window->Visible = false;
    window->Sync();
    manager->AddChild(window, 0);
    window->SetVisible(true);
    next.push_back(window);
    changed = true;
  }
  for (RootWindow* gone : windows) {
    gone->SetVisible(false);
    manager->QueueCommand(gone, 0);
    changed = true;
  }
  windows = next;
  for (RootWindow* w : windows) w->Sync();
  if (changed)
    for (RootWindow* w : windows) w->BringToFront();
}

}  // namespace shell
