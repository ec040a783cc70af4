/*
 * Keeps up to kSlots parsed WAVE files open and serves their format and sample bytes by slot
 * number. LoadWave opens a file, has Parse record the format and where the data lies, and stores
 * the result in a free slot whose index is the id. SeekData and ReadData then work on that slot's
 * open file and share its file position, so reads continue from one another. DeleteWave or the
 * destructor closes the file.
 */
#include "app/sound/cwaves.h"

#include <cstring>

#include "platform/log.h"

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Assembles the value byte by byte, so the host's byte order and alignment don't matter: 44 AC 00
// 00 (hex) gives 0xAC44, or 44100. The casts come before the shifts because a top byte of 0x80 or
// more would not fit a signed int once shifted by 24.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Also the size of Parse's stack buffer, so a chunk must be checked against it before being read.
constexpr uint32_t kMaxFmtSize = 40;
constexpr uint32_t kPcmFmtSize = 16;
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;

}  // namespace

CWaves::CWaves() = default;

// Wave has no destructor that closes its FILE, so the slots still in use are closed by hand.
CWaves::~CWaves() {
  for (auto& slot : slots_)
    if (slot && slot->file) std::fclose(slot->file);
}

// Walks the chunks of an open file. Sizes are 32-bit and come from the
// file, so every step is checked against the file's real length in 64 bits.
int32_t CWaves::Parse(FILE* file, const std::string& path, Wave* out) const {
  if (std::fseek(file, 0, SEEK_END) != 0) return WR_BADWAVEFILE;
  long end = std::ftell(file);
  // The lower bound also catches the -1 that ftell gives on failure, before the cast to unsigned.
  if (end < 12 || std::fseek(file, 0, SEEK_SET) != 0) return WR_BADWAVEFILE;
  const uint64_t fileSize = static_cast<uint64_t>(end);
  uint8_t head[12];
  if (std::fread(head, 1, 12, file) != 12) return WR_BADWAVEFILE;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return WR_BADWAVEFILE;

  uint64_t pos = 12;
  // The subtraction is unsigned and relies on pos never passing fileSize. Fewer than 8 bytes left
  // cannot hold a chunk header, so such a tail is ignored.
  while (fileSize - pos >= 8) {
    uint8_t chunk[8];
    if (std::fseek(file, static_cast<long>(pos), SEEK_SET) != 0 || std::fread(chunk, 1, 8, file) != 8)
      return WR_BADWAVEFILE;
    const uint32_t size = Le32(chunk + 4);
    const uint64_t body = pos + 8;
    // The loop condition guarantees body <= fileSize, so this cannot wrap; adding size to a 32-bit
    // position instead could overflow.
    LB_FAIL_IF(size > fileSize - body, WR_BADWAVEFILE,
               "CWaves::LoadWave %s: chunk \"%.4s\" of %u bytes runs past the end of the file", path.c_str(),
               reinterpret_cast<const char*>(chunk), size);
    // A longer "fmt " chunk is stepped over like an unknown one, and the file is then refused at
    // the end unless another chunk sets the kind.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size <= kMaxFmtSize) {
      uint8_t f[kMaxFmtSize] = {};
      if (std::fread(f, 1, size, file) != size) return WR_BADWAVEFILE;
      // A chunk too short to hold a tag counts as tag 0, which matches neither accepted form.
      const uint16_t tag = size >= 2 ? Le16(f) : 0;
      if (tag == kTagPcm || tag == kTagExtensible) {
        // The fields this reader takes must be in the chunk: 16 bytes of
        // plain PCM, all 40 of the extensible form.
        const uint32_t need = tag == kTagExtensible ? kMaxFmtSize : kPcmFmtSize;
        LB_FAIL_IF(size < need, WR_BADWAVEFILE, "CWaves::LoadWave %s: \"fmt \" chunk of %u bytes is too short (%u)",
                   path.c_str(), size, need);
        out->kind = tag == kTagPcm ? kPcm : kExtensible;
        WaveFormat& w = out->format;
        // Clears what an earlier "fmt " chunk may have set, so a plain PCM chunk never keeps an
        // old channel mask.
        w = WaveFormat{};
        w.formatTag = tag;
        w.channels = Le16(f + 2);
        w.samplesPerSec = Le32(f + 4);
        w.avgBytesPerSec = Le32(f + 8);
        w.blockAlign = Le16(f + 12);
        w.bitsPerSample = Le16(f + 14);
        if (tag == kTagExtensible) {
          w.extensionSize = Le16(f + 16);
          w.validBits = Le16(f + 18);
          w.channelMask = Le32(f + 20);
        }
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Only the place is noted and the samples stay on disk. The walk goes on, so "fmt " may come
      // after "data"; with several data chunks the last one counts.
      out->dataSize = size;
      out->dataOffset = static_cast<uint32_t>(body);
    }
    // The pad byte of an odd chunk may be missing at the very end.
    pos = body + size + (size & 1u);
    if (pos > fileSize) pos = fileSize;
  }
  // A real data offset is at least 20, so 0 means no data chunk was found. A data chunk of zero
  // bytes is refused as well.
  if (out->dataSize == 0 || out->dataOffset == 0 || (out->kind != kPcm && out->kind != kExtensible))
    return WR_BADWAVEFILE;
  return WR_OK;
}

