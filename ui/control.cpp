// [SECTION] index: links and listeners | Component | construction and
// destruction | loading, cloning, copying | tree and z-order | showing,
// enabling, focus | events | update and drawing | geometry and layout |
// input and hit tests
#include "ui/control.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <utility>

#include "engine/baked_texts.h"
#include "ui/attributes.h"
#include "ui/factory.h"
#include "ui/layout_values.h"

namespace MYUI {

// ---------------------------------------------------------------------------
// [SECTION] Links and listeners

namespace {

// Stays null until SetManagerLink is called. Each use below tests it first, so controls also work
// without a manager: Destroy then releases at once and RequestFocus does nothing.
ManagerLink* gManagerLink = nullptr;

struct Listener {
  int32_t token;
  ControlDestroyedListener fn;
};
// A function-local static is built on the first call, so another source file may register a
// listener during its own static initialisation without depending on initialisation order.
std::vector<Listener>& Listeners() {
  static std::vector<Listener> list;
  return list;
}
// Tokens count up from 1 and a removed token is not handed out again, so a stale token cannot
// remove somebody else's listener.
int32_t gNextToken = 1;

template <class V, class T>
bool Contains(const V& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Removes each entry equal to x and keeps the order of the rest; a value that is absent changes
// nothing.
template <class V, class T>
void Erase(V& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

UIEventArgs Record(Control* sender) {
  UIEventArgs a;
  a.Sender = sender;
  return a;
}

}  // namespace

ManagerLink* GetManagerLink() { return gManagerLink; }
void SetManagerLink(ManagerLink* link) { gManagerLink = link; }

int32_t AddControlDestroyedListener(ControlDestroyedListener listener) {
  int32_t token = gNextToken++;
  Listeners().push_back({token, std::move(listener)});
  return token;
}

void RemoveControlDestroyedListener(int32_t token) {
  auto& list = Listeners();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Listener& l) { return l.token == token; }),
             list.end());
}

// ---------------------------------------------------------------------------
// [SECTION] Component

ZRGL_DEFINE_CLASS(Component, "Component", ZRGL::ObjectNEK);
ZRGL_DEFINE_CLASS(Control, "Control", Component);

// The name changes when the element has a "Name" attribute and otherwise keeps its value. A null
// element leaves the component as it was.
void Component::Load(const TiXmlElement* element) {
  if (!element) return;
  if (const char* n = element->Attribute("Name")) name = n;
  ReadAttributes(element);
}

void Component::ReadAttributes(const TiXmlElement*) {}

// ---------------------------------------------------------------------------
// [SECTION] Construction and destruction

Control::Control() : LoopAnim(new AnimationRef()) {}

// The order matters: listeners run while the base object is still whole, then the control leaves
// its parent, and the children go last. With Parent already null, the child-removed events sent by
// RemoveAllChildren stop at this control instead of climbing into the old tree. Derived parts are
// already destroyed here, so virtual calls resolve to the versions of Control.
Control::~Control() {
  // Everyone holding this control as a plain pointer lets go first.
  auto listeners = Listeners();
  // The loop walks a copy of the list, so a listener may add or remove listeners without upsetting
  // it. One removed during the walk is still called this time.
  for (const auto& l : listeners) l.fn(this);
  DetachFromEverything();
  BackCache.reset();
  FrontCache.reset();
  // The constructor made this object with new, and this gives its reference back. Other methods
  // test LoopAnim for null, so the pointer is cleared as well.
  ZRGL::Release(LoopAnim);
  LoopAnim = nullptr;
  RemoveAllChildren(1);
}

void Control::DetachFromEverything() {
  // Deleted while still attached: leave the parent's lists quietly, since
  // the parent cannot be told anything about a half-destroyed child.
  if (Parent) {
    Erase(Parent->Children, this);
    Erase(Parent->ZOrder, this);
    Parent = nullptr;
  }
  CurrentAnim = nullptr;
  AnimQueue.clear();
}

// While the manager still refers to the control, the request goes to it as command 0 and nothing
// is released here. Otherwise the reference is dropped at once, so the caller should not use the
// pointer afterwards.
void Control::Destroy() {
  if (gManagerLink && gManagerLink->IsReferenced(this)) {
    gManagerLink->QueueCommand(this, 0);
    return;
  }
  Release();
}

void Control::RequestFocus() {
  if (gManagerLink) gManagerLink->QueueCommand(this, 1);
}

// ---------------------------------------------------------------------------
// [SECTION] Loading, cloning, copying

void Control::Load(const TiXmlElement* element) {
  if (!element) return;
  Component::Load(element);
  UIEventArgs a = Record(this);
  // Sent once the control's own attributes are read but before its children exist, so an OnCreated
  // handler cannot look them up yet. OnLoaded is the hook that runs with the children in place.
  NotifyCreated(&a);
  if (const TiXmlElement* children = element->FirstChildElement("Children")) {
    for (const TiXmlElement* e = children->FirstChildElement(); e; e = e->NextSiblingElement()) {
      Control* child = CreateControl(e->Value());
      if (!child) continue;  // a type the factory does not know
      // The child loads its whole subtree before it is attached. Its Parent is still null, so the
      // created events of that subtree do not climb to this control; what this control hears is
      // the child-added event from AddChild.
      child->Load(e);
      // Mode 1 appends, so Children keeps the order of the elements. DockChildren depends on that
      // order.
      AddChild(child, 1);
    }
  }
  OnLoaded();
  UpdateLayout();
}

