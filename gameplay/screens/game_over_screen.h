// The parts every game-over screen has (the key-mode play's, the PaPa
// play's and the floor's): the accuracy reached, the chart, a comment by
// accuracy, the result panel with its picture, and the two button captions.
// A game-over layout class derives from it and adds its two buttons and
// energy mark under its layout's names; the screen says which of them show
// and where they lead.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "ui/window.h"

namespace MYUI {
class Label;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
// "5KEY    HARD", the chart line of the key-mode game-over and result
// screens: the key mode (0-2) and the difficulty (0-2) of a chart; an
// unknown part adds nothing.
std::wstring KeyAndDifficultyText(int keyMode, int difficulty);
// Text id of the comment on an accuracy below 1, or 0 at 1 or more (the
// label keeps what it had).
int32_t AccuracyCommentText(float accuracy);
// The key-mode accuracy of the play just ended (0..1).
float KeyPlayAccuracy();
}  // namespace GamePlay

class GameOverScreenUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture1 = nullptr;

 protected:
  // Before the fade: writes the accuracy, and hides it, the shared parts
  // and `waysOut` (the screen's buttons, captions and marks) until the
  // fade shows them.
  void PrepareFade(float accuracy, std::initializer_list<MYUI::Control*> waysOut);
  // A caption lies over its button: it takes no touch, the button does.
  static void SetCaption(MYUI::Label* caption, int32_t textId);
  // One frame of the fade at `alpha` (0 or below counts as 1): the shared
  // parts show, and they and `fading` (the ways out the screen showed)
  // take the alpha; the chart line and the comment are written.
  void RevealFade(float alpha, float accuracy, const std::wstring& chart, std::initializer_list<MYUI::Control*> fading);
};
