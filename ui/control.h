// [SECTION] index: events and records | links to the UI manager | Component
// | Control: fields, virtual operations, event handlers, tree, geometry,
// input, drawing.
//
// A control is a node of the UI tree. It owns its children, keeps them a
// second time in z-order (first entry topmost: drawn last, hit first),
// docks and aligns them, and reports everything that happens to it as a
// numbered UI event that bubbles from its handler slot up to the root.
// Screens react by overriding handler slots of their window and comparing
// the record's Sender with the controls they bound.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "ui/animation_ref.h"
#include "ui/geometry.h"
#include "ui/image_ref.h"
#include "ui/renderer_iface.h"

class TiXmlElement;

namespace MYUI {

class Control;

// ---------------------------------------------------------------------------
// [SECTION] Events and records

namespace UIEvent {
enum : int32_t {
  kCreated = 0x140, kDestroyed = 0x141, kChildAdded = 0x142, kChildRemoved = 0x143,
  kEnabled = 0x147, kDisabled = 0x148, kShown = 0x149, kHidden = 0x150, kMoved = 0x151,
  kResized = 0x152, kEvent0153 = 0x153, kPaintBack = 0x154, kPaint = 0x155, kPaintFront = 0x156,
  kGotFocus = 0x401, kLostFocus = 0x402, kKeyDown = 0x201, kKeyUp = 0x202, kChar = 0x203,
  kTouchDown = 0x301, kTouchUp = 0x302, kTouchMove = 0x303, kDrag = 0x304, kTouchEnter = 0x305,
  kTouchLeave = 0x306, kHover = 0x307, kClick = 0x308, kFocusPoint = 0x309,
  kEvent0501 = 0x501, kEvent0506 = 0x506,
  kButtonClick = 0x1101, kToggleChanged = 0x1201, kRadioChecked = 0x1301, kCheckChanged = 0x1401,
  kInputTextChanged = 0x1501, kInputBegin = 0x1502, kInputEnd = 0x1503, kInputEvent = 0x1504,
  kInputEvent2 = 0x1505, kListSelectionChanged = 0x1601, kListItemClick = 0x1602,
  kScrollY = 0x1801, kScrollX = 0x1802, kEvent1901 = 0x1901, kEvent1902 = 0x1902,
  kProgressStart = 0x2201, kProgressDone = 0x2202, kMenuItemClick = 0x2003, kEvent2004 = 0x2004,
  kTreeNodeEvent = 0x2101, kTreeNodeEvent3 = 0x2103, kTreeNodeEvent2 = 0x2102,
  kRichTextLink = 0x2401, kEvent2402 = 0x2402, kEvent1710 = 0x1710,
  kComboSelectionChanged = 0x1701, kTabPageEvent = 0x2301,
};
}  // namespace UIEvent

// The record that travels with an event; owned by the raiser, alive only
// during the call. Param1 carries the child of 0x142/0x143, Value the
// scroll delta or the other control of a focus change.
struct UIEventArgs {
  Control* Sender = nullptr;
  intptr_t Param1 = 0;
  intptr_t Param2 = 0;
  intptr_t Value = 0;
  int32_t Button = 0;
  int32_t ScreenX = 0, ScreenY = 0;
  int32_t LocalX = 0, LocalY = 0;
  uint8_t Flags[3] = {0, 0, 0};
};

// The record {sender, 0, 0} of a notification the control raises itself.
inline UIEventArgs SenderRecord(Control* sender) {
  UIEventArgs a;
  a.Sender = sender;
  return a;
}

// The number of the event handler an event id reaches (82-143, the
// handlers' order in Control), or -1 for ids outside the table.
int32_t HandlerSlotOf(int32_t eventId);

// ---------------------------------------------------------------------------
// [SECTION] Links to the UI manager and to holders of control pointers

// What the control base asks of the UI manager. The manager installs
// itself; without one, destroying is immediate and focus requests are
// dropped.
class ManagerLink {
 public:
  virtual ~ManagerLink() = default;
  // The UI manager as a control: removal reports 0x141 to it.
  virtual Control* ManagerControl() = 0;
  // The pressed, focused or hovered control must outlive the current pass.
  virtual bool IsReferenced(const Control* control) = 0;
  // kind 0 deletes after the update, kind 1 moves the focus.
  virtual void QueueCommand(Control* control, int32_t kind) = 0;
  // The new pressed control; the previous one gets CancelPress.
  virtual void SetPressedControl(Control* control) = 0;
  // Controls in the manager's free list are neither shown nor hidden.
  virtual bool IsFreeControl(const Control* control) = 0;
};
ManagerLink* GetManagerLink();
void SetManagerLink(ManagerLink* link);

// Anything that keeps a control pointer it does not own (the UI manager,
// bound labels of the player data, tweens, the keyboard's edit target)
// registers here; every control tells all listeners when it is destroyed,
// before its memory goes, so no pointer outlives it.
using ControlDestroyedListener = std::function<void(Control*)>;
int32_t AddControlDestroyedListener(ControlDestroyedListener listener);
void RemoveControlDestroyedListener(int32_t token);

// ---------------------------------------------------------------------------
// [SECTION] Component

class Component : public ZRGL::ObjectNEK {
  ZRGL_DECLARE_CLASS();

