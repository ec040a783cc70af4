/*
 * Fills and fades in the parts that the game-over screens share. PrepareFade comes first: it
 * writes the accuracy and hides the parts. RevealFade is then called with each alpha of the fade,
 * shows them again and writes the chart line and the comment. Both skip a control that is null, so
 * a layout may lack some of them.
 */
#include "gameplay/screens/game_over_screen.h"

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/play/play_result.h"
#include "platform/utf8.h"
#include "ui/label.h"
#include "ui/window_kit.h"

namespace {

void SetShown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}

// A control whose alpha changes is redrawn with its visible children.
void SetAlpha(MYUI::Control* c, float a) {
  // An unchanged alpha returns early, so repeated calls with the same value cause no redraw.
  if (!c || c->Alpha == a) return;
  c->Alpha = a;
  c->InvalidateVisibleTree();
}

}  // namespace

namespace GamePlay {

// The gap is built from both halves: key mode 1 gives "5KEY  " and difficulty 2 gives "  HARD",
// four spaces in all. A part standing alone keeps its two spaces.
std::wstring KeyAndDifficultyText(int keyMode, int difficulty) {
  static const char* const kKeys[3] = {"4KEY  ", "5KEY  ", "6KEY  "};
  static const char* const kLevels[3] = {"  EASY", "  NORMAL", "  HARD"};
  std::string text;
  if (keyMode >= 0 && keyMode < 3) text += kKeys[keyMode];
  if (difficulty >= 0 && difficulty < 3) text += kLevels[difficulty];
  return Utf8ToWString(text);
}

// The first band above the accuracy wins and an exact bound belongs to the next one: 0.72 gives
// kGameOverComment + 2, 0.8 gives + 3. The five text ids must therefore stay consecutive.
int32_t AccuracyCommentText(float accuracy) {
  constexpr float kBands[5] = {0.5f, 0.6f, 0.8f, 0.9f, 1.0f};
  for (int i = 0; i < 5; ++i)
    if (accuracy < kBands[i]) return TextId::kGameOverComment + i;
  return 0;
}

float KeyPlayAccuracy() {
  PlayResult* result = PlayResult::GetInstance();
  // ComputeRank runs before the accuracy is read, on every call.
  result->ComputeRank();
  return result->accuracy;
}

}  // namespace GamePlay

void GameOverScreenUI::PrepareFade(float accuracy, std::initializer_list<MYUI::Control*> waysOut) {
  for (MYUI::Control* c : waysOut) SetShown(c, false);
  if (Label4) {
    Label4->SetVisible(false);
    std::wstring text;
    FormatWString(text, "%s %.f%%",
                  {GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kAccuracy),
                   static_cast<double>(accuracy) * 100.0});
    Label4->SetText(text);
  }
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label5, Panel1, Picture4, Label1}) SetShown(c, false);
}

void GameOverScreenUI::SetCaption(MYUI::Label* caption, int32_t textId) {
  if (!caption) return;
  caption->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(textId));
  caption->SetCanPress(false);
}

void GameOverScreenUI::RevealFade(float alpha, float accuracy, const std::wstring& chart,
                                  std::initializer_list<MYUI::Control*> fading) {
  const float a = alpha > 0 ? alpha : 1.0f;
  SetShown(Picture1, false);
  SetShown(Label4, true);
  SetAlpha(Label4, a);
  for (MYUI::Control* c : fading) SetAlpha(c, a);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{Label1, Picture4}) {
    SetShown(c, true);
    SetAlpha(c, a);
  }
  if (Label5) {
    Label5->SetVisible(true);
    Label5->SetText(chart);
  }
  // At full accuracy the id is 0 and Label1 keeps its text.
  if (const int32_t comment = GamePlay::AccuracyCommentText(accuracy); comment != 0 && Label1)
    Label1->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(comment));
  if (Panel1) {
    Panel1->SetVisible(true);
    SetAlpha(Panel1, a);
  }
  SetShown(Picture1, true);
}
