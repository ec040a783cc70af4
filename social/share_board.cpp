/*
 * Runs a screenshot share as a small state machine over one reused popup. Open stores the share,
 * resets the step counter and shows the board; each Update then advances one step until the shot
 * is taken, and FinishSequence flashes and either offers the targets or goes straight to the
 * requested one. OnClick hands a chosen target to the share log or ends the share, and Close hides
 * the board without destroying it. The running flag gates both Update and the close button, so it
 * has to be set before the board is filled.
 */
#include "social/share_board.h"

#include "app/shell_bridge.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/login_platform.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "social/share_log.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/tween.h"
#include "ui/ui_manager.h"

namespace {

const MYUI::ControlBinding<ShareBoard> kBindings[] = {
    LB_BIND_CONTROL(ShareBoard, PictureEffect),
    LB_BIND_CONTROL(ShareBoard, PanelShare),
    LB_BIND_CONTROL(ShareBoard, ButtonSession),
    LB_BIND_CONTROL(ShareBoard, MultiPictureSessionIcon),
    LB_BIND_CONTROL(ShareBoard, LabelSession),
    LB_BIND_CONTROL(ShareBoard, ButtonZone),
    LB_BIND_CONTROL(ShareBoard, MultiPictureZoneIcon),
    LB_BIND_CONTROL(ShareBoard, LabelZone),
    LB_BIND_CONTROL(ShareBoard, ButtonClose),
    LB_BIND_CONTROL(ShareBoard, PanelBottom),
    LB_BIND_CONTROL(ShareBoard, PicturePlayerIcon),
    LB_BIND_CONTROL(ShareBoard, LabelName),
    LB_BIND_CONTROL(ShareBoard, LabelTitle),
};
// Keeps the table and the header's count in step: a control added to one without the other stops
// the build.
static_assert(std::size(kBindings) == ShareBoard::kControlCount);

// The screenshot sequence's position, shared by every opening: steps 0 to
// 6, one per frame.
int gStep = 0;

// Not an owning pointer. Both the destroyed listener in GetInstance and the destructor clear it,
// so it does not outlast the board.
GamePlay::ShareBoardUIImpl* gBoard = nullptr;

// Icon states and captions of the target buttons on one platform.
struct PlatformLook {
  int32_t platform;
  // The first state is for a target still open to sharing, the second for one already shared.
  uint32_t iconState, sharedIconState;
  int32_t sessionText, zoneText;
};
constexpr PlatformLook kLooks[] = {
    {GamePlay::kPlatformPalaver, 0, 1, TextId::kShareNatterSession, TextId::kShareNatterZone},
    {GamePlay::kPlatformLumo, 2, 3, TextId::kShareLumoSession, TextId::kShareLumoZone},
};

// A target already shared gets its second icon state and a disabled button; the caption is the
// same either way.
void SetTarget(MYUI::MultiPicture* icon, MYUI::Button* button, MYUI::Label* caption, const PlatformLook& look,
               int32_t text, bool shared) {
  if (icon) icon->SetState(shared ? look.sharedIconState : look.iconState);
  if (button) button->SetEnabled(!shared);
  if (caption) caption->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(text));
}

void Shown(MYUI::Control* control, bool shown) {
  if (control && control->Visible != shown) control->SetVisible(shown);
}

}  // namespace

void ShareBoard::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<ShareBoard>> ShareBoard::Bindings() { return kBindings; }

MYUI::Window* ShareBoard::Create() { return ScreenKit::CreateScreen<GamePlay::ShareBoardUIImpl>(kScreen); }

namespace GamePlay {

ShareBoardUIImpl* ShareBoardUIImpl::GetInstance() {
  if (gBoard != nullptr) return gBoard;
  // Nothing is cached in this case, so a later call can still make the board once a UI exists.
  if (MYUI::UIManager::GetInstance() == nullptr) return nullptr;
  // The UI root owns the board; a test that starts a fresh UI tree takes it
  // away, and the next use makes a new one.
  static const int32_t forget = MYUI::AddControlDestroyedListener([](MYUI::Control* c) {
    if (c == gBoard) gBoard = nullptr;
  });
  (void)forget;
  gBoard = static_cast<ShareBoardUIImpl*>(ShareBoard::Create());
  // A board that has not been opened holds no sprites; Show loads them and Close releases them
  // again.
  if (gBoard) gBoard->ReleaseSpriteSets();
  return gBoard;
}

ShareBoardUIImpl* ShareBoardUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new ShareBoardUIImpl();
}

ShareBoardUIImpl::ShareBoardUIImpl() {
  AddSpriteSet("ShareBoard");
  EventManager::GetInstance()->AddHandler(this);
}

ShareBoardUIImpl::~ShareBoardUIImpl() {
  EventManager::GetInstance()->RemoveHandler(this);
  // Create can build further instances, so only the shared one may clear the pointer.
  if (gBoard == this) gBoard = nullptr;
}

int ShareBoardUIImpl::Step() { return gStep; }

void ShareBoardUIImpl::Open(int shareId, int target) {
  shareId_ = shareId;
  target_ = target;
  // Set before Show, because Fill reads it to keep the close button out of the screenshot.
  running_ = true;
  // A sequence cut short by a close would otherwise go on from where it
  // stopped and take the picture before the banner is drawn.
  gStep = 0;
  ShareLog::GetInstance()->NotifyBoardOpen();
  Show();
}

void ShareBoardUIImpl::Show() {
  // The contents are settled while the board is still hidden, so it does not appear with the
  // previous share's banner or buttons.
  Fill();
  LoadSpriteSets();
  Rise();
  Shown(this, true);
}

