/*
 * Keeps a tree of display objects under one stage, positions, updates and draws it, and answers
 * which object lies under a point. In FlashLayerManager a frame pushes global positions down from
 * the stage, updates the children, then draws ordinary objects in pass 0 and containers marked
 * `overlay` in pass 1. Containers delete the children they still hold when they are destroyed.
 * HitTest and HitList read the handles left by the last BuildRenderList, so that must run first.
 */
#include "engine/flash_display.h"

#include <algorithm>

#include "engine/baked_texts.h"

namespace Flash {
namespace {
OutlineDrawer* gOutlineDrawer = nullptr;
}  // namespace

void SetOutlineDrawer(OutlineDrawer* drawer) { gOutlineDrawer = drawer; }

// ---------------------------------------------------------------------------
// Display objects

DisplayObject::DisplayObject(int x, int y, int w, int h) : localX(x), localY(y), width(w), height(h) { kind = 1; }

DisplayObject::~DisplayObject() {
  if (parent) parent->RemoveChild(this);
}

int DisplayObject::WillTrigger(Event* event) {
  if (!event) return 0;
  Stage* root = Stage::GetInstance();
  for (DisplayObject* o = this; o && o != root; o = o->parent)
    if (o->listeners.HasListener(event->type)) return 1;
  return 0;
}

void DisplayObject::UpdateGlobalPositions(int parentX, int parentY) {
  globalX = parentX + localX;
  globalY = parentY + localY;
}

void DisplayObject::RenderPass(int pass) {
  if (pass == 0 && IsVisible() == 1) Draw();
}

// ---------------------------------------------------------------------------
// Containers

DisplayObjectContainer::DisplayObjectContainer(int x, int y, int w, int h) : DisplayObject(x, y, w, h) { kind = 2; }

// Leaves the parent first, so the base destructor finds no parent and has nothing to unlink.
// Children are deleted with the container; one that should survive must be removed beforehand.
DisplayObjectContainer::~DisplayObjectContainer() {
  if (parent) parent->RemoveChild(this);
  RemoveAllChildren();
  if (gOutlineDrawer) gOutlineDrawer->ReleaseTarget();
}

// The lookup uses the id stored in the handle, so the pointer is not followed until the registry
// confirms it.
DisplayObject* DisplayObjectContainer::Live(const ObjectHandle& h) {
  if (h.id == -1 || ObjectRegistry::GetInstance()->Find(h.id) != h.object) return nullptr;
  return static_cast<DisplayObject*>(h.object);
}

// Propagation asks this of ancestors only; the target gets its event without it. An added event
// needs just a parent, so it also passes through hidden containers. Other types need the branch
// visible, and mouse events need mouseEnabled too.
int DisplayObjectContainer::AcceptsEvent(Event* event) {
  if (!event) return 0;
  if (event->type == kEventAdded) return parent ? 1 : 0;
  if (event->eventClass == kClassMouse && !mouseEnabled) return 0;
  return IsVisibleInTree();
}

int DisplayObjectContainer::IsVisibleInTree() {
  if (IsVisible() != 1) return 0;
  Stage* root = Stage::GetInstance();
  for (DisplayObjectContainer* p = parent; p && p != root; p = p->parent)
    if (p->IsVisible() != 1) return 0;
  return 1;
}

DisplayObject* DisplayObjectContainer::AddChild(DisplayObject* child) {
  if (!child || child == this) return nullptr;
  // Refuses an ancestor as a child: the tree would close into a loop and the walks up through
  // `parent` would not end.
  for (DisplayObjectContainer* p = parent; p; p = p->parent)
    if (p == child) return nullptr;
  if (child->parent) child->parent->RemoveChild(child);
  children.push_back(child);
  child->parent = this;
  child->stage = Stage::GetInstance();
  child->updateState = kUpdatePending;
  child->UpdateGlobalPositions(globalX, globalY);
  // Sent once parent and stage are set, since Propagate reads both to reach the ancestors. SendNow
  // deletes the event.
  EventQueue::GetInstance()->SendNow(new Event(child, kEventAdded, false, false));
  childrenChanged = 1;
  return child;
}

// Only unlinks: the child stays alive and is the caller's to delete. A pointer that is no direct
// child gives null and changes nothing.
DisplayObject* DisplayObjectContainer::RemoveChild(DisplayObject* child) {
  if (!child) return nullptr;
  auto it = std::find(children.begin(), children.end(), child);
  if (it == children.end()) return nullptr;
  children.erase(it);
  child->parent = nullptr;
  child->stage = nullptr;
  child->updateState = kRemoved;
  childrenChanged = 1;
  return child;
}

void DisplayObjectContainer::RemoveAllChildren() {
  while (!children.empty()) {
    // Out of the list before it goes, so its destructor finds no parent;
    // a destructor that removes siblings only shortens the list.
    DisplayObject* child = children.front();
    children.pop_front();
    child->parent = nullptr;
    child->stage = nullptr;
    delete child;
  }
  childrenChanged = 1;
}

DisplayObject* DisplayObjectContainer::GetChildAt(int index) {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<size_t>(index)];
}

