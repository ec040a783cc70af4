// Pictures fetched over HTTP (players' head pictures at a size variant)
// made into power-of-two textures and drawn through the sprite renderer,
// with a small in-memory cache keyed by address and a one-day disk cache
// of the received bytes under Documents/LumoRest.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/picture_codec.h"

namespace ZRGL {
class Texture;
}
class SpriteRenderer;

class RemoteTexture : public lb::http::Listener, public std::enable_shared_from_this<RemoteTexture> {
 public:
  enum Format : int { kRGBA8888 = 1, kRGB565 = 2 };
  static constexpr int kIdleTimeoutSeconds = 180;
  static constexpr size_t kMaxBytes = size_t{8} << 20;

  struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
  };

  static std::shared_ptr<RemoteTexture> remoteTextureFromURL(const char* url);
  ~RemoteTexture() override;

  // Starts the download; the texture is finished when it ends well.
  void connect();
  // Builds the texture from the received bytes (needs a GL context for the
  // upload; the sizes and pixels are set either way).
  void textureGenerate();

  // Draws through `renderer` (the sprite renderer when null).
  void drawAtPoint(float x, float y, SpriteRenderer* renderer = nullptr);
  void drawInRect(const Rect& rect, SpriteRenderer* renderer = nullptr);
  // Corners in strip order: (x, y), (x + w, y), (x, y + h), (x + w, y + h).
  void drawInQuad(const float corners[4][2], SpriteRenderer* renderer = nullptr);
  // The band a rect shorter (narrower) than 50 cuts from the middle of a
  // picture laid out 50 high (wide).
  void drawInRect1(const Rect& rect, SpriteRenderer* renderer = nullptr);
  void drawInRect2(const Rect& rect, SpriteRenderer* renderer = nullptr);
  // The texture coordinates each draw gives its corners, in strip order.
  void TexCoords(int kind, const Rect& rect, float out[4][2]) const;

  void setUin(const std::string& uin) { _uin = uin; }
  const std::string& getUin() const { return _uin; }
  size_t getUinLen() const { return _uin.size(); }
  void setSizeType(int sizeType) { _sizeType = sizeType; }
  int getSizeType() const { return _sizeType; }
  void setTimestamp(int64_t seconds) { _timestamp = seconds; }
  int64_t getTimestamp() const { return _timestamp; }
  void setURLFixed(bool fixed) { _fixed = fixed; }
  bool getURLFixed() const { return _fixed; }
  void setLoadFinishFlag(bool finished) { _isLoadingFinish = finished; }
  bool getLoadFinishFlag() const { return _isLoadingFinish; }
  bool isLoadingFinish() const { return _isLoadingFinish; }
  void setResponseData(std::vector<uint8_t> bytes) { _responseData = std::move(bytes); }
  const char* getURL() const { return _url.c_str(); }
  uint32_t texName() const;
  const float* contentSize() const { return _size; }
  int pixelFormat() const { return _format; }
  int pixelsWide() const { return _width; }
  int pixelsHigh() const { return _height; }
  bool IsDownloading() const { return transfer_ != 0; }
  // The texture's pixels as uploaded (RGBA bytes, or 16-bit 5-6-5 words).
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  // lb::http::Listener.
  void OnResponse(int transfer, const lb::http::Response& response) override;
  void OnData(int transfer, const char* data, size_t size) override;
  void OnDone(int transfer, bool ok, const std::string& error) override;

 private:
  RemoteTexture() = default;
  void DrawCorners(const float corners[4][2], const float uvs[4][2], SpriteRenderer* renderer);

  std::string _url;
  std::string _uin;
  int _sizeType = 0;
  int64_t _timestamp = 0;
  bool _fixed = false;
  bool _isLoadingFinish = false;
  std::vector<uint8_t> _responseData;
  bool answered_ = false;
  int transfer_ = 0;
  ZRGL::Texture* texture_ = nullptr;
  int _width = 0, _height = 0;
  float _size[2] = {0, 0};
  int _format = 0;
  std::vector<uint8_t> pixels_;
};

class RemoteTextureManager {
 public:
  static constexpr size_t kCacheSize = 7;
  static constexpr int64_t kDaySeconds = 86400;
  static constexpr int kMaxFlips = 3;

  static RemoteTextureManager* getInstance();

  std::shared_ptr<RemoteTexture> requestTextureWithURL(const char* url, const std::string& uin, int sizeType,
                                                       int master);
  void addTexture(const char* url, const std::shared_ptr<RemoteTexture>& texture, int master);
  std::shared_ptr<RemoteTexture> getTexture(const char* url) const;
  std::shared_ptr<RemoteTexture> getMasterTexture() const { return _masterTex; }
  std::shared_ptr<RemoteTexture> getUniTexture() const { return _uniqueTex; }
  void setURLFixed(const char* url, bool fixed);
  void clearFlipHeadCount() { _flip_head_count = 0; }
  int flipHeadCount() const { return _flip_head_count; }
  void dump() const;
  size_t CachedCount() const { return _texbuff.size(); }

  // The disk files of a player's picture: one safe name per identifier.
  static std::string PicturePath(const std::string& uin, int sizeType);
  // Writes the record's time anew (a fresh picture was stored).
  void StampRecord(const std::string& uin, int sizeType, int64_t seconds);
  int64_t Now() const;

  // Tests: the wall clock (Unix seconds) and the reveal coin (0 or 1).
  void SetClockForTesting(std::function<int64_t()> clock) { clock_ = std::move(clock); }
  void SetCoinForTesting(std::function<int()> coin) { coin_ = std::move(coin); }
  // Forgets every texture and record and ends the downloads under way.
  void ResetForTesting();

  // A download holds its texture until it ends, even when nothing else
  // does (it still fills the disk cache); the manager is that holder.
  void HoldWhileDownloading(std::shared_ptr<RemoteTexture> texture);
  // Lets go of it; answers the hold so the caller can finish with it.
  std::shared_ptr<RemoteTexture> ReleaseDownloadHold(const RemoteTexture* texture);

 private:
  struct Record {
    std::string uin;
    std::string url;
    int64_t seconds = 0;
    int sizeType = 0;
  };
  RemoteTextureManager() = default;
  // The record of (uin, size variant); false when none could be read (a
  // new one is then made, so the picture is fetched).
  bool FindRecord(const std::string& uin, int sizeType, Record* out);
  void MaybeFlip(RemoteTexture& texture);

  std::map<std::string, std::shared_ptr<RemoteTexture>> _texbuff;
  std::vector<std::string> _indexBuff;
  std::shared_ptr<RemoteTexture> _masterTex;
  std::shared_ptr<RemoteTexture> _uniqueTex;
  int _flip_head_count = 0;
  std::vector<Record> records_;
  std::vector<std::shared_ptr<RemoteTexture>> downloading_;
  std::function<int64_t()> clock_;
  std::function<int()> coin_;
};
