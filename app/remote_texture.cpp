/*
 * Loads pictures by address, turns them into GL textures and keeps them in memory and on disk. The
 * manager's requestTextureWithURL looks in the memory cache, then for a recent picture file, and
 * otherwise starts a download through connect. The HTTP callbacks gather the body, and OnDone
 * decodes it, writes the file for textures with a uin and stamps its time. Until then the texture
 * draws nothing. The manager holds a shared reference to each running download, so the object
 * outlives its callbacks even when the caller lets go of it.
 */
#include "app/remote_texture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cstring>

#include "engine/pixel_buffer.h"
#include "engine/sprite_batcher.h"
#include "engine/sprite_renderer.h"
#include "engine/texture.h"
#include "platform/glview.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/util.h"
#include "platform/url_log.h"

namespace {

// Rounds up and leaves exact powers alone: 50 gives 64, 64 stays 64, and 0 gives 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

// [SECTION] RemoteTexture

std::shared_ptr<RemoteTexture> RemoteTexture::remoteTextureFromURL(const char* url) {
  std::shared_ptr<RemoteTexture> t(new RemoteTexture());
  t->_url = url ? url : "";
  return t;
}

RemoteTexture::~RemoteTexture() {
  // The HTTP layer was given a raw pointer to this object, so a running transfer must end before
  // the object does.
  if (transfer_ != 0) lb::http::Cancel(transfer_);
  if (texture_) texture_->Release();
}

uint32_t RemoteTexture::texName() const { return texture_ ? texture_->glName : 0; }

// Does nothing while a transfer is running. When Start answers 0, no hold is taken and a later
// call can try again.
void RemoteTexture::connect() {
  if (transfer_ != 0) return;
  lb::http::Request request;
  request.url = _url;
  request.idleTimeoutSeconds = kIdleTimeoutSeconds;
  request.maxBodyBytes = kMaxBytes;
  // The age of a picture counts from the start of its download; OnDone writes this same time into
  // the record.
  _timestamp = RemoteTextureManager::getInstance()->Now();
  transfer_ = lb::http::Start(request, this);
  // shared_from_this needs an object already owned by a shared_ptr, which remoteTextureFromURL
  // provides.
  if (transfer_ != 0) RemoteTextureManager::getInstance()->HoldWhileDownloading(shared_from_this());
}

void RemoteTexture::OnResponse(int transfer, const lb::http::Response& response) {
  // Callbacks carrying another transfer's number are ignored, here and in the two methods below.
  if (transfer != transfer_) return;
  // Without one of these two statuses OnData discards the body, so an error page is not taken for
  // a picture.
  answered_ = response.status == 200 || response.status == 206;
  if (!answered_) LB_LOG("RemoteTexture %s answered %ld", lb::UrlForLog(_url).c_str(), response.status);
  _responseData.clear();
}

void RemoteTexture::OnData(int transfer, const char* data, size_t size) {
  if (transfer != transfer_ || !answered_) return;
  _responseData.insert(_responseData.end(), data, data + size);
}

void RemoteTexture::OnDone(int transfer, bool ok, const std::string&) {
  if (transfer != transfer_) return;
  // Cleared first so that the destructor has nothing to cancel and connect can run again.
  transfer_ = 0;
  // The manager's hold may be the last reference. Keeping it in a local lets the rest of this
  // method use the members; the object can go only when the method returns.
  std::shared_ptr<RemoteTexture> keep = RemoteTextureManager::getInstance()->ReleaseDownloadHold(this);
  if (ok && answered_) {
    textureGenerate();
    if (!_uin.empty()) {
      const std::string path = RemoteTextureManager::PicturePath(_uin, _sizeType);
      lb::MakeDirs(GetDocumentsPath() + "/LumoRest");
      if (lb::WriteWholeFile(path, _responseData.data(), _responseData.size()))
        RemoteTextureManager::getInstance()->StampRecord(_uin, _sizeType, _timestamp);
      else
        LB_LOG("RemoteTexture cannot write %s", path.c_str());
    }
    _isLoadingFinish = true;
  }
  _responseData.clear();
  _responseData.shrink_to_fit();
}

// Replaces whatever picture was there with the one decoded from _responseData. The old texture and
// sizes are dropped before decoding, so bytes that do not decode leave an empty texture with zero
// sizes.
void RemoteTexture::textureGenerate() {
  if (texture_) {
    texture_->Release();
    texture_ = nullptr;
  }
  _width = _height = 0;
  _size[0] = _size[1] = 0;
  _format = 0;
  pixels_.clear();
  DecodedPicture picture;
  if (!DecodePicture(_responseData.data(), _responseData.size(), &picture, _url)) return;
  const int tw = NextPowerOfTwo(picture.width), th = NextPowerOfTwo(picture.height);
  // Two bytes per pixel are enough for a source with fewer than 8 bits per component, but 565 has
  // no room for alpha, so pictures with alpha stay at four bytes.
  const bool packed = picture.bitsPerComponent < 8 && !picture.hasAlpha;
  _format = packed ? kRGB565 : kRGBA8888;
  const size_t bytesPerPixel = packed ? 2 : 4;
  // Filled with zeros because the picture rarely covers the whole power-of-two area: 50 x 50
  // pixels sit in a 64 x 64 texture.
  pixels_.assign(size_t(tw) * th * bytesPerPixel, 0);
  // The picture sits in the top-left corner of the texture.
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* src = picture.rgba.data() + size_t(y) * picture.width * 4;
    // Source rows are picture.width pixels long and destination rows tw pixels, so each row is
    // placed separately.
    uint8_t* dst = pixels_.data() + size_t(y) * tw * bytesPerPixel;
    if (!packed) {
      std::copy(src, src + size_t(picture.width) * 4, dst);
      continue;
    }
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = src + x * 4;
      // Keeps the top 5, 6 and 5 bits: red 255, green 128, blue 8 become 31, 32 and 1, packed as
      // 0xFC01.
      const uint16_t v = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
      std::memcpy(dst + x * 2, &v, 2);
    }
  }
  // _width and _height are the padded texture size, _size the picture itself; TexCoords needs both
  // to leave out the padding.
  _width = tw;
  _height = th;
  _size[0] = float(picture.width);
  _size[1] = float(picture.height);
  // Without a current GL context only pixels_ and the sizes are filled, and DrawCorners then draws
  // nothing.
  if (lb::HasCurrentGLContext()) {
    texture_ = new ZRGL::Texture(tw, th, packed ? ZRGL::kFormatRGB565 : ZRGL::kFormatRGBA8888);
    texture_->Upload(pixels_.data());
  }
}