void DisplayObjectContainer::SetGlobalPosition(int parentX, int parentY) {
  globalX = parentX + localX;
  globalY = parentY + localY;
}

void DisplayObjectContainer::UpdateGlobalPositions(int parentX, int parentY) {
  SetGlobalPosition(parentX, parentY);
  // By index, read afresh each step: a child may change the list.
  for (size_t i = 0; i < children.size(); ++i) children[i]->UpdateGlobalPositions(globalX, globalY);
  // The width is a one-time request: it is cleared before the redraw and handed over as an
  // argument. Without a drawer the request is dropped and outlineReady becomes 0.
  if (outlineWidth > 0) {
    int w = outlineWidth;
    outlineWidth = 0;
    outlineReady = gOutlineDrawer && gOutlineDrawer->Redraw(this, w) ? 1 : 0;
  }
}

void DisplayObjectContainer::Update(int elapsedMs) {
  for (size_t i = 0; i < children.size(); ++i) {
    DisplayObject* c = children[i];
    if (c->updateState != kUpdatePending) continue;
    // Marked first: an update may destroy the child itself.
    c->updateState = kUpdated;
    c->Update(elapsedMs);
    if (childrenChanged) {
      // The list changed under us: start over; updated children are
      // passed over by their state.
      childrenChanged = 0;
      i = static_cast<size_t>(-1);
    }
  }
  // Without this reset the children would be passed over in the next update.
  for (DisplayObject* c : children) c->updateState = kUpdatePending;
}

// A hidden container hides its whole subtree. With drawChildren set, children are walked in both
// passes, so an overlay container inside an ordinary one still gets its turn in pass 1.
void DisplayObjectContainer::RenderPass(int pass) {
  if (IsVisible() != 1) return;
  BeginDraw();
  if (outlineReady) outlineReady = gOutlineDrawer && gOutlineDrawer->DrawImage(this) ? 1 : 0;
  if ((pass == 1 && overlay) || (pass == 0 && !overlay)) Draw();
  if (drawChildren)
    for (size_t i = 0; i < children.size(); ++i) children[i]->RenderPass(pass);
  EndDraw();
}

// Both edges count: globalX 10 with width 20 takes x from 10 to 30, 30 included.
int DisplayObjectContainer::HitTestPoint(int x, int y) {
  return x >= globalX && x <= globalX + width && y >= globalY && y <= globalY + height ? 1 : 0;
}

int DisplayObjectContainer::HitTest(int x, int y, int withMouseChecks) {
  if (withMouseChecks) {
    if (!mouseEnabled) return 0;
    Stage* root = Stage::GetInstance();
    for (DisplayObjectContainer* p = parent; p && p != root; p = p->parent)
      if (!p->mouseChildren) return 0;
    if (IsVisibleInTree() != 1) return 0;
  }
  return HitTestPoint(x, y);
}

