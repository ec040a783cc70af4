/*
 * Plays effects by copying PCM held in table_ into one of the 16 channels' AL buffers and marking
 * the channel in busy_ until Update sees its source stop. The AL objects live only as long as the
 * context, and a non-null context_ is the sign that they exist, while table_ outlives every close.
 * OpenDevice makes them and Suspend takes them down, so a lost or suspended device comes back
 * through Reopen without reading a file. The listener is told before the context dies and after a
 * new one stands, and Update must run each frame to free channels and to notice a loss.
 */
#include "app/sound/sound_engine.h"

#include <algorithm>
#include <cstring>
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/frame_driver.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace {

// While the device is lost, the frame loop tries to open a device again
// this often (in frames).
constexpr int kReopenRetryFrames = 300;
// What OpenAL Soft calls its null output (ALSOFT_DRIVERS=null).
constexpr const char* kSilentDeviceName = "No Output";

// Absolute and empty paths pass unchanged; "song/pass.wav" becomes BundleDir() + "/song/pass.wav".
std::string InBundle(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return lb::BundleDir() + "/" + path;
}

int32_t LookupAlEnum(const char* name) { return alGetEnumValue(name); }

}  // namespace

// The engine is made with new and held by a pointer, so no destructor runs for it at exit: closing
// its device takes a call to Shutdown.
SoundEngine* SoundEngine::GetInstance() {
  static SoundEngine* engine = new SoundEngine(kGameSounds);
  return engine;
}

// OpenAL's context (its mixer, its backend's libraries) is not needed for
// the first frame: see OpenOnFirstUse.
SoundEngine::SoundEngine(int tableSize) : table_(tableSize > 0 ? tableSize : 0), waves_(std::make_unique<CWaves>()) {}

SoundEngine::~SoundEngine() { Shutdown(); }

// alGetError hands out the recorded error and clears it. An error left by an earlier call would be
// blamed on `where`, so callers empty it with a bare alGetError() before the calls they want
// judged.
bool SoundEngine::CheckError(const char* where) {
  ALenum err = alGetError();
  if (err == AL_NO_ERROR) return true;
  LB_LOG("SoundEngine::%s OpenAL error 0x%x", where, static_cast<unsigned>(err));
  return false;
}

// OpenDevice clears firstOpenPending_ before it tries anything, so a failed first opening is not
// repeated, with its delay, by each effect played after it.
bool SoundEngine::OpenOnFirstUse() {
  if (!firstOpenPending_ || shutDown_ || context_ != nullptr) return false;
  const int64_t from = lb::MonotonicMicros();
  const bool opened = OpenDevice();
  if (opened) {
    LB_LOG("SoundEngine: the sound device opened on first use in %lld ms",
           static_cast<long long>((lb::MonotonicMicros() - from) / 1000));
    if (listener_) listener_->OnDeviceOpened();
  }
  return opened;
}

// Does not tell the listener; OpenOnFirstUse and Reopen do that once it has succeeded. Each
// failure undoes what was made so far, so context_ is null again whenever this returns false.
bool SoundEngine::OpenDevice() {
  firstOpenPending_ = false;
  if (context_ != nullptr) return true;
  auto fail = [this](const char* why) {
    if (!noDeviceLogged_) LB_LOG("SoundEngine::OpenDevice %s: the game runs without sound", why);
    noDeviceLogged_ = true;
    return false;
  };
  // Asked without a device, ALC may answer with a list of names, each ended by a zero. Read as a
  // plain C string that is the first name.
  const ALCchar* name = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
  if (name == nullptr) return fail("no device");
  device_ = alcOpenDevice(name);
  if (device_ == nullptr) return fail("the device cannot be opened");
  context_ = alcCreateContext(device_, nullptr);
  if (context_ == nullptr) {
    alcCloseDevice(device_);
    device_ = nullptr;
    return fail("no context");
  }
  alcMakeContextCurrent(context_);
  const ALCchar* opened = alcIsExtensionPresent(device_, "ALC_ENUMERATE_ALL_EXT")
                              ? alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER)
                              : alcGetString(device_, ALC_DEVICE_SPECIFIER);
  silentDevice_ = opened != nullptr && std::strcmp(opened, kSilentDeviceName) == 0;
  alGetError();
  alGenBuffers(kMusicBuffers, musicBuffers_);
  alGenSources(1, &musicSource_);
  alGenBuffers(kChannels, effectBuffers_);
  alGenSources(kChannels, effectSources_);
  // One check covers all four calls above. On failure some names may still be 0, which
  // DeleteObjects skips.
  if (!CheckError("OpenDevice")) {
    DeleteObjects();
    CloseContext();
    return fail("sources cannot be made");
  }
  noDeviceLogged_ = false;
  // A new source starts at gain 1, so a volume set while the device was closed, or before it was
  // lost, is put on it here. Effects need no such step, as PlayEffect sets their gain each time.
  if (musicGain_ != 1.0f) alSourcef(musicSource_, AL_GAIN, musicGain_);
  return true;
}

