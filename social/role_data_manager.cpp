/*
 * Keeps the player's roles and which of them is current, and answers questions about both. A
 * successful login requests the role list; ApplyRoleList replaces all records with it, later
 * messages change single records, and an event tells the rest of the game. currentId_ is the id
 * last chosen and current_ its record, which is null when the list has none. The getters for the
 * current role go through CheckCurrentRole, which can switch to the default role and send a new
 * request, so asking may change state.
 */
#include "social/role_data_manager.h"

#include <algorithm>
#include <limits>

#include "app/game.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_451_487.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace GamePlay {

namespace {

constexpr int32_t kDefaultRoleParam = 105;
constexpr int32_t kBonusProperty = 14;
constexpr uint8_t kAddRole = 0, kRemoveRole = 1;

// Read from the system parameters at each call, so no copy of the default role id has to be kept
// up to date.
int32_t DefaultRoleId() { return TableHelper::GetInstance()->GetSysParam(kDefaultRoleParam); }

}  // namespace

RoleDataManager* RoleDataManager::GetInstance() {
  static RoleDataManager* instance = new RoleDataManager();
  return instance;
}

// Registration happens here, so GetInstance has to be called before the login answer arrives or
// the role list is not requested by it.
RoleDataManager::RoleDataManager() {
  m_msgIds = {MsgId::kSubMessage, MsgId::kLoginResponse};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

void RoleDataManager::ResetForTesting() {
  roles_.clear();
  current_.reset();
  currentId_ = 0;
  fetchPending_ = false;
  fetchSentAt_ = 0;
  fallbackLogged_ = false;
}

void RoleDataManager::SetRolesForTesting(std::vector<RolePtr> roles, int32_t currentId) {
  ResetForTesting();
  roles_ = std::move(roles);
  SetCurrentRole(currentId);
}

// The flag and the send time belong together: CheckCurrentRole reads both to hold back a second
// request until kFetchRetryMs has passed.
void RoleDataManager::RequestRoles() {
  fetchPending_ = true;
  fetchSentAt_ = GetTimeMs();
  MessageManager::GetInstance()->SendFetchRoleData();
}

// A case that ends in break reaches the event at the bottom even if the answer failed or had no
// body. The login answer and unknown sub messages return before it.
void RoleDataManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kLoginResponse) {
    const auto* login = record->Body<LoginResponse>();
    if (login && login->result == 0) RequestRoles();
    return;
  }
  if (record->head.msgId != MsgId::kSubMessage) return;
  switch (record->subId) {
    case SubId::kFetchRoleDataResponse:
      if (const auto* list = record->Body<FetchRoleDataResponse>()) ApplyRoleList(list->roleList);
      break;
    case SubId::kRoleInfoResponse:
    case SubId::kRoleUpgradeResponse: {
      // Both answers are read through one pointer type, so RoleUpgradeResponse has to stay
      // convertible to RoleInfoResponse.
      const RoleInfoResponse* answer = record->subId == SubId::kRoleInfoResponse
                                           ? record->Body<RoleInfoResponse>()
                                           : record->Body<RoleUpgradeResponse>();
      // An answer about a role that is not listed changes nothing: records are added by the full
      // list and by the add notice below.
      if (answer && answer->result == 0)
        if (RolePtr role = FindRole(answer->role.roleId)) role->SetInfo(answer->role);
      // A purchase or upgrade sent again, which its first copy had made
      // (that answer lost): the role list shows the account's levels.
      if (answer && answer->result == ErrorId::kTakenAlready) RequestRoles();
      break;
    }
    case SubId::kChangeRoleResponse: {
      const auto* answer = record->Body<ChangeRoleResponse>();
      if (answer && answer->result == 0) SetCurrentRole(answer->roleId);
      break;
    }
    case SubId::kRoleChangeNotify: {
      const auto* change = record->Body<RoleChangeNotify>();
      if (change == nullptr) break;
      const int32_t id = change->role.roleId;
      if (change->operation == kRemoveRole) {
        // Holders of the record keep it; only the list lets go.
        auto it = std::find_if(roles_.begin(), roles_.end(), [id](const RolePtr& r) { return r->RoleId == id; });
        if (it != roles_.end()) roles_.erase(it);
        // currentId_ keeps the removed id. The next CheckCurrentRole finds no record and moves to
        // the default role, unless an add notice for the same id comes first and links it again.
        if (current_ && current_->RoleId == id) current_.reset();
      } else if (change->operation == kAddRole) {
        // A role already listed is updated in place, so holders of its record see the new values,
        // and a full list does not stop such an update.
        RolePtr role = FindRole(id);
        if (!role) {
          if (roles_.size() >= kMaxRoles) {
            LB_LOG("RoleDataManager::HanderMessage...role %d not added: the list holds %zu roles", id, roles_.size());
            break;
          }
          role = std::make_shared<RoleDetailInfo>();
          roles_.push_back(role);
        }
        role->SetInfo(change->role);
        // The current id can be known before its record: SetCurrentRole(7) with no role 7 listed
        // leaves current_ null and currentId_ at 7, and adding role 7 then joins the two. The test
        // for 0 keeps the id that means no role from matching.
        if (!current_ && currentId_ == id && id != 0) current_ = role;
      }
      break;
    }
    case SubId::kRoleLevelNotify: {
      const auto* price = record->Body<RoleLevelNotify>();
      if (price)
        if (RolePtr role = FindRole(price->roleId)) {
          // This message changes the discount fields and leaves the role's Level alone.
          role->DiscountPercent = price->value1;
          role->DiscountedPrice = price->value2;
        }
      break;
    }
    default:
      return;  // not a role message: no event
  }
  EventManager::GetInstance()->PostEvent(GameEvent::kRoleDataChanged);
}

