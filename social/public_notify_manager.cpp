/*
 * Answers two server messages that reach HanderMessage. A notice list is filtered by each post's
 * display mode and the state stored for its id; the due notices go into due_ in order and the
 * popup is told to show them, or the flag the login waits for is set at once. A race information
 * answer fills the race fields of Game, may sign the player up and changes the stage. states_
 * holds the decisions of this run and replaces the stored map at each save. Init has to run first,
 * since it registers the message ids and the handler.
 */
#include "screens/kit/server_error.h"
#include "social/public_notify_manager.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/received_value.h"
#include "platform/log.h"
#include "screens/kit/race_notice_port.h"
#include "social/public_notify.h"
#include "ui/control.h"
#include "ui/window.h"

namespace GamePlay {

namespace {
constexpr int32_t kAutomaticSignUp = 1;
constexpr int kAutomaticKind = 1;
constexpr int32_t kNotStored = -1;
constexpr int32_t kSeen = 1;
constexpr int32_t kDue = 0;

// Stops at the first zero byte or after N characters, so a field that fills its whole array
// without a terminator is still read within bounds.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// flag1, the withdrawn mark, is not carried over, so the caller has to test it on the post itself.
// The two button pointers stay null until the popup lays out the page.
PublicNotice FromPost(const PostInfo& post) {
  PublicNotice n;
  n.id = static_cast<int32_t>(post.value1);
  n.value = static_cast<int32_t>(post.value2);
  n.raceFlag = post.flag2;
  n.displayMode = post.flag3;
  n.order = post.flag4;
  n.contentKind = post.flag5;
  n.title = FieldText(post.title);
  n.content = FieldText(post.picUrl);
  n.link = FieldText(post.link);
  return n;
}
}  // namespace

// The instance is never deleted, so the this captured by the constructor's listener stays valid
// until the process ends.
PublicNotifyManager* PublicNotifyManager::GetInstance() {
  static PublicNotifyManager* instance = new PublicNotifyManager();
  return instance;
}

PublicNotifyManager::PublicNotifyManager() {
  // A test that starts a fresh UI tree takes the popup and its pages away.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    // popup_ and the page buttons are plain pointers to controls that can be destroyed elsewhere.
    // Clearing them here keeps GetPopup from returning a dead window and FindNoticeByButton from
    // matching a stale address.
    if (popup_ == c) popup_ = nullptr;
    for (PublicNotice& n : due_) {
      if (n.itemButton1 == c) n.itemButton1 = nullptr;
      if (n.itemButton2 == c) n.itemButton2 = nullptr;
    }
  });
}

int PublicNotifyManager::Init() {
  // An id already wanted is skipped, so a second Init does not list it twice.
  for (int32_t id : {MsgId::kYARNFetchPostResponse, static_cast<int32_t>(kSubMessageId)})
    if (!WantsMessage(id)) m_msgIds.push_back(id);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  due_.clear();
  return 1;
}

void PublicNotifyManager::Update(float elapsedMs) {
  // Made on its first showing, not here: its release on the first frame
  // would take the shared sprite sets from the screens drawn next.
  if (popup_) popup_->Tick(elapsedMs);
}

// Returns null when Create makes no window, and then tries again at the next call, so callers have
// to test the result. The static_cast relies on Create giving a PublicNotifyImpl behind the Window
// pointer.
PublicNotifyImpl* PublicNotifyManager::GetPopup() {
  if (popup_ == nullptr) {
    popup_ = static_cast<PublicNotifyImpl*>(PublicNotify::Create());
    if (popup_) popup_->ReleaseSpriteSets();
  }
  return popup_;
}

MYUI::Window* PublicNotifyManager::GetWindow() { return GetPopup(); }

// The states stored in GameConfig are not touched here, so a notice saved there as seen is still
// seen when the next list comes.
void PublicNotifyManager::ResetForTesting() {
  due_.clear();
  states_.clear();
  if (popup_) popup_->SetVisible(false);
  popup_ = nullptr;
}

void PublicNotifyManager::SetNoticesDone() {
  if (Game* game = Game::GetInstance()) game->noticesFetched = true;
}

void PublicNotifyManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == static_cast<uint32_t>(MsgId::kYARNFetchPostResponse)) {
    OnNoticeList(record);
  } else if (record->head.msgId == kSubMessageId && record->subId == SubId::kFetchRaceInfoResponse) {
    OnRaceInformation(record);
  }
}

void PublicNotifyManager::OnNoticeList(const MessageRecord* record) {
  LB_LOG("PublicNotify: MsgID_YARN_FetchPost_Response");
  const auto* answer = record->Body<YARN_FetchPostResponse>();
  if (answer == nullptr) {
    LB_LOG("PublicNotifyManager::HanderMessage...the notice list has no body: the login goes on");
    SetNoticesDone();
    return;
  }
  GameConfig* config = GameConfig::GetInstance();
  // A refused list leaves due_ and states_ as they were. The done flag is set before the alert, so
  // the login does not depend on the player answering it.
  if (answer->result != 0) {
    SetNoticesDone();
    ShowMessageAlert("", config->GetErrorText(answer->result), config->GetTableText(TextId::kMessageOk));
    return;
  }
  due_.clear();
  int dueCount = 0;
  // A notice shown once is marked seen when it is shown; until then a
  // second copy of it in the same list must not be due as well.
  std::set<int32_t> dueOnce;
  // The count comes from the server and may be larger than the array: a count of 50 for an array
  // of 20 reads 20 posts.
  const size_t count = std::min<size_t>(answer->postCount, answer->posts.size());
  for (size_t k = 0; k < count; ++k) {
    const PostInfo& post = answer->posts[k];
    if (post.flag1 == kWithdrawn) continue;
    PublicNotice notice = FromPost(post);
    const int32_t stored = config->GetNoticeIndex(notice.id);
    bool listed = false;
    switch (notice.displayMode) {
      case PublicNotice::kOnce:
        // A stored 0 means the notice was due in an earlier list but never marked shown, so it is
        // due again, just as one with no stored state (-1) is.
        if ((stored == kDue || stored == kNotStored) && dueOnce.insert(notice.id).second) {
          listed = true;
          states_[notice.id] = kDue;
        } else {
          states_[notice.id] = kSeen;
        }
        break;
      case PublicNotice::kUntilLinkOpened:
        // No state is written while the link is unopened, so none is saved and the notice can be
        // due again with a later list. MarkNoticeRead writes the state that ends this.
        if (stored == kNotStored) listed = true;
        else states_[notice.id] = kSeen;
        break;
      case PublicNotice::kEveryLaunch:
        listed = true;
        states_[notice.id] = kDue;
        break;
      default:
        ++dueCount;  // counted, never listed
        break;
    }
    if (!listed) continue;
    ++dueCount;
    // Before the first of a greater order: equal orders keep message order.
    auto at = std::upper_bound(due_.begin(), due_.end(), notice.order,
                               [](int32_t order, const PublicNotice& n) { return order < n.order; });
    // With orders 1, 3, 3 held, a new 2 goes in at index 1 and a new 3 at the end. Inserting moves
    // elements, so no pointer into due_ may be kept across this loop.
    due_.insert(at, std::move(notice));
  }
  // Posts with an unknown display mode are counted too, so ShowNotices can be called while due_ is
  // empty.
  if (dueCount > 0) {
    if (PublicNotifyImpl* popup = GetPopup()) {
      // GetPopup leaves a new popup without its sprite sets, so they are loaded before the window
      // becomes visible.
      popup->LoadSpriteSets();
      if (!popup->Visible) popup->SetVisible(true);
      popup->ShowNotices();
    } else {
      LB_LOG("PublicNotifyManager::HanderMessage...the notice popup could not be made: the login goes on");
      SetNoticesDone();
    }
  } else {
    SetNoticesDone();
    if (popup_ && popup_->Visible) popup_->SetVisible(false);
  }
  SaveStates();
}

// The stored map is emptied first, so ids that no list of this run brought back drop out.
// OnNoticeList therefore records seen again for notices it does not list, and reads the stored
// states before it calls this.
void PublicNotifyManager::SaveStates() {
  std::map<int32_t, int32_t>& kept = GameConfig::GetInstance()->NoticeStates();
  kept.clear();
  for (const auto& [id, state] : states_) kept[id] = state;
  GameConfig::GetInstance()->SavePublicNotify();
}

