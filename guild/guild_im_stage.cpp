// [SECTION] index: the stage | receiving | adding and sending
#include "guild/guild_im_stage.h"

#include <cstring>
#include <ctime>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "data/game_config.h"
#include "guild/guild_im_ui.h"
#include "guild/my_guild_stage.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_526_562.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"

namespace GamePlay {

namespace {

// Stops at the array's end when the text fills it and leaves no terminator.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::string GameOpenId() {
  return gGame ? std::string(gGame->openId, strnlen(gGame->openId, sizeof gGame->openId)) : std::string();
}

}  // namespace

// [SECTION] the stage

GuildIMStage::GuildIMStage(Game* game) : IStage(game) {
  // Sub-messages carry the chat; the login answer is needed to notice a change of account.
  WantMessage(MsgId::kSubMessage);
  WantMessage(MsgId::kLoginResponse);
}

// The dispatcher would otherwise keep a pointer to a destroyed stage.
GuildIMStage::~GuildIMStage() { MessageDispatcher::GetInstance()->UnregisterHandler(this); }

void GuildIMStage::Enter() {
  // The screen is made on the first entry and kept. After a failure ui_ stays null, so the next
  // entry tries again.
  if (ui_ == nullptr) {
    ui_ = GuildIMUI::Create();
    if (ui_ == nullptr) {
      LB_LOG("GuildIMStage::Enter...the screen could not be made\n");
      return;
    }
    ui_->Init();
    window = ui_;
  }
  ui_->Show();
  // Messages that came while the screen was hidden are only in records_, so the rows are built
  // anew from there.
  Rebuild();
  SetMyGuildMsgTip(false);
  MessageManager::GetInstance()->SendGetGuildMsg();
}

void GuildIMStage::Leave() {
  if (ui_) ui_->Hide();
}

// The clock runs only while the screen shows. It restarts from zero, so a long frame causes one
// fetch: 4990 ms plus 16 ms gives 5006, one request, and the extra 6 ms are dropped.
void GuildIMStage::Update(int elapsedMs) {
  if (!ScreenShown()) return;
  pollMs_ += elapsedMs;
  if (pollMs_ < kPollMs) return;
  pollMs_ = 0;
  MessageManager::GetInstance()->SendGetGuildMsg();
}

bool GuildIMStage::ScreenShown() const { return ui_ != nullptr && ui_->Visible; }

void GuildIMStage::Rebuild() {
  if (ui_ == nullptr) return;
  ui_->ClearRows();
  for (const GuildChatRecord& r : records_) ui_->AddRow(r.timeText, r.sender, r.content, r.failed);
}

void GuildIMStage::SetMyGuildMsgTip(bool visible) {
  if (gGame == nullptr) return;
  if (auto* myGuild = dynamic_cast<MyGuildStage*>(gGame->GetStage(StageId::kMyGuild)))
    myGuild->SetMsgTipVisible(visible);
}

// Everything tied to the old chat goes together, including the marker, so the next fetch does not
// continue from the old position. nextSerial_ runs on, so a serial is not used twice.
void GuildIMStage::ClearMessages() {
  if (ui_) ui_->ClearRows();
  records_.clear();
  awaiting_.clear();
  sent_ = false;
  MessageManager::GetInstance()->guildChatMarker = -1;
}

// [SECTION] receiving

void GuildIMStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == static_cast<uint32_t>(MsgId::kLoginResponse)) {
    const std::string openId = GameOpenId();
    // Logging in again with the same account keeps the chat; another account must not see it.
    if (openId != loginOpenId_) {
      loginOpenId_ = openId;
      ClearMessages();
    }
    return;
  }
  if (record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case SubId::kLeaveGuildResponse:
      if (const auto* a = record->Body<LeaveGuildResponse>(); a && a->result == 0) ClearMessages();
      return;
    case SubId::kGuildMsgResponse:
      OnSendAnswer(record);
      return;
    case SubId::kGetGuildMsgResponse:
      OnGetGuildMsgResponse(record);
      return;
    default:
      return;
  }
}

