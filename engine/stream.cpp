/*
 * Implements two separate file classes over the C library's FILE: FileStream behind the abstract
 * Stream, and ZRGL::File, which can also read a memory block. Both own their FILE, close it before
 * opening another and again on destruction, and check for a missing one in their operations. Their
 * seek numbering and their answers without a file differ, so calls can't be moved from one to the
 * other unchanged.
 */
#include "engine/stream.h"

// Measures by seeking to the end and back through the virtual calls, so a derived stream gets a
// length from its own Seek and Tell.
int Stream::GetLength() {
  int here = Tell();
  Seek(0, 2);
  int length = Tell();
  Seek(here, 0);
  return length;
}

// Allocated for the whole life of the FileStream, so handle_ itself needs no null check; only the
// file inside can be null.
struct FileStream::Handle {
  FILE* file = nullptr;
};

FileStream::FileStream() : handle_(new Handle()) {}

FileStream::~FileStream() {
  Close();
  delete handle_;
}

bool FileStream::Open(const std::string& path, const char* mode) {
  Close();
  handle_->file = std::fopen(path.c_str(), mode ? mode : "rb");
  return handle_->file != nullptr;
}

bool FileStream::IsOpen() const { return handle_->file != nullptr; }

void FileStream::Close() {
  if (handle_->file) std::fclose(handle_->file);
  handle_->file = nullptr;
  handle = 0;
}

int FileStream::Read(void* buffer, int length) {
  if (!handle_->file || !buffer || length <= 0) return 0;
  // An item size of 1 makes fread count bytes, so a short read answers the bytes really delivered.
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(length), handle_->file));
}

int FileStream::Write(const void* data, int length) {
  if (!handle_->file || !data || length <= 0) return 0;
  return static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(length), handle_->file));
}

int FileStream::Seek(int offset, int whence) {
  if (!handle_->file) return -1;
  // A whence other than 1 or 2 counts as the start.
  const int origin = whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET;
  return std::fseek(handle_->file, offset, origin) == 0 ? 0 : -1;
}

int FileStream::Tell() {
  if (!handle_->file) return -1;
  return static_cast<int>(std::ftell(handle_->file));
}

int FileStream::GetLength() {
  if (!handle_->file) return -1;
  return Stream::GetLength();
}

namespace ZRGL {

File::~File() { Close(); }

std::string File::ModeString(int flags) {
  std::string mode;
  if (flags & kRead) mode += 'r';
  if (flags & kWrite) mode += 'w';
  if (flags & kAppend) mode += 'a';
  if (flags & kBinary) mode += 'b';
  return mode;
}

int File::Open(const std::string& path, int flags) {
  Close();
  file_ = std::fopen(path.c_str(), ModeString(flags).c_str());
  return file_ ? 1 : 0;
}

int File::OpenMemory(const void* data, size_t size) {
  Close();
  if (!data || size == 0) return 0;
  // The cast is sound because mode "rb" never writes to the block.
  file_ = fmemopen(const_cast<void*>(data), size, "rb");
  return file_ ? 1 : 0;
}

void File::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int File::Read(void* buffer, int length) {
  if (!file_ || length <= 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(length), file_));
}

int File::Write(const void* data, int length) {
  if (!file_ || length <= 0) return 0;
  return static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(length), file_));
}

int File::Seek(int offset, int origin) {
  if (!file_) return 0;
  // Here 0 means the current position, while FileStream takes 0 as the start; an unknown origin
  // fails with -1.
  switch (origin) {
    case kFromCurrent: return std::fseek(file_, offset, SEEK_CUR);
    case kFromEnd: return std::fseek(file_, offset, SEEK_END);
    case kFromStart: return std::fseek(file_, offset, SEEK_SET);
    default: return -1;
  }
}

long File::Tell() const { return file_ ? std::ftell(file_) : 0; }

size_t File::Remaining() {
  if (!file_) return 0;
  long here = std::ftell(file_);
  // A failed ftell or seek counts as nothing left. At position 40 of 100 bytes the answer is 60,
  // and the position is put back afterwards.
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return 0;
  long end = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return end > here ? static_cast<size_t>(end - here) : 0;
}

bool File::ReadExact(void* buffer, size_t length) {
  if (length == 0) return true;
  // On a short read the position has still moved and part of the buffer may be filled.
  return file_ && std::fread(buffer, 1, length, file_) == length;
}

bool File::Skip(size_t length) {
  if (length == 0) return true;
  // fseek can move past the end without an error, so this comparison is what makes a skip that is
  // too long fail.
  if (length > Remaining()) return false;
  return std::fseek(file_, static_cast<long>(length), SEEK_CUR) == 0;
}

}  // namespace ZRGL
