// The boards and visuals of the key-mode play stage (play_boards.h).
//
// [SECTION] Lane geometry and picture numbers
// [SECTION] Boards
// [SECTION] Spawning and removal
// [SECTION] Placing the notes
// [SECTION] Frame boards: texts, digits, marks, shake, progress, flash
#include "gameplay/play_boards.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_player.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "engine/sprite_batcher.h"
#include "engine/sprite_container.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_resource_list.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/play_art.h"
#include "gameplay/screens/gaming_ui.h"
#include "gameplay/screens/revive_ui.h"
#include "net/protocol/message_ids.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "ui/ui_manager.h"

namespace GamePlay {

// ---------------------------------------------------------------------------
// [SECTION] Lane geometry and picture numbers

namespace {

// Rows are for 4, 5 and 6 lanes, in the order SetIndex returns. The top values hold at distance 0
// and the bottom ones at kTravelDistance, and LanePlace runs straight between them. A separator's
// four numbers are its left and right x at y = 0, then its left and right x at kSeparatorBottom:
// the first line between four lanes spans 450 to 455 at the top and 261 to 266 at y = 521.
constexpr LaneLayout kLayouts[3] = {
    {4,
     {137, 372, 605, 834},
     {0, 260, 480, 703},
     {260, 220, 223, 257},
     {424, 453, 481, 510},
     {28, 260, 492, 723},
     25,
     212,
     {{450, 455, 261, 266}, {478, 483, 478, 483}, {508, 513, 698, 703}}},
    {5,
     {109, 299, 486, 677, 863},
     {0, 206, 388, 570, 753},
     {206, 182, 182, 183, 207},
     {423, 446, 469, 493, 516},
     {20, 203, 392, 582, 766},
     20,
     173,
     {{444, 448, 208, 212}, {467, 471, 388, 392}, {491, 495, 568, 572}, {513, 517, 746, 750}}},
    {6,
     {90, 244, 404, 567, 727, 882},
     {0, 176, 327, 480, 629, 782},
     {176, 151, 153, 149, 153, 178},
     {423, 441, 462, 481, 500, 517},
     {12, 165, 323, 483, 638, 794},
     16,
     153,
     {{440, 445, 178, 183}, {461, 465, 328, 332}, {478, 482, 477, 481}, {498, 502, 625, 629}, {516, 521, 775, 780}}},
};

// The separator value is the y for which the table gives the lower x values, not where the lines
// end: CreateBoards extends them to the judging line.
constexpr float kSeparatorBottom = 521, kRailBottom = 560, kHighlightBottom = 520;
constexpr float kGlowTop = 530, kKeyTop = 525, kLaneMarkHeight = 66;
constexpr float kEffectScale = 1.5f;
constexpr float kScreenWidth = 960, kScreenHeight = 640;
// Used both to size the note pool and to decide when an entry retires. The two must agree, or
// entries would stay longer than the pool was prepared for.
constexpr int32_t kRemoveAfterMs = 1000;
// Both are play clock values. The beat flash starts one millisecond after the intro's latest end,
// so the two do not share a frame even when the intro gave way early.
constexpr int32_t kIntroUntil = 3340, kFlashFrom = 3341;
// Holds the progress head's centre at x = 947 or less, while the fill behind it may still reach
// 960.
constexpr float kProgressHeadMargin = 13;
// Decoration in the sky beside the lanes, clear of lanes and rails for
// every lane count (the left rail's outer edge is at x = 395 - 0.768 y, the
// right one's at 565 + 0.759 y) and of the play screen's buttons.
struct Box {
  float x, y, w, h;
};
constexpr Box kCoverBox = {88, 100, 144, 90};
constexpr Box kPortraitBox = {90, 210, 60, 80};
constexpr float kFrameWidth = 6;
// The judgement word and the combo under it, right of the lanes, under the
// floor's goal box.
constexpr float kJudgementX = 790, kJudgementY = 140, kJudgementMaxW = 180, kJudgementMaxH = 50;
constexpr float kComboY = 188, kComboScale = 0.7f;

// Picture numbers of the note and lane containers, by lane count 4, 5, 6.
constexpr int kHeadPlain[3] = {16, 38, 54};
// The first picture of a run with one per lane, so the lane number is added: with five lanes, a
// flagged head on lane 2 is 33 + 2 = 35.
constexpr int kHeadFlagged[3] = {12, 33, 48};  // also the key images
constexpr int kHeadPassed[3] = {24, 43, 60};
constexpr int kGlow[3] = {20, 28, 66};
constexpr int kLaneBack[3] = {37, 39, 41};
constexpr int kHighlight = 43;
// Chain members after the first share one picture whatever their lane or the lane count, so no
// lane number is added to these.
constexpr int kChainMember = 6, kChainMemberPassed = 7;
constexpr int kArrow = 8, kArrowPassed = 9;
constexpr int kBody = 11, kBodyPassed = 10;
constexpr int kTail = 4, kTailPassed = 5;
constexpr int kMarkLeft = 0, kMarkLeftPassed = 1, kMarkRight = 2, kMarkRightPassed = 3;
// "PlayBoard": the four judgement texts, the digits, the tip.
constexpr int kJudgementTextImage[4] = {57, 58, 56, 77};
constexpr int kComboDigit0 = 46, kScoreDigit0 = 59, kTipImage = 62, kHandImage = 78;

// A count other than 5 or 6 falls back to the four-lane set, so the result is a valid index into
// the three-entry tables.
int SetIndex(int laneCount) { return laneCount == 5 ? 1 : laneCount == 6 ? 2 : 0; }

// Accepts null because some boards exist just in certain plays, such as the countdown outside the
// tutorial.
void Hide(GameBoard* b) {
  if (b) b->SetVisible(0);
}

// Takes the pointer by reference and clears it, so the null checks in the frame methods skip a
// board that is gone.
void ReleaseBoard(GameBoard*& b) {
  GameBoard::Release(b);
  b = nullptr;
}

void ClearAudioInterrupted() { g_audioInterrupted = 0; }

// Shows the corner order SetQuad is given throughout: top left, top right, bottom left, bottom
// right.
void PlaceRect(GameBoard* b, float x, float y, float w, float h) { b->SetQuad(x, y, x + w, y, x, y + h, x + w, y + h); }



// The intro gives way as the first note's widest window opens: "READY"
// never stands over a note being judged. `order` lists the chart's notes
// by time.
int32_t IntroEnd(const std::vector<ChartNote>* notes, const float (&widened)[6][2], const std::vector<int32_t>& order) {
  // Without a usable first note there is nothing to give way to, so the intro gets its full time.
  // The cast also turns a negative index into a huge one, which the size test rejects.
  if (!notes || order.empty() || static_cast<size_t>(order.front()) >= notes->size()) return kIntroUntil;
  // The first value of a window is its opening offset from the note's time, so the smallest of the
  // six is the earliest a press could count.
  float earliest = widened[0][0];
  for (const auto& w : widened) earliest = std::min(earliest, w[0]);
  const float opens = static_cast<float>((*notes)[static_cast<size_t>(order.front())].time) + earliest;
  // With a first note at 2000 and an earliest offset of -200 the intro ends at 1800. With a first
  // note at 5000 it would be 4800, and the cap of 3340 holds instead.
  return std::min(kIntroUntil, static_cast<int32_t>(std::floor(opens)));
}

}  // namespace

const LaneLayout& LaneLayoutFor(int laneCount) { return kLayouts[SetIndex(laneCount)]; }

// Zero starts the shake, since UpdateShake takes a negative time as idle. A miss during a running
// shake starts it afresh.
void PlayBoards::OnMiss() { s_.shakeTime = 0; }

// Sets the y band in which notes fade, first from built-in values and then from the parameter
// table. Each edge is replaced on its own, so a missing row or table leaves the built-in value for
// that edge. The style itself decides in FadeAlpha how the band is used.
void PlayBoards::SetNoteStyle(int style) {
  s_.noteStyle = style;
  int key0 = 154, key1 = 155;
  if (style == 2) {
    s_.fadeBand[0] = 213;
    s_.fadeBand[1] = 427;
    key0 = 150;
    key1 = 151;
  } else if (style == 1) {
    s_.fadeBand[0] = 100;
    s_.fadeBand[1] = 427;
    key0 = 148;
    key1 = 149;
  } else {
    s_.fadeBand[0] = 96;
    s_.fadeBand[1] = 512;
  }
  if (const TableReader* tables = TableReader::GetInstance()) {
    if (const SysParamRow* r = tables->Find<SysParamRow>(key0)) s_.fadeBand[0] = static_cast<float>(r->value);
    if (const SysParamRow* r = tables->Find<SysParamRow>(key1)) s_.fadeBand[1] = static_cast<float>(r->value);
  }
}

// Style 0 is opaque, style 2 fades out down the band, style 1 fades in, and other styles fade in
// to the middle and out again. With the built-in band 96 to 512 the middle is 304: at y = 200 the
// first half gives 1 - (208 - 104) / 208 = 0.5, so alpha 127.
int PlayBoards::FadeAlpha(float y) const {
  if (s_.noteStyle == 0) return 255;
  // Falls from 1 at y0 to 0 at y1 and is held to that range outside the band. An empty band
  // returns 1 before the division by its height. The distance is cut to whole pixels.
  auto v = [y](float y0, float y1) {
    if (y1 == y0) return 1.0f;
    const float r = (y1 - y0 - std::trunc(y - y0)) / (y1 - y0);
    return std::clamp(r, 0.0f, 1.0f);
  };
  const float y0 = s_.fadeBand[0], y1 = s_.fadeBand[1];
  if (s_.noteStyle == 2) return static_cast<int>(255.0f * v(y0, y1));
  if (s_.noteStyle == 1) return static_cast<int>(255.0f * (1.0f - v(y0, y1)));
  const float m = (y0 + y1) / 2;
  if (y < m) return static_cast<int>(255.0f * (1.0f - v(y0, m)));
  return static_cast<int>(255.0f * v(m, y1));
}

// Gives a lane's left edge and width at distance d by running straight between the layout's top
// and bottom values. Halfway down, lane 0 of four has left 424 + 0.5 * (28 - 424) = 226 and width
// 25 + 0.5 * 187 = 118.5. The distance is not limited, so notes past kTravelDistance keep
// spreading along the same lines.
void PlayBoards::LanePlace(int lane, float d, float& left, float& width) const {
  const LaneLayout& l = LaneLayoutFor(s_.laneCount);
  const float f = d / s_.kTravelDistance;
  // A slide's target lane may lie outside the field; it is then placed on the outermost lane
  // rather than read past the arrays.
  const size_t i = static_cast<size_t>(std::clamp(lane, 0, l.count - 1));
  left = l.topLeft[i] + f * (l.bottomLeft[i] - l.topLeft[i]);
  width = l.topWidth + f * (l.bottomWidth - l.topWidth);
}

// Returns null for a bad index, a note not spawned yet, one skipped for its lane and one already
// retired. The pointer belongs to the note pool and holds until the entry is given back.
const LiveNote* PlayBoards::FindLive(int noteIndex) const {
  if (noteIndex < 0 || static_cast<size_t>(noteIndex) >= liveOfNote_.size()) return nullptr;
  return liveOfNote_[static_cast<size_t>(noteIndex)];
}

// The index is the note's position in the chart's vector, found from its address; the note's own
// index field is not consulted. A pointer from outside that vector gives -1. It relies on the
// vector not being reallocated while live notes point into it.
int PlayBoards::NoteIndexOf(const ChartNote* note) const {
  const std::vector<ChartNote>* notes = s_.chart_ ? s_.chart_->GetNotes() : nullptr;
  if (!notes || !note || notes->empty()) return -1;
  const ChartNote* first = notes->data();
  if (note < first || note >= first + notes->size()) return -1;
  return static_cast<int>(note - first);
}

// ---------------------------------------------------------------------------
// [SECTION] Boards

void PlayBoards::CreateBoards() {
  const int set = SetIndex(s_.laneCount);
  const LaneLayout& l = LaneLayoutFor(s_.laneCount);
  // The lit stage, behind everything, drawn from its half-size picture
  // with linear filtering.
  stage_ = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kStage);
  stage_->SetQuad(0, 0, kScreenWidth, 0, 0, kScreenHeight, kScreenWidth, kScreenHeight);
  // The song's cover: a framed picture in the sky left of the lanes, scaled
  // smoothly from its own 256 x 160 and never under a lane or a rail.
  if (const SongRecord* song = s_.play.HasSong() ? SongCatalog::GetInstance()->FindSong(s_.play.songId) : nullptr) {
    if (lb::IsSafeComponent(song->resName)) {
      const std::string path = SongFiles::LocalPath(song->resName, ".png");
      // Without the picture file neither the frame nor the cover is made, so no empty frame is
      // left in the sky.
      if (lb::IsRegularFile(path)) {
        // The path is kept because ReleaseBoards needs the same one to release the texture; an
        // empty string there means no cover was made.
        coverTexture_ = path;
        coverFrame_ = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kCoverFrame);
        // The frame reaches 6 beyond the cover on each side, which makes it 156 x 102 with its
        // corner at (82, 94).
        PlaceRect(coverFrame_, kCoverBox.x - kFrameWidth, kCoverBox.y - kFrameWidth, kCoverBox.w + 2 * kFrameWidth,
                  kCoverBox.h + 2 * kFrameWidth);
        cover_ = GameBoard::CreateEx(PlayArt::kCoverUid, 0, 0, path, 1);
        cover_->SetFrame(0);
        PlaceRect(cover_, kCoverBox.x, kCoverBox.y, kCoverBox.w, kCoverBox.h);
      }
    } else if (!song->resName.empty()) {
      LB_LOG("GameStage::Enter song resource name \"%s\" is not one path component: no cover",
             song->resName.c_str());
    }
  }
  // The role's portrait, when role skills play a part: a framed badge under
  // the cover, clear of the lanes.
  const PlayRoleView& role = CurrentRoleView();
  SkillEffectState* skills = SkillEffectState::GetInstance();
  if (role.HasCurrentRole() && skills->IsSkillMode() && !skills->IsPvpRoomSkillBlocked()) {
    if (const int32_t picture = role.GetCurrentRolePictureId(); picture > 0) {
      const std::string path = GetCachesResDir() + "icon/role/" + std::to_string(picture) + "_hd.png";
      if (lb::IsRegularFile(path)) {
        portraitTexture_ = path;
        portraitFrame_ = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kPortraitFrame);
        PlaceRect(portraitFrame_, kPortraitBox.x - kFrameWidth, kPortraitBox.y - kFrameWidth,
                  kPortraitBox.w + 2 * kFrameWidth, kPortraitBox.h + 2 * kFrameWidth);
        portrait_ = GameBoard::CreateEx(PlayArt::kPortraitUid, 0, 0, path, 1);
        portrait_->SetFrame(0);
        PlaceRect(portrait_, kPortraitBox.x, kPortraitBox.y, kPortraitBox.w, kPortraitBox.h);
      }
    }
  }
  LoadNotePictures();

  laneBackground_ = GameBoard::Create(PlayArt::kLaneUid, kLaneBack[set]);
  // Carries the lane edges on to the bottom of the screen, with the same fraction LanePlace would
  // use for a distance of 640, so the background's edges run along the outer lanes.
  const float fb = kScreenHeight / s_.kTravelDistance;
  const float topL = l.topLeft[0], topR = l.topLeft[l.count - 1] + l.topWidth;
  const float botL = topL + fb * (l.bottomLeft[0] - l.topLeft[0]);
  const float botR = topR + fb * (l.bottomLeft[l.count - 1] + l.bottomWidth - topR);
  laneBackground_->SetQuad(topL, 0, topR, 0, botL, kScreenHeight, botR, kScreenHeight);
  rails_[0] = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kRail);
  rails_[0]->SetQuad(395, 0, 435, 0, -35, kRailBottom, 15, kRailBottom);
  // The rail's picture is lit on its lanes' side: the right rail is the
  // left one mirrored.
  rails_[1] = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kRail);
  // The left corners are given the larger x values, which is what turns the picture round.
  rails_[1]->SetQuad(565, 0, 525, 0, 990, kRailBottom, 940, kRailBottom);
  // The lane lines run on, as straight lines, down to the judging line.
  const float reach = s_.kJudgeLineY / kSeparatorBottom;
  for (int i = 0; i < l.count - 1; ++i) {
    const float* s = l.separators[i];
    GameBoard* b = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kSeparator);
    b->SetQuad(s[0], 0, s[1], 0, s[0] + reach * (s[2] - s[0]), s_.kJudgeLineY, s[1] + reach * (s[3] - s[1]),
               s_.kJudgeLineY);
    separators_.push_back(b);
  }
  for (size_t i = 0; i < judgementTexts_.size(); ++i) {
    judgementTexts_[i] = GameBoard::Create(PlayArt::kBoardUid, kJudgementTextImage[i]);
    Hide(judgementTexts_[i]);
  }
  // The tutorial has no countdown board and gets the tip and the hand instead. UpdateCountDown
  // likewise treats its countdown apart.
  const bool tutorial = s_.game && s_.game->tutorialRunning;
  if (!tutorial) {
    countDownBoard_ = GameBoard::Create(PlayArt::kBoardUid, 2);
    countDownBoard_->SetPosition(443, 320);
    Hide(countDownBoard_);
  }
  progressFill_ = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kProgressFill);
  progressHead_ = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kProgressHead);
  // Gives the fill and the head their first quads now, rather than waiting for the first frame's
  // update.
  UpdateProgress();
  for (GameBoard*& b : comboDigits_) {
    b = GameBoard::Create(PlayArt::kBoardUid, kComboDigit0);
    Hide(b);
  }
  for (GameBoard*& b : scoreDigits_) {
    b = GameBoard::Create(PlayArt::kBoardUid, kScoreDigit0);
    Hide(b);
  }
  beatFlash_[0] = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kBeatFlash);
  beatFlash_[0]->SetQuad(0, 0, 24, 0, 0, kScreenHeight, 24, kScreenHeight);
  beatFlash_[1] = GameBoard::Create(PlayArt::kBoardUid, PlayArt::kBeatFlash);
  beatFlash_[1]->SetQuad(kScreenWidth - 24, 0, kScreenWidth, 0, kScreenWidth - 24, kScreenHeight, kScreenWidth,
                         kScreenHeight);
  Hide(beatFlash_[0]);
  Hide(beatFlash_[1]);
  const float fh = kHighlightBottom / s_.kTravelDistance;
  // The glow and the key image: bands of the lane's width at the judging line.
  auto laneBand = [&l](GameBoard* b, size_t k, float top) {
    // Uses the layout's bottom edges as they are, without placing by distance: the glow covers y
    // 530 to 596 and the key image 525 to 591.
    const float left = l.bottomLeft[k], right = left + l.bottomWidth, bottom = top + kLaneMarkHeight;
    b->SetQuad(left, top, right, top, left, bottom, right, bottom);
    Hide(b);
  };
  // One entry per lane goes into each of these vectors, so a lane number indexes them all.
  // UpdateLaneMarks checks the size of the glows alone and relies on the highlights and key images
  // being as long.
  for (int i = 0; i < l.count; ++i) {
    const size_t k = static_cast<size_t>(i);
    GameBoard* press = GameBoard::CreateEx(PlayArt::kPressUid, 1, 0, "", 0);
    press->SetPosition(l.centres[k], s_.kJudgeLineY);
    press->SetClipScale(kEffectScale, kEffectScale);
    press->SetClipVisible(false);
    pressAnims_.push_back(press);
    GameBoard* glow = GameBoard::Create(PlayArt::kLaneUid, kGlow[set] + i);
    laneBand(glow, k, kGlowTop);
    pressGlows_.push_back(glow);
    GameBoard* highlight = GameBoard::Create(PlayArt::kLaneUid, kHighlight);
    const float hl = l.topLeft[k] + fh * (l.bottomLeft[k] - l.topLeft[k]);
    const float hw = l.topWidth + fh * (l.bottomWidth - l.topWidth);
    highlight->SetQuad(l.topLeft[k], 0, l.topLeft[k] + l.topWidth, 0, hl, kHighlightBottom, hl + hw,
                       kHighlightBottom);
    Hide(highlight);
    highlights_.push_back(highlight);
    GameBoard* key = GameBoard::Create(PlayArt::kLaneUid, kHeadFlagged[set] + i);
    laneBand(key, k, kKeyTop);
    keyImages_.push_back(key);
    GameBoard* hit = GameBoard::CreateEx(PlayArt::kHitUid, 1, 0, "", 0);
    hit->SetPosition(l.centres[k], s_.kJudgeLineY);
    hit->SetClipVisible(false);
    // Shown for each hit and gone when its flash has played.
    if (hit->clip) hit->clip->hideWhenFinished = 1;
    hitAnims_.push_back(hit);
  }
  if (tutorial) {
    tipBoard_ = GameBoard::Create(PlayArt::kBoardUid, kTipImage);
    Hide(tipBoard_);
    hand_ = GameBoard::Create(PlayArt::kBoardUid, kHandImage);
    Hide(hand_);
  }
  if (s_.hud_) s_.hud_->CreatePlayBoards();
  // One empty slot per lane. Their boards are released in ReleaseBoards before the list is
  // cleared.
  s_.judge_.fingerEffects_.assign(static_cast<size_t>(l.count), FingerEffect{});
}

