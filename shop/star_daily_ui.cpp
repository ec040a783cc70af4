/*
 * Runs the daily star tasks popup: it turns the star manager's tasks, day's stars and reward steps
 * into list rows, a segmented bar and chests, and sends the player's touches back as requests.
 * Init lays down the fixed texts and one row per task; Show then redraws from the values the
 * manager already holds and asks for fresh ones, without waiting for the replies. Each row's
 * button carries its task's id in UserValue, which is how a touch or a finished icon download
 * finds its way back to the task. Icons already on disk are drawn at once, and others are queued
 * with the popup itself as listener, so it must unregister before it is destroyed.
 */
#include "shop/star_daily_ui.h"

#include "screens/kit/account_request.h"

#include <algorithm>
#include <vector>

#include "app/action_router.h"
#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "screens/kit/screen_kit.h"
#include "shop/star_manager.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using W = StarDailyUI;
const MYUI::ControlBinding<W> kBindings[] = {
    LB_BIND_CONTROL(W, ButtonClose),       LB_BIND_CONTROL(W, LabelTitle),        LB_BIND_CONTROL(W, ListBoxAdvActivity),
    LB_BIND_CONTROL(W, PictureRed),        LB_BIND_CONTROL(W, ButtonStarMall),    LB_BIND_CONTROL(W, MultiPictureStar0),
    LB_BIND_CONTROL(W, MultiPictureStar1), LB_BIND_CONTROL(W, MultiPictureStar2), LB_BIND_CONTROL(W, MultiPictureStar3),
    LB_BIND_CONTROL(W, MultiPictureStar4), LB_BIND_CONTROL(W, MultiPictureStar5), LB_BIND_CONTROL(W, MultiPictureStar6),
    LB_BIND_CONTROL(W, MultiPictureStar7), LB_BIND_CONTROL(W, MultiPictureStar8), LB_BIND_CONTROL(W, MultiPictureStar9),
    LB_BIND_CONTROL(W, LabelStarValue0),   LB_BIND_CONTROL(W, LabelStarValue1),   LB_BIND_CONTROL(W, LabelStarValue2),
    LB_BIND_CONTROL(W, LabelStarValue3),   LB_BIND_CONTROL(W, MultiPictureBox0),  LB_BIND_CONTROL(W, MultiPictureBox1),
    LB_BIND_CONTROL(W, MultiPictureBox2),  LB_BIND_CONTROL(W, MultiPictureBox3),  LB_BIND_CONTROL(W, LabelDailyStar),
    LB_BIND_CONTROL(W, PicMask),
};
// The check counts entries only, so a member bound twice in place of another would still pass.
// Change the number together with the member list.
static_assert(std::size(kBindings) == 25, "every member of the popup is bound");

using GamePlay::DailyTask;
using GamePlay::StarManager;
using GamePlay::StarStep;

// Relative to the caches resource folder, where the downloader puts it.
constexpr const char* kIconFolder = "res/icon/stardaily";
constexpr float kChestScale = 0.9f;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
StarManager* Stars() { return StarManager::GetInstance(); }

// A row whose layout lacks the named label is passed over, so rows need not carry every part.
void SetRowText(MYUI::Control* row, const char* name, const std::string& text) {
  if (auto* label = ScreenKit::Child<MYUI::Label>(row, name)) label->SetTextA(text);
}

std::string Times(int32_t value) { return lb::FormatText("X%d", {value}); }

}  // namespace

void StarDailyUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<StarDailyUI>> StarDailyUI::Bindings() { return kBindings; }

StarDailyUIImpl* StarDailyUI::Create() {
  return static_cast<StarDailyUIImpl*>(ScreenKit::CreateScreen<StarDailyUIImpl>("StarDaily"));
}

// [SECTION] creating and showing

StarDailyUIImpl* StarDailyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new StarDailyUIImpl();
}

// Only registers the set; Show loads it and Hide releases it.
StarDailyUIImpl::StarDailyUIImpl() { AddSpriteSet("Star"); }

