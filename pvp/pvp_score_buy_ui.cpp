/*
 * Lists the offers that trade gold or diamonds for a song and versus score, and carries a purchase
 * from the button to the request. Init builds the rows once from the offer table, and Open
 * refreshes them on each showing. Pressing a row's button stores the offer in pendingOfferId_ and
 * raises an alert; ConfirmBuy takes that offer and sends it, and ShowBuyResult reports the
 * outcome. Opening or closing the popup drops an offer still waiting.
 */
#include "pvp/pvp_score_buy_ui.h"

#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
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
#include "screenbase/song_pictures.h"
#include "screens/kit/account_request.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/text_util.h"
#include "ui/tween.h"

using GamePlay::ScoreBuyRow;
using GamePlay::SongRecord;

namespace {

// Searches the table row by row for the id; the first match wins. Ids below 1 are refused, the
// same rule by which BuildList skips rows, and callers must expect null.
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

}  // namespace

MYUI::Window* PvpScoreBuyUI::Create() { return ScreenKit::CreateScreen<PvpScoreBuyUIImpl>("PvpScoreBuy"); }

PvpScoreBuyUIImpl* PvpScoreBuyUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PvpScoreBuyUIImpl();
}

PvpScoreBuyUIImpl::PvpScoreBuyUIImpl() : PvpScoreBuyUI("PvpScoreBuyUIImpl::SetCover") { AddSpriteSet("PvpScoreBuy"); }

void PvpScoreBuyUIImpl::Init() {
  PrepareLook(TextId::kScoreBuyTitle);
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
    // The offer is filled in full here; later refreshes pass false and leave the fixed parts
    // alone.
    if (MYUI::Control* item = ListBoxAdvPvpScoreBuy->AddItem()) SetRow(item, *row, true);
  }
}

void PvpScoreBuyUIImpl::Open() {
  // An offer left unanswered from an earlier showing must not be bought by a confirmation in this
  // one, and the old result line goes for the same reason.
  pendingOfferId_ = 0;
  if (LabelResult) LabelResult->SetVisible(false);
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // Rows are built once, so what can change between visits is brought up to date here.
  RefreshRows();
}

void PvpScoreBuyUIImpl::RefreshRows() {
  if (ListBoxAdvPvpScoreBuy == nullptr) return;
  // Walks a copy of the child list, so the loop stays valid even if filling a row alters the list
  // itself.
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
  const SongRecord* song = FindSong(row.songId);
  // An offer of a song the catalogue lacks keeps the template's content but
  // offers no buy button that would do nothing.
  if (MYUI::Control* buy = item->FindControlByName("BtnScore")) buy->SetVisible(song != nullptr);
  FillOfferRow(item, {row.id, song, row.timeValue, row.price, row.costType}, firstFill);
  // The score comes from the offer table and does not change, so it is written on the first fill
  // only.
  if (song != nullptr && firstFill)
    if (auto* score = MYUI::ControlAs<MYUI::Label>(item->FindControlByName("LabelScore")))
      score->SetText(TextUtil::IntToWString(row.scoreAmount));
}

void PvpScoreBuyUIImpl::ConfirmBuy() {
  // Without a waiting offer, a confirmation sends nothing.
  if (pendingOfferId_ <= 0) return;
  const int32_t offer = pendingOfferId_;
  // Cleared before sending, so a second confirmation stops at the check above; the local copy is
  // what the request captures.
  pendingOfferId_ = 0;
  // Paid in gold or diamonds: one purchase per confirmation, the same
  // serial when the player buys again after a time-out.
  ScreenKit::SendConfirmedAccountRequest([offer] { GamePlay::MessageManager::GetInstance()->SendPvpScoreQuery(offer); });
}

void PvpScoreBuyUIImpl::ShowBuyResult(int32_t offerId) {
  SoundManager::GetInstance()->PlaySound(kBoughtSound);
  // An offer id the table lacks still plays the sound but leaves the result line as it was.
  if (const ScoreBuyRow* row = FindOffer(offerId)) ShowResultLine(FillText(TextId::kScoreBuyDone, "d", {row->scoreAmount}));
}

void PvpScoreBuyUIImpl::PressBuy(MYUI::Control* button) {
  // The button itself does not know its offer; the row around it carries the id in UserValue.
  MYUI::Control* item = OfferRowOf(button);
  const ScoreBuyRow* row = item ? FindOffer(item->UserValue) : nullptr;
  const SongRecord* song = row ? FindSong(row->songId) : nullptr;
  // This one check covers a missing row, offer and song, since each null passes down to the next;
  // past it, row can be used as well.
  if (song == nullptr) return;
  // Set before the question is raised, because ConfirmBuy has no other way to learn which offer
  // was meant. A later press replaces it.
  pendingOfferId_ = row->id;
  // A downloaded text: filled as the price, the song's name and the score.
  AskToBuy(GamePlay::PvpScoreStage::kBuyAlert,
           FillText(TextId::kScoreBuyConfirm, "dsd", {row->price, song->name, row->scoreAmount}));
}

void PvpScoreBuyUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonClose) {
    ScreenKit::PlayButtonSound();
    Close();
  } else if (s->name == "BtnScore") {
    // The close button is a single member compared by address, but each row has its own BtnScore,
    // so these are recognised by name.
    PressBuy(s);
  }
}
