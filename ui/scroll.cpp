// [SECTION] index: bar templates | scroll bar | scrollable: attributes and
// geometry | creation and range | offsets | touches | inertia and spring |
// page slide | scroll panel
#include "ui/scroll.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/log.h"
#include "ui/attributes.h"
#include "ui/button.h"
#include "ui/layout.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(ScrollBar, "ScrollBar", Control);
ZRGL_DEFINE_CLASS(HScrollBar, "HScrollBar", ScrollBar);
ZRGL_DEFINE_CLASS(VScrollBar, "VScrollBar", ScrollBar);
ZRGL_DEFINE_CLASS(Scrollable, "Scrollable", Label);
ZRGL_DEFINE_CLASS(ScrollPanel, "ScrollPanel", Scrollable);

namespace {

// The event carries the change, not the new offset. OnScrollX and OnScrollY move the children by
// that amount, so a change of offset that is announced twice or not at all puts the children out
// of step with it.
void RaiseScroll(Control* sender, bool vertical, int32_t delta) {
  UIEventArgs a = SenderRecord(sender);
  a.Value = delta;
  sender->SendEvent(vertical ? UIEvent::kScrollY : UIEvent::kScrollX, &a);
}

// ---------------------------------------------------------------------------
// [SECTION] Bar templates

TemplateList& BarTemplates(bool vertical) {
  // Kept for the life of the process: destroying the lists at exit would
  // leave their controls unreachable before the leak check runs.
  static auto* vbars = new TemplateList("VScrollBar");
  static auto* hbars = new TemplateList("HScrollBar");
  return vertical ? *vbars : *hbars;
}

// Returns null both for an unknown name and for a template of the wrong class; only the second is
// logged.
template <class Bar>
Bar* FindBarTemplate(bool vertical, const std::string& name) {
  Control* found = BarTemplates(vertical).Find(name);
  Bar* bar = ControlAs<Bar>(found);
  if (found && !bar)
    LB_LOG("Scrollable::FindTemplate...%s in Template/%s.uitmp is not a %s\n", name.c_str(),
           vertical ? "VScrollBar" : "HScrollBar", vertical ? "VScrollBar" : "HScrollBar");
  return bar;
}

}  // namespace

VScrollBar* FindVScrollBarTemplate(const std::string& name) { return FindBarTemplate<VScrollBar>(true, name); }
HScrollBar* FindHScrollBarTemplate(const std::string& name) { return FindBarTemplate<HScrollBar>(false, name); }

// Scrollables hold on to the template pointers found in NotifyCreated and clone from them later,
// so clear the lists only when no live scrollable may still need a new bar.
void ClearScrollBarTemplates() {
  BarTemplates(true).Clear();
  BarTemplates(false).Clear();
}

// ---------------------------------------------------------------------------
// [SECTION] Scroll bar

LB_CONTROL_ATTRIBUTES(ScrollBar, Control,
    Attr<&ScrollBar::SmallChange>("SmallChange"),
    Attr<&ScrollBar::LargeChange>("LargeChange"))

void ScrollBar::OnLoaded() {
  // Names win over positions: the first button child with the right name is taken, and only a
  // button not found by name falls back to child 0, 1 or 2. A child there that is not a button
  // leaves the pointer null.
  auto named = [this](const char* n) -> Button* {
    for (Control* c : Children)
      if (c->name == n)
        if (Button* b = ControlAs<Button>(c)) return b;
    return nullptr;
  };
  auto at = [this](size_t i) { return i < Children.size() ? ControlAs<Button>(Children[i]) : nullptr; };
  DecBtn = named("ScrollBar_DecBtn");
  IncBtn = named("ScrollBar_IncBtn");
  MidBtn = named("ScrollBar_MidBtn");
  if (!DecBtn) DecBtn = at(0);
  if (!IncBtn) IncBtn = at(1);
  if (!MidBtn) MidBtn = at(2);
  if (!HasButtons()) LB_LOG("ScrollBar::OnLoaded...%s lacks its arrow or thumb buttons\n", name.c_str());
}

// The button pointers are only borrowed from the child list, so a removed button must be forgotten
// here, or the track arithmetic would follow a stale pointer.
void ScrollBar::NotifyChildRemoved(UIEventArgs* a) {
  Control* child = a ? reinterpret_cast<Control*>(a->Param1) : nullptr;
  if (child && child == IncBtn) IncBtn = nullptr;
  if (child && child == DecBtn) DecBtn = nullptr;
  if (child && child == MidBtn) MidBtn = nullptr;
  Control::NotifyChildRemoved(a);
}