namespace {

// "Size" sets both the preferred and the current size, and only when the
// layout gives one.
void ReadBothSizes(const TiXmlElement* e, const Attribute<Control>& self, Control& c) {
  // INT32_MIN marks a size that was not read. Zero could not serve as the mark, because a layout
  // may give a width of 0 on purpose.
  Size size{INT32_MIN, INT32_MIN};
  ReadSize(e, self.name, size);
  if (size.width == INT32_MIN) return;
  c.PreferredSize = size;
  c.CurrentSize = size;
}

// One table drives both loading and cloning, so a new field that should be loaded or copied needs
// an entry here. "Size" has no copy function; the two CopyOnly size entries copy the preferred and
// current sizes separately, since they can differ by the time a control is cloned.
constexpr Attribute<Control> kControlAttributes[] = {
    Attr<&Control::Dock>("Dock"),
    Attr<&Control::AlignHorz>("AlignHorz"),
    Attr<&Control::AlignVert>("AlignVert"),
    Attr<&Control::Position>("Position"),
    Attribute<Control>{"Size", &ReadBothSizes, nullptr},
    Attr<&Control::Padding>("Padding"),
    Attr<&Control::MinimumSize>("MinimumSize"),
    Attr<&Control::MaximumSize>("MaximumSize"),
    Attr<&Control::AutoSize>("AutoSize"),
    Attr<&Control::Enable>("Enable"),
    Attr<&Control::Visible>("Visible"),
    Attr<&Control::AcceptRisen>("AcceptRisen"),
    Attr<&Control::AcceptInput>("AcceptInput"),
    Attr<&Control::AcceptInputInnerRect>("AcceptInputInnerRect"),
    Attr<&Control::AcceptClip>("AcceptClip"),
    Attr<&Control::AcceptClipInnerRect>("AcceptClipInnerRect"),
    Attr<&Control::AcceptMove>("AcceptMove"),
    Attr<&Control::Alpha>("Alpha"),
    Attr<&Control::BackColor>("BackColor"),
    Attr<&Control::GrayColor>("GrayColor"),
    Attr<&Control::BackImageA>("BackImageA"),
    Attr<&Control::GrayImageA>("GrayImageA"),
    Attr<&Control::UserString>("UserString"),
    Attr<&Control::LoopAnim>("LoopAnim"),
    Attr<&Control::CanPress>("CanPress"),
    CopyOnly<&Control::PreferredSize>(),
    CopyOnly<&Control::CurrentSize>(),
    CopyOnly<&Control::KeepFront>(),
    CopyOnly<&Control::UserValue>(),
};

}  // namespace

void Control::ReadAttributes(const TiXmlElement* e) { ReadAttributeList(kControlAttributes, e, *this); }

// Walks up the class chain and compares names, so a class derived from ScrollBar counts too.
bool Control::IsScrollBar() const {
  for (const ZRGL::ClassInfo* r = GetClassInfo(); r; r = r->parent)
    if (r->name && std::string(r->name) == "ScrollBar") return true;
  return false;
}

// Makes a control of the same registered class through the factory, then fills it from this one.
// The result is null when the factory cannot make that class; the caller attaches the copy, as
// CloneChildrenFrom does.
Control* Control::Clone() {
  Control* copy = CreateControl(GetClassInfo()->name);
  if (!copy) return nullptr;
  copy->CloneChildrenFrom(this);
  return copy;
}

// Does more than its name says: it copies the attributes too, then follows the same sequence as
// Load, with the created event, the children, OnLoaded and layout. Handlers thus see a clone come
// to life in the same order as a loaded control.
void Control::CloneChildrenFrom(Control* other) {
  if (!other) return;
  CopyAttributes(other);
  UIEventArgs a = Record(this);
  NotifyCreated(&a);
  for (Control* child : other->Children) {
    if (child->IsScrollBar()) continue;  // remade by their scrollable owner
    // A child that cannot be cloned is left out together with its subtree, and the rest still get
    // copied.
    if (Control* c = child->Clone()) AddChild(c, 1);
  }
  OnLoaded();
  UpdateLayout();
}

void Control::CopyAttributes(const Control* o) {
  if (!o) return;
  // The name belongs to Component and is not in the attribute table, so it is copied by hand.
  name = o->name;
  CopyAttributeList(kControlAttributes, *this, *o);
}

// ---------------------------------------------------------------------------
// [SECTION] Tree and z-order

Control* Control::FindControlByName(const std::string& n) const {
  // Depth first: a child's whole subtree is searched before the next sibling. If the first child
  // holds a grandchild "ok" and the second child is itself "ok", the grandchild is returned. The
  // control on which the search starts is not tested.
  for (Control* child : Children) {
    if (child->name == n) return child;
    if (Control* found = child->FindControlByName(n)) return found;
  }
  return nullptr;
}

// The control itself does not count as its own descendant, which is why AddChild tests that case
// separately.
bool Control::ContainsDescendant(const Control* control) const {
  for (Control* child : Children)
    if (child == control || child->ContainsDescendant(control)) return true;
  return false;
}

void Control::AddChild(Control* child, int32_t mode) {
  // A child already in the list is left where it is, with no reordering and no event. Rise has to
  // remove the control first for this reason.
  if (!child || Contains(Children, child)) return;
  // A control cannot become its own descendant.
  if (child == this || child->ContainsDescendant(this)) return;
  // Mode 0 unlinks the child from its old parent without destroying it, so a control has one
  // parent at a time. The old parent still sends its child-removed event.
  if (child->Parent) child->Parent->RemoveChild(child, 0);
  child->Parent = this;
  child->ScreenPosStale = true;
  child->ClipRectStale = true;
  child->Invalidate();
  // Mode 1 puts the child at the end of Children and other modes at the front. InsertZOrder takes
  // the same mode, but there the KeepFront and KeepBack flags can change the place.
  if (mode == 1) Children.push_back(child);
  else Children.insert(Children.begin(), child);
  InsertZOrder(child, mode);
  UIEventArgs a = Record(this);
  a.Param1 = reinterpret_cast<intptr_t>(child);
  a.Param2 = mode;
  NotifyChildAdded(&a);
}

// Unlinks the child and tells this control and its ancestors, then the manager. Mode 1 also
// destroys the child; with mode 0 the caller keeps it. The z-order is cleared before the
// membership test, so an entry left there goes even if the child is not in Children.
void Control::RemoveChild(Control* child, int32_t mode) {
  if (!child) return;
  RemoveZOrder(child);
  if (!Contains(Children, child)) return;
  child->Parent = nullptr;
  Erase(Children, child);
  UIEventArgs a = Record(this);
  a.Param1 = reinterpret_cast<intptr_t>(child);
  NotifyChildRemoved(&a);
  if (gManagerLink) {
    if (Control* manager = gManagerLink->ManagerControl()) {
      UIEventArgs gone = Record(child);
      // Sent in both modes, so the manager also gets this event when AddChild or Rise merely moves
      // a control. It does not prove that the object has been deleted.
      manager->SendEvent(UIEvent::kDestroyed, &gone);
    }
  }
  // Kept last because the child may be gone once this returns.
  if (mode == 1) child->Destroy();
}

void Control::RemoveAllChildren(int32_t mode) {
  // RemoveChild edits Children, so the loop needs its own copy of the list.
  std::vector<Control*> copy = Children;
  for (Control* child : copy) RemoveChild(child, mode);
}

