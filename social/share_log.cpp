#include "social/share_log.h"

#include "app/login_platform.h"
#include "app/native_alert.h"
#include "app/shell_bridge.h"
#include "data/game_config.h"
#include "data/table_helper.h"

namespace {
using GamePlay::GameConfig;
using GamePlay::ShareRow;
using GamePlay::TableHelper;

constexpr int32_t kSharingOffParam = 201;
constexpr int32_t kGuestText = 1700, kPalaverAppText = 1141, kLumoAppText = 1142, kOkText = 1062;

void ShowRefusal(int32_t text) {
  GameConfig* config = GameConfig::GetInstance();
  ShowMessageBox("", config->GetTableText(text), config->GetTableText(kOkText));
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
}

// Shares are recorded by the share board, which is not built yet: no id is
// ever shared to both targets.
bool ShareLog::CanShare(int shareId) const {
  if (TableHelper::GetInstance()->GetSysParam(kSharingOffParam) > 0) return false;
  return EnabledRow(shareId) != nullptr;
}

void ShareLog::ShareFromMainPage(int shareId, int target, const std::string& content) {
  const int platform = GamePlay::GetLoginPlatform();
  if (platform == GamePlay::kPlatformGuest) {
    ShowRefusal(kGuestText);
    return;
  }
  if (::IsPlatformAppInstalled(platform)) {
    if (EnabledRow(shareId)) ::ShareWithContent(shareId, target, content);
    return;
  }
  if (platform == GamePlay::kPlatformLumo) ShowRefusal(kLumoAppText);
  if (platform == GamePlay::kPlatformPalaver) ShowRefusal(kPalaverAppText);
}

void ShareLog::Clear() {
  lastResult_ = -1;
  resultCount_ = 0;
  reportPending_ = false;
}

// Reports are queued by finished shares, which come with the share board.
void ShareLog::SendShareReport() {
  if (!reportPending_) return;
  reportPending_ = false;
}
