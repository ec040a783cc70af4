// [SECTION] index: names | pictures and defaults | pending requests |
// asking the server | answers and downloads
#include "screens/kit/player_data_helper.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "platform/services.h"
#include "ui/control.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace GamePlay {

namespace {

// A text field of a received record, up to its terminator or its end.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

bool IsHttpAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// strnlen bounds the read in case the id fills its array without a terminator. Without a game
// object the id is empty.
std::string OwnOpenId() { return gGame ? std::string(gGame->openId, strnlen(gGame->openId, sizeof gGame->openId)) : ""; }

}  // namespace

PlayerDataHelper* PlayerDataHelper::GetInstance() {
  // Never deleted, so the pointer the constructor registers with the dispatcher stays valid until
  // the process ends.
  static PlayerDataHelper* instance = new PlayerDataHelper();
  return instance;
}

PlayerDataHelper::PlayerDataHelper() {
  m_msgIds = {MsgId::kFetchHeadUrlResponse};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

// ---------------------------------------------------------------------------
// [SECTION] Names

void PlayerDataHelper::SetSelfName(MYUI::Label* label, int32_t maxWidth) {
  if (label == nullptr) return;
  const std::string name = MessageManager::GetInstance()->GetNickname();
  TextUtil::GetInstance()->FitName(label, name.c_str(), maxWidth);
}

int32_t PlayerDataHelper::SetName(MYUI::Label* label, const char* utf8, int32_t maxWidth) {
  return TextUtil::GetInstance()->FitName(label, utf8, maxWidth);
}

// ---------------------------------------------------------------------------
// [SECTION] Pictures and defaults

int32_t PlayerDataHelper::SetSelfHead(MYUI::Control* picture) { return SetHeadPicture(OwnOpenId(), picture, 0); }

int32_t PlayerDataHelper::SetHeadPicture(const std::string& openId, MYUI::Control* picture, int32_t requestNow) {
  if (picture == nullptr) return 0;
  // Anything but 1 means the picture is not in the control yet, whether it waits for a download or
  // could not be applied, so the default head stands in.
  if (QueuePicture(PicDownload(PicDownload::kProfile, openId, picture), requestNow) == 1) return 1;
  SetDefaultHead(picture);
  return 0;
}

void PlayerDataHelper::SetTitlePicture(const std::string& name, MYUI::Control* picture) {
  if (picture == nullptr) return;
  // The request only joins the list here; its download starts with the next RequestPendingHeads.
  QueuePicture(PicDownload(PicDownload::kItemPic, name, picture), 0);
}

void PlayerDataHelper::SetDefaultHead(MYUI::Control* picture) {
  SetBackImage(picture, MYUI::ImageRef::FromPicture(kDefaultHead));
}

void PlayerDataHelper::SetDefaultSurviveHead(MYUI::Control* picture) {
  SetBackImage(picture, MYUI::ImageRef::FromPicture(kDefaultSurviveHead));
}

// ---------------------------------------------------------------------------
// [SECTION] Pending requests

int32_t PlayerDataHelper::QueuePicture(const PicDownload& request, int32_t requestNow) {
  // A request that needs no download never enters the list, so if applying it fails nothing tries
  // again later. The copy is there because the request is const.
  if (!request.NeedsDownload()) return PicDownload(request).ApplyPicture() ? 1 : 0;
  AddPending(request);
  if (requestNow == 1) RequestPendingHeads();
  return 0;
}

void PlayerDataHelper::AddPending(const PicDownload& request) {
  // An equal request is kept once, so filling the same row again does not make it wait twice.
  if (std::find(pending_.begin(), pending_.end(), request) == pending_.end()) pending_.push_back(request);
}

void PlayerDataHelper::CancelPicture(const MYUI::Control* control, int32_t withDescendants) {
  std::erase_if(pending_, [&](const PicDownload& p) {
    const MYUI::Control* c = p.GetControl();
    // Requests without a control are kept, which also means that a null argument cancels nothing.
    if (c == nullptr) return false;
    return c == control || (withDescendants == 1 && control && control->ContainsDescendant(c));
  });
}

// ---------------------------------------------------------------------------
// [SECTION] Asking the server

void PlayerDataHelper::RequestPendingHeads() {
  std::vector<std::string> batch;
  // Asking does not take requests off the list: they stay until OnFinish shows them or
  // CancelPicture drops them.
  for (PicDownload& p : pending_) {
    DownloadFile::Base* file = p.GetFile();
    switch (p.GetKind()) {
      case PicDownload::kSongTitle:
      case PicDownload::kSongCoverBigThumb:
        p.NotifyFile(this);
        break;
      case PicDownload::kItemPic:
        // The address is built from the file's name: an item named 1204 is fetched from
        // icon/item/1204.png under the song resource address.
        if (file) file->SetRemoteUrl(GameConfig::GetInstance()->GetSongResUrl() + "icon/item/" + file->GetName() + ".png");
        p.NotifyFile(this);
        break;
      case PicDownload::kProfile:
        // A head that already has its address was answered before and is not asked for again.
        if (!file || !file->GetRemoteUrl().empty()) break;
        batch.push_back(file->GetName());
        if (batch.size() >= kHeadsPerRequest) {
          SendHeadUrlRequest(batch);
          batch.clear();
        }
        break;
      default:
        break;
    }
  }
  // Sends the remainder even when it is empty: 45 waiting heads make requests of 20, 20 and 5, and
  // 40 make 20, 20 and 0.
  SendHeadUrlRequest(batch);
}

void PlayerDataHelper::SendHeadUrlRequest(const std::vector<std::string>& openIds) {
  MessageManager* manager = MessageManager::GetInstance();
  // Nothing is lost when not logged in: the heads still wait without an address, so a later
  // RequestPendingHeads picks them up.
  if (!manager->m_bLoggedIn) return;
  MessageRecord& r = manager->PrepareRequest();
  auto& body = proto::PrepareBody<FetchHeadUrlRequest>(r);
  for (const std::string& id : openIds) {
    // Counts the ids really added, so one skipped for its length does not use up a place.
    if (body.players.size() >= kHeadsPerRequest) break;
    // The field keeps one byte for its terminator: a longer id would be
    // cut to another player's.
    if (id.size() >= sizeof(OpenIdInfo::openId)) {
      LB_LOG("PlayerDataHelper::SendHeadUrlRequest an open id of %zu bytes does not fit, not asked", id.size());
      continue;
    }
    OpenIdInfo info;
    std::memcpy(info.openId, id.data(), id.size());
    body.players.push_back(info);
  }
  body.playerCount = static_cast<uint8_t>(body.players.size());
  manager->SendMsg(r);
}

// ---------------------------------------------------------------------------
// [SECTION] Answers and downloads

void PlayerDataHelper::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != MsgId::kFetchHeadUrlResponse) return;
  const auto* a = record->Body<FetchHeadUrlResponse>();
  if (a == nullptr) return;
  // On an error the waiting heads keep their empty address and are asked for again by the next
  // RequestPendingHeads.
  if (a->value1 != 0) {
    ShowMessageBox("", GameConfig::GetInstance()->GetErrorText(a->value1),
                   GameConfig::GetInstance()->GetTableText(TextId::kMessageOk));
    return;
  }
  // The announced count is not relied on beyond the entries received: a count of 20 with 3 entries
  // reads 3.
  const size_t count = std::min<size_t>(a->playerCount, a->players.size());
  for (size_t i = 0; i < count; ++i) {
    const std::string id = FieldText(a->players[i].openId, sizeof a->players[i].openId);
    const std::string url = FieldText(a->players[i].headUrl, sizeof a->players[i].headUrl);
    if (!TakeHeadAddress(id, url))
      LB_LOG("PlayerDataHelper::HanderMessage head address of entry %zu is not http or https, skipped", i);
  }
}

