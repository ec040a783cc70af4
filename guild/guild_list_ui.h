// The guild list (the window of stage 60): the guilds of one area, a
// search by name, the chosen guild's leader and notice with the apply (or
// withdraw) button, and the button that opens the create popup.
//
// Rows never point into the guild store: each row keeps the index of its
// own copy of the guild record, and the chosen guild is a copy of its own,
// so a store cleared by a later answer never leaves a row or the choice
// reading freed memory.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "guild/guild_records.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class EditBox;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

struct GuildInfo;
class GuildListUIImpl;

// [SECTION] layout class

// Layout class of "Tap/GuildList.uilayout"; members in binding order.
class GuildListUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* LabelAnnoucement = nullptr;
  MYUI::Label* LabelAnnoucementDesc = nullptr;
  MYUI::Label* LabelCaptainName = nullptr;
  MYUI::Button* ButtonBack = nullptr;
  MYUI::Button* ButtonArea = nullptr;
  MYUI::Panel* PanelArea = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvArea = nullptr;
  MYUI::EditBox* EditBoxSearch = nullptr;
  MYUI::Label* LabelSearchTip = nullptr;
  MYUI::Button* ButtonSearch = nullptr;
  MYUI::Label* LabelTitleNum = nullptr;
  MYUI::Label* LabelTitleLevel = nullptr;
  MYUI::Label* LabelTitleActive = nullptr;
  MYUI::Label* LabelTitleName = nullptr;
  MYUI::ListBoxAdv* ListBoxGuild = nullptr;
  MYUI::Button* ButtonApply = nullptr;
  MYUI::Button* ButtonCreat = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;
  MYUI::Picture* PictureLightSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildListUI>> Bindings();
  // Makes the window (hidden) under the UI root; the behaviour object.
  static GuildListUIImpl* Create();
};

// [SECTION] behaviour class

class GuildListUIImpl : public GuildListUI {
 public:
  static constexpr int32_t kLeaderWidth = 180;
  // A list shorter than this is topped up with empty rows.
  static constexpr int32_t kMinRows = 5;
  // Item user values: an empty row; an area item of no area.
  static constexpr int32_t kEmptyRow = -1;

  static GuildListUIImpl* Create();
  GuildListUIImpl();

  // Once after creation: the fixed texts and the area list; the first area
  // becomes the current one for as long as the program runs.
  virtual void Init();
  // Every entry of the stage: a clean screen, the list requests, shown.
  virtual void Show();
  virtual void Hide();
  virtual void SetGuildList(std::span<const GuildInfo> guilds);
  virtual void SetFoundGuild(const GuildInfo& guild);
  virtual void RefreshSelectedGuild();
  // Null record: an empty row. The new item.
  virtual MYUI::Control* AddGuildRow(const GamePlay::GuildDetailInfo* guild);
  virtual MYUI::Control* AddAreaItem(int32_t areaId, const char* areaName);
  virtual void SelectGuildRow(MYUI::Control* row);
  virtual void HighlightAreaItem(MYUI::Control* item);
  // Null: nothing chosen.
  virtual void ShowGuildDetails(const GamePlay::GuildDetailInfo* guild);
  virtual void ClearGuildList();

  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnInputBegin(MYUI::UIEventArgs* args) override;
  void OnInputEnd(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  uint32_t CurrentArea() const { return currentArea_; }
  const GamePlay::GuildDetailInfo* SelectedGuild() const { return selected_ ? &*selected_ : nullptr; }
  // The guild a row shows; null for an empty row or another control.
  const GamePlay::GuildDetailInfo* GuildOfRow(const MYUI::Control* row) const;

 private:
  // The item of `list` that holds `control`, or null.
  static MYUI::Control* ItemOf(MYUI::ListBoxAdv* list, MYUI::Control* control);
  // A finger lifted from `control` (not null).
  void HandleRelease(MYUI::Control* control);
  void PickRow(MYUI::Control* control);
  void PickArea(MYUI::Control* control);
  void Search();
  void Apply();

  std::optional<GamePlay::GuildDetailInfo> selected_;
  // The rows' guilds; a row's user value indexes it (kEmptyRow: none).
  std::vector<GamePlay::GuildDetailInfo> rowGuilds_;
  bool areaScrolled_ = false;
  bool guildScrolled_ = false;
  bool touching_ = false;
  uint32_t currentArea_ = 0;
};
