#include "shop/key_buy_ui.h"

#include <vector>

#include "app/native_alert.h"
#include "app/sound/sound_manager.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/tween.h"

using GamePlay::SongRecord;
using GamePlay::ThingBuyRow;

namespace {

const MYUI::ControlBinding<KeyBuyUI> kBindings[] = {
    LB_BIND_CONTROL(KeyBuyUI, LabelResult), LB_BIND_CONTROL(KeyBuyUI, ListBoxAdvPvpScoreBuy),
    LB_BIND_CONTROL(KeyBuyUI, ButtonClose), LB_BIND_CONTROL(KeyBuyUI, LabelTitle),
    LB_BIND_CONTROL(KeyBuyUI, PicMask),
};

constexpr int32_t kNameWidth = 150;
constexpr int32_t kCoverQueue = 1;
constexpr uint8_t kGold = 2, kDiamonds = 3;
constexpr size_t kMessageBytes = 255;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void FitText(MYUI::Control* c, const std::wstring& text, int32_t width) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) TextUtil::GetInstance()->FitWText(label, text, width);
}

// A downloaded text filled with exactly these values, at most 255 bytes.
std::string Fill(int32_t textId, std::string_view kinds, std::initializer_list<lb::TextArg> args) {
  std::string text = lb::FormatTextIfKinds(Config()->GetTableText(textId), kinds, args);
  lb::CutUtf8(text, kMessageBytes);
  return text;
}

const ThingBuyRow* FindOffer(int32_t id) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  return tables && id > 0 ? tables->Find<ThingBuyRow>(id) : nullptr;
}

SongRecord* FindSong(int32_t songId) { return GamePlay::SongCatalog::GetInstance()->FindSong(songId); }

MYUI::Picture* CoverOf(MYUI::Control* row) {
  return row ? MYUI::ControlAs<MYUI::Picture>(row->FindControlByName("PictureCover")) : nullptr;
}

}  // namespace

// [SECTION] layout class

void KeyBuyUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<KeyBuyUI>> KeyBuyUI::Bindings() { return kBindings; }

KeyBuyUIImpl* KeyBuyUI::Create() {
  return static_cast<KeyBuyUIImpl*>(ScreenKit::CreateScreen<KeyBuyUIImpl>("KeyBuy"));
}

// [SECTION] behaviour

KeyBuyUIImpl* KeyBuyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new KeyBuyUIImpl();
}

KeyBuyUIImpl::KeyBuyUIImpl() { AddSpriteSet("PvpScoreBuy"); }

KeyBuyUIImpl::~KeyBuyUIImpl() { GamePlay::DownloadManager::GetInstance()->RemoveListener(this); }

void KeyBuyUIImpl::Show(GamePlay::KeyBuyUIImplEvent* listener) {
  listener_ = listener;
  ScreenKit::SetShown(LabelResult, false);
  if (PicMask) {
    PicMask->Alpha = kMaskAlpha;
    PicMask->Invalidate();
  }
  ScreenKit::SetText(LabelTitle, TextId::kKeyShopTitle);
  if (ListBoxAdvPvpScoreBuy) {
    ListBoxAdvPvpScoreBuy->SetDragScrollX(false);
    ListBoxAdvPvpScoreBuy->SetDragScrollY(false);
  }
  BuildList();
  buyId_ = 0;
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  if (ListBoxAdvPvpScoreBuy == nullptr) return;
  const std::vector<MYUI::Control*> rows = ListBoxAdvPvpScoreBuy->Items;
  for (MYUI::Control* row : rows)
    if (const ThingBuyRow* offer = row ? FindOffer(row->UserValue) : nullptr) FillRow(row, *offer, true);
}

void KeyBuyUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
  buyId_ = 0;
  listener_ = nullptr;
}

void KeyBuyUIImpl::BuildList() {
  if (ListBoxAdvPvpScoreBuy == nullptr) return;
  ListBoxAdvPvpScoreBuy->RemoveAllChildren(1);
  ListBoxAdvPvpScoreBuy->InvalidateLayout();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t count = tables ? tables->Count<ThingBuyRow>() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const ThingBuyRow* offer = tables->Row<ThingBuyRow>(i);
    if (offer == nullptr || offer->id <= 0) continue;
    if (MYUI::Control* row = ListBoxAdvPvpScoreBuy->AddItem()) FillRow(row, *offer, false);
  }
}