// Every record is made anew. Code that still holds a RolePtr from before keeps the old object
// alive, but later messages no longer update it.
void RoleDataManager::ApplyRoleList(const RoleList& list) {
  roles_.clear();
  const size_t count = std::min<size_t>(list.roleCount, kMaxRoles);
  for (size_t i = 0; i < count; ++i) {
    auto role = std::make_shared<RoleDetailInfo>();
    role->SetInfo(list.roles[i]);
    // Tested after SetInfo, which fills RoleId. Entries with an id of 0 or less are dropped, so
    // the list can be shorter than the count.
    if (role->RoleId > 0) roles_.push_back(std::move(role));
  }
  fetchPending_ = false;
  fallbackLogged_ = false;
  // Has to follow the loop, because SetCurrentRole searches roles_ for the record.
  SetCurrentRole(list.currentRoleId);
}

// The id is kept even when no record has it, and current_ is then null.
void RoleDataManager::SetCurrentRole(int32_t id) {
  currentId_ = id;
  current_ = FindRole(id);
}

void RoleDataManager::CheckCurrentRole() {
  if (current_ && current_->IsUsable()) return;
  const int32_t fallback = DefaultRoleId();
  // The switch is local: no change of role is sent to the server, and the next list sets the
  // server's choice again. If the default role is usable, later calls return at the first line and
  // send nothing more.
  SetCurrentRole(fallback);
  // Every query lands here while the role is missing, several per screen
  // refresh: one request stays outstanding until the list comes or the
  // wait runs out, and the fallback is told once per list.
  if (!fallbackLogged_) {
    LB_LOG("RoleDataManager::CheckCurrentRole...current role missing or run out: default role %d%s", fallback,
           current_ && current_->IsUsable() ? "" : ", which is not listed or not usable either");
    fallbackLogged_ = true;
  }
  if (fetchPending_ && lb::ElapsedMs(fetchSentAt_, GetTimeMs()) < kFetchRetryMs) return;
  RequestRoles();
}

// Novice play has no role. Returning before the check also keeps it from switching to the default
// role or sending a request.
RolePtr RoleDataManager::GetCurrentRole() {
  const Game* game = Game::GetInstance();
  if (game && game->playMode == kPlayNovice) return nullptr;
  CheckCurrentRole();
  return current_;
}

// Unlike GetCurrentRole this does not look at the play mode, and it can return an id that has no
// record in the list.
int32_t RoleDataManager::GetCurrentRoleId() {
  CheckCurrentRole();
  return currentId_;
}

int32_t RoleDataManager::GetCurrentRolePictureId() {
  CheckCurrentRole();
  return current_ ? current_->PictureId : 0;
}

int32_t RoleDataManager::GetCurrentRoleLevel() {
  const RolePtr role = GetCurrentRole();
  return role ? role->Level : 0;
}

RolePtr RoleDataManager::FindRole(int32_t id) const {
  for (const RolePtr& r : roles_)
    if (r->RoleId == id) return r;
  return nullptr;
}

bool RoleDataManager::IsDefaultRole(const RoleDetailInfo* role) const {
  if (role == nullptr || role->RoleId == 0) return false;
  const int32_t fallback = DefaultRoleId();
  // A time-limited role has an id of its own, so it is its base role that is compared with the
  // default.
  if (role->IsTimeLimited) return role->BaseRoleId == fallback;
  return role->RoleId > 0 && role->RoleId == fallback;
}

