/*
 * Routes typed text, input-method compositions, editing keys and pastes to the one installed sink.
 * SDL events enter through HandleTextInputEvent, which calls the same Deliver functions that a run
 * without a window calls directly, so both meet the same checks. Those checks read two shared
 * variables, the on/off flag and the sink; with the flag off or no sink set, input is dropped.
 */
#include "platform/text_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/glview.h"
#include "platform/log.h"

namespace lb {
namespace {

TextInputSink* gSink = nullptr;
bool gActive = false;

bool SdlVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// A plain V answers kNone, so its key-down is left to the caller and the letter arrives as
// SDL_TEXTINPUT instead; only with Ctrl held does it mean paste.
TextKey KeyOf(const SDL_KeyboardEvent& k) {
  switch (k.keysym.sym) {
    case SDLK_BACKSPACE: return TextKey::kBackspace;
    case SDLK_DELETE: return TextKey::kDelete;
    case SDLK_LEFT: return TextKey::kLeft;
    case SDLK_RIGHT: return TextKey::kRight;
    case SDLK_HOME: return TextKey::kHome;
    case SDLK_END: return TextKey::kEnd;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TextKey::kReturn;
    case SDLK_ESCAPE: return TextKey::kEscape;
    case SDLK_v: return (k.keysym.mod & KMOD_CTRL) != 0 ? TextKey::kPaste : TextKey::kNone;
    default: return TextKey::kNone;
  }
}

}  // namespace

TextInputSink* SetTextInputSink(TextInputSink* sink) { return std::exchange(gSink, sink); }

void StartTextInput() {
  // Set even without SDL video, because the Deliver functions depend on the flag in headless runs
  // too.
  gActive = true;
  if (SdlVideo()) SDL_StartTextInput();
}

void StopTextInput() {
  gActive = false;
  if (SdlVideo()) SDL_StopTextInput();
}

bool IsTextInputActive() { return gActive; }

void SetTextInputRect(int x, int y, int width, int height) {
  if (!SdlVideo()) return;
  int left = 0, top = 0, right = 0, bottom = 0;
  // Both corners are converted and then subtracted, since a width in design pixels is not a width
  // in window pixels.
  DesignToWindowPixels(x, y, &left, &top);
  DesignToWindowPixels(x + width, y + height, &right, &bottom);
  SDL_Rect r{left, top, right - left, bottom - top};
  SDL_SetTextInputRect(&r);
}

bool HandleTextInputEvent(const SDL_Event& e) {
  if (!gActive) return false;
  switch (e.type) {
    case SDL_TEXTEDITING:
      DeliverComposition(e.edit.text, e.edit.start);
      return true;
    case SDL_TEXTINPUT:
      DeliverText(e.text.text);
      return true;
    case SDL_KEYDOWN: {
      TextKey key = KeyOf(e.key);
      if (key == TextKey::kNone) return false;
      DeliverKey(key);
      return true;
    }
    default:
      return false;
  }
}

void DeliverText(const std::string& utf8) {
  if (gActive && gSink && !utf8.empty()) gSink->OnTextCommitted(utf8);
}

// Unlike DeliverText, this passes an empty string on: it tells the sink that the composition
// ended.
void DeliverComposition(const std::string& utf8, int cursor) {
  if (gActive && gSink) gSink->OnComposition(utf8, cursor);
}

void DeliverKey(TextKey key) {
  if (key == TextKey::kPaste) return DeliverPaste();
  if (gActive && gSink && key != TextKey::kNone) gSink->OnKey(key);
}

void DeliverPaste() {
  if (!gActive || !gSink) return;
  if (!SdlVideo()) {
    LB_LOG("lb::DeliverPaste no clipboard without a window");
    return;
  }
  char* text = SDL_GetClipboardText();
  std::string utf8 = text ? text : "";
  // SDL hands over ownership of the buffer, so it is freed here once copied.
  SDL_free(text);
  if (!utf8.empty()) gSink->OnPaste(utf8);
}

TextKey TextKeyFromName(const std::string& name) {
  std::string n = name;
  // The names in the table are lower case, so "Ctrl+V" is matched as "ctrl+v".
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  static const struct {
    const char* name;
    TextKey key;
  } kNames[] = {{"backspace", TextKey::kBackspace}, {"delete", TextKey::kDelete}, {"left", TextKey::kLeft},
                {"right", TextKey::kRight},         {"home", TextKey::kHome},     {"end", TextKey::kEnd},
                {"return", TextKey::kReturn},       {"enter", TextKey::kReturn},  {"escape", TextKey::kEscape},
                {"ctrl+v", TextKey::kPaste}};
  for (const auto& k : kNames)
    if (n == k.name) return k.key;
  return TextKey::kNone;
}

}  // namespace lb
