// Where the play field's pictures live: the sprite resource list entries
// (UIDs) of the play, and the image numbers of the pictures whose place in
// their container is ours to choose. The image numbers of notes, lanes,
// digits and judgement texts are the stage's own (game_stage.cpp).
#pragma once

namespace GamePlay::PlayArt {

// Sprite resource list entries, all in the group "Play".
constexpr int kFingerUid = 16;    // finger effects
constexpr int kLaneUid = 69;      // "NoteBoard1": lane backgrounds, glows, highlights, keys
constexpr int kNoteUid = 70;      // "NoteBoard2": note heads, tails, bodies, arrows, marks
constexpr int kBoardUid = 71;     // "PlayBoard": digits, texts, rails, separators, HUD boards
constexpr int kCoverUid = 80;     // one 256 x 160 picture, textured with the song's cover
constexpr int kPortraitUid = 79;  // one picture, textured with the role's portrait
constexpr int kPressUid = 76;     // animation 0: the lane press
constexpr int kHitUid = 77;       // animation 0: the note hit
constexpr int kIntroUid = 78;     // animation 0: the intro of the first seconds

inline constexpr int kPlayUids[] = {kFingerUid, kLaneUid, kNoteUid, kBoardUid, kPressUid, kHitUid, kIntroUid};

// Images of "PlayBoard" that are ours.
constexpr int kRail = 3;
constexpr int kSeparator = 4;
constexpr int kDim = 5;
constexpr int kProgressFill = 6;
constexpr int kProgressHead = 7;
constexpr int kBeatFlash = 8;
constexpr int kHpSegment = 9;
constexpr int kHpFrame = 10;
constexpr int kShield = 11;
constexpr int kStage = 79;        // the stage behind the lanes, 480 x 320
constexpr int kCoverFrame = 80;   // 156 x 102, round a 144 x 90 cover
constexpr int kPortraitFrame = 81;  // 72 x 92, round a 60 x 80 portrait
constexpr int kFinger = 0;  // of "FingerEffect"

}  // namespace GamePlay::PlayArt
