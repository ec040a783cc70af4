// Requests that change the player's account: a purchase, a claim, a guild
// action, a spin, an exchange. Each goes out once per press.
//
// `send` runs only when `button` still stands on a shown screen (a press
// that arrives after the answer replaced the screen is ignored) and no such
// request is on its way; then the button is spent (disabled) and the wait
// box goes up, and while it is up the screens below take no touch (a clear
// modal in front of them, under the alerts). The button stays spent after
// the answer came, until its screen has shown the result: the screen gives
// it back (ReleaseAccountButtons) where a further press means something (a
// refusal, a purchase that may be repeated), so a second tap in the moment
// between an answer and its screen's change never sends a second claim. The screen's answer handler takes the wait box down with
// HideLoading; without an answer the frame loop's time-out does, with its
// message, and so does a line lost under it (the reconnect prompt): the
// wait ended unanswered, so the button is given back and an answer that
// still comes for that copy is dropped. Each request sent carries a serial
// in its head's word0: the same request sent again after such a wait
// carries the first one's, so the server grants or charges once and
// answers the copy with its first answer, or "taken already" (1163), which
// the screens take as done, not as an error. The server follows either
// with the account's balances and items, so the top bar shows what the
// account holds. A screen that sends through this gets the rule without
// code of its own:
//
//   ScreenKit::SendAccountRequest(args->Sender, [] { MessageManager::GetInstance()->SendBuyGoods(id, 0); });
#pragma once

#include <cstdint>
#include <functional>

struct MessageRecord;

namespace MYUI {
class Control;
}

namespace ScreenKit {

// True when `send` ran.
bool SendAccountRequest(MYUI::Control* button, const std::function<void()>& send);
// The same for a request a confirmed alert sends: the alert took the one
// press, so no button is spent. False while a request is on its way.
bool SendConfirmedAccountRequest(const std::function<void()>& send);
// Runs `send` with the serial rule alone: what it sends carries an
// account serial (a request without a button of its own to spend, such as
// one a confirmed alert sends).
void SendWithAccountSerial(const std::function<void()>& send);
// A request whose screen keeps its own wait (a spin, a draw) holds its
// serial itself: a new one per press, and the same one when it asks again
// for an answer that never came.
uint32_t NewAccountSerial();
void SendWithAccountSerial(uint32_t serial, const std::function<void()>& send);
// Gives the spent buttons whose names begin with `name` inside `root` (and
// `root` itself when its name does) back to the player.
void ReleaseAccountButtons(MYUI::Control* root, const char* name);
// The serial for the head's word0 of an account request about to be sent:
// the last one's again when this is the same request sent after its wait
// timed out, else a new one (never 0).
uint32_t AccountRequestSerial(const MessageRecord& record);
// True when `control` and every control above it are shown and the top one
// stands in the UI manager.
bool IsOnShownScreen(const MYUI::Control* control);

}  // namespace ScreenKit
