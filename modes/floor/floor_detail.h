// The rules popup of the floors and of the modes beside them (the map is
// kind 4). Its layout and its texts are not built yet: Create says so once
// and answers null, so an owner that keeps asking shows nothing.
#pragma once

#include <cstdint>

#include "ui/window.h"

class FloorDetail : public MYUI::PopupWindow {
 public:
  // The popup, hidden; null while it is not built.
  static MYUI::Window* Create();
};

class FloorDetailUIImpl : public FloorDetail {
 public:
  // Fills the popup for `kind` and shows it in front.
  void Show(int32_t kind);

  int32_t kind = 0;
};