// Index 0 is the topmost control: Render draws from the end towards it and FindControlAt starts
// with it. Given one front-kept, one plain and one back-kept sibling, a new plain child lands
// third with mode 1, just before the back-kept one, and second with mode 0, just after the
// front-kept one.
void Control::InsertZOrder(Control* child, int32_t mode) {
  if (!child || Contains(ZOrder, child)) return;
  if (mode == 1) {
    if (child->KeepBack) ZOrder.push_back(child);
    else if (child->KeepFront) ZOrder.insert(ZOrder.begin(), child);
    else if (ZOrder.empty() || !ZOrder.back()->KeepBack) ZOrder.push_back(child);
    else ZOrder.insert(ZOrder.end() - 1, child);
  } else {
    if (child->KeepFront) {
      ZOrder.insert(ZOrder.begin(), child);
    } else {
      // The first sibling without KeepFront marks the end of the front group. When there is none,
      // the iterator is the end of the list and the child is appended.
      auto it = std::find_if(ZOrder.begin(), ZOrder.end(), [](Control* c) { return !c->KeepFront; });
      ZOrder.insert(it, child);
    }
  }
}

void Control::RemoveZOrder(Control* child) { Erase(ZOrder, child); }

// Changes nothing but the z-order, and goes ahead of KeepFront siblings too. Children keeps its
// order, so docking is unaffected, and no event is sent. Rise is the variant that goes through
// AddChild.
void Control::BringToFront() {
  if (!Parent) return;
  Parent->RemoveZOrder(this);
  Parent->ZOrder.insert(Parent->ZOrder.begin(), this);
}

void Control::Rise() {
  if (!Parent || !AcceptRisen) return;
  // RemoveChild sets Parent to null, so the pointer is saved for the AddChild that follows. Mode 0
  // then places the control behind any KeepFront siblings.
  Control* p = Parent;
  p->RemoveChild(this, 0);
  p->AddChild(this, 0);
}

// ---------------------------------------------------------------------------
// [SECTION] Showing, enabling, focus

void Control::SetVisible(bool visible) {
  if (visible == Visible) return;
  // The flag is stored before Show or Hide runs, so handlers see the new state. Both return early
  // for a control without a parent or one the manager calls free; the flag has still changed, but
  // no event is sent.
  Visible = visible;
  UIEventArgs a = Record(this);
  if (visible) Show(&a);
  else Hide(&a);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == Enable) return;
  Enable = enabled;
  Invalidate();
  UIEventArgs a = Record(this);
  if (enabled) NotifyEnabled(&a);
  else NotifyDisabled(&a);
  // The state is pushed down, and a child's earlier state is not remembered: enabling a parent
  // also enables a child that had been disabled by itself. A child already in the requested state
  // returns at once, and its subtree is then not visited.
  for (Control* child : Children) child->SetEnabled(enabled);
}

void Control::Show(UIEventArgs* args) {
  if (!Parent) return;
  if (gManagerLink && gManagerLink->IsFreeControl(this)) return;
  // Needed for windows that Hide took out of the z-order; for a control still listed it does
  // nothing. With mode 1 a plain window comes back behind its plain siblings, so a caller that
  // wants it on top must raise it.
  Parent->InsertZOrder(this, 1);
  Parent->InvalidateLayout();
  SendEvent(UIEvent::kShown, args);
}

void Control::Hide(UIEventArgs* args) {
  if (!Parent) return;
  if (gManagerLink && gManagerLink->IsFreeControl(this)) return;
  // Only top-level windows leave the z-order; inner controls are skipped
  // by their Visible flag.
  if (!Parent->Parent) Parent->RemoveZOrder(this);
  Parent->InvalidateLayout();
  SendEvent(UIEvent::kHidden, args);
}

void Control::SetFocus(UIEventArgs* args) {
  Focused = true;
  SendEvent(UIEvent::kGotFocus, args);
}

void Control::KillFocus(UIEventArgs* args) {
  Focused = false;
  SendEvent(UIEvent::kLostFocus, args);
}

void Control::SetCanPress(bool can) { CanPress = can; }
void Control::OnLoaded() {}

// ---------------------------------------------------------------------------
// [SECTION] Events

int32_t HandlerSlotOf(int32_t id) {
  // Turns an event id into the slot that CallHandlerSlot expects, or -1 for an id without a
  // handler. No id leads to slot 125, so SendEvent does not reach OnSlot125.
  switch (id) {
    case 0x140: return 82;
    case 0x141: return 83;
    case 0x142: return 84;
    case 0x143: return 85;
    case 0x147: return 86;
    case 0x148: return 87;
    case 0x149: return 88;
    case 0x150: return 89;
    case 0x151: return 90;
    case 0x152: return 91;
    case 0x153: return 92;
    case 0x154: return 93;
    case 0x155: return 94;
    case 0x156: return 95;
    case 0x401: return 96;
    case 0x402: return 97;
    case 0x201: return 98;
    case 0x202: return 99;
    case 0x203: return 100;
    case 0x301: return 101;
    case 0x302: return 102;
    case 0x303: return 103;
    case 0x304: return 104;
    case 0x305: return 105;
    case 0x306: return 106;
    case 0x307: return 107;
    case 0x308: return 108;
    case 0x309: return 109;
    case 0x501: return 110;
    case 0x502: return 111;
    case 0x503: return 112;
    case 0x504: return 113;
    case 0x505: return 114;
    case 0x506: return 115;
    case 0x1101: return 116;
    case 0x1201: return 117;
    case 0x1301: return 118;
    case 0x1401: return 119;
    case 0x1501: return 120;
    case 0x1502: return 121;
    case 0x1503: return 122;
    case 0x1504: return 123;
    case 0x1505: return 124;
    case 0x1601: return 126;
    case 0x1602: return 127;
    case 0x1801: return 128;
    case 0x1802: return 129;
    case 0x1901: return 130;
    case 0x1902: return 131;
    case 0x2201: return 132;
    case 0x2202: return 133;
    case 0x2003: return 134;
    case 0x2004: return 135;
    case 0x2101: return 136;
    case 0x2103: return 137;  // the crossed pairs: 0x2103 before 0x2102,
    case 0x2102: return 138;
    case 0x2401: return 139;
    case 0x2402: return 140;
    case 0x1710: return 141;  // and 0x1710 before 0x1701
    case 0x1701: return 142;
    case 0x2301: return 143;
    default: return -1;
  }
}