void ShareBoardUIImpl::Fill() {
  const ShareRow* row = TableHelper::GetInstance()->FindShare(shareId_);
  // An id without a table row counts as having no banner, and the sequence still runs.
  const bool banner = row != nullptr && row->flag7 == 1;
  Shown(PanelBottom, banner);
  if (banner) {
    // The table's text is shown as written: it is never a format.
    if (LabelTitle) LabelTitle->SetText(lb::FormatTextW(row->t8.view(), {}));
    PlayerDataHelper* heads = PlayerDataHelper::GetInstance();
    heads->SetSelfName(LabelName, kNameWidth);
    heads->SetSelfHead(PicturePlayerIcon);
  }
  Shown(PanelShare, false);
  Shown(PictureEffect, false);
  // The shared picture is the card (and the banner) alone: the close
  // button comes once the picture is taken.
  Shown(ButtonClose, !running_);
  RefreshButtons();
}

void ShareBoardUIImpl::RefreshButtons() {
  const int platform = GetLoginPlatform();
  for (const PlatformLook& look : kLooks) {
    // On a platform with no entry in the table no look matches, and the icons, captions and
    // enabled states stay as they were.
    if (look.platform != platform) continue;
    ShareLog* log = ShareLog::GetInstance();
    SetTarget(MultiPictureZoneIcon, ButtonZone, LabelZone, look, look.zoneText,
              log->IsShared(shareId_, ShareLog::kTargetZone));
    SetTarget(MultiPictureSessionIcon, ButtonSession, LabelSession, look, look.sessionText,
              log->IsShared(shareId_, ShareLog::kTargetSession));
  }
}

// From step 0 the calls go 0 to 1, 1 to 2, 2 to 3 and 3 to 4, then the sound at 4, the shot at 5
// and the finish at 6. The shot thus falls on the sixth call and the end on the seventh, which
// leaves the banner several frames to be drawn.
void ShareBoardUIImpl::Update(int) {
  // Close clears this flag, which stops the sequence wherever it is.
  if (!running_) return;
  switch (gStep) {
    case 1:
      // The row is read again here although nothing uses it; kept so the
      // sequence keeps its length.
      (void)TableHelper::GetInstance()->FindShare(shareId_);
      gStep = 2;
      break;
    case 4:
      SoundManager::GetInstance()->PlaySound(kShotSound);
      gStep = 5;
      break;
    case 5:
      // Advanced before the capture, so Step already reads 6 while ShotScreen runs.
      gStep = kLastStep;
      ::ShotScreen();
      break;
    case kLastStep:
      FinishSequence();
      break;
    default:
      ++gStep;
      break;
  }
}

void ShareBoardUIImpl::FinishSequence() {
  gStep = 0;
  running_ = false;
  if (PictureEffect) {
    Shown(PictureEffect, true);
    // The flash lies over the board while it fades and must not take presses meant for the
    // buttons.
    PictureEffect->SetCanPress(false);
    // Starts from full alpha, since an earlier flash will have left it lower; the tween then takes
    // it to 0 over 1500 ms.
    if (PictureEffect->Alpha != 1.0f) {
      PictureEffect->Alpha = 1.0f;
      PictureEffect->Invalidate();
    }
    TweenManager::GetInstance()->TweenAlpha(kTweenLinear, kEaseIn, PictureEffect, kFlashMs, 0.0f, 0);
  }
  ShareLog::GetInstance()->NotifyBoardShown();
  // The banner was there for the picture only, so it goes now, and the close button held back by
  // Fill comes in.
  Shown(PanelBottom, false);
  Shown(ButtonClose, true);
  // Without a target named in Open the player picks one from the panel; otherwise the share goes
  // on at once and the panel stays hidden.
  if (target_ == ShareLog::kTargetNone)
    Shown(PanelShare, true);
  else
    ShareLog::GetInstance()->ProcessShare(target_);
}

void ShareBoardUIImpl::OnClick(MYUI::UIEventArgs* args) {
  ShareBoard::OnClick(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == ButtonClose) {
    ScreenKit::PlayButtonSound();
    // Told before Close, while shareId_ and target_ still hold this share.
    ShareLog::GetInstance()->EndShare();
    Close();
    return;
  }
  const int target = s == ButtonZone      ? ShareLog::kTargetZone
                     : s == ButtonSession ? ShareLog::kTargetSession
                                          : ShareLog::kTargetNone;
  if (target == ShareLog::kTargetNone) return;
  ScreenKit::PlayButtonSound();
  // A target already shared only makes the button sound and is not processed a second time.
  if (ShareLog::GetInstance()->IsShared(shareId_, target)) return;
  target_ = target;
  ShareLog::GetInstance()->ProcessShare(target);
}

void ShareBoardUIImpl::Close() {
  if (PictureEffect) {
    // Stopped before hiding, or the fade would go on changing the alpha of a closed board and run
    // into the next opening.
    TweenManager::GetInstance()->StopTweens(PictureEffect, 0);
    Shown(PictureEffect, false);
  }
  Shown(this, false);
  ReleaseSpriteSets();
  shareId_ = 0;
  target_ = ShareLog::kTargetNone;
  // The step counter is left where it stopped; Open sets it back to 0.
  running_ = false;
}

void ShareBoardUIImpl::OnEventParam(int eventId, int) {
  // The test on Visible keeps a hidden board from releasing its sprites and clearing its state
  // again at each stage change.
  if (eventId == GameEvent::kStageChanging && Visible) Close();
}

}  // namespace GamePlay
