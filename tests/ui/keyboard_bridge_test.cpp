// The keyboard bridge driven the way a player drives it: SDL text, editing
// and key events pushed under SDL's dummy video driver, polled and handed
// to the window's event road; touches through the touch screen with the
// keyboard hooks the bootstrap installs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/text_input.h"
#include "platform/window.h"
#include "support/scoped_state.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/ime_controller.h"
#include "ui/keyboard_focus.h"
#include "ui_fixture.h"

namespace {

using MYUI::EditBox;
namespace E = MYUI::UIEvent;

// Types, composes, pastes and presses keys, then checks the edit box's text and the input events
// it raised. Push queues an SDL event and Pump hands the queue to the window object and runs a
// frame; the result shows in box->Text and in the window's log, filtered by these ids. Tapping the
// box opens the keyboard and must come before typing. The keyboard, the focus and the touch hooks
// are singletons that outlive a test, so TearDown closes and unhooks them. The last test delivers
// text and keys directly, without SDL's queue.
const std::vector<int32_t> kInputIds = {E::kInputTextChanged, E::kInputBegin, E::kInputEnd, E::kInputEvent,
                                        E::kInputEvent2};

class Bridge : public lbtest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // SDL reads the hint when video starts, so it must be set before the next line. The dummy
    // driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    InstallKeyboardTouchHooks();  // as the bootstrap does
    window = AddWindow();
    box = Add<EditBox>(window, "box", {100, 200}, {300, 40});
    other = Add<MYUI::Button>(window, "other", {500, 400}, {100, 100});
    Frame();
  }
  void TearDown() override {
    // Closed first, while the box, its window and SDL's video are all still there.
    CloseImeKeyboard();
    MYUI::TouchProc::GetInstance()->SetKeyboardHooks(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    UiFixture::TearDown();
  }

  // SDL copies the event into its queue, so passing the address of a parameter is fine.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event was zeroed and the last byte is left alone, so the text stays terminated even when
    // it is cut to fit.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    Push(e);
    Pump();
  }
  void Compose(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    // Puts the cursor at the end of the composition. strlen counts bytes, which equals characters
    // for the ASCII text used here.
    e.edit.start = int(std::strlen(utf8));
    Push(e);
    Pump();
  }
  void Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    Push(e);
    Pump();
  }
  // What the game's window would poll in a frame.
  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdlWindow.HandleEvent(e);
    Frame();
  }
  std::vector<int32_t> InputIds(MYUI::Control* c) { return window->IdsOf(c, kInputIds); }
  size_t Count(MYUI::Control* c, int32_t id) {
    auto ids = InputIds(c);
    return size_t(std::count(ids.begin(), ids.end(), id));
  }

  lbtest::ScopedLogMute mute;  // the panel's layout is not in this test's bundle
  lb::Window sdlWindow;
  lbtest::EventLogWindow* window = nullptr;
  EditBox* box = nullptr;
  MYUI::Button* other = nullptr;
};

TEST_F(Bridge, TypingStopsAtTheWeightedLimit) {
  box->MaxLength = 10;
  Tap(box);
  ASSERT_TRUE(ImeController::SharedInstance()->IsShown());
  EXPECT_EQ(InputIds(box), (std::vector<int32_t>{E::kInputBegin, E::kInputEvent2}))
      << "the box takes the keyboard; no on-screen keyboard: height 0";
  for (int i = 0; i < 5; ++i) Type("中");
  EXPECT_EQ(box->Text, L"中中中中中") << "five characters of weight 2 fill 10";
  Type("中");
  Type("a");
  EXPECT_EQ(box->Text, L"中中中中中") << "a sixth and a Latin letter are refused";
  // Five and not seven: a refused character raises no change event.
  EXPECT_EQ(Count(box, E::kInputTextChanged), 5u);
  EXPECT_TRUE(window->IdsOf(box, {E::kChar}).empty()) << "typed text reaches the box only as the bridge's text";
  // Takes the weight from 10 down to 8, which leaves room for two Latin letters of weight 1.
  Key(SDLK_BACKSPACE);
  Type("a");
  Type("b");
  EXPECT_EQ(box->Text, L"中中中中ab") << "deleting makes room again";
}

