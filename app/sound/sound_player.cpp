/*
 * Streams one MP3 track from libmpg123 through a few OpenAL buffers and works out which frame of
 * it is being heard. SetBackSound opens the decoder, play asks for sound and Start fills the
 * buffers; after that Update moves finished buffers from the front of the queue to its back with
 * fresh samples. queue_ mirrors the source's own queue and notes the track frame where each buffer
 * starts, which turns a source offset into a track position. wantPlaying_ is the wish to play and
 * outlives a closed device, while streaming_ says that the source is being fed.
 */
#include "app/sound/sound_player.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/defaults.h"

uint8_t g_audioInterrupted = 0;

namespace {

std::string InBundle(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return lb::BundleDir() + "/" + path;
}

bool EngineOpen() { return SoundEngine::GetInstance()->IsOpen(); }

}  // namespace

// The player is made on the first call and never deleted, so the engine's listener pointer stays
// valid.
SoundPlayer* SoundPlayer::Instance() {
  static SoundPlayer* player = [] {
    mpg123_init();
    auto* p = new SoundPlayer();
    SoundEngine::GetInstance()->SetDeviceListener(p);
    return p;
  }();
  return player;
}

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() { Reset(); }

// Forgetting songName_ lets the next SetBackSound open the same name again without force.
void SoundPlayer::Reset() {
  CloseTrack();
  DropSource();
  songName_.clear();
  path_.clear();
}

// ---------------------------------------------------------------- the track

bool SoundPlayer::OpenTrack(const std::string& path) {
  int err = MPG123_OK;
  decoder_ = mpg123_new(nullptr, &err);
  if (decoder_ == nullptr) {
    LB_LOG("SoundPlayer::SetBackSound no decoder: %s", mpg123_plain_strerror(err));
    return false;
  }
  mpg123_param(decoder_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // 16-bit samples at the track's own rate, mono or stereo as it is.
  mpg123_format_none(decoder_);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  // With these the only formats accepted, the samples fit the int16_t of pcm_ and the two AL
  // formats in FillAndQueue.
  for (size_t i = 0; i < count; ++i) mpg123_format(decoder_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_open(decoder_, path.c_str()) != MPG123_OK ||
      mpg123_getformat(decoder_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
      (channels != 1 && channels != 2)) {
    // Logged before CloseTrack, because the error text is read from the handle that it deletes.
    LB_LOG("SoundPlayer::SetBackSound %s cannot be decoded: %s", path.c_str(), mpg123_strerror(decoder_));
    CloseTrack();
    return false;
  }
  // Parses the whole file, so the length below is exact rather than estimated; positions in a loop
  // are wrapped by it.
  mpg123_scan(decoder_);
  off_t length = mpg123_length(decoder_);
  rate_ = static_cast<int>(rate);
  channels_ = channels;
  // 0 stands for an unknown length; FillAndQueue sets it when the decoder first reaches the end.
  lengthFrames_ = length > 0 ? static_cast<int64_t>(length) : 0;
  decodeFrame_ = 0;
  decoderEnded_ = false;
  // Room for stereo, 8192 * 2 = 16384 samples; a mono track uses half of it.
  pcm_.assign(static_cast<size_t>(kBufferFrames) * 2, 0);
  return true;
}

void SoundPlayer::CloseTrack() {
  // A failed seek in Rewind comes back here through Fail. By then streaming_ is false, so it does
  // not recurse further, and decoder_ is null when this outer call goes on.
  if (streaming_) Rewind();
  wantPlaying_ = false;
  if (decoder_) {
    mpg123_close(decoder_);
    mpg123_delete(decoder_);
  }
  decoder_ = nullptr;
  rate_ = channels_ = 0;
  lengthFrames_ = decodeFrame_ = 0;
}

void SoundPlayer::DrainSource() {
  if (source_ != 0) {
    // Stopping marks all queued buffers as processed, and OpenAL lets only processed buffers be
    // unqueued.
    alSourceStop(source_);
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    while (queued-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
    }
    alGetError();
  }
  queue_.clear();
  streaming_ = false;
}

// The order matters: `why` may belong to the decoder, so it is logged first, and draining clears
// streaming_, so CloseTrack does not try to seek in a decoder that has just failed.
void SoundPlayer::Fail(const char* why) {
  LB_LOG("SoundPlayer %s: %s; the music stops", path_.c_str(), why);
  DrainSource();
  CloseTrack();
}

void SoundPlayer::SetBackSound(const std::string& name, int loop, int fullPath, int force, const std::string& subDir) {
  if (name == songName_ && force != 1) return;
  songName_ = name;
  std::string path = fullPath != 0 ? InBundle(name) : InBundle((subDir.empty() ? "" : subDir + "/") + name + ".mp3");
  if (!lb::IsRegularFile(path)) {
    LB_LOG("SoundPlayer::SetBackSound %s: no such file; the previous track stays", path.c_str());
    return;
  }
  // This clears wantPlaying_ too, so the new track stays silent until play is called.
  CloseTrack();
  path_ = path;
  ++openCount_;
  if (!OpenTrack(path)) return;
  loop_ = loop == 1;
}

// ---------------------------------------------------------------- the source

bool SoundPlayer::MakeSource() {
  if (source_ != 0) return true;
  if (!EngineOpen()) return false;
  // Clears any older error, so the check below speaks for these two calls alone.
  alGetError();
  alGenSources(1, &source_);
  alGenBuffers(kBuffers, buffers_);
  if (alGetError() != AL_NO_ERROR) {
    LB_LOG("SoundPlayer::MakeSource the music source cannot be made");
    DropSource();
    return false;
  }
  return true;
}

void SoundPlayer::DropSource() {
  // With the engine closed no AL call is made and the ids are just forgotten. Otherwise the source
  // goes first, since OpenAL refuses to delete buffers still attached to one.
  if (source_ != 0 && EngineOpen()) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_);
    alGetError();
  }
  source_ = 0;
  for (uint32_t& b : buffers_) b = 0;
  queue_.clear();
  streaming_ = false;
}

