/*
 * Carries a share from the screen's request to the platform's answer and the server report.
 * OpenShareBoard checks the login, the app and the table row, then stores the id, target and
 * handler that Update, the Notify methods and EndShare rely on. ProcessShare sends the picture and
 * notes what went out, so OnShareResult can still match an answer after EndShare has cleared the
 * running share. A success marks a record, which CanShare and IsShared read, and leaves one
 * pending report for SendShareReport. Text shares bypass the board and the records.
 */
#include "social/share_log.h"

#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "app/share_handler.h"
#include "app/shell_bridge.h"
#include "core/login_platform.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "social/share_board.h"

namespace {
using GamePlay::GameConfig;
using GamePlay::ShareRow;
using GamePlay::TableHelper;

constexpr int32_t kSharingOffParam = 201;
// The activity event of a picture share and the operation of a successful
// one, as the server counts them.
constexpr int kActivityPictureShared = 2;
constexpr int kOperationShareSucceeded = 53;
// The invitation query is built in a buffer of this size and cut to it.
constexpr size_t kInviteQueryBytes = 512;

void ShowRefusal(int32_t text) {
  GameConfig* config = GameConfig::GetInstance();
  ShowMessageBox("", config->GetTableText(text), config->GetTableText(TextId::kMessageOk));
}

// Refusal texts when the platform's app is missing: picture shares and
// text shares word it differently.
void RefuseMissingPictureApp(int platform) {
  // Other platforms get no message here; the callers still stop the share.
  if (platform == GamePlay::kPlatformPalaver) ShowRefusal(TextId::kNatterCannotShare);
  if (platform == GamePlay::kPlatformLumo) ShowRefusal(TextId::kLumoCannotShare);
}

const ShareRow* Row(int shareId) { return TableHelper::GetInstance()->FindShare(shareId); }

// A missing row and a row with flag5 at 0 both come back as null, so callers need one test for
// both.
const ShareRow* EnabledRow(int shareId) {
  const ShareRow* row = Row(shareId);
  return row && row->flag5 != 0 ? row : nullptr;
}

GamePlay::ShareBoardUIImpl* Board() { return GamePlay::ShareBoardUIImpl::GetInstance(); }
}  // namespace

ShareLog* ShareLog::GetInstance() {
  // Created on the first call and never deleted. ResetForTesting assigns over this same object, so
  // pointers to it stay valid.
  static ShareLog* instance = new ShareLog();
  return instance;
}

void ShareLog::Update(int elapsedMs) {
  // Id 0 means idle: EndShare sets it, and the board gets no more time from here until another
  // share starts.
  if (shareId_ <= 0) return;
  if (GamePlay::ShareBoardUIImpl* board = Board()) board->Update(elapsedMs);
}

// [SECTION] Records

const ShareLog::Record* ShareLog::Find(int shareId) const {
  // OnShareResult adds a record only when the id has none, so the first match is the only one. The
  // pointer refers into the vector and must not be kept across a success that adds a record or
  // across Clear.
  for (const Record& r : records_)
    if (r.shareId == shareId) return &r;
  return nullptr;
}

bool ShareLog::CanShare(int shareId) const {
  if (TableHelper::GetInstance()->GetSysParam(kSharingOffParam) > 0) return false;
  if (EnabledRow(shareId) == nullptr) return false;
  const Record* record = Find(shareId);
  // One target is not enough to end sharing: with zone true and session false the id may still be
  // shared, and only both marks together give false.
  return record == nullptr || !(record->zone && record->session);
}

void ShareLog::ResetShareState(int shareId) {
  // The record stays in the list with both marks off, and the next success for the id reuses it.
  for (Record& r : records_)
    if (r.shareId == shareId) r.zone = r.session = false;
}

bool ShareLog::IsShared(int shareId, int target) const {
  const Record* record = Find(shareId);
  if (record == nullptr) return false;
  return target == kTargetZone ? record->zone : target == kTargetSession ? record->session : false;
}

