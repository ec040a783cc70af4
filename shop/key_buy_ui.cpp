/*
 * Turns the key offers table into rows and a press on a row's button into a question. Show builds
 * the rows, loads the sprite sets and then goes over the rows again for their covers. A row
 * carries only its offer's id, in UserValue; PressBuy looks the offer up from it and leaves the id
 * in buyId_ for the manager to read after the confirmation. Show and Hide both reset buyId_, so a
 * choice does not outlast one showing.
 */
#include "shop/key_buy_ui.h"

#include <vector>

#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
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
#include "screenbase/song_pictures.h"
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

// Null for an id of 0 or below, for missing tables and for an unknown id; callers test the result
// instead of the id.
const ThingBuyRow* FindOffer(int32_t id) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  return tables && id > 0 ? tables->Find<ThingBuyRow>(id) : nullptr;
}

SongRecord* FindSong(int32_t songId) { return GamePlay::SongCatalog::GetInstance()->FindSong(songId); }

}  // namespace

// [SECTION] layout class

KeyBuyUIImpl* KeyBuyUI::Create() {
  return static_cast<KeyBuyUIImpl*>(ScreenKit::CreateScreen<KeyBuyUIImpl>("KeyBuy"));
}

// [SECTION] behaviour

KeyBuyUIImpl* KeyBuyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new KeyBuyUIImpl();
}

KeyBuyUIImpl::KeyBuyUIImpl() : KeyBuyUI("KeyBuyUIImpl::SetCover") { AddSpriteSet("PvpScoreBuy"); }

void KeyBuyUIImpl::Show(GamePlay::KeyBuyUIImplEvent* listener) {
  listener_ = listener;
  // The line may still hold the result of a purchase made in an earlier showing.
  ScreenKit::SetShown(LabelResult, false);
  PrepareLook(TextId::kKeyShopTitle);
  BuildList();
  buyId_ = 0;
  // BuildList filled the rows before this load, so the loop below fills them once more with
  // refreshOnly set.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  if (ListBoxAdvPvpScoreBuy == nullptr) return;
  // A copy, so the loop stays valid even if filling a row changes the list.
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
  // Without this, each showing would add the offers again below the old rows.
  ListBoxAdvPvpScoreBuy->RemoveAllChildren(1);
  ListBoxAdvPvpScoreBuy->InvalidateLayout();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t count = tables ? tables->Count<ThingBuyRow>() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const ThingBuyRow* offer = tables->Row<ThingBuyRow>(i);
    // FindOffer refuses such ids, so a row made from one could be neither refreshed nor bought.
    if (offer == nullptr || offer->id <= 0) continue;
    if (MYUI::Control* row = ListBoxAdvPvpScoreBuy->AddItem()) FillRow(row, *offer, false);
  }
}

void KeyBuyUIImpl::FillRow(MYUI::Control* row, const ThingBuyRow& offer, bool refreshOnly) {
  const SongRecord* song = FindSong(offer.songId);
  FillOfferRow(row, {offer.id, song, offer.timeValue, offer.cost, offer.costType}, !refreshOnly);
  // Only a full fill of an item offer goes on to write LabelScore. An item named "Key" with a
  // count of 3 reads "Key x3".
  if (song == nullptr || refreshOnly || offer.goodsKind != kItemGoods) return;
  const GamePlay::BuyNewRow* item = GamePlay::TableHelper::GetInstance()->FindBuyNewByItem(offer.itemId);
  auto* score = MYUI::ControlAs<MYUI::Label>(row->FindControlByName("LabelScore"));
  // The item's name is table text and the format is ours.
  if (item && score) score->SetText(Utf8ToWString(lb::FormatText("%s x%d", {item->t7.c_str(), offer.count})));
}

void KeyBuyUIImpl::ShowBuyResult(int32_t offerId) {
  // Played even when the offer is not in the table; only the text line needs the row's count.
  SoundManager::GetInstance()->PlaySound(kBoughtSound);
  if (const ThingBuyRow* offer = FindOffer(offerId))
    ShowResultLine(FillText(TextId::kKeyShopBought, "d", {offer->count}));
}

void KeyBuyUIImpl::PressBuy(MYUI::Control* button) {
  MYUI::Control* row = OfferRowOf(button);
  const ThingBuyRow* offer = row ? FindOffer(row->UserValue) : nullptr;
  const SongRecord* song = offer ? FindSong(offer->songId) : nullptr;
  // One test covers a missing row, offer or song, as each null is passed down the chain. No
  // question is asked then, and buyId_ keeps its earlier value.
  if (song == nullptr) return;
  // Stored before the alert goes up, because the manager reads it through GetBuyId when the alert
  // is confirmed.
  buyId_ = offer->id;
  // A downloaded text: filled as the cost, the song's name and the count.
  AskToBuy(kBuyAlert, FillText(TextId::kKeyShopAsk, "dsd", {offer->cost, song->name, offer->count}));
}

void KeyBuyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonClose) {
    ScreenKit::PlayButtonSound();
    // The manager answers by calling Hide, which sets listener_ to null during this call, so do
    // not use it afterwards.
    if (listener_) listener_->OnKeyBuyClose();
  } else if (s->name == "BtnScore") {
    PressBuy(s);
  }
}
