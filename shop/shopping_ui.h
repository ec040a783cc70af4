// The song shop's window (stage 10): a songs tab and a song-pack tab
// sharing one list that the shop stage feeds, the rows' title pictures the
// stage downloads, a loading line, the player's name, head and level, and
// the song-pack popup on which a pack's songs are tried.
//
// The stage speaks to the window only through ShoppingWindow, so that the
// stage's lists and downloads can be driven without a screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct SongRecord;
struct PackageRecord;
}  // namespace GamePlay

class BuySongBagImpl;

// What the shop stage asks of its window.
class ShoppingWindow {
 public:
  static constexpr int32_t kSongsTab = 0;
  static constexpr int32_t kSongPacksTab = 1;

  virtual ~ShoppingWindow() = default;

  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual bool IsWindowShown() const = 0;
  // On every entry: the songs tab, or, coming back from a trial, the
  // song-pack tab with the tried pack's popup. Opening a tab makes the
  // shop stage fill it.
  virtual void Init() = 0;
  // 0 songs, 1 song packs.
  virtual int32_t GetTab() const = 0;

  // A list item for a song or a pack; the window keeps it in the record
  // (listItem, listControl).
  virtual void AddSongItem(GamePlay::SongRecord* song) = 0;
  virtual void AddSongBagItem(GamePlay::PackageRecord* pack) = 0;
  // A downloaded title picture into a list item.
  virtual void SetSongTitle(void* item, GamePlay::SongRecord* song) = 0;
  virtual void SetSongBagTitle(void* item, GamePlay::PackageRecord* pack) = 0;
  // The loading line, while it is shown.
  virtual void SetLoadingText(const std::wstring& text) = 0;

  // The song-pack popup: the pack it is open on (null while closed), a
  // downloaded title picture for one of its songs, and closing it with its
  // textures (before a trial loads).
  virtual GamePlay::PackageRecord* OpenSongBag() const = 0;
  virtual void SetSongBagSongTitle(GamePlay::SongRecord* song) = 0;
  virtual void CloseSongBag() = 0;
};

class ShoppingUIImpl;

// Layout class of "Tap/Shopping.uilayout".
class ShoppingUI : public MYUI::FixedWindow {
 public:
  MYUI::ListBoxAdv* SelectSongListBoxAdv = nullptr;
  MYUI::Button* Button8 = nullptr;  // songs tab
  MYUI::Button* Button2 = nullptr;  // song-pack tab
  MYUI::Button* Button3 = nullptr;  // back to song selection
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture23 = nullptr;
  MYUI::Label* lblPlayerName = nullptr;
  MYUI::Picture* picPlayerProfile = nullptr;
  MYUI::Button* btnLevel = nullptr;
  MYUI::Panel* SongPanel = nullptr;
  MYUI::Panel* pnlPlayer = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Panel* GoldPanel = nullptr;
  MYUI::ListBoxAdv* SongPriceList = nullptr;
  MYUI::Panel* JingPanel = nullptr;

  // The window base binds its own parts first; a control the layout lacks,
  // or one of another class, is left null.
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<ShoppingUI>> Bindings();
  // The window, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static ShoppingUIImpl* Create();
};

class ShoppingUIImpl : public ShoppingUI, public ShoppingWindow {
 public:
  // SwitchTab's buttons.
  static constexpr int32_t kSongsButton = 2;
  static constexpr int32_t kSongPacksButton = 3;
  // Rows of the song list in view, and how near its end a scroll asks for
  // the next songs.
  static constexpr int32_t kRowHeight = 69;
  static constexpr int32_t kRowsInView = 4;
  static constexpr int32_t kMoreSongsMargin = 100;
  static constexpr int32_t kNameWidth = 120;

  static ShoppingUIImpl* Create();
  ShoppingUIImpl();

  void ShowWindow() override;
  void HideWindow() override;
  bool IsWindowShown() const override { return Visible; }
  void Init() override;
  int32_t GetTab() const override { return tab_; }
  // 2 songs, 3 song packs: empties the list and, while the shop is the
  // current stage, has it fill the tab. Any other button only empties it.
  void SwitchTab(int32_t button);

  void AddSongItem(GamePlay::SongRecord* song) override;
  void AddSongBagItem(GamePlay::PackageRecord* pack) override;
  void SetSongTitle(void* item, GamePlay::SongRecord* song) override;
  void SetSongBagTitle(void* item, GamePlay::PackageRecord* pack) override;
  void SetLoadingText(const std::wstring& text) override;

  GamePlay::PackageRecord* OpenSongBag() const override;
  void SetSongBagSongTitle(GamePlay::SongRecord* song) override;
  void CloseSongBag() override;

  BuySongBagImpl* GetSongBag() const { return songBag_; }

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

 private:
  void ResetView();
  void EmptyList();
  void HideRowParts(MYUI::Control* row);

  int32_t tab_ = kSongsTab;
  BuySongBagImpl* songBag_ = nullptr;
};