void ScrollBar::NotifyEnabled(UIEventArgs* a) {
  Control::NotifyEnabled(a);
  // Reacts only to the bar's own change of state, not to one reported for another control. The
  // thumb is hidden while the bar is disabled, and the Visible test keeps Show from being called
  // twice.
  if (a && a->Sender == this && MidBtn && !MidBtn->Visible) {
    MidBtn->Visible = true;
    UIEventArgs r = SenderRecord(MidBtn);
    MidBtn->Show(&r);
  }
}

void ScrollBar::NotifyDisabled(UIEventArgs* a) {
  Control::NotifyDisabled(a);
  if (a && a->Sender == this && MidBtn && MidBtn->Visible) {
    MidBtn->Visible = false;
    UIEventArgs r = SenderRecord(MidBtn);
    MidBtn->Hide(&r);
  }
}

void ScrollBar::Hover(UIEventArgs* a) {
  // Param1 at 0 means that nobody has used the event yet. Marking it makes an enclosing
  // scrollable's OnHover leave it alone, so one wheel turn scrolls one thing.
  if (a && a->Param1 == 0) {
    SetValue(Value + int32_t(a->Value));
    a->Param1 = 1;
  }
  Control::Hover(a);
}

void ScrollBar::OnUpdate(float seconds) {
  // A press that ended without a release here (cancelled, hidden) must not
  // leave its time behind for the next one.
  if (IncBtn && IncBtn->Pressed[0]) {
    IncHoldTime += seconds;
    // After half a second of holding, the step repeats on every update whatever the frame time: a
    // SmallChange of 10 at 60 updates a second moves 600 a second. Shorter presses are left to
    // OnButtonClick.
    if (IncHoldTime > 0.5f) SetValue(Value + SmallChange);
  } else {
    IncHoldTime = 0.0f;
  }
  if (DecBtn && DecBtn->Pressed[0]) {
    DecHoldTime += seconds;
    if (DecHoldTime > 0.5f) SetValue(Value - SmallChange);
  } else {
    DecHoldTime = 0.0f;
  }
}

void ScrollBar::OnTouchUp(UIEventArgs* a) {
  if (!a) return;
  if (a->Sender && a->Sender == DecBtn) DecHoldTime = 0.0f;
  if (a->Sender && a->Sender == IncBtn) IncHoldTime = 0.0f;
}

void ScrollBar::OnButtonClick(UIEventArgs* a) {
  if (!a || !a->Sender) return;
  if (a->Sender == DecBtn) SetValue(Value - SmallChange);
  else if (a->Sender == IncBtn) SetValue(Value + SmallChange);
}

// The track lies between the two arrow buttons. This and the next two methods use the button
// pointers unchecked, so callers test HasButtons first.
int32_t ScrollBar::TrackStart() const {
  const Rect q = GetPreferredInnerRect();
  return (IsVertical() ? q.top : q.left) + Along(DecBtn->CurrentSize);
}

int32_t ScrollBar::TrackEnd() const {
  const Rect q = GetPreferredInnerRect();
  return (IsVertical() ? q.bottom : q.right) - Along(IncBtn->CurrentSize);
}

// With an inner rectangle from 0 to 200, arrows of 20 and a thumb of 40, the track runs from 20 to
// 180 and the travel is 120. It goes negative when the thumb is longer than the track.
int32_t ScrollBar::ThumbTravel() const { return TrackEnd() - TrackStart() - Along(MidBtn->CurrentSize); }

// Moves the thumb without touching Value. UpdateThumb calls it to follow the value and OnDrag to
// lead it, so neither direction sets off the other.
void ScrollBar::SetThumbAlong(int32_t at) {
  int32_t& pos = IsVertical() ? MidBtn->Position.y : MidBtn->Position.x;
  if (pos == at) return;
  pos = at;
  UIEventArgs r = SenderRecord(this);
  MidBtn->NotifyMoved(&r);
}

// The upper limit is applied first, so a negative Maximum, from content smaller than its view,
// still ends at 0. Value and thumb are both updated before the event, so listeners see the new
// state; an unchanged value sends nothing.
void ScrollBar::SetValue(int32_t v) {
  v = std::min(v, Maximum);
  if (v < 1) v = 0;
  if (v == Value) return;
  const int32_t old = Value;
  Value = v;
  UpdateThumb();
  RaiseScroll(this, IsVertical(), v - old);
}

void ScrollBar::SetMaximum(int32_t m) {
  if (m == Maximum) return;
  Maximum = m;
  UpdateThumb();
}