int64_t SoundPlayer::HeardFrame() {
  if (source_ == 0 || queue_.empty()) return decodeFrame_;
  ALint state = AL_STOPPED, offset = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  int64_t frame;
  if (state == AL_STOPPED || state == AL_INITIAL) {
    // Ran dry (or never started): everything queued was heard, or nothing.
    frame = state == AL_STOPPED ? queue_.back().startFrame + queue_.back().frames : queue_.front().startFrame;
  } else {
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return TrackFrameAt(offset);
  }
  // A looping buffer may hold the track's end and its start. With a length of 100000, a last
  // buffer from 98304 with 8192 frames ends at 106496, which is frame 6496 of the next round.
  if (lengthFrames_ > 0) frame = loop_ ? frame % lengthFrames_ : std::min(frame, lengthFrames_);
  return frame;
}

// The source counts its offset from the oldest buffer still queued, played or not, just as queue_
// does. With buffers of 8192 frames starting at 16384 and 24576, offset 10000 leaves 1808 in the
// second: frame 26384. An offset past the queue gives its end.
int64_t SoundPlayer::TrackFrameAt(int64_t offset) const {
  if (queue_.empty()) return decodeFrame_;
  int64_t frame = queue_.back().startFrame + queue_.back().frames;
  int64_t left = std::max<int64_t>(offset, 0);
  for (const Queued& q : queue_) {
    if (left < q.frames) {
      frame = q.startFrame + left;
      break;
    }
    left -= q.frames;
  }
  if (lengthFrames_ > 0) frame = loop_ ? frame % lengthFrames_ : std::min(frame, lengthFrames_);
  return frame;
}

void SoundPlayer::Rewind() {
  // Read before draining: with the queue gone HeardFrame would give the decoder's position, up to
  // 8 * 8192 = 65536 frames ahead of the sound.
  int64_t heard = HeardFrame();
  DrainSource();
  if (decoder_ && heard != decodeFrame_) {
    if (mpg123_seek(decoder_, static_cast<off_t>(heard), SEEK_SET) < 0) {
      Fail("seek failed");
      return;
    }
    decodeFrame_ = heard;
    decoderEnded_ = false;
  }
}