// Gives the corners in the order top left, top right, bottom left, bottom right, matching the
// quads built by the draw methods. Kind 0 covers the whole picture and ignores the rect. Kinds 1
// and 2 cut a centred band, taking the picture as 50 units high or wide.
void RemoteTexture::TexCoords(int kind, const Rect& rect, float out[4][2]) const {
  // A 50-pixel picture in a 64-pixel texture ends at 50 / 64 = 0.78125. Zero sizes give 0 instead
  // of a division by zero.
  const float maxS = _width ? _size[0] / _width : 0, maxT = _height ? _size[1] / _height : 0;
  float s0 = 0, s1 = maxS, t0 = 0, t1 = maxT;
  if (kind == 1) {
    // A rect 30 high gives (50 - 30) / 2 = 10, so the band runs from 0.2 to 0.8 of the picture
    // height.
    t0 = ((50 - rect.h) / 2) / 50 * maxT;
    t1 = ((50 - rect.h) / 2 + rect.h) / 50 * maxT;
  } else if (kind == 2) {
    s0 = ((50 - rect.w) / 2) / 50 * maxS;
    s1 = ((50 - rect.w) / 2 + rect.w) / 50 * maxS;
  }
  const float uv[4][2] = {{s0, t0}, {s1, t0}, {s0, t1}, {s1, t1}};
  std::copy(&uv[0][0], &uv[0][0] + 8, &out[0][0]);
}