void ScrollBar::UpdateThumb() {
  if (!HasButtons()) return;
  // The test avoids dividing by zero. A Value of 50 out of 200, with a travel of 120 from 20, puts
  // the thumb at 20 + 30 = 50.
  const float f = Maximum == 0 ? 0.0f : float(Value) / float(Maximum);
  SetThumbAlong(TrackStart() + int32_t(f * float(ThumbTravel())));
}

// The inverse of UpdateThumb: a thumb at 50 on a track from 20 with a travel of 120 and a Maximum
// of 200 gives 30 / 120 * 200 = 50. Value is written directly, because SetValue would place the
// thumb again from the rounded value and pull it away from the finger.
void ScrollBar::UpdateValueFromThumb() {
  if (!HasButtons()) return;
  const int32_t travel = ThumbTravel();
  // A thumb that fills the track has nowhere to go: the value is 0.
  const int32_t v =
      travel < 1 ? 0 : int32_t(float(Along(MidBtn->Position) - TrackStart()) / float(travel) * float(Maximum));
  if (v == Value) return;
  const int32_t old = Value;
  Value = v;
  RaiseScroll(this, IsVertical(), v - old);
}

void ScrollBar::ArrangeChildren() {
  if (!HasButtons()) return;
  const Rect q = GetPreferredInnerRect();
  const bool vertical = IsVertical();
  UIEventArgs self = SenderRecord(this);
  auto moveTo = [&](Control* c, int32_t x, int32_t y) { Scrollable::MoveChild(c, {x, y}, &self); };
  // Across the bar every button takes the track's thickness, within its
  // own bounds.
  auto fitAcross = [&](Control* c) {
    Size s = c->CurrentSize;
    int32_t& across = vertical ? s.width : s.height;
    const int32_t lo = vertical ? c->MinimumSize.width : c->MinimumSize.height;
    const int32_t hi = vertical ? c->MaximumSize.width : c->MaximumSize.height;
    across = vertical ? q.Width() : q.Height();
    // A bound of 0 or less counts as none. The maximum is applied last and so wins where the two
    // conflict.
    if (lo > 0) across = std::max(across, lo);
    if (hi > 0) across = std::min(across, hi);
    if (s == c->CurrentSize) return;
    c->CurrentSize = s;
    c->NotifyLayoutChanged(&self);
  };
  moveTo(DecBtn, q.left, q.top);
  if (vertical) moveTo(IncBtn, q.left, q.Height() - IncBtn->CurrentSize.height);
  else moveTo(IncBtn, q.Width() - IncBtn->CurrentSize.width, q.top);
  fitAcross(DecBtn);
  fitAcross(IncBtn);
  // Sets only the position across the bar. The place along the track comes from Value in
  // UpdateThumb, which runs last because it needs the sizes of all three buttons.
  if (vertical) moveTo(MidBtn, q.left, MidBtn->Position.y);
  else moveTo(MidBtn, MidBtn->Position.x, q.top);
  fitAcross(MidBtn);
  UpdateThumb();
}

void ScrollBar::TouchDown(UIEventArgs* a) {
  Control::TouchDown(a);
  if (!a || !HasButtons()) return;
  const int32_t at = IsVertical() ? a->LocalY : a->LocalX;
  const int32_t thumbStart = Along(MidBtn->Position);
  const int32_t thumbEnd = thumbStart + Along(MidBtn->CurrentSize);
  // A press before the thumb pages back and one after it pages forward; a press on the thumb
  // changes nothing here and is left to OnDrag. The end is exclusive: a thumb at 50 that is 40
  // long covers 50 to 89.
  if (at < thumbStart) SetValue(Value - LargeChange);
  else if (at >= thumbEnd) SetValue(Value + LargeChange);
}

void ScrollBar::OnDrag(UIEventArgs* a) {
  if (!a || !HasButtons() || a->Sender != MidBtn) return;
  const int32_t moved = Along(MidBtn->PressCurrent) - Along(MidBtn->PressPrev);
  int32_t at = Along(MidBtn->Position) + moved;
  // The lower limit is applied last, so a thumb longer than its track rests at the start.
  at = std::min(at, TrackEnd() - Along(MidBtn->CurrentSize));
  at = std::max(at, TrackStart());
  SetThumbAlong(at);
  UpdateValueFromThumb();
}

// A bar that lacks a button is not drawn at all, just as ArrangeChildren does not lay it out.
void ScrollBar::Render() {
  if (HasButtons()) Control::Render();
}

// ---------------------------------------------------------------------------
// [SECTION] Scrollable: attributes and geometry

