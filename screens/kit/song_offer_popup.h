// The popup of song offers a shop opens over its screen: one row per offer
// (the song's cover and name, its days, its price with the currency's
// picture), a buy button ("BtnScore") in each row that asks for a
// confirmation, a line telling a purchase's result, and the title and the
// close button over a mask. A shop derives its layout class from this one
// and names only its offer table, its texts and what a row adds.
//
// Rows keep their offer's id and their cover the song's id; a cover that
// arrives later finds its row by that id.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/down_result_handler.h"
#include "platform/text_format.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct SongRecord;
}

class SongOfferPopupUI : public MYUI::PopupWindow, public GamePlay::DownResultHandler {
 public:
  static constexpr float kMaskAlpha = 0.7f;
  static constexpr float kResultAlpha = 0.6f;
  static constexpr int32_t kResultFadeMs = 3000;
  static constexpr int kBoughtSound = 18;

  MYUI::Label* LabelResult = nullptr;
  // The offers; both shops' layouts give the list this name.
  MYUI::ListBoxAdv* ListBoxAdvPvpScoreBuy = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::Picture* PicMask = nullptr;

  ~SongOfferPopupUI() override;
  // The popup base binds its own parts first; a control the layout lacks,
  // or one of another class, is left null.
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<SongOfferPopupUI>> Bindings();
  // A cover that arrived goes to every shown row of its song.
  void OnFinish(const std::string& fileName) override;

 protected:
  explicit SongOfferPopupUI(const char* who) : who_(who) {}

  struct Offer {
    int32_t id = 0;
    const GamePlay::SongRecord* song = nullptr;
    int32_t days = 0;
    int32_t price = 0;
    int32_t costType = 0;
  };
  // The mask, the title and a list that does not drag.
  void PrepareLook(int32_t titleText);
  // A row of `offer`: all its texts on the first fill, its cover always
  // (its download asked for when missing). A row without a song is left as
  // it is.
  void FillOfferRow(MYUI::Control* row, const Offer& offer, bool firstFill);
  // The list row that holds `button`; null for a control outside the list.
  MYUI::Control* OfferRowOf(MYUI::Control* button) const;
  // The buy question of a pressed row: the button sound, then the
  // confirmation alert `alertId` with `message`.
  void AskToBuy(int32_t alertId, const std::string& message) const;
  // The result line shown at once and fading out.
  void ShowResultLine(const std::string& text);
  // A downloaded text filled with exactly these values, at most 255 bytes.
  static std::string FillText(int32_t textId, std::string_view kinds, std::initializer_list<lb::TextArg> args);

 private:
  void ShowCover(MYUI::Picture* picture, const GamePlay::SongRecord* song, bool downloadAllowed);

  const char* who_;
};
