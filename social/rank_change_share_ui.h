// The rank-change card: the picture a player shares after passing another
// player. The song (or floor, PaPa or survival play) at the top, the
// player's own row (head, name, score, new rank, role) and the passed
// player's row below. The rank-change stage fills it with every record its
// popup gets; the popup's share button shows it and opens the share board
// over it, whose close hides it again.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/share_handler.h"
#include "gameplay/play/rank_change_records.h"
#include "screens/kit/rank_change_facts.h"
#include "social/share_card.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Label;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

class RolePictureLoader;

// Layout class of "Tap/RankChangeShare.uilayout".
class RankChangeShareUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* PanelTop = nullptr;
  MYUI::Panel* PanelSurvive = nullptr;
  MYUI::Picture* PictureModeFree = nullptr;
  MYUI::Picture* PictureModePapa = nullptr;
  MYUI::Label* LabelDiff = nullptr;
  MYUI::Label* LabelKey = nullptr;
  MYUI::Picture* PictureDiff = nullptr;
  MYUI::Picture* PictureKey = nullptr;
  MYUI::Picture* PictureCover = nullptr;
  MYUI::Label* LabelSongName = nullptr;
  MYUI::Label* LabelSingerName = nullptr;
  MYUI::MultiPicture* MultiPictureLevel = nullptr;
  MYUI::Picture* PictureRoleDown = nullptr;
  MYUI::Panel* PanelDown = nullptr;
  MYUI::Label* ScoreTxt2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Picture* Picture57 = nullptr;
  MYUI::Label* Label18 = nullptr;
  MYUI::Label* Label20 = nullptr;
  MYUI::Panel* PanelUp = nullptr;
  MYUI::Label* ScoreTxt1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Picture* titlePic = nullptr;
  MYUI::Label* userName = nullptr;
  MYUI::Label* userScore = nullptr;
  MYUI::Panel* PanelBanner = nullptr;
  MYUI::Picture* PictureTxt = nullptr;
  MYUI::Picture* PictureWinner = nullptr;
  MYUI::Picture* PictureRoleUp = nullptr;
  MYUI::Picture* PictureRect = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<RankChangeShareUI>> Bindings();
  // Made hidden and added to the UI manager; the window of a new
  // RankChangeShareUIImpl.
  static MYUI::Window* Create();
};

class RankChangeShareUIImpl : public GamePlay::IShareHandler,
                              public RankChangeShareUI,
                              public GamePlay::RankChangeShareView {
 public:
  static constexpr int32_t kShareId = 118;
  static constexpr int32_t kSongTextWidth = 170;
  static constexpr int32_t kRivalNameWidth = 180;
  static constexpr int32_t kOwnNameWidth = 120;
  enum : int32_t { kKindSong = 0, kKindFloor = 1, kKindPaPa = 2, kKindSurvive = 3 };

  static RankChangeShareUIImpl* Create();
  // The object behind a window Create made; null for any other window.
  static RankChangeShareUIImpl* Of(MYUI::Window* window);
  RankChangeShareUIImpl();
  ~RankChangeShareUIImpl() override;

  void Show() override;
  void Hide() override;
  void Update() override {}
  void SetSongData(GamePlay::SongRankChangeRecord record) override;
  void SetFloorData(GamePlay::FloorRankChangeRecord record) override;
  void SetSurviveData(GamePlay::SurviveRankChangeRecord record) override;
  void SetPaPaData(GamePlay::PaPaRankChangeRecord record) override;
  void SetPaPaFlaggedData(GamePlay::PaPaRankChangeRecord record) override;

  void OnShareBoardClose() override { Hide(); }

  int32_t Kind() const { return kind_; }
  const std::string& CoverName() const { return cover_.name(); }

 private:
  // What the five fills share: the header's visibility by kind, the
  // captions, then the rows.
  void SetKind(int32_t kind, bool winner);
  void FillRows(const ScreenKit::RankChangeFacts& rows);
  void FillPlayer();
  void FillSong();

  int32_t kind_ = kKindSong;
  RolePictureLoader* roleLoader_ = nullptr;       // owned
  RolePictureLoader* rivalRoleLoader_ = nullptr;  // owned
  ShareCard::CoverLoader cover_{"RankChangeShareUIImpl::LoadCover"};
};