void PlayBoards::LoadNotePictures() {
  SpriteResourceList* list = SpriteResourceList::GetInstance();
  SpriteContainerMgr* mgr = SpriteContainerMgr::GetInstance();
  const PlayRoleView& role = CurrentRoleView();
  SkillEffectState* skills = SkillEffectState::GetInstance();
  const int mode = s_.game ? s_.game->playMode : kPlayNormal;
  // The default pictures: two for the lane container and two for the note container, with the
  // middle one shared between them. A role's three pictures are dealt out in the same way below.
  std::vector<std::string> board1 = {"PadUI-8", "PadUI-6"}, board2 = {"PadUI-6", "PadUI-7"};
  int source = 0;
  // If this stays false, in a play that is not a novice one and has no current role, the
  // containers' images are not set here at all.
  bool change = mode == kPlayNovice;
  if (!change && role.HasCurrentRole()) {
    change = true;
    // The default pictures are also set when the role is the one named by parameter 105, or when
    // skills are off or blocked in the room.
    const bool defaultPads = role.GetCurrentRoleId() == TableHelper::GetInstance()->GetSysParam(105) ||
                             !skills->IsSkillMode() || skills->IsPvpRoomSkillBlocked();
    if (!defaultPads) {
      std::string names[3];
      const int n = role.GetNotePictureNames(names);
      // A role's pictures are taken as a full set or not at all: one missing name or file keeps
      // all the defaults, so the lanes and the notes do not mix two styles.
      bool all = n >= 3;
      for (int i = 0; all && i < 3; ++i)
        all = lb::IsSafeComponent(names[i]) &&
              lb::IsRegularFile(GetCachesResDir() + "NoteImage/" + names[i] + ".png");
      if (all) {
        board1 = {names[0], names[1]};
        board2 = {names[1], names[2]};
        source = 1;
      }
    }
  }
  // The order of the three steps matters: items are loaded first so FindItem can find them, their
  // images are then exchanged, and the textures are loaded last, from the images chosen.
  for (int uid : PlayArt::kPlayUids) list->LoadItem(uid, "", 0);
  if (change) {
    for (auto [uid, names] : {std::pair{PlayArt::kLaneUid, &board1}, std::pair{PlayArt::kNoteUid, &board2}}) {
      const SpriteResourceItem* item = list->FindItem(uid);
      if (!item) continue;
      // Names of source 0 are taken from the manager's root: the item's
      // own folder.
      mgr->rootPath = item->pathIndex == 0 || item->pathIndex >= list->paths.size()
                          ? list->rootFolder
                          : list->rootFolder + list->paths[item->pathIndex];
      mgr->SetContainerImage(source, item->fileName, *names);
    }
  }
  for (int uid : PlayArt::kPlayUids) list->LoadTextures(uid);
}