void Control::CallHandlerSlot(int32_t slot, UIEventArgs* a) {
  using Handler = void (Control::*)(UIEventArgs*);
  // The position in this table is the slot minus 82, so entries must stay in slot order. Id 0x201,
  // for example, maps to slot 98 and so to index 16, OnKeyDown.
  static const Handler kHandlers[] = {
      &Control::OnCreated, &Control::OnDestroyed, &Control::OnChildAdded, &Control::OnChildRemoved,
      &Control::OnEnabled, &Control::OnDisabled, &Control::OnShown, &Control::OnHidden,
      &Control::OnMoved, &Control::OnResized, &Control::OnEvent0153, &Control::OnPaintBack,
      &Control::OnPaint, &Control::OnPaintFront, &Control::OnGotFocus, &Control::OnLostFocus,
      &Control::OnKeyDown, &Control::OnKeyUp, &Control::OnChar, &Control::OnTouchDown,
      &Control::OnTouchUp, &Control::OnTouchMove, &Control::OnDrag, &Control::OnTouchEnter,
      &Control::OnTouchLeave, &Control::OnHover, &Control::OnClick, &Control::OnFocusPoint,
      &Control::OnEvent0501, &Control::OnEvent0502, &Control::OnEvent0503, &Control::OnEvent0504,
      &Control::OnEvent0505, &Control::OnEvent0506, &Control::OnButtonClick, &Control::OnToggleChanged,
      &Control::OnRadioChecked, &Control::OnCheckChanged, &Control::OnInputTextChanged,
      &Control::OnInputBegin, &Control::OnInputEnd, &Control::OnInputEvent, &Control::OnInputEvent2,
      &Control::OnSlot125, &Control::OnListSelectionChanged, &Control::OnListItemClick,
      &Control::OnScrollY, &Control::OnScrollX, &Control::OnEvent1901, &Control::OnEvent1902,
      &Control::OnProgressStart, &Control::OnProgressDone, &Control::OnMenuItemClick,
      &Control::OnEvent2004, &Control::OnTreeNodeEvent, &Control::OnTreeNodeEvent3,
      &Control::OnTreeNodeEvent2, &Control::OnRichTextLink, &Control::OnEvent2402,
      &Control::OnEvent1710, &Control::OnComboSelectionChanged, &Control::OnTabPageEvent,
  };
  // 143 - 82 + 1 gives 62 entries. This catches a missing or extra handler but not two that were
  // swapped.
  static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == 143 - 82 + 1, "one handler per slot 82-143");
  if (slot < 82 || slot > 143) return;
  (this->*kHandlers[slot - 82])(a);
}

// Runs the handler of this control, then passes the same args to each ancestor in turn; a handler
// has no way to stop the climb. Handlers tell whose event it is by Sender, not by the object they
// run on. Parent is read after the handler returns, so a handler must not free this control
// directly.
void Control::SendEvent(int32_t id, UIEventArgs* args) {
  int32_t slot = HandlerSlotOf(id);
  if (slot >= 0) CallHandlerSlot(slot, args);
  if (Parent) Parent->SendEvent(id, args);
}

void Control::NotifyCreated(UIEventArgs* a) { SendEvent(UIEvent::kCreated, a); }
void Control::NotifyDestroyed(UIEventArgs* a) { SendEvent(UIEvent::kDestroyed, a); }
void Control::NotifyEnabled(UIEventArgs* a) { SendEvent(UIEvent::kEnabled, a); }
void Control::NotifyDisabled(UIEventArgs* a) { SendEvent(UIEvent::kDisabled, a); }
void Control::KeyDown(UIEventArgs* a) { SendEvent(UIEvent::kKeyDown, a); }
void Control::KeyUp(UIEventArgs* a) { SendEvent(UIEvent::kKeyUp, a); }
void Control::Char(UIEventArgs* a) { SendEvent(UIEvent::kChar, a); }
void Control::Drag(UIEventArgs* a) { SendEvent(UIEvent::kDrag, a); }
void Control::Hover(UIEventArgs* a) { SendEvent(UIEvent::kHover, a); }
void Control::TouchEnter(UIEventArgs* a) { SendEvent(UIEvent::kTouchEnter, a); }
void Control::TouchLeave(UIEventArgs* a) { SendEvent(UIEvent::kTouchLeave, a); }
void Control::Click(UIEventArgs* a) { SendEvent(UIEvent::kClick, a); }
void Control::FocusPoint(UIEventArgs* a) { SendEvent(UIEvent::kFocusPoint, a); }
void Control::Raise0501(UIEventArgs* a) { SendEvent(0x501, a); }
void Control::Raise0502(UIEventArgs* a) { SendEvent(0x502, a); }
void Control::Raise0503(UIEventArgs* a) { SendEvent(0x503, a); }
void Control::Raise0504(UIEventArgs* a) { SendEvent(0x504, a); }
void Control::Raise0505(UIEventArgs* a) { SendEvent(0x505, a); }
void Control::Raise0506(UIEventArgs* a) { SendEvent(0x506, a); }

void Control::NotifyChildAdded(UIEventArgs* a) {
  // This just marks the layout; the work is done in the next Update, so adding many children costs
  // one pass. Until then FindControlAt finds nothing in this control.
  InvalidateLayout();
  SendEvent(UIEvent::kChildAdded, a);
}

void Control::NotifyChildRemoved(UIEventArgs* a) {
  InvalidateLayout();
  SendEvent(UIEvent::kChildRemoved, a);
}

// ---------------------------------------------------------------------------
// [SECTION] Update and drawing

void Control::Invalidate() { NeedsRedraw = true; }

// Hidden children are skipped along with their subtrees, whereas Refresh visits them and also
// resets UserValue.
void Control::InvalidateVisibleTree() {
  Invalidate();
  for (Control* child : Children)
    if (child->Visible) child->InvalidateVisibleTree();
}

void Control::Refresh() {
  Invalidate();
  UserValue = 0;
  for (Control* child : Children) child->Refresh();
}

void Control::InvalidateLayout() { NeedsLayout = true; }
// The flag is cleared after Layout has run, so a layout request made during the pass counts as
// served by it.
void Control::UpdateLayout() {
  Layout();
  NeedsLayout = false;
}

void Control::OnUpdate(float) {}

// Advances one frame: animations first, then any pending layout, so that the children update
// against settled geometry, and the timed resize and move last.
void Control::Update(float seconds) {
  if (CurrentAnim) {
    CurrentAnim->Update(seconds, this);
    if (CurrentAnim->IsFinished()) CurrentAnim = nullptr;
  } else if (!AnimQueue.empty()) {
    // A queued animation starts when none is running, and it gets its first step in the same
    // frame. When one finishes, the next waits for the following Update. Reset comes first because
    // the object may have played before.
    CurrentAnim = AnimQueue.front();
    AnimQueue.pop_front();
    CurrentAnim->Reset();
    CurrentAnim->Update(seconds, this);
    if (CurrentAnim->IsFinished()) CurrentAnim = nullptr;
  }
  if (LoopAnim) LoopAnim->Update(seconds, this);
  if (NeedsLayout) {
    Layout();
    NeedsLayout = false;
  }
  OnUpdate(seconds);
  // By index: a child may leave the list while it updates.
  for (size_t i = 0; i < ZOrder.size(); ++i) {
    Control* child = ZOrder[i];
    if (child->Visible) child->Update(seconds);
  }
  StepResize();
  StepMove();
}