// The bonus is a percentage on top of 100: a property value of 10 turns 250 into 250 * 110 / 100 =
// 275, and 255 into 280, as the division drops the fraction. Without a role the value comes back
// unchanged. current_ is read directly, so no fallback or request happens here.
int32_t RoleDataManager::ApplyBonusPercent(int32_t value, bool useCurrent, int32_t roleId) const {
  const RoleDetailInfo* role = useCurrent ? current_.get() : FindRole(roleId).get();
  if (role == nullptr) return value;
  const int64_t bonus = static_cast<int64_t>(role->GetPropertyValue(kBonusProperty)) + 100;
  // In 64 bits: a large value times the bonus must not wrap.
  const int64_t result = static_cast<int64_t>(value) * bonus / 100;
  return static_cast<int32_t>(
      std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const CharacterRow* RoleDataManager::FindCharacterRow(int32_t id) const {
  const TableReader* tables = TableReader::GetInstance();
  return tables && id != 0 ? tables->Find<CharacterRow>(id) : nullptr;
}

const TimeLimitCharacterRow* RoleDataManager::FindTimeLimitRoleRow(int32_t id) const {
  const TableReader* tables = TableReader::GetInstance();
  return tables && id != 0 ? tables->Find<TimeLimitCharacterRow>(id) : nullptr;
}

// The time-limited table is asked first, so an id found there is always resolved through its base
// role, and the result is null if that base has no row.
const CharacterRow* RoleDataManager::GetCharacterRow(int32_t id) const {
  if (const TimeLimitCharacterRow* lent = FindTimeLimitRoleRow(id)) return FindCharacterRow(lent->baseRoleId);
  return FindCharacterRow(id);
}

// Works from the tables and not from the player's list, so it also serves other players' roles,
// such as the rival's on the rank change card.
int32_t RoleDataManager::GetRolePictureId(int32_t id) const {
  if (id <= 0) return 0;
  const CharacterRow* row = GetCharacterRow(id);
  return row ? row->pictureId : 0;
}

// [SECTION] The play rules' and the icons' views

bool RoleDataManager::HasCurrentRole() const { return Self()->GetCurrentRole() != nullptr; }

// Self() gives these const methods the non-const getters, so a call here can still switch to the
// default role and send a request.
int32_t RoleDataManager::GetCurrentRoleProperty(int32_t type) const {
  const RolePtr role = Self()->GetCurrentRole();
  return role ? role->GetPropertyValue(type) : 0;
}

int32_t RoleDataManager::GetCurrentRoleId() const { return Self()->GetCurrentRoleId(); }

std::wstring RoleDataManager::GetCurrentRoleName() const {
  const RolePtr role = Self()->GetCurrentRole();
  return role ? Utf8ToWString(role->Name) : std::wstring();
}

int32_t RoleDataManager::GetCurrentRolePictureId() const { return Self()->GetCurrentRolePictureId(); }

// The caller's array needs room for three names. With no role the result is 0 and the array is
// left untouched.
int RoleDataManager::GetNotePictureNames(std::string names[3]) const {
  const RolePtr role = Self()->GetCurrentRole();
  if (!role) return 0;
  names[0] = role->NoteImage1;
  names[1] = role->NoteImage2;
  names[2] = role->NoteImage3;
  return 3;
}

bool RoleDataManager::IsDefaultRole() const {
  const RolePtr role = Self()->GetCurrentRole();
  return IsDefaultRole(role.get());
}

bool RoleDataManager::GetPropertyTexts(int32_t type, std::wstring& name, std::wstring& value) const {
  const RolePtr role = Self()->GetCurrentRole();
  // p points into the role's own data; the local role pointer keeps that alive until the texts are
  // copied.
  const RolePropertyInfo* p = role ? role->FindProperty(type) : nullptr;
  if (p == nullptr) return false;
  name = Utf8ToWString(p->Name);
  value = Utf8ToWString(p->GetSignedValueText(role->GetPropertyValue(type)));
  return true;
}

std::vector<int32_t> RoleDataManager::GetPropertyTypes(int32_t group) const {
  std::vector<int32_t> types;
  const RolePtr role = Self()->GetCurrentRole();
  // The default role may itself be unusable, so having a role is not enough to list its
  // properties.
  if (!role || !role->IsUsable()) return types;
  for (const auto& p : role->GetProperties(group)) types.push_back(p->Type);
  return types;
}

// Looks in the player's own list, unlike GetRolePictureId. On false pictureId is left as the
// caller set it.
bool RoleDataManager::FindOwnRolePictureId(int32_t roleId, int32_t& pictureId) const {
  const RolePtr role = FindRole(roleId);
  if (!role) return false;
  pictureId = role->PictureId;
  return true;
}

}  // namespace GamePlay
