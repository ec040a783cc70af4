// Feeds arbitrary bytes to the PVR reader: it must refuse or decode, never
// read past the data or allocate what the header claims without the bytes.
#include <cstddef>
#include <cstdint>

#include "engine/image_loader.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool muted = (lb::SetLogMuted(true), true);
  (void)muted;
  ZRGL::File file;
  if (!file.OpenMemory(data, size)) return 0;
  ZRGL::ImageReaderPVR reader;
  ZRGL::Release(reader.Read(file));
  return 0;
}