void DisplayObjectContainer::SetAlphaTree(int alpha) {
  // Replaces the top byte and keeps the colour: alpha 0x80 turns 0xFFFFFFFF into 0x80FFFFFF. Only
  // the low 8 bits of alpha count, so 256 acts as 0.
  tint = (tint & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
  for (DisplayObject* c : children)
    if (c->kind >= 2) static_cast<DisplayObjectContainer*>(c)->SetAlphaTree(alpha);
}

void DisplayObjectContainer::SetOutline(int width, uint32_t colour) {
  // The field is an int8_t, so 200 is held at 127 instead of turning negative; 0 asks for no
  // redraw.
  outlineWidth = static_cast<int8_t>(std::clamp(width, 0, 127));
  outlineColour = colour;
}

// ---------------------------------------------------------------------------
// The stage

Stage** Stage::GetInstancePtr() {
  static Stage* holder = nullptr;
  return &holder;
}

Stage* Stage::GetInstance() {
  Stage** holder = GetInstancePtr();
  if (!*holder) *holder = new Stage();
  return *holder;
}

int Stage::AcceptsEvent(Event* event) {
  if (event && event->type == 10) return 1;
  return DisplayObjectContainer::AcceptsEvent(event);
}

void Stage::ReserveRenderList(size_t objects) {
  hitList_.reserve(objects);
  walk_.reserve(objects);
}

// Walks depth first. Pushing children backwards makes the first one pop first: with children A and
// B the list reads stage, A, A's children, B, which is drawing order. A hidden object drops its
// subtree; one with mouseEnabled off is left out, but its children are still visited if
// mouseChildren is set.
void Stage::BuildRenderList() {
  hitList_.clear();
  // Both lists keep their room from frame to frame.
  std::vector<DisplayObject*>& stack = walk_;
  stack.clear();
  stack.push_back(this);
  while (!stack.empty()) {
    DisplayObject* o = stack.back();
    stack.pop_back();
    if (!o->IsVisibleInTree()) continue;
    if (o->IsMouseEnabled()) hitList_.emplace_back(o);
    if (o->GetMouseChildren() && o->kind >= 2) {
      auto* c = static_cast<DisplayObjectContainer*>(o);
      for (size_t i = c->children.size(); i-- > 0;) stack.push_back(c->children[i]);
    }
  }
}

std::vector<DisplayObject*> Stage::HitList() const {
  std::vector<DisplayObject*> out;
  for (const ObjectHandle& h : hitList_)
    if (DisplayObject* o = Live(h)) out.push_back(o);
  return out;
}

// Goes from front to back, so the topmost container under the point wins. With no hit it returns
// the rearmost live entry, and null only when no entry is alive.
DisplayObject* Stage::HitTest(int x, int y) {
  DisplayObject* last = nullptr;
  for (size_t i = hitList_.size(); i-- > 0;) {
    DisplayObject* o = Live(hitList_[i]);
    if (!o) continue;
    last = o;
    // Only containers enter the list, so the cast holds.
    if (static_cast<DisplayObjectContainer*>(o)->HitTest(x, y, 0) == 1) return o;
  }
  return last;
}

}  // namespace Flash

// ---------------------------------------------------------------------------
// Layers

namespace {
FlashLayerManager* gLayerManager = nullptr;
}

FlashLayerManager* FlashLayerManager::GetInstance() {
  if (!gLayerManager) gLayerManager = new FlashLayerManager();
  return gLayerManager;
}

void FlashLayerManager::DestroyInstance() {
  delete gLayerManager;
  gLayerManager = nullptr;
}

// Positions come first, so a change to localX or localY made during Update normally reaches the
// global coordinates on the next call.
void FlashLayerManager::Update(int elapsedMs) {
  Flash::Stage* stage = Flash::Stage::GetInstance();
  stage->UpdateGlobalPositions(0, 0);
  stage->Update(elapsedMs);
}

void FlashLayerManager::BeginRender() {
  lb::BeginBakedTextPass(0);
  Flash::Stage::GetInstance()->Render();
  lb::EndBakedTextPass();
}

void FlashLayerManager::EndRender() {
  lb::BeginBakedTextPass(1);
  Flash::Stage::GetInstance()->RenderOverlay();
  lb::EndBakedTextPass();
}

void FlashLayerManager::AddLayer(Flash::DisplayObject* obj) {
  if (!obj) return;
  Flash::Stage::GetInstance()->AddChild(obj);
  layers_.push_back(obj);
}

// Only a pointer still in the list is followed and deleted, so null or a repeated call does
// nothing.
void FlashLayerManager::RemoveLayer(Flash::DisplayObject* obj) {
  auto it = std::find(layers_.begin(), layers_.end(), obj);
  if (!obj || it == layers_.end()) return;
  layers_.erase(it);
  Flash::Stage::GetInstance()->RemoveChild(obj);
  delete obj;
}
