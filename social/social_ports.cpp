/*
 * Forwards the screens' port calls to the social singletons and turns their answers into plain
 * values, flags and out parameters. Share calls go to ShareLog, role calls to RoleDataManager and
 * the picture loaders, and the rest to the level, profile, winner, notice and mail box objects.
 * Managers are looked up on each call; the one thing kept here is the loader in
 * ShowCurrentRolePicture. Where a role, row or stage may be absent, the method tests for it and
 * answers false, 0 or nothing.
 */
#include "social/social_ports.h"

#include "app/game.h"
#include "data/table_records.h"
#include "social/floor_sum_share_ui.h"
#include "social/inner_public_notify_manager.h"
#include "social/mail_box_stage.h"
#include "social/personal_information_stage.h"
#include "social/player_level.h"
#include "social/public_notify_manager.h"
#include "social/rank_change_share_ui.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "social/share_log.h"
#include "social/winner_notify_stage.h"
#include "social/winner_reward_pop.h"

namespace GamePlay {

bool SocialShares::CanShare(int32_t shareId) { return ShareLog::GetInstance()->CanShare(shareId); }
void SocialShares::ResetShareState(int32_t shareId) { ShareLog::GetInstance()->ResetShareState(shareId); }
// The port has no return value, so the log's answer ends here. After a refusal the handler has not
// been stored, and this call leads to no OnShareBoardClose for it.
void SocialShares::OpenShareBoard(int32_t shareId, IShareHandler* handler, int32_t target) {
  ShareLog::GetInstance()->OpenShareBoard(shareId, handler, target);
}
void SocialShares::ShareFromMainPage(int32_t shareId, int32_t target, const std::string& text) {
  ShareLog::GetInstance()->ShareFromMainPage(shareId, target, text);
}
void SocialShares::ClearShareRecords() { ShareLog::GetInstance()->Clear(); }
// May be called after ClearShareRecords, since clearing the records does not drop a pending
// report.
void SocialShares::SendShareReport() { ShareLog::GetInstance()->SendShareReport(); }
RankChangeShareView* SocialShares::CreateRankChangeShare() {
  return RankChangeShareUIImpl::Of(RankChangeShareUI::Create());
}
FloorSumShareView* SocialShares::CreateFloorSumShare() {
  FloorSumShareUIImpl* card = FloorSumShareUIImpl::Of(FloorSumShareUI::Create());
  // The texts are set before the caller gets the card. If there is no card, null is passed on and
  // the caller has to test for it.
  if (card) card->SetTexts();
  return card;
}

namespace {
RoleDataManager* RoleData() { return RoleDataManager::GetInstance(); }
RolePictureLoader* LoaderOf(MYUI::Picture* picture) { return RolePictureLoader::ForPicture(picture); }
}  // namespace

// False means there is no current role; neither picture has been touched then, and the caller
// decides what to show.
bool SocialRoles::ShowCurrentRolePicture(MYUI::Picture* picture, MYUI::Picture* defaultPicture) {
  const RolePtr role = RoleData()->GetCurrentRole();
  if (!role) return false;
  // One loader serves every call of this method and is made on the first call that finds a role.
  // The other picture methods here ask for the loader of their picture instead.
  static RolePictureLoader* loader = RolePictureLoader::Construct();
  // The loader gets a bare pointer; the local role keeps its hold on the object until the call
  // returns.
  loader->SetRolePictureWithOwner(picture, defaultPicture, role.get());
  return true;
}
int32_t SocialRoles::GetRolePictureId(int32_t roleId) { return RoleData()->GetRolePictureId(roleId); }
bool SocialRoles::HasCurrentRole() { return RoleData()->HasCurrentRole(); }
int32_t SocialRoles::GetCurrentRolePictureId() { return RoleData()->GetCurrentRolePictureId(); }
int32_t SocialRoles::GetCurrentRoleLevel() { return RoleData()->GetCurrentRoleLevel(); }
// Takes a picture id, unlike ShowRolePicture, which takes a role id and looks up the picture id
// itself.
void SocialRoles::ShowRoleHead(MYUI::Picture* picture, int32_t pictureId) {
  LoaderOf(picture)->SetPictureById(picture, pictureId, "head", "RoleHead");
}
void SocialRoles::ResetRoleHead(MYUI::Picture* picture) { LoaderOf(picture)->Reset(); }
// Without a current role the picture keeps whatever it showed before.
void SocialRoles::ShowCurrentRoleHd(MYUI::Picture* picture) {
  const RolePtr role = RoleData()->GetCurrentRole();
  if (role) LoaderOf(picture)->SetRolePicture(picture, role.get());
}
int32_t SocialRoles::ApplyRoleBonus(int32_t value) { return RoleData()->ApplyBonusPercent(value, true, 0); }
void SocialRoles::ShowRolePicture(MYUI::Picture* picture, int32_t roleId) {
  LoaderOf(picture)->SetPictureById(picture, RoleData()->GetRolePictureId(roleId), "hd", "RoleHD");
}
// The name is written only on success; on false the caller's string is unchanged.
bool SocialRoles::FindOwnedRoleName(int32_t roleId, std::string& name) {
  const RolePtr role = RoleData()->FindRole(roleId);
  if (role == nullptr) return false;
  name = role->Name;
  return true;
}
// Both out parameters are written together or not at all, so they hold row data only when this
// returns true.
bool SocialRoles::FindTimeLimitRole(int32_t id, std::string& name, int32_t& level) {
  const TimeLimitCharacterRow* row = RoleData()->FindTimeLimitRoleRow(id);
  if (row == nullptr) return false;
  name = row->name.str();
  level = row->level;
  return true;
}
int32_t SocialRoles::GetOwnedRoleLevel(int32_t roleId) {
  const RolePtr role = RoleData()->FindRole(roleId);
  // 0 stands for a role that was not found, so callers need no separate ownership test.
  return role ? role->Level : 0;
}

int32_t SocialPlayers::GetPlayerLevel() { return PlayerLevel::GetInstance()->Level; }
void SocialPlayers::ShowOwnProfile() { PersonalInformationStage::GetInstance()->ShowOwnInformation(); }
void SocialPlayers::ShowPlayerInformation(const PlayerCard& card) {
  // The card is unpacked by position, so a change to the parameter order of the stage's method has
  // to be repeated here.
  PersonalInformationStage::GetInstance()->ShowPlayerInformation(card.openId, card.level, card.nickname,
                                                                  card.rolePictureId, card.pvpLevel, card.noble,
                                                                  card.vip);
}

// The caller has made the notice's stage current already.
void SocialWinners::ShowWinnerNotice(int32_t score, int32_t returnStage) {
  Game* game = Game::GetInstance();
  // A missing game, a stage that is not there or one of another class all end as null, and then no
  // notice is shown.
  if (auto* stage = dynamic_cast<WinnerNotifyStage*>(game ? game->FindStage(WinnerNotifyStage::kStageId) : nullptr))
    stage->ShowNotice(score, returnStage);
}
void SocialWinners::ShowWinnerRewardDesc() { WinnerRewardPop::GetInstance()->ShowRewardDesc(); }

// Reads the flag without clearing it, so asking again gives the same answer until the manager
// changes it.
bool SocialNotices::HasNewInnerNotices() { return InnerPublicNotifyManager::GetInstance()->newFlag; }
MYUI::Window* SocialNotices::GetPublicNoticeWindow() { return PublicNotifyManager::GetInstance()->GetWindow(); }
void SocialNotices::SendFetchMessageCount() { NewMessageBoxStage::GetInstance()->SendFetchMessageCount(); }
void SocialNotices::CloseMainPagePopups() { InnerPublicNotifyManager::GetInstance()->Close(); }

}  // namespace GamePlay