// Icons still on their way must not reach a popup that is gone.
StarDailyUIImpl::~StarDailyUIImpl() { GamePlay::DownloadManager::GetInstance()->RemoveListener(this); }

// The table is rebuilt on each call because the members stay null until OnLoaded binds them. Null
// comes back both for an index out of range and for a control the layout lacks, so callers test
// the result.
MYUI::MultiPicture* StarDailyUIImpl::StarSegment(int i) const {
  MYUI::MultiPicture* const segments[kSegments] = {MultiPictureStar0, MultiPictureStar1, MultiPictureStar2,
                                                   MultiPictureStar3, MultiPictureStar4, MultiPictureStar5,
                                                   MultiPictureStar6, MultiPictureStar7, MultiPictureStar8,
                                                   MultiPictureStar9};
  return i >= 0 && i < kSegments ? segments[i] : nullptr;
}

MYUI::MultiPicture* StarDailyUIImpl::Chest(int i) const {
  MYUI::MultiPicture* const chests[kChests] = {MultiPictureBox0, MultiPictureBox1, MultiPictureBox2, MultiPictureBox3};
  return i >= 0 && i < kChests ? chests[i] : nullptr;
}

MYUI::Label* StarDailyUIImpl::ChestValue(int i) const {
  MYUI::Label* const values[kChests] = {LabelStarValue0, LabelStarValue1, LabelStarValue2, LabelStarValue3};
  return i >= 0 && i < kChests ? values[i] : nullptr;
}

void StarDailyUIImpl::Init() {
  ScreenKit::SetText(LabelTitle, TextId::kStarDailyTitle);
  ScreenKit::SetText(ButtonStarMall, TextId::kStarDailyMall);
  ScreenKit::SetShown(PictureRed, false);
  ScreenKit::SetPressable(PictureRed, false);
  for (int i = 0; i < kChests; ++i) {
    const StarStep* step = Stars()->GetStep(i);
    // Thresholds are written only here, as "X30" for a threshold of 30; RefreshStars changes the
    // chests' states but not these labels.
    if (step != nullptr && ChestValue(i) != nullptr) ChestValue(i)->SetTextA(Times(step->Threshold));
    if (Chest(i) != nullptr) Chest(i)->SetLoopAnimScale(kChestScale);
  }
  // A null row makes FillTaskRow append one, so a second Init would list every task again.
  for (const DailyTask& task : Stars()->Tasks) FillTaskRow(nullptr, &task);
}

void StarDailyUIImpl::Show() {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // Drawn first from what the manager holds, so the popup has content before the two requests
  // below are answered.
  RefreshTaskList();
  RefreshStars();
  Stars()->SendFetchStarDaily();
  Stars()->SendFetchStarInfo();
}

void StarDailyUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// [SECTION] filling

void StarDailyUIImpl::RefreshTaskList() {
  if (ListBoxAdvActivity == nullptr) return;
  const std::vector<DailyTask>& tasks = Stars()->Tasks;
  // Rows and tasks are paired by position, and the loop stops at the shorter of the two. The row
  // pointers are copied, so the loop does not depend on the list's own vector staying unchanged.
  const std::vector<MYUI::Control*> rows = ListBoxAdvActivity->Items;
  for (size_t j = 0; j < rows.size() && j < tasks.size(); ++j) FillTaskRow(rows[j], &tasks[j]);
}

