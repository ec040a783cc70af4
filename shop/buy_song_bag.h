// A song pack over the song shop: the pack's name and price and one row
// per song of the pack (title picture, name, singer, trial button). A
// trial button makes that song current in the trial mode and leaves the
// rest to the shop stage, which starts the trial on its next frame. The
// pack it was opened on is kept by the trial manager, so that the shop
// reopens it when the player comes back from the trial.
#pragma once

#include <cstdint>
#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct PackageRecord;
struct SongRecord;
}  // namespace GamePlay

class BuySongBagImpl;

// Layout class of "Tap/BuySongBag.uilayout".
class BuySongBag : public MYUI::PopupWindow {
 public:
  MYUI::ListBoxAdv* lstBuyGold = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Label* lblCoin = nullptr;
  MYUI::Label* BugLabel = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<BuySongBag>> Bindings();
  // The popup, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static BuySongBagImpl* Create();
};

class BuySongBagImpl : public BuySongBag {
 public:
  static BuySongBagImpl* Create();

  // Fills the popup for that pack (the caller shows it).
  void Open(int32_t packId);
  // The pack it was last opened on; null when the list has no such pack.
  GamePlay::PackageRecord* GetPack() const { return pack_; }
  // The row's title picture, when its file is on disk.
  void SetSongCover(MYUI::Control* row, const GamePlay::SongRecord* song);
  // The row showing that song; null when none does.
  MYUI::Control* RowOf(const GamePlay::SongRecord* song) const;

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;

 private:
  void FillSongList(GamePlay::PackageRecord& pack);

  GamePlay::PackageRecord* pack_ = nullptr;
};
