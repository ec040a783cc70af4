// The guild chat (stage 63) and the one store of chat messages for as long
// as the program runs. It stays registered while other stages are current,
// so every answer with new messages lands here, whichever stage asked; when
// the chat is not on screen the my-guild screen's chat button is marked.
// The chat is pulled: the last sequence number goes out with every fetch
// and the server answers with at most 20 newer messages.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/stage.h"

class GuildIMUIImpl;

namespace GamePlay {

struct GuildChatRecord {
  std::string sender;  // open id; empty for a system line
  std::string timeText;
  std::string content;  // UTF-8
  uint64_t serial = 0;   // tells the player's own lines apart for their answers
  bool failed = false;   // an own line the server refused
};

class GuildIMStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildIM;
  // Visible time between two polls.
  static constexpr int32_t kPollMs = 5000;
  static constexpr size_t kMaxRecords = 50;
  // Messages with a sender further apart than this get a new stamp.
  static constexpr int32_t kStampGapSeconds = 300;
  // What the request carries of a message, in bytes.
  static constexpr size_t kContentBytes = 127;
  static constexpr const char* kIndexKey = "GuildIMIdx";

  explicit GuildIMStage(Game* game);
  ~GuildIMStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  // Sends the player's line, cut on a character to what the request
  // carries, and shows exactly that. False, with nothing shown, when the
  // line could not be queued.
  bool SendChatMessage(int32_t seconds, const std::string& sender, const std::string& content);
  void AddMessage(int32_t seconds, const std::string& sender, const std::string& content);
  void ClearMessages();
  void SetMyGuildMsgTip(bool visible);
  // "%d-%d-%d %d:%d" in local time; false when the time does not convert.
  static bool StampText(int32_t seconds, std::string* out);

  GuildIMUIImpl* Screen() const { return ui_; }
  const std::deque<GuildChatRecord>& Records() const { return records_; }
  bool Sent() const { return sent_; }
  int32_t PollClock() const { return pollMs_; }

 private:
  void OnGetGuildMsgResponse(const MessageRecord* record);
  void OnSendAnswer(const MessageRecord* record);
  bool ScreenShown() const;
  void Rebuild();

  GuildIMUIImpl* ui_ = nullptr;
  int32_t pollMs_ = 0;
  std::deque<GuildChatRecord> records_;
  std::string loginOpenId_;
  bool sent_ = false;
  // Lives as long as the stage, which is the program's life: a stage made
  // once at start-up. ClearMessages leaves it.
  int32_t lastStamp_ = 0;
  uint64_t nextSerial_ = 1;
  // The player's lines whose answer (535) is still to come, oldest first.
  std::deque<uint64_t> awaiting_;
};

}  // namespace GamePlay