 public:
  // Name from the element's Name attribute, then ReadAttributes.
  virtual void Load(const TiXmlElement* element);
  virtual void ReadAttributes(const TiXmlElement* element);
};

// ---------------------------------------------------------------------------
// [SECTION] Control

class Control : public Component {
  ZRGL_DECLARE_CLASS();

 public:
  Control();
  ~Control() override;
  // Release deletes through the destructor (ObjectRef's).

  // Fields (public: screens and derived controls write many of them).
  Control* Parent = nullptr;
  std::vector<Control*> Children;
  std::vector<Control*> ZOrder;
  int32_t Dock = 0;       // 0 none, 1 left, 2 top, 3 right, 4 bottom, 5 fill
  int32_t AlignHorz = 0;  // 0 none, 1 left, 2 centre, 3 right
  int32_t AlignVert = 0;  // 0 none, 1 top, 2 centre, 3 bottom
  bool ScreenPosStale = true;
  Point ScreenPos;
  bool ClipRectStale = true;
  Rect ClipRect;
  Point Position;
  Size PreferredSize;
  Size CurrentSize;  // the control's `Size`
  Rect Padding;
  Size MinimumSize;
  Size MaximumSize;
  bool Visible = true;
  bool Enable = true;
  bool AutoSize = false;
  bool KeepFront = false;
  bool KeepBack = false;
  bool AcceptRisen = false;
  bool AcceptMove = false;
  bool AcceptClip = true;
  bool AcceptInput = true;
  bool AcceptClipInnerRect = true;
  bool AcceptInputInnerRect = false;
  float Alpha = 1.0f;
  uint32_t BackColor = 0xFFFFFFFF;
  uint32_t GrayColor = 0xFFFFFFFF;
  ImageRef BackImageA;
  ImageRef GrayImageA;
  // How the background picture meets a box of another shape: stretched to
  // it (the layouts' art, drawn for its box), or kept in its aspect and
  // cropped to fill the box (a song's cover). A crop shows only the top
  // BackImageArea of the picture (a fraction of its height), so a cover's
  // title band is shown whole or not at all.
  enum : uint8_t { kFitStretch = 0, kFitCrop = 1 };
  uint8_t BackImageFit = kFitStretch;
  float BackImageArea = 1.0f;
  bool NeedsLayout = true;
  bool NeedsRedraw = true;
  bool Focused = false;
  bool CanPress = true;
  bool Pressed[3] = {false, false, false};
  bool Moved = false;
  Point PressStart, PressPrev, PressCurrent;
  std::string UserString;
  int32_t UserValue = 0;
  std::unique_ptr<DrawCache> BackCache;
  std::unique_ptr<DrawCache> FrontCache;
  std::list<AnimationRef*> AnimQueue;  // entries owned by their owner fields
  AnimationRef* CurrentAnim = nullptr;
  AnimationRef* LoopAnim = nullptr;  // owned
  int32_t DrawOption = 1;
  bool ResizeGrow = false;
  bool ResizeActive = false;
  int32_t ResizeFrames = 0;
  int32_t ResizeCount = 0;
  int32_t ResizeFrom = 0;
  int32_t ResizeStep = 0;
  int32_t MoveFrames = 0;
  Point MoveStep;
  Point MoveTarget;
  int32_t TouchMarginX = 0;
  int32_t TouchMarginY = 0;