// A pending report and its id are left alone, so a success from before Clear can still be sent by
// SendShareReport.
void ShareLog::Clear() {
  records_.clear();
  lastResult_ = -1;
  resultCount_ = 0;
}

// [SECTION] One share: the board, the targets, the answer

bool ShareLog::OpenShareBoard(int shareId, GamePlay::IShareHandler* handler, int target) {
  const int platform = GamePlay::GetLoginPlatform();
  if (platform == GamePlay::kPlatformGuest) {
    ShowRefusal(TextId::kGuestCannotShare);
    return false;
  }
  if (!::IsPlatformAppInstalled(platform)) {
    RefuseMissingPictureApp(platform);
    return false;
  }
  // All checks come before the first assignment below, so a refusal leaves a share that is already
  // running unchanged.
  if (EnabledRow(shareId) == nullptr) return false;
  GamePlay::ShareBoardUIImpl* board = Board();
  if (board == nullptr) {
    LB_LOG("ShareLog::OpenShareBoard: no share board to open for %d", shareId);
    return false;
  }
  // Stored before the board opens, so that a notification raised during Open reaches this handler
  // and finds the right id.
  handler_ = handler;
  target_ = target;
  shareId_ = shareId;
  board->Open(shareId, target_);
  return true;
}

void ShareLog::ProcessShare(int target) {
  const int platform = GamePlay::GetLoginPlatform();
  if (platform == GamePlay::kPlatformGuest) {
    ShowRefusal(TextId::kGuestCannotShare);
    return;
  }
  if (!::IsPlatformAppInstalled(platform)) {
    RefuseMissingPictureApp(platform);
    return;
  }
  LB_LOG("ShareLog::ProcessShare%d", target);
  target_ = target;
  LB_LOG("ShareLog::m_stHandler");
  // Asked per target: an id already sent to the session can still go to the zone.
  if (IsShared(shareId_, target)) return;
  LB_LOG("ShareLog::IsShared=false");
  // Noted before the platform call, so an answer finds them however early it comes, and they
  // outlive EndShare.
  sentShareId_ = shareId_;
  sentTarget_ = target;
  ::ShareWithPhoto(shareId_, target);
  GamePlay::MessageManager::GetInstance()->SendActivityEvent(kActivityPictureShared, shareId_);
}

void ShareLog::NotifyBoardOpen() {
  if (handler_) handler_->OnShareBoardOpen();
}

void ShareLog::NotifyBoardShown() {
  if (handler_) handler_->OnShareBoardShown();
}

void ShareLog::EndShare() {
  // The handler is copied and the log made idle before the callback. If the callback came first, a
  // share opened from within it would be wiped by the assignments here. The sent id and target are
  // kept on purpose for a late answer.
  GamePlay::IShareHandler* handler = handler_;
  target_ = kTargetNone;
  shareId_ = 0;
  handler_ = nullptr;
  if (handler) handler->OnShareBoardClose();
}

// Each answer is counted, but only flag 0 changes the records. Example: share 101 goes to target 1
// and the board is closed, so shareId_ is 0 when the answer 0 arrives; id becomes 101, target
// becomes 1, and the zone mark of record 101 is set.
void ShareLog::OnShareResult(int flag) {
  lastResult_ = flag;
  ++resultCount_;
  if (flag == 0) {
    int id = shareId_, target = target_;
    // The close button may have made the log idle before the platform
    // answered: the answer belongs to the picture that went out.
    if (id == 0 && sentShareId_ > 0) {
      id = sentShareId_;
      target = sentTarget_;
      LB_LOG("ShareLog::OnShareResult: the share had ended; recorded for %d to target %d", id, target);
    }
    if (id == 0) {
      LB_LOG("ShareLog::OnShareResult: a success without a share; nothing recorded");
    } else {
      // There is one slot for the report: a further success before it is sent replaces the id.
      reportPending_ = true;
      reportShareId_ = id;
      Record* record = nullptr;
      for (Record& r : records_)
        if (r.shareId == id) {
          record = &r;
          break;
        }
      // The reference points into the vector, so it is used only until the next insertion, which
      // cannot happen within this call.
      if (record == nullptr) record = &records_.emplace_back(Record{id, false, false});
      if (target == kTargetZone) record->zone = true;
      if (target == kTargetSession) record->session = true;
    }
  }
  // A target that is now shared turns its button off, on a hidden board too.
  if (GamePlay::ShareBoardUIImpl* board = Board()) board->RefreshButtons();
}

