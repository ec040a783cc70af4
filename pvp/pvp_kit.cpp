/*
 * Helpers that fill controls handed in by the caller and keep no state of their own. FindParam
 * reads single table values and so decides, through NobleFeatureOff, whether ShowNoblePanel may
 * show either of its panels. Role pictures come from the caches folder: ShowRoleFile passes a file
 * already there to ShowArrivedRoleFile, or hides the picture and queues a download, after which
 * ShowArrivedRoleFile can show the new file.
 */
#include "pvp/pvp_kit.h"

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/url_log.h"
#include "platform/utf8.h"
#include "ui/image_ref.h"
#include "ui/label.h"

namespace PvpKit {

namespace {

constexpr int32_t kRoleBonusProperty = 14;
constexpr int32_t kRolePicturePriority = 1;
constexpr int32_t kRoleAttempts = 2;

// Null controls are skipped, so a NoblePanel may leave fields unset.
void Vis(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
void SetText(MYUI::Label* label, const std::wstring& text) {
  if (label) label->SetText(text);
}
GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

}  // namespace

// On false, value keeps what the caller put in it: NobleFeatureOff starts from 0, so a missing
// table or row leaves the feature on.
bool FindParam(int32_t id, int32_t& value) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const GamePlay::SysParamRow* row = tables ? tables->Find<GamePlay::SysParamRow>(id) : nullptr;
  if (row == nullptr) return false;
  value = row->value;
  return true;
}

bool NobleFeatureOff() {
  int32_t off = 0;
  return FindParam(kParamNobleOff, off) && off != 0;
}

// The product is taken in 64 bits because it can pass the 32-bit range before the division. The
// division drops the fraction: a prize of 150 with a bonus of 15 gives 150 * 115 / 100 = 172.
int32_t RaisePrize(int32_t prize) {
  const int64_t p = GamePlay::GetCurrentRoleProperty(kRoleBonusProperty);
  return static_cast<int32_t>(static_cast<int64_t>(prize) * (p + 100) / 100);
}

void ShowNoblePanel(const NoblePanel& p) {
  GamePlay::PlayShopView& shop = GamePlay::CurrentShopView();
  const bool off = NobleFeatureOff();
  if (shop.HasNobleLevelTwo()) {
    Vis(p.noble, !off);
    Vis(p.notNoble, false);
    Vis(p.mark, true);
    // The bonus line only where the noble tables give a bonus: "+0%" is
    // no privilege.
    const int32_t bonus = shop.GetMaxPrivilegeValue(kNobleScorePrivilege);
    Vis(p.scoreDesc, bonus > 0);
    SetText(p.scoreDesc, Config()->GetTableTextW(TextId::kVersusNobleScoreBonus));
    Vis(p.scoreRate, bonus > 0);
    SetText(p.scoreRate, Utf8ToWString(lb::FormatText("+%d%%", {bonus})));
  } else {
    Vis(p.noble, false);
    Vis(p.notNoble, !off);
    SetText(p.offer1, Config()->GetTableTextW(TextId::kNoblesReviveFree));
    SetText(p.offer2, Config()->GetTableTextW(TextId::kNobleDailyRevives));
    // A downloaded text: filled, never run as a format.
    const int32_t rate = GamePlay::TableHelper::GetInstance()->GetNobleValue(2, kNobleScorePrivilege);
    SetText(p.offerRate, Utf8ToWString(lb::FormatText(Config()->GetTableText(TextId::kVersusNobleRate), {rate})));
    Vis(p.offerRate, rate > 0);
  }
}

void ShowRoleFile(int32_t pictureId, const char* kind, MYUI::Picture* picture, GamePlay::DownResultHandler* listener) {
  if (picture == nullptr) return;
  const std::string name = std::to_string(pictureId) + kind;
  if (!lb::IsSafeComponent(name + ".png")) {
    LB_LOG("RolePictureLoader::SetPicture...\"%s\" is not one path component: no picture", name.c_str());
    picture->SetVisible(false);
    return;
  }
  const std::string path = GetCachesResPath() + "icon/role/" + name + ".png";
  if (lb::IsRegularFile(path)) {
    LB_LOG("RolePictureLoader::SetPicture=%s.ExistFile=True", name.c_str());
    // A file that is there but gives no image is not requested again; hiding the picture keeps an
    // earlier role's image from staying up.
    if (!ShowArrivedRoleFile(name + ".png", picture)) picture->SetVisible(false);
    return;
  }
  picture->SetVisible(false);
  const std::string url = Config()->GetSongResUrl() + "icon/role/" + name + ".png";
  LB_LOG("RolePictureLoader::SetPicture.Load=%s", lb::UrlForLog(url).c_str());
  // The request carries the listener but not the picture, which stays hidden until
  // ShowArrivedRoleFile is called with this same file name.
  GamePlay::DownloadManager::GetInstance()->AddRequest(url, name + ".png", "res/icon/role", listener,
                                                       kRolePicturePriority, kRoleAttempts, 0, 0);
}

// On false the picture keeps its old image and visibility, so hiding it is up to the caller.
bool ShowArrivedRoleFile(const std::string& fileName, MYUI::Picture* picture) {
  if (picture == nullptr || !lb::IsSafeComponent(fileName)) return false;
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(GetCachesResPath() + "icon/role/" + fileName);
  if (image.IsEmpty()) return false;
  picture->BackImageA = image;
  picture->Invalidate();
  picture->SetVisible(true);
  return true;
}

}  // namespace PvpKit