  // --- virtual operations ---
  // Loading from a layout element. A derived control lists its attributes
  // once for ReadAttributes and CopyAttributes (ui/attributes.h).
  void Load(const TiXmlElement* element) override;
  void ReadAttributes(const TiXmlElement* element) override;
  // Rectangles and hit tests.
  virtual Rect GetPreferredRect() const;
  virtual Rect GetPreferredInnerRect() const;
  virtual Rect GetRect() const;
  virtual Rect GetInnerRect() const;
  virtual int32_t ContainsPoint(const Point& p);
  virtual int32_t AcceptsPoint(const Point& p);
  // Copies (Clone makes a control of the same registered type).
  virtual Control* Clone();
  virtual void CloneChildrenFrom(Control* other);
  virtual void CopyAttributes(const Control* other);
  // Layout and redraw requests.
  virtual void UpdateLayout();
  virtual void Invalidate();
  virtual void InvalidateVisibleTree();
  virtual void Refresh();
  virtual void InvalidateLayout();
  // State changes and the event entry point.
  virtual void Rise();
  virtual void SetCanPress(bool can);
  virtual void OnLoaded();
  virtual void SendEvent(int32_t id, UIEventArgs* args);
  // The frame: update and draw the subtree.
  virtual void Update(float seconds);
  virtual void Render();
  // Arranging the children.
  virtual void ArrangeChildren();
  virtual void DockChildrenDefault();
  virtual void AlignChildrenHorzDefault();
  virtual void AlignChildrenVertDefault();
  virtual void RealignTree();
  virtual void RealignTree2();
  // Notifications of what happened to the control, its parent or its
  // children.
  virtual void CancelPress();
  virtual void NotifyCreated(UIEventArgs* args);
  virtual void NotifyDestroyed(UIEventArgs* args);
  virtual void NotifyParentMoved(UIEventArgs* args);
  virtual void NotifyParentResized(UIEventArgs* args);
  virtual void NotifyChildAdded(UIEventArgs* args);
  virtual void NotifyChildRemoved(UIEventArgs* args);
  virtual void NotifyChildMoved(UIEventArgs* args);
  virtual void NotifyChildResized(UIEventArgs* args);
  virtual void NotifyEnabled(UIEventArgs* args);
  virtual void NotifyDisabled(UIEventArgs* args);
  virtual void Show(UIEventArgs* args);
  virtual void Hide(UIEventArgs* args);
  virtual void NotifyMoved(UIEventArgs* args);
  virtual void NotifyResized(UIEventArgs* args);
  virtual void NotifyLayoutChanged(UIEventArgs* args);
  virtual void SetFocus(UIEventArgs* args);
  virtual void KillFocus(UIEventArgs* args);
  // Input, raised by the UI manager.
  virtual void KeyDown(UIEventArgs* args);
  virtual void KeyUp(UIEventArgs* args);
  virtual void Char(UIEventArgs* args);
  virtual void TouchMove(UIEventArgs* args);
  virtual void Drag(UIEventArgs* args);
  virtual void Hover(UIEventArgs* args);
  virtual void TouchDown(UIEventArgs* args);
  virtual void TouchUp(UIEventArgs* args);
  virtual void TouchEnter(UIEventArgs* args);
  virtual void TouchLeave(UIEventArgs* args);
  virtual void Click(UIEventArgs* args);
  virtual void FocusPoint(UIEventArgs* args);
  // Raise UI events 0x501-0x506.
  virtual void Raise0501(UIEventArgs* args);
  virtual void Raise0502(UIEventArgs* args);
  virtual void Raise0503(UIEventArgs* args);
  virtual void Raise0504(UIEventArgs* args);
  virtual void Raise0505(UIEventArgs* args);
  virtual void Raise0506(UIEventArgs* args);
  // The draw state (0 normal, 2 pressed, 3 disabled), the layout passes,
  // the own per-frame update and the three drawing layers.
  virtual int32_t GetDrawState();
  virtual void Layout();
  virtual void DockChildren(const Point& offset);
  virtual void AlignChildrenHorz(const Point& offset);
  virtual void AlignChildrenVert(const Point& offset);
  virtual void OnUpdate(float seconds);
  virtual void DrawBackground();
  virtual void DrawContent();
  virtual void DrawForeground();