bool SoundEngine::IsLoaded(int index) const {
  return index >= 0 && index < static_cast<int>(table_.size()) && table_[index].loaded == 1;
}

void SoundEngine::ForgetSoundsForTesting() {
  StopEffects();
  for (Entry& e : table_) {
    // A size other than 0 marks an entry that holds a wave slot, whether or not its data was read.
    if (e.size != 0) waves_->DeleteWave(e.waveId);
    e = Entry{};
  }
}

// An entry has three states: empty (size 0), prepared (facts and a wave slot, loaded 0) and loaded
// (data in memory, loaded 1). Only the last can be played, and loading it again returns at once
// without touching the file.
bool SoundEngine::LoadSound(int index, const std::string& path, int preload) {
  LB_FAIL_IF(index < 0 || index >= static_cast<int>(table_.size()), false,
             "SoundEngine::LoadSound index %d is outside the table (%zu)", index, table_.size());
  Entry& e = table_[index];
  if (e.loaded == 1) return true;
  uint32_t waveId = 0;
  if (waves_->LoadWave(InBundle(path), &waveId) != WR_OK) return false;
  // A slot per entry: a second load of an entry that was only prepared
  // gives its old slot back.
  if (e.size != 0 && e.waveId != waveId) waves_->DeleteWave(e.waveId);
  uint32_t size = 0, frequency = 0;
  int32_t format = 0;
  waves_->GetDataSize(waveId, &size);
  waves_->GetFrequency(waveId, &frequency);
  if (waves_->GetBufferFormat(waveId, LookupAlEnum, &format) != WR_OK) {
    LB_LOG("SoundEngine::LoadSound %s has a format OpenAL cannot play", path.c_str());
    waves_->DeleteWave(waveId);
    return false;
  }
  e.waveId = waveId;
  e.size = size;
  e.frequency = frequency;
  e.format = format;
  if (preload != 1) return true;
  e.data.assign(size, 0);
  uint32_t read = 0;
  ++fileReads_;
  // loaded is set only when the whole sound arrived. With 1000 of 1200 bytes read, the slot is
  // given back and the entry emptied, so the next call starts from the file again.
  if (waves_->SeekData(waveId, 0) == WR_OK && waves_->ReadData(waveId, e.data.data(), size, &read) == WR_OK &&
      read == size) {
    e.loaded = 1;
    return true;
  }
  LB_LOG("SoundEngine::LoadSound %s: read %u of %u bytes", path.c_str(), read, size);
  waves_->DeleteWave(waveId);
  e = Entry{};
  return false;
}