// Opacities multiply up the tree: a control at 0.5 inside a parent at 0.5 is drawn at 0.25.
float Control::TotalAlpha() const {
  float a = Alpha;
  for (const Control* p = Parent; p; p = p->Parent) a *= p->Alpha;
  return a;
}

// 0 is the normal state and 3 the disabled one. DrawBackground draws nothing for other values,
// which leaves them to a class that overrides both.
int32_t Control::GetDrawState() { return Enable ? 0 : 3; }

void Control::DrawImageWithOption(const Rect& rect, uint32_t argb, const ImageRef& image) {
  if (IRenderer* r = GetActiveRenderer()) r->DrawImage(rect, argb, image, DrawOption);
}

// Scales the picture evenly so that its chosen part covers the box, and returns where the whole
// picture then lies. A 100x100 picture in a 200x100 box at the origin with area 1 gives a 100x50
// window, scale 2 and a result from (0,-50) to (200,150). The parts outside the box are left for
// the caller to clip.
Rect Control::PlaceCropped(const Rect& box, const Size& picture, float area) {
  if (box.IsEmpty() || picture.width <= 0 || picture.height <= 0) return box;
  const double boxAspect = double(box.Width()) / box.Height();
  const double pictureAspect = double(picture.width) / picture.height;
  // A few per cent apart reads as the same shape: drawn whole.
  if (std::abs(boxAspect / pictureAspect - 1.0) <= 0.06) return box;
  // The area is the share of the picture's height, measured from the top, that may be shown. The
  // clamp to at least 0.1 keeps the window from shrinking to nothing and the scale finite.
  const double areaHeight = picture.height * std::clamp(double(area), 0.1, 1.0);
  double windowWidth = picture.width, windowHeight = picture.width / boxAspect;
  // A window taller than the allowed area is cut to it and narrowed by the same ratio, so the
  // picture is not distorted. In the example above, area 0.4 gives an 80x40 window, scale 2.5 and
  // a left edge at -25.
  if (windowHeight > areaHeight) {
    windowHeight = areaHeight;
    windowWidth = areaHeight * boxAspect;
  }
  const double x0 = (picture.width - windowWidth) / 2, y0 = (areaHeight - windowHeight) / 2;
  const double scale = box.Width() / windowWidth;
  Rect placed;
  placed.left = box.left - int32_t(std::lround(x0 * scale));
  placed.top = box.top - int32_t(std::lround(y0 * scale));
  placed.right = placed.left + int32_t(std::lround(picture.width * scale));
  placed.bottom = placed.top + int32_t(std::lround(picture.height * scale));
  return placed;
}

void Control::DrawBackground() {
  int32_t state = GetDrawState();
  if (state != 0 && state != 3) return;
  // This runs while the cache is recorded, so the opacity is baked in. After changing Alpha here
  // or on an ancestor, the control must be invalidated for the change to show.
  float alpha = std::clamp(TotalAlpha(), 0.0f, 1.0f);
  // The opacity goes into the top byte: 0.5 * 255 is cut to 127, or 0x7F. The masks below drop the
  // colour's own top byte, so an alpha written in BackColor or GrayColor has no effect.
  uint32_t alphaByte = uint32_t(alpha * 255.0f) << 24;
  if (state == 3) {
    DrawImageWithOption(GetRect(), (GrayColor & 0x00FFFFFF) | alphaByte, GrayImageA);
    return;
  }
  const Rect box = GetRect();
  const Rect placed = BackImageFit == kFitCrop ? PlaceCropped(box, BackImageA.FrameSize(), BackImageArea) : box;
  IRenderer* r = GetActiveRenderer();
  if (placed == box || r == nullptr) {
    DrawImageWithOption(box, (BackColor & 0x00FFFFFF) | alphaByte, BackImageA);
    return;
  }
  // The picture reaches past the box: the box clips it.
  const Point at = GetScreenPosition();
  // The clip is in screen coordinates while the picture is placed relative to the control's
  // origin, hence the offset. Intersecting with GetClipRect keeps the picture inside the parent's
  // limits as well.
  r->PushClip(Intersect(box.Offset(at.x, at.y), GetClipRect()));
  DrawImageWithOption(placed, (BackColor & 0x00FFFFFF) | alphaByte, BackImageA);
  r->PopClip();
}

void Control::DrawContent() {}
void Control::DrawForeground() {}

// Records what the control draws so that Render can replay it in frames where nothing changed.
// Paint events are sent while recording, so handlers draw into the cache and are not called again
// until the next Invalidate. The caller must make sure there is an active renderer, as Render
// does.
void Control::RecordCache(std::unique_ptr<DrawCache>& cache, bool front) {
  IRenderer* r = GetActiveRenderer();
  if (!cache) cache = r->CreateCache();
  r->BeginCache(cache.get());
  r->PushClip(GetClipRect());
  UIEventArgs a = Record(this);
  if (front) {
    DrawForeground();
    SendEvent(UIEvent::kPaintFront, &a);
  } else {
    DrawBackground();
    SendEvent(UIEvent::kPaintBack, &a);
    DrawContent();
    SendEvent(UIEvent::kPaint, &a);
  }
  r->PopClip();
  r->EndCache();
}

// Paints from back to front: the back cache, the animations, the children, then the front cache on
// top of them. The animations are not part of the caches and are drawn on each call.
void Control::Render() {
  IRenderer* r = GetActiveRenderer();
  if (r) {
    r->SetOrigin(GetScreenPosition());
    if (NeedsRedraw) RecordCache(BackCache, false);
    if (BackCache) r->ReplayCache(BackCache.get());
  }
  if (CurrentAnim || LoopAnim) {
    // What the animations draw is noted for the drawn-text check.
    lb::BeginAnimationNotes(this);
    if (CurrentAnim) CurrentAnim->Render();
    if (LoopAnim) LoopAnim->Render();
    lb::EndAnimationNotes();
  }
  // Counts down because index 0 is the topmost child and must be painted last. The size is tested
  // again inside, since a child's Render may have shortened the list.
  for (size_t i = ZOrder.size(); i-- > 0;) {
    if (i >= ZOrder.size()) continue;
    Control* child = ZOrder[i];
    if (child->Visible) child->Render();
  }
  if (r) {
    r->SetOrigin(GetScreenPosition());  // the children moved it
    if (NeedsRedraw) RecordCache(FrontCache, true);
    if (FrontCache) r->ReplayCache(FrontCache.get());
  }
  // Cleared at the very end because both recordings test it; clearing it after the back cache
  // would leave the front cache out of date.
  NeedsRedraw = false;
}