void StarDailyUIImpl::FillTaskRow(MYUI::Control* row, const DailyTask* task) {
  if (ListBoxAdvActivity == nullptr || task == nullptr) return;
  if (row == nullptr) row = ListBoxAdvActivity->AddItem();
  if (row == nullptr) return;
  SetRowText(row, "LabelDesc", task->Name);
  // Progress past the target would read as more than was asked.
  const int32_t shown = std::min(task->Progress, task->Target);
  // With progress 7 and target 5 the row reads "(5/5)".
  SetRowText(row, "LabelStep", lb::FormatText("(%d/%d)", {shown, task->Target}));
  ScreenKit::SetText(ScreenKit::Child<MYUI::Label>(row, "LabelRewardDesc"), TextId::kStarDailyReward);
  SetRowText(row, "LabelStarValue", Times(task->StarReward));
  ScreenKit::SetText(ScreenKit::Child<MYUI::Label>(row, "LabelHonorDesc"), TextId::kStarDailyHonor);
  SetRowText(row, "LabelHonorValue", Times(task->HonorReward));
  if (auto* go = ScreenKit::Child<MYUI::Button>(row, "ButtonGoto")) {
    // OnTouchUp looks the task up by this id, and OnFinish rebuilds the icon's file name from it.
    go->UserValue = task->Id;
    int32_t text = TextId::kStarDailyGo;
    // Received is tested first because a task already paid out may still have its progress at the
    // target and would otherwise offer the claim again.
    if (task->Received != 0) {
      text = TextId::kStarDailyDone;
    } else if (task->Progress >= task->Target) {
      text = TextId::kStarDailyClaim;
    }
    // The button stays enabled for an unfinished task too, since it then leads to where the task
    // is done.
    go->SetEnabled(task->Received == 0);
    ScreenKit::SetText(go, text);
  }
  ScreenKit::SetShown(ScreenKit::Child(row, "PictureRed"), task->IsReceivable());
  // The icon is named after the task's id: task 12 uses "12.png".
  SetTaskIcon(ScreenKit::Child<MYUI::Picture>(row, "PictureIcon"), lb::FormatText("%d", {task->Id}), true);
}

void StarDailyUIImpl::RefreshStars() {
  const int32_t d = Stars()->DailyStars;
  if (LabelDailyStar != nullptr)
    LabelDailyStar->SetTextA(lb::FormatText("%s%d", {Config()->GetTableText(TextId::kStarDailyToday), d}));
  const int32_t lit = LitSegments(d);
  // Picture state 0 is the lit segment and 1 the unlit one, filled from segment 0 upwards.
  for (int i = 0; i < kSegments; ++i) {
    if (MYUI::MultiPicture* segment = StarSegment(i)) segment->SetState(i < lit ? 0 : 1);
  }
  for (int i = 0; i < kChests; ++i) {
    const StarStep* step = Stars()->GetStep(i);
    if (step != nullptr && Chest(i) != nullptr) Chest(i)->SetState(ChestState(d, step->Threshold, step->Received));
  }
  // The mark depends on the stars the player can spend, not on the day's stars used above.
  ScreenKit::SetShown(PictureRed, MallHasOffer());
}

// Whole segments only: 37 stars light 3, 9 light none, and 120 would give 12 but is held at 10. A
// negative count gives 0.
int32_t StarDailyUIImpl::LitSegments(int32_t dailyStars) {
  return std::clamp(dailyStars / kStarsPerSegment, 0, kSegments);
}

// For a threshold of 30, 29 stars give 0 whatever received says; 30 stars give 1 while received is
// 0, and 2 afterwards.
uint32_t StarDailyUIImpl::ChestState(int32_t dailyStars, int32_t threshold, int32_t received) {
  if (dailyStars < threshold) return 0;
  return received == 0 ? 1 : 2;
}

bool StarDailyUIImpl::MallHasOffer() {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const StarManager* stars = Stars();
  // Without tables the count is 0, so the answer is simply no offer.
  const int32_t count = tables ? tables->Count<GamePlay::StarMallExchangeRow>() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const GamePlay::StarMallExchangeRow* row = tables->Row<GamePlay::StarMallExchangeRow>(i);
    // A price equal to the stars held still counts: with 50 stars a row at 50 passes and one at 60
    // is skipped.
    if (row == nullptr || row->mallGroup != stars->Period || row->starPrice > stars->Stars) continue;
    if (!stars->IsExchanged(stars->Period, row->exchangeId)) return true;
  }
  return false;
}

// [SECTION] icons

