#include "shell/sdk_overlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/image_loader.h"
#include "platform/log.h"
#include "platform/page/page_fonts.h"
#include "platform/page/page_pictures.h"
#include "platform/process_stats.h"
#include "platform/timers.h"
#include "platform/utf8.h"
#include "shell/overlay_pictures.h"
#include "ui/button.h"
#include "ui/drawn_text_check.h"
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

// What a page draws in one frame at most: a screen of the smallest text
// there is, whatever the page holds. A page past it (one of dots and
// hairlines) leaves the rest of its view out, said once.
constexpr int kMaxGlyphsPerFrame = 20000;
// Where a picture still being read (or waiting for room) stands.
constexpr uint32_t kPicturePlaceholder = 0xFFE6E6E6;
// How long after a window left its memory is handed back: its controls
// go at the UI's next update, a page's layout under way at its next
// measure.
constexpr int64_t kGiveBackMs = 500;

// A page's text run in the game's fonts: glyph by glyph, each its advance
// and the font's spacing wide; bold is the run drawn twice a pixel apart
// (the game's fonts have no bold face), and the measurer counts that pixel.
// Italic has no face of its own either: each glyph is drawn in three
// bands, the upper ones moved right (`screen` places the bands' clips).
// Only glyphs between `left` and `right` (local coordinates) are drawn, at
// most `*glyphs` of them (counted down); the run stops at `right`. The
// glyphs come from the page's own pages, in the game's rasteriser; one
// they leave out (no room, or not rasterised yet) keeps its place by the
// measurer's advance, as the layout placed it.
int32_t DrawPageText(MYUI::IRenderer* r, MYUI::GlyphPages& pages, const std::string& text, int32_t x, int32_t y,
                     int size, uint32_t argb, bool bold, bool underline, bool italic, bool strike,
                     const MYUI::Point& screen, int32_t left, int32_t right, int* glyphs) {
  MYUI::FontCreator* creator = MYUI::FontImpl::GetInstance()->GetCreator();
  const MYUI::FontDesc desc = FontOf(size);
  const int32_t start = x;
  for (wchar_t wc : Utf8ToWString(text)) {
    if (x >= right || *glyphs <= 0) break;
    if (int32_t(wc) < 32) continue;
    MYUI::Glyph* g = pages.GetGlyph(desc, int32_t(wc), creator);
    if (g == nullptr) {
      x += (lb::page::IsWide(static_cast<uint32_t>(wc)) ? desc.size : (desc.size + 1) / 2) + 1 + (bold ? 1 : 0);
      continue;
    }
    const int32_t w = g->Width(), h = g->Height();
    if (x + w + (bold ? 1 : 0) > left) {
      --*glyphs;
      for (int32_t pass = 0; pass < (bold ? 2 : 1); ++pass) {
        if (!italic) {
          r->DrawGlyph(MYUI::Rect{x + pass, y, x + pass + w, y + h}, argb, *g);
          continue;
        }
        for (int32_t band = 0; band < 3; ++band) {
          const int32_t top = y + band * h / 3, bottom = y + (band + 1) * h / 3;
          const int32_t shift = 2 - band;
          r->PushClip(MYUI::Rect{x + pass + shift, top, x + pass + shift + w, bottom}.Offset(screen.x, screen.y));
          r->DrawGlyph(MYUI::Rect{x + pass + shift, y, x + pass + shift + w, y + h}, argb, *g);
          r->PopClip();
        }
      }
    }
    x += w + 1 + (bold ? 1 : 0);
  }
  const int32_t from = std::max(start, left), to = std::min(x, right);
  if (underline && to > from) r->FillRect(MYUI::Rect{from, y + desc.size + 1, to, y + desc.size + 2}, argb);
  if (strike && to > from) {
    const int32_t mid = y + desc.size * 3 / 5;
    r->FillRect(MYUI::Rect{from, mid, to, mid + std::max(1, desc.size / 12)}, argb);
  }
  return x;
}