TEST_F(Bridge, ACompositionIsLimitedOnlyOnceCommitted) {
  box->MaxLength = 4;
  Tap(box);
  Type("a");
  Type("b");
  // Weight 10 against a limit of 4, and the box already holds 2.
  Compose("nihaonihao");
  EXPECT_EQ(ImeController::SharedInstance()->Field().Composition(), L"nihaonihao") << "composing is never limited";
  EXPECT_EQ(box->Text, L"ab") << "the box sees no composition";
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(box->Text, L"ab") << "the input method edits its own composition";
  Type("你好");  // the commit
  // "ab" and two characters of weight 2 make 6; dropping the last one brings it to the limit of 4.
  EXPECT_EQ(box->Text, L"ab你") << "inserted, then trimmed back from the cursor";
  EXPECT_FALSE(ImeController::SharedInstance()->Field().IsComposing());
}

TEST_F(Bridge, PastesAreInsertedThenTrimmedBackFromTheCursor) {
  // Trimming removes characters before the cursor until the text fits. For "cursor inside", Home
  // and Right put the cursor after the a, the paste gives aXYZbc with weight 6, and Z goes to
  // reach 5. In the last case the pasted x is removed, the cursor is then at the start, and the
  // six old letters stay despite the limit of 3.
  struct Case {
    const char* what;
    int32_t maxLength;
    const wchar_t* start;  // put into the field by the box
    std::vector<SDL_Keycode> moves;
    const char* clipboard;
    const wchar_t* text;
  } cases[] = {
      {"cursor at the end", 5, L"abc", {}, "defgh", L"abcde"},
      {"cursor inside", 5, L"abc", {SDLK_HOME, SDLK_RIGHT}, "XYZ", L"aXYbc"},
      {"line breaks dropped", 10, L"", {}, "one\ntwo", L"onetwo"},
      {"Chinese counts 2", 6, L"ab", {}, "中文字", L"ab中文"},
      // The field was given more than the limit: trimming stops at the start.
      {"cursor reaches the start", 3, L"abcdef", {SDLK_HOME}, "x", L"abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box->MaxLength = c.maxLength;
    // The keyboard opens with the box's text, so the previous case's result has to be cleared
    // before the tap.
    box->SetText(L"");
    Tap(box);
    box->SetInputText(c.start);
    for (SDL_Keycode k : c.moves) Key(k);
    ASSERT_EQ(SDL_SetClipboardText(c.clipboard), 0) << SDL_GetError();
    Key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(box->Text, c.text);
    // Hides the keyboard, so the next tap starts a new input.
    Key(SDLK_RETURN);
  }
}

TEST_F(Bridge, WeightedLengthOfTextsAndCutSequences) {
  // The first byte of a sequence decides its weight, whether or not the rest follows: a lone \xE4
  // counts 2 like the whole character, and "a\xE4\xB8" gives 1 + 2 = 3.
  struct Case {
    const char* utf8;
    int32_t length;
  } cases[] = {
      {nullptr, 0},       {"", 0},          {"abc", 3},         {"\xC3\xA9", 1} /* é */,
      {"中", 2},          {"a中b", 4},      {"a\xE4\xB8", 3} /* cut at the end */,
      {"\xC3", 1},        {"\xE4", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(MYUI::ImeWeightedLength(c.utf8), c.length) << (c.utf8 ? c.utf8 : "null");
}

TEST_F(Bridge, FocusingTheFocusedBoxReopensWithoutANewBegin) {
  Tap(box);
  Type("a");
  Type("b");
  // The box already has the focus, so neither a second begin event nor a loss of the typed text
  // may follow.
  KeyboardFocus::GetInstance()->SetFocus(box);
  EXPECT_EQ(Count(box, E::kInputBegin), 1u);
  EXPECT_TRUE(ImeController::SharedInstance()->IsShown());
  EXPECT_EQ(ImeController::SharedInstance()->Field().Text(), L"ab");

  Key(SDLK_ESCAPE);
  ASSERT_FALSE(ImeController::SharedInstance()->IsShown());
  box->SetText(L"xyz");
  KeyboardFocus::GetInstance()->SetFocus(box);
  EXPECT_EQ(Count(box, E::kInputBegin), 2u) << "after the keyboard hid, the box takes it anew";
  EXPECT_EQ(ImeController::SharedInstance()->Field().Text(), L"xyz") << "the bridge opens with the box's text";
}

TEST_F(Bridge, ATouchOnTheGameOnlyClosesTheKeyboard) {
  Tap(box);
  Type("a");
  window->log.clear();
  // On the other button, which covers x 500 to 600 and y 400 to 500.
  Down(550, 450);
  EXPECT_EQ(InputIds(box), (std::vector<int32_t>{E::kInputEnd}));
  EXPECT_TRUE(window->IdsOf(other, {E::kTouchDown}).empty()) << "the touch was the keyboard's";
  EXPECT_FALSE(ImeController::SharedInstance()->IsShown());
  EXPECT_FALSE(lb::IsTextInputActive());
  Up(550, 450);
  // The event is still pushed into SDL's queue by hand, so it is the closed bridge that has to
  // ignore it.
  Type("b");
  EXPECT_EQ(box->Text, L"a") << "text input stopped with the keyboard";
  Down(550, 450);
  EXPECT_EQ(window->IdsOf(other, {E::kTouchDown}).size(), 1u) << "the next touch is the game's";
  Up(550, 450);
}

TEST_F(Bridge, ReturnAndEscapeHideTheKeyboard) {
  for (SDL_Keycode k : {SDLK_RETURN, SDLK_ESCAPE, SDLK_KP_ENTER}) {
    window->log.clear();
    Tap(box);
    ASSERT_TRUE(lb::IsTextInputActive());
    Key(k);
    // The exact list also shows that the end is reported once, although the key both hides the
    // keyboard and drops the focus.
    EXPECT_EQ(InputIds(box), (std::vector<int32_t>{E::kInputBegin, E::kInputEvent2, E::kInputEnd})) << k;
    EXPECT_FALSE(KeyboardFocus::GetInstance()->HasFocus());
    EXPECT_FALSE(ImeController::SharedInstance()->IsShown());
  }
}

TEST_F(Bridge, ABoxDeletedWithTheKeyboardLeavesItClosed) {
  Tap(box);
  Type("a");
  window->RemoveChild(box, 1);
  // The removed box must not be reached through the fixture's pointer any more.
  box = nullptr;
  EXPECT_FALSE(KeyboardFocus::GetInstance()->HasFocus());
  EXPECT_FALSE(ImeController::SharedInstance()->IsShown());
  Type("b");  // reaches no box, and no freed memory
  // Arrives at the game at once: with the box gone, no press is spent on closing a keyboard.
  Down(550, 450);
  EXPECT_EQ(window->IdsOf(other, {E::kTouchDown}).size(), 1u);
  Up(550, 450);
}

TEST_F(Bridge, ScriptTextAndKeysTakeTheSameRoad) {
  box->MaxLength = 3;
  Tap(box);
  // Weight 4 against a limit of 3. Unlike a paste, which is cut to fit, typed text goes in whole
  // or not at all. These calls act at once, so no Pump() is needed before the checks.
  lb::DeliverText("abcd");
  EXPECT_EQ(box->Text, L"") << "typing over the limit is refused whole";
  lb::DeliverText("ab");
  // Moves the cursor between a and b, which is where the X then goes.
  lb::DeliverKey(lb::TextKeyFromName("Left"));
  lb::DeliverText("X");
  EXPECT_EQ(box->Text, L"aXb");
  lb::DeliverKey(lb::TextKeyFromName("return"));
  EXPECT_FALSE(KeyboardFocus::GetInstance()->HasFocus());
  // An unknown key name gives kNone.
  EXPECT_EQ(lb::TextKeyFromName("F13"), lb::TextKey::kNone);
}

}  // namespace
