#include "screens/kit/screen_kit.h"

#include <cmath>
#include <vector>

#include "app/sound/sound_manager.h"
#include "engine/sprite_animation.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_instances.h"
#include "ui/label.h"
#include "ui/text_util.h"
#include "ui/ui_manager.h"

namespace ScreenKit {

void PlayButtonSound() { SoundManager::GetInstance()->PlaySound(kButtonSound); }
void PlayBackSound() { SoundManager::GetInstance()->PlaySound(kBackSound); }

MYUI::Window* EnterScreen(MYUI::Window*& window, MYUI::Window* (*create)()) {
  if (window == nullptr && create != nullptr) window = create();
  if (window == nullptr) return nullptr;
  window->LoadSpriteSets();
  if (!window->Visible) window->SetVisible(true);
  return window;
}

void LeaveScreen(MYUI::Window* window) {
  if (window == nullptr) return;
  if (window->Visible) window->SetVisible(false);
  window->ReleaseSpriteSets();
}

void SetControlWidth(MYUI::Control* c, int32_t width) {
  if (c == nullptr) return;
  if (c->MinimumSize.width > 0) width = std::max(width, c->MinimumSize.width);
  if (c->MaximumSize.width > 0) width = std::min(width, c->MaximumSize.width);
  if (width == c->CurrentSize.width) return;
  c->CurrentSize.width = width;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyLayoutChanged(&a);
}

void SetControlHeight(MYUI::Control* c, int32_t height) {
  if (c == nullptr) return;
  if (c->MinimumSize.height > 0) height = std::max(height, c->MinimumSize.height);
  if (c->MaximumSize.height > 0) height = std::min(height, c->MaximumSize.height);
  if (height == c->CurrentSize.height) return;
  c->CurrentSize.height = height;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyLayoutChanged(&a);
}

void SetControlY(MYUI::Control* c, int32_t y) {
  if (c == nullptr || c->Position.y == y) return;
  c->Position.y = y;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyMoved(&a);
}

void SetShown(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}

void SetControlX(MYUI::Control* c, int32_t x) {
  if (c == nullptr || c->Position.x == x) return;
  c->Position.x = x;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyMoved(&a);
}

}  // namespace ScreenKit

void CloseOpenPopups() {
  MYUI::UIManager* root = MYUI::UIManager::GetInstance();
  if (root == nullptr) return;
  // Hiding a popup may reorder the root's children.
  const std::vector<MYUI::Control*> windows = root->Children;
  for (MYUI::Control* w : windows)
    if (MYUI::ControlAs<MYUI::PopupWindow>(w) && w->Visible) w->SetVisible(false);
}

void SetCountBadge(MYUI::Label* label, int32_t count, int32_t align, int32_t xOffset) {
  if (label == nullptr) return;
  label->SetVisible(count > 0);
  if (count <= 0) return;
  label->SetText(TextUtil::IntToWString(count));
  const int32_t d = static_cast<int32_t>(std::log10(static_cast<float>(count)));
  const MYUI::ImageRef& back = label->BackImageA;
  const int32_t w = back.frame ? back.frame->bounds.right - back.frame->bounds.left : 0;
  const int32_t a = back.border[0], c = back.border[2];
  const int32_t badgeWidth = w + 12 * d + a - c;
  const int32_t parentWidth = label->Parent ? label->Parent->CurrentSize.width : 0;
  int32_t x = 0;
  switch (align) {
    case 2:
      x = parentWidth - badgeWidth + label->CurrentSize.width / 2;
      break;
    case 1:
      ScreenKit::SetControlWidth(label, badgeWidth);
      break;
    case 0:
      x = parentWidth - 12 * d - a;
      ScreenKit::SetControlWidth(label, badgeWidth);
      break;
    default:
      break;
  }
  ScreenKit::SetControlX(label, x + xOffset);
}

void SetRankMedal(MYUI::Control* row, int32_t rank) {
  if (row == nullptr) return;
  MYUI::MultiPicture* digits[3];
  const char* names[3] = {"mpicRank1", "mpicRank2", "mpicRank3"};
  for (int i = 0; i < 3; ++i) digits[i] = MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName(names[i]));
  MYUI::MultiPicture* medal = MYUI::ControlAs<MYUI::MultiPicture>(row->FindControlByName("mpicTop3"));
  if (!digits[0] || !digits[1] || !digits[2] || !medal) return;
  if (rank > 3) {
    const int32_t states[3] = {rank / 100 % 10, rank / 10 % 10, rank % 10};
    for (int i = 0; i < 3; ++i) {
      digits[i]->SetVisible(true);
      digits[i]->SetState(static_cast<uint32_t>(states[i]));
    }
    medal->SetVisible(false);
    return;
  }
  for (MYUI::MultiPicture* p : digits) p->SetVisible(false);
  medal->SetVisible(true);
  medal->SetState(static_cast<uint32_t>(rank - 1));
}