void KeyBuyUIImpl::FillRow(MYUI::Control* row, const ThingBuyRow& offer, bool refreshOnly) {
  row->UserValue = offer.id;
  const SongRecord* song = FindSong(offer.songId);
  if (song == nullptr) return;
  auto child = [row](const char* name) { return row->FindControlByName(name); };
  if (!refreshOnly) {
    FitText(child("LabelName"), Utf8ToWString(song->name), kNameWidth);
    FitText(child("LabelTime"), Utf8ToWString(Fill(TextId::kScoreBuyDays, "d", {offer.timeValue})), kNameWidth);
    if (auto* value = MYUI::ControlAs<MYUI::Label>(child("LabelValue")))
      value->SetText(TextUtil::IntToWString(offer.cost) + L" " +
                     Config()->GetTableTextW(TextId::kScoreBuyPriceSuffix));
    if (offer.goodsKind == kItemGoods) {
      const GamePlay::BuyNewRow* item = GamePlay::TableHelper::GetInstance()->FindBuyNewByItem(offer.itemId);
      auto* score = MYUI::ControlAs<MYUI::Label>(child("LabelScore"));
      // The item's name is table text and the format is ours.
      if (item && score) score->SetText(Utf8ToWString(lb::FormatText("%s x%d", {item->t7.c_str(), offer.count})));
    }
    if (auto* cost = MYUI::ControlAs<MYUI::MultiPicture>(child("MultiPicCostType"))) {
      if (offer.costType == kGold) cost->SetState(1);
      else if (offer.costType == kDiamonds) cost->SetState(0);
    }
    ScreenKit::SetShown(child("PictureBG1"), false);
  }
  MYUI::Picture* cover = CoverOf(row);
  if (cover) cover->UserValue = song->songId;
  SetCover(cover, song, true);
}

void KeyBuyUIImpl::SetCover(MYUI::Picture* picture, const SongRecord* song, bool downloadAllowed) {
  if (song == nullptr) return;
  SongFiles::ShowPicture(picture, song->resName, SongFiles::kCover,
                         {downloadAllowed ? this : nullptr, kCoverQueue, SongFiles::ShowOptions::kHideUnlessShown, "KeyBuyUIImpl::SetCover"});
}

void KeyBuyUIImpl::OnFinish(const std::string& fileName) {
  if (!Visible || ListBoxAdvPvpScoreBuy == nullptr) return;
  const std::vector<MYUI::Control*> rows = ListBoxAdvPvpScoreBuy->Items;
  for (MYUI::Control* row : rows) {
    MYUI::Picture* cover = CoverOf(row);
    const SongRecord* song = cover && cover->UserValue > 0 ? FindSong(cover->UserValue) : nullptr;
    if (song != nullptr && SongFiles::IsPictureFile(fileName, song->resName, SongFiles::kCover)) SetCover(cover, song, false);
  }
}

void KeyBuyUIImpl::ShowBuyResult(int32_t offerId) {
  SoundManager::GetInstance()->PlaySound(kBoughtSound);
  const ThingBuyRow* offer = FindOffer(offerId);
  if (offer == nullptr || LabelResult == nullptr) return;
  LabelResult->SetVisible(true);
  LabelResult->Alpha = kResultAlpha;
  LabelResult->Invalidate();
  LabelResult->SetText(Utf8ToWString(Fill(TextId::kKeyShopBought, "d", {offer->count})));
  TweenManager::GetInstance()->TweenAlpha(kTweenLinear, kEaseIn, LabelResult, kResultFadeMs, 0.0f, 0);
}

void KeyBuyUIImpl::PressBuy(MYUI::Control* button) {
  if (ListBoxAdvPvpScoreBuy == nullptr || !ListBoxAdvPvpScoreBuy->ContainsDescendant(button)) return;
  MYUI::Control* row = button;
  while (row != nullptr && row->Parent != ListBoxAdvPvpScoreBuy) row = row->Parent;
  const ThingBuyRow* offer = row ? FindOffer(row->UserValue) : nullptr;
  const SongRecord* song = offer ? FindSong(offer->songId) : nullptr;
  if (song == nullptr) return;
  ScreenKit::PlayButtonSound();
  buyId_ = offer->id;
  // A downloaded text: filled as the cost, the song's name and the count.
  const std::string message = Fill(TextId::kKeyShopAsk, "dsd", {offer->cost, song->name, offer->count});
  ShowConfirmAlert(kBuyAlert, "", message, Config()->GetTableText(TextId::kBoxOk),
                   Config()->GetTableText(TextId::kBoxCancel));
}

void KeyBuyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonClose) {
    ScreenKit::PlayButtonSound();
    if (listener_) listener_->OnKeyBuyClose();
  } else if (s->name == "BtnScore") {
    PressBuy(s);
  }
}
