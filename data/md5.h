// MD5 digests (RFC 1321) of downloaded songs and charts, checked against
// the resource MD5 list the server publishes; the manager that fetches a
// new list when the announced version differs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

#include "core/down_result_handler.h"
#include "core/msg_hander.h"

typedef struct evp_md_ctx_st EVP_MD_CTX;

class MD5 {
 public:
  MD5();
  ~MD5();
  MD5(const MD5&) = delete;
  MD5& operator=(const MD5&) = delete;

  void Reset();
  void Update(const void* bytes, size_t length);
  // Feeds the stream in 1024-byte reads, then closes it when it is a file
  // stream; a stream in a failed state is not read (the digest of nothing).
  void UpdateFromStream(std::istream& stream);
  // Digests what was fed so far; feeding may go on afterwards.
  void Finish();
  // 32 lower-case hex digits; computed once until more bytes are fed.
  std::string ToString();
  int FinishCount() const { return finishCount_; }

  // The digest of a whole file, streamed (an unopenable file gives the
  // digest of no bytes).
  static std::string OfFile(const std::string& path);

 private:
  EVP_MD_CTX* ctx_ = nullptr;
  uint8_t digest_[16] = {};
  bool finished_ = false;
  int finishCount_ = 0;
};

namespace GamePlay {

class MD5Manager : public MsgHander, public DownResultHandler {
 public:
  static constexpr const char* kListArchive = "MD5List.zip";
  static MD5Manager* GetInstance();

  void HanderMessage(const MessageRecord* record) override { (void)record; }
  // Fetches MD5List.zip from the song resource address into "res".
  void StartDownload();
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

 private:
  MD5Manager() = default;
  // Alert 11 names what failed: the list of the songs' digests, not a song.
  void ReportFailure();
};

}  // namespace GamePlay
