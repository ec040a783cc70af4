// The overlay views: what the SDKs draw above the game's own windows.
//
// The SDKs may not reach the game's UI layer, so they build a small view
// tree here (views with frames and colours, stretchable pictures, labels,
// scroll views, buttons named for scripts) and hang its roots on the
// overlay stack. The shell's host draws those roots over every game window
// each frame, on the game's UI layer, and hands button presses back; it
// also answers the two questions only the UI layer can: how big a text is
// in the game's fonts and how big a picture file decodes.
//
// Views are shared: a superview keeps its subviews, and an owner (an alert
// manager, a banner) may keep a view that is off screen for later. Every
// call is main-thread only. Animations move a view's x or alpha linearly
// and advance only when the stack is ticked, so tests step them by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/page/page_paint.h"

namespace lb::page {
struct PictureBudget;
}

namespace lb {

struct OverlayRect {
  double x = 0, y = 0, width = 0, height = 0;
  double MaxX() const { return x + width; }
  double MaxY() const { return y + height; }
  bool operator==(const OverlayRect&) const = default;
};

struct OverlaySize {
  double width = 0, height = 0;
  bool operator==(const OverlaySize&) const = default;
};

enum class OverlayKind { kView, kImage, kLabel, kScroll, kButton, kPage };

// One running change of a view's property.
struct OverlayAnimation {
  // kOffsetX: a scroll view's horizontal offset (other views ignore it).
  // kCustom: no property of the view; `onValue` is told every value, for
  // views whose animated quantity is their own (a panel's opacity).
  enum Property { kX, kAlpha, kScale, kY, kRotation, kOffsetX, kCustom };
  enum Curve { kLinear, kEaseIn, kEaseInOut };
  Property property = kX;
  double from = 0, to = 0;
  // Key frames evenly spaced over the duration, in place of from and to.
  std::vector<double> keyValues;
  Curve curve = kLinear;
  uint32_t durationMs = 0;
  bool repeatForever = false;
  // Told true when the animation ran to its end, false when it was removed.
  std::function<void(bool finished)> completion;
  std::function<void(double value)> onValue;  // kCustom only; must not add or remove animations
  uint32_t elapsedMs = 0;
};

class OverlayView : public std::enable_shared_from_this<OverlayView> {
 public:
  explicit OverlayView(OverlayRect frame = {}, OverlayKind kind = OverlayKind::kView);
  virtual ~OverlayView();
  OverlayView(const OverlayView&) = delete;
  OverlayView& operator=(const OverlayView&) = delete;

  OverlayKind kind() const { return kind_; }
  // Views alive in the process: a view tree that is dismissed but never
  // freed shows here long before a leak checker runs.
  static size_t LiveCount();

  OverlayRect frame;
  uint32_t backgroundColor = 0;  // ARGB; 0 is clear
  float alpha = 1.0f;
  // About the frame's centre; drawn with its subviews and their texts.
  double scale = 1;
  // Radians, kept for what reads it: the game's UI draws no rotation.
  double rotation = 0;
  int tag = 0;
  // The name scripts press it by (buttons); empty for none.
  std::string name;
  bool hidden = false;
  // False: touches pass through the view and its subviews.
  bool userInteraction = true;
  bool clipsToBounds = false;
  // A finger dragged over the view: its move in the view's own points.
  // Null: the view takes no drags (they reach what lies under it).
  std::function<void(double dx, double dy)> onDrag;
  // A pinch (the mouse wheel on a desktop): the factor to zoom by.
  std::function<void(double factor)> onPinch;
  // A touch that went down and up without moving, at its point in the
  // view's own points. Null: the view takes no taps.
  std::function<void(double x, double y)> onTap;
  // A root's answer to the back key (Escape on a desktop): what its own
  // close control does. Null: the key goes past it.
  std::function<void()> onBack;

  OverlayRect bounds() const { return {0, 0, frame.width, frame.height}; }
  OverlaySize size() const { return {frame.width, frame.height}; }

  // Adds on top of the other subviews (taken from its old superview first).
  void AddSubview(const std::shared_ptr<OverlayView>& child);
  // Adds behind the other subviews.
  void InsertSubviewAtBack(const std::shared_ptr<OverlayView>& child);
  void RemoveFromSuperview();
  void RemoveAllSubviews();
  OverlayView* superview() const { return superview_; }
  // Back to front.
  const std::vector<std::shared_ptr<OverlayView>>& subviews() const { return subviews_; }
  // Itself or the first descendant (depth first) with the tag; null if none.
  OverlayView* ViewWithTag(int tag);
  // Whether the view hangs, through its superviews, on a root of the stack.
  bool InWindow() const;

  // Starts an animation; the property jumps to `from`.
  void Animate(OverlayAnimation animation);
  // Ends every animation where it stands, telling each "not finished".
  void RemoveAllAnimations();
  size_t AnimationCount() const { return animations_.size(); }
  // Advances the animations of this view and its subviews.
  void StepAnimations(uint32_t ms);