// A laid-out page inside `rect` (local coordinates; `screen` is where the
// control sits, which clips are given in), scrolled by `offsetY`.
void DrawPage(MYUI::IRenderer* r, const MYUI::Rect& rect, const MYUI::Point& screen, float alpha,
              const lb::OverlayPage& page, OverlayPictures& pictures, MYUI::GlyphPages& glyphPages, bool* saidGlyphs) {
  const lb::page::PageLayout& layout = *page.layout;
  glyphPages.BeginPass();
  const int32_t dy = rect.top - static_cast<int32_t>(std::lround(page.offsetY));
  const int32_t dx = rect.left;
  const int32_t top = static_cast<int32_t>(page.offsetY), bottom = top + rect.Height();
  auto onScreen = [&](const lb::page::Box& b) {
    return MYUI::Rect{b.x + dx, b.y + dy, b.x + dx + b.width, b.y + dy + b.height};
  };
  r->PushClip(rect.Offset(screen.x, screen.y));
  // The renderer's clip stack is shallow: deeper clips of the page are
  // skipped (their content is still clipped to the page area).
  constexpr int kMaxClips = 4;
  int depth = 0, pushed = 0;
  int glyphs = kMaxGlyphsPerFrame;
  for (const lb::page::PaintItem& item : layout.items) {
    switch (item.kind) {
      case lb::page::PaintItem::kClip:
        if (depth++ < kMaxClips) {
          r->PushClip(onScreen(item.box).Offset(screen.x, screen.y));
          ++pushed;
        }
        continue;
      case lb::page::PaintItem::kUnclip:
        if (depth > 0 && depth-- <= kMaxClips && pushed > 0) {
          r->PopClip();
          --pushed;
        }
        continue;
      default: break;
    }
    if (!item.box.Meets(top, bottom)) continue;
    switch (item.kind) {
      case lb::page::PaintItem::kFill: r->FillRect(onScreen(item.box), WithAlpha(item.argb, alpha)); break;
      case lb::page::PaintItem::kText:
        DrawPageText(r, glyphPages, item.text, item.box.x + dx, item.box.y + dy, item.fontSize, WithAlpha(item.argb, alpha),
                     item.bold, item.underline, item.italic, item.strike, screen, rect.left, rect.right, &glyphs);
        break;
      case lb::page::PaintItem::kPicture: {
        // Read at the size it is drawn; its place stays light until then.
        OverlayPictures::State state;
        const MYUI::ImageRef image = pictures.Get(item.text, item.box.width, item.box.height, false, &state);
        if (!image.IsEmpty()) r->DrawImage(onScreen(item.box), WithAlpha(0xFFFFFFFF, alpha), image, 0);
        else if (state == OverlayPictures::State::kComing)
          r->FillRect(onScreen(item.box), WithAlpha(kPicturePlaceholder, alpha));
        break;
      }
      default: break;
    }
  }
  while (pushed-- > 0) r->PopClip();
  pictures.Sweep();
  if (glyphs <= 0 && !*saidGlyphs) {
    *saidGlyphs = true;
    LB_LOG("SdkOverlay: a page has more text in view than a frame draws (%d glyphs); the rest is left out",
           kMaxGlyphsPerFrame);
  }
  // The form fields' texts: what was typed (a password's dots), a button's
  // caption centred; the focused field has a caret and a blue edge.
  for (const auto& [index, text] : page.fieldTexts) {
    if (index < 0 || index >= static_cast<int>(layout.fields.size())) continue;
    const lb::page::PageField& f = layout.fields[static_cast<size_t>(index)];
    if (!f.box.Meets(top, bottom)) continue;
    const MYUI::Rect box = onScreen(f.box);
    const int size = std::clamp(f.box.height - 12, 10, 18);
    const int32_t y = box.top + (box.Height() - (size + size / 5)) / 2;
    if (f.kind == lb::page::PageField::kSubmit) continue;  // the page's own box carries its caption
    r->PushClip(MYUI::Rect{box.left + 2, box.top, box.right - 2, box.bottom}.Offset(screen.x, screen.y));
    int fieldGlyphs = kMaxGlyphsPerFrame;
    const int32_t end = DrawPageText(r, glyphPages, text, box.left + 6, y, size, WithAlpha(0xFF202020, alpha), false, false,
                                     false, false, screen, box.left, box.right, &fieldGlyphs);
    r->PopClip();
    if (index == page.focusedField) {
      const uint32_t blue = WithAlpha(0xFF2F80ED, alpha);
      r->FillRect(MYUI::Rect{std::min(end + 1, box.right - 3), y, std::min(end + 3, box.right - 1), y + size + 2}, blue);
      r->FillRect(MYUI::Rect{box.left, box.top, box.right, box.top + 2}, blue);
      r->FillRect(MYUI::Rect{box.left, box.bottom - 2, box.right, box.bottom}, blue);
      r->FillRect(MYUI::Rect{box.left, box.top, box.left + 2, box.bottom}, blue);
      r->FillRect(MYUI::Rect{box.right - 2, box.top, box.right, box.bottom}, blue);
    }
  }
  r->PopClip();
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
  // A page view's page, drawn over the colour.
  std::weak_ptr<const lb::OverlayPage> page;
  // What this control draws of pictures and of a page's glyphs, let go
  // with it.
  std::unique_ptr<OverlayPictures> pictures;
  std::unique_ptr<MYUI::GlyphPages> glyphs;
  bool saidGlyphs = false;

  void OnClick(MYUI::UIEventArgs* a) override {
    Base::OnClick(a);
    std::shared_ptr<lb::OverlayView> v = view.lock();
    if (a == nullptr || !v || !v->onTap || a->Sender != this || !(dragScale > 0)) return;
    v->onTap(a->LocalX / dragScale, a->LocalY / dragScale);
  }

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
    const std::shared_ptr<const lb::OverlayPage> p = page.lock();
    if (p && p->layout) {
      // The page's pictures keep to its own budget.
      if (!pictures || pictures->Budget() != p->pictureBudget)
        pictures = std::make_unique<OverlayPictures>(p->pictureBudget);
      if (!glyphs) glyphs = std::make_unique<MYUI::GlyphPages>(kPageGlyphBytes, "a page window");
      DrawPage(r, rect, this->GetScreenPosition(), alpha, *p, *pictures, *glyphs, &saidGlyphs);
    } else if (p) {
      // An emptied page lets its pictures and glyphs go at once.
      pictures.reset();
      glyphs.reset();
    }
    const std::string& path = this->GetDrawState() == 2 && !pressedPicture.empty() ? pressedPicture : picture;
    if (path.empty()) {
      if (!p) pictures.reset();
      return;
    }
    if (!pictures) pictures = std::make_unique<OverlayPictures>();
    // Read at the view's own size (an animation's scale does not read it
    // again), a stretched one at the picture's (its caps are its pixels).
    const double unscaled = dragScale > 0.001 ? dragScale : 1;
    OverlayPictures::State state;
    MYUI::ImageRef image = pictures->Get(path, static_cast<int>(std::ceil(rect.Width() / unscaled)),
                                         static_cast<int>(std::ceil(rect.Height() / unscaled)), stretch, &state);
    pictures->Sweep();
    if (image.IsEmpty()) {
      if (state == OverlayPictures::State::kComing && !stretch)
        r->FillRect(rect, WithAlpha(kPicturePlaceholder, alpha));
      return;
    }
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
  int level = lb::kLevelNormal;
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
    // A view of many subviews restacks every frame: looked up, not searched.
    const std::unordered_set<MYUI::Control*> mirrored(z.begin(), z.end());
    for (MYUI::Control* c : parent->ZOrder)
      if (mirrored.count(c) == 0) z.push_back(c);
    parent->ZOrder = std::move(z);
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
    c->AcceptInput = takesTouches && (isButton || static_cast<bool>(v.onDrag) || static_cast<bool>(v.onTap));
    c->AcceptClip = true;

    auto fillIn = [&](auto& m) {
      m.dragScale = own;
      m.fill = v.backgroundColor;
      m.picture.clear();
      m.pressedPicture.clear();
      m.stretch = m.aspectFit = false;
      m.page.reset();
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
      case lb::OverlayKind::kPage: {
        auto& m = static_cast<MirroredView&>(*c);
        fillIn(m);
        SetText(m, "", 17, 0, 0, 0, true);
        m.page = std::static_pointer_cast<const lb::OverlayPage>(v.shared_from_this());  // kept weakly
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

// The page worker's measurer: a rasteriser of its own over the game's font
// names (the game's one belongs to the main thread), giving the advances
// DrawPageText then draws with.
class GamePageFonts final : public lb::page::PageFonts {
 public:
  explicit GamePageFonts(const std::vector<std::string>& names) {
    for (const std::string& name : names) creator_.AddFont({}, name);
  }
  int TextWidth(const std::string& utf8, int size, bool bold) override {
    int w = 0;
    for (wchar_t wc : Utf8ToWString(utf8))
      if (int32_t(wc) >= 32) w += Advance(std::clamp(size, 1, 255), int32_t(wc)) + 1 + (bold ? 1 : 0);
    return w;
  }
  bool DrawText(const std::string& utf8, int size, bool bold, const Plot& plot) override {
    const int s = std::clamp(size, 1, 255);
    const MYUI::FontDesc desc = FontOf(s);
    const int cell = 2 * s;
    int x = 0;
    for (wchar_t wc : Utf8ToWString(utf8)) {
      if (int32_t(wc) < 32) continue;
      const uint16_t* cells = creator_.CreateGlyph(desc, int32_t(wc));
      const MYUI::FontCreator::GlyphSize size2 = creator_.GetGlyphSize(desc, int32_t(wc));
      if (cells != nullptr) {
        for (int gy = 0; gy < size2.height; ++gy)
          for (int gx = 0; gx < size2.width; ++gx) {
            const uint8_t coverage = static_cast<uint8_t>((cells[size_t(gy) * cell + gx] & 0xF) * 17);
            if (coverage != 0) plot(x + gx, gy, coverage);
          }
      }
      x += (cells != nullptr ? size2.width : 0) + 1 + (bold ? 1 : 0);
    }
    return true;
  }
  int LineHeight(int size) override {
    const int s = std::clamp(size, 1, 255);
    auto it = heights_.find(s);
    if (it != heights_.end()) return it->second;
    const MYUI::FontDesc desc = FontOf(s);
    int h = s + s / 5;
    if (creator_.CreateGlyph(desc, 'M') != nullptr) h = std::max<int>(1, creator_.GetGlyphSize(desc, 'M').height);
    heights_[s] = h;
    return h;
  }

 private:
  int Advance(int size, int32_t c) {
    const uint64_t key = uint64_t(size) << 32 | uint32_t(c);
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    const MYUI::FontDesc desc = FontOf(size);
    const int w = creator_.CreateGlyph(desc, c) != nullptr ? creator_.GetGlyphSize(desc, c).width : 0;
    if (advances_.size() < 65536) advances_[key] = w;
    return w;
  }
  MYUI::FontCreatorFt creator_;
  std::map<uint64_t, int> advances_;
  std::map<int, int> heights_;
};

// The font names the page worker measures with, brought up to date when
// the game registers its fonts.
void SyncPageFonts() {
  static std::vector<std::string> installed;
  static bool done = false;
  MYUI::FontImpl* fonts = MYUI::FontImpl::GetInstance();
  auto* ft = dynamic_cast<MYUI::FontCreatorFt*>(fonts->GetCreator());
  if (ft == nullptr) return;  // a test's own rasteriser: the estimate stands
  if (done && ft->FontNames() == installed) return;
  done = true;
  installed = ft->FontNames();
  std::vector<std::string> names = installed;
  lb::page::SetFontsFactory([names] { return std::make_unique<GamePageFonts>(names); });
}

struct OverlayWindows {
  std::vector<RootWindow*> windows;  // back to front, as drawn
};

OverlayWindows& Windows() {
  static OverlayWindows w;
  return w;
}

uint32_t gGroup = 0;
// The stage the banner may show on; none known: any (the SDK's own tests).
std::optional<int> gBannerStage;
std::optional<int> gShownStage;

bool BannerScreenShown() { return !gShownStage || !gBannerStage || *gShownStage == *gBannerStage; }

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
  // The header alone: the picture is read when it is drawn, off the frame.
  int width = 0, height = 0;
  if (!ZRGL::ImageLoader::GetInstance()->ReadImageSize(path, &width, &height) || width <= 0 || height <= 0 ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > lb::page::kMaxPicturePixels)
    return false;
  *size = {static_cast<double>(width), static_cast<double>(height)};
  return true;
}

void InstallSdkOverlay() {
  lb::SetOverlayHost(&SdkOverlayHost::Get());
  SyncPageFonts();
  // The drawn-text check sees the views' colours, pictures and pages,
  // which the controls' own images do not hold.
  MYUI::SetDrawnPictureProbe([](const MYUI::Control* c) -> std::optional<bool> {
    auto draws = [](const auto& m) {
      return (m.fill >> 24) != 0 || !m.picture.empty() || m.page.lock() != nullptr;
    };
    if (const auto* view = dynamic_cast<const MirroredView*>(c)) return draws(*view);
    if (const auto* button = dynamic_cast<const MirroredButton*>(c)) return draws(*button);
    if (const auto* window = dynamic_cast<const RootWindow*>(c)) {
      std::shared_ptr<lb::OverlayView> top = window->root.lock();
      return top && (top->backgroundColor >> 24) != 0;
    }
    return std::nullopt;
  });
  MYUI::SetScrollingProbe([](const MYUI::Control* c) {
    const auto* view = dynamic_cast<const MirroredView*>(c);
    std::shared_ptr<lb::OverlayView> v = view ? view->view.lock() : nullptr;
    return v && v->kind() == lb::OverlayKind::kScroll;
  });
}

void ResetSdkOverlay() {
  Windows().windows.clear();
  gShownStage.reset();
}

void SetBannerScreen(int stage) { gBannerStage = stage; }
void SetShownScreen(int stage) { gShownStage = stage; }

void UpdateSdkOverlay(uint32_t nowMs) {
  OverlayPictures::NextFrame();
  lb::OverlayStack::Get().Tick(nowMs);
  SyncPageFonts();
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
    // Named for what it holds, so a check or a log names the SDK's view.
    window->level = lb::OverlayStack::Get().LevelOf(root.get());
    window->name = !root->name.empty()                     ? root->name
                   : window->level >= lb::kLevelStatusBar ? "SdkBanner"
                   : window->level >= lb::kLevelAlert     ? "SdkAlert"
                                                          : "SdkWindow";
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
  // What a window held (a page's layouts, its pictures, what their
  // workers read) goes back to the system once the window and its
  // controls are gone, as after a stage change, off the frame.
  if (!windows.empty()) {
    static int pending = 0;
    if (pending == 0 || !lb::Timers::Main().IsScheduled(pending)) pending = lb::Timers::Main().After(kGiveBackMs, [] {
      pending = 0;
      lb::ReturnFreeMemoryOffTheFrame();
    });
  }
  windows = next;
  for (RootWindow* w : windows) {
    w->level = lb::OverlayStack::Get().LevelOf(w->root.lock().get());
    w->Sync();
  }
  if (changed)
    for (RootWindow* w : windows) w->BringToFront();
  // The banner runs in the slot the main page leaves free beside its news
  // bar, and nothing else gives it one: it waits, hidden, on other screens
  // and while a modal window (an alert, a popup) is up, and comes back
  // where it was.
  bool modalUp = false;
  for (MYUI::Control* c : manager->modalList)
    if (c != nullptr && c->Visible) modalUp = true;
  for (RootWindow* w : windows)
    if (w->level >= lb::kLevelStatusBar) w->Visible = BannerScreenShown() && !modalUp;
}

}  // namespace shell