int32_t CWaves::LoadWave(const std::string& path, uint32_t* waveId) {
  if (path.empty() || waveId == nullptr) return WR_INVALIDPARAM;
  int slot = -1;
  // Takes the lowest free slot, so the id of a deleted wave can soon belong to another file.
  for (int i = 0; i < kSlots; ++i)
    if (!slots_[i]) {
      slot = i;
      break;
    }
  FILE* file = std::fopen(path.c_str(), "rb");
  LB_FAIL_IF(file == nullptr, WR_INVALIDFILENAME, "CWaves::LoadWave cannot open %s", path.c_str());
  // Checked after the open, so a file that cannot be opened reports WR_INVALIDFILENAME even when
  // the slots are full.
  if (slot < 0) {
    std::fclose(file);
    LB_LOG("CWaves::LoadWave %s: all %d slots are in use", path.c_str(), kSlots);
    return WR_OUTOFSLOTS;
  }
  auto wave = std::make_unique<Wave>();
  wave->path = path;
  int32_t rc = Parse(file, path, wave.get());
  if (rc != WR_OK) {
    // Parse never closes the file, and wave does not hold it yet, so it must be closed here.
    std::fclose(file);
    LB_LOG("CWaves::LoadWave %s is not a usable WAVE file", path.c_str());
    return rc;
  }
  // From here the slot owns the file. Its position is wherever Parse stopped, so call SeekData
  // before the first ReadData.
  wave->file = file;
  slots_[slot] = std::move(wave);
  *waveId = static_cast<uint32_t>(slot);
  return WR_OK;
}

// Null covers both an id out of range and an empty slot; the other methods turn it into
// WR_INVALIDWAVEID.
const CWaves::Wave* CWaves::Find(uint32_t waveId) const {
  if (waveId >= static_cast<uint32_t>(kSlots)) return nullptr;
  return slots_[waveId].get();
}

int32_t CWaves::GetDataSize(uint32_t waveId, uint32_t* size) const {
  if (!size) return WR_INVALIDPARAM;
  const Wave* w = Find(waveId);
  if (!w) return WR_INVALIDWAVEID;
  *size = w->dataSize;
  return WR_OK;
}

int32_t CWaves::GetFrequency(uint32_t waveId, uint32_t* frequency) const {
  if (!frequency) return WR_INVALIDPARAM;
  const Wave* w = Find(waveId);
  if (!w) return WR_INVALIDWAVEID;
  *frequency = w->format.samplesPerSec;
  return WR_OK;
}