// Fills a whole buffer where it can, joining the end of a looping track to its start without a
// gap. The last buffer of a track that does not loop may be shorter, and the call after it returns
// false.
bool SoundPlayer::FillAndQueue(uint32_t buffer) {
  if (!decoder_ || decoderEnded_) return false;
  const size_t want = static_cast<size_t>(kBufferFrames) * static_cast<size_t>(channels_);
  size_t have = 0;
  const int64_t start = decodeFrame_;
  bool emptyPass = false;  // a loop that decodes nothing must not spin
  while (have < want) {
    size_t done = 0;
    int rc = mpg123_read(decoder_, reinterpret_cast<unsigned char*>(pcm_.data() + have), (want - have) * sizeof(int16_t),
                         &done);
    size_t samples = done / sizeof(int16_t);
    have += samples;
    decodeFrame_ += static_cast<int64_t>(samples / static_cast<size_t>(channels_));
    if (samples > 0) emptyPass = false;
    if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) continue;
    if (rc == MPG123_DONE) {
      // The true end is known now, so an unknown or too short length is corrected before positions
      // are wrapped by it.
      if (lengthFrames_ == 0 || decodeFrame_ > lengthFrames_) lengthFrames_ = decodeFrame_;
      if (!loop_ || emptyPass) {
        decoderEnded_ = true;
        break;
      }
      emptyPass = true;
      if (mpg123_seek(decoder_, 0, SEEK_SET) < 0) {
        Fail("seek failed");
        return false;
      }
      decodeFrame_ = 0;
      continue;
    }
    Fail(mpg123_strerror(decoder_));
    return false;
  }
  if (have == 0) return false;
  const int32_t frames = static_cast<int32_t>(have / static_cast<size_t>(channels_));
  alBufferData(buffer, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm_.data(),
               static_cast<ALsizei>(have * sizeof(int16_t)), rate_);
  alSourceQueueBuffers(source_, 1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    Fail("the music buffer cannot be queued");
    return false;
  }
  // Noted only once OpenAL took the buffer, so the two queues stay in step.
  queue_.push_back({buffer, start, frames});
  return true;
}

void SoundPlayer::Start() {
  if (!decoder_ || streaming_ || !MakeSource()) return;
  for (uint32_t b : buffers_)
    if (!FillAndQueue(b)) break;
  if (queue_.empty()) {
    // Nothing left to play (a track heard to its end): start over next time.
    wantPlaying_ = false;
    // decoder_ is null here when a fill failed rather than ended.
    if (decoder_ && mpg123_seek(decoder_, 0, SEEK_SET) >= 0) {
      decodeFrame_ = 0;
      decoderEnded_ = false;
    }
    return;
  }
  alSourcef(source_, AL_GAIN, 1.0f);
  alSourcePlay(source_);
  streaming_ = true;
}

// ---------------------------------------------------------------- control

bool SoundPlayer::play() {
  if (!decoder_) return true;
  // With the device closed the wish is kept, and OnDeviceOpened starts the track.
  wantPlaying_ = true;
  if (EngineOpen()) Start();
  return true;
}

bool SoundPlayer::pause() {
  if (streaming_) Rewind();
  // Without this a device opened later would resume a paused track.
  wantPlaying_ = false;
  return true;
}

bool SoundPlayer::stop() { return pause(); }

void SoundPlayer::vibrate() { ::Vibrate(); }

// Holds while paused too: Rewind left decodeFrame_ at the heard frame, which HeardFrame returns
// for an empty queue.
double SoundPlayer::CurrentTime() {
  if (rate_ <= 0) return 0.0;
  return static_cast<double>(HeardFrame()) / rate_;
}

