#include "social/share_log.h"

#include "app/login_platform.h"
#include "app/native_alert.h"
#include "app/share_handler.h"
#include "app/shell_bridge.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "platform/gaps.h"

namespace {
using GamePlay::GameConfig;
using GamePlay::ShareRow;
using GamePlay::TableHelper;

constexpr int32_t kSharingOffParam = 201;
constexpr int kZone = 1, kSession = 0;

void ShowRefusal(int32_t text) {
  GameConfig* config = GameConfig::GetInstance();
  ShowMessageBox("", config->GetTableText(text), config->GetTableText(TextId::kMessageOk));
}

const ShareRow* EnabledRow(int shareId) {
  const ShareRow* row = TableHelper::GetInstance()->FindShare(shareId);
  return row && row->flag5 != 0 ? row : nullptr;
}
}  // namespace

ShareLog* ShareLog::GetInstance() {
  static ShareLog* instance = new ShareLog();
  return instance;
}

void ShareLog::Update(int elapsedMs) { (void)elapsedMs; }

// The share table and the share board come with the share log; until then
// every share is an invitation with the default link.
std::string ShareLog::GetMessageKey(int) const { return "MSG_INVITE"; }
std::string ShareLog::BuildInviteLink(int) const { return std::string(); }
void ShareLog::OnShareResult(int flag) {
  lastResult_ = flag;
  ++resultCount_;
  if (flag != 0) return;
  reportPending_ = true;
  Record* record = nullptr;
  for (Record& r : records_)
    if (r.shareId == shareId_) record = &r;
  if (record == nullptr) record = &records_.emplace_back(Record{shareId_, false, false});
  if (target_ == kZone) record->zone = true;
  if (target_ == kSession) record->session = true;
}

const ShareLog::Record* ShareLog::Find(int shareId) const {
  for (const Record& r : records_)
    if (r.shareId == shareId) return &r;
  return nullptr;
}

bool ShareLog::CanShare(int shareId) const {
  if (TableHelper::GetInstance()->GetSysParam(kSharingOffParam) > 0) return false;
  if (EnabledRow(shareId) == nullptr) return false;
  const Record* record = Find(shareId);
  return record == nullptr || !(record->zone && record->session);
}

void ShareLog::ResetShareState(int shareId) {
  for (Record& r : records_)
    if (r.shareId == shareId) r.zone = r.session = false;
}

bool ShareLog::IsShared(int shareId, int target) const {
  const Record* record = Find(shareId);
  if (record == nullptr) return false;
  return target == kZone ? record->zone : target == kSession ? record->session : false;
}

void ShareLog::OpenShareBoard(int shareId, GamePlay::IShareHandler* handler, int target) {
  const int platform = GamePlay::GetLoginPlatform();
  if (platform == GamePlay::kPlatformGuest) {
    ShowRefusal(TextId::kGuestCannotShare);
    return;
  }
  if (!::IsPlatformAppInstalled(platform)) {
    if (platform == GamePlay::kPlatformPalaver) ShowRefusal(TextId::kNatterCannotShare);
    if (platform == GamePlay::kPlatformLumo) ShowRefusal(TextId::kLumoCannotShare);
    return;
  }
  if (EnabledRow(shareId) == nullptr) return;
  handler_ = handler;
  target_ = target;
  shareId_ = shareId;
  // The board would take the screenshot and offer the targets; until it
  // exists the share opens and closes at once, so the screen that asked
  // gets its buttons (or its stage) back.
  lb::LogNotBuilt("ShareLog::OpenShareBoard", "the share board");
  NotifyBoardOpen();
  EndShare();
}

void ShareLog::NotifyBoardOpen() {
  if (handler_) handler_->OnShareBoardOpen();
}

void ShareLog::NotifyBoardShown() {
  if (handler_) handler_->OnShareBoardShown();
}

void ShareLog::EndShare() {
  GamePlay::IShareHandler* handler = handler_;
  target_ = -1;
  shareId_ = 0;
  handler_ = nullptr;
  if (handler) handler->OnShareBoardClose();
}

void ShareLog::ShareFromMainPage(int shareId, int target, const std::string& content) {
  const int platform = GamePlay::GetLoginPlatform();
  if (platform == GamePlay::kPlatformGuest) {
    ShowRefusal(TextId::kGuestCannotShare);
    return;
  }
  if (::IsPlatformAppInstalled(platform)) {
    if (EnabledRow(shareId)) ::ShareWithContent(shareId, target, content);
    return;
  }
  if (platform == GamePlay::kPlatformLumo) ShowRefusal(TextId::kLumoNotInstalled);
  if (platform == GamePlay::kPlatformPalaver) ShowRefusal(TextId::kNatterNotInstalled);
}

void ShareLog::Clear() {
  records_.clear();
  lastResult_ = -1;
  resultCount_ = 0;
}

// Reports are queued by finished shares, which come with the share board.
void ShareLog::SendShareReport() {
  if (!reportPending_) return;
  reportPending_ = false;
}