// One axis's fields, so that the rules are written once for both.
struct Scrollable::Axis {
  // The references write straight through to the control's fields, so an Axis must not outlive its
  // control. The bar is a copied pointer: build a new Axis after a bar is added or removed.
  bool vertical;
  int32_t& scroll;
  int32_t& max;
  int32_t& speed;
  bool& dragged;
  bool& inertia;
  bool& beforeStart;
  bool& pastEnd;
  bool& dragScroll;
  int32_t& elasticMax;
  int32_t& elasticMin;
  float& factor;
  int32_t& springStartCount;
  int32_t& springEndCount;
  Motion& motion;
  ScrollBar* bar;
};

// Filled by position, so both lists must keep the order of the fields in Axis. Swapping two
// entries of the same type would still compile and mix up their meaning.
Scrollable::Axis Scrollable::AxisOf(bool v) {
  if (v)
    return {true,        ScrollY,     MaxScrollY,  InertiaSpeedY,  DraggedY,          InertiaY,
            BeforeStartY, PastEndY,   DragScrollY, ElasticMaxY,    ElasticMinY,       InertiaFactorY,
            SpringStartCountY, SpringEndCountY, motionY_,      VScrollBar};
  return {false,        ScrollX,     MaxScrollX,  InertiaSpeedX,  DraggedX,          InertiaX,
          BeforeStartX, PastEndX,    DragScrollX, ElasticMaxX,    ElasticMinX,       InertiaFactorX,
          SpringStartCountX, SpringEndCountX, motionX_,       HScrollBar};
}

LB_CONTROL_ATTRIBUTES(Scrollable, Label,
    Attr<&Scrollable::AutoScroll>("AutoScroll"),
    Attr<&Scrollable::AlwaysShowVScrollBar>("AlwaysShowVScrollBar"),
    Attr<&Scrollable::AlwaysShowHScrollBar>("AlwaysShowHScrollBar"),
    Attr<&Scrollable::VScrollBarTemplate>("VScrollBarTemplate"),
    Attr<&Scrollable::HScrollBarTemplate>("HScrollBarTemplate"))

int32_t Scrollable::VBarWidth() const { return VScrollBar ? VScrollBar->CurrentSize.width : 0; }
int32_t Scrollable::HBarHeight() const { return HScrollBar ? HScrollBar->CurrentSize.height : 0; }

// Both inner rectangles give up the same bar sizes, so the scroll range, which is the difference
// between them, does not depend on how thick the bars are.
Rect Scrollable::GetPreferredInnerRect() const {
  Rect r = Label::GetPreferredInnerRect();
  r.right -= VBarWidth();
  r.bottom -= HBarHeight();
  return r;
}

Rect Scrollable::GetInnerRect() const {
  Rect r = Label::GetInnerRect();
  r.right -= VBarWidth();
  r.bottom -= HBarHeight();
  return r;
}

// An enabled bar holds the offset; without one, or with a disabled one, it is ScrollX. Layout code
// should ask here rather than read either directly.
int32_t Scrollable::OffsetX() const { return HScrollBar && HScrollBar->Enable ? HScrollBar->Value : ScrollX; }
int32_t Scrollable::OffsetY() const { return VScrollBar && VScrollBar->Enable ? VScrollBar->Value : ScrollY; }

// The offset is negated because scrolling forward moves children back: an offset of 40 places them
// 40 pixels higher or further left.
void Scrollable::DockChildrenDefault() { DockChildren({-OffsetX(), -OffsetY()}); }
void Scrollable::AlignChildrenHorzDefault() { AlignChildrenHorz({-OffsetX(), -OffsetY()}); }
void Scrollable::AlignChildrenVertDefault() { AlignChildrenVert({-OffsetX(), -OffsetY()}); }

void Scrollable::ArrangeChildren() { PlaceScrollBars(); }

// Sends one notification for each coordinate that changed, so a diagonal move sends two and a
// control already in place sends none.
void Scrollable::MoveChild(Control* c, Point to, UIEventArgs* record) {
  if (c->Position.x != to.x) {
    c->Position.x = to.x;
    c->NotifyMoved(record);
  }
  if (c->Position.y != to.y) {
    c->Position.y = to.y;
    c->NotifyMoved(record);
  }
}

void Scrollable::PlaceScrollBars() {
  const Rect r = GetInnerRect();
  UIEventArgs self = SenderRecord(this);
  auto moveTo = [&](Control* c, int32_t x, int32_t y) { Scrollable::MoveChild(c, {x, y}, &self); };
  if (VScrollBar) {
    if (VScrollBar->PreferredSize.height != r.Height()) {
      VScrollBar->PreferredSize.height = r.Height();
      VScrollBar->NotifyResized(&self);
    }
    // The inner rectangle already leaves out the bar, so its right edge is where the bar begins.
    moveTo(VScrollBar, r.right, r.top);
  }
  if (HScrollBar) {
    int32_t w = r.Width();
    // Without AutoSize the bar is never asked to be narrower than it is: at 300 wide over a view
    // of 250 it stays at 300.
    if (!HScrollBar->AutoSize) w = std::max(w, HScrollBar->CurrentSize.width);
    if (HScrollBar->PreferredSize.width != w) {
      HScrollBar->PreferredSize.width = w;
      HScrollBar->NotifyResized(&self);
    }
    moveTo(HScrollBar, r.left, r.bottom);
  }
}

