/*
 * Fills the parts that result cards have in common from the game's current state: score digits,
 * grade, song fields, cover and player. The functions keep no state of their own; the card passes
 * in its controls, and what must last between calls lives in its CoverLoader and role loader.
 * ShowPlayedSong fills the song's fields first and then passes its resource name to the cover
 * loader. A missing cover is requested there, and OnFinish runs Load again on the remembered
 * control once the file has arrived.
 */
#include "social/share_card.h"

#include <algorithm>
#include <string>

#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/text_util.h"
#include "ui/weak_control.h"
#include "ui/window_kit.h"

namespace ShareCard {

namespace {

constexpr int32_t kCoverQueue = 1;

std::wstring Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }

}  // namespace

// For 1234 the text has 4 characters, so the panel starts at (960 - 4 * 45) / 2 = 390 and the unit
// mark at 390 + 180 + 15 = 585.
void ShowScore(MYUI::Control* panel, std::span<MYUI::MultiPicture* const> digits, MYUI::Control* unit,
               int32_t score) {
  ScreenKit::SetShown(panel, true);
  const std::string text = lb::FormatText("%d", {score});
  const int32_t n = static_cast<int32_t>(text.size());
  for (size_t k = 0; k < digits.size(); ++k) {
    MYUI::MultiPicture* digit = digits[k];
    if (digit == nullptr) continue;
    // Slots past the end of the text are hidden, and so is the slot of a minus sign: -5 hides slot
    // 0 and shows 5 in slot 1, with both characters counted in the width.
    const bool shown = k < text.size() && text[k] >= '0' && text[k] <= '9';
    // The picture state is the digit's own value, so '7' selects state 7.
    if (shown) digit->SetState(static_cast<uint32_t>(text[k] - '0'));
    ScreenKit::SetShown(digit, shown);
  }
  const int32_t x = (kScreenWidth - kDigitStep * n) / 2;
  ScreenKit::SetControlX(panel, x);
  ScreenKit::SetControlX(unit, x + kDigitStep * n + kUnitGap);
}

void ShowGrade(std::span<MYUI::Picture* const> pictures, int32_t grade) {
  // Compared in 64 bits, so that subtracting 1 from the smallest 32-bit grade cannot overflow.
  // Grade 0 gives -1, which matches no index.
  for (size_t i = 0; i < pictures.size(); ++i)
    ScreenKit::SetShown(pictures[i], static_cast<int64_t>(i) == static_cast<int64_t>(grade) - 1);
}

std::wstring KeyText(int32_t keyMode) {
  static const wchar_t* const kKeys[] = {L"4KEY", L"5KEY", L"6KEY"};
  return keyMode >= 0 && keyMode < 3 ? kKeys[keyMode] : L"";
}

std::wstring DifficultyText(int32_t difficulty) {
  static const int32_t kTexts[] = {TextId::kShareCardEasy, TextId::kShareCardNormal, TextId::kShareCardHard};
  return difficulty >= 0 && difficulty < 3 ? Text(kTexts[difficulty]) : L"";
}

std::wstring PaPaDifficultyText(int32_t difficulty) {
  static const int32_t kTexts[] = {TextId::kShareCardPaPaEasy, TextId::kShareCardPaPaNormal,
                                   TextId::kShareCardPaPaHard};
  // These difficulties count from 1, unlike the chart's, hence the shift: 1 reads entry 0 and 3
  // reads entry 2.
  return difficulty >= 1 && difficulty <= 3 ? Text(kTexts[difficulty - 1]) : L"";
}

