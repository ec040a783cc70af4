#include "pvp/pvp_score_buy_ui.h"

#include "app/native_alert.h"
#include "app/sound/sound_manager.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "pvp/pvp_score_stage.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/text_util.h"
#include "ui/tween.h"

using GamePlay::ScoreBuyRow;
using GamePlay::SongRecord;

namespace {

const MYUI::ControlBinding<PvpScoreBuyUI> kBindings[] = {
    LB_BIND_CONTROL(PvpScoreBuyUI, LabelResult), LB_BIND_CONTROL(PvpScoreBuyUI, ListBoxAdvPvpScoreBuy),
    LB_BIND_CONTROL(PvpScoreBuyUI, ButtonClose), LB_BIND_CONTROL(PvpScoreBuyUI, LabelTitle),
    LB_BIND_CONTROL(PvpScoreBuyUI, PicMask),
};

constexpr int32_t kNameWidth = 150;
constexpr int32_t kCoverQueue = 1;
constexpr int32_t kGold = 2, kDiamonds = 3;
constexpr size_t kMessageBytes = 255;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void SetText(MYUI::Control* c, const std::wstring& text) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(text);
}
void FitText(MYUI::Control* c, const std::wstring& text, int32_t width) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) TextUtil::GetInstance()->FitWText(label, text, width);
}

// A downloaded text filled with exactly these values, at most 255 bytes.
std::string Fill(int32_t textId, std::string_view kinds, std::initializer_list<lb::TextArg> args) {
  std::string text = lb::FormatTextIfKinds(Config()->GetTableText(textId), kinds, args);
  lb::CutUtf8(text, kMessageBytes);
  return text;
}

const ScoreBuyRow* FindOffer(int32_t id) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  if (tables == nullptr || id < 1) return nullptr;
  const int32_t rows = tables->GetRowCount(ScoreBuyRow::kTable);
  for (int32_t i = 0; i < rows; ++i) {
    const ScoreBuyRow* row = tables->Row<ScoreBuyRow>(i);
    if (row != nullptr && row->id == id) return row;
  }
  return nullptr;
}

SongRecord* FindSong(int32_t songId) { return GamePlay::SongCatalog::GetInstance()->FindSong(songId); }

MYUI::Picture* CoverOf(MYUI::Control* item) {
  return item ? MYUI::ControlAs<MYUI::Picture>(item->FindControlByName("PictureCover")) : nullptr;
}

}  // namespace

void PvpScoreBuyUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PvpScoreBuyUI>> PvpScoreBuyUI::Bindings() { return kBindings; }

MYUI::Window* PvpScoreBuyUI::Create() { return ScreenKit::CreateScreen<PvpScoreBuyUIImpl>("PvpScoreBuy"); }

PvpScoreBuyUIImpl* PvpScoreBuyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PvpScoreBuyUIImpl();
}

PvpScoreBuyUIImpl::PvpScoreBuyUIImpl() { AddSpriteSet("PvpScoreBuy"); }

PvpScoreBuyUIImpl::~PvpScoreBuyUIImpl() { GamePlay::DownloadManager::GetInstance()->RemoveListener(this); }

void PvpScoreBuyUIImpl::Init() {
  if (PicMask) {
    PicMask->Alpha = kMaskAlpha;
    PicMask->Invalidate();
  }
  SetText(LabelTitle, Config()->GetTableTextW(TextId::kScoreBuyTitle));
  if (ListBoxAdvPvpScoreBuy) {
    ListBoxAdvPvpScoreBuy->SetDragScrollX(false);
    ListBoxAdvPvpScoreBuy->SetDragScrollY(false);
  }
  BuildList();
}

void PvpScoreBuyUIImpl::BuildList() {
  if (ListBoxAdvPvpScoreBuy == nullptr) return;
  ListBoxAdvPvpScoreBuy->RemoveAllChildren(1);
  ListBoxAdvPvpScoreBuy->InvalidateLayout();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t rows = tables ? tables->GetRowCount(ScoreBuyRow::kTable) : 0;
  for (int32_t i = 0; i < rows; ++i) {
    const ScoreBuyRow* row = tables->Row<ScoreBuyRow>(i);
    if (row == nullptr || row->id < 1) continue;
    // An offer of a song the catalogue lacks could show neither its song nor
    // a way to buy it: a bare row of icons, so it is left out.
    if (FindSong(row->songId) == nullptr) {
      LB_LOG("PvpScoreBuyUIImpl::BuildList...offer %d names song %d, which the catalogue lacks", row->id,
             row->songId);
      continue;
    }
    if (MYUI::Control* item = ListBoxAdvPvpScoreBuy->AddItem()) SetRow(item, *row, true);
  }
}

void PvpScoreBuyUIImpl::Open() {
  pendingOfferId_ = 0;
  if (LabelResult) LabelResult->SetVisible(false);
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  RefreshRows();
}

void PvpScoreBuyUIImpl::RefreshRows() {
  if (ListBoxAdvPvpScoreBuy == nullptr) return;
  const std::vector<MYUI::Control*> items = ListBoxAdvPvpScoreBuy->Children;
  for (MYUI::Control* item : items)
    if (const ScoreBuyRow* row = item ? FindOffer(item->UserValue) : nullptr) SetRow(item, *row, false);
}