void PlayBoards::PrepareSpawning() {
  // Expects spawned_ to be sized to the chart's notes already: its length sets that of the other
  // two lists, and the sort below uses the indexes to read the notes.
  liveOfNote_.assign(spawned_.size(), nullptr);
  // Spawning walks the notes by time, so a frame looks only at the notes
  // that came into reach, whatever the chart's length or order.
  spawnOrder_.resize(spawned_.size());
  for (size_t i = 0; i < spawnOrder_.size(); ++i) spawnOrder_[i] = static_cast<int32_t>(i);
  if (const std::vector<ChartNote>* notes = s_.chart_ ? s_.chart_->GetNotes() : nullptr) {
    // Stable, so notes at the same time keep the chart's order and a chord spawns the same way in
    // each play. The chart's own vector is not reordered, as note pointers and indexes refer to
    // it.
    std::stable_sort(spawnOrder_.begin(), spawnOrder_.end(), [notes](int32_t a, int32_t b) {
      return (*notes)[static_cast<size_t>(a)].time < (*notes)[static_cast<size_t>(b)].time;
    });
  }
  spawnCursor_ = 0;
  spawnLooks_ = 0;
}

void PlayBoards::PrepareNotePool() {
  // The notes' layer, above every board of the field.
  notePool_.Prepare(*s_.chart_, s_.laneCount, s_.travelTime + static_cast<float>(kRemoveAfterMs), PlayArt::kNoteUid,
                    &liveNotes_);
  // Room for as many entries as the pool holds, so adding a live note during the song need not
  // reallocate the list.
  liveNotes_.reserve(static_cast<size_t>(notePool_.Entries()));
  // The batcher's room for the densest frame the pool allows (every
  // picture of it shown) on top of the field and the HUD, so the frames of
  // the song do not grow it.
  int pictures = 0;
  for (int k = 0; k < NotePool::kKindCount; ++k) pictures += notePool_.Capacity(static_cast<NotePool::Kind>(k));
  // Counts six vertices for each module of a picture: 100 pictures of one module each add 600 to
  // the initial room.
  SpriteRendererStep::GetInstance()->Reserve(SpriteRendererStep::kInitialVertices +
                                             6 * notePool_.ModulesPerPicture() * pictures);
  // The notes are not display objects: the display list holds the field,
  // the HUD's boards and the effects.
  Flash::Stage::GetInstance()->ReserveRenderList(1024);
}

