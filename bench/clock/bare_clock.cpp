// The floor of the clock benchmark (scripts/check_clock_drift --bare): the
// game's music clock and heard position with nothing of the game around
// them. It streams a quiet tone into an OpenAL source the way the music
// player does (8 buffers of 8192 frames, 1.5 s queued, refilled every
// frame), reads the source's offset and the device's latency in one call
// each frame, follows it with `HeardPosition` and steps a clock with
// `MusicClock`, at 60 frames a second and, with `--slow-frames EVERY:MS`,
// every EVERY-th frame MS longer. Each frame it prints the line the game
// prints with --dev-clock-log:
//
//   clock judge=J music=M designed=D device=R
//
// (J the clock, M the heard position read again after the step, as the game
// reads it after its judging, D the clock at the music's start, R the
// device's own report less its latency), so the script's reading of the
// game's log reads it alike. What it shows under a load is what the sound
// device and the scheduler leave any program that follows the music: the
// game's own frame work is not in it.
//
// Usage: bare_clock [--seconds N] [--slow-frames EVERY:MS]
// The device is OpenAL Soft's (ALSOFT_DRIVERS, ALSOFT_CONF pick it).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/sound/heard_position.h"
#include "app/sound/music_clock.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBuffers = 8;
constexpr int kBufferFrames = 8192;
// The clock's value at the music's start, as a key-mode play designs it.
constexpr int32_t kDesigned = 1415;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Stream {
  ALuint source = 0;
  ALuint buffers[kBuffers] = {};
  std::deque<std::pair<ALuint, int64_t>> queued;  // buffer, its first frame of the track
  int64_t nextFrame = 0;
  std::vector<int16_t> pcm = std::vector<int16_t>(static_cast<size_t>(kBufferFrames) * 2);

  void Queue(ALuint buffer) {
    for (int i = 0; i < kBufferFrames; ++i) {
      const double t = static_cast<double>(nextFrame + i) / kRate;
      const auto v = static_cast<int16_t>(800.0 * std::sin(2.0 * M_PI * 440.0 * t));
      pcm[2 * static_cast<size_t>(i)] = pcm[2 * static_cast<size_t>(i) + 1] = v;
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kRate);
    alSourceQueueBuffers(source, 1, &buffer);
    queued.emplace_back(buffer, nextFrame);
    nextFrame += kBufferFrames;
  }
  // Per frame, as the music player's Update: the played buffers refilled.
  void Refill() {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !queued.empty()) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source, 1, &buffer);
      queued.pop_front();
      Queue(buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      std::printf("bare_clock: the source ran dry and goes on\n");
      alSourcePlay(source);
    }
  }
  // Milliseconds of the track the device says it plays now, less its
  // latency; nothing when it cannot say.
  std::optional<double> DeviceMs() const {
    static const auto getSourcedv = alIsExtensionPresent("AL_SOFT_source_latency")
                                        ? reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"))
                                        : nullptr;
    if (!getSourcedv || queued.empty()) return std::nullopt;
    ALdouble offsetAndLatency[2] = {0, 0};
    getSourcedv(source, AL_SEC_OFFSET_LATENCY_SOFT, offsetAndLatency);
    if (alGetError() != AL_NO_ERROR) return std::nullopt;
    const double frames = static_cast<double>(queued.front().second) + offsetAndLatency[0] * kRate;
    return frames * 1000.0 / kRate - std::max(offsetAndLatency[1], 0.0) * 1000.0;
  }
};

bool ParseSlow(const char* text, int* every, int* ms) {
  return std::sscanf(text, "%d:%d", every, ms) == 2 && *every >= 1 && *ms >= 1 && *ms <= 1000;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  int slowEvery = 0, slowMs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--slow-frames" && i + 1 < argc && ParseSlow(argv[i + 1], &slowEvery, &slowMs)) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: bare_clock [--seconds N] [--slow-frames EVERY:MS]\n");
      return 2;
    }
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) {
    std::fprintf(stderr, "bare_clock: no OpenAL device\n");
    return 2;
  }
  Stream stream;
  alGenSources(1, &stream.source);
  alGenBuffers(kBuffers, stream.buffers);
  for (ALuint b : stream.buffers) stream.Queue(b);
  alSourcePlay(stream.source);

  HeardPosition heard;
  MusicClock clock;
  clock.Begin(kDesigned);
  int32_t judge = kDesigned;
  const double start = NowMs();
  double frameStart = start;
  uint32_t lastMs = static_cast<uint32_t>(start);
  for (long frame = 1; NowMs() - start < seconds * 1000.0; ++frame) {
    // The frame's time as the game takes it: whole ms of the steady clock.
    const auto nowMs = static_cast<uint32_t>(NowMs());
    const int32_t deltaMs = static_cast<int32_t>(nowMs - lastMs);
    lastMs = nowMs;
    stream.Refill();
    std::optional<double> at = stream.DeviceMs();
    if (at) at = heard.Read(*at, NowMs());
    judge += clock.Step(judge, deltaMs, at);
    const std::optional<double> report = stream.DeviceMs();
    const double music = report ? heard.Read(*report, NowMs()) : -1;
    std::printf("clock judge=%d music=%d designed=%d device=%d\n", judge, static_cast<int32_t>(music), clock.Origin(),
                report ? static_cast<int32_t>(*report) : -1);
    // 60 frames a second, every slowEvery-th frame slowMs longer.
    frameStart += 1000.0 / 60.0;
    if (slowEvery > 0 && frame % slowEvery == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
      frameStart = NowMs();
    }
    const double wait = frameStart - NowMs();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
    else frameStart = NowMs();
  }
  alSourceStop(stream.source);
  alSourcei(stream.source, AL_BUFFER, 0);
  alDeleteSources(1, &stream.source);
  alDeleteBuffers(kBuffers, stream.buffers);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
  return 0;
}