void StarDailyUIImpl::SetTaskIcon(MYUI::Picture* picture, const std::string& name, bool downloadAllowed) {
  if (picture == nullptr) return;
  const std::string file = name + ".png";
  // The name comes from a downloaded table: it may name one file of the
  // icon folder and nothing else.
  if (!lb::IsSafeComponent(file)) {
    LB_LOG("StarDailyUIImpl::SetTaskIcon...refused icon name \"%s\"\n", name.c_str());
    picture->SetVisible(false);
    return;
  }
  // This must stay the same folder as kIconFolder, which is given to the downloader below, or a
  // finished icon would never be found here.
  const std::string local = GetCachesResPath() + "/icon/stardaily/" + file;
  if (lb::IsRegularFile(local)) {
    const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(local);
    // An image that cannot be loaded leaves the picture as it was, neither shown nor hidden.
    if (image.IsEmpty()) return;
    picture->SetVisible(true);
    // Refreshes pass here repeatedly, so the picture is redrawn only when its frame really
    // changes.
    if (picture->BackImageA.frame != image.frame) {
      picture->BackImageA = image;
      picture->Invalidate();
    }
  } else if (downloadAllowed) {
    // Hidden until the file arrives; OnFinish then calls back into this method, which shows it.
    picture->SetVisible(false);
    GamePlay::DownloadManager::GetInstance()->AddRequest(Config()->GetSongResUrl() + "icon/stardaily/" + file, file,
                                                         kIconFolder, this, 1, 2, 0, 0);
  }
}

void StarDailyUIImpl::OnFinish(const std::string& fileName) {
  if (ListBoxAdvActivity == nullptr) return;
  // The finished file is matched against every row's id, since the download reports only a file
  // name.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(ListBoxAdvActivity->Items)) {
    auto* go = ScreenKit::Child<MYUI::Button>(row, "ButtonGoto");
    if (go == nullptr) continue;
    const std::string name = lb::FormatText("%d", {go->UserValue});
    // Downloading is disallowed here so that a file still missing after its download does not
    // queue itself again and again.
    if (name + ".png" == fileName) SetTaskIcon(ScreenKit::Child<MYUI::Picture>(row, "PictureIcon"), name, false);
  }
}

// [SECTION] touches

void StarDailyUIImpl::OnTouchDown(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  for (int i = 0; i < kChests; ++i) {
    // The sender is not null, so a chest the layout lacks cannot match it and is never
    // dereferenced.
    if (args->Sender == Chest(i)) Chest(i)->SetLoopAnimScale(kChestScale);
  }
}

void StarDailyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* sender = args->Sender;
  StarManager* stars = Stars();
  if (sender == ButtonClose) {
    Hide();
  } else if (sender == ButtonStarMall) {
    Hide();
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kStarMall);
  } else if (sender->name == "ButtonGoto") {
    const DailyTask* task = stars->FindTask(sender->UserValue);
    // A finished task claims its reward and an unfinished one follows its action; one already
    // received does neither.
    if (task != nullptr && task->Progress >= task->Target) {
      const int32_t id = task->Id;
      // The request captures the id, not the task pointer, so it does not rely on the manager's
      // task list staying in place until it runs.
      if (task->Received == 0) ScreenKit::SendAccountRequest(sender, [stars, id] { stars->SendReceiveTaskReward(id); });
    } else if (task != nullptr && task->Received == 0) {
      GamePlay::ActionRouter::GetInstance()->DoAction(task->GotoAction);
      Hide();
    }
  } else {
    int chest = -1;
    for (int i = 0; i < kChests; ++i) {
      if (sender == Chest(i)) chest = i;
    }
    // A touch on anything else ends here without the button sound.
    if (chest < 0) return;
    const StarStep* step = stars->GetStep(chest);
    // The same condition as ChestState 1. A locked or emptied chest sends nothing but still plays
    // the sound.
    if (step != nullptr && step->Received == 0 && stars->DailyStars >= step->Threshold)
      stars->SendReceiveListedReward(chest);
  }
  ScreenKit::PlayButtonSound();
}
