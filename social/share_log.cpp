#include "social/share_log.h"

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