void PvpScoreBuyUIImpl::Close() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
  pendingOfferId_ = 0;
}

void PvpScoreBuyUIImpl::SetRow(MYUI::Control* item, const ScoreBuyRow& row, bool firstFill) {
  item->UserValue = row.id;
  const SongRecord* song = FindSong(row.songId);
  auto child = [item](const char* name) { return item->FindControlByName(name); };
  // An offer of a song the catalogue lacks keeps the template's content but
  // offers no buy button that would do nothing.
  if (MYUI::Control* buy = child("BtnScore")) buy->SetVisible(song != nullptr);
  if (song == nullptr) return;
  if (firstFill) {
    FitText(child("LabelName"), Utf8ToWString(song->name), kNameWidth);
    FitText(child("LabelTime"), Utf8ToWString(Fill(TextId::kScoreBuyDays, "d", {row.timeValue})), kNameWidth);
    SetText(child("LabelValue"), TextUtil::IntToWString(row.price) + L" " +
                                     Config()->GetTableTextW(TextId::kScoreBuyPriceSuffix));
    SetText(child("LabelScore"), TextUtil::IntToWString(row.scoreAmount));
    if (auto* cost = MYUI::ControlAs<MYUI::MultiPicture>(child("MultiPicCostType"))) {
      if (row.costType == kGold) cost->SetState(1);
      else if (row.costType == kDiamonds) cost->SetState(0);
    }
    if (MYUI::Control* bg = child("PictureBG1")) bg->SetVisible(false);
  }
  MYUI::Picture* cover = CoverOf(item);
  if (cover) cover->UserValue = song->songId;
  SetCover(cover, song, true);
}

void PvpScoreBuyUIImpl::SetCover(MYUI::Picture* picture, const SongRecord* song, bool downloadAllowed) {
  if (song == nullptr) return;
  SongFiles::ShowPicture(picture, song->resName, SongFiles::kCover,
                         {downloadAllowed ? this : nullptr, kCoverQueue, SongFiles::ShowOptions::kHideUnlessShown, "PvpScoreBuyUIImpl::SetCover"});
}

void PvpScoreBuyUIImpl::OnFinish(const std::string& name) {
  if (!Visible || ListBoxAdvPvpScoreBuy == nullptr) return;
  const std::vector<MYUI::Control*> items = ListBoxAdvPvpScoreBuy->Children;
  for (MYUI::Control* item : items) {
    MYUI::Picture* cover = CoverOf(item);
    const SongRecord* song = cover && cover->UserValue > 0 ? FindSong(cover->UserValue) : nullptr;
    if (song != nullptr && SongFiles::IsPictureFile(name, song->resName, SongFiles::kCover)) SetCover(cover, song, false);
  }
}

void PvpScoreBuyUIImpl::ConfirmBuy() {
  if (pendingOfferId_ <= 0) return;
  GamePlay::MessageManager::GetInstance()->SendPvpScoreQuery(pendingOfferId_);
  pendingOfferId_ = 0;
}

void PvpScoreBuyUIImpl::ShowBuyResult(int32_t offerId) {
  SoundManager::GetInstance()->PlaySound(kBoughtSound);
  const ScoreBuyRow* row = FindOffer(offerId);
  if (row == nullptr || LabelResult == nullptr) return;
  LabelResult->SetVisible(true);
  LabelResult->Alpha = kResultAlpha;
  LabelResult->Invalidate();
  LabelResult->SetText(Utf8ToWString(Fill(TextId::kScoreBuyDone, "d", {row->scoreAmount})));
  TweenManager::GetInstance()->TweenAlpha(kTweenLinear, kEaseIn, LabelResult, kResultFadeMs, 0.0f, 0);
}

void PvpScoreBuyUIImpl::PressBuy(MYUI::Control* button) {
  if (ListBoxAdvPvpScoreBuy == nullptr || !ListBoxAdvPvpScoreBuy->ContainsDescendant(button)) return;
  MYUI::Control* item = button;
  while (item != nullptr && item->Parent != ListBoxAdvPvpScoreBuy) item = item->Parent;
  const ScoreBuyRow* row = item ? FindOffer(item->UserValue) : nullptr;
  const SongRecord* song = row ? FindSong(row->songId) : nullptr;
  if (song == nullptr) return;
  ScreenKit::PlayButtonSound();
  pendingOfferId_ = row->id;
  // A downloaded text: filled as the price, the song's name and the score.
  const std::string message = Fill(TextId::kScoreBuyConfirm, "dsd", {row->price, song->name, row->scoreAmount});
  ShowConfirmAlert(GamePlay::PvpScoreStage::kBuyAlert, "", message, Config()->GetTableText(TextId::kBoxOk),
                   Config()->GetTableText(TextId::kBoxCancel));
}

void PvpScoreBuyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonClose) {
    ScreenKit::PlayButtonSound();
    Close();
  } else if (s->name == "BtnScore") {
    PressBuy(s);
  }
}
