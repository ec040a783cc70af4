// The sound effects engine on OpenAL: the device and context, 16 effect
// channels (one buffer and one source each), the engine's own music source
// with its four buffers, and a table of sounds whose PCM data is read once
// from WAV files and kept in memory. Playing uploads a sound into a free
// channel; the frame loop frees channels whose sources have stopped.
//
// The device is not opened when the engine is made: it opens on the first
// effect played, on Reopen, or when the start-up calls OpenOnFirstUse after
// the first frame, whichever comes first, and logs what that cost. Without a
// usable device the engine logs once and stays silent; every operation still
// answers as it would with nothing playing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sound/cwaves.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

// Told when the device goes away and comes back, so that a player with
// OpenAL objects of its own can drop them before the context dies and make
// them again in the new one.
class SoundDeviceListener {
 public:
  virtual ~SoundDeviceListener() = default;
  virtual void OnDeviceClosing() {}
  virtual void OnDeviceOpened() {}
  // The device was lost under the game (unplugged, taken by the system).
  virtual void OnInterruptionBegan() {}
  // A reopen after a loss succeeded.
  virtual void OnInterruptionEnded() {}
};

class SoundEngine {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kMusicBuffers = 4;
  static constexpr int kGameSounds = 40;

  // The engine of the game, with 40 table entries, made on first use.
  static SoundEngine* GetInstance();

  explicit SoundEngine(int tableSize);
  ~SoundEngine();
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;

  bool OpenDevice();
  // The first opening of the device, logged once with its cost; false when
  // it is open already, failed before, or was suspended (then Reopen).
  bool OpenOnFirstUse();
  bool FirstOpenPending() const { return firstOpenPending_; }
  // Entry `index` from the WAV file at `path` (relative paths are taken in
  // the bundle). With preload 0 only the file's facts are kept.
  bool LoadSound(int index, const std::string& path, int preload);
  // The channel (0-15) the sound plays on, or -1.
  int PlayEffect(int index, bool looping);
  void StopEffects();
  void StopMusic();
  void StopAll();
  void SetMusicVolume(float gain);
  void SetChannelVolume(int channel, float gain);
  // The gain of effects started from now on (0 to 1).
  void SetEffectVolume(float gain);
  float GetEffectVolume() const { return effectGain_; }
  // Stops everything and closes the device; channels are all free after.
  void Suspend();
  // Opens the device again (nothing to do when it is open). Loaded sounds
  // keep their data, so nothing is read again.
  bool Reopen();
  // Per frame: frees the channels whose sources stopped, and notices a
  // device that was lost.
  void Update();
  // At exit: closes the device for good.
  void Shutdown();

  bool IsOpen() const { return context_ != nullptr; }
  // The open device plays to no one (OpenAL Soft's null output): what it
  // says it played is a timer of its own, not sound anyone hears.
  bool IsSilentDevice() const { return silentDevice_; }
  bool IsChannelBusy(int channel) const;
  int BusyChannelCount() const;
  // How often a sound file was read into memory (tests).
  int FileReads() const { return fileReads_; }
  float GetMusicVolume() const { return musicGain_; }
  bool IsLoaded(int index) const;
  // Every entry back to unread (tests start from a fresh table).
  void ForgetSoundsForTesting();

  void SetDeviceListener(SoundDeviceListener* listener) { listener_ = listener; }
  // Tests stand in for the device's "still connected" answer.
  void SetConnectedProbeForTesting(std::function<bool()> probe) { connectedProbe_ = std::move(probe); }

 private:
  struct Entry {
    uint16_t loaded = 0;
    std::vector<uint8_t> data;
    uint32_t waveId = 0;
    uint32_t size = 0;
    uint32_t frequency = 0;
    int32_t format = 0;
  };

  bool IsDeviceConnected();
  void DeleteObjects();
  void CloseContext();
  bool CheckError(const char* where);

  std::vector<Entry> table_;
  std::unique_ptr<CWaves> waves_;
  uint32_t effectBuffers_[kChannels] = {};
  uint32_t effectSources_[kChannels] = {};
  uint32_t musicBuffers_[kMusicBuffers] = {};
  uint32_t musicSource_ = 0;
  uint8_t busy_[kChannels] = {};
  float effectGain_ = 1.0f;
  float musicGain_ = 1.0f;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  SoundDeviceListener* listener_ = nullptr;
  std::function<bool()> connectedProbe_;
  bool interrupted_ = false;
  bool shutDown_ = false;
  bool noDeviceLogged_ = false;
  bool silentDevice_ = false;
  bool firstOpenPending_ = true;
  int reopenCountdown_ = 0;
  int fileReads_ = 0;
};
