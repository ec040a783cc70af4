// The server's result codes that the game acts on by name, once. Every
// other non-zero code is shown as its row of the error table (table 8,
// `GameConfig::GetErrorText`); the codes below have their own handling (and
// most a row as well). A handler that gives a code its own path names it
// here; the source scan (tests/code) refuses the number written elsewhere.
//
// Constants only, with nothing of the product included: every layer may
// include this header (the layer check allows the id tables by name).
#pragma once

#include <cstdint>

namespace ErrorId {

// Login answer (102).
inline constexpr int32_t kLoginRefused = 1011;
inline constexpr int32_t kLoginNeedsUpdate = 1134;
// Rank pages that the main page and the PaPa ranking ask for quietly.
inline constexpr int32_t kRankNotReady = 1012;
// A PaPa ranking page while the ranking is closed: nothing to say.
inline constexpr int32_t kRankClosed = 1128;
// Purchases: the currency or the gold runs short.
inline constexpr int32_t kNoGold = 1008;
inline constexpr int32_t kNotEnoughCurrency = 4006;
// A PaPa random-luck draw (409) the player cannot pay for.
inline constexpr int32_t kNoLuckMeans = 1013;
// The floor state (309): nothing to say.
inline constexpr int32_t kFloorUnchanged = 1002;
// A floor that does not take players yet (its text is shown without an
// answer when the floor start stage blocks).
inline constexpr int32_t kFloorNotOpen = 1166;
// A short floor's play start (108): closed now, or full.
inline constexpr int32_t kPlayClosed = 1175;
inline constexpr int32_t kPlayFull = 1176;
// The PaPa records, champion and ranking answers (402, 406, 112): busy,
// ask again.
inline constexpr int32_t kServerBusy = 1191;
// Result answers (215, 321): the server lacks play reports; send them again.
inline constexpr int32_t kMissingReports = 1185;
// A match refused the play start (108) or the result (215).
inline constexpr int32_t kMatchRefusedStart = 5059;
inline constexpr int32_t kMatchRefusedResult = 5060;
// A race sign-up (315) refused to this version of the game: it offers the
// update.
inline constexpr int32_t kVersionTooOld = kMatchRefusedStart;
// A reward box (313) that was opened already.
inline constexpr int32_t kBoxOpenedAlready = 1162;
// A purchase or claim the server made already: the same request came again
// (a resend after a time-out, a second press). What it asked for is the
// player's; no error to show.
inline constexpr int32_t kTakenAlready = 1163;

// The player's guild (517): none, or the guild no longer has the player.
inline constexpr int32_t kGuildNone = 5024;
inline constexpr int32_t kGuildGone = 5025;

// A key shop purchase (486) the diamonds cannot pay: the player is offered
// diamonds instead.
inline constexpr int32_t kKeyShopNoDiamonds = 1205;

// A wheel of fortune spin (313) the server cannot take now, or a wheel
// that is closed: each shows its own line of the error table.
inline constexpr int32_t kWheelBusy = 1210;
inline constexpr int32_t kWheelClosed = 1211;

}  // namespace ErrorId