const char* CWaves::GetFormatName(uint32_t waveId) const {
  const Wave* w = Find(waveId);
  if (!w) return nullptr;
  const WaveFormat& f = w->format;
  const bool b16 = f.bitsPerSample == 16;
  if (w->kind == kPcm) {
    if (f.channels == 1) return b16 ? "AL_FORMAT_MONO16" : "AL_FORMAT_MONO8";
    if (f.channels == 2) return b16 ? "AL_FORMAT_STEREO16" : "AL_FORMAT_STEREO8";
    if (f.channels == 4 && b16) return "AL_FORMAT_QUAD16";
    return nullptr;
  }
  if (w->kind == kExtensible) {
    // The mask must match exactly, not just the channel count. Each accepted mask has one bit per
    // channel: 0x13F has seven bits set, for 7 channels.
    const uint32_t m = f.channelMask;
    if (f.channels == 1 && m == 0x4) return b16 ? "AL_FORMAT_MONO16" : "AL_FORMAT_MONO8";
    if (f.channels == 2 && m == 0x3) return b16 ? "AL_FORMAT_STEREO16" : "AL_FORMAT_STEREO8";
    if (!b16) return nullptr;
    if (f.channels == 2 && m == 0x30) return "AL_FORMAT_REAR16";
    if (f.channels == 4 && m == 0x33) return "AL_FORMAT_QUAD16";
    if (f.channels == 6 && m == 0x3F) return "AL_FORMAT_51CHN16";
    if (f.channels == 7 && m == 0x13F) return "AL_FORMAT_61CHN16";
    if (f.channels == 8 && m == 0x63F) return "AL_FORMAT_71CHN16";
  }
  return nullptr;
}

int32_t CWaves::GetBufferFormat(uint32_t waveId, const EnumLookup& lookup, int32_t* format) const {
  if (!format || !lookup) return WR_INVALIDPARAM;
  // Ruling out a bad id first means a null name below can only stand for an unsupported layout.
  if (!Find(waveId)) return WR_INVALIDWAVEID;
  const char* name = GetFormatName(waveId);
  int32_t value = name ? lookup(name) : 0;
  if (value == 0) return WR_INVALIDWAVEFORMAT;
  *format = value;
  return WR_OK;
}

int32_t CWaves::SeekData(uint32_t waveId, uint32_t offset) {
  const Wave* w = Find(waveId);
  if (!w) return WR_INVALIDWAVEID;
  if (!w->file) return WR_BADWAVEFILE;
  // An offset past the end is clamped, not refused: 1500 in 1000 bytes of data seeks to 1000, and
  // the next read gives 0 bytes.
  if (offset > w->dataSize) offset = w->dataSize;
  if (std::fseek(w->file, static_cast<long>(w->dataOffset) + static_cast<long>(offset), SEEK_SET) != 0)
    return WR_BADWAVEFILE;
  return WR_OK;
}

int32_t CWaves::ReadData(uint32_t waveId, void* buffer, uint32_t count, uint32_t* countRead) {
  if (!buffer || !countRead) return WR_INVALIDPARAM;
  const Wave* w = Find(waveId);
  if (!w) return WR_INVALIDWAVEID;
  if (!w->file) return WR_BADWAVEFILE;
  long at = std::ftell(w->file);
  // Catches a position before the samples, and also ftell's -1, which would turn into a huge
  // offset below.
  if (at < static_cast<long>(w->dataOffset)) return WR_BADWAVEFILE;
  const uint64_t into = static_cast<uint64_t>(at) - w->dataOffset;
  // Keeps chunks after the data from being read as sound. With 1000 bytes of data, position 900
  // and count 256, left is 100 and so is want. At the end the call still answers WR_OK with a
  // count of 0, which is how a caller sees the end.
  const uint64_t left = into >= w->dataSize ? 0 : w->dataSize - into;
  const uint32_t want = static_cast<uint32_t>(count < left ? count : left);
  *countRead = static_cast<uint32_t>(std::fread(buffer, 1, want, w->file));
  return WR_OK;
}

int32_t CWaves::DeleteWave(uint32_t waveId) {
  if (!Find(waveId)) return WR_INVALIDWAVEID;
  // Close first: reset() frees the Wave but not its FILE.
  if (slots_[waveId]->file) std::fclose(slots_[waveId]->file);
  slots_[waveId].reset();
  return WR_OK;
}
