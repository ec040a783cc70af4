// Byte streams. `Stream` is the abstract stream the game's resource file
// stream derives from; `ZRGL::File` is the engine's file over the C
// library's buffered files, which the image and sprite readers use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/object.h"

class Stream {
 public:
  virtual ~Stream() = default;
  virtual void Close() { handle = 0; }
  virtual int Read(void* buffer, int length) = 0;
  virtual int Write(const void* data, int length) = 0;
  // whence: 0 from the start, 1 from the current position, 2 from the end.
  virtual int Seek(int offset, int whence) = 0;
  virtual int Tell() = 0;
  // The length, leaving the position where it was.
  virtual int GetLength();

  uint32_t handle = 0;
};

// The file-backed Stream. Nothing in the game opens one by itself; Open
// puts a file in. Without a file every operation fails harmlessly: Read
// and Write answer 0, Seek, Tell and GetLength -1.
class FileStream : public Stream {
 public:
  FileStream();
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // `mode` as fopen takes it ("rb", "wb", ...); closes a file already in.
  bool Open(const std::string& path, const char* mode);
  bool IsOpen() const;
  void Close() override;
  int Read(void* buffer, int length) override;
  int Write(const void* data, int length) override;
  // whence: 0 from the start, 1 from the current position, 2 from the end.
  int Seek(int offset, int whence) override;
  int Tell() override;
  int GetLength() override;

 private:
  struct Handle;
  Handle* handle_;  // owned
};

namespace ZRGL {

class Stream : public Base {};

class File : public Stream {
 public:
  // Open-mode flags; the letters follow in this order.
  enum Mode : int { kRead = 1, kWrite = 2, kAppend = 4, kBinary = 8 };
  // Seek origins of this class (not the C library's numbering).
  enum Origin : int { kFromCurrent = 0, kFromEnd = 1, kFromStart = 2 };

  File() = default;
  ~File() override;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // The mode string the flags give: 9 -> "rb", 3 -> "rw".
  static std::string ModeString(int flags);

  int Open(const std::string& path, int flags);
  // Reads from a block of memory the caller keeps alive while open.
  int OpenMemory(const void* data, size_t size);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  virtual int Read(void* buffer, int length);
  virtual int Write(const void* data, int length);
  int Seek(int offset, int origin);
  long Tell() const;
  // Bytes from the current position to the end (0 when closed); readers
  // check every length they are given against it before reading.
  size_t Remaining();
  // Reads exactly `length` bytes; false on a short read.
  bool ReadExact(void* buffer, size_t length);
  // Skips `length` bytes forward; false when fewer remain.
  bool Skip(size_t length);

 private:
  FILE* file_ = nullptr;
};

}  // namespace ZRGL