// Every draw method ends here. A null renderer means the shared one.
void RemoteTexture::DrawCorners(const float corners[4][2], const float uvs[4][2], SpriteRenderer* renderer) {
  if (!renderer) renderer = SpriteRenderer::GetInstance();
  if (!renderer || !texture_) return;
  const uint32_t white = 0xFFFFFFFF;
  renderer->DrawTexturedQuad(corners, uvs, &white, MakeDrawFlags(1, 0, 0), texture_);
}

void RemoteTexture::drawAtPoint(float x, float y, SpriteRenderer* renderer) {
  drawInRect({x, y, _size[0], _size[1]}, renderer);
}

void RemoteTexture::drawInRect(const Rect& r, SpriteRenderer* renderer) {
  const float c[4][2] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
  float uv[4][2];
  TexCoords(0, r, uv);
  DrawCorners(c, uv, renderer);
}

void RemoteTexture::drawInQuad(const float corners[4][2], SpriteRenderer* renderer) {
  float uv[4][2];
  TexCoords(0, {}, uv);
  DrawCorners(corners, uv, renderer);
}

// Shows a centred horizontal strip at full width, so a rect lower than 50 crops the picture
// instead of squashing it.
void RemoteTexture::drawInRect1(const Rect& r, SpriteRenderer* renderer) {
  const float c[4][2] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
  float uv[4][2];
  TexCoords(1, r, uv);
  DrawCorners(c, uv, renderer);
}

// The same crop sideways: full height, with the left and right edges cut.
void RemoteTexture::drawInRect2(const Rect& r, SpriteRenderer* renderer) {
  const float c[4][2] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
  float uv[4][2];
  TexCoords(2, r, uv);
  DrawCorners(c, uv, renderer);
}

// [SECTION] RemoteTextureManager

RemoteTextureManager* RemoteTextureManager::getInstance() {
  // Never destroyed: at exit a held texture would cancel its download in
  // an HTTP layer that may already be gone.
  static RemoteTextureManager* manager = new RemoteTextureManager();
  return manager;
}

int64_t RemoteTextureManager::Now() const { return clock_ ? clock_() : lb::WallClockSeconds(); }

// Clears the memory state only; files on disk and the installed clock and coin stay.
void RemoteTextureManager::ResetForTesting() {
  _texbuff.clear();
  _indexBuff.clear();
  _masterTex.reset();
  _uniqueTex.reset();
  _flip_head_count = 0;
  records_.clear();
  // Destroying a texture cancels its download.
  std::vector<std::shared_ptr<RemoteTexture>> downloads;
  // Swapped into a local so that downloading_ is already empty when the destructors run.
  downloads.swap(downloading_);
}

void RemoteTextureManager::HoldWhileDownloading(std::shared_ptr<RemoteTexture> texture) {
  if (texture && std::find(downloading_.begin(), downloading_.end(), texture) == downloading_.end())
    downloading_.push_back(std::move(texture));
}

// Hands the reference to the caller instead of dropping it, since dropping it here could destroy
// the texture that is calling. Null when the texture was not held.
std::shared_ptr<RemoteTexture> RemoteTextureManager::ReleaseDownloadHold(const RemoteTexture* texture) {
  auto it = std::find_if(downloading_.begin(), downloading_.end(),
                         [texture](const auto& held) { return held.get() == texture; });
  if (it == downloading_.end()) return nullptr;
  std::shared_ptr<RemoteTexture> held = std::move(*it);
  downloading_.erase(it);
  return held;
}

std::string RemoteTextureManager::PicturePath(const std::string& uin, int sizeType) {
  // A player id is outside input: it becomes a hash, one safe name.
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : uin) h = (h ^ c) * 1099511628211ULL;
  char name[40];
  // The size type is part of the name, so one player's pictures of different sizes do not
  // overwrite each other. Files from earlier runs are found by this name, so changing the hash or
  // the format orphans them.
  std::snprintf(name, sizeof name, "%016llx_%d", static_cast<unsigned long long>(h), sizeType);
  return GetDocumentsPath() + "/LumoRest/" + name;
}

