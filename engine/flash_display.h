// The display list: display objects, containers, the stage with its
// per-frame hit-test list, and the layer manager that owns the top-level
// objects screens attach.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "engine/flash_event.h"

namespace Flash {

class DisplayObjectContainer;

class DisplayObject : public Object {
 public:
  DisplayObject(int x, int y, int width, int height);
  ~DisplayObject() override;

  int WillTrigger(Event* event) override;

  virtual void SetVisible(int visible) { this->visible = visible ? 1 : 0; }
  virtual int GetWidth() { return width; }
  virtual int GetHeight() { return height; }
  virtual int IsVisibleInTree() { return visible; }
  virtual void Update(int elapsedMs) = 0;
  virtual void Draw() = 0;

  // Plain display objects: global = parent + local, drawn in pass 0 while
  // visible, never hit. Containers override all three.
  virtual void UpdateGlobalPositions(int parentX, int parentY);
  virtual void RenderPass(int pass);
  virtual int IsMouseEnabled() { return 0; }
  virtual int GetMouseChildren() { return 0; }
  virtual int IsVisible() { return visible; }

  enum UpdateState : int { kUpdatePending = 0, kUpdated = 1, kRemoved = 3 };

  uint8_t visible = 1;
  int32_t localX, localY;
  int32_t globalX = 0, globalY = 0;
  int32_t depth = 0;
  int32_t width, height;
  float scaleX = 1.0f, scaleY = 1.0f;
  std::string name;
  DisplayObjectContainer* parent = nullptr;
  int32_t updateState = kUpdatePending;
};

// Draws a container's glow outline through the outline buffer. The render
// pipeline installs one; without it outlines are never drawn.
class OutlineDrawer {
 public:
  virtual ~OutlineDrawer() = default;
  // Redraws the outline image of `obj` with `width`; true when it fits.
  virtual bool Redraw(DisplayObjectContainer* obj, int width) = 0;
  // Draws the outline image at the object's global position in its colour;
  // true while the image is still valid.
  virtual bool DrawImage(DisplayObjectContainer* obj) = 0;
  // A container went away: the buffer's render target may be released.
  virtual void ReleaseTarget() = 0;
};
void SetOutlineDrawer(OutlineDrawer* drawer);

class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer(int x, int y, int width, int height);
  ~DisplayObjectContainer() override;

  int AcceptsEvent(Event* event) override;
  int IsVisibleInTree() override;
  void Update(int elapsedMs) override;
  void Draw() override {}

  virtual void BeginDraw() {}
  virtual void EndDraw() {}
  virtual void Render() { RenderPass(0); }
  virtual void RenderOverlay() { RenderPass(1); }
  virtual void SetMouseEnabled(int enabled) { mouseEnabled = enabled ? 1 : 0; }
  virtual void SetGlobalPosition(int parentX, int parentY);
  virtual int HitTestPoint(int x, int y);
  int IsVisible() override { return visible; }
  int GetMouseChildren() override { return mouseChildren; }
  int IsMouseEnabled() override { return mouseEnabled; }

  DisplayObject* AddChild(DisplayObject* child);
  DisplayObject* RemoveChild(DisplayObject* child);
  void RemoveAllChildren();
  DisplayObject* GetChildAt(int index);
  int GetChildCount() const { return static_cast<int>(children.size()); }
  void UpdateGlobalPositions(int parentX, int parentY) override;
  void RenderPass(int pass) override;
  int HitTest(int x, int y, int withMouseChecks);
  void SetAlphaTree(int alpha);
  // Asks for a glow outline of `width` pixels, drawn at the next position
  // update.
  void SetOutline(int width, uint32_t colour);

  uint32_t tint = 0xFFFFFFFFu;
  // Held by pointer: a child leaves this list in its destructor, so every
  // entry is alive. Walking them costs no registry lookup.
  std::deque<DisplayObject*> children;
  uint8_t mouseEnabled = 1;
  uint8_t mouseChildren = 1;
  uint8_t drawChildren = 1;
  uint8_t outlineReady = 0;
  int8_t outlineWidth = 0;
  uint32_t outlineColour = 0xFF00FFFFu;
  uint8_t childrenChanged = 0;
  uint8_t overlay = 0;

 protected:
  // The object of the handle while it is still registered, else null: the
  // stage's hit list outlives the frame that built it.
  static DisplayObject* Live(const ObjectHandle& h);
};

class Stage : public DisplayObjectContainer {
 public:
  static Stage* GetInstance();
  static Stage** GetInstancePtr();

  int AcceptsEvent(Event* event) override;
  void BuildRenderList();
  // Room in the hit list and the walk for `objects` display objects, for a
  // screen that knows it will show that many (the play, from its chart).
  void ReserveRenderList(size_t objects);
  DisplayObject* HitTest(int x, int y);
  // The objects that can be hit, in drawing order; entries deleted since
  // the list was built are skipped.
  std::vector<DisplayObject*> HitList() const;

 private:
  Stage() : DisplayObjectContainer(0, 0, 0, 0) {}
  std::vector<ObjectHandle> hitList_;
  std::vector<DisplayObject*> walk_;  // BuildRenderList's stack
};

}  // namespace Flash

// Owns the top-level display objects that screens attach to the stage.
class FlashLayerManager {
 public:
  static FlashLayerManager* GetInstance();
  static void DestroyInstance();

  void Init() {}
  void Load() {}
  void Update(int elapsedMs);
  void BeginRender();
  void EndRender();
  void AddLayer(Flash::DisplayObject* obj);
  void RemoveLayer(Flash::DisplayObject* obj);
  size_t LayerCount() const { return layers_.size(); }

 private:
  std::list<Flash::DisplayObject*> layers_;
};
