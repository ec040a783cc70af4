/*
 * Creates OpenGL ES textures, fills them from decoded image files and hands them out under slot
 * numbers. TexturePalette::GetTextureId leads the way: a new name becomes a SourceTexture, which
 * decodes its file, uploads it and gets a slot from the allocator. Releasing a name deletes the GL
 * texture and frees the slot but keeps the object for a later Reload. Creation, upload and
 * deletion also keep a running count of textures and bytes. The GL calls need a current context.
 */
#include "engine/texture.h"

#include <GLES/gl.h>

#include <algorithm>
#include <atomic>

#include "engine/gl_ext.h"
#include "engine/gl_objects.h"
#include "engine/image_loader.h"

namespace ZRGL {

ZRGL_DEFINE_CLASS(Texture, "Texture", ObjectRef);
ZRGL_DEFINE_CLASS(SourceTexture, "SourceTexture", Texture);
ZRGL_DEFINE_CLASS(CommonTexture, "CommonTexture", Texture);
ZRGL_DEFINE_CLASS(IdentityAllocator, "IdentityAllocator", ObjectRef);
ZRGL_DEFINE_CLASS(TexturePalette, "TexturePalette", ObjectRef);

namespace {
// Runs an upload with an unpack alignment of 1, restoring the old one.
template <class F>
void WithTightUnpack(F upload) {
  // With an alignment of 4, GL would expect a 9-byte row to take 12 bytes and read tightly packed
  // pixels askew.
  GLint old = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &old);
  if (old != 1) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  upload();
  if (old != 1) glPixelStorei(GL_UNPACK_ALIGNMENT, old);
}
}  // namespace

// Passes no pixels: the storage is allocated and its contents stay undefined until an upload.
Texture::Texture(int w, int h, int fmt, uint8_t f) : width(w), height(h), format(fmt), flag(f) { CreateGL(nullptr); }

Texture::~Texture() { DeleteGLTexture(); }

void Texture::CreateGL(const void* level0) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glName = name;
  // Registers the name with 0 bytes; CountLevel below adds the size of level 0.
  CountCreatedName(0);
  glBindTexture(GL_TEXTURE_2D, name);
  WithTightUnpack([&] {
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GLInternalFormatOf(format)), width, height, 0,
                 GLFormatOf(format), GLTypeOf(format), level0);
  });
  CountLevel(0, width, height);
}

void Texture::CountCreatedName(int64_t bytes) {
  // Takes back this object's earlier entry first, so it is never counted twice.
  if (counted_) CountGLTexture(-1, -countedBytes_);
  counted_ = true;
  countedBytes_ = bytes;
  CountGLTexture(1, bytes);
}

void Texture::CountLevel(int level, int w, int h) {
  if (!counted_) return;
  // Multiplies in 64 bits from the first factor on, and counts a negative size as 0.
  const int64_t bytes = int64_t{w > 0 ? w : 0} * (h > 0 ? h : 0) * BytesPerPixelOf(format);
  // Level 0 again replaces the whole storage; other levels add to it.
  const int64_t change = level == 0 ? bytes - countedBytes_ : bytes;
  // At 4 bytes per pixel a 64x64 level 0 counts 16384; a 32x32 level 1 adds 4096.
  countedBytes_ += change;
  CountGLTexture(0, change);
}

void Texture::Bind() const { glBindTexture(GL_TEXTURE_2D, glName); }

void Texture::Upload(const void* data) { UploadLevel(0, width, height, data); }

void Texture::UploadLevel(int level, int w, int h, const void* data) {
  // After DeleteGLTexture there is no name, and an upload does nothing.
  if (!glName) return;
  Bind();
  WithTightUnpack([&] {
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(GLInternalFormatOf(format)), w, h, 0, GLFormatOf(format),
                 GLTypeOf(format), data);
  });
  CountLevel(level, w, h);
}

void Texture::DeleteGLTexture() {
  if (glName) {
    GLuint name = glName;
    glDeleteTextures(1, &name);
  }
  // Clearing the name and the count makes a second call harmless, which matters because the
  // destructor calls this again after an earlier release.
  glName = 0;
  if (counted_) CountGLTexture(-1, -countedBytes_);
  counted_ = false;
  countedBytes_ = 0;
}

SourceTexture::SourceTexture(const std::string& name, int mipMode, uint8_t f) : fileName(name) { Decode(mipMode, f); }

void SourceTexture::Reload(int mipMode, uint8_t f) {
  // The old name has to go first, since CreateGL overwrites glName without deleting it. The object
  // itself stays, so pointers to it remain valid.
  DeleteGLTexture();
  width = height = format = 0;
  Decode(mipMode, f);
}

namespace {
std::atomic<int64_t> gDecodes{0};
}

int64_t SourceTexture::DecodeCount() { return gDecodes.load(std::memory_order_relaxed); }