void Scrollable::ApplyContentSize(Size s) {
  // Without AutoSize the content is at least as large as the control, so short content leaves
  // nothing to scroll.
  if (!AutoSize) {
    s.width = std::max(s.width, CurrentSize.width);
    s.height = std::max(s.height, CurrentSize.height);
  }
  // An unchanged size sends no notification, so the children are arranged here directly. A changed
  // one goes through NotifyResized, which also updates the scroll range.
  if (s == PreferredSize) {
    ArrangeChildren();
    return;
  }
  PreferredSize = s;
  UIEventArgs self = SenderRecord(this);
  NotifyResized(&self);
}

// ---------------------------------------------------------------------------
// [SECTION] Creation and range

void Scrollable::NotifyCreated(UIEventArgs* a) {
  Label::NotifyCreated(a);
  // Templates are looked up once and kept, since UpdateBar may clone a bar from them at any later
  // change of range.
  VTemplate = VScrollBarTemplate.empty() ? nullptr : FindVScrollBarTemplate(VScrollBarTemplate);
  HTemplate = HScrollBarTemplate.empty() ? nullptr : FindHScrollBarTemplate(HScrollBarTemplate);
  if (AlwaysShowVScrollBar && VTemplate && !VScrollBar) {
    if ((VScrollBar = ControlAs<MYUI::VScrollBar>(VTemplate->Clone()))) {
      // Starts disabled, so the offset stays with ScrollY until UpdateScrollRange finds content
      // that overflows.
      VScrollBar->SetEnabled(false);
      AddChild(VScrollBar, 0);
    }
  }
  if (AlwaysShowHScrollBar && HTemplate && !HScrollBar) {
    if ((HScrollBar = ControlAs<MYUI::HScrollBar>(HTemplate->Clone()))) {
      HScrollBar->SetEnabled(false);
      AddChild(HScrollBar, 0);
    }
  }
  // Measured after the bars are added, so the view leaves them out. The elastic zone reaches two
  // thirds of the view before the start: a ViewHeight of 300 gives an ElasticMinY of -200.
  const Rect r = GetInnerRect();
  ViewWidth = r.Width();
  ViewHeight = r.Height();
  ElasticMinX = (2 * ViewWidth) / -3;
  ElasticMinY = (2 * ViewHeight) / -3;
}

// Covers bars removed by other code; UpdateBar clears the pointer itself before it removes one.
void Scrollable::NotifyChildRemoved(UIEventArgs* a) {
  Control* child = a ? reinterpret_cast<Control*>(a->Param1) : nullptr;
  if (child && child == VScrollBar) VScrollBar = nullptr;
  if (child && child == HScrollBar) HScrollBar = nullptr;
  Label::NotifyChildRemoved(a);
}

void Scrollable::NotifyResized(UIEventArgs* a) {
  Label::NotifyResized(a);
  UpdateScrollRange();
}

void Scrollable::NotifyLayoutChanged(UIEventArgs* a) {
  Label::NotifyLayoutChanged(a);
  UpdateScrollRange();
}

namespace {

// Shows, enables, disables or removes one bar of `owner`.
template <class Bar>
void UpdateBar(Control* owner, Bar*& bar, Bar* templ, bool needed, bool autoScroll, bool alwaysShow) {
  // An existing bar is enabled whatever AutoScroll says; AutoScroll only decides whether a missing
  // one may be made. If the clone is not of the right class, the pointer stays null.
  if (needed) {
    if (bar) {
      bar->SetEnabled(true);
    } else if (autoScroll && templ) {
      if ((bar = ControlAs<Bar>(templ->Clone()))) {
        owner->AddChild(bar, 0);
        bar->SetEnabled(true);
      }
    }
    return;
  }
  if (!bar) return;
  bar->SetEnabled(false);
  if (alwaysShow) return;
  Bar* gone = bar;
  // Cleared before the removal, so that anything measuring the owner meanwhile already sees the
  // space without the bar.
  bar = nullptr;
  owner->RemoveChild(gone, 1);
}

}  // namespace

