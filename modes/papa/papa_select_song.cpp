#include "modes/papa/papa_select_song.h"

#include "app/game.h"
#include "app/stage_id.h"
#include "data/game_config.h"
#include "platform/gaps.h"
#include "screens/kit/player_data_helper.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

const MYUI::ControlBinding<PaPaSelectSong> kBindings[] = {
    LB_BIND_CONTROL(PaPaSelectSong, btnBack),
    LB_BIND_CONTROL(PaPaSelectSong, pnlNoChampion),
    LB_BIND_CONTROL(PaPaSelectSong, lblNoChampionTips),
    LB_BIND_CONTROL(PaPaSelectSong, pnlHaveChampion),
    LB_BIND_CONTROL(PaPaSelectSong, picChampionProfile),
    LB_BIND_CONTROL(PaPaSelectSong, lblChampionName),
    LB_BIND_CONTROL(PaPaSelectSong, lblNoRankTips),
    LB_BIND_CONTROL(PaPaSelectSong, pnlHaveRank),
    LB_BIND_CONTROL(PaPaSelectSong, lblSelfRank),
    LB_BIND_CONTROL(PaPaSelectSong, lblSelfRankDecription),
};

// The champion's name leaves room for the crown beside it.
constexpr int32_t kChampionNameInset = 30;

void SetCaption(MYUI::Label* label, int32_t textId) {
  if (label) label->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(textId));
}

}  // namespace

void PaPaSelectSong::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<PaPaSelectSong>> PaPaSelectSong::Bindings() { return kBindings; }

MYUI::Window* PaPaSelectSong::Create() { return ScreenKit::CreateScreen<GamePlay::PaPaSelectSongUIImpl>(kScreen); }

namespace GamePlay {

PaPaSelectSongUIImpl* PaPaSelectSongUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PaPaSelectSongUIImpl();
}

PaPaSelectSongUIImpl::PaPaSelectSongUIImpl() { AddSpriteSet("PaPaSelectSong"); }

void PaPaSelectSongUIImpl::Show() {
  LoadSpriteSets();
  if (!captionsSet_) {
    captionsSet_ = true;
    SetCaption(btnBack, kBackText);
    SetCaption(lblSelfRankDecription, kRankCaptionText);
    SetCaption(lblNoChampionTips, kNoChampionText);
    SetCaption(lblNoRankTips, kNoRankText);
  }
  lb::LogNotBuilt("PaPaSelectSongUIImpl::Show", "the PaPa song list");
  SetVisible(true);
}

void PaPaSelectSongUIImpl::Hide() {
  SetVisible(false);
  ReleaseSpriteSets();
}

void PaPaSelectSongUIImpl::Update(int) {}

void PaPaSelectSongUIImpl::Refresh() {
  MYUI::FixedWindow::Refresh();
  ScreenKit::SetShown(pnlHaveChampion, false);
  ScreenKit::SetShown(pnlNoChampion, false);
  ScreenKit::SetShown(lblNoRankTips, false);
  ScreenKit::SetShown(pnlHaveRank, false);
  SetMessageCount(0);
}

void PaPaSelectSongUIImpl::SetMessageCount(int32_t count) {
  (void)count;
  lb::LogNotBuilt("PaPaSelectSongUIImpl::SetMessageCount", "the PaPa message button");
}

void PaPaSelectSongUIImpl::SetChampion(const std::string& openId, const std::string& name) {
  const bool known = !openId.empty();
  ScreenKit::SetShown(pnlNoChampion, !known);
  ScreenKit::SetShown(pnlHaveChampion, known);
  if (!known) return;
  PlayerDataHelper* helper = PlayerDataHelper::GetInstance();
  if (picChampionProfile) {
    picChampionProfile->UserString = openId;
    helper->SetHeadPicture(openId, picChampionProfile, 1);
  }
  if (lblChampionName) helper->SetName(lblChampionName, name.c_str(), lblChampionName->CurrentSize.width - kChampionNameInset);
}

void PaPaSelectSongUIImpl::SetSelfRank(int32_t rank) {
  ScreenKit::SetShown(lblNoRankTips, rank == 0);
  ScreenKit::SetShown(pnlHaveRank, rank != 0);
  if (rank != 0 && lblSelfRank) lblSelfRank->SetText(std::to_wstring(rank));
}

void PaPaSelectSongUIImpl::RefreshSongItem(const PaPaGaming::PaPaSongItem& item) {
  (void)item;
  lb::LogNotBuilt("PaPaSelectSongUIImpl::RefreshSongItem", "the PaPa song list");
}

int32_t PaPaSelectSongUIImpl::GetListedCount() const { return 0; }

void PaPaSelectSongUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || s != btnBack) return;
  ScreenKit::PlayBackSound();
  if (Game* game = Game::GetInstance()) game->ChangeStage(StageId::kSelectMode);
}

}  // namespace GamePlay