const GamePlay::SongRecord* FillSongFields(const SongFields& f) {
  GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
  const GamePlay::SongRecord* song = GamePlay::StartedSong();
  // Checked before any control is touched, so a card without a played song keeps what it showed.
  if (song == nullptr) return nullptr;
  TextUtil* fit = TextUtil::GetInstance();
  ScreenKit::SetShown(f.name, true);
  ScreenKit::SetShown(f.artist, true);
  if (f.name) fit->FitWText(f.name, song->wideName, f.nameWidth);
  if (f.artist) fit->FitWTextToBox(f.artist, song->artist);
  // Rating 1 gives state 0. A rating of 0 would give -1, which becomes a huge number once
  // unsigned, so it is held at 0 as well.
  if (f.level) f.level->SetState(static_cast<uint32_t>(std::max(catalog->GetSongLevel(song) - 1, 0)));
  const GamePlay::SongChart* chart = GamePlay::SongChart::GetInstance();
  ScreenKit::SetShown(f.key, true);
  ScreenKit::SetShown(f.difficulty, true);
  if (f.key) f.key->SetText(KeyText(chart->keyMode));
  if (f.difficulty) f.difficulty->SetText(DifficultyText(chart->difficulty));
  return song;
}

// [SECTION] CoverLoader

CoverLoader::~CoverLoader() { GamePlay::DownloadManager::GetInstance()->RemoveListener(this); }

void CoverLoader::Load(MYUI::Picture* picture, const std::string& name, bool downloadAllowed) {
  // Stored before anything can fail, because OnFinish uses it to tell the cover wanted now from
  // one asked for earlier.
  name_ = name;
  // A null picture means "the control from last time", which is how OnFinish calls back in.
  if (picture) picture_ = MYUI::WeakControl(picture);
  // Null once the control has been destroyed; a missing cover is then still requested and only the
  // display is skipped.
  auto* target = static_cast<MYUI::Picture*>(picture_.Get());
  if (!lb::IsSafeComponent(name)) {
    LB_LOG("%s...cover name \"%s\" is not one path component; no cover", owner_, name.c_str());
    ScreenKit::SetShown(target, false);
    return;
  }
  const std::string path = SongFiles::LocalPath(name, std::string(SongFiles::kCover) + ".png");
  if (lb::IsRegularFile(path)) {
    // Decoded by content: the ".png" holds the server's JPEG bytes.
    const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
    if (image.IsEmpty()) {
      LB_LOG("%s...cover %s does not decode; hidden", owner_, path.c_str());
      ScreenKit::SetShown(target, false);
      return;
    }
    if (target) {
      SongFiles::KeepCoverAspect(target);
      // The same frame is not set again, which saves a redraw when a card is reopened with the
      // same song.
      if (target->BackImageA.frame != image.frame) {
        target->BackImageA = image;
        target->Invalidate();
      }
      target->SetVisible(true);
    }
    return;
  }
  // Reached from OnFinish when the file is still not in place; stopping here keeps a finished
  // download from starting another.
  if (!downloadAllowed) return;
  // Hides the previous song's cover while the new one is on its way.
  ScreenKit::SetShown(target, false);
  SongFiles::RequestPicture(name, SongFiles::kCover, this, kCoverQueue);
}

void CoverLoader::OnFinish(const std::string& fileName) {
  // The finished file may have another extension than the cached one, so only the part before the
  // first dot is compared: "abc.jpg" gives "abc". Without a dot the whole name is taken.
  const std::string stem = fileName.substr(0, fileName.find('.'));
  if (name_.empty() || stem != name_) return;
  Load(nullptr, name_, false);
}

// The loader is the caller's own pointer, passed by reference: it is made at most once, reused by
// later calls and not freed here.
void ShowPlayer(const CardPlayer& player, RolePictureLoader*& loader) {
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->SetSelfName(player.name, player.nameWidth);
  heads->SetSelfHead(player.head);
  if (GamePlay::SkillEffectState::GetInstance()->IsSkillMode()) {
    if (loader == nullptr) loader = RolePictureLoader::Construct();
    // The role pointer need only last for this call, as the loader copies the picture id out of
    // it. A null current role hides the picture.
    if (player.role)
      loader->SetRolePicture(player.role, GamePlay::RoleDataManager::GetInstance()->GetCurrentRole().get());
  } else {
    ScreenKit::SetShown(player.role, false);
  }
}

void ShowPlayedSong(const SongFields& fields, CoverLoader& cover, MYUI::Picture* picture) {
  // The resource name serves both as the cover's file name and as the key OnFinish compares, so it
  // is passed on unchanged.
  if (const GamePlay::SongRecord* song = FillSongFields(fields)) cover.Load(picture, song->resName, true);
}

}  // namespace ShareCard