void Scrollable::UpdateScrollRange() {
  const Rect content = GetPreferredInnerRect();
  const Rect view = GetInnerRect();
  // Kept only for comparison: by the test below the bar may be gone, so these must not be
  // dereferenced.
  const MYUI::VScrollBar* hadV = VScrollBar;
  const MYUI::HScrollBar* hadH = HScrollBar;
  UpdateBar(this, VScrollBar, VTemplate, view.Height() < content.Height(), AutoScroll, AlwaysShowVScrollBar);
  UpdateBar(this, HScrollBar, HTemplate, view.Width() < content.Width(), AutoScroll, AlwaysShowHScrollBar);
  // The axes are built only now, after UpdateBar, so that they carry the current bar pointers.
  UpdateAxisRange(AxisOf(true), content, view);
  UpdateAxisRange(AxisOf(false), content, view);
  // A bar that came or went changes the view, and the layout pass that got
  // here clears the relayout its child change asked for: lay out now. A
  // second bar can follow the first; no more.
  if ((hadV != VScrollBar || hadH != HScrollBar) && relayoutDepth_ < 2) {
    ++relayoutDepth_;
    Layout();
    --relayoutDepth_;
  }
}

void Scrollable::UpdateAxisRange(const Axis& axis, const Rect& content, const Rect& view) {
  // Content of 500 in a view of 300 gives a range of 200; with a ViewHeight of 300 the elastic
  // limit is then 200 + 200 = 400. The range is negative for content smaller than the view, which
  // the setters turn into an offset of 0.
  const int32_t m = axis.vertical ? content.Height() - view.Height() : content.Width() - view.Width();
  if (axis.bar) {
    axis.bar->SetMaximum(m);
    return;
  }
  axis.max = m;
  axis.elasticMax = m + (2 * (axis.vertical ? ViewHeight : ViewWidth)) / 3;
}

// ---------------------------------------------------------------------------
// [SECTION] Offsets

void Scrollable::SetScroll(const Axis& axis, int32_t v) {
  // A drag-scrolled axis may enter the elastic zone on either side; another is held between 0 and
  // its range. With a range of 200 and elastic limits of -200 and 400, a request for 450 stops at
  // 400 and sets pastEnd, which starts the spring once the finger is up.
  if (axis.dragScroll) {
    v = std::max(std::min(v, axis.elasticMax), axis.elasticMin);
  } else {
    v = std::min(v, axis.max);
    if (v < 1) v = 0;
  }
  // The flags are set before the early return, as they depend on the range too, which may have
  // changed under an unchanged offset.
  axis.beforeStart = v < 0;
  axis.pastEnd = axis.max < v;
  if (v == axis.scroll) return;
  const int32_t old = axis.scroll;
  axis.scroll = v;
  RaiseScroll(this, axis.vertical, v - old);
}

void Scrollable::SetScrollY(int32_t y) { SetScroll(AxisOf(true), y); }
void Scrollable::SetScrollX(int32_t x) { SetScroll(AxisOf(false), x); }

// Holds the offset between 0 and MaxScrollY even where SetScroll would let it into the elastic
// zone, so a jump stops at the end of the content.
void Scrollable::ScrollToY(int32_t y) {
  BeforeStartY = false;
  y = std::max(std::min(y, MaxScrollY), 0);
  PastEndY = MaxScrollY < y;
  if (y == ScrollY) return;
  const int32_t old = ScrollY;
  ScrollY = y;
  RaiseScroll(this, true, y - old);
}

void Scrollable::ScrollToBottom() {
  // Without a bar, MaxScrollY is only as fresh as the last range update, so the layout comes first
  // to count content added since.
  Layout();
  ScrollToY(MaxScrollY);
}

// Counts the buttons inside a bar as well, so that OnDrag ignores a dragged thumb: the bar handles
// that itself, and the content moves the opposite way to the thumb.
bool Scrollable::IsOwnBar(const Control* c) const {
  for (const Control* bar : {static_cast<const Control*>(VScrollBar), static_cast<const Control*>(HScrollBar)})
    if (bar && (c == bar || bar->ContainsDescendant(c))) return true;
  return false;
}

void Scrollable::MoveChildren(bool vertical, int32_t delta) {
  if (delta == 0) return;
  UIEventArgs self = SenderRecord(this);
  for (size_t i = 0; i < Children.size(); ++i) {
    Control* c = Children[i];
    // Bars stay fixed while the content moves beneath them.
    if (ControlAs<ScrollBar>(c)) continue;
    (vertical ? c->Position.y : c->Position.x) -= int32_t(delta);
    c->NotifyMoved(&self);
  }
  // What this control draws itself (list highlights) follows its children.
  Invalidate();
}

