// The sheet of icon buttons that slides up over a darkened screen: a paged
// grid of cells (an icon over a title), a page control when there are more
// than nine, and a cancel button. It knows nothing of what the cells mean:
// its delegate gives their number, size and content and hears the chosen
// index (-1 when cancelled) once the sheet has closed. A turn of the device
// cancels it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/captions.h"
#include "platform/overlay_view.h"
#include "sdk/game/ah_alert_view.h"

class AWActionSheetCell : public lb::OverlayView {
 public:
  static constexpr double kSize = 70;
  AWActionSheetCell();
  std::shared_ptr<lb::OverlayImage> iconView;
  std::shared_ptr<lb::OverlayLabel> titleLabel;
  int index = 0;
  // What a touch on the cell presses; named "shareCell<index>" for scripts.
  std::shared_ptr<lb::OverlayButton> tapTarget;
  void setIndex(int i);
};

class AWActionSheetDelegate {
 public:
  virtual ~AWActionSheetDelegate() = default;
  virtual int numberOfItemsInActionSheet() = 0;
  virtual lb::OverlaySize cellSize() = 0;
  virtual std::shared_ptr<AWActionSheetCell> cellForActionAtIndex(int index) = 0;
  virtual void DidTapOnItemAtIndex(int index) { (void)index; }
  virtual void sheetBeginPop() {}
  virtual void sheetDidDismiss() {}
};

class AWActionSheet : public LQRotationView {
 public:
  static constexpr uint32_t kSlideMs = 200;
  static constexpr uint32_t kDarkenMs = 100;
  static constexpr double kColumnGap = 35;
  static constexpr double kFooterHeight = 60;
  static constexpr double kPageControlHeight = 20;
  static const std::string& CancelTitle() { return lb::CaptionText(lb::Caption::kCancel); }

  AWActionSheet(AWActionSheetDelegate* delegate, int itemCount);
  ~AWActionSheet() override;

  // Slides the sheet up over the screen.
  void showInView();
  void dismiss() { hideWithSelectedIndex(-1); }
  void hideWithSelectedIndex(int index);
  void reloadData();
  // Screen-sized, just below the screen.
  void setFrames();
  unsigned colCount() const;
  unsigned maxRowCount() const;
  void changePage(unsigned page);
  void deviceOrientationChanged() override;
  bool closing() const { return closing_; }
  unsigned pageCount() const { return pages_; }

  std::shared_ptr<lb::OverlayButton> darkScreen;
  std::shared_ptr<lb::OverlayView> footerView;
  std::shared_ptr<lb::OverlayScroll> scrollView;
  std::shared_ptr<lb::OverlayButton> pageControl;  // only above nine cells
  std::shared_ptr<lb::OverlayButton> cancelButton;
  std::vector<std::shared_ptr<AWActionSheetCell>> items;
  AWActionSheetDelegate* IconDelegate = nullptr;

 private:
  void ShowPage(unsigned page);
  bool closing_ = false;
  unsigned pages_ = 0;
  unsigned page_ = 0;
};