// Writes the time to the .cfg file beside the picture and to the record in memory. The memory
// record is updated even when the file cannot be written.
void RemoteTextureManager::StampRecord(const std::string& uin, int sizeType, int64_t seconds) {
  const std::string cfg = PicturePath(uin, sizeType) + ".cfg";
  const std::string text = std::to_string(seconds) + "\n";
  lb::MakeDirs(GetDocumentsPath() + "/LumoRest");
  if (!lb::WriteWholeFile(cfg, text.data(), text.size())) LB_LOG("RemoteTextureManager cannot write %s", cfg.c_str());
  for (Record& r : records_)
    if (r.uin == uin && r.sizeType == sizeType) {
      r.seconds = seconds;
      return;
    }
  records_.push_back({uin, std::string(), seconds, sizeType});
}

// True only when a time was already known, from memory or from a usable .cfg file. Otherwise it
// tries to start a record with the present time and answers false, which sends the caller to the
// network.
bool RemoteTextureManager::FindRecord(const std::string& uin, int sizeType, Record* out) {
  for (const Record& r : records_)
    if (r.uin == uin && r.sizeType == sizeType) {
      *out = r;
      return true;
    }
  const std::string cfg = PicturePath(uin, sizeType) + ".cfg";
  const int64_t now = Now();
  std::vector<uint8_t> bytes;
  if (lb::ReadWholeFile(cfg, &bytes, 64)) {
    std::string line(bytes.begin(), bytes.end());
    line = line.substr(0, line.find('\n'));
    // Up to 18 digits always fit an int64_t, so stoll cannot throw; signs, spaces and an empty
    // line are rejected.
    const bool digits = !line.empty() && line.size() <= 18 &&
                        std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int64_t seconds = digits ? std::stoll(line) : -1;
    // A time in the future cannot be trusted.
    if (seconds >= 0 && seconds <= now + kDaySeconds) {
      records_.push_back({uin, std::string(), seconds, sizeType});
      *out = records_.back();
      return true;
    }
    LB_LOG("RemoteTextureManager %s holds no usable time", cfg.c_str());
  }
  lb::MakeDirs(GetDocumentsPath() + "/LumoRest");
  const std::string text = std::to_string(now) + "\n";
  if (!lb::WriteWholeFile(cfg, text.data(), text.size())) return false;  // an empty record: the network decides
  records_.push_back({uin, std::string(), now, sizeType});
  *out = records_.back();
  // A record made just now says nothing of a picture file already there.
  return false;
}

// Raises the finish flag on a cached picture when the coin gives 1, at most kMaxFlips times in
// total. A coin_ that is set replaces the random one.
void RemoteTextureManager::MaybeFlip(RemoteTexture& texture) {
  if (_flip_head_count >= kMaxFlips) return;
  const int coin = coin_ ? coin_() : FastRandomNext() % 2;
  if (coin == 1) {
    texture.setLoadFinishFlag(true);
    ++_flip_head_count;
  }
}

