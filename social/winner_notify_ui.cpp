/*
 * Runs the winner notice from its slide-in to its confirm button. Show puts the panel, the effects
 * and the share state back to their start; Update then reads the panel's position and the
 * pictures' visibility to decide which step comes next, with timer_ timing just the last small
 * move. SetData fills in song, player and score and keeps the stage that the confirm button
 * changes to. While the share board is open the buttons are hidden, and closing it brings them
 * back.
 */
#include "social/winner_notify_ui.h"

#include <initializer_list>
#include <string>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "data/game_config.h"
#include "data/song_files.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "social/share_log.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace {

using W = WinnerNotifyUI;

// Ties layout controls to the members of the same name. A control member added to the class needs
// an entry here too, or it stays null.
const MYUI::ControlBinding<W> kBindings[] = {
    LB_BIND_CONTROL(W, PictureRole), LB_BIND_CONTROL(W, Panel4),          LB_BIND_CONTROL(W, Picture1),
    LB_BIND_CONTROL(W, titlePic),    LB_BIND_CONTROL(W, userName),        LB_BIND_CONTROL(W, userScoreTxt),
    LB_BIND_CONTROL(W, userScore),   LB_BIND_CONTROL(W, Picture71),       LB_BIND_CONTROL(W, Picture70),
    LB_BIND_CONTROL(W, btnConfirm),  LB_BIND_CONTROL(W, PictureShareSfx), LB_BIND_CONTROL(W, ShareBtn),
    LB_BIND_CONTROL(W, Picture73),   LB_BIND_CONTROL(W, Picture75),       LB_BIND_CONTROL(W, Panel2),
    LB_BIND_CONTROL(W, Label11),     LB_BIND_CONTROL(W, SongName),        LB_BIND_CONTROL(W, ArtistName),
    LB_BIND_CONTROL(W, Picture9),    LB_BIND_CONTROL(W, Picture74),       LB_BIND_CONTROL(W, Picture72),
    LB_BIND_CONTROL(W, picMask),
};

void Vis(MYUI::Control* c, bool shown) { ScreenKit::SetShown(c, shown); }
bool Shown(const MYUI::Control* c) { return c != nullptr && c->Visible; }

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void Place(MYUI::Control* c, int32_t x, int32_t y) {
  ScreenKit::SetControlX(c, x);
  ScreenKit::SetControlY(c, y);
}

// The match is exact and null stands nowhere: with the panel still at x 249, Update does not yet
// take it as arrived at 250.
bool StandsAt(const MYUI::Control* c, int32_t x, int32_t y) {
  return c != nullptr && c->Position.x == x && c->Position.y == y;
}

// A group counts as shown (or hidden) only when all three pictures are.
bool AllShown(std::initializer_list<MYUI::Picture*> group, bool shown) {
  // A null picture makes its group neither shown nor hidden, so the steps in Update that test the
  // group do not run.
  for (MYUI::Picture* p : group)
    if (p == nullptr || p->Visible != shown) return false;
  return true;
}

}  // namespace

void WinnerNotifyUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  // A missing control is reported and loading goes on, which is why the methods below check their
  // controls for null.
  for (const std::string& name : MYUI::UnboundNames(*this, Bindings()))
    LB_LOG("WinnerNotifyUI::OnLoaded...control \"%s\" is missing or of another class", name.c_str());
}

std::span<const MYUI::ControlBinding<WinnerNotifyUI>> WinnerNotifyUI::Bindings() { return kBindings; }

// Builds the Impl class although it returns a Window; WinnerNotifyStage::Enter relies on that when
// it casts the result down.
MYUI::Window* WinnerNotifyUI::Create() { return ScreenKit::CreateScreen<WinnerNotifyUIImpl>("WinnerNotify"); }

WinnerNotifyUIImpl* WinnerNotifyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new WinnerNotifyUIImpl();
}

WinnerNotifyUIImpl::WinnerNotifyUIImpl() { AddSpriteSet("WinnerNotify"); }

// The loader is made in the first Show, so it is still null here for a screen that was never
// shown, and deleting null does nothing.
WinnerNotifyUIImpl::~WinnerNotifyUIImpl() { delete roleLoader_; }

// [SECTION] Showing and the slide-in

