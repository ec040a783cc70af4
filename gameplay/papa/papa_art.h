// Where the PaPa play field's pictures live: the sprite resource list
// entries (UIDs) of the PaPa play and the image numbers of the play field
// container (74) and of the hold slides' strip container (75). The art is
// drawn by assets/sprites/bundle/data/res/papa/ (scripts/gen_papa_art.py).
#pragma once

namespace GamePlay::PaPaArt {

// Sprite resource list entries, all in the group "PaPa".
constexpr int kTapHitUid = 18;        // animation 0: a tap of grade 2
constexpr int kSlideHitUid = 19;      // animation 0: a slide
constexpr int kCountDownUid = 34;     // images 0-2: the resume count-down
constexpr int kTapBestHitUid = 65;    // animation 0: a tap of grade 0 or 1
constexpr int kHoldPathHitUid = 66;   // animation 0: a hold slide
constexpr int kHoldHitUid = 67;       // animation 0: a hold
constexpr int kBackgroundUid = 73;    // one picture, textured with the song's large cover
constexpr int kFieldUid = 74;         // notes, markers, digits, words, overlay, HUD boards
constexpr int kStripUid = 75;         // a hold slide's tail and flow strips

// What the play stage loads at its entry and releases when it is left.
inline constexpr int kPlayUids[] = {kFieldUid, kTapBestHitUid, kTapHitUid, kSlideHitUid,
                                    kCountDownUid, kStripUid, kHoldPathHitUid, kHoldHitUid};

// Images of the play field (74).
constexpr int kLongTarget = 0;
constexpr int kLongEnd = 1;
constexpr int kLongSlideTarget = 2;
constexpr int kLongSlideBody = 3;
constexpr int kLongSlideEnd = 4;
constexpr int kLongMarks = 5;
constexpr int kSingleTarget = 6;
constexpr int kSingleBody = 7;
constexpr int kLongBody = 8;
constexpr int kLongTail = 13;
constexpr int kSlideTarget = 14;
constexpr int kSlideBody = 15;
constexpr int kArrow = 16;
constexpr int kSingleLink = 17;
constexpr int kMarker = 18;
constexpr int kDigitGood = 19;  // + digit: numbers of grade 2
constexpr int kNumberStart = 25;
constexpr int kDigitBest = 29;  // + digit: numbers of grades 0 and 1
constexpr int kOverlay = 39;
constexpr int kWordPerfect = 50;  // grade 0
constexpr int kWordGood = 51;     // grade 2
constexpr int kWordMarked = 52;   // a note of the random mark
constexpr int kWordMiss = 53;     // grade 3
constexpr int kWordGreat = 54;    // grade 1
constexpr int kFinishedTail = 81;
constexpr int kFinishedMarks = 82;
constexpr int kFinishedTarget = 84;
constexpr int kFinishedBody = 85;
constexpr int kFinishedEnd = 86;
constexpr int kLongLink = 119;
constexpr int kLongSlideLink = 120;
constexpr int kSlideLink = 122;

// Images of the strip container (75).
constexpr int kSlideTail = 0;
constexpr int kSlideFlow = 1;
constexpr int kSlideTailFinished = 2;
constexpr int kSlideFlowFinished = 3;

}  // namespace GamePlay::PaPaArt