void PublicNotifyManager::OnFinish(const std::string& name) {
  if (popup_) popup_->OnPictureDownloaded(name);
}

void PublicNotifyManager::OnError(const std::string& name) {
  // The popup shows its pages without this picture rather than waiting for
  // good: the notices it carries would otherwise never be shown.
  LB_LOG("PublicNotifyManager::OnError...%s could not be downloaded: its page shows no picture", name.c_str());
  if (popup_) popup_->OnPictureFailed(name);
  else SetNoticesDone();
}

void PublicNotifyManager::OnFileError(const std::string& name) { OnError(name); }

// The null test matters: a notice whose page has no buttons yet holds null in both pointers and
// would match. The result points into due_ and is good until the next list refills it.
PublicNotice* PublicNotifyManager::FindNoticeByButton(const MYUI::Control* control) {
  if (control == nullptr) return nullptr;
  for (PublicNotice& n : due_)
    if (n.itemButton1 == control || n.itemButton2 == control) return &n;
  return nullptr;
}

void PublicNotifyManager::MarkNoticeShown(const PublicNotice& notice) {
  // For an id without a state, operator[] adds 0, which equals kDue, so the notice goes on to be
  // marked. One already seen returns here, which spares a save each time its page is shown again.
  if (notice.displayMode != PublicNotice::kOnce || states_[notice.id] == kSeen) return;
  states_[notice.id] = kSeen;
  SaveStates();
}

void PublicNotifyManager::MarkNoticeRead(const PublicNotice& notice) {
  if (notice.displayMode != PublicNotice::kUntilLinkOpened) return;
  states_[notice.id] = kSeen;
  SaveStates();
}

void PublicNotifyManager::OnRaceInformation(const MessageRecord* record) {
  const auto* answer = record->Body<FetchRaceInfoResponse>();
  Game* game = Game::GetInstance();
  if (answer == nullptr || game == nullptr) return;
  if (answer->result != 0) {
    // The race held before is not the one asked about: an error signs up
    // for nothing.
    if (game->GetCurrentStageId() != StageId::kMainPage) game->ChangeStage(StageId::kMainPage);
    ScreenKit::ShowServerError(answer->result);
    return;
  }
  game->raceDivision = answer->division;
  game->raceAccountFlag = answer->signUpState;
  game->raceId = static_cast<int32_t>(
      ClampReceived("PublicNotifyManager::OnRaceInformation", "raceId", answer->raceId, 0, Game::kLargestRaceId));
  // Race 12 in division 3 gives the key 123, which is the id looked up among the MatchRow records
  // below.
  game->raceDivisionKey = game->raceDivision + game->raceId * 10;
  // Emptied before the lookup, so a key without a row does not leave the divisions of an earlier
  // race behind.
  game->raceDivisionIds.clear();
  const TableReader* tables = TableReader::GetInstance();
  const MatchRow* race = tables ? tables->Find<MatchRow>(game->raceDivisionKey) : nullptr;
  if (race == nullptr) {
    LB_LOG("PublicNotifyManager::HanderMessage...race key %d has no race row: the race screen is not opened",
           game->raceDivisionKey);
    return;
  }
  const int32_t rows = tables->Count<MatchRow>();
  // Gathers the ids of all rows that share the race's raceId, the row just found among them.
  for (int32_t i = 0; i < rows; ++i)
    if (const MatchRow* row = tables->Row<MatchRow>(i); row && row->raceId == race->raceId)
      game->raceDivisionIds.push_back(row->id);
  if (game->raceAccountFlag == 0 && race->signUpMode == kAutomaticSignUp)
    MessageManager::GetInstance()->SendRaceSignUp(game->raceId, kAutomaticKind);
  if (MYUI::Window* popup = RaceNotices().GetRaceNoticeWindow(); popup && popup->Visible) {
    popup->SetVisible(false);
    popup->ReleaseSpriteSets();
  }
  if (game->GetCurrentStageId() != StageId::kMusicRace) game->ChangeStage(StageId::kMusicRace);
}

}  // namespace GamePlay
