// Scrolling: scrollables, their scroll bars and the scroll panel.
//
// A scrollable is a label whose children are shifted by a vertical and a
// horizontal offset. Either it shows scroll bars (clones of template
// controls read from "Template/VScrollBar.uitmp" and "HScrollBar.uitmp"),
// or, on an axis with drag scrolling, it follows the finger directly, with
// inertia after the release, an elastic zone beyond both ends and a
// five-frame spring back. Inertia and spring advance once per frame, not
// per second: the frame time plays no part in them.
//
// The scroll handlers are event slots, so they see the touches of every
// descendant: dragging any control inside a scrollable scrolls it. Screens
// learn of scrolling through 0x1801 and 0x1802, whose Value is the change.
#pragma once

#include <cstdint>
#include <string>

#include "ui/label.h"

namespace MYUI {

class Button;
class HScrollBar;
class VScrollBar;

// ---------------------------------------------------------------------------
// Scroll bars: a track with a decrement arrow, an increment arrow and a
// thumb, found by name ("ScrollBar_DecBtn", "ScrollBar_IncBtn",
// "ScrollBar_MidBtn") or else by their place among the children. A bar
// missing any of the three lays out and moves nothing.
class ScrollBar : public Control {
  ZRGL_DECLARE_CLASS();

 public:
  int32_t Value = 0;
  int32_t Maximum = 0;
  int32_t SmallChange = 0;
  int32_t LargeChange = 0;
  float IncHoldTime = 0.0f;
  float DecHoldTime = 0.0f;
  Button* IncBtn = nullptr;
  Button* DecBtn = nullptr;
  Button* MidBtn = nullptr;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void OnLoaded() override;
  void NotifyChildRemoved(UIEventArgs* args) override;
  void NotifyEnabled(UIEventArgs* args) override;
  void NotifyDisabled(UIEventArgs* args) override;
  void Hover(UIEventArgs* args) override;
  void OnUpdate(float seconds) override;
  void OnTouchUp(UIEventArgs* args) override;
  void OnButtonClick(UIEventArgs* args) override;
  void ArrangeChildren() override;
  void TouchDown(UIEventArgs* args) override;
  void OnDrag(UIEventArgs* args) override;
  // Nothing (children included) without the three buttons.
  void Render() override;

  // Held within 0..Maximum (below 1 is 0); a change moves the thumb and
  // raises the bar's scroll event with the difference.
  virtual void SetValue(int32_t value);
  // Moves the thumb; Value is left as it is.
  virtual void SetMaximum(int32_t maximum);
  virtual void UpdateThumb();
  // Value from where the thumb stands (0 when the thumb fills the track).
  virtual void UpdateValueFromThumb();

  bool HasButtons() const { return IncBtn && DecBtn && MidBtn; }
  // The bar moves along y (VScrollBar) or x (HScrollBar).
  virtual bool IsVertical() const = 0;

 protected:
  // Along the bar's axis: a point's coordinate and a size's extent.
  int32_t Along(const Point& p) const { return IsVertical() ? p.y : p.x; }
  int32_t Along(const Size& s) const { return IsVertical() ? s.height : s.width; }
  int32_t TrackStart() const;
  int32_t TrackEnd() const;
  int32_t ThumbTravel() const;
  void SetThumbAlong(int32_t at);
};

class HScrollBar : public ScrollBar {
  ZRGL_DECLARE_CLASS();

 public:
  bool IsVertical() const override { return false; }
};

class VScrollBar : public ScrollBar {
  ZRGL_DECLARE_CLASS();

 public:
  bool IsVertical() const override { return true; }
};

// The bar templates of one kind, loaded from "Template/<kind>.uitmp" on
// the first request while that kind's list is empty (so a failed load is
// tried again); the lists live until the process ends. Null when no
// template has that name (or it is of the wrong kind).
MYUI::VScrollBar* FindVScrollBarTemplate(const std::string& name);
MYUI::HScrollBar* FindHScrollBarTemplate(const std::string& name);
// Forgets the loaded bar templates (tests read other template files).
void ClearScrollBarTemplates();

// ---------------------------------------------------------------------------
class Scrollable : public Label {
  ZRGL_DECLARE_CLASS();

