// [SECTION] index: start-up | receiving | showing and closing | filling |
// reward icons
#include "ranks/last_week_rank_manager.h"

#include <cstring>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/message_dispatcher.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screens/kit/screen_kit.h"
#include "ui/control.h"

namespace GamePlay {

namespace {

// Reward icons: one download priority, two attempts, the picture's own size.
constexpr int32_t kIconPriority = 1, kIconAttempts = 2;
// A reward of this type finds its icon by item id through the BuyNew table; other types go through
// iconOfType_.
constexpr int32_t kItemRewardType = 5;
constexpr const char* kRankingContainer = "FriendFloorReward";
constexpr const char* kRankingFolder = "icon/ranking";
constexpr const char* kItemContainer = "ItemIcon";
constexpr const char* kItemFolder = "icon/item";
// The length of ".png", which is cut off a file name to get back the key used in pending_.
constexpr size_t kPngSuffix = 4;

}  // namespace

// [SECTION] start-up

LastWeekRankManager* LastWeekRankManager::GetInstance() {
  // Never deleted, so the pointer held by the dispatcher and the one captured by the constructor's
  // listener stay valid until the program ends.
  static LastWeekRankManager* instance = new LastWeekRankManager();
  return instance;
}

LastWeekRankManager::LastWeekRankManager() {
  // Tests rebuild the UI tree; a popup gone with it is made again.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    // popup_ is converted to its Control base first, since that is the pointer the listener is
    // given. Without the reset, later tests of popup_ would read a destroyed window.
    if (popup_ && c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(popup_))) popup_ = nullptr;
  });
}

void LastWeekRankManager::Init() {
  popup_ = nullptr;
  pending_.clear();
  // Init may run again: the popup, waiting icons and icon map start afresh, but the flag keeps the
  // handler from being registered twice.
  if (!listening_) {
    m_msgIds.push_back(MsgId::kSubMessage);
    MessageDispatcher::GetInstance()->RegisterHandler(this);
    listening_ = true;
  }
  // Types 9 and 10 share one icon, as do 3 and 8, so two slots of one popup can wait for the same
  // file.
  iconOfType_ = {{7, "4001"}, {1, "4002"}, {11, "4003"}, {2, "4004"},
                 {9, "4005"}, {10, "4005"}, {3, "4006"}, {8, "4006"}};
}

void LastWeekRankManager::Update(int elapsedMs) { (void)elapsedMs; }

std::string LastWeekRankManager::IconOfType(int32_t type) const {
  auto it = iconOfType_.find(type);
  return it == iconOfType_.end() ? std::string() : it->second;
}

// [SECTION] receiving

void LastWeekRankManager::HanderMessage(const MessageRecord* record) {
  // The manager listens for the general sub-message id, so other sub-messages arrive here too and
  // are passed over.
  if (record == nullptr || record->KeyId() != SubId::kLastWeekRankNotify) return;
  const auto* body = record->Body<LastWeekRankNotify>();
  if (body == nullptr) return;
  // Copied, because the popup may be shown long after the message is gone. A newer record replaces
  // one not yet shown.
  record_ = *body;
  // A record that arrives while the popup shows waits for the next turn
  // unseen: the shown one is not redrawn under the player's eyes.
  if (popup_ == nullptr || !popup_->Visible) PopupQueue::GetInstance()->Add(this);
}

// [SECTION] showing and closing

void LastWeekRankManager::ShowPopup() {
  // Made at the first showing and used again afterwards, unless the listener in the constructor
  // has seen it destroyed.
  if (popup_ == nullptr) popup_ = static_cast<LastWeekRankUIImpl*>(LastWeekRank::Create());
  if (popup_ == nullptr) {
    LB_LOG("LastWeekRankManager::ShowPopup...no popup could be made; its turn passes");
    // The turn must be given back even when nothing was shown, or the queue would keep waiting for
    // a popup that nobody can close.
    PopupQueue::GetInstance()->PopFront(this);
    return;
  }
  popup_->SetListener(this);
  popup_->Open();
  FillPopup();
  ScreenKit::PlayButtonSound();
}

void LastWeekRankManager::ClosePopup() {
  // The visibility test lets one showing leave the queue once: a second close finds the popup
  // hidden and does not call PopFront again.
  if (popup_ == nullptr || !popup_->Visible) return;
  popup_->Close();
  PopupQueue::GetInstance()->PopFront(this);
  ScreenKit::PlayButtonSound();
}

// [SECTION] filling

