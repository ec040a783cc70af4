// Any bytes as a downloaded song's audio, opened and played the way the
// loading stage hands it to the music player: libmpg123 with the game's
// formats, the length scan, and the first buffers decoded into OpenAL
// Soft's silent device. Whatever the bytes, the player must refuse them or
// play them without fault.
//
// Kept fast enough to cover ground (hundreds of inputs a second, well under
// 256 MB): an input is held to its first 64 KB, which hold the frames the
// first buffers decode and more, and the device and the music source are
// made once and kept; each input only opens and closes its track.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/sound/sound_engine.h"
#include "app/sound/sound_player.h"
#include "platform/log.h"

namespace {

constexpr size_t kMaxBytes = 64 * 1024;

struct Device {
  // In memory when the system offers it: the track is written once per input.
  std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/lanebeat_fuzz_mp3_" +
                     std::to_string(getpid()) + ".mp3";
  Device() {
    lb::SetLogMuted(true);
    setenv("ALSOFT_DRIVERS", "null", 1);
    SoundEngine::GetInstance()->OpenDevice();
  }
  ~Device() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Device device;
  size = std::min(size, kMaxBytes);
  FILE* f = std::fopen(device.path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  SoundPlayer* player = SoundPlayer::Instance();
  player->SetBackSound(device.path, 0, 1, 1, "");
  player->play();
  for (int i = 0; i < 3; ++i) player->Update();
  volatile double heard = player->CurrentTime();
  (void)heard;
  // The source stays for the next input; the track goes with the next open.
  player->stop();
  return 0;
}