void ShareLog::SendShareReport() {
  // Makes repeated calls harmless: one success gives at most one report.
  if (!reportPending_) return;
  GamePlay::MessageManager::GetInstance()->SendOperationReport(kOperationShareSucceeded, reportShareId_);
  reportPending_ = false;
}

// [SECTION] Text shares

void ShareLog::ShareFromMainPage(int shareId, int target, const std::string& content) {
  const int platform = GamePlay::GetLoginPlatform();
  if (platform == GamePlay::kPlatformGuest) {
    ShowRefusal(TextId::kGuestCannotShare);
    return;
  }
  if (::IsPlatformAppInstalled(platform)) {
    if (EnabledRow(shareId) == nullptr) return;
    // The platform's answer to this text is no picture's: it must not be
    // taken for a late answer to the last picture share.
    sentShareId_ = 0;
    // With no board share running, a success now finds id 0 in OnShareResult and is logged without
    // being recorded or reported.
    sentTarget_ = kTargetNone;
    ::ShareWithContent(shareId, target, content);
    return;
  }
  if (platform == GamePlay::kPlatformLumo) ShowRefusal(TextId::kLumoNotInstalled);
  if (platform == GamePlay::kPlatformPalaver) ShowRefusal(TextId::kNatterNotInstalled);
}

std::string ShareLog::GetMessageKey(int shareId) const {
  const ShareRow* row = Row(shareId);
  // A missing row gives -1, which matches no case below and ends in the general invitation key.
  const int type = row ? row->f4 : -1;
  if (type == 2 || type == 5) return "MSG_friend_exceed";
  if (type == 3) return "MSG_heart_send";
  return "MSG_INVITE";
}

std::string ShareLog::BuildInviteLink(int shareId) const {
  std::string base = GameConfig::GetInstance()->GetTableText(TextId::kInviteLinkBase);
  if (base.empty()) base = kDefaultInviteBase;
  // Stays in use for a missing row and for types outside 2 to 5.
  const char* tag = "gameobj.msg_invite";
  if (const ShareRow* row = Row(shareId)) {
    switch (row->f4) {
      case 2: tag = "gameobj.msg_show"; break;
      case 3: tag = "gameobj.msg_heart"; break;
      case 4: tag = "gameobj.msg_ pvp"; break;  // the blank is what the game centre counts
      case 5: tag = "gameobj.msg_exceed"; break;
      default: break;
    }
  }
  const std::string appId = ::GetSdkAppId(GamePlay::kPlatformLumo);
  std::string openId;
  // The length is bounded by the array, so an id that fills it without a terminating zero is not
  // read past its end. Without a game the sender stays empty.
  if (gGame) openId.assign(gGame->openId, strnlen(gGame->openId, sizeof gGame->openId));
  char query[kInviteQueryBytes];
  // At most 511 characters and the terminator fit. The tag comes last, so overlong ids cost the
  // tag first.
  std::snprintf(query, sizeof query, "pf=invite&plat=lumo&appid=%s&from=%s&senderOpenid=%s&ADTAG=%s", appId.c_str(),
                "iphonelumo", openId.c_str(), tag);
  // Nothing is put between the two parts, so a base from the text table has to bring its own
  // question mark, as the default does.
  return base + query;
}
