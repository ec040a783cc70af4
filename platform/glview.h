// The GL view: where the 960x640 game area lies on the screen, how touches
// reach the design space, which frames are presented and how a frame is
// read back as an upright image.
//
// The device types describe the screens the game was laid out for; on Linux
// the desktop type (a 960x640 window, scale 1, no shift) is the default and
// the others can be chosen to reproduce their framing and touch mapping.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/touch_phase.h"

namespace lb {

enum DeviceType : int {
  kDeviceUnknown = 0,
  kDevicePhone = 1,        // scale 1, 480x320 points
  kDeviceRetinaPhone = 2,  // scale 2, long side at most 480 points
  kDevicePad = 3,          // scale 1, 1024x768 points
  kDeviceRetinaPad = 4,    // scale 2
  kDeviceTallPhone = 5,    // scale 2, long side above 480 points
  kDeviceDesktop = 6,      // Linux window: 960x640 pixels, scale 1
};

struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct DeviceGeometry {
  ViewRect game_view;      // in frame-buffer pixels
  int shift_x, shift_y;    // in points, subtracted before scaling
  int touch_scale;         // 2 when a point is two design pixels
  int screen_width_px, screen_height_px;  // landscape frame buffer
  int points_scale;        // frame-buffer pixels per point
};

// Geometry of a device type; nullptr for a type outside 1..6.
const DeviceGeometry* GetDeviceGeometry(int type);

}  // namespace lb

// The device type, decided once per process (desktop on Linux unless a type
// was chosen with SetDeviceType before).
int GetDeviceType();
// Chooses the device type to reproduce; types outside 1..6 are refused.
bool SetDeviceType(int type);
// Writes the game view rectangle of the current type; leaves `out`
// unchanged for an unknown type.
void GetGameViewRect(lb::ViewRect* out);
// Subtracts the current type's touch shift.
void TouchToGameSpace(int x, int y, int* out_x, int* out_y);

namespace lb {

// How the platform reports a touch.
enum TouchKind { kTouchBegan, kTouchMoved, kTouchStationary, kTouchEnded, kTouchCancelled };
// The phase the touch screen takes (a cancelled touch ends); -1 for a touch
// not handed on.
int TouchScreenPhase(TouchKind kind);

// A touch location in points on the view of device `type` into design
// pixels: truncated toward zero, shifted, doubled for the scale-2 phones.
// Touches on the frame around the game area land outside 0..959 x 0..639.
void ConvertTouchForDevice(int type, float px, float py, int* out_x, int* out_y);
// The same for the current device type.
void ConvertTouch(float px, float py, int* out_x, int* out_y);
// A location in window (frame-buffer) pixels, as the window reports it,
// through points into design pixels.
void WindowPixelsToDesign(float px, float py, int* out_x, int* out_y);
// The other way: a design point to window pixels (where the input method
// places its candidate window).
void DesignToWindowPixels(int x, int y, int* out_px, int* out_py);

// Sets the GL viewport to the game view rectangle of the current type.
void ApplyGameViewport();
// Clears the whole surface to the view's background, opaque black; the
// frame clock does it at every start so nothing undefined is shown before
// the first drawn frame.
void ClearToBackground();

// Presenting. A surface without retained backing loses its image when a
// frame that drew nothing is presented, so the display notes each drawn
// frame and the window presents only those.
void NoteFrameDrawn();
// True once per drawn frame (the flag is cleared by the call).
bool TakeFrameDrawn();

// An RGBA8 image, top row first.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint32_t PixelAt(int x, int y) const;  // 0xRRGGBBAA
};

// Reads the bound frame buffer's rectangle (GL origin bottom left) and
// turns it upright. False without a current context or for an empty rect.
bool ReadFrame(int x, int y, int width, int height, FrameImage* out);
// The whole surface of the current device type (its screen, with the
// frame around the game view).
bool ShotScreen(FrameImage* out);
// Writes an image as an 8-bit RGBA PNG; false with a log line on failure.
bool WritePng(const std::string& path, const FrameImage& image);
// Reads a PNG file into RGBA; false with a log line on failure.
bool ReadPng(const std::string& path, FrameImage* out);
// Clears the surface and draws `image` unscaled in its centre (the launch
// logo, shown before the game draws anything). Leaves the GL state the
// engine sets up as it found it.
void DrawImageCentred(const FrameImage& image);
// The same for a PNG file, decoded straight into a buffer that is not
// cleared first; false with a log line when the file cannot be read.
bool DrawPngCentred(const std::string& path);

// Screenshot of the last drawn frame: while armed, every NoteFrameDrawn
// reads the frame back, so the image survives undrawn frames after it.
void SetFrameCapture(bool on);
const FrameImage* LastDrawnFrame();

// Frames without pixels (--dev-draw-every): the frame runs its whole render
// tree, only the GL draws and clears are left out, so nothing the drawing
// decides on the way (caches, positions, first-frame lines) changes. An
// offscreen target is always drawn: what it holds outlives the frame.
void SetDrawsSkipped(bool on);
bool DrawsSkipped();
// Render targets bracket their drawing with these (nesting counts).
void HoldDraws();
void ReleaseDraws();
// While set, ShotScreen first has the current frame drawn with its pixels,
// so a picture never shows a frame whose draws were left out.
void SetPictureHook(std::function<void()> drawNow);

}  // namespace lb

namespace lb {
// Address of a GL or GL extension entry point (null when the driver has
// none); extension functions are not exported by the GL ES 1 library.
void* GetGLProcAddress(const char* name);
// True when a GL context (the window's or the headless one) is current on
// this thread, so GL objects can be made.
bool HasCurrentGLContext();
// True when the current context's extension string lists `name` exactly.
bool HasGLExtension(const char* name);
}  // namespace lb