// Covers hidden children too, so no cache in the subtree outlives the call. The next Render of
// each control creates and records new ones.
void Control::ResetDrawCaches() {
  BackCache.reset();
  FrontCache.reset();
  Invalidate();
  for (Control* child : Children) child->ResetDrawCaches();
}

void Control::RestartLoopAnim() {
  if (LoopAnim) LoopAnim->Restart();
}
void Control::SetLoopAnimPlaying(bool playing) {
  if (LoopAnim) LoopAnim->SetPlaying(playing);
}
bool Control::IsLoopAnimPlaying() const { return LoopAnim && LoopAnim->HasPlayer() && LoopAnim->IsPlaying(); }
void Control::SetLoopAnimScale(float scale) {
  if (LoopAnim) LoopAnim->SetScale(scale);
}
void Control::SetLoopAnimOption(uint8_t option) {
  if (LoopAnim) LoopAnim->SetBlendKind(option);
}

// ---------------------------------------------------------------------------
// [SECTION] Geometry and layout

Rect Control::GetPreferredRect() const { return {0, 0, PreferredSize.width, PreferredSize.height}; }
// Layout places children inside this rectangle, which comes from the preferred size. Clipping and
// hit tests use GetInnerRect, which comes from the current size.
Rect Control::GetPreferredInnerRect() const {
  Rect r = GetPreferredRect();
  return {r.left + Padding.left, r.top + Padding.top, r.right - Padding.right, r.bottom - Padding.bottom};
}
Rect Control::GetRect() const { return {0, 0, CurrentSize.width, CurrentSize.height}; }
Rect Control::GetInnerRect() const {
  Rect r = GetRect();
  return {r.left + Padding.left, r.top + Padding.top, r.right - Padding.right, r.bottom - Padding.bottom};
}

// Worked out on demand and kept until marked stale. A control at (10,5) in a parent at (100,200)
// is at (110,205). Code that writes Position must call NotifyMoved, which marks this control and
// its descendants.
Point Control::GetScreenPosition() {
  if (ScreenPosStale) {
    Point base = Parent ? Parent->GetScreenPosition() : Point{};
    ScreenPos = {Position.x + base.x, Position.y + base.y};
    ScreenPosStale = false;
  }
  return ScreenPos;
}

// With AcceptClip the limit is the parent's area cut by the parent's own clip, so limits add up
// down the tree; this control's size plays no part. Without it the control is limited to its own
// rectangle and ignores its ancestors.
Rect Control::GetClipRect() {
  if (ClipRectStale) {
    if (Parent && AcceptClip) {
      Rect pr = AcceptClipInnerRect ? Parent->GetInnerRect() : Parent->GetRect();
      Point ps = Parent->GetScreenPosition();
      ClipRect = Intersect(pr.Offset(ps.x, ps.y), Parent->GetClipRect());
    } else {
      Point s = GetScreenPosition();
      ClipRect = GetRect().Offset(s.x, s.y);
    }
    ClipRectStale = false;
  }
  return ClipRect;
}

// A limit of 0 or less means no limit. The maximum is applied last and wins a conflict: minimum
// 100 with maximum 80 gives 80.
Size Control::ClampSize(Size s) const {
  if (MinimumSize.width > 0) s.width = std::max(s.width, MinimumSize.width);
  if (MinimumSize.height > 0) s.height = std::max(s.height, MinimumSize.height);
  if (MaximumSize.width > 0) s.width = std::min(s.width, MaximumSize.width);
  if (MaximumSize.height > 0) s.height = std::min(s.height, MaximumSize.height);
  return s;
}

// Without AutoSize the preferred size grows to cover the current one and does not shrink:
// preferred 100x50 with current 120x40 becomes 120x50. That change goes through NotifyResized,
// which arranges the children itself. With AutoSize the two sides are equal, so the children are
// arranged directly.
void Control::Layout() {
  Size candidate = AutoSize ? PreferredSize
                            : Size{std::max(PreferredSize.width, CurrentSize.width),
                                   std::max(PreferredSize.height, CurrentSize.height)};
  if (candidate == PreferredSize) {
    ArrangeChildren();
    return;
  }
  PreferredSize = candidate;
  UIEventArgs a = Record(this);
  NotifyResized(&a);
}

// A plain control leaves its children where they are; this is the hook for classes that dock or
// align them.
void Control::ArrangeChildren() {}
void Control::DockChildrenDefault() { DockChildren({0, 0}); }
void Control::AlignChildrenHorzDefault() { AlignChildrenHorz({0, 0}); }
void Control::AlignChildrenVertDefault() { AlignChildrenVert({0, 0}); }

void Control::RealignTree() {
  AlignChildrenHorzDefault();
  AlignChildrenVertDefault();
  Invalidate();
  for (Control* child : Children) child->RealignTree();
}

void Control::RealignTree2() {
  AlignChildrenHorzDefault();
  AlignChildrenVertDefault();
  Invalidate();
  for (Control* child : Children) child->RealignTree2();
}