void GuildIMStage::OnGetGuildMsgResponse(const MessageRecord* record) {
  LB_LOG("OnGetGuildMsgResponse");
  const auto* answer = record->Body<GetGuildMsgResponse>();
  if (gGame == nullptr || answer == nullptr || answer->result != 0) return;
  LB_LOG("OnGetGuildMsgResponse r.bM_ucNumber=%d", static_cast<int>(answer->messages.size()));
  // An empty answer leaves the marker and its saved copy as they were.
  if (answer->messages.empty()) return;
  for (const GuildChatInfo& m : answer->messages) {
    // Until a line is sent after the last clearing, sent_ is false and the player's own lines are
    // shown too, since they are not in records_ from sending.
    const std::string sender = FieldText(m.openId);
    // The player's own lines were shown when they were sent.
    if (sent_ && sender == loginOpenId_) continue;
    AddMessage(static_cast<int32_t>(m.time), sender, FieldText(m.text));
  }
  // The marker moves once the whole batch is stored, both in memory and in the player's saved
  // settings.
  const int32_t last = static_cast<int32_t>(answer->msgCursor);
  MessageManager::GetInstance()->guildChatMarker = last;
  GameConfig::GetInstance()->SetPlayerPublicConfig(kIndexKey, lb::FormatText("%d", {last}));
}

// Answers come back in the order the lines went out; each one settles the
// oldest line still waiting.
void GuildIMStage::OnSendAnswer(const MessageRecord* record) {
  const auto* answer = record->Body<GuildMsgResponse>();
  if (answer == nullptr || awaiting_.empty()) return;
  const uint64_t serial = awaiting_.front();
  // Removed whatever the result, or the next answer would settle the wrong line.
  awaiting_.pop_front();
  if (answer->result == 0) return;
  LB_LOG("GuildIMStage::OnSendAnswer...a line was refused (%d)\n", static_cast<int>(answer->result));
  // The line may already have been pushed out by newer ones; then no serial matches and nothing is
  // marked. When the screen is hidden, Enter's Rebuild shows the mark later.
  for (GuildChatRecord& r : records_) {
    if (r.serial != serial) continue;
    r.failed = true;
    if (ScreenShown()) Rebuild();
    return;
  }
}

// [SECTION] adding and sending

bool GuildIMStage::StampText(int32_t seconds, std::string* out) {
  // A line without a time (0) would read as the first day of 1970.
  if (seconds <= 0) return false;
  const time_t t = static_cast<time_t>(seconds);
  // The year is counted from 1900 and the month from 0, so 125 and 0 are written as 2025 and 1.
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) return false;
  // The clock in two digits, as the mail's dates read ("11:06", never "11:6").
  *out = lb::FormatText("%d-%d-%d %02d:%02d",
                        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min});
  return true;
}

// A line without a sender gets no stamp and does not move lastStamp_.
void GuildIMStage::AddMessage(int32_t seconds, const std::string& sender, const std::string& content) {
  std::string timeText;
  if (!sender.empty()) {
    // The gap runs from the previous line, stamped or not. Lines at 1000, 1200 and 1400 seconds
    // get one stamp, on the first; the next at 1700 is exactly 300 later and gets none, while one
    // at 1701 would.
    if (lastStamp_ == 0 || seconds - lastStamp_ > kStampGapSeconds) {
      // A time that does not convert leaves the line without a stamp.
      if (!StampText(seconds, &timeText)) timeText.clear();
    }
    lastStamp_ = seconds;
  }
  if (ScreenShown()) {
    ui_->AddRow(timeText, sender, content);
  } else {
    SetMyGuildMsgTip(true);
  }
  // Makes room before adding, so the store holds at most kMaxRecords lines.
  if (records_.size() >= kMaxRecords) records_.pop_front();
  records_.push_back({sender, timeText, content, nextSerial_++, false});
}

bool GuildIMStage::SendChatMessage(int32_t seconds, const std::string& sender, const std::string& content) {
  std::string line = content;
  // Cut before sending, so the request and the player's own screen get the same text.
  lb::CutUtf8(line, kContentBytes);
  MessageManager* net = MessageManager::GetInstance();
  if (line.empty() || !net->SendGuildMsgRequest(line.c_str())) return false;
  // Set before the fetch below, so that the server's copy of this line is skipped when it comes
  // back.
  sent_ = true;
  AddMessage(seconds, sender, line);
  // AddMessage has just put this line last, so back() is its record; adding anything in between
  // would tie the answer to the wrong line.
  awaiting_.push_back(records_.back().serial);
  net->SendGetGuildMsg();
  return true;
}

}  // namespace GamePlay