bool PlayerDataHelper::TakeHeadAddress(const std::string& openId, const std::string& url) {
  if (!IsHttpAddress(url)) return false;
  // Goes through the whole list without stopping at a match, since several controls may wait for
  // the same player's head.
  for (PicDownload& p : pending_) {
    DownloadFile::Base* file = p.GetFile();
    if (p.GetKind() != PicDownload::kProfile || !file || file->GetName() != openId) continue;
    file->SetRemoteUrl(url);
    p.NotifyFile(this);
  }
  // True means the address was acceptable, even when no request was waiting for it.
  return true;
}

// The finished file's name is not used: each finish checks the whole list, so one download can
// serve several controls.
void PlayerDataHelper::OnFinish(const std::string&) {
  // By index: putting a picture in place may not add or remove requests,
  // but the list is walked as it stands after each removal.
  for (size_t i = 0; i < pending_.size();) {
    PicDownload& p = pending_[i];
    const DownloadFile::Base* file = p.GetFile();
    // Requests still lacking an address or a complete file keep their place for a later finish.
    if (!file || file->GetRemoteUrl().empty() || !p.IsFileReady()) {
      ++i;
      continue;
    }
    // The control is checked first, so no picture is applied to one that is gone. QueuePicture
    // gets a copy because it may work on the list that p refers into. If the picture cannot be
    // applied, the request stays and is tried at the next finish.
    if (!p.IsControlAlive() || QueuePicture(PicDownload(p), 0) == 1) {
      // The index is not advanced after a removal, because the next request has moved into this
      // place.
      pending_.erase(pending_.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

}  // namespace GamePlay