// Children take their strips in list order, each from what the earlier ones left. In a 100x60
// area, a Dock 2 child of height 20 gets 100x20 at the top, a Dock 1 child of width 30 then gets
// 30x40 at (0,20), and a Dock 5 child gets the remaining 70x40 at (30,20).
void Control::DockChildren(const Point& offset) {
  Rect client = GetPreferredInnerRect();
  for (size_t i = 0; i < Children.size(); ++i) {
    Control* c = Children[i];
    if (!c->Visible || c->Dock < 1 || c->Dock > 5) continue;
    Size size = c->CurrentSize;
    Point pos = c->Position;
    // The sides are 1 left, 2 top, 3 right, 4 bottom and 5 fill. A side-docked child keeps its
    // current thickness and is stretched along the edge, within its size limits.
    switch (c->Dock) {
      case 1:
        size.height = c->ClampSize({size.width, client.Height()}).height;
        pos = {offset.x + client.left, offset.y + client.top};
        client.left += size.width;
        break;
      case 2:
        size.width = c->ClampSize({client.Width(), size.height}).width;
        pos = {offset.x + client.left, offset.y + client.top};
        client.top += size.height;
        break;
      case 3:
        size.height = c->ClampSize({size.width, client.Height()}).height;
        pos = {offset.x + client.right - size.width, offset.y + client.top};
        client.right -= size.width;
        break;
      case 4:
        size.width = c->ClampSize({client.Width(), size.height}).width;
        pos = {offset.x + client.left, offset.y + client.bottom - size.height};
        client.bottom -= size.height;
        break;
      case 5:
        size = c->ClampSize({client.Width(), client.Height()});
        pos = {offset.x + client.left, offset.y + client.top};
        break;
    }
    // The sender is this parent, not the child. NotifyMoved and NotifyLayoutChanged report back to
    // the parent when the child itself is the sender, so this keeps the layout from starting
    // itself again.
    UIEventArgs a = Record(this);
    if (!(size == c->CurrentSize)) {
      c->CurrentSize = size;
      c->NotifyLayoutChanged(&a);
    }
    if (pos.x != c->Position.x) {
      c->Position.x = pos.x;
      c->NotifyMoved(&a);
    }
    if (pos.y != c->Position.y) {
      c->Position.y = pos.y;
      c->NotifyMoved(&a);
    }
    if (c->Dock == 5) break;  // the first fill child takes the rest
  }
}

namespace {
int32_t AlignedCoordinate(int32_t kind, int32_t lo, int32_t hi, int32_t extent) {
  // For a range of 10 to 110 and an extent of 40, kind 1 gives 10, kind 2 gives 10 + 60 / 2 = 40
  // and kind 3 gives 70.
  switch (kind) {
    case 1: return lo;
    case 2: return lo + (hi - lo - extent) / 2;
    case 3: return hi - extent;
    default: return 0;
  }
}
}  // namespace

void Control::AlignChildrenHorz(const Point& offset) {
  Rect inner = GetPreferredInnerRect();
  for (size_t i = 0; i < ZOrder.size(); ++i) {
    Control* c = ZOrder[i];
    // Children with AlignHorz 0 keep their own x. The size is not touched here, so sizes must be
    // settled before aligning.
    if (!c->Visible || c->AlignHorz == 0) continue;
    int32_t x = AlignedCoordinate(c->AlignHorz, inner.left, inner.right, c->CurrentSize.width) + offset.x;
    if (x != c->Position.x) {
      c->Position.x = x;
      UIEventArgs a = Record(this);
      c->NotifyMoved(&a);
    }
  }
}

void Control::AlignChildrenVert(const Point& offset) {
  Rect inner = GetPreferredInnerRect();
  for (size_t i = 0; i < ZOrder.size(); ++i) {
    Control* c = ZOrder[i];
    if (!c->Visible || c->AlignVert == 0) continue;
    int32_t y = AlignedCoordinate(c->AlignVert, inner.top, inner.bottom, c->CurrentSize.height) + offset.y;
    if (y != c->Position.y) {
      c->Position.y = y;
      UIEventArgs a = Record(this);
      c->NotifyMoved(&a);
    }
  }
}

// To be called after Position was changed. The parent lays out again when the control moved by
// itself, but not when the parent's own layout moved it, which Sender tells apart.
void Control::NotifyMoved(UIEventArgs* a) {
  Invalidate();
  ScreenPosStale = true;
  ClipRectStale = true;
  SendEvent(UIEvent::kMoved, a);
  if (a && a->Sender == this && Parent) Parent->NotifyChildMoved(a);
  for (size_t i = 0; i < Children.size(); ++i) Children[i]->NotifyParentMoved(a);
}

void Control::NotifyResized(UIEventArgs* a) {
  // Arranging comes first because it may change PreferredSize, from which the AutoSize branch then
  // takes the new current size.
  ArrangeChildren();
  if (AutoSize) {
    Size s = ClampSize(PreferredSize);
    if (!(s == CurrentSize)) {
      CurrentSize = s;
      // Here the control is its own sender, so the parent hears of the new size and can lay out
      // again. The comparison above ends the cycle once the size no longer changes.
      UIEventArgs self = Record(this);
      NotifyLayoutChanged(&self);
    }
  }
  SendEvent(UIEvent::kResized, a);
}

void Control::NotifyLayoutChanged(UIEventArgs* a) {
  Invalidate();
  // A new size leaves the position alone, so the cached screen position stays valid and just the
  // clip is marked. NotifyParentResized does the same for the descendants.
  ClipRectStale = true;
  UpdateLayout();
  if (a && a->Sender == this && Parent) Parent->NotifyChildResized(a);
  for (size_t i = 0; i < Children.size(); ++i) Children[i]->NotifyParentResized(a);
}

void Control::NotifyParentMoved(UIEventArgs* a) {
  Invalidate();
  ScreenPosStale = true;
  ClipRectStale = true;
  for (size_t i = 0; i < Children.size(); ++i) Children[i]->NotifyParentMoved(a);
}

void Control::NotifyParentResized(UIEventArgs* a) {
  Invalidate();
  ClipRectStale = true;
  for (size_t i = 0; i < Children.size(); ++i) Children[i]->NotifyParentResized(a);
}

void Control::NotifyChildMoved(UIEventArgs*) { UpdateLayout(); }
void Control::NotifyChildResized(UIEventArgs*) { UpdateLayout(); }

// The step is a whole number of pixels: 10 pixels in 3 frames gives 3, and StepMove goes to 3, 6
// and then 10. With fewer than 1 frame no move takes place.
void Control::StartMove(int32_t x, int32_t y, int32_t frames) {
  MoveTarget = {x, y};
  MoveFrames = frames;
  if (frames >= 1) MoveStep = {(x - Position.x) / frames, (y - Position.y) / frames};
}

void Control::StepMove() {
  if (MoveFrames < 1) return;
  --MoveFrames;
  // The args do not name this control as sender, so the parent does not lay out again for each
  // step of the animation.
  UIEventArgs none;
  // The last frame jumps to the exact target, which makes up for what the integer division
  // dropped.
  if (MoveFrames == 0) {
    if (Position.x != MoveTarget.x) {
      Position.x = MoveTarget.x;
      NotifyMoved(&none);
    }
    if (Position.y != MoveTarget.y) {
      Position.y = MoveTarget.y;
      NotifyMoved(&none);
    }
    return;
  }
  if (MoveStep.x != 0) {
    Position.x += MoveStep.x;
    NotifyMoved(&none);
  }
  if (MoveStep.y != 0) {
    Position.y += MoveStep.y;
    NotifyMoved(&none);
  }
}