void PlayBoards::ReleaseBoards() {
  // Both lists hold pointers to the pool's entries, so they are emptied before the pool is
  // released.
  liveNotes_.clear();
  std::fill(liveOfNote_.begin(), liveOfNote_.end(), nullptr);
  notePool_.Release();
  s_.judge_.touches_.clear();
  for (FingerEffect& e : s_.judge_.fingerEffects_) ReleaseBoard(e.board);
  s_.judge_.fingerEffects_.clear();
  for (GameBoard** b : {&stage_, &coverFrame_, &cover_, &portraitFrame_, &portrait_, &laneBackground_, &countDownBoard_, &progressFill_,
                        &progressHead_, &tipBoard_, &hand_})
    ReleaseBoard(*b);
  for (auto* group : {&rails_, &beatFlash_})
    for (GameBoard*& b : *group) ReleaseBoard(b);
  for (auto* group : {&judgementTexts_, &comboDigits_})
    for (GameBoard*& b : *group) ReleaseBoard(b);
  for (GameBoard*& b : scoreDigits_) ReleaseBoard(b);
  // These vectors are emptied as well as released, so later calls by lane number find no lane and
  // do nothing.
  for (auto* group : {&separators_, &pressAnims_, &pressGlows_, &highlights_, &keyImages_, &hitAnims_}) {
    for (GameBoard*& b : *group) ReleaseBoard(b);
    group->clear();
  }
  if (s_.hud_) s_.hud_->ReleasePlayBoards();
  // The two textures were loaded by path, so they are released by item and path, after the boards
  // that showed them are gone.
  SpriteResourceList* list = SpriteResourceList::GetInstance();
  if (!coverTexture_.empty()) list->ReleaseItemTexture(PlayArt::kCoverUid, coverTexture_.c_str());
  if (!portraitTexture_.empty()) list->ReleaseItemTexture(PlayArt::kPortraitUid, portraitTexture_.c_str());
  coverTexture_.clear();
  portraitTexture_.clear();
}

