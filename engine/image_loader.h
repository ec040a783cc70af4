// Image decoding into pixel buffers.
//
// The loader keeps one reader per file type. A path must carry an
// extension some reader takes, but the decoder is chosen by the file's
// first bytes: downloaded covers and pictures come from ".jpg" addresses
// and are stored under ".png" names. Every header length, size and level
// count is checked against the file before anything is read or allocated;
// a bad file gives null, never an overread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/pixel_buffer.h"
#include "engine/stream.h"

namespace ZRGL {

class ImageReader : public Base {
 public:
  virtual int AcceptsExtension(const std::string& extension) = 0;
  // New buffer (the caller releases it) or null.
  virtual PixelBuffer* Read(File& file);
  virtual int ReadInto(File& file, PixelBuffer& buffer) = 0;
  // Reads and checks the header; leaves the file at the pixel data.
  virtual int ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) = 0;
  // Whether the first bytes of a file are this reader's format.
  virtual bool Sniff(const uint8_t* head, size_t size) = 0;

  int32_t levelCount = 1;
};

class ImageReaderBMP : public ImageReader {
 public:
  int AcceptsExtension(const std::string& ext) override;
  int ReadInto(File& file, PixelBuffer& buffer) override;
  int ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) override;
  bool Sniff(const uint8_t* head, size_t size) override;

  int32_t dataOffset = 0, bitsPerPixel = 0, coloursUsed = 0, topDown = 0;
};

class ImageReaderDDS : public ImageReader {
 public:
  int AcceptsExtension(const std::string& ext) override;
  int ReadInto(File& file, PixelBuffer& buffer) override;
  int ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) override;
  bool Sniff(const uint8_t* head, size_t size) override;
};

class ImageReaderPNG : public ImageReader {
 public:
  int AcceptsExtension(const std::string& ext) override;
  int ReadInto(File& file, PixelBuffer& buffer) override;
  // Width and height from the IHDR chunk; the format is left to decoding.
  int ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) override;
  bool Sniff(const uint8_t* head, size_t size) override;
};

class ImageReaderPVR : public ImageReader {
 public:
  int AcceptsExtension(const std::string& ext) override;
  int ReadInto(File& file, PixelBuffer& buffer) override;
  int ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) override;
  bool Sniff(const uint8_t* head, size_t size) override;
};

class ImageReaderJPEG : public ImageReader {
 public:
  int AcceptsExtension(const std::string& ext) override;
  int ReadInto(File& file, PixelBuffer& buffer) override;
  int ReadHeader(File& file, int& width, int& height, int& format, int& layers, uint8_t& hasMipmaps) override;
  bool Sniff(const uint8_t* head, size_t size) override;
};

// The side a texture page needs: below 64 -> 64, then the next power of
// two up to 1024; exact powers and anything above 1024 stay.
int PaddedTextureSide(int side);

class ImageLoader : public ObjectRef, public Singleton<ImageLoader> {
 public:
  // 1 when the path has an extension some reader takes.
  int FindReader(const std::string& path);
  // Null when no reader takes the extension, the file does not open or
  // cannot be decoded; a failed file under "Library/Caches/res" is
  // deleted so the next download can replace it.
  PixelBuffer* Load(const std::string& path);
  // The picture's own width and height (decoding pads them to a texture
  // side), from the header of the reader its first bytes name; false when
  // none takes it or the header is bad.
  bool ReadImageSize(const std::string& path, int* width, int* height);
  // Decodes bytes in memory with the reader their first bytes name.
  PixelBuffer* LoadMemory(const void* data, size_t size);
  void AddReader(ImageReader* reader);
  // Test processes enter the same screens case after case, and decoding
  // their sprite pages again each time was most of their time: while kept,
  // a file of the same size and time is copied from its first decode.
  static void KeepDecodedForTesting(bool keep);

 private:
  friend class Singleton<ImageLoader>;
  ImageLoader();
  PixelBuffer* Decode(File& file);
  std::vector<ImageReader*> readers_;
};

}  // namespace ZRGL