void Scrollable::OnScrollY(UIEventArgs* a) {
  // The sender test keeps the scroll event of a nested scrollable from moving this control's
  // children too.
  if (a && a->Sender && (a->Sender == this || a->Sender == VScrollBar)) MoveChildren(true, int32_t(a->Value));
}

void Scrollable::OnScrollX(UIEventArgs* a) {
  if (a && a->Sender && (a->Sender == this || a->Sender == HScrollBar)) MoveChildren(false, int32_t(a->Value));
}

// ---------------------------------------------------------------------------
// [SECTION] Touches

void Scrollable::OnTouchDown(UIEventArgs*) {
  // Holds the spring off while the finger is down. The rest of the method stops any motion still
  // running, so a touch catches moving content.
  Released = false;
  InertiaSpeedX = InertiaSpeedY = 0;
  DraggedX = DraggedY = false;
  InertiaX = InertiaY = false;
  BeforeStartX = PastEndX = BeforeStartY = PastEndY = false;
}

void Scrollable::OnTouchUp(UIEventArgs* a) {
  Released = true;
  SpringStartCountX = SpringEndCountX = SpringStartCountY = SpringEndCountY = 5;
  // A touch clears the end flags to stop the spring; a release that leaves
  // the content in the elastic zone must set them again, or it stays there.
  BeforeStartX = ScrollX < 0;
  PastEndX = MaxScrollX < ScrollX;
  BeforeStartY = ScrollY < 0;
  PastEndY = MaxScrollY < ScrollY;
  Control* s = a ? a->Sender : nullptr;
  if (!s) return;
  // The last step of the drag stands for the speed at release.
  const int32_t dx = s->PressCurrent.x - s->PressPrev.x;
  // Inertia starts only from strictly inside the range; at or beyond an end the spring has the
  // say.
  if (DraggedX && ScrollX >= 1 && ScrollX < MaxScrollX) {
    InertiaSpeedX = std::clamp(dx, -10, 10);
    InertiaX = true;
  }
  const int32_t dy = s->PressCurrent.y - s->PressPrev.y;
  // Vertically the last step must exceed 30 pixels, a threshold the horizontal axis does not have.
  // The speed is then cut to 10 either way, so a step of -45 gives -10 and the glide lasts ten
  // frames.
  if ((dy < -30 || dy > 30) && DraggedY && ScrollY >= 1 && ScrollY < MaxScrollY) {
    InertiaSpeedY = std::clamp(dy, -10, 10);
    InertiaY = true;
  }
}

void Scrollable::DragAxis(const Axis& axis, int32_t d) {
  if (d == 0) return;
  axis.dragged = true;
  if (axis.bar) {
    // Subtracted because the content follows the finger: dragging down lowers the offset. The bar
    // raises the scroll event, and that moves the children.
    axis.bar->SetValue(axis.bar->Value - d);
    return;
  }
  int32_t n = axis.scroll - d;
  // Beyond an end the content follows the finger at two fifths.
  if (n < 0 || n > axis.max) n = axis.scroll - (2 * d) / 5;
  else n = std::min(n, axis.elasticMax);
  SetScroll(axis, n);
}

void Scrollable::OnDrag(UIEventArgs* a) {
  Control* s = a ? a->Sender : nullptr;
  if (!s || IsOwnBar(s)) return;
  DragAxis(AxisOf(false), s->PressCurrent.x - s->PressPrev.x);
  DragAxis(AxisOf(true), s->PressCurrent.y - s->PressPrev.y);
}