void PlayBoards::UpdateCountDown(int deltaMs) {
  if (s_.paused) return;
  // The tutorial counts down without a picture, and its time may end below zero. The end has an
  // effect just when a learning countdown is pending, and that flag is cleared so it acts once.
  if (s_.game && s_.game->tutorialRunning) {
    if (s_.countDown > 0) {
      s_.countDown -= static_cast<float>(deltaMs);
      if (s_.countDown <= 0 && s_.learnCountDownPending) {
        s_.started = false;
        s_.learnCountDownPending = false;
      }
    }
    return;
  }
  if (s_.countDown <= 0) return;
  if (countDownBoard_) {
    countDownBoard_->SetVisible(1);
    // The picture is chosen before this frame's time is taken off: 2500 left shows frame 2, 1500
    // frame 1 and 500 frame 0. Exactly 2000 already shows frame 1.
    countDownBoard_->SetFrame(s_.countDown > 2000 ? 2 : s_.countDown > 1000 ? 1 : 0);
  }
  s_.countDown -= static_cast<float>(deltaMs);
  if (s_.countDown <= 0) {
    s_.countDown = 0;
    if (countDownBoard_ && countDownBoard_->visible) {
      countDownBoard_->SetVisible(0);
      s_.started = false;
      ClearAudioInterrupted();
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Spawning and removal

int32_t PlayBoards::NoteEndTime(const ChartNote& note) const {
  // A chain member gets the end of its whole chain. In a chain whose last member is a hold at 3000
  // lasting 500, each member that leads to it ends at 3500, so early members do not retire while
  // the chain still runs.
  const ChartNote* last = &note;
  if (note.IsChainMember()) {
    // To the chain's tail, however the links run; a broken chain ends
    // where its links end.
    int guard = s_.chart_ ? s_.chart_->GetNoteCount() : 0;
    while (last->next && guard-- > 0) last = last->next;
  }
  return last->time + (last->IsHold() ? last->value : 0);
}

void PlayBoards::SpawnNotes() {
  spawnLooks_ = 0;
  std::vector<ChartNote>* notes = s_.chart_ ? s_.chart_->GetNotes() : nullptr;
  if (!notes) return;
  const int count = static_cast<int>(notes->size());
  const float clock = static_cast<float>(s_.spawnClock);
  // Every note whose time the clock has passed, once, in time order.
  for (; spawnCursor_ < spawnOrder_.size(); ++spawnCursor_) {
    const int i = spawnOrder_[spawnCursor_];
    const ChartNote& n = (*notes)[static_cast<size_t>(i)];
    const float t = static_cast<float>(n.time);
    // The order is by time, so the first note not yet passed ends the search, and the cursor waits
    // on it for the next frame. A note exactly at the clock comes in one frame later.
    if (!(t < clock)) break;
    ++spawnLooks_;
    // A note may be in already, brought in by its chain's first member.
    if (spawned_[static_cast<size_t>(i)]) continue;
    // A chain comes in whole with its first member.
    if (n.IsChainMember() && n.prev) continue;
    // A note the clock passed by whole in one long frame (a stalled
    // machine) comes in all the same, never drawn, for the judge to take or
    // miss: a note that never came on screen is still a note of the play.
    spawnUnseen_ = clock >= t + s_.spawnHorizon;
    if (n.IsChainMember())
      SpawnChain(i);
    else
      SpawnOne(i, false);
    // SpawnOne copies this flag into each entry it makes, so it is cleared at once and marks just
    // the note or chain it was worked out for.
    spawnUnseen_ = false;
  }
  while (s_.nextNote < count && spawned_[static_cast<size_t>(s_.nextNote)]) ++s_.nextNote;
}

// Members later in the chain come in before their own time. PlaceNote keeps their pictures hidden
// until the clock reaches them, but the band before them needs their times and the judge can
// already find them.
void PlayBoards::SpawnChain(int startIndex) {
  std::vector<ChartNote>& notes = *s_.chart_->GetNotes();
  ChartNote* n = &notes[static_cast<size_t>(startIndex)];
  bool first = true;
  while (n) {
    const int index = NoteIndexOf(n);
    // A link out of the chart, or back to a note already in, ends the chain here; the second case
    // also stops a loop.
    if (index < 0 || spawned_[static_cast<size_t>(index)]) break;
    SpawnOne(index, !first);
    first = false;
    n = n->next;
  }
}

void PlayBoards::SpawnOne(int index, bool chainMember) {
  // Marked before the lane is checked, so a note skipped for its lane is not tried again and does
  // not hold up nextNote.
  spawned_[static_cast<size_t>(index)] = 1;
  ChartNote* n = &(*s_.chart_->GetNotes())[static_cast<size_t>(index)];
  if (n->lane >= s_.laneCount) {
    LB_LOG("GameStage::SpawnNotes note %d on lane %d of %d lanes skipped", n->index, n->lane, s_.laneCount);
    return;
  }
  const int set = SetIndex(s_.laneCount);
  const int headImage = chainMember ? kChainMember : n->flags == 0 ? kHeadPlain[set] + n->lane : kHeadFlagged[set] + n->lane;
  // The order must be that of NotePool::Kind: head, body, tail, arrow, mark. The mark's side
  // follows the sign of the slide's value.
  const int images[NotePool::kKindCount] = {headImage, kBody, kTail, kArrow, n->value < 0 ? kMarkLeft : kMarkRight};
  LiveNote* live = notePool_.Take(n, s_.laneCount, images);
  live->state = LiveNote::kLive;
  live->hidden = spawnUnseen_;
  // Worked out once here, since finding a chain's end means walking its links and
  // RetirePassedNotes asks for it each frame.
  live->endTime = NoteEndTime(*n);
  liveNotes_.push_back(live);
  liveOfNote_[static_cast<size_t>(index)] = live;
  // Placed at once, so the entry has the right place and visibility without waiting for the next
  // MoveNotes.
  PlaceNote(*live);
}

void PlayBoards::RetirePassedNotes() {
  // Every entry whose time is up goes this frame; the others keep their
  // order. One pass, each retirement O(1): a dense chart's entries go as
  // fast as they come.
  size_t kept = 0;
  for (size_t i = 0; i < liveNotes_.size(); ++i) {
    LiveNote* live = liveNotes_[i];
    // A note not judged yet stays until it is, and one a finger holds
    // until the finger lets go of it or its chain ends: a move or a lift
    // inside a long frame still finds it.
    if (static_cast<float>(s_.spawnClock) <= static_cast<float>(live->endTime) + s_.travelTime + kRemoveAfterMs ||
        LaneJudge::AwaitsJudgement(*live) || (live->state == LiveNote::kTaken && s_.judge_.Holds(live))) {
      liveNotes_[kept++] = live;
      continue;
    }
    // The judge and the lookup by note let go of the entry before it returns to the pool;
    // otherwise either could still reach it after the pool hands it to another note.
    s_.judge_.ForgetLive(live);
    const int index = NoteIndexOf(live->note);
    if (index >= 0) liveOfNote_[static_cast<size_t>(index)] = nullptr;
    notePool_.Give(live);
  }
  liveNotes_.resize(kept);
}

// ---------------------------------------------------------------------------
// [SECTION] Placing the notes

void PlayBoards::MoveNotes() {
  for (auto& live : liveNotes_) PlaceNote(*live);
}

void PlayBoards::ApplyFade(NotePicture* picture, float bottomY) {
  // Style 0 leaves the alpha alone. The y passed in is the picture's bottom edge, so tall and flat
  // pictures fade by the edge that leads as they fall.
  if (picture && s_.noteStyle != 0) picture->SetAlpha(FadeAlpha(bottomY));
}

void PlayBoards::PlaceNote(LiveNote& live) {
  const ChartNote& n = *live.note;
  // Drawn at the frame's clock, which judging follows a frame behind.
  const float clock = static_cast<float>(s_.DrawSpawnClock());
  // Seconds since the note's time, which is the moment it enters at the top, not the moment it is
  // due at the judging line.
  const float s = (clock - static_cast<float>(n.time)) / 1000.0f;
  // A constant acceleration from rest: with an acceleration of 800 a note is at 100 after half a
  // second and at 400 after a whole one. A taken note is pinned to the judging line instead, while
  // its far end goes on falling towards it.
  const float d = live.state == LiveNote::kTaken ? s_.kJudgeLineY : 0.5f * s_.acceleration * s * s;
  const float f = d / s_.kTravelDistance;
  const bool shown = !live.hidden && s >= 0;
  float left = 0, width = 0;
  LanePlace(n.lane, d, left, width);
  const float centreX = left + width / 2;
  float headBottom = d;
  if (NotePicture* head = live.head) {
    head->SetVisible(shown ? 1 : 0);
    const bool member = n.IsChainMember() && n.prev;
    // Later chain members have a size of their own, independent of the lane's width: halfway down
    // they are 65 x 51.5, where another head is as wide as its lane and 37 high.
    const float w = member ? 120.0f * f + 5.0f : width;
    const float h = member ? 97.0f * f + 3.0f : 58.0f * f + 8.0f;
    head->SetCentredRect(centreX, d, w, h);
    headBottom = d + h / 2;
    ApplyFade(head, headBottom);
  }
  if (n.IsHold()) {
    // The far end: its own tail, or in a chain the next member's head.
    float far = 0;
    bool farShown = false;
    // Inside a chain the band runs to the next member, whose head marks the joint. farShown stays
    // false here, so this note's own tail is not drawn.
    if (n.IsChainMember() && n.next && !(n.flags & kNoteChainTail)) {
      const float sn = (clock - static_cast<float>(n.next->time)) / 1000.0f;
      far = sn > 0 ? 0.5f * s_.acceleration * sn * sn : 0;
    } else {
      // The tail follows the head by the hold's length. With a value of 500 and the head 1.2
      // seconds in, the tail is 0.7 seconds in; before it enters, the band reaches up to the top
      // edge.
      const float st = s - static_cast<float>(n.value) / 1000.0f;
      far = st > 0 ? 0.5f * s_.acceleration * st * st : 0;
      farShown = st >= 0;
    }
    // The far end may not overtake the head. This matters for a taken note, whose head stands
    // still while the far end keeps coming.
    far = std::min(far, d);
    if (NotePicture* tail = live.tail) {
      const float ft = far / s_.kTravelDistance;
      float tl = 0, tw = 0;
      LanePlace(n.lane, far, tl, tw);
      const float th = 57.0f * ft + 3.0f;
      tail->SetVisible(shown && farShown ? 1 : 0);
      tail->SetCentredRect(tl + tw / 2, far, tw, th);
      ApplyFade(tail, far + th / 2);
    }
    if (NotePicture* body = live.body) {
      // The band ends at the judging line: a hold let go or missed leaves
      // its head falling past the line, its band drawn into the line.
      const float nearEnd = std::min(d, s_.kJudgeLineY), farEnd = std::min(far, s_.kJudgeLineY);
      float tl = 0, tw = 0, nl = 0, nw = 0;
      LanePlace(n.lane, farEnd, tl, tw);
      LanePlace(n.lane, nearEnd, nl, nw);
      // Once both ends are at or past the judging line the band has no length left and is hidden.
      body->SetVisible(shown && farEnd < nearEnd ? 1 : 0);
      body->SetQuad(tl, farEnd, tl + tw, farEnd, nl, nearEnd, nl + nw, nearEnd);
    }
  }
  if (n.IsSlide() && live.arrow) {
    // The value is signed, so a negative one points to a lane on the left.
    const int target = n.lane + n.value;
    float gl = 0, gw = 0;
    LanePlace(target, d, gl, gw);
    const float targetX = gl + gw / 2;
    const float h = 57.0f * f + 3.0f;
    live.arrow->SetVisible(shown ? 1 : 0);
    // Ordering the two x values keeps the quad's left corners on the left for slides in either
    // direction.
    live.arrow->SetQuad(std::min(centreX, targetX), d - h / 2, std::max(centreX, targetX), d - h / 2,
                        std::min(centreX, targetX), d + h / 2, std::max(centreX, targetX), d + h / 2);
    ApplyFade(live.arrow, d + h / 2);
    if (NotePicture* mark = live.mark) {
      const float side = 100.0f * f + 5.0f;
      mark->SetVisible(shown ? 1 : 0);
      mark->SetCentredRect(targetX, d, side, side);
      ApplyFade(mark, d + side / 2);
    }
  }
}

void PlayBoards::ShowFinishedNotes() {
  const int set = SetIndex(s_.laneCount);
  for (auto& p : liveNotes_) {
    LiveNote& live = *p;
    // Passed pictures are for entries that are finished and whose note is no longer active; both
    // must hold.
    if (live.state != LiveNote::kFinished || live.note->active != 0) continue;
    const ChartNote& n = *live.note;
    // The first member of a chain keeps a lane head here too, just as it did when it spawned. With
    // six lanes, lane 3 gets 60 + 3 = 63.
    notePool_.SetImage(live.head, n.IsChainMember() && n.prev ? kChainMemberPassed : kHeadPassed[set] + n.lane);
    notePool_.SetImage(live.arrow, kArrowPassed);
    notePool_.SetImage(live.body, kBodyPassed);
    notePool_.SetImage(live.tail, kTailPassed);
    notePool_.SetImage(live.mark, n.value < 0 ? kMarkLeftPassed : kMarkRightPassed);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Frame boards: texts, digits, marks, shake, progress, flash

void PlayBoards::ShowJudgementText(int text, bool withCombo) {
  s_.judgementText = text;
  s_.judgementTime = 0;
  s_.judgementWithCombo = withCombo;
  // A new word may replace one still showing, so the earlier one is hidden before the new one is
  // drawn.
  for (size_t i = 0; i < judgementTexts_.size(); ++i) Hide(judgementTexts_[i]);
  // Draws the word in this same frame, at half size, without moving its time on.
  UpdateJudgementText(0);
}

void PlayBoards::UpdateJudgementText(int deltaMs) {
  // A negative number means no word is showing. The test also guards the array access further
  // down.
  if (s_.judgementText < 0) return;
  s_.judgementTime += deltaMs;
  constexpr int32_t kGrowMs = 150, kFadeEndMs = 650;
  if (s_.judgementTime >= kFadeEndMs) {
    for (GameBoard* b : judgementTexts_) Hide(b);
    for (GameBoard* b : comboDigits_) Hide(b);
    s_.judgementText = -1;
    return;
  }
  float scale = 1.0f;
  int alpha = 255;
  // The word grows from half to full size in 150 ms, then fades over 500: at 75 ms the scale is
  // 0.75, and at 400 ms the alpha is 255 * (1 - 250 / 500), cut to 127.
  if (s_.judgementTime < kGrowMs)
    scale = 0.5f + 0.5f * static_cast<float>(s_.judgementTime) / kGrowMs;
  else
    alpha = static_cast<int>(255.0f * (1.0f - static_cast<float>(s_.judgementTime - kGrowMs) / (kFadeEndMs - kGrowMs)));
  GameBoard* text = judgementTexts_[static_cast<size_t>(s_.judgementText)];
  if (text) {
    // The word fits its place beside the lanes at full growth.
    const float w = static_cast<float>(text->GetWidth()), h = static_cast<float>(text->GetHeight());
    // A picture of 200 x 40 gives 180 / 200 = 0.9 and 50 / 40 = 1.25, so 0.9 is used. A picture
    // without a size skips the divisions.
    const float fit = w > 0 && h > 0 ? std::min({1.2f, kJudgementMaxW / w, kJudgementMaxH / h}) : 1.0f;
    // Text 3 may be drawn up to 1.2 times its own size; the others are shrunk to fit but not
    // enlarged.
    const float s = (s_.judgementText == 3 ? fit : std::min(fit, 1.0f)) * scale;
    text->SetVisible(1);
    text->SetCentredRect(kJudgementX, kJudgementY, w * s, h * s);
    text->SetAlpha(alpha);
  }
  const int32_t combo = PlayResult::GetInstance()->combo;
  if (!s_.judgementWithCombo || combo <= 0) {
    for (GameBoard* b : comboDigits_) Hide(b);
    return;
  }
  // The combo's digits, centred under the text.
  int digits[4];
  int n = 0;
  // Digits come out lowest first: 123 gives 3, 2, 1. The drawing loop below therefore runs
  // backwards. The cap of 9999 keeps the count within the four places.
  for (int32_t c = std::min<int32_t>(combo, 9999); c > 0 && n < 4; c /= 10) digits[n++] = c % 10;
  float total = 0;
  for (int i = 0; i < n; ++i) {
    GameBoard* b = comboDigits_[static_cast<size_t>(i)];
    if (b) {
      // The frame is set before the width is read, since the total must be that of the digits
      // about to be drawn.
      b->SetFrame(kComboDigit0 + digits[i]);
      total += static_cast<float>(b->GetWidth()) * scale * kComboScale;
    }
  }
  float x = kJudgementX - total / 2;
  for (int i = n - 1; i >= 0; --i) {
    GameBoard* b = comboDigits_[static_cast<size_t>(i)];
    if (!b) continue;
    const float w = static_cast<float>(b->GetWidth()) * scale * kComboScale;
    const float h = static_cast<float>(b->GetHeight()) * scale * kComboScale;
    b->SetVisible(1);
    b->SetCentredRect(x + w / 2, kComboY, w, h);
    b->SetAlpha(alpha);
    x += w;
  }
  // Hides the places a shorter number leaves over, as when the combo falls from 100 to 5.
  for (size_t i = static_cast<size_t>(n); i < comboDigits_.size(); ++i) Hide(comboDigits_[i]);
}

void PlayBoards::UpdateScoreDigits() {
  const int mode = s_.game ? s_.game->playMode : kPlayNormal;
  int32_t value = PlayResult::GetInstance()->score;
  if (mode == kPlaySurvival) {
    const int32_t begin = PlayResult::GetInstance()->survivalClock[0];
    // A survival play shows whole seconds since its start: begun at 10000 and now at 75500 gives
    // 65. The unsigned subtraction stays right when the millisecond clock wraps, and a start of 0
    // or less shows 0.
    value = begin > 0 ? static_cast<int32_t>((GetTimeMs() - static_cast<uint32_t>(begin)) / 1000) : 0;
  }
  value = std::clamp<int32_t>(value, 0, 9999999);
  constexpr float kScale = 0.6f, kCentreX = 745, kY = 30;
  float total = 0;
  for (GameBoard* b : scoreDigits_)
    if (b) total += static_cast<float>(b->GetWidth()) * kScale;
  float x = kCentreX - total / 2;
  // Starts at the millions to match seven boards and the cap above. Leading zeros are drawn, so
  // 1234 reads 0001234.
  int32_t divisor = 1000000;
  for (GameBoard* b : scoreDigits_) {
    const int digit = (value / divisor) % 10;
    // Moves on before the null check, so a missing board does not shift the digits after it by a
    // place.
    divisor /= 10;
    if (!b) continue;
    b->SetFrame(kScoreDigit0 + digit);
    const float w = static_cast<float>(b->GetWidth()) * kScale, h = static_cast<float>(b->GetHeight()) * kScale;
    b->SetVisible(1);
    b->SetCentredRect(x + w / 2, kY, w, h);
    x += w;
  }
}

void PlayBoards::UpdateLaneMarks() {
  for (size_t i = 0; i < pressGlows_.size() && i < s_.laneTouches.size(); ++i) {
    // -1 stands for a lane without a touch. The glow also stays lit for a hold and the highlight
    // for a chain, while the key image follows the touch alone.
    const bool pressed = s_.laneTouches[i] != -1;
    pressGlows_[i]->SetVisible(pressed || (i < s_.judge_.holdGlow_.size() && s_.judge_.holdGlow_[i]) ? 1 : 0);
    highlights_[i]->SetVisible(pressed || (i < s_.judge_.chainHighlight_.size() && s_.judge_.chainHighlight_[i]) ? 1 : 0);
    keyImages_[i]->SetVisible(pressed ? 1 : 0);
  }
}

void PlayBoards::UpdateShake(int deltaMs) {
  if (s_.shakeTime < 0 || !laneBackground_) return;
  constexpr int32_t kShakeMs = 120, kSegmentMs = 20;
  constexpr float kAmplitude = 10;
  s_.shakeTime += deltaMs;
  float dx = 0;
  if (s_.shakeTime < kShakeMs) {
    // The side changes every 20 ms: 10 to one side for times 0 to 19, 10 to the other for 20 to
    // 39, and so on up to 120.
    dx = (s_.shakeTime / kSegmentMs) % 2 == 0 ? kAmplitude : -kAmplitude;
  } else {
    s_.shakeTime = -1;
  }
  // Also written on the frame that ends the shake, when the offset is 0, which brings the
  // background back to its place.
  laneBackground_->localX = static_cast<int32_t>(dx);
}

void PlayBoards::UpdateProgress() {
  if (!progressFill_ || !progressHead_) return;
  // The travel time is added to the chart's length, so the bar fills once that has run out too.
  // With a total of 120000, a clock of 30000 gives x = 240.
  const float length = static_cast<float>(s_.chart_ ? s_.chart_->length : 0) + s_.travelTime;
  float x = length > 0 ? kScreenWidth * static_cast<float>(s_.FrameClock()) / length : 0;
  x = std::clamp(x, 0.0f, kScreenWidth);
  progressFill_->SetVisible(1);
  progressFill_->SetQuad(0, 0, x, 0, 0, 6, x, 6);
  const float head = std::min(x, kScreenWidth - kProgressHeadMargin);
  progressHead_->SetVisible(1);
  progressHead_->SetCentredRect(head, 3, 10, 14);
}

void PlayBoards::UpdateBeatFlash() {
  // The full-combo panel takes the middle of the screen: the intro does not
  // blink through it.
  const bool fullCombo = s_.hud_ && s_.hud_->IsAllComboVisible();
  const int32_t clock = s_.FrameClock();
  // Runs until the intro's end for this chart, and returns before the beat flash is touched.
  // PlayIntro is called just when the intro is not already playing, so it is not restarted each
  // frame.
  if (clock < kIntroUntil && clock < IntroEnd(s_.chart_ ? s_.chart_->GetNotes() : nullptr, s_.widened, spawnOrder_) &&
      !fullCombo) {
    if (s_.hud_ && !s_.hud_->IsIntroPlaying()) s_.hud_->PlayIntro();
    return;
  }
  if (s_.hud_) s_.hud_->HideIntro();
  // When the intro ends early, or the full-combo panel replaced it, the edges still stay dark
  // until this clock.
  if (clock < kFlashFrom) return;
  const int on = s_.chart_ && s_.chart_->IsNearTempoEntry(clock) ? 1 : 0;
  for (GameBoard* b : beatFlash_)
    if (b) b->SetVisible(on);
}

void PlayBoards::UpdateShield(int deltaMs) {
  PlayResult* result = PlayResult::GetInstance();
  if (result->invincibleTime <= 0) return;
  // The timer and the effect start on the first frame that finds time left. Time added while the
  // shield runs just prolongs it, without starting them again.
  if (!shieldRunning_) {
    shieldRunning_ = true;
    PlayStatistics::GetInstance()->StartShieldTimer();
    if (s_.hud_) s_.hud_->ShowShieldEffect();
  }
  result->invincibleTime -= deltaMs;
  if (result->invincibleTime < 1) {
    result->invincibleTime = 0;
    shieldRunning_ = false;
    PlayStatistics::GetInstance()->EndShieldTimer();
    if (s_.hud_) s_.hud_->HideShieldEffect();
  }
}

void PlayBoards::ShowLanePress(int lane, bool on) {
  // A call with `on` false does nothing: the press clip is started here but not stopped.
  if (lane < 0 || lane >= static_cast<int>(pressAnims_.size()) || !on) return;
  pressAnims_[static_cast<size_t>(lane)]->PlayClip(0, 0);
}

void PlayBoards::ShowHit(int lane, int grade) {
  // HitEffect's animations: 0 perfect, 1 great, 2 good; the better the hit,
  // the larger its flash.
  struct Flash {
    int animation;
    float scale;
  };
  // Indexed by grade: 0 plays the perfect flash, 1 to 3 share the great one and 4 plays the good
  // one. Any other grade is turned away below and shows no flash.
  static constexpr Flash kFlashOfGrade[] = {{0, 1.6f}, {1, 1.25f}, {1, 1.25f}, {1, 1.25f}, {2, 0.95f}};
  if (lane < 0 || lane >= static_cast<int>(hitAnims_.size())) return;
  if (grade < 0 || grade >= static_cast<int>(std::size(kFlashOfGrade))) return;
  const Flash& flash = kFlashOfGrade[grade];
  GameBoard* hit = hitAnims_[static_cast<size_t>(lane)];
  hit->SetClipScale(flash.scale, flash.scale);
  // The clip hides itself when its flash has played, so it must be made visible again for each
  // hit.
  hit->SetClipVisible(true);
  hit->PlayClip(0, 0, flash.animation);
}

}  // namespace GamePlay