void LastWeekRankManager::FillPopup() {
  LastWeekRankUIImpl* popup = popup_;
  if (popup == nullptr) return;
  const LastWeekRankRecord& r = record_;
  // The two flags select modes 1 to 4: flag2 set gives 1 or 2, flag2 clear gives 3 or 4, the lower
  // of each pair when flag1 is set. So flag2 = 0 with flag1 = 1 gives 3, and the starting 0 is
  // never passed on.
  int32_t mode = 0;
  if (r.flag2 != 0) mode = r.flag1 != 0 ? 1 : 2;
  else mode = r.flag1 != 0 ? 3 : 4;
  popup->SetSummary(mode, static_cast<int32_t>(r.value1), static_cast<int32_t>(r.rank));

  // Limited to the slots the popup has, so i is a valid slot below; rewards beyond that are not
  // shown.
  const int32_t rewards = static_cast<int32_t>(std::min<size_t>(r.rewards.size(), LastWeekRankUIImpl::kSlots));
  for (int32_t i = 0; i < rewards; ++i) {
    const RewardEntryInfo& reward = r.rewards[static_cast<size_t>(i)];
    popup->SetRewardCount(i, static_cast<int32_t>(reward.amount));
    if (reward.rewardType == kItemRewardType) {
      const BuyNewRow* row = TableHelper::GetInstance()->FindBuyNewByItem(static_cast<int32_t>(reward.itemId));
      // An item without a table row asks for the icon named "0".
      RequestRewardIcon(kItemContainer, std::to_string(row ? row->iconId : 0), i, kItemFolder);
    } else if (const std::string name = IconOfType(reward.rewardType); !name.empty()) {
      RequestRewardIcon(kRankingContainer, name, i, kRankingFolder);
    }
  }
  popup->LayoutRewardPanels(rewards);

  popup->FillRankList(std::span<const FriendFloorRankEntry>(r.entries.data(), r.entries.size()));
  FriendFloorRankEntry own;
  own.score = r.score;
  // The player's id is taken from the game, not from the record. At most one byte less than the
  // field is copied, which leaves room for a terminator.
  if (const Game* game = Game::GetInstance())
    std::memcpy(own.openId, game->openId, std::min(sizeof own.openId - 1, strnlen(game->openId, sizeof game->openId)));
  // Each copy takes the size of its destination, so the record's fields must be at least as large
  // as the entry's.
  std::memcpy(own.nickName, r.nickName, sizeof own.nickName);
  std::memcpy(own.text1, r.text1, sizeof own.text1);
  own.level = r.level;
  own.roleId = r.roleId;
  own.roleLevel = r.roleLevel;
  popup->SetSelfRow(own, static_cast<int32_t>(r.rank));
}

// [SECTION] reward icons

void LastWeekRankManager::RequestRewardIcon(const std::string& container, const std::string& name, int32_t slot,
                                            const std::string& folder) {
  // The name becomes part of a file path and of a URL, so one that fails the check is used for
  // neither.
  if (!lb::IsSafeComponent(name)) {
    LB_LOG("LastWeekRankManager::RequestRewardIcon...icon name \"%s\" is not one path component; no icon",
           name.c_str());
    return;
  }
  const std::string path = DownloadFile::CachesResRoot() + "/" + folder + "/" + name + ".png";
  if (FileExists(path.c_str())) {
    if (popup_) popup_->SetRewardIcon(slot, container, name, path);
    return;
  }
  // fresh is true just for the first slot that wants this icon. If slots 0 and 1 both need "4005",
  // slot 0 creates the entry and starts the download, while slot 1 joins the entry and returns. A
  // slot already listed is not added twice.
  auto [it, fresh] = pending_.try_emplace(name);
  for (const PendingRewardIcon& p : it->second)
    if (p.slot == slot) return;
  it->second.push_back({slot, name, path, container});
  if (!fresh) return;  // its download is on the way already
  // No slash is put between the base URL and the folder, so the base has to end with one.
  const std::string url = GameConfig::GetInstance()->GetSongResUrl() + folder + "/" + name + ".png";
  DownloadManager::GetInstance()->AddRequest(url, name + ".png", "res/" + folder, this, kIconPriority, kIconAttempts,
                                             0, 0);
}

void LastWeekRankManager::OnFinish(const std::string& name) {
  // Makes sure a name is left after the cut: "4005.png" gives the key "4005", while a name of four
  // characters or fewer gives none.
  if (name.size() <= kPngSuffix) return;
  auto it = pending_.find(name.substr(0, name.size() - kPngSuffix));
  if (it == pending_.end()) return;
  // The slots are moved out because erasing the entry destroys its vector. The entry goes even
  // when there is no popup, so a later request for this icon is not mistaken for one still
  // loading.
  const std::vector<PendingRewardIcon> slots = std::move(it->second);
  pending_.erase(it);
  if (popup_ == nullptr) return;
  for (const PendingRewardIcon& p : slots) popup_->SetRewardIcon(p.slot, p.container, p.name, p.path);
}

// Both error callbacks end here; why is the callback's name and is used in the log alone.
void LastWeekRankManager::DropPending(const std::string& fileName, const char* why) {
  LB_LOG("LastWeekRankManager::%s...icon %s not fetched; its slots keep their pictures", why, fileName.c_str());
  // Forgotten, so that the next showing asks for it again.
  if (fileName.size() > kPngSuffix) pending_.erase(fileName.substr(0, fileName.size() - kPngSuffix));
}

void LastWeekRankManager::OnError(const std::string& name) { DropPending(name, "OnError"); }

void LastWeekRankManager::OnFileError(const std::string& name) { DropPending(name, "OnFileError"); }

}  // namespace GamePlay
