// Any bytes as a downloaded song's audio, opened and played the way the
// loading stage hands it to the music player: libmpg123 with the game's
// formats, the length scan, and the first buffers decoded into OpenAL
// Soft's silent device. Whatever the bytes, the player must refuse them or
// play them without fault.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/sound/sound_engine.h"
#include "app/sound/sound_player.h"
#include "platform/log.h"

namespace {

struct Device {
  std::string path = "/tmp/lanebeat_fuzz_mp3_" + std::to_string(getpid()) + ".mp3";
  Device() {
    lb::SetLogMuted(true);
    setenv("ALSOFT_DRIVERS", "null", 1);
    SoundEngine::GetInstance()->OpenDevice();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Device device;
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
  player->Reset();
  std::remove(device.path.c_str());
  return 0;
}
