// The sound engine's reader of RIFF/WAVE files. A parsed file stays open in
// its slot; the engine asks for its size, rate and OpenAL format and reads
// its PCM bytes, possibly in pieces.
//
// Every operation answers 0 or one of the negative codes below. Every size
// in a file is checked against the file before anything is allocated or
// read, so a cut or lying file is refused with a log line naming its path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

enum WaveResult : int32_t {
  WR_OK = 0,
  WR_INVALIDFILENAME = -1,   // the file cannot be opened
  WR_BADWAVEFILE = -2,       // not a usable WAVE file, or the file is gone
  WR_INVALIDPARAM = -3,      // a missing argument
  WR_INVALIDWAVEID = -4,     // an id of 1024 or more, or an empty slot
  WR_OUTOFSLOTS = -14,       // all 1024 slots are in use
  WR_INVALIDWAVEFORMAT = -16 // a format OpenAL cannot take
};

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extensionSize = 0;
  uint16_t validBits = 0;
  uint32_t channelMask = 0;
};

class CWaves {
 public:
  static constexpr int kSlots = 1024;
  enum Kind : int32_t { kUnknown = 0, kPcm = 1, kExtensible = 2 };
  // Turns an OpenAL format name into its value (alGetEnumValue); 0 for a
  // name the implementation does not know.
  using EnumLookup = std::function<int32_t(const char* name)>;

  CWaves();
  virtual ~CWaves();
  CWaves(const CWaves&) = delete;
  CWaves& operator=(const CWaves&) = delete;

  int32_t LoadWave(const std::string& path, uint32_t* waveId);
  int32_t GetDataSize(uint32_t waveId, uint32_t* size) const;
  int32_t GetFrequency(uint32_t waveId, uint32_t* frequency) const;
  int32_t GetBufferFormat(uint32_t waveId, const EnumLookup& lookup, int32_t* format) const;
  // The OpenAL format's name for the wave, or null when no format fits.
  const char* GetFormatName(uint32_t waveId) const;
  int32_t SeekData(uint32_t waveId, uint32_t offset);
  int32_t ReadData(uint32_t waveId, void* buffer, uint32_t count, uint32_t* countRead);
  int32_t DeleteWave(uint32_t waveId);

 private:
  struct Wave {
    int32_t kind = kUnknown;
    WaveFormat format;
    uint32_t dataSize = 0;
    uint32_t dataOffset = 0;
    FILE* file = nullptr;
    std::string path;
  };
  int32_t Parse(FILE* file, const std::string& path, Wave* out) const;
  const Wave* Find(uint32_t waveId) const;

  std::unique_ptr<Wave> slots_[kSlots];
};
