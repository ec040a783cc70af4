// The guild rank screen (the window of stage 62): the area drop-down
// headed by all areas, the ranked guilds with their top-three or digit
// pictures, and the chosen guild's captain and notice.
//
// Rows own copies of their guilds (indexed by the row's user value), so a
// row never reads a record that a later answer replaced.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "guild/guild_areas.h"
#include "guild/guild_records.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

class GuildRankUIImpl;

// [SECTION] layout class

// Layout class of "Tap/GuildRank.uilayout"; members in binding order.
class GuildRankUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* LabelAnnoucement = nullptr;
  MYUI::Label* LabelAnnoucementDesc = nullptr;
  MYUI::Button* ButtonBack = nullptr;
  MYUI::Picture* PictureHomeIcon = nullptr;
  MYUI::Label* LabelTitleRank = nullptr;
  MYUI::Label* LabelTitleNum = nullptr;
  MYUI::Label* LabelTitleLevel = nullptr;
  MYUI::Label* LabelTitleActive = nullptr;
  MYUI::Label* LabelTitleName = nullptr;
  MYUI::Panel* PanelArea = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvArea = nullptr;
  MYUI::Button* ButtonArea = nullptr;
  MYUI::ListBoxAdv* ListBoxGuild = nullptr;
  MYUI::Button* ButtonGuildInfo = nullptr;
  MYUI::Label* LabelCaptainName = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;
  MYUI::Picture* PictureLightSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildRankUI>> Bindings();
  // Makes the window (hidden) under the UI root; the behaviour object.
  static GuildRankUIImpl* Create();
};

// [SECTION] behaviour class

class GuildRankUIImpl : public GuildRankUI {
 public:
  static constexpr int32_t kCaptainWidth = 190;
  // Row user value of a row without a guild, and of an area row without an area.
  static constexpr int32_t kNoRecord = -1;

  static GuildRankUIImpl* Create();
  GuildRankUIImpl();

  // Once after creation: the fixed texts and the area list.
  virtual void Init();
  // Every entry: no selection, no highlight, the area of the player's guild.
  virtual void Show();
  virtual void Hide();
  virtual void ClearGuildList();
  virtual MYUI::Control* AddGuildRow(const GamePlay::GuildDetailInfo& guild, int32_t rank);
  virtual MYUI::Control* AddAreaRow(const GamePlay::GuildArea& area);
  virtual void HighlightAreaRow(MYUI::Control* row);
  // Null: nothing chosen, captain and notice emptied.
  virtual void SelectGuildRow(MYUI::Control* row);
  int32_t GetGuildRowCount() const;

  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  int32_t GetArea() const { return area_; }
  // The guild a row shows; null for another control or a row without one.
  const GamePlay::GuildDetailInfo* GuildOfRow(const MYUI::Control* row) const;
  // The area an area row stands for; null for another control.
  const GamePlay::GuildArea* AreaOfRow(const MYUI::Control* row) const;

 private:
  static MYUI::Control* ItemOf(MYUI::ListBoxAdv* list, MYUI::Control* control);
  void HandleRelease(MYUI::Control* control);
  void PickGuild(MYUI::Control* control);
  void PickArea(MYUI::Control* control);

  std::vector<GamePlay::GuildDetailInfo> rowGuilds_;
  std::vector<GamePlay::GuildArea> areas_;
  bool areaScrolled_ = false;
  bool guildScrolled_ = false;
  bool touching_ = false;
  int32_t area_ = 0;
};
