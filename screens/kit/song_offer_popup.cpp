/*
 * Fills the offer rows of a shop popup and keeps their covers current. FillOfferRow stamps the
 * offer's id on the row and the song's id on its cover picture. OnFinish reads the cover ids back
 * to find the rows a downloaded picture belongs to, and OfferRowOf leads from a pressed button to
 * its row and so to the offer's id. Covers are shown through ShowCover, which decides whether a
 * missing one may be downloaded with this popup as the listener.
 */
#include "screens/kit/song_offer_popup.h"

#include <vector>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/text_ids.h"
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

namespace {

const MYUI::ControlBinding<SongOfferPopupUI> kBindings[] = {
    LB_BIND_CONTROL(SongOfferPopupUI, LabelResult), LB_BIND_CONTROL(SongOfferPopupUI, ListBoxAdvPvpScoreBuy),
    LB_BIND_CONTROL(SongOfferPopupUI, ButtonClose), LB_BIND_CONTROL(SongOfferPopupUI, LabelTitle),
    LB_BIND_CONTROL(SongOfferPopupUI, PicMask),
};

constexpr int32_t kNameWidth = 150;
constexpr int32_t kCoverQueue = 1;
constexpr int32_t kGold = 2, kDiamonds = 3;
constexpr size_t kMessageBytes = 255;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// Does nothing when the control is not a label, so a row layout may lack one of the texts.
void FitText(MYUI::Control* c, const std::wstring& text, int32_t width) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) TextUtil::GetInstance()->FitWText(label, text, width);
}

MYUI::Picture* CoverOf(MYUI::Control* row) {
  return row ? MYUI::ControlAs<MYUI::Picture>(row->FindControlByName("PictureCover")) : nullptr;
}

}  // namespace

// ShowCover hands `this` out as a download listener, so the popup has to leave the manager before
// it dies, or a late cover would call OnFinish on a destroyed object.
SongOfferPopupUI::~SongOfferPopupUI() { GamePlay::DownloadManager::GetInstance()->RemoveListener(this); }

void SongOfferPopupUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<SongOfferPopupUI>> SongOfferPopupUI::Bindings() { return kBindings; }

void SongOfferPopupUI::PrepareLook(int32_t titleText) {
  if (PicMask) {
    PicMask->Alpha = kMaskAlpha;
    PicMask->Invalidate();
  }
  ScreenKit::SetText(LabelTitle, titleText);
  if (ListBoxAdvPvpScoreBuy) {
    ListBoxAdvPvpScoreBuy->SetDragScrollX(false);
    ListBoxAdvPvpScoreBuy->SetDragScrollY(false);
  }
}

// `row` must not be null. The offer's id is stored even when the song is unknown, so a press on
// such a row still leads to its offer. Later fills pass `firstFill` false and renew the cover
// alone.
void SongOfferPopupUI::FillOfferRow(MYUI::Control* row, const Offer& offer, bool firstFill) {
  row->UserValue = offer.id;
  if (offer.song == nullptr) return;
  auto child = [row](const char* name) { return row->FindControlByName(name); };
  if (firstFill) {
    FitText(child("LabelName"), Utf8ToWString(offer.song->name), kNameWidth);
    FitText(child("LabelTime"), Utf8ToWString(FillText(TextId::kScoreBuyDays, "d", {offer.days})), kNameWidth);
    if (auto* value = MYUI::ControlAs<MYUI::Label>(child("LabelValue")))
      value->SetText(TextUtil::IntToWString(offer.price) + L" " + Config()->GetTableTextW(TextId::kScoreBuyPriceSuffix));
    // Cost type 2 selects state 1 and cost type 3 selects state 0; another type leaves the picture
    // in the state it had.
    if (auto* cost = MYUI::ControlAs<MYUI::MultiPicture>(child("MultiPicCostType"))) {
      if (offer.costType == kGold) cost->SetState(1);
      else if (offer.costType == kDiamonds) cost->SetState(0);
    }
    ScreenKit::SetShown(child("PictureBG1"), false);
  }
  MYUI::Picture* cover = CoverOf(row);
  // Set before the cover is asked for, because OnFinish recognises the row by this id.
  if (cover) cover->UserValue = offer.song->songId;
  ShowCover(cover, offer.song, true);
}

// `song` must not be null. Without `downloadAllowed` no listener is passed: OnFinish uses this so
// that a file which arrived but still cannot be shown does not start another request.
void SongOfferPopupUI::ShowCover(MYUI::Picture* picture, const GamePlay::SongRecord* song, bool downloadAllowed) {
  SongFiles::ShowPicture(picture, song->resName, SongFiles::kCover,
                         {downloadAllowed ? this : nullptr, kCoverQueue, SongFiles::ShowOptions::kHideUnlessShown, who_});
}

void SongOfferPopupUI::OnFinish(const std::string& fileName) {
  if (!Visible || ListBoxAdvPvpScoreBuy == nullptr) return;
  // The loop runs over its own vector of row pointers, so it does not depend on the list's vector
  // staying unchanged while covers are shown.
  const std::vector<MYUI::Control*> rows = ListBoxAdvPvpScoreBuy->Items;
  for (MYUI::Control* row : rows) {
    MYUI::Picture* cover = CoverOf(row);
    // An id of 0 marks a cover that was never given a song; the row is skipped.
    const GamePlay::SongRecord* song =
        cover && cover->UserValue > 0 ? GamePlay::SongCatalog::GetInstance()->FindSong(cover->UserValue) : nullptr;
    // The loop goes on after a match, since several offers may sell the same song.
    if (song != nullptr && SongFiles::IsPictureFile(fileName, song->resName, SongFiles::kCover))
      ShowCover(cover, song, false);
  }
}

MYUI::Control* SongOfferPopupUI::OfferRowOf(MYUI::Control* button) const {
  // This check also makes the climb below end at the list: from button to panel to row, it stops
  // at the control whose parent is the list.
  if (ListBoxAdvPvpScoreBuy == nullptr || !ListBoxAdvPvpScoreBuy->ContainsDescendant(button)) return nullptr;
  MYUI::Control* row = button;
  while (row != nullptr && row->Parent != ListBoxAdvPvpScoreBuy) row = row->Parent;
  return row;
}

void SongOfferPopupUI::AskToBuy(int32_t alertId, const std::string& message) const {
  ScreenKit::PlayButtonSound();
  ShowConfirmAlert(alertId, "", message, Config()->GetTableText(TextId::kBoxOk), Config()->GetTableText(TextId::kBoxCancel));
}

void SongOfferPopupUI::ShowResultLine(const std::string& text) {
  if (LabelResult == nullptr) return;
  LabelResult->SetVisible(true);
  // An earlier fade may have left the line at alpha 0, so it goes back to 0.6 before the new tween
  // takes it down to 0 over 3000 ms.
  LabelResult->Alpha = kResultAlpha;
  LabelResult->Invalidate();
  LabelResult->SetText(Utf8ToWString(text));
  TweenManager::GetInstance()->TweenAlpha(kTweenLinear, kEaseIn, LabelResult, kResultFadeMs, 0.0f, 0);
}

std::string SongOfferPopupUI::FillText(int32_t textId, std::string_view kinds, std::initializer_list<lb::TextArg> args) {
  std::string text = lb::FormatTextIfKinds(Config()->GetTableText(textId), kinds, args);
  // The limit counts bytes, not characters: a text of three-byte characters keeps at most 85 of
  // them.
  lb::CutUtf8(text, kMessageBytes);
  return text;
}
