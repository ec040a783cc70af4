// GL textures, textures made from image files, textures updated region by
// region, and the palette that numbers textures by file name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/object.h"
#include "engine/pixel_buffer.h"

namespace ZRGL {

class Texture : public ObjectRef {
  ZRGL_DECLARE_CLASS();
  // Creates the GL texture (level 0, no pixels). Needs a current context.
  Texture(int width, int height, int format, uint8_t flag = 0);
  ~Texture() override;

  void Bind() const;
  // Level-0 pixels of the texture's size and format.
  void Upload(const void* data);
  void UploadLevel(int level, int width, int height, const void* data);
  // Deletes the GL texture; the object stays (drawing it shows nothing).
  void DeleteGLTexture();

  uint32_t glName = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = 0;
  uint8_t flag = 0;

 protected:
  Texture() = default;  // no GL texture yet
  void CreateGL(const void* level0);
  // A GL name this object made outside CreateGL, counted as live until
  // DeleteGLTexture.
  void CountCreatedName(int64_t bytes);

 private:
  void CountLevel(int level, int width, int height);
  int64_t countedBytes_ = 0;
  bool counted_ = false;
};

class SourceTexture : public Texture {
  ZRGL_DECLARE_CLASS();
  // Decodes the file through the image loader; on failure the texture has
  // no GL texture (glName 0). Mip mode 1 uploads the file's levels, or has
  // the GL make them when the file has one level.
  SourceTexture(const std::string& fileName, int mipMode, uint8_t flag);
  // Null, creating nothing, when no reader takes the file's extension.
  static SourceTexture* CreateFromFile(const std::string& fileName, int mipMode, uint8_t flag);
  // Decodes the file again into this object after its GL texture was
  // deleted, so pointers to it come back to life.
  void Reload(int mipMode, uint8_t flag);
  // Files decoded so far by every source texture of the process: what
  // shows a picture decoded before anything asked for it.
  static int64_t DecodeCount();

  PixelBuffer* pixels = nullptr;  // only while being created
  std::string fileName;

 private:
  void Decode(int mipMode, uint8_t flag);
};

class CommonTexture : public Texture {
  ZRGL_DECLARE_CLASS();
  CommonTexture(int width, int height, int format) : Texture(width, height, format, 0) {}
  // Uploads right - left by bottom - top pixels at (left, top) of level 0.
  void UpdateRegion(const int rect[4], const void* pixels);

 protected:
  CommonTexture() = default;  // render textures make their own GL texture
};

// 1024 slots, 0..1023.
class IdentityAllocator : public ObjectRef {
  ZRGL_DECLARE_CLASS();
  static constexpr int kSlots = 1024;
  // The first free slot, now used; -1 when all are used.
  int Allocate();
  void Free(int slot);
  bool IsUsed(int slot) const { return slot >= 0 && slot < kSlots && used_[slot]; }

 private:
  uint8_t used_[kSlots] = {};
};

class TexturePalette : public ObjectRef {
  ZRGL_DECLARE_CLASS();
  // Takes ownership of `allocator`; makes one when null.
  explicit TexturePalette(IdentityAllocator* allocator = nullptr);
  ~TexturePalette() override;

  // The slot of a file name; with load 1 an unknown name is loaded (no
  // mipmaps, flag 1) and added. -1 otherwise or when the palette is full.
  int GetTextureId(const std::string& name, int load);
  // The texture's slot, a new one, or -1 when all 1024 are used (the
  // texture is then still recorded under -1).
  int AddTexture(Texture* texture);
  // Deletes the GL texture of a name and frees its slot. The object is
  // kept until the palette goes, so pointers others hold stay safe, and a
  // later load of the same name fills that object again: there is one
  // object per name however often it is released and reloaded.
  void ReleaseTexture(const std::string& name);
  // The texture of a slot, or null.
  Texture* GetTextureOfSlot(int slot) const;
  Texture* GetTextureOfName(const std::string& name) const;
  // Texture objects the palette owns, live or released.
  size_t ObjectCount() const { return owned_.size(); }

  IdentityAllocator* allocator;
  std::map<std::string, Texture*> nameToTexture;
  std::map<std::string, int> nameToSlot;
  std::map<int, Texture*> slotToTexture;

 private:
  std::unordered_set<Texture*> owned_;  // every texture the palette has seen
  std::map<std::string, SourceTexture*> released_;  // by name, waiting to be reloaded
};

}  // namespace ZRGL