void Scrollable::OnHover(UIEventArgs* a) {
  if (!a || a->Param1 != 0) return;
  // The vertical bar takes the wheel; the horizontal one gets it only where there is no vertical
  // bar.
  ScrollBar* bar = VScrollBar ? static_cast<ScrollBar*>(VScrollBar) : HScrollBar;
  if (bar) bar->SetValue(bar->Value + bar->SmallChange * int32_t(a->Value));
  // Used: enclosing scrollables see the event with this mark and keep still.
  a->Param1 = 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Inertia and spring

void Scrollable::Update(float seconds) {
  Label::Update(seconds);
  if (DragScrollX) StepAxis(AxisOf(false));
  if (DragScrollY) StepAxis(AxisOf(true));
}

void Scrollable::StepAxis(const Axis& axis) {
  Motion& m = axis.motion;
  if (axis.inertia) {
    ++m.inertiaFrames;
    const int32_t s = axis.speed;
    // The speed follows the finger and the offset runs against it, so one sign serves twice: it
    // brings the speed one nearer to 0 and gives the direction of the step. A speed of -10 with a
    // factor of 0.5 moves 30 pixels, then 27 in the next frame.
    const int32_t d = s <= 0 ? 1 : -1;
    axis.speed = s + d;
    axis.inertia = axis.speed != 0;
    const int32_t step = d * int32_t(axis.factor * float(std::abs(s)) * 6.0f);
    int32_t n = axis.scroll + step;
    // Beyond an end the glide goes on at half the step.
    if (n < 0 || n > axis.max) n = axis.scroll + step / 2;
    SetScroll(axis, std::max(std::min(n, axis.elasticMax), axis.elasticMin));
    // The spring waits while inertia runs, and may take over once the speed reaches 0 or on the
    // tenth frame.
    if (axis.inertia && m.inertiaFrames != 10) return;
  }
  // The spring closes the overshoot to (2/3)^(c-1) of what it was, c
  // counting down from 5, so it lands on the end in the fifth frame.
  auto left = [](int32_t c) { return std::pow(2.0, c - 1) / std::pow(3.0, c - 1); };
  if (axis.beforeStart && Released) {
    // A count of 5, set by OnTouchUp, marks the first spring frame. The starting offset is stored
    // once and later frames compute from it, so rounding errors do not add up.
    if (axis.springStartCount == 5) m.springStart = axis.scroll;
    m.inertiaFrames = 0;
    axis.inertia = false;
    const int32_t c = axis.springStartCount--;
    const double v = m.springStart;
    if (c != 0) SetScroll(axis, int32_t(v - v * left(c)));
    else axis.beforeStart = false;
  }
  if ((!axis.inertia || m.inertiaFrames == 10) && axis.pastEnd && Released) {
    // With a range of 200 and a release at 281, the overshoot is 81 and the offsets run through
    // about 265, 257, 245 and 227 to 200. The last share is exactly 1, so the spring ends on the
    // range itself.
    if (axis.springEndCount == 5) {
      m.springEnd = axis.scroll;
      m.springOvershoot = axis.scroll - axis.max;
    }
    m.inertiaFrames = 0;
    axis.inertia = false;
    const int32_t c = axis.springEndCount--;
    if (c != 0) SetScroll(axis, int32_t(double(m.springEnd) - double(m.springOvershoot) * left(c)));
    else axis.pastEnd = false;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Page slide

int32_t Scrollable::UpdatePageSlide(float frameTime, int32_t maxOffset, int32_t page) {
  // Goes straight to the base control, past Scrollable's own Update, so StepAxis does not move the
  // same offset in this frame. The result is 1 at rest and 0 while a slide runs, its last frame
  // included.
  Control::Update(frameTime);
  if (!InertiaX) return 1;
  const int32_t w = CurrentSize.width;
  // The page arithmetic below divides by the width.
  if (w < 1) {
    LB_LOG("Scrollable::UpdatePageSlide...%s has no width (%d), the slide stops\n", name.c_str(), w);
    InertiaX = false;
    return 1;
  }
  // Unlike the glide in StepAxis, the step is constant: a factor of 0.5 gives 30 pixels a frame. A
  // positive speed, from a finger moving right, lowers the offset.
  int32_t step = int32_t(InertiaFactorX * 60.0f);
  if (InertiaSpeedX > 0) step = -step;
  const int32_t cur = ScrollX / w, last = maxOffset / w;
  const int32_t n = cur < last || cur > 0 ? ScrollX + step : step;
  SetScrollX(n);
  // The slide ends one page before or after the given page and snaps there, because a step rarely
  // lands exactly. With a width of 320 and page 2, a forward step from 950 to 980 passes 960 and
  // is set back to it.
  if (InertiaSpeedX >= 1) {
    if (n <= w * (page - 1)) {
      InertiaX = false;
      SetScrollX(w * (page - 1));
    }
  } else if (n >= w * (page + 1)) {
    InertiaX = false;
    SetScrollX(w * (page + 1));
  }
  return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Scroll panel

void ScrollPanel::ArrangeChildren() {
  PlaceScrollBars();
  // Taken once, so that all three passes place the children by the same offset.
  const Point offset{-OffsetX(), -OffsetY()};
  DockChildren(offset);
  AlignChildrenHorz(offset);
  AlignChildrenVert(offset);
}

void ScrollPanel::Layout() {
  // Passes the offset with the opposite sign to ArrangeChildren, whose positions already have the
  // scroll subtracted. Padding and bars are added afterwards, as the preferred size covers the
  // whole control.
  const Size m = MeasureContent({OffsetX(), OffsetY()});
  ApplyContentSize({Padding.left + m.width + Padding.right + VBarWidth(),
                    m.height + Padding.top + Padding.bottom + HBarHeight()});
}

}  // namespace MYUI