void SourceTexture::Decode(int mipMode, uint8_t f) {
  // Counts attempts, including those where the loader returns nothing. Relaxed order is enough, as
  // no other data depends on the counter.
  gDecodes.fetch_add(1, std::memory_order_relaxed);
  pixels = ImageLoader::GetInstance()->Load(fileName);
  if (!pixels) return;
  width = pixels->Width();
  height = pixels->Height();
  format = pixels->format;
  // An image without pixel bytes or levels still sets size and format but gets no GL texture.
  if (pixels->bytesPerPixel > 0 && pixels->levelCount > 0) {
    CreateGL(pixels->LevelData(0));
    if (mipMode == 1) {
      for (int i = 1; i < pixels->levelCount; ++i)
        UploadLevel(i, pixels->levelWidths[i], pixels->levelHeights[i], pixels->LevelData(i));
      // With only level 0 in the file the smaller levels are generated, if the extension is there.
      // This relies on CreateGL having left the texture bound.
      if (pixels->levelCount == 1) {
        const GLExtensions& ext = GetGLExtensions();
        if (ext.GenerateMipmap) ext.GenerateMipmap(GL_TEXTURE_2D);
      }
    }
  }
  flag = f;
  // GL has copied the pixels by now, so the decoded image can go.
  ZRGL::Release(pixels);
  pixels = nullptr;
}

SourceTexture* SourceTexture::CreateFromFile(const std::string& name, int mipMode, uint8_t f) {
  // Null only means that no reader fits the name; if the load itself fails, an object is still
  // returned.
  if (!ImageLoader::GetInstance()->FindReader(name)) return nullptr;
  return new SourceTexture(name, mipMode, f);
}

void CommonTexture::UpdateRegion(const int rect[4], const void* px) {
  if (!px || !glName) return;
  // Right and bottom are exclusive: {8, 8, 24, 16} updates 16x8 pixels. An empty or reversed
  // rectangle is ignored.
  const int w = rect[2] - rect[0], h = rect[3] - rect[1];
  if (w <= 0 || h <= 0) return;
  Bind();
  WithTightUnpack(
      [&] { glTexSubImage2D(GL_TEXTURE_2D, 0, rect[0], rect[1], w, h, GLFormatOf(format), GLTypeOf(format), px); });
}

int IdentityAllocator::Allocate() {
  // Hands out the lowest free slot, so a freed number is soon used again; -1 when all are taken.
  for (int i = 0; i < kSlots; ++i)
    if (!used_[i]) {
      used_[i] = 1;
      return i;
    }
  return -1;
}

void IdentityAllocator::Free(int slot) {
  if (slot >= 0 && slot < kSlots) used_[slot] = 0;
}

// The palette takes over a reference to an allocator passed in, as its destructor releases it.
TexturePalette::TexturePalette(IdentityAllocator* a) : allocator(a ? a : new IdentityAllocator()) {}

TexturePalette::~TexturePalette() {
  for (Texture* t : owned_) ZRGL::Release(t);
  ZRGL::Release(allocator);
}

int TexturePalette::GetTextureId(const std::string& name, int load) {
  auto it = nameToSlot.find(name);
  if (it != nameToSlot.end()) return it->second;
  if (load != 1) return -1;
  auto released = released_.find(name);
  // A name released earlier gets its old object back, decoded again; its new slot may differ from
  // the one before.
  if (released == released_.end()) return AddTexture(new SourceTexture(name, 0, 1));
  SourceTexture* texture = released->second;
  released_.erase(released);
  texture->Reload(0, 1);
  return AddTexture(texture);
}

int TexturePalette::AddTexture(Texture* texture) {
  if (!texture) return -1;
  // Adding a texture that already has a slot answers that slot and takes no second one.
  for (const auto& [slot, t] : slotToTexture)
    if (t == texture && slot != -1) return slot;
  owned_.insert(texture);
  // With all slots taken this is -1: the texture is still owned, but GetTextureOfSlot refuses -1.
  const int slot = allocator->Allocate();
  if (auto* src = DynamicCast<SourceTexture>(texture)) {
    nameToTexture[src->fileName] = texture;
    nameToSlot[src->fileName] = slot;
  }
  slotToTexture[slot] = texture;
  return slot;
}

void TexturePalette::ReleaseTexture(const std::string& name) {
  auto t = nameToTexture.find(name);
  if (t == nameToTexture.end()) return;
  // Frees only the GL side. The object stays in owned_ until the palette is destroyed, so pointers
  // to it remain valid but have no GL texture.
  t->second->DeleteGLTexture();
  if (auto* src = DynamicCast<SourceTexture>(t->second)) released_[name] = src;
  auto s = nameToSlot.find(name);
  if (s != nameToSlot.end()) {
    // Only a real slot is given back. It can then go to another texture, so a slot number must not
    // be used after its name is released.
    if (s->second != -1) {
      slotToTexture.erase(s->second);
      allocator->Free(s->second);
    }
    nameToSlot.erase(s);
  }
  nameToTexture.erase(t);
}

Texture* TexturePalette::GetTextureOfSlot(int slot) const {
  auto it = slotToTexture.find(slot);
  return it == slotToTexture.end() || slot == -1 ? nullptr : it->second;
}

Texture* TexturePalette::GetTextureOfName(const std::string& name) const {
  auto it = nameToTexture.find(name);
  return it == nameToTexture.end() ? nullptr : it->second;
}

}  // namespace ZRGL
