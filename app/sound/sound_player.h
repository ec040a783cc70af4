// The background music player: one MP3 track at a time, decoded by
// libmpg123 and streamed into an OpenAL source of its own through a few
// queued buffers that the frame loop's sound step refills. Looping tracks
// seek back to the start when the decoder runs dry.
//
// The player lives in the sound engine's context. When the engine closes
// the device (the application resigns active, or the device is lost) the
// player drops its source but keeps the track, the position that was heard
// and whether it should be playing; when the engine opens a device again it
// goes on from there.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/sound/heard_position.h"
#include "app/sound/sound_engine.h"

typedef struct mpg123_handle_struct mpg123_handle;

class SoundPlayer : public SoundDeviceListener {
 public:
  // Some 1.5 s of a 44.1 kHz track queued: a frame as long as a touch's
  // stamp may be old (1 s) leaves the source playing, so the music is not
  // heard late after a stall of the frame loop.
  static constexpr int kBuffers = 8;
  static constexpr int kBufferFrames = 8192;

  static SoundPlayer* Instance();

  // Prepares `name` (a bundle resource "<subDir>/<name>.mp3", or the path
  // itself with fullPath set) without starting it. The same name again is
  // kept unless `force` is 1; a missing file keeps the previous track.
  void SetBackSound(const std::string& name, int loop, int fullPath, int force, const std::string& subDir);
  // Starts (or resumes) the track; true.
  bool play();
  // Both keep the position that was heard.
  bool pause();
  bool stop();
  bool IsPlaying() const { return wantPlaying_; }
  void vibrate();

  // Seconds of the track that were heard (the played time).
  double CurrentTime();
  // Milliseconds of the track heard now, less the device's latency where it
  // says it, run on between the device's reports (heard_position.h), while
  // the track plays on a device that reports where it is;
  // nothing on the null output, on a game clock that is not the real one
  // (each reason logged once), or while nothing plays.
  std::optional<double> HeardPositionMs();
  // The device's own report behind the last HeardPositionMs (less its
  // latency), or -1: what the clock benchmark tells a stalled mixer by.
  double LastDeviceReportMs() const { return lastDeviceReportMs_; }
  // Per frame: refills the source, loops, notices the end.
  void Update();
  // The source topped up first (going on where it ran dry), then where the
  // music is heard: what a play clock follows, so that a frame that came
  // late reads the music as it goes on, not a source that stands dry.
  std::optional<double> HeardNowMs() {
    Update();
    return HeardPositionMs();
  }
  // The music heard at `momentMs` of the game's clock, a moment just passed
  // (the frame's, which a play clock stands for and touches are judged
  // from): HeardNowMs less the time since. Read late in a frame on a
  // starved machine, it is still the music of the frame's moment.
  std::optional<double> HeardAtMs(uint32_t momentMs);

  const std::string& m_playSongName() const { return songName_; }
  bool HasTrack() const { return decoder_ != nullptr; }
  // Whether the source is fed right now (false while the device is away).
  bool IsStreaming() const { return streaming_; }
  // How many tracks were opened so far (tests tell a kept track from a new
  // one by it).
  int OpenCount() const { return openCount_; }
  const std::string& TrackPath() const { return path_; }
  int SampleRate() const { return rate_; }

  // SoundDeviceListener.
  void OnDeviceClosing() override;
  void OnDeviceOpened() override;
  void OnInterruptionBegan() override;
  void OnInterruptionEnded() override;

  // Drops the track and the source (tests; shut-down).
  void Reset();

 private:
  SoundPlayer();
  ~SoundPlayer() override;

  struct Queued {
    uint32_t buffer;
    int64_t startFrame;  // frame of the track the buffer starts at
    int32_t frames;
  };
  // The buffers on the source, oldest first: at most kBuffers, kept in
  // place so streaming never allocates.
  struct QueuedList {
    std::array<Queued, kBuffers> items{};
    size_t count = 0;
    bool empty() const { return count == 0; }
    void clear() { count = 0; }
    void push_back(const Queued& q) {
      if (count < items.size()) items[count++] = q;
    }
    void pop_front() {
      if (count == 0) return;
      std::move(items.begin() + 1, items.begin() + static_cast<std::ptrdiff_t>(count), items.begin());
      --count;
    }
    const Queued& front() const { return items[0]; }
    const Queued& back() const { return items[count - 1]; }
    const Queued* begin() const { return items.data(); }
    const Queued* end() const { return items.data() + count; }
  };

  bool OpenTrack(const std::string& path);
  void CloseTrack();
  bool MakeSource();
  void DropSource();
  // The track's frame that is sounding now: the front of the queue plus
  // the source's offset into it; the decoder's position when nothing is
  // queued.
  int64_t HeardFrame();
  // The track's frame `offset` frames into the source's queue.
  int64_t TrackFrameAt(int64_t offset) const;
  // Stops the source, forgets the queue and puts the decoder where the
  // player was heard, so the next start goes on from there.
  void Rewind();
  // Stops the source and takes every buffer off it.
  void DrainSource();
  // Decodes into `buffer` and queues it; false when the track ended (and
  // does not loop) or failed.
  bool FillAndQueue(uint32_t buffer);
  void Start();
  void Fail(const char* why);

  mpg123_handle* decoder_ = nullptr;
  std::string songName_;
  std::string path_;
  bool loop_ = false;
  int rate_ = 0;
  int channels_ = 0;
  int64_t lengthFrames_ = 0;
  int64_t decodeFrame_ = 0;  // the next frame the decoder gives
  bool decoderEnded_ = false;

  uint32_t source_ = 0;
  uint32_t buffers_[kBuffers] = {};
  QueuedList queue_;
  std::vector<int16_t> pcm_;
  bool wantPlaying_ = false;
  bool streaming_ = false;
  int openCount_ = 0;
  bool silentLogged_ = false;
  bool unrealClockLogged_ = false;
  HeardPosition heard_;
  double lastDeviceReportMs_ = -1;
};

// The interruption flag the key-mode game stage reads and clears.
extern uint8_t g_audioInterrupted;
