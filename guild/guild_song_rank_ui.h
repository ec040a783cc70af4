// The guild song rank's window: the column titles, the tips on the rank's
// reset and its score, and the area drop-down headed by all areas. Area
// rows refer to copies of their records kept here, never to table rows a
// table update may replace.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
class GuildSongRankUIImpl;
}

// [SECTION] layout class

// Layout class of "Tap/GuildSongRank.uilayout"; members in binding order.
class GuildSongRankUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* LabelAnnoucement = nullptr;
  MYUI::Label* LabelAnnoucementDesc = nullptr;
  MYUI::Button* ButtonBack = nullptr;
  MYUI::Picture* PictureHomeIcon = nullptr;
  MYUI::Label* LabelChangeArea = nullptr;
  MYUI::Label* LabelTitleRank = nullptr;
  MYUI::Label* LabelTitleLevel = nullptr;
  MYUI::Label* LabelTitleActive = nullptr;
  MYUI::Label* LabelTitleName = nullptr;
  MYUI::Panel* PanelArea = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvArea = nullptr;
  MYUI::Button* ButtonArea = nullptr;
  MYUI::ListBoxAdv* ListBoxGuild = nullptr;
  MYUI::Label* LabelCaptainName = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;
  MYUI::Label* LabelResetTips = nullptr;
  MYUI::Picture* PictureLightSfx = nullptr;
  MYUI::Label* LabelScoreTips = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildSongRankUI>> Bindings();
  // Makes the window (hidden) under the UI root; the behaviour object.
  static GamePlay::GuildSongRankUIImpl* Create();
};

// [SECTION] behaviour class

namespace GamePlay {

class GuildSongRankUIImpl : public GuildSongRankUI {
 public:
  // An area as the drop-down lists it.
  struct AreaRecord {
    uint16_t id = 0;
    std::string name;  // UTF-8
    int32_t value = 0;
  };
  static constexpr int32_t kNoArea = -1;
  static constexpr uint16_t kAllAreas = 0;

  static GuildSongRankUIImpl* Create();
  GuildSongRankUIImpl();

  virtual void Open();
  // Once after creation: the texts and the area list.
  virtual void Init();
  virtual void Close();
  // The row added, null when none could be.
  virtual MYUI::Control* AddAreaItem(const AreaRecord& record);
  // Null marks no row.
  virtual void MarkSelectedArea(MYUI::Control* row);
  virtual void ClearGuildList();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;

  int32_t CurrentArea() const { return area_; }
  // The record an area row refers to; null for anything else.
  const AreaRecord* RecordOfRow(const MYUI::Control* row) const;

 private:
  // The area row holding `control`, or null.
  MYUI::Control* AreaRowOf(MYUI::Control* control) const;
  void PickArea(MYUI::Control* sender);
  void ShowEmptyList();

  int32_t area_ = kNoArea;
  // The rows' records, all areas first; a row's user value indexes it.
  std::vector<AreaRecord> records_;
};

}  // namespace GamePlay