std::shared_ptr<RemoteTexture> RemoteTextureManager::requestTextureWithURL(const char* url, const std::string& uin,
                                                                           int sizeType, int master) {
  const std::string address = url ? url : "";
  if (std::shared_ptr<RemoteTexture> cached = getTexture(address.c_str())) {
    if (cached->getUin().empty()) return cached;
    // Lowered first, so for a recent picture only the coin in MaybeFlip can raise it again.
    cached->setLoadFinishFlag(false);
    cached->setUin(uin);
    cached->setSizeType(sizeType);
    if (Now() - cached->getTimestamp() < kDaySeconds) {
      MaybeFlip(*cached);
      return cached;
    }
  }
  if (!uin.empty()) {
    Record record;
    const std::string path = PicturePath(uin, sizeType);
    std::vector<uint8_t> bytes;
    // The order matters: FindRecord fills record before its age is read, and the file is read only
    // once the record proves recent enough.
    if (FindRecord(uin, sizeType, &record) && Now() - record.seconds < kDaySeconds && lb::IsRegularFile(path) &&
        lb::ReadWholeFile(path, &bytes, RemoteTexture::kMaxBytes)) {
      auto texture = RemoteTexture::remoteTextureFromURL(address.c_str());
      texture->setResponseData(std::move(bytes));
      texture->textureGenerate();
      // The encoded bytes are not needed once decoded, so they are not kept with the cached
      // texture.
      texture->setResponseData({});
      texture->setUin(uin);
      texture->setSizeType(sizeType);
      texture->setTimestamp(record.seconds);
      // Kept under the address asked for, so the next request finds it in
      // memory (the record itself carries no address).
      addTexture(address.c_str(), texture, master);
      MaybeFlip(*texture);
      return texture;
    }
  }
  auto texture = RemoteTexture::remoteTextureFromURL(address.c_str());
  texture->connect();
  texture->setUin(uin);
  // The uin must be set before addTexture, which files a texture without one in a different place.
  texture->setSizeType(sizeType);
  addTexture(address.c_str(), texture, master);
  return texture;
}

// Master 1 and textures without a uin each go to a single slot, where the next one replaces the
// last. Only the others enter the address cache.
void RemoteTextureManager::addTexture(const char* url, const std::shared_ptr<RemoteTexture>& texture, int master) {
  if (!texture) return;
  const std::string address = url ? url : "";
  if (master == 1) {
    _masterTex = texture;
    return;
  }
  if (texture->getUin().empty()) {
    _uniqueTex = texture;
    return;
  }
  if (auto it = _texbuff.find(address); it != _texbuff.end()) {
    setURLFixed(address.c_str(), true);
    return;
  }
  // A full cache drops every entry it may, not just one. If all are fixed or in use, it grows past
  // kCacheSize.
  if (_texbuff.size() >= kCacheSize) {
    LB_LOG("-- Texbuff: %d Begin Clear\n", static_cast<int>(_texbuff.size()));
    for (size_t i = 0; i < _indexBuff.size();) {
      auto it = _texbuff.find(_indexBuff[i]);
      // A use count of 1 means the map is the only owner. A running download has a second one in
      // downloading_, so it is not evicted.
      if (it != _texbuff.end() && !it->second->getURLFixed() && it->second.use_count() == 1) {
        _texbuff.erase(it);
        _indexBuff.erase(_indexBuff.begin() + static_cast<long>(i));
        i = 0;  // from the first again after each removal
        continue;
      }
      ++i;
    }
  }
  _texbuff[address] = texture;
  // _indexBuff keeps the order of insertion, which the map does not promise; eviction and dump
  // walk it, so both containers must change together.
  _indexBuff.push_back(address);
}

std::shared_ptr<RemoteTexture> RemoteTextureManager::getTexture(const char* url) const {
  auto it = _texbuff.find(url ? url : "");
  return it == _texbuff.end() ? nullptr : it->second;
}

void RemoteTextureManager::setURLFixed(const char* url, bool fixed) {
  if (std::shared_ptr<RemoteTexture> t = getTexture(url)) t->setURLFixed(fixed);
  LB_LOG("SetFixed: %s\n", fixed ? "Fixed" : "UnFixed");
}

void RemoteTextureManager::dump() const {
  LB_LOG("------------Dump begin-----------");
  for (const std::string& url : _indexBuff) {
    auto it = _texbuff.find(url);
    if (it == _texbuff.end()) continue;
    LB_LOG("%s %s %lld %s", lb::UrlForLog(url).c_str(), it->second->getURLFixed() ? "fixed" : "", (long long)it->second->getTimestamp(),
           it->second->isLoadingFinish() ? "finished" : "");
  }
  LB_LOG("------------Dump end-----------\n");
}