 private:
  OverlayKind kind_;
  OverlayView* superview_ = nullptr;
  std::vector<std::shared_ptr<OverlayView>> subviews_;
  std::vector<OverlayAnimation> animations_;
  void Apply(const OverlayAnimation& a, double value);
};

// A picture file, scaled to the frame; with caps it stretches as a phone's
// stretchable picture does: the column at capLeft and the row at capTop
// are repeated, the rest kept.
class OverlayImage : public OverlayView {
 public:
  explicit OverlayImage(OverlayRect frame = {}) : OverlayView(frame, OverlayKind::kImage) {}
  std::string picturePath;  // empty: nothing drawn but the background
  int capLeft = 0, capTop = 0;
  bool stretch = false;
  bool aspectFit = false;
};

class OverlayLabel : public OverlayView {
 public:
  enum Align { kLeft = 0, kCentre = 1, kRight = 2 };
  explicit OverlayLabel(OverlayRect frame = {}) : OverlayView(frame, OverlayKind::kLabel) {}
  // Drawn as it stands: never read as a format.
  std::string text;
  double fontSize = 17;
  uint32_t textColor = 0xFF000000;
  uint32_t shadowColor = 0;  // 0: no shadow
  int align = kLeft;
  int lines = 1;  // 0: as many as the text needs
};

class OverlayScroll : public OverlayView {
 public:
  explicit OverlayScroll(OverlayRect frame = {}) : OverlayView(frame, OverlayKind::kScroll) {}
  OverlaySize contentSize;
  double offsetY = 0;
  double offsetX = 0;
};

class OverlayButton : public OverlayView {
 public:
  explicit OverlayButton(OverlayRect frame = {}) : OverlayView(frame, OverlayKind::kButton) {}
  std::string title;
  uint32_t titleColor = 0xFFFFFFFF;
  double titleSize = 18;
  std::string picture, pressedPicture;
  // The stretched column and row of the pictures; -1: their middle.
  int capLeft = -1, capTop = -1;
  std::function<void()> action;
  // The background while pressed; 0: the normal one.
  uint32_t pressedBackgroundColor = 0;
  // What a touch on it does; the host calls it.
  void Press();
};

// A laid-out page (platform/page), drawn by the host in its paint order,
// clipped to the view, scrolled by offsetY; the texts of its form fields
// are the window's (what the player typed, a password's dots).
class OverlayPage : public OverlayView {
 public:
  explicit OverlayPage(OverlayRect frame = {}) : OverlayView(frame, OverlayKind::kPage) {}
  std::shared_ptr<const page::PageLayout> layout;  // null: only the background
  // What its pictures may hold (page_pictures.h); the host draws them
  // within its drawn half.
  std::shared_ptr<page::PictureBudget> pictureBudget;
  double offsetY = 0;
  std::map<int, std::string> fieldTexts;  // by index into layout->fields
  int focusedField = -1;                  // drawn with a caret; -1: none
};

// What only the game's UI layer knows. Installed by the shell.
class OverlayHost {
 public:
  virtual ~OverlayHost() = default;
  // The size of a text in the game's fonts: one line when `wrap` is false
  // (width unlimited), else broken into lines of at most maxWidth.
  virtual OverlaySize MeasureText(const std::string& text, double fontSize, double maxWidth, bool wrap) = 0;
  // False when the file is missing or does not decode.
  virtual bool PictureSize(const std::string& path, OverlaySize* size) = 0;
};

// Window levels: roots below kLevelNormal are kept but not drawn.
inline constexpr int kLevelNormal = 0;
inline constexpr int kLevelAlert = 1000;
inline constexpr int kLevelStatusBar = 2000;

class OverlayStack {
 public:
  static OverlayStack& Get();

  // Hangs a root at a level (a root already hung only changes level).
  void AddRoot(const std::shared_ptr<OverlayView>& root, int level);
  void RemoveRoot(const OverlayView* root);
  bool HasRoot(const OverlayView* root) const;
  // The level a root hangs at; below kLevelNormal for one not hung.
  int LevelOf(const OverlayView* root) const;
  // Drawn roots, back to front (by level, then by age).
  std::vector<std::shared_ptr<OverlayView>> VisibleRoots() const;
  // Every root with its level.
  struct Root {
    std::shared_ptr<OverlayView> view;
    int level = 0;
  };
  const std::vector<Root>& Roots() const { return roots_; }

  // A pinch goes to the front-most visible view that takes pinches, of the
  // front-most root that has one; a root taking touches stops the search.
  // False when no view took it.
  bool Pinch(double factor);
  // The back key goes to the front-most visible root that answers it;
  // false when none does (the game's own back is next).
  bool Back();
  // The frame loop's tick: animations advance by the time since the last.
  void Tick(uint32_t nowMs);
  // The design space: 960 x 640, landscape.
  OverlaySize ScreenSize() const { return {960, 640}; }
  void Clear();

 private:
  std::vector<Root> roots_;
  bool ticked_ = false;
  uint32_t lastTick_ = 0;
};

void SetOverlayHost(OverlayHost* host);
// Through the host; without one an estimate (half the font size a
// character, 1.2 times it a line) so that layout still runs.
OverlaySize MeasureOverlayText(const std::string& text, double fontSize, double maxWidth, bool wrap);
bool OverlayPictureSize(const std::string& path, OverlaySize* size);

}  // namespace lb