  // --- event handlers: one per UI event id, all empty here. HandlerSlotOf
  // numbers them 82-143 in this order and CallHandlerSlot calls them by
  // that number. ---
  virtual void OnCreated(UIEventArgs*) {}
  virtual void OnDestroyed(UIEventArgs*) {}
  virtual void OnChildAdded(UIEventArgs*) {}
  virtual void OnChildRemoved(UIEventArgs*) {}
  virtual void OnEnabled(UIEventArgs*) {}
  virtual void OnDisabled(UIEventArgs*) {}
  virtual void OnShown(UIEventArgs*) {}
  virtual void OnHidden(UIEventArgs*) {}
  virtual void OnMoved(UIEventArgs*) {}
  virtual void OnResized(UIEventArgs*) {}
  virtual void OnEvent0153(UIEventArgs*) {}
  virtual void OnPaintBack(UIEventArgs*) {}
  virtual void OnPaint(UIEventArgs*) {}
  virtual void OnPaintFront(UIEventArgs*) {}
  virtual void OnGotFocus(UIEventArgs*) {}
  virtual void OnLostFocus(UIEventArgs*) {}
  virtual void OnKeyDown(UIEventArgs*) {}
  virtual void OnKeyUp(UIEventArgs*) {}
  virtual void OnChar(UIEventArgs*) {}
  virtual void OnTouchDown(UIEventArgs*) {}
  virtual void OnTouchUp(UIEventArgs*) {}
  virtual void OnTouchMove(UIEventArgs*) {}
  virtual void OnDrag(UIEventArgs*) {}
  virtual void OnTouchEnter(UIEventArgs*) {}
  virtual void OnTouchLeave(UIEventArgs*) {}
  virtual void OnHover(UIEventArgs*) {}
  virtual void OnClick(UIEventArgs*) {}
  virtual void OnFocusPoint(UIEventArgs*) {}
  virtual void OnEvent0501(UIEventArgs*) {}
  virtual void OnEvent0502(UIEventArgs*) {}
  virtual void OnEvent0503(UIEventArgs*) {}
  virtual void OnEvent0504(UIEventArgs*) {}
  virtual void OnEvent0505(UIEventArgs*) {}
  virtual void OnEvent0506(UIEventArgs*) {}
  virtual void OnButtonClick(UIEventArgs*) {}
  virtual void OnToggleChanged(UIEventArgs*) {}
  virtual void OnRadioChecked(UIEventArgs*) {}
  virtual void OnCheckChanged(UIEventArgs*) {}
  virtual void OnInputTextChanged(UIEventArgs*) {}
  virtual void OnInputBegin(UIEventArgs*) {}
  virtual void OnInputEnd(UIEventArgs*) {}
  virtual void OnInputEvent(UIEventArgs*) {}
  virtual void OnInputEvent2(UIEventArgs*) {}
  virtual void OnSlot125(UIEventArgs*) {}  // no id reaches it
  virtual void OnListSelectionChanged(UIEventArgs*) {}
  virtual void OnListItemClick(UIEventArgs*) {}
  virtual void OnScrollY(UIEventArgs*) {}
  virtual void OnScrollX(UIEventArgs*) {}
  virtual void OnEvent1901(UIEventArgs*) {}
  virtual void OnEvent1902(UIEventArgs*) {}
  virtual void OnProgressStart(UIEventArgs*) {}
  virtual void OnProgressDone(UIEventArgs*) {}
  virtual void OnMenuItemClick(UIEventArgs*) {}
  virtual void OnEvent2004(UIEventArgs*) {}
  virtual void OnTreeNodeEvent(UIEventArgs*) {}
  virtual void OnTreeNodeEvent3(UIEventArgs*) {}
  virtual void OnTreeNodeEvent2(UIEventArgs*) {}
  virtual void OnRichTextLink(UIEventArgs*) {}
  virtual void OnEvent2402(UIEventArgs*) {}
  virtual void OnEvent1710(UIEventArgs*) {}
  virtual void OnComboSelectionChanged(UIEventArgs*) {}
  virtual void OnTabPageEvent(UIEventArgs*) {}

