// A shop window that writes down what the shop stage gives it, so the
// stage's lists, titles and loading line can be checked without a screen.
// Like the shop window, Init opens the songs tab, which has the current
// shop stage fill it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/song_catalogue.h"
#include "data/song_package.h"
#include "shop/shopping_stage.h"
#include "shop/shopping_ui.h"

namespace lbtest {

class RecordingShopWindow : public ShoppingWindow {
 public:
  void ShowWindow() override { shown = true; }
  void HideWindow() override { shown = false; }
  bool IsWindowShown() const override { return shown; }
  void Init() override {
    ++inits;
    tab = kSongsTab;
    songs.clear();
    if (auto* stage = GamePlay::ShoppingStage::GetInstance()) stage->ShowSongs();
  }
  int32_t GetTab() const override { return tab; }
  void AddSongItem(GamePlay::SongRecord* song) override { songs.push_back(song->songId); }
  void AddSongBagItem(GamePlay::PackageRecord* pack) override { packs.push_back(pack->packageId); }
  void SetSongTitle(void*, GamePlay::SongRecord* song) override { titles.push_back("song " + song->resName); }
  void SetSongBagTitle(void*, GamePlay::PackageRecord* pack) override { titles.push_back("pack " + pack->packageName); }
  void SetLoadingText(const std::wstring& text) override { loadingText = text; }
  GamePlay::PackageRecord* OpenSongBag() const override { return openBag; }
  void SetSongBagSongTitle(GamePlay::SongRecord* song) override { titles.push_back("bag song " + song->resName); }
  void CloseSongBag() override {
    openBag = nullptr;
    ++bagCloses;
  }

  bool shown = false;
  int32_t tab = kSongsTab;
  int inits = 0;
  int bagCloses = 0;
  std::vector<int32_t> songs;
  std::vector<int32_t> packs;
  std::vector<std::string> titles;
  std::wstring loadingText;
  GamePlay::PackageRecord* openBag = nullptr;
};

}  // namespace lbtest