 public:
  bool AutoScroll = true;
  bool AlwaysShowVScrollBar = false;
  bool AlwaysShowHScrollBar = false;
  int32_t ScrollY = 0;
  int32_t MaxScrollY = 0;
  int32_t ScrollX = 0;
  int32_t MaxScrollX = 0;
  MYUI::VScrollBar* VScrollBar = nullptr;  // a child; null when none is shown
  MYUI::HScrollBar* HScrollBar = nullptr;
  std::string VScrollBarTemplate;
  std::string HScrollBarTemplate;
  MYUI::VScrollBar* VTemplate = nullptr;  // owned by the template list
  MYUI::HScrollBar* HTemplate = nullptr;
  int32_t InertiaSpeedX = 0, InertiaSpeedY = 0;
  bool DraggedX = false, DraggedY = false;
  bool InertiaX = false, InertiaY = false;  // InertiaX is also the page slide
  bool BeforeStartX = false, PastEndX = false, BeforeStartY = false, PastEndY = false;
  bool DragScrollX = false;
  bool DragScrollY = true;
  bool Released = false;
  int32_t ElasticMaxX = 0, ElasticMinX = 0, ElasticMaxY = 0, ElasticMinY = 0;
  int32_t ViewWidth = 0, ViewHeight = 0;
  float InertiaFactorX = 1.0f, InertiaFactorY = 1.0f;
  int32_t SpringStartCountX = 0, SpringEndCountX = 0, SpringStartCountY = 0, SpringEndCountY = 0;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  Rect GetPreferredInnerRect() const override;
  Rect GetInnerRect() const override;
  void Update(float seconds) override;
  void ArrangeChildren() override;
  void DockChildrenDefault() override;
  void AlignChildrenHorzDefault() override;
  void AlignChildrenVertDefault() override;
  void NotifyCreated(UIEventArgs* args) override;
  void NotifyChildRemoved(UIEventArgs* args) override;
  void NotifyResized(UIEventArgs* args) override;
  void NotifyLayoutChanged(UIEventArgs* args) override;
  int32_t GetDrawState() override { return 0; }
  void OnTouchDown(UIEventArgs* args) override;
  void OnTouchUp(UIEventArgs* args) override;
  void OnDrag(UIEventArgs* args) override;
  void OnHover(UIEventArgs* args) override;
  void OnScrollY(UIEventArgs* args) override;
  void OnScrollX(UIEventArgs* args) override;
  // Creates, enables or removes the bars and sets the ranges from the
  // content (preferred inner rectangle) and the view (inner rectangle).
  virtual void UpdateScrollRange();

  // With drag scrolling the offset is held in the elastic range, without
  // it in 0..MaxScrollY.
  void SetScrollY(int32_t y);
  void SetScrollX(int32_t x);
  // Held in 0..MaxScrollY, never elastic.
  void ScrollToY(int32_t y);
  void ScrollToBottom();
  void SetDragScrollX(bool on) { DragScrollX = on; }
  void SetDragScrollY(bool on) { DragScrollY = on; }
  void SetInertiaY(float factor) { InertiaFactorY = factor; }
  // One frame of a paged horizontal list's slide towards the page beside
  // `page`; 1 once no slide is pending (the new page is ScrollX / width).
  int32_t UpdatePageSlide(float frameTime, int32_t maxOffset, int32_t page);

  // The offsets in force: an enabled bar's Value, else ScrollX / ScrollY.
  int32_t OffsetX() const;
  int32_t OffsetY() const;

  // A child placed by its parent (bars, items, rows): each changed
  // coordinate is reported with the parent's record, so the child does not
  // ask the parent for a relayout.
  static void MoveChild(Control* child, Point to, UIEventArgs* record);

 protected:
  // The bar placement that every scrollable's ArrangeChildren starts with.
  void PlaceScrollBars();

  int32_t VBarWidth() const;
  int32_t HBarHeight() const;
  // Takes `size` as the content's preferred size (raised to the current
  // size unless AutoSize), relayouting or reporting the resize.
  void ApplyContentSize(Size size);

 private:
  struct Axis;
  // What the spring and the inertia remember between frames, per axis.
  struct Motion {
    int32_t inertiaFrames = 0;
    int32_t springStart = 0;    // the offset when the spring at 0 began
    int32_t springEnd = 0;      // the offset when the spring at the end began
    int32_t springOvershoot = 0;
  };
  Axis AxisOf(bool vertical);
  void SetScroll(const Axis& axis, int32_t value);
  void DragAxis(const Axis& axis, int32_t delta);
  void StepAxis(const Axis& axis);
  void UpdateAxisRange(const Axis& axis, const Rect& content, const Rect& view);
  void MoveChildren(bool vertical, int32_t delta);
  bool IsOwnBar(const Control* control) const;

  Motion motionX_, motionY_;
  int32_t relayoutDepth_ = 0;
};

// A scrollable container whose content size follows its children.
class ScrollPanel : public Scrollable {
  ZRGL_DECLARE_CLASS();

 public:
  void ArrangeChildren() override;
  void Layout() override;
};

}  // namespace MYUI