void WinnerNotifyUIImpl::Show() {
  // Reset before ShowShareButton below asks CanShare about the same id.
  ShareLog::GetInstance()->ResetShareState(kShareId);
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  timer_ = 0;
  // Both effect groups must start hidden: Update takes a hidden first group as the sign that the
  // arrival step is still to come.
  for (MYUI::Picture* p : {Picture72, Picture73, Picture70, Picture74, Picture75, Picture71}) Vis(p, false);
  for (MYUI::Picture* p : {Picture73, Picture75, Picture71})
    if (p) p->SetLoopAnimOption(1);
  if (Panel4) {
    // A kept screen still has its panel at the settled place from last time. Moving it back to
    // -475 gives it 725 units to slide again and keeps Update from seeing an arrival early.
    Panel4->MoveFrames = 0;
    Place(Panel4, kStartX, kPanelY);
    Panel4->StartMove(kArriveX, kPanelY, kArriveFrames);
  }
  if (btnConfirm) btnConfirm->SetText(Config()->GetTableTextW(TextId::kWinnerNoticeOk));
  if (ShareBtn) ShareBtn->SetText(Config()->GetTableTextW(TextId::kWinnerNoticeShare));
  for (MYUI::Picture* p : {Picture72, Picture73, Picture70, Picture74, Picture75, Picture71})
    ScreenKit::SetPressable(p, false);
  if (roleLoader_ == nullptr) roleLoader_ = RolePictureLoader::Construct();
  if (PictureRole)
    roleLoader_->SetRolePicture(PictureRole, GamePlay::RoleDataManager::GetInstance()->GetCurrentRole().get());
  ShowShareButton();
  if (PictureShareSfx) Place(PictureShareSfx, 0, 0);
}

void WinnerNotifyUIImpl::Hide() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void WinnerNotifyUIImpl::Update(int32_t deltaMs) {
  // First step, on arrival: shows the first group, starts the timer and plays the sound. AllShown
  // is false when a picture is null, so the loops in both steps can use the pointers unchecked.
  if (StandsAt(Panel4, kArriveX, kPanelY) && AllShown({Picture72, Picture73, Picture70}, false)) {
    for (MYUI::Picture* p : {Picture72, Picture73, Picture70}) {
      p->SetVisible(true);
      p->RestartLoopAnim();
    }
    timer_ += deltaMs;
    SoundManager::GetInstance()->PlaySound(kArriveSound);
  }
  // Second step: once the animations of the first group have all ended, the second group takes its
  // place and keeps looping. Requiring the second group to be hidden makes the swap happen once
  // per showing.
  if (AllShown({Picture72, Picture73, Picture70}, true) && !Picture72->IsLoopAnimPlaying() &&
      !Picture73->IsLoopAnimPlaying() && !Picture70->IsLoopAnimPlaying() &&
      AllShown({Picture74, Picture75, Picture71}, false)) {
    for (MYUI::Picture* p : {Picture72, Picture73, Picture70}) p->SetVisible(false);
    for (MYUI::Picture* p : {Picture74, Picture75, Picture71}) {
      p->SetVisible(true);
      p->SetLoopAnimPlaying(true);
    }
    Place(Picture75, kGlowX, kGlowY);
  }
  // The arrival frame is counted twice, above and here. With 16 ms frames the timer reads 32 after
  // the first, then 48, 64, 80, 96 and 112, so the panel starts back to x 247 on the sixth. Having
  // left 250, it no longer meets the arrival test when the first group is hidden.
  if (timer_ >= 1) {
    timer_ += deltaMs;
    if (timer_ >= kSettleAfterMs) {
      timer_ = 0;
      if (Panel4) Panel4->StartMove(kSettleX, kPanelY, kSettleFrames);
    }
  }
}

// [SECTION] Filling

void WinnerNotifyUIImpl::SetData(int32_t score, int32_t returnStage) {
  // Touches neither the slide nor the timer, so it can follow Show while the panel is still
  // moving.
  returnStage_ = returnStage;
  FillSongInfo();
  FillPlayerTexts(score);
}

