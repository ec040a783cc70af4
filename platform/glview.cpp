/*
 * Maps between window pixels, touch points and the design space through one geometry table, and
 * draws, reads back and stores whole-surface pictures. The current device type picks the table row
 * that the touch, viewport, screenshot and picture code work from, so choose it before using them
 * or their results will not agree. Pixels travel as tightly packed RGBA, top row first: ReadFrame
 * flips GL's rows into that order and the picture drawing sets up a projection that expects it.
 * State sits in unlocked globals, and drawing or reading needs a GL context current on the calling
 * thread.
 */
#include "platform/glview.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <EGL/egl.h>
#include <SDL.h>
#include <GLES/gl.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/launch_picture.h"
#include "platform/log.h"

namespace lb {
namespace {

// Index = device type. Game view in frame-buffer pixels, touch shift in
// points; the desktop window is the design space itself.
const DeviceGeometry kGeometry[] = {
    {},
    {{0, 0, 480, 320}, 0, 0, 2, 480, 320, 1},
    {{0, 0, 960, 640}, 0, 0, 2, 960, 640, 2},
    {{32, 64, 960, 640}, 32, 64, 1, 1024, 768, 1},
    {{64, 128, 1920, 1280}, 32, 64, 1, 2048, 1536, 2},
    {{88, 0, 960, 640}, 44, 0, 2, 1136, 640, 2},
    {{0, 0, 960, 640}, 0, 0, 1, 960, 640, 1},
};

int gDeviceType = kDeviceUnknown;
bool gFrameDrawn = false;
bool gCaptureArmed = false;
FrameImage gLastFrame;
bool gHaveLastFrame = false;
bool gDrawsSkipped = false;
int gDrawHolds = 0;
std::function<void()> gPictureHook;
bool gInPictureHook = false;

// Declared ahead because NoteFrameDrawn needs it before ReadFrame, on which it is built, has been
// defined.
bool ReadScreen(FrameImage* out);

}  // namespace

// Row 0 of the table is only a filler that keeps index equal to type, so kDeviceUnknown gets
// nullptr like an out-of-range value.
const DeviceGeometry* GetDeviceGeometry(int type) {
  if (type < kDevicePhone || type > kDeviceDesktop) return nullptr;
  return &kGeometry[type];
}

int TouchScreenPhase(TouchKind kind) {
  switch (kind) {
    case kTouchBegan: return kPhaseBegan;
    case kTouchMoved: return kPhaseMoved;
    case kTouchEnded:
    case kTouchCancelled: return kPhaseEnded;
    case kTouchStationary: break;
  }
  // Reached by a stationary touch and by a value outside the enum.
  return -1;
}

// Truncation comes before the shift. On the tall phone px = 43.9 becomes 43, then (43 - 44) * 2 =
// -2, just left of the game area; px = 100 gives (100 - 44) * 2 = 112. A type without geometry
// gets the truncated point unshifted.
void ConvertTouchForDevice(int type, float px, float py, int* out_x, int* out_y) {
  int x = static_cast<int>(px);  // truncation toward zero
  int y = static_cast<int>(py);
  if (const DeviceGeometry* g = GetDeviceGeometry(type)) {
    x = (x - g->shift_x) * g->touch_scale;
    y = (y - g->shift_y) * g->touch_scale;
  }
  *out_x = x;
  *out_y = y;
}

void ConvertTouch(float px, float py, int* out_x, int* out_y) {
  ConvertTouchForDevice(GetDeviceType(), px, py, out_x, out_y);
}

void WindowPixelsToDesign(float px, float py, int* out_x, int* out_y) {
  const DeviceGeometry* g = GetDeviceGeometry(GetDeviceType());
  const float scale = g ? static_cast<float>(g->points_scale) : 1.0f;
  // Pixels become points first because the shift is stored in points. On the retina pad, pixel
  // (164, 228) is point (82, 114), and taking off the shift (32, 64) gives (50, 50).
  ConvertTouch(px / scale, py / scale, out_x, out_y);
}

// Undoes the steps of WindowPixelsToDesign in reverse order. The integer division drops the odd
// design pixel where a point is two of them: on the tall phone x = 101 gives (50 + 44) * 2 = 188,
// the same window pixel as x = 100.
void DesignToWindowPixels(int x, int y, int* out_px, int* out_py) {
  const DeviceGeometry* g = GetDeviceGeometry(GetDeviceType());
  if (g == nullptr) {
    *out_px = x;
    *out_py = y;
    return;
  }
  *out_px = (x / g->touch_scale + g->shift_x) * g->points_scale;
  *out_py = (y / g->touch_scale + g->shift_y) * g->points_scale;
}

void ApplyGameViewport() {
  ViewRect r;
  GetGameViewRect(&r);
  glViewport(r.x, r.y, r.width, r.height);
}

void ClearToBackground() {
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // glClear obeys the scissor box, so with the test left on, the area outside the box would keep
  // its old content. The viewport does not limit a clear.
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void NoteFrameDrawn() {
  gFrameDrawn = true;
  // The read must happen while this frame is still in the bound frame buffer. If it fails, an
  // earlier captured frame stays available.
  if (gCaptureArmed && ReadScreen(&gLastFrame)) gHaveLastFrame = true;
}

bool TakeFrameDrawn() {
  bool drawn = gFrameDrawn;
  gFrameDrawn = false;
  return drawn;
}

// Outside the image the result is 0, which is also what a fully transparent black pixel gives.
// Bytes 255, 128, 0, 255 come back as 0xFF8000FF.
uint32_t FrameImage::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool ReadFrame(int x, int y, int width, int height, FrameImage* out) {
  if (width <= 0 || height <= 0) return false;
  // Without a context glReadPixels reports no error and leaves the buffer
  // as it was: a blank picture would pass for the frame.
  LB_FAIL_IF(!HasCurrentGLContext(), false, "GLView::ReadFrame...no current GL context");
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> raw(row * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Empties the queue of errors left by earlier GL calls, so that the check after the read reports
  // this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  LB_FAIL_IF(glGetError() != GL_NO_ERROR, false, "GLView::ReadFrame...read failed");
  // GL rows run bottom-up; the image is stored top row first.
  out->width = width;
  out->height = height;
  out->rgba.resize(raw.size());
  // With 640 rows, image row 0 is copied from raw row 639 and row 639 from raw row 0. `out` is
  // written only after the read has succeeded, so a failure leaves the caller's image as it was.
  for (int r = 0; r < height; ++r)
    std::memcpy(&out->rgba[r * row], &raw[(height - 1 - r) * row], row);
  return true;
}

namespace {
bool ReadScreen(FrameImage* out) {
  const DeviceGeometry* g = GetDeviceGeometry(GetDeviceType());
  return g && ReadFrame(0, 0, g->screen_width_px, g->screen_height_px, out);
}
}  // namespace

bool ShotScreen(FrameImage* out) {
  // The hook draws a frame and may itself lead back here. The flag makes such an inner call go
  // straight to reading the pixels instead of running the hook again without end.
  if (gPictureHook && !gInPictureHook) {
    gInPictureHook = true;
    gPictureHook();
    gInPictureHook = false;
  }
  return ReadScreen(out);
}

bool WritePng(const std::string& path, const FrameImage& image) {
  LB_FAIL_IF(image.width <= 0 || image.height <= 0 ||
                 image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4,
             false, "GLView::WritePng...empty image");
  // Written beside the picture under a name of this process and renamed over
  // it, so a reader (or a second run writing the same picture) never finds
  // half a file.
  const std::string part = path + ".part-" + std::to_string(::getpid());
  FILE* f = std::fopen(part.c_str(), "wb");
  LB_FAIL_IF(!f, false, "GLView::WritePng...cannot open %s", part.c_str());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by longjmp to the setjmp below. A plain local changed after setjmp would
  // have an indeterminate value after the jump, hence volatile. An error at any step skips the
  // rest of the block and arrives at the clean-up with ok still false.
  volatile bool ok = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int r = 0; r < image.height; ++r)
      png_write_row(png, &image.rgba[static_cast<size_t>(r) * image.width * 4]);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Closing flushes the buffered bytes, so a full disk may show up only here. The rename therefore
  // waits for a successful close, and a failure leaves any earlier picture at `path` in place.
  const bool closed = std::fclose(f) == 0;
  const bool placed = ok && closed && std::rename(part.c_str(), path.c_str()) == 0;
  if (!placed) {
    std::remove(part.c_str());
    LB_LOG("GLView::WritePng...failed %s", path.c_str());
  }
  return placed;
}

void SetFrameCapture(bool on) {
  gCaptureArmed = on;
  // Switching off also withdraws the last image, so after arming again LastDrawnFrame gives
  // nullptr until another frame has been drawn and read.
  if (!on) gHaveLastFrame = false;
}

const FrameImage* LastDrawnFrame() { return gHaveLastFrame ? &gLastFrame : nullptr; }

void SetDrawsSkipped(bool on) { gDrawsSkipped = on; }
// One open hold is enough to have draws carried out, whatever the skip setting says.
bool DrawsSkipped() { return gDrawsSkipped && gDrawHolds == 0; }
void HoldDraws() { ++gDrawHolds; }
void ReleaseDraws() {
  // The count stops at zero: a release without a hold must not cancel out a later HoldDraws.
  if (gDrawHolds > 0) --gDrawHolds;
}
void SetPictureHook(std::function<void()> drawNow) { gPictureHook = std::move(drawNow); }

}  // namespace lb

int GetDeviceType() {
  // The first query settles an unset type as desktop. Since SetDeviceType refuses types without
  // geometry, the value returned has a row in the table.
  if (lb::gDeviceType == lb::kDeviceUnknown) lb::gDeviceType = lb::kDeviceDesktop;
  return lb::gDeviceType;
}

bool SetDeviceType(int type) {
  LB_FAIL_IF(!lb::GetDeviceGeometry(type), false, "GLView::SetDeviceType...unknown type %d", type);
  lb::gDeviceType = type;
  return true;
}

void GetGameViewRect(lb::ViewRect* out) {
  if (const lb::DeviceGeometry* g = lb::GetDeviceGeometry(GetDeviceType())) *out = g->game_view;
}

// Takes off the shift only. Unlike ConvertTouch it does not apply touch_scale, so on the phones
// with two design pixels to a point the result is still in points.
void TouchToGameSpace(int x, int y, int* out_x, int* out_y) {
  const lb::DeviceGeometry* g = lb::GetDeviceGeometry(GetDeviceType());
  *out_x = x - (g ? g->shift_x : 0);
  *out_y = y - (g ? g->shift_y : 0);
}

namespace lb {

void* GetGLProcAddress(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// Two queries, because a context made through SDL need not be an EGL one; on X11, for example, it
// may come from GLX.
bool HasCurrentGLContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT || SDL_GL_GetCurrentContext() != nullptr; }

bool HasGLExtension(const char* name) {
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all || !name || !*name) return false;
  const size_t len = std::strlen(name);
  // A hit counts only as a whole word between spaces or the ends of the list. Looking for
  // "GL_OES_texture" would also find the start of "GL_OES_texture_npot", where the next character
  // is '_', so the search moves on. The test p == all keeps p[-1] from reading before the string.
  for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += len) {
    const bool starts = p == all || p[-1] == ' ';
    const bool ends = p[len] == '\0' || p[len] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

namespace {

// Decodes a PNG file to RGBA into the buffer `make(bytes)` gives; `who`
// names the caller in the log line of a failure.
template <typename MakeBuffer>
auto DecodePng(const std::string& path, const char* who, png_image* image, MakeBuffer make)
    -> std::optional<decltype(make(size_t{}))> {
  *image = png_image{};
  image->version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(image, path.c_str())) {
    LB_LOG("%s: %s: %s", who, path.c_str(), image->message);
    return std::nullopt;
  }
  image->format = PNG_FORMAT_RGBA;
  auto pixels = make(PNG_IMAGE_SIZE(*image));
  if (!png_image_finish_read(image, nullptr, &pixels[0], 0, nullptr)) {
    LB_LOG("%s: %s: %s", who, path.c_str(), image->message);
    png_image_free(image);
    return std::nullopt;
  }
  return pixels;
}

}  // namespace

bool ReadPng(const std::string& path, FrameImage* out) {
  png_image image;
  auto pixels = DecodePng(path, "ReadPng", &image, [](size_t n) { return std::vector<uint8_t>(n); });
  if (!pixels) return false;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  // The decoded buffer is moved, not copied. `out` is touched only once decoding has succeeded.
  out->rgba = std::move(*pixels);
  return true;
}

namespace {

// Uploads the pixels to a temporary texture and draws it as one quad. `rgba` must hold width *
// height * 4 bytes. The surface is cleared even when the size is empty and no quad follows.
void DrawPixelsCentred(const uint8_t* rgba, int width, int height) {
  ClearToBackground();
  if (width <= 0 || height <= 0) return;
  const DeviceGeometry* g = GetDeviceGeometry(GetDeviceType());
  if (g == nullptr) return;
  const int sw = g->screen_width_px, sh = g->screen_height_px;
  // GL ES 1.1 promises only power-of-two sizes: without the extension a
  // larger texture holds the picture in its corner. With it the picture is
  // the texture, handed over whole, which spares the driver clearing and
  // keeping the unused part (a full-screen picture would take 1.7 times
  // its size, at the moment start-up peaks).
  int tw = width, th = height;
  const bool anySize = HasGLExtension("GL_OES_texture_npot") || HasGLExtension("GL_ARB_texture_non_power_of_two");
  if (!anySize) {
    // Each side grows to the next power of two: 960x640 needs a 1024x1024 texture, and the quad
    // then uses only u = 960 / 1024 = 0.9375 and v = 640 / 1024 = 0.625 of it.
    tw = 1;
    th = 1;
    while (tw < width) tw <<= 1;
    while (th < height) th <<= 1;
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // The default minifying filter expects mipmaps. This texture has a single level and would count
  // as incomplete, leaving the quad untextured.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (anySize) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    // A null pointer reserves storage without filling it; the picture then goes into the corner at
    // (0, 0).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  glViewport(0, 0, sw, sh);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Bottom is given as sh and top as 0, so y runs downward and the picture's first row, at v = 0,
  // lands at the top.
  glOrthof(0, static_cast<GLfloat>(sw), static_cast<GLfloat>(sh), 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Integer halving keeps the corner on a whole pixel, so texels and pixels line up. A 960-wide
  // picture on the 1136-wide screen starts at 88. A picture larger than the screen gets a negative
  // corner and loses its edges evenly.
  const GLfloat x0 = static_cast<GLfloat>((sw - width) / 2), y0 = static_cast<GLfloat>((sh - height) / 2);
  const GLfloat x1 = x0 + width, y1 = y0 + height;
  const GLfloat u = static_cast<GLfloat>(width) / tw, v = static_cast<GLfloat>(height) / th;
  // Drawn in the sprite batcher's vertex layout and states (interleaved
  // position, colour bytes and texture place; indexed triangles; modulated
  // by the colour): the renderer compiles its shaders per state, and the
  // first game frame then finds the launch picture's ready.
  struct Vertex {
    GLfloat x, y;
    GLubyte color[4];
    GLfloat u, v;
  };
  const Vertex quad[4] = {{x0, y0, {255, 255, 255, 255}, 0, 0},
                          {x1, y0, {255, 255, 255, 255}, u, 0},
                          {x0, y1, {255, 255, 255, 255}, 0, v},
                          {x1, y1, {255, 255, 255, 255}, u, v}};
  // The two triangles share the diagonal between corners 1 and 2.
  const GLushort indices[6] = {0, 1, 2, 2, 1, 3};
  // While a buffer object is bound, GL takes the pointers below as offsets into it, not as
  // addresses of `quad` and `indices`.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &quad[0].x);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &quad[0].color);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &quad[0].u);
  // The sprites draw with the depth test on and always passing (the
  // surface has a depth buffer): the renderer keys its compiled shaders on
  // that too, so the launch draws the same way (its depth is cleared
  // before the game's first sprites).
  GLboolean depthWas = glIsEnabled(GL_DEPTH_TEST);
  GLint depthFuncWas = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFuncWas);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
  glDepthFunc(static_cast<GLenum>(depthFuncWas));
  if (!depthWas) glDisable(GL_DEPTH_TEST);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  // GL carries out commands in order, so the quad is drawn before its texture goes away.
  glDeleteTextures(1, &tex);
}

}  // namespace

void DrawImageCentred(const FrameImage& image) {
  DrawPixelsCentred(image.rgba.data(), image.width, image.height);
}

// Draws a file that holds a short head followed by bare RGBA rows. Mapping it hands the pixels to
// GL with no decoding and no buffer of our own.
bool DrawRawCentred(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    LB_LOG("DrawRawCentred: %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  struct stat st {};
  uint8_t head[kRawPictureHead];
  const bool headRead = ::fstat(fd, &st) == 0 && ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
  // Builds the number byte by byte, whatever the machine's byte order: C0 03 00 00 gives 0xC0 +
  // 0x03 * 256 = 960. Each byte is widened before the shift so that a high top byte cannot
  // overflow a signed int.
  const auto le32 = [&head](size_t at) {
    return static_cast<uint32_t>(head[at]) | static_cast<uint32_t>(head[at + 1]) << 8 |
           static_cast<uint32_t>(head[at + 2]) << 16 | static_cast<uint32_t>(head[at + 3]) << 24;
  };
  const uint32_t width = headRead ? le32(8) : 0, height = headRead ? le32(12) : 0;
  // The file size must match exactly, since the drawing reads width * height * 4 bytes after the
  // head: 2457600 for 960x640. A shorter file would have it read past the end of the mapping. The
  // headRead test comes first so that an unfilled `head` is not compared.
  if (!headRead || std::memcmp(head, kRawPictureMagic, sizeof kRawPictureMagic) != 0 || width == 0 ||
      height == 0 || width > kRawPictureMaxSide || height > kRawPictureMaxSide ||
      static_cast<uint64_t>(st.st_size) != kRawPictureHead + uint64_t{width} * height * 4) {
    LB_LOG("DrawRawCentred: %s is not a raw picture of its own size", path.c_str());
    ::close(fd);
    return false;
  }
  // A mapping stays valid after its descriptor is closed, so the descriptor can go at once on both
  // outcomes.
  void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) {
    LB_LOG("DrawRawCentred: %s cannot be mapped: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  // glTexImage2D and glTexSubImage2D take their copy of the pixels before they return, so the
  // mapping can be released right after this call.
  DrawPixelsCentred(static_cast<const uint8_t*>(map) + kRawPictureHead, static_cast<int>(width),
                    static_cast<int>(height));
  ::munmap(map, static_cast<size_t>(st.st_size));
  return true;
}

bool DrawPngCentred(const std::string& path) {
  png_image image;
  // The decoder writes every byte: a buffer cleared first would only be
  // written twice, on the way to the first frame.
  auto pixels = DecodePng(path, "DrawPngCentred", &image,
                          [](size_t n) { return std::make_unique_for_overwrite<uint8_t[]>(n); });
  if (!pixels) return false;
  // `pixels` owns the decoded buffer and frees it on return, by which time the upload has copied
  // it.
  DrawPixelsCentred(pixels->get(), static_cast<int>(image.width), static_cast<int>(image.height));
  return true;
}

}  // namespace lb