std::optional<double> SoundPlayer::HeardPositionMs() {
  // Cleared first, so an early return leaves no old report behind.
  lastDeviceReportMs_ = -1;
  if (!streaming_ || source_ == 0 || rate_ <= 0 || !EngineOpen()) return std::nullopt;
  if (SoundEngine::GetInstance()->IsSilentDevice()) {
    if (!silentLogged_) LB_LOG("SoundPlayer: the null sound output is heard by no one; the play clocks keep the frames' time");
    silentLogged_ = true;
    return std::nullopt;
  }
  if (!lb::IsClockReal()) {
    if (!unrealClockLogged_) LB_LOG("SoundPlayer: the game's clock is not the real one; the play clocks keep the frames' time");
    unrealClockLogged_ = true;
    return std::nullopt;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) {
    heard_.Reset();
    return std::nullopt;
  }
  // Mixed is not yet heard: the device's queue lies between. The offset
  // and the latency come from one call: read apart, a mix between them
  // pairs an offset with the latency of another period, and the position
  // seems a period further on than it is.
  static const auto getSourcedv = alIsExtensionPresent("AL_SOFT_source_latency")
                                      ? reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"))
                                      : nullptr;
  ALdouble offsetAndLatency[2] = {0, 0};
  double ms;
  if (getSourcedv && (getSourcedv(source_, AL_SEC_OFFSET_LATENCY_SOFT, offsetAndLatency), alGetError() == AL_NO_ERROR)) {
    const double queued = offsetAndLatency[0] * rate_;  // frames into the source's queue
    const double whole = std::floor(queued);
    // TrackFrameAt takes whole frames, so the fraction is added back. At 44100 Hz, 0.5 s into a
    // queue that starts at frame 0 is frame 22050, or 500 ms; a latency of 0.02 s makes it 480 ms.
    // Just after the start the result can be negative.
    ms = (static_cast<double>(TrackFrameAt(static_cast<int64_t>(whole))) + (queued - whole)) * 1000.0 / rate_ -
         std::max(offsetAndLatency[1], 0.0) * 1000.0;
  } else {
    ms = static_cast<double>(HeardFrame()) * 1000.0 / rate_;
  }
  const double now =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  lastDeviceReportMs_ = ms;
  return heard_.Read(ms, now);
}

// Heard at 5000 ms and read 12 ms after the moment, the answer is 4988 ms.
std::optional<double> SoundPlayer::HeardAtMs(uint32_t momentMs) {
  std::optional<double> heard = HeardNowMs();
  // What is heard runs on with the steady clock, which the game's clock is
  // where a position is read at all.
  if (heard) *heard -= static_cast<double>(lb::ElapsedMs(momentMs, GetTimeMs()));
  return heard;
}

void SoundPlayer::Update() {
  if (!streaming_ || source_ == 0) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0 && !queue_.empty()) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    queue_.pop_front();
    // At the end of a track that does not loop nothing is put back, so queue_ shrinks until it is
    // empty, which marks the end below.
    if (!FillAndQueue(buffer)) {
      if (!decoder_) return;  // failed and stopped
    }
  }
  // Asked after refilling: queueing does not restart a source that stopped, so a stopped source
  // with buffers in its queue ran dry.
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return;
  if (!queue_.empty()) {
    // The frame loop was late and the source ran dry: go on. The music is
    // heard that much later; the play clocks follow it.
    LB_LOG("SoundPlayer: the music ran dry (the frames came late) and goes on");
    heard_.Reset();
    alSourcePlay(source_);
    return;
  }
  // The track was played to its end.
  streaming_ = false;
  wantPlaying_ = false;
  // Puts the decoder back at the start, so the next play begins the track anew.
  if (decoder_ && mpg123_seek(decoder_, 0, SEEK_SET) >= 0) {
    decodeFrame_ = 0;
    decoderEnded_ = false;
  }
}

// ---------------------------------------------------------------- device

void SoundPlayer::OnDeviceClosing() {
  // The heard position must be taken while the source still exists. wantPlaying_ is left as it is,
  // for OnDeviceOpened.
  if (streaming_) Rewind();
  DropSource();
}

void SoundPlayer::OnDeviceOpened() {
  if (wantPlaying_) Start();
}

void SoundPlayer::OnInterruptionBegan() {
  g_audioInterrupted = 1;
  double heard = CurrentTime();
  // This drops the wish to play as well, so neither the end of the interruption nor a reopened
  // device resumes the music; that takes a new play call.
  stop();
  LB_LOG("Interruption Detected");
  lb::Defaults::Standard().SetFloat("Interruption", static_cast<float>(heard));
}

void SoundPlayer::OnInterruptionEnded() {
  LB_LOG("Interruption ended");
  lb::Defaults::Standard().Remove("Interruption");
}