int SoundEngine::PlayEffect(int index, bool looping) {
  if (index < 0 || index >= static_cast<int>(table_.size())) return -1;
  const Entry& e = table_[index];
  // A sound that was never loaded has no data to play.
  if (e.loaded != 1 || e.data.empty()) return -1;
  // Reached only with a playable sound, so a bad index or an unread entry never opens the device.
  // After Suspend the first opening is no longer pending, and effects answer -1 until Reopen.
  if (context_ == nullptr) OpenOnFirstUse();
  if (context_ == nullptr) return -1;
  int channel = -1;
  for (int i = 0; i < kChannels; ++i)
    if (busy_[i] == 0) {
      channel = i;
      break;
    }
  // With all 16 channels busy the new sound is dropped; none that plays is cut off for it.
  if (channel < 0) return -1;
  alGetError();
  // AL refuses to refill a buffer that is still attached to a source, which is why a stopped
  // channel has its buffer unqueued before it is used again.
  alBufferData(effectBuffers_[channel], e.format, e.data.data(), static_cast<ALsizei>(e.size),
               static_cast<ALsizei>(e.frequency));
  if (!CheckError("PlayEffect alBufferData")) return -1;
  alSourceQueueBuffers(effectSources_[channel], 1, &effectBuffers_[channel]);
  alSourcei(effectSources_[channel], AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  if (!alIsSource(effectSources_[channel])) return -1;
  // Looping and gain stay on a source from one sound to the next, so both are set on each play.
  // Without this a channel turned down by SetChannelVolume would stay quiet for its next sound.
  alSourcef(effectSources_[channel], AL_GAIN, effectGain_);
  alSourcePlay(effectSources_[channel]);
  if (!CheckError("PlayEffect")) {
    // The channel is not marked busy yet, so the buffer has to come off here or the next sound
    // given this channel could not fill it.
    alSourceStop(effectSources_[channel]);
    alSourcei(effectSources_[channel], AL_BUFFER, 0);
    return -1;
  }
  busy_[channel] = 1;
  return channel;
}

// Leaves busy_ as it is: the channels count as busy until the next Update finds their sources
// stopped. Suspend, after which Update no longer looks at sources, clears busy_ itself.
void SoundEngine::StopEffects() {
  if (context_ == nullptr) return;
  for (int i = 0; i < kChannels; ++i) {
    if (!alIsSource(effectSources_[i])) continue;
    alSourceStop(effectSources_[i]);
    ALint queued = 0;
    alGetSourcei(effectSources_[i], AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(effectSources_[i], 1, &buffer);
    }
  }
  alGetError();
}

void SoundEngine::StopMusic() {
  if (context_ == nullptr || !alIsSource(musicSource_)) return;
  ALint processed = 0;
  alGetSourcei(musicSource_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(musicSource_, 1, &buffer);
  }
  alSourceRewind(musicSource_);
  alGetError();
}

void SoundEngine::StopAll() {
  StopEffects();
  StopMusic();
}

void SoundEngine::SetMusicVolume(float gain) {
  musicGain_ = gain;
  if (context_ != nullptr && alIsSource(musicSource_)) alSourcef(musicSource_, AL_GAIN, gain);
}

void SoundEngine::SetEffectVolume(float gain) { effectGain_ = std::clamp(gain, 0.0f, 1.0f); }

void SoundEngine::SetChannelVolume(int channel, float gain) {
  // A sound that did not play answered -1: nothing to change.
  if (channel < 0 || channel >= kChannels || context_ == nullptr) return;
  alSourcef(effectSources_[channel], AL_GAIN, gain);
  alGetError();
}

// Sources go before buffers, because AL will not delete a buffer that a source still holds. Names
// are set to 0, so a second call finds nothing to do.
void SoundEngine::DeleteObjects() {
  auto dropSource = [](ALuint& source) {
    if (source != 0 && alIsSource(source)) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      alDeleteSources(1, &source);
    }
    source = 0;
  };
  auto dropBuffer = [](ALuint& buffer) {
    if (buffer != 0 && alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
    buffer = 0;
  };
  dropSource(musicSource_);
  for (ALuint& s : effectSources_) dropSource(s);
  for (ALuint& b : musicBuffers_) dropBuffer(b);
  for (ALuint& b : effectBuffers_) dropBuffer(b);
  alGetError();
}

void SoundEngine::CloseContext() {
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(context_);
  if (device_) alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

void SoundEngine::Suspend() {
  // Suspended by the application: the device waits for Reopen.
  firstOpenPending_ = false;
  if (context_ != nullptr) {
    StopEffects();
    StopMusic();
    // The listener must be called while the context is still current, or it could not delete its
    // own AL objects.
    if (listener_) listener_->OnDeviceClosing();
    DeleteObjects();
    CloseContext();
  }
  for (uint8_t& b : busy_) b = 0;
}

// After a loss the listener hears OnInterruptionEnded first and OnDeviceOpened second. When the
// device is already open it hears nothing.
bool SoundEngine::Reopen() {
  if (shutDown_) return false;
  if (context_ != nullptr) return true;
  if (!OpenDevice()) return false;
  if (interrupted_) {
    interrupted_ = false;
    if (listener_) listener_->OnInterruptionEnded();
  }
  if (listener_) listener_->OnDeviceOpened();
  return true;
}

// Without the disconnect extension the device counts as connected, so a loss goes unnoticed there.
bool SoundEngine::IsDeviceConnected() {
  if (connectedProbe_) return connectedProbe_();
  if (device_ == nullptr || !alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) return true;
  ALCint connected = 1;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected != 0;
}

void SoundEngine::Update() {
  if (context_ == nullptr) {
    // A lost device is tried again now and then; a suspended one waits for
    // the application to become active.
    if (interrupted_ && !shutDown_ && --reopenCountdown_ <= 0) {
      reopenCountdown_ = kReopenRetryFrames;
      Reopen();
    }
    return;
  }
  if (!IsDeviceConnected()) {
    LB_LOG("SoundEngine::Update the sound device was lost");
    interrupted_ = true;
    // The countdown drops by one per Update, so the first retry comes on the 300th call after the
    // loss, about 5 s at 60 frames a second, and then every 300 until one succeeds.
    reopenCountdown_ = kReopenRetryFrames;
    if (listener_) listener_->OnInterruptionBegan();
    Suspend();
    return;
  }
  for (int i = 0; i < kChannels; ++i) {
    if (busy_[i] == 0) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(effectSources_[i], AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) continue;
    ALint queued = 0;
    alGetSourcei(effectSources_[i], AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(effectSources_[i], 1, &buffer);
    }
    busy_[i] = 0;
  }
  alGetError();
}

void SoundEngine::Shutdown() {
  if (shutDown_) return;
  // Suspend still calls the listener, which must therefore be alive at this point. Afterwards
  // shutDown_ makes OpenOnFirstUse and Reopen refuse.
  Suspend();
  shutDown_ = true;
}

bool SoundEngine::IsChannelBusy(int channel) const {
  return channel >= 0 && channel < kChannels && busy_[channel] != 0;
}

int SoundEngine::BusyChannelCount() const {
  int n = 0;
  for (uint8_t b : busy_) n += b;
  return n;
}