void Control::StepResize() {
  if (!ResizeActive || ResizeFrames < 1) return;
  ++ResizeCount;
  // The height is computed from the frame count and not from the current height, so clamping in
  // one frame does not carry over. With a step of 10, growing gives 10, 20, 30, and shrinking from
  // 30 gives 20, 10, 0, before the limits apply.
  int32_t h = ResizeGrow ? ResizeCount * ResizeStep : ResizeFrom - ResizeCount * ResizeStep;
  h = ClampSize({CurrentSize.width, h}).height;
  if (h != CurrentSize.height) {
    CurrentSize.height = h;
    UIEventArgs none;
    NotifyLayoutChanged(&none);
  }
  if (ResizeCount >= ResizeFrames) ResizeActive = false;
}

Size Control::MeasureDocked() const {
  Size s;
  // Goes backwards because later children sit inside what earlier ones left. With a 100x20 top
  // child docked before a 30x40 left child, the left one gives 30x40 and the top one makes it
  // 100x60; the forward order would give 130x40.
  for (size_t i = Children.size(); i-- > 0;) {
    const Control* c = Children[i];
    if (!c->Visible || c->Dock < 1 || c->Dock > 5 || c->IsScrollBar()) continue;
    const int32_t w = c->CurrentSize.width, h = c->CurrentSize.height;
    if (c->Dock == 1 || c->Dock == 3) {
      s.width += w;
      s.height = std::max(s.height, h);
    } else if (c->Dock == 2 || c->Dock == 4) {
      s.height += h;
      s.width = std::max(s.width, w);
    } else {
      s.width = std::max(s.width, w);
      s.height = std::max(s.height, h);
    }
  }
  return s;
}

Size Control::MeasureContent(const Point& offset) const {
  Size s = MeasureDocked();
  for (const Control* c : Children) {
    // Aligned children are left out because their place is derived from this control's size, and
    // docked ones are already in MeasureDocked. The rest count by their right and bottom edges.
    if (!c->Visible || c->IsScrollBar() || c->Dock != 0 || c->AlignHorz != 0 || c->AlignVert != 0) continue;
    s.width = std::max(s.width, c->Position.x + offset.x + c->CurrentSize.width);
    s.height = std::max(s.height, c->Position.y + offset.y + c->CurrentSize.height);
  }
  return s;
}

Rect Control::PlaceCentredV(const Rect& rect, const Size* glyph) {
  if (!glyph) return rect;
  Rect r;
  r.left = rect.left;
  // With a top of 10, a bottom of 50 and a glyph height of 20, the result runs from 20 to 40. The
  // left edge is kept.
  r.top = rect.top + (rect.bottom - glyph->height - rect.top) / 2;
  r.right = r.left + glyph->width;
  r.bottom = r.top + glyph->height;
  return r;
}

// ---------------------------------------------------------------------------
// [SECTION] Input and hit tests

void Control::TouchDown(UIEventArgs* a) {
  if (gManagerLink) gManagerLink->SetPressedControl(this);
  if (a->Button >= 1 && a->Button <= 3) Pressed[a->Button - 1] = true;
  SendEvent(UIEvent::kTouchDown, a);
  // Set after the event, so touch-down handlers still see the points of the previous press. Just
  // button 1 starts a drag.
  if (a->Button == 1) PressStart = PressPrev = PressCurrent = {a->ScreenX, a->ScreenY};
}

void Control::TouchMove(UIEventArgs* a) {
  SendEvent(UIEvent::kTouchMove, a);
  if (!Pressed[0]) return;
  // No threshold: any reported move while pressed cancels the click.
  Moved = true;
  // The points are shifted before Drag, so drag handlers can take the distance since the last move
  // from PressCurrent minus PressPrev.
  PressPrev = PressCurrent;
  PressCurrent = {a->ScreenX, a->ScreenY};
  Drag(a);
}

void Control::TouchUp(UIEventArgs* a) {
  if (a->Button >= 1 && a->Button <= 3) Pressed[a->Button - 1] = false;
  SendEvent(UIEvent::kTouchUp, a);
  // A click needs a release inside the control and no move during the press, and it follows the
  // touch-up event. Moved is cleared after this test, or a drag would end in a click.
  if (!Moved && ContainsPoint({a->LocalX, a->LocalY}) == 1) Click(a);
  if (a->Button == 1) Moved = false;
}

// Ends the press without a touch-up or click event. With Pressed[0] cleared, later moves no longer
// raise Drag.
void Control::CancelPress() {
  Pressed[0] = Pressed[1] = Pressed[2] = false;
  Moved = false;
  Invalidate();
}

// The point is in this control's own coordinates. The area goes to screen coordinates to be cut by
// the clip and then comes back, so parts cut off by the parent do not respond.
int32_t Control::ContainsPoint(const Point& p) {
  if (!Visible || !Enable) return 0;
  Rect area = AcceptInputInnerRect ? GetInnerRect() : GetRect();
  Point s = GetScreenPosition();
  Rect hit = Intersect(area.Offset(s.x, s.y), GetClipRect());
  if (hit.IsEmpty()) return 0;
  hit = hit.Offset(-s.x, -s.y);
  // The margins are added after clipping, so the touch area may reach past the visible part. A
  // control clipped away completely has already returned 0. A width of 100 with a margin of 5
  // accepts x from -5 up to 104.
  hit = {hit.left - TouchMarginX, hit.top - TouchMarginY, hit.right + TouchMarginX, hit.bottom + TouchMarginY};
  return hit.left <= p.x && p.x < hit.right && hit.top <= p.y && p.y < hit.bottom ? 1 : 0;
}

int32_t Control::AcceptsPoint(const Point&) { return 1; }

Control* Control::FindControlAt(const Point& p) {
  // These tests close off the whole subtree, while AcceptInput further down concerns this control
  // alone: a container that refuses input can still pass touches to its children.
  if (NeedsLayout || !CanPress || !Visible) return nullptr;
  for (size_t i = 0; i < ZOrder.size(); ++i) {
    Control* c = ZOrder[i];
    // Children come before the control itself, topmost first, with the point shifted into each
    // child's coordinates. A point at x 50 is x 20 for a child placed at 30.
    if (Control* hit = c->FindControlAt({p.x - c->Position.x, p.y - c->Position.y})) return hit;
  }
  if (!(ContainsPoint(p) == 1 && AcceptInput)) return nullptr;
  // AcceptsPoint lets a derived class refuse a point inside its rectangle. The result is then
  // null, and the caller goes on to try the controls behind.
  return AcceptsPoint(p) ? this : nullptr;
}

}  // namespace MYUI
