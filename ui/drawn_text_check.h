// The drawn-text check: what a player reads on the screen as it stands.
//
// Over the UI root's visible windows, in the order they are drawn, it
// finds every text a control draws (labels, button captions, condition
// labels, an edit box's hint, the SDK's overlay labels and buttons, which
// the shell mirrors as controls), the words drawn into the pictures the
// controls show and the controls' animations draw (a banner's "LEVEL UP!",
// with the sparkle its animation lays over it), and the words the stage's
// own drawing shows (a score's digits, a judgement, "READY": the display
// list's pictures, in the pass the frame drew them), and reports
//   - a text the box cannot hold: cut at the draw (one line wider than its
//     box, wrapped lines taller than it) or cut by the code before it was
//     set (TextUtil's fitting), unless the text came from outside the game
//     (a player's name, a guild's note), which a fixed box cuts with an
//     ellipsis by design;
//   - a caption whose text in the other language would not fit;
//   - words drawn into a picture whose piece ends inside them ("FULL COM");
//   - a caption laid over a button that spills off it, onto the page or
//     into the next button;
//   - a text that runs past the edge its parent clips it at (rows of a
//     scrolling list are left alone: they scroll out of view);
//   - two texts drawn over each other;
//   - a picture drawn after a text and over it, in its window or in a
//     later one that floats over it (a top bar, the SDK's banner);
//   - with the drawn picture: a text whose ink does not stand out from
//     what lies under it (a contrast under kInkContrastFloor), and a text
//     drawn smaller on this screen than kLeastReadablePx.
// A modal popup, or a picture over the whole screen (a screen's backdrop,
// a popup's dim, a panel that covers its screen while it shows), is drawn
// over everything before it by design: what lies under it is not weighed
// against what comes after. What the check could not weigh is named in
// its report ("not checked: ..."), never passed as clean.
//
// The known, intended exceptions stand in one table (KnownTextExceptions)
// with the reason for each.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/glview.h"
#include "ui/geometry.h"

namespace MYUI {

class Control;

// The least contrast of a text's ink against what lies under it (the
// ratio of their relative luminances, each plus 0.05): the floor for large
// text, which every caption of the game is.
inline constexpr double kInkContrastFloor = 3.0;
// The smallest type that reads on the screen the picture was drawn for, in
// its own pixels: a caption's font size, or the height of the ink of words
// drawn into a picture (capitals and digits of 8 px type stand 5.8 px).
inline constexpr int kLeastReadablePx = 8;
inline constexpr int kLeastReadableInkPx = 5;

struct DrawnTextOptions {
  // Texts from outside the game (names and notes the server sends): a
  // text holding one of them may be cut with an ellipsis.
  std::vector<std::wstring> outsideTexts;
  // Screen size: what lies outside is not seen.
  Rect screen{0, 0, 960, 640};
  // The frame as drawn (top row first) and where the 960 x 640 game area
  // lies in it (empty: the whole picture): with it each text's ink is
  // weighed against what lies under it, and sizes are taken in its pixels.
  const lb::FrameImage* picture = nullptr;
  lb::ViewRect gameArea{};
  // What the stage's display list drew in the last frame
  // (engine/baked_texts.h) is read with the windows.
  bool stageTexts = true;
};

struct DrawnTextResult {
  // One line per fault: "<Window>/<path>: <what>", the path naming the
  // control by the names from its window (an unnamed one by its kind); a
  // text the stage drew is "Stage/<its words>".
  std::vector<std::string> faults;
  // What was not weighed, one line per kind ("ink contrast: no picture").
  std::vector<std::string> notChecked;
};

DrawnTextResult CheckDrawnScreen(Control* root, const DrawnTextOptions& options = {});
// The faults alone.
std::vector<std::string> CheckDrawnTexts(Control* root, const DrawnTextOptions& options = {});

// The names of the visible top-level windows, back to front: the screen a
// picture shows.
std::vector<std::string> DrawnWindows(Control* root);
// The check's report beside a picture: the windows on one line, then
// "clean" or the faults, one a line, then a "not checked: ..." line for
// each thing it could not weigh.
std::string DrawnTextReport(Control* root, const std::vector<std::string>& faults,
                            const std::vector<std::string>& notChecked = {});

// Whether a control of a layer above the toolkit draws a picture (its own
// colour, art or page) in its box: true or false for controls it knows,
// nullopt for the others. The shell installs one for the SDK's mirrored
// views; null removes it.
using DrawnPictureProbe = std::function<std::optional<bool>(const Control*)>;
void SetDrawnPictureProbe(DrawnPictureProbe probe);
// Whether such a control scrolls what it holds (its rows may be cut at its
// edge); null removes it.
using ScrollingProbe = std::function<bool(const Control*)>;
void SetScrollingProbe(ScrollingProbe probe);

struct KnownTextException {
  // "<Window>/<path>" of the control a fault names, "*" matching any run
  // of characters.
  const char* control;
  // "cut", "edge", "overlaps", "under", "spills", "contrast" or "small".
  const char* kind;
  // The other control of an overlap, the picture over the text or the
  // button a caption spills off ("*" for any); empty for a cut.
  const char* other;
  const char* reason;
};
std::span<const KnownTextException> KnownTextExceptions();

// `pattern` with "*" for any run of characters, matched whole.
bool MatchesPattern(const std::string& pattern, const std::string& text);

}  // namespace MYUI