  // Calls the event handler of that number (82-143); other numbers do
  // nothing.
  void CallHandlerSlot(int32_t slot, UIEventArgs* args);

  // --- tree ---
  Control* FindControlByName(const std::string& name) const;
  void SetVisible(bool visible);
  void SetEnabled(bool enabled);
  bool ContainsDescendant(const Control* control) const;
  // mode 1 appends (behind the siblings), other modes prepend; removing
  // with mode 1 also destroys.
  void AddChild(Control* child, int32_t mode);
  void RemoveChild(Control* child, int32_t mode);
  void RemoveAllChildren(int32_t mode);
  void InsertZOrder(Control* child, int32_t mode);
  void RemoveZOrder(Control* child);
  void BringToFront();
  // Deletes now, or after the UI manager's update when it still holds the
  // control as pressed, focused or hovered.
  void Destroy();
  void RequestFocus();

  // --- loop animation (no effect without a player) ---
  void RestartLoopAnim();
  void SetLoopAnimPlaying(bool playing);
  bool IsLoopAnimPlaying() const;
  void SetLoopAnimScale(float scale);
  void SetLoopAnimOption(uint8_t option);
  void ResetDrawCaches();

  // --- geometry ---
  Point GetScreenPosition();
  Rect GetClipRect();
  void StartMove(int32_t x, int32_t y, int32_t frames);
  Size MeasureDocked() const;
  Size MeasureContent(const Point& offset) const;
  // A box of the given size at the rectangle's left, centred vertically.
  static Rect PlaceCentredV(const Rect& rect, const Size* glyph);
  // Where a picture of `picture`'s size is drawn so that it fills `box` in
  // its own aspect (the box then clips it): whole when the shapes nearly
  // agree, else the largest window of the box's shape inside the top
  // `area` of the picture, centred there.
  static Rect PlaceCropped(const Rect& box, const Size& picture, float area);
  void DrawImageWithOption(const Rect& rect, uint32_t argb, const ImageRef& image);
  // The control's alpha times its ancestors'.
  float TotalAlpha() const;
  // `s` raised to MinimumSize and lowered to MaximumSize (0: no bound).
  Size ClampSize(Size s) const;

  // --- input ---
  Control* FindControlAt(const Point& p);

 protected:
  // The timed height change and move, once per update.
  void StepResize();
  void StepMove();
  void RecordCache(std::unique_ptr<DrawCache>& cache, bool front);
  bool IsScrollBar() const;

 private:
  void DetachFromEverything();
};

// `T` when the control's class record descends from T's, else null.
template <class T>
T* ControlAs(Control* c) {
  return c && c->IsA(T::StaticClassInfo()) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* ControlAs(const Control* c) {
  return c && c->IsA(T::StaticClassInfo()) ? static_cast<const T*>(c) : nullptr;
}

}  // namespace MYUI