void WinnerNotifyUIImpl::FillSongInfo() {
  const GamePlay::PapaSongRow* row = GamePlay::SelectedPaPaSongRow();
  // No song to name: an empty frame would only look broken.
  Vis(Panel2, row != nullptr);
  if (row == nullptr) {
    LB_LOG("WinnerNotifyUIImpl::FillSongInfo...no PaPa song is selected");
    return;
  }
  const std::string key = row->resName.str();
  // The key becomes part of a file path, so anything other than one path component is refused. The
  // song's texts are still filled in below.
  if (!lb::IsSafeComponent(key)) {
    LB_LOG("WinnerNotifyUIImpl::FillSongInfo...\"%s\" is not one path component; no title picture", key.c_str());
  } else {
    const std::string path = SongFiles::LocalPath(key, std::string(SongFiles::kTitle) + ".png");
    if (lb::IsRegularFile(path) && Picture9) {
      const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
      if (image.IsEmpty()) {
        LB_LOG("WinnerNotifyUIImpl::FillSongInfo...%s does not decode", path.c_str());
      } else {
        SongFiles::KeepCoverAspect(Picture9);
        // The same frame again needs no redraw, as when the notice is filled twice for one song.
        if (Picture9->BackImageA.frame != image.frame) {
          Picture9->BackImageA = image;
          Picture9->Invalidate();
        }
        Picture9->SetVisible(true);
      }
    }
  }
  static const int32_t kTexts[] = {TextId::kShareCardEasy, TextId::kShareCardNormal, TextId::kShareCardHard};
  if (Label11) {
    Label11->SetVisible(true);
    // Difficulties 1 to 3 become indexes 0 to 2, so 2 gives the normal text. Any other value gives
    // an empty label and does not index the array.
    Label11->SetText(row->difficulty >= 1 && row->difficulty <= 3 ? Config()->GetTableTextW(kTexts[row->difficulty - 1])
                                                                   : std::wstring());
  }
  TextUtil* fit = TextUtil::GetInstance();
  if (SongName) fit->FitText(SongName, row->name.c_str(), kSongTextWidth);
  if (ArtistName) fit->FitWTextToBox(ArtistName, Utf8ToWString(row->singer.c_str()));
}

void WinnerNotifyUIImpl::FillPlayerTexts(int32_t score) {
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  heads->SetSelfName(userName, kNameWidth);
  if (userScoreTxt) userScoreTxt->SetText(Config()->GetTableTextW(TextId::kWinnerNoticeScore));
  // The code sets both x positions, 186 for the caption and 270 for the number, which leaves the
  // caption 84 units before the number begins.
  ScreenKit::SetControlX(userScoreTxt, kScoreCaptionX);
  ScreenKit::SetControlX(userScore, kScoreX);
  if (userScore) TextUtil::GetInstance()->SetLabelNumber(userScore, score);
  heads->SetSelfHead(titlePic);
}

// [SECTION] Buttons and sharing

void WinnerNotifyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  // Leaving on a null sender also keeps it from matching a button that was not bound and is null
  // itself.
  if (sender == nullptr) return;
  if (sender == ShareBtn) {
    ScreenKit::PlayButtonSound();
    ShareLog::GetInstance()->OpenShareBoard(kShareId, this, ShareLog::kTargetNone);
  } else if (sender == btnConfirm) {
    ScreenKit::PlayButtonSound();
    // Nothing is hidden here: the stage change calls the notice stage's Leave, which calls Hide.
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(returnStage_);
  }
}

void WinnerNotifyUIImpl::ShowShareButton() {
  // Asked again at each call, so a share that uses up the permission also takes the button and its
  // effect away when the board closes.
  const bool allowed = ShareLog::GetInstance()->CanShare(kShareId);
  Vis(ShareBtn, allowed);
  if (PictureShareSfx) {
    PictureShareSfx->SetLoopAnimOption(1);
    PictureShareSfx->SetVisible(allowed);
    PictureShareSfx->SetLoopAnimPlaying(allowed);
    ScreenKit::SetPressable(PictureShareSfx, false);
  }
}

void WinnerNotifyUIImpl::OnShareBoardOpen() {
  // The casts give the braced list a single element type, without which the loop would not compile
  // for a mix of buttons and pictures.
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(btnConfirm), static_cast<MYUI::Control*>(ShareBtn),
                           static_cast<MYUI::Control*>(PictureShareSfx)})
    if (Shown(c)) c->SetVisible(false);
}

void WinnerNotifyUIImpl::OnShareBoardClose() {
  // The confirm button returns in every case, since it is the way out of the notice; the share
  // button returns if sharing is still allowed.
  Vis(btnConfirm, true);
  ShowShareButton();
}
